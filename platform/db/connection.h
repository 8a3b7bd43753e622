// A connection to one database file, opened from the connection strings the system writes
// ("provider=Microsoft.jet.OLEDB.4.0;data source=<path>", with or without
// ";Jet OLEDB:Database Password=<password>"; the files carry no password, so both forms open them).
// The system opens one connection per operation and closes it before it returns.
//
// Statements are SQLite SQL; every value is a bound parameter (?), never pasted into the text.
// Table and column names that come from data go through Catalog::CheckedTable / CheckedColumn.
//
//   db::Connection cn(ConnectionString(path));
//   const std::string t = db::Catalog(cn).CheckedTable(tableFromData);
//   db::Recordset rs = cn.Open("SELECT * FROM " + t + " WHERE 主键 = ? ORDER BY 序号", {key});
//   for (; !rs.Eof(); rs.MoveNext()) use(rs.Value("项目"));
//   cn.Execute("DELETE FROM " + t + " WHERE 主键 = ?", {key});
#pragma once

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/recordset.h"
#include "platform/vb/variant.h"

namespace db {

using Params = std::vector<vb::Variant>;

// A file that another program (or computer) holds locked is waited for as long as it keeps changing
// (the programs holding it in turn commit their writes); an operation fails with Locked once the file
// has stayed locked and unchanged for LockWaitLimit. A write transaction takes the file's write lock
// when it begins, so two writers never block each other for good: the later waits for the earlier.
std::chrono::milliseconds LockWaitLimit();
void SetLockWaitLimit(std::chrono::milliseconds limit);

struct ConnectionInfo {
  std::string dataSource;  // the database file
  std::string password;    // the password part, when given (the files carry none)
};
// Reads a connection string: its parts are "key=value" separated by ";"; keys compare without case.
ConnectionInfo ParseConnectionString(std::string_view connectionString);

class Connection {
 public:
  Connection() = default;
  // Opens the file the connection string names. A missing file, a file that is no database or a
  // damaged header raise CannotOpen; the file is never created.
  explicit Connection(std::string_view connectionString);
  static Connection OpenFile(const std::filesystem::path& file);
  ~Connection();
  Connection(Connection&&) noexcept;
  Connection& operator=(Connection&&) noexcept;

  bool IsOpen() const { return handle_ != nullptr; }
  // Opens a second database file on this connection under the schema name, so that one transaction
  // spans both files (Catalog(cn, schema) checks and quotes its names). The file must exist and be a
  // database, as for OpenFile; attaching is refused inside a transaction.
  void Attach(const std::filesystem::path& file, std::string_view schema);
  void Close();
  const std::string& Path() const;

  // Runs one statement; returns the number of rows it changed. Parameters bind from a braced list
  // (cn.Execute(sql, {a, b})) or from a Params vector.
  long long Execute(std::string_view sql, std::initializer_list<vb::Variant> params = {});
  long long Execute(std::string_view sql, const Params& params);
  // Runs an UPDATE or DELETE of a row that must exist: when no row was touched it raises
  // NoCurrentRecord, as Jet reports a row that is not there.
  long long ExecuteOnExistingRow(std::string_view sql, std::initializer_list<vb::Variant> params = {});
  long long ExecuteOnExistingRow(std::string_view sql, const Params& params);
  // Runs a script of several statements without parameters (schemas).
  void ExecuteScript(std::string_view sql);
  // Opens the rows of a SELECT. When all its columns come from one table the recordset is
  // updatable (field assignment, Update, AddNew, Delete).
  Recordset Open(std::string_view sql, std::initializer_list<vb::Variant> params = {});
  Recordset Open(std::string_view sql, const Params& params);

  // Transactions: BeginTrans, then CommitTrans or RollbackTrans. BeginTrans waits for the file's write
  // lock (up to LockWaitLimit) and holds it until the transaction ends.
  void BeginTrans();
  void CommitTrans();
  void RollbackTrans();
  bool InTransaction() const;

  // The layer's own handle (Catalog and Recordset share it).
  const std::shared_ptr<detail::Handle>& Handle() const;

 private:
  long long ExecuteSpan(std::string_view sql, std::span<const vb::Variant> params);

  std::shared_ptr<detail::Handle> handle_;
};

// A transaction that rolls back unless committed.
class Transaction {
 public:
  explicit Transaction(Connection& cn);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit();

 private:
  Connection& cn_;
  bool done_ = false;
};

}  // namespace db
