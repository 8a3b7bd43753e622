#include "platform/db/connection.h"

#include <system_error>

#include "platform/db/error.h"
#include "platform/db/handle.h"
#include "platform/db/identifier.h"
#include "platform/vb/strings.h"

namespace db {

ConnectionInfo ParseConnectionString(std::string_view text) {
  ConnectionInfo info;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find(';', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view part = text.substr(pos, end - pos);
    if (auto eq = part.find('='); eq != std::string_view::npos) {
      std::string key = vb::AsciiLower(TrimBlanks(part.substr(0, eq)));
      std::string value = TrimBlanks(part.substr(eq + 1));
      if (key == "data source") info.dataSource = value;
      else if (key == "jet oledb:database password") info.password = value;
    }
    pos = end + 1;
  }
  return info;
}

Connection::Connection(std::string_view connectionString) {
  ConnectionInfo info = ParseConnectionString(connectionString);
  if (info.dataSource.empty()) throw Error(ErrorKind::CannotOpen, "连接字符串中没有数据源");
  *this = OpenFile(info.dataSource);
}

Connection Connection::OpenFile(const std::filesystem::path& file) {
  // An empty file would open as an empty database; Jet finds no database in it.
  std::error_code ec;
  if (std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) == 0)
    detail::RaiseSqlite(SQLITE_NOTADB, "file is empty: " + file.string());
  auto handle = std::make_shared<detail::Handle>();
  // Read and write, never create: a missing file fails as Jet fails on it.
  handle->Open(file.string(), false);
  // Reading the schema makes a file that is no database, or a damaged one, fail here.
  sqlite3_stmt* schema = handle->TryPrepare("SELECT count(*) FROM sqlite_master");
  const int rc = schema ? handle->FirstStep(schema) : sqlite3_errcode(handle->db);
  if (rc != SQLITE_ROW) {
    const std::string message = sqlite3_errmsg(handle->db);
    detail::RaiseSqlite((rc & 0xFF) == SQLITE_BUSY ? rc : SQLITE_NOTADB, message + ": " + handle->path, handle->path);
  }
  sqlite3_reset(schema);
  Connection cn;
  cn.handle_ = std::move(handle);
  return cn;
}

void Connection::Attach(const std::filesystem::path& file, std::string_view schema) {
  // Checked as OpenFile checks a file: an attach would otherwise create a missing one.
  OpenFile(file).Close();
  auto& h = *Handle();
  sqlite3_stmt* stmt = h.Prepare("ATTACH DATABASE ? AS " + QuoteIdentifier(schema));
  const vb::Variant path(file.string());
  h.Bind(stmt, {&path, 1});
  h.Run(stmt);
}

Connection::~Connection() { Close(); }
Connection::Connection(Connection&&) noexcept = default;
Connection& Connection::operator=(Connection&& o) noexcept {
  if (this != &o) {
    Close();
    handle_ = std::move(o.handle_);
  }
  return *this;
}

void Connection::Close() {
  // An open transaction is rolled back, as closing an ADO connection does.
  if (handle_ && handle_->db && !sqlite3_get_autocommit(handle_->db))
    sqlite3_exec(handle_->db, "ROLLBACK", nullptr, nullptr, nullptr);
  handle_.reset();
}

const std::string& Connection::Path() const {
  static const std::string none;
  return handle_ ? handle_->path : none;
}

const std::shared_ptr<detail::Handle>& Connection::Handle() const {
  if (!handle_) throw Error(ErrorKind::CannotOpen, "连接未打开");
  return handle_;
}

long long Connection::ExecuteSpan(std::string_view sql, std::span<const vb::Variant> params) {
  auto& h = *Handle();
  sqlite3_stmt* stmt = h.Prepare(sql);
  h.Bind(stmt, params);
  return h.Run(stmt);
}

long long Connection::Execute(std::string_view sql, std::initializer_list<vb::Variant> params) {
  return ExecuteSpan(sql, {params.begin(), params.size()});
}
long long Connection::Execute(std::string_view sql, const Params& params) { return ExecuteSpan(sql, params); }

long long Connection::ExecuteOnExistingRow(std::string_view sql, std::initializer_list<vb::Variant> params) {
  return ExecuteOnExistingRow(sql, Params(params));
}

long long Connection::ExecuteOnExistingRow(std::string_view sql, const Params& params) {
  long long changed = ExecuteSpan(sql, params);
  if (changed == 0) throw Error(ErrorKind::NoCurrentRecord, "BOF 或 EOF 中有一个是“真”，或者当前的记录已被删除，所需的操作要求一个当前的记录。");
  return changed;
}

void Connection::ExecuteScript(std::string_view sql) {
  auto& h = *Handle();
  std::string text(sql);
  char* err = nullptr;
  int rc = sqlite3_exec(h.db, text.c_str(), nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    std::string message = err ? err : "";
    sqlite3_free(err);
    detail::RaiseSqlite(sqlite3_extended_errcode(h.db), message, h.path);
  }
}

Recordset Connection::Open(std::string_view sql, std::initializer_list<vb::Variant> params) {
  return Recordset(Handle(), sql, {params.begin(), params.size()});
}
Recordset Connection::Open(std::string_view sql, const Params& params) { return Recordset(Handle(), sql, params); }

// IMMEDIATE: the write lock is taken at the start, waiting for other writers, so a transaction never
// has to give up a read lock to another writer halfway (which SQLite answers with a busy error at once).
void Connection::BeginTrans() { Execute("BEGIN IMMEDIATE"); }
void Connection::CommitTrans() { Execute("COMMIT"); }
void Connection::RollbackTrans() { Execute("ROLLBACK"); }
bool Connection::InTransaction() const { return handle_ && !sqlite3_get_autocommit(handle_->db); }

Transaction::Transaction(Connection& cn) : cn_(cn) { cn_.BeginTrans(); }
Transaction::~Transaction() {
  if (!done_ && cn_.InTransaction()) {
    try {
      cn_.RollbackTrans();
    } catch (...) {
    }
  }
}
void Transaction::Commit() {
  cn_.CommitTrans();
  done_ = true;
}

}  // namespace db
