// The catalog of a database file, as ADOX shows it: tables, their columns with ADO types and sizes,
// primary keys; creating and dropping tables. Names compare without letter case, as in Jet.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/types.h"

namespace db {

struct Column {
  std::string name;
  std::string declaredType;  // as stored, e.g. VARCHAR(50)
  ColumnType type;
  bool primaryKey = false;
  bool nullable = true;
  DataType Type() const { return type.type; }
  long DefinedSize() const { return type.definedSize; }
};

// A column of a new table: a name and a Jet type ("VARCHAR(50)", "INTEGER", "BIT", "DATETIME",
// "DOUBLE", "CURRENCY", "MEMO", "COUNTER", ...).
struct ColumnDef {
  std::string name;
  std::string type;
};

class Catalog {
 public:
  explicit Catalog(const Connection& cn);
  // The catalog of a file attached to the connection under that schema name (Connection::Attach);
  // checked table names then come qualified with the schema.
  Catalog(const Connection& cn, std::string_view schema);

  // The user tables in the catalog's order (the engine's own tables left out).
  std::vector<std::string> Tables() const;
  // The stored name of a table or query whose name equals name without letter case.
  std::optional<std::string> FindTable(std::string_view name) const;
  bool HasTable(std::string_view name) const { return FindTable(name).has_value(); }

  // Columns in table order; NoSuchTable when the table is not there.
  std::vector<Column> Columns(std::string_view table) const;
  std::vector<std::string> PrimaryKey(std::string_view table) const;

  // A table name from data, made safe for SQL: the quoted stored name, or NoSuchTable.
  std::string CheckedTable(std::string_view name) const;
  // A column name from data: the quoted stored name when the table has it, or NoSuchColumn.
  std::string CheckedColumn(std::string_view table, std::string_view column) const;

  // Creates a table; names must be well formed (BadName otherwise). primaryKey lists the key's
  // columns (a COUNTER column is the key by itself).
  void CreateTable(std::string_view name, const std::vector<ColumnDef>& columns,
                   const std::vector<std::string>& primaryKey = {});
  // Drops a table that the catalog has (NoSuchTable otherwise).
  void DropTable(std::string_view name);

 private:
  std::shared_ptr<detail::Handle> handle_;
  std::string schema_;  // empty: the connection's own file
};

}  // namespace db
