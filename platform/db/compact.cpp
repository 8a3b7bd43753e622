#include "platform/db/compact.h"

#include <sqlite3.h>

#include <system_error>

#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/handle.h"

namespace db {

void CreateDatabase(const std::filesystem::path& file) {
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) throw Error(ErrorKind::Sql, "数据库已存在: " + file.string());
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.string().c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // Writing the schema cookie makes the file a real database of one page, not an empty file.
  if (rc == SQLITE_OK) rc = sqlite3_exec(raw, "PRAGMA user_version = 0; VACUUM", nullptr, nullptr, nullptr);
  std::string message = raw ? sqlite3_errmsg(raw) : "";
  sqlite3_close_v2(raw);
  if (rc != SQLITE_OK) {
    std::filesystem::remove(file, ec);
    detail::RaiseSqlite(SQLITE_CANTOPEN, message + ": " + file.string());
  }
}

bool IsWholeDatabase(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  try {
    Connection cn = Connection::OpenFile(file);
    Recordset rs = cn.Open("PRAGMA quick_check");
    return !rs.Eof() && rs.Value(0).IsString() && rs.Value(0).AsString() == "ok";
  } catch (const Error&) {
    return false;
  }
}

void CompactDatabase(const std::filesystem::path& source, const std::filesystem::path& target) {
  std::error_code ec;
  if (std::filesystem::exists(target, ec)) throw Error(ErrorKind::Sql, "压缩目标文件已存在: " + target.string());
  try {
    Connection cn = Connection::OpenFile(source);
    cn.Execute("VACUUM INTO ?", {vb::Variant(target.string())});
    cn.Close();
    if (!IsWholeDatabase(target)) throw Error(ErrorKind::CannotOpen, "压缩后的文件未通过检查: " + target.string());
  } catch (...) {
    std::filesystem::remove(target, ec);
    throw;
  }
}

}  // namespace db
