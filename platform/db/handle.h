// The open SQLite file behind a Connection and the Recordsets it opened (internal to the layer).
#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/vb/variant.h"

namespace db::detail {

struct Handle {
  sqlite3* db = nullptr;
  std::string path;
  // Prepared statements by their SQL text: a loop that runs one statement many times prepares it once.
  std::unordered_map<std::string, sqlite3_stmt*> statements;

  ~Handle();
  // A prepared statement, reset and with its parameters cleared; the handle keeps it.
  sqlite3_stmt* Prepare(std::string_view sql);
  // Prepares without raising; nullptr when the statement does not compile.
  sqlite3_stmt* TryPrepare(std::string_view sql);
  // Binds params 1..n to stmt.
  void Bind(sqlite3_stmt* stmt, const std::vector<vb::Variant>& params);
  // Steps stmt to its end; returns the number of rows it changed.
  long long Run(sqlite3_stmt* stmt);
  // Raises the db::Error for the last failure of this file.
  [[noreturn]] void Raise(int rc);
};

// Raises the db::Error that stands for an SQLite result code and message.
[[noreturn]] void RaiseSqlite(int rc, const std::string& message);

}  // namespace db::detail
