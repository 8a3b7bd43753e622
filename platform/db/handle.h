// The open SQLite file behind a Connection and the Recordsets it opened (internal to the layer).
#pragma once

#include <sqlite3.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/db/lock_wait.h"
#include "platform/vb/variant.h"

namespace db::detail {

// Looks statements up by the SQL text without copying it.
struct SqlHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view sql) const { return std::hash<std::string_view>{}(sql); }
};

struct Handle {
  sqlite3* db = nullptr;
  std::string path;
  LockWait lockWait;
  // Prepared statements by their SQL text: a loop that runs one statement many times prepares it once.
  std::unordered_map<std::string, sqlite3_stmt*, SqlHash, std::equal_to<>> statements;

  ~Handle();
  // Opens the database file for reading and writing with the layer's settings (extended result
  // codes, the lock wait); create makes a missing file. Raises CannotOpen.
  void Open(const std::string& file, bool create);
  // A prepared statement, reset; the handle keeps it. Bind sets every parameter before each run.
  sqlite3_stmt* Prepare(std::string_view sql);
  // Prepares without raising; nullptr when the statement does not compile.
  sqlite3_stmt* TryPrepare(std::string_view sql);
  // Binds params 1..n to stmt.
  void Bind(sqlite3_stmt* stmt, std::span<const vb::Variant> params);
  // Steps stmt to its end; returns the number of rows it changed.
  long long Run(sqlite3_stmt* stmt);
  // Steps stmt through its rows, calling row for each until it returns false, and resets it. A
  // failure (a lock held longer than the wait limit among them) raises its db::Error.
  void EachRow(sqlite3_stmt* stmt, const std::function<bool()>& row);
  // The first step of stmt. While another program holds the file, the lock wait waits for it; a
  // statement that still finds the file busy is tried again within the same wait, where that is
  // safe: outside an explicit transaction, or as the COMMIT of one.
  int FirstStep(sqlite3_stmt* stmt);
  // Raises the db::Error for the last failure of this file.
  [[noreturn]] void Raise(int rc);
};

// Raises the db::Error that stands for an SQLite result code and message. file names the database
// in the message of a lock that was held too long.
[[noreturn]] void RaiseSqlite(int rc, const std::string& message, const std::string& file = {});

}  // namespace db::detail
