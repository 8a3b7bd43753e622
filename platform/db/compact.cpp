#include "platform/db/compact.h"

#include <sqlite3.h>

#include <system_error>

#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/handle.h"

namespace db {
namespace {

// Copies every page of the main database of from into that of to through SQLite's online backup, in
// one step: the read lock on from is held for the whole copy, and to is written in one transaction.
// Busy files are waited for as every statement waits.
void CopyPages(detail::Handle& from, detail::Handle& to) {
  sqlite3_backup* backup = sqlite3_backup_init(to.db, "main", from.db, "main");
  if (!backup) detail::RaiseSqlite(sqlite3_extended_errcode(to.db), sqlite3_errmsg(to.db), to.path);
  to.lockWait.BeginSpan();
  int rc;
  while ((((rc = sqlite3_backup_step(backup, -1)) & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) &&
         to.lockWait.Again()) {
  }
  to.lockWait.EndSpan();
  // Finishing an incomplete copy rolls back what it wrote into to.
  const int finished = sqlite3_backup_finish(backup);
  if (rc != SQLITE_DONE) detail::RaiseSqlite(rc, sqlite3_errstr(rc), to.path);
  if (finished != SQLITE_OK) detail::RaiseSqlite(finished, sqlite3_errmsg(to.db), to.path);
}

}  // namespace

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
    return IsWholeDatabase(cn);
  } catch (const Error&) {
    return false;
  }
}

bool IsWholeDatabase(Connection& cn) {
  try {
    // Pages the connection kept from earlier reads are dropped, so every page is read from the file.
    sqlite3_db_release_memory(cn.Handle()->db);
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

void CompactInPlace(const std::filesystem::path& file) {
  Connection cn = Connection::OpenFile(file);
  cn.Execute("VACUUM");
}

void CopyDatabase(const std::filesystem::path& source, const std::filesystem::path& target) {
  std::error_code ec;
  if (std::filesystem::exists(target, ec) || std::filesystem::is_symlink(target, ec))
    throw Error(ErrorKind::Sql, "复制目标文件已存在: " + target.string());
  try {
    Connection from = Connection::OpenFile(source);
    {
      detail::Handle to;
      to.Open(target.string(), true);
      CopyPages(*from.Handle(), to);
    }
    if (!IsWholeDatabase(target)) throw Error(ErrorKind::CannotOpen, "复制后的文件未通过检查: " + target.string());
  } catch (...) {
    std::filesystem::remove(target, ec);
    throw;
  }
}

void ReplaceDatabaseContent(const std::filesystem::path& live, const std::filesystem::path& source) {
  if (!IsWholeDatabase(source)) throw Error(ErrorKind::CannotOpen, "不能打开数据库: " + source.string());
  Connection from = Connection::OpenFile(source);
  Connection to = Connection::OpenFile(live);
  CopyPages(*from.Handle(), *to.Handle());
}

}  // namespace db
