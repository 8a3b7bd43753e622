#include "platform/db/handle.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "platform/db/case_rule.h"
#include "platform/db/error.h"
#include "platform/db/like.h"
#include "platform/db/types.h"
#include "platform/db/values.h"
#include "platform/system/files.h"

namespace db::detail {
namespace {

// COMMIT (or END) of an explicit transaction: when it finds the file busy the transaction stays
// open and the COMMIT may be tried again.
bool IsCommit(sqlite3_stmt* stmt) {
  const char* sql = sqlite3_sql(stmt);
  while (sql && (*sql == ' ' || *sql == '\t' || *sql == '\n' || *sql == '\r')) ++sql;
  auto starts = [&](const char* word) { return sql && sqlite3_strnicmp(sql, word, static_cast<int>(std::strlen(word))) == 0; };
  return starts("COMMIT") || starts("END");
}

}  // namespace

void Handle::Open(const std::string& file, bool create) {
  path = file;
  // A file marked read-only is opened for reading alone, whoever runs the program (root could write
  // it anyway): its writes fail as they fail for a person who may not write it.
  const int access = sys::IsMarkedReadOnly(file) ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  const int flags = access | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
  // A new database file takes the mode the umask gives (the database library would make it 0644
  // whatever the umask allows): made empty here, never through a link, and opened as it stands.
  if (create && !file.empty() && file[0] != ':' && !file.starts_with("file:")) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) ::close(fd);
  }
  if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    const std::string message = db ? sqlite3_errmsg(db) : "cannot open";
    sqlite3_close_v2(db);
    db = nullptr;
    RaiseSqlite(SQLITE_CANTOPEN, message + ": " + file);
  }
  sqlite3_extended_result_codes(db, 1);
  InstallLike(db);
  InstallCaseRule(db);
  // Several computers share the files in network mode: a locked file is waited for.
  lockWait.Install(db);
}

Handle::~Handle() {
  for (auto& [sql, stmt] : statements) sqlite3_finalize(stmt);
  if (db) sqlite3_close_v2(db);
}

sqlite3_stmt* Handle::TryPrepare(std::string_view sql) {
  if (auto it = statements.find(sql); it != statements.end()) {
    sqlite3_reset(it->second);
    return it->second;
  }
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK || !stmt) {
    sqlite3_finalize(stmt);
    return nullptr;
  }
  statements.emplace(std::string(sql), stmt);
  return stmt;
}

sqlite3_stmt* Handle::Prepare(std::string_view sql) {
  if (sqlite3_stmt* stmt = TryPrepare(sql)) return stmt;
  int rc = sqlite3_errcode(db);
  Raise(rc == SQLITE_OK ? SQLITE_ERROR : rc);
}

void Handle::Bind(sqlite3_stmt* stmt, std::span<const vb::Variant> params) {
  if (static_cast<int>(params.size()) != sqlite3_bind_parameter_count(stmt))
    throw Error(ErrorKind::Sql, "参数个数与语句不符: " + std::string(sqlite3_sql(stmt)));
  for (std::size_t i = 0; i < params.size(); ++i) BindValue(stmt, static_cast<int>(i + 1), params[i]);
}

int Handle::FirstStep(sqlite3_stmt* stmt) {
  lockWait.BeginSpan();
  int rc;
  while (((rc = sqlite3_step(stmt)) & 0xFF) == SQLITE_BUSY && (sqlite3_get_autocommit(db) || IsCommit(stmt)) &&
         lockWait.Again())
    sqlite3_reset(stmt);
  lockWait.EndSpan();
  return rc;
}

void Handle::EachRow(sqlite3_stmt* stmt, const std::function<bool()>& row) {
  int rc = FirstStep(stmt);
  while (rc == SQLITE_ROW && row()) rc = sqlite3_step(stmt);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    std::string message = sqlite3_errmsg(db);
    rc = sqlite3_extended_errcode(db);
    sqlite3_reset(stmt);
    RaiseSqlite(rc, message, path);
  }
  sqlite3_reset(stmt);
}

long long Handle::Run(sqlite3_stmt* stmt) {
  EachRow(stmt, [] { return true; });
  return sqlite3_changes64(db);
}

void Handle::Raise(int rc) {
  RaiseSqlite(sqlite3_extended_errcode(db) ? sqlite3_extended_errcode(db) : rc, sqlite3_errmsg(db), path);
}

void RaiseSqlite(int rc, const std::string& message, const std::string& file) {
  const int primary = rc & 0xFF;
  auto has = [&](std::string_view s) { return message.find(s) != std::string::npos; };
  if (rc == SQLITE_CONSTRAINT_CHECK) {
    if (has(kSizeCheckPrefix)) throw Error(ErrorKind::FieldTooSmall, "字段太小而不能接受所要添加的数据的数量: " + message);
    if (has(kTypeCheckPrefix)) throw Error(ErrorKind::TypeMismatch, "数据类型不匹配: " + message);
    throw Error(ErrorKind::Sql, message);
  }
  if (rc == SQLITE_CONSTRAINT_PRIMARYKEY || rc == SQLITE_CONSTRAINT_UNIQUE)
    throw Error(ErrorKind::DuplicateKey, "主键或索引中有重复值: " + message);
  if (rc == SQLITE_CONSTRAINT_NOTNULL) throw Error(ErrorKind::NullNotAllowed, "字段不能为空: " + message);
  // A lock held longer than the wait limit: the person is told in Jet's words, never SQLite's.
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
    const std::string name = std::filesystem::path(file).filename().string();
    throw Error(ErrorKind::Locked, name.empty() ? "文件已在使用中。" : "不能使用 '" + name + "'；文件已在使用中。");
  }
  if (primary == SQLITE_CANTOPEN || primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
    throw Error(ErrorKind::CannotOpen, "不能打开数据库: " + message);
  if (has("no such table")) throw Error(ErrorKind::NoSuchTable, "找不到表或查询: " + message);
  if (has("no such column")) throw Error(ErrorKind::NoSuchColumn, "找不到字段: " + message);
  if (has("datatype mismatch")) throw Error(ErrorKind::TypeMismatch, "数据类型不匹配: " + message);
  throw Error(ErrorKind::Sql, message);
}

}  // namespace db::detail
