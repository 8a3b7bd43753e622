/*
 * Answers questions about tables and columns by querying the file's schema through the
 * connection's shared handle, and builds the SQL that creates and drops tables. Names of existing
 * tables go through FindTable, which yields the stored spelling; the checked forms quote it for
 * use in SQL text. No schema data is kept between calls, so each lookup queries again.
 */
#include "platform/db/catalog.h"

#include "platform/db/error.h"
#include "platform/db/handle.h"
#include "platform/db/identifier.h"

namespace db {

// Sharing the handle keeps the database open while this object lives, even after the connection's
// Close; an unopened connection raises CannotOpen here.
Catalog::Catalog(const Connection& cn) : handle_(cn.Handle()) {}
Catalog::Catalog(const Connection& cn, std::string_view schema) : handle_(cn.Handle()), schema_(schema) {}

namespace {

// The schema table of the file: sqlite_master of the main file, or of the attached one.
std::string Master(const std::string& schema) {
  return schema.empty() ? "sqlite_master" : QuoteIdentifier(schema) + ".sqlite_master";
}

}  // namespace

std::vector<std::string> Catalog::Tables() const {
  auto& h = *handle_;
  // The underscore is escaped because LIKE takes a bare one for any character, which would also
  // hide a user table named sqliteX1.
  sqlite3_stmt* stmt = h.Prepare("SELECT name FROM " + Master(schema_) +
                                 " WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid");
  std::vector<std::string> names;
  h.EachRow(stmt, [&] {
    names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    return true;
  });
  return names;
}

std::optional<std::string> Catalog::FindTable(std::string_view name) const {
  auto& h = *handle_;
  sqlite3_stmt* stmt = h.Prepare("SELECT name FROM " + Master(schema_) + " WHERE type IN ('table', 'view')");
  std::optional<std::string> found;
  h.EachRow(stmt, [&] {
    std::string_view stored(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    // The text is copied because SQLite's buffer lasts only until the next step or reset;
    // returning false then ends the walk at the first match.
    if (SameName(stored, name)) found = std::string(stored);
    return !found;
  });
  return found;
}

std::vector<Column> Catalog::Columns(std::string_view table) const {
  // Called only for its NoSuchTable, so that the FindTable result below can be dereferenced.
  CheckedTable(table);
  auto& h = *handle_;
  sqlite3_stmt* stmt = h.Prepare("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?, ?)");
  const vb::Variant args[] = {vb::Variant(*FindTable(table)), vb::Variant(schema_.empty() ? "main" : schema_)};
  h.Bind(stmt, args);
  std::vector<Column> columns;
  h.EachRow(stmt, [&] {
    Column c;
    c.name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    c.declaredType = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    c.type = ParseDeclaredType(c.declaredType);
    c.nullable = sqlite3_column_int(stmt, 2) == 0;
    // pk is 0 outside the key, otherwise the column's place in it counted from 1.
    c.primaryKey = sqlite3_column_int(stmt, 3) > 0;
    columns.push_back(std::move(c));
    return true;
  });
  return columns;
}

// Follows table order, not key order: columns a, b with PRIMARY KEY (b, a) give a, b.
std::vector<std::string> Catalog::PrimaryKey(std::string_view table) const {
  std::vector<std::string> key;
  for (const Column& c : Columns(table))
    if (c.primaryKey) key.push_back(c.name);
  return key;
}

std::string Catalog::CheckedTable(std::string_view name) const {
  auto stored = FindTable(name);
  if (!stored) throw Error(ErrorKind::NoSuchTable, "找不到输入表或查询“" + std::string(name) + "”");
  return (schema_.empty() ? "" : QuoteIdentifier(schema_) + ".") + QuoteIdentifier(*stored);
}

std::string Catalog::CheckedColumn(std::string_view table, std::string_view column) const {
  for (const Column& c : Columns(table))
    if (SameName(c.name, column)) return QuoteIdentifier(c.name);
  throw Error(ErrorKind::NoSuchColumn, "表“" + std::string(table) + "”中没有字段“" + std::string(column) + "”");
}

void Catalog::CreateTable(std::string_view name, const std::vector<ColumnDef>& columns,
                          const std::vector<std::string>& primaryKey) {
  if (!IsWellFormedName(name)) throw Error(ErrorKind::BadName, "表名不合规则: " + std::string(name));
  if (columns.empty()) throw Error(ErrorKind::Sql, "新表没有字段: " + std::string(name));
  std::string sql = "CREATE TABLE " + (schema_.empty() ? "" : QuoteIdentifier(schema_) + ".") + QuoteIdentifier(name) + " (";
  bool counterKey = false;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const ColumnDef& c = columns[i];
    if (!IsWellFormedName(c.name)) throw Error(ErrorKind::BadName, "字段名不合规则: " + c.name);
    if (ParseDeclaredType(c.type).counter) {
      // With a counter column id, the key may be empty or just id in any letter case; id plus
      // another column, or a second counter, is refused.
      if (counterKey || !(primaryKey.empty() || (primaryKey.size() == 1 && SameName(primaryKey[0], c.name))))
        throw Error(ErrorKind::Sql, "自动编号字段只能单独作为主键: " + c.name);
      counterKey = true;
    }
    sql += (i ? ", " : "") + ColumnDeclaration(c.name, c.type);
    // A key column is required, as in Jet (SQLite would let a key of a rowid table hold Null).
    if (!ParseDeclaredType(c.type).counter)
      for (const std::string& key : primaryKey)
        if (SameName(key, c.name)) sql += " NOT NULL";
  }
  if (!primaryKey.empty() && !counterKey) {
    sql += ", CONSTRAINT \"PrimaryKey\" PRIMARY KEY (";
    for (std::size_t i = 0; i < primaryKey.size(); ++i) sql += (i ? ", " : "") + QuoteIdentifier(primaryKey[i]);
    sql += ")";
  }
  sql += ")";
  auto& h = *handle_;
  h.Run(h.Prepare(sql));
}

void Catalog::DropTable(std::string_view name) {
  // Resolved before the cache is emptied, since the lookup itself leaves a prepared statement
  // there.
  const std::string quoted = CheckedTable(name);
  auto& h = *handle_;
  // Cached statements may refer to the table; they are let go before it goes.
  for (auto& [sql, stmt] : h.statements) sqlite3_finalize(stmt);
  // Without this, Prepare could hand out a finalized statement, and the handle's destructor would
  // finalize it again.
  h.statements.clear();
  h.Run(h.Prepare("DROP TABLE " + quoted));
}

}  // namespace db
