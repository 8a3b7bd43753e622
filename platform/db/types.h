// Column types as ADO reports them, and how a declared column type (the Jet type name kept in the
// column's declaration, e.g. VARCHAR(50), INTEGER, BIT, DATETIME) is read, written and checked.
#pragma once

#include <string>
#include <string_view>

namespace db {

// The ADO DataTypeEnum codes that Jet columns and query fields report.
enum class DataType : int {
  Empty = 0, SmallInt = 2, Integer = 3, Single = 4, Double = 5, Currency = 6, Date = 7,
  Boolean = 11, UnsignedTinyInt = 17, BigInt = 20, GUID = 72, VarBinary = 204, Numeric = 131,
  VarWChar = 202, LongVarWChar = 203, LongVarBinary = 205,
};

// How the layer stores and converts a column's values.
enum class Storage { Text, Integer, Real, Currency, Boolean, Date, Binary, Any };

struct ColumnType {
  DataType type = DataType::Empty;
  long definedSize = 0;        // characters for text, bytes for the others (ADO's DefinedSize)
  Storage storage = Storage::Any;
  bool counter = false;        // COUNTER / AUTOINCREMENT
  long long minValue = 0, maxValue = 0;  // range of the whole-number types
};

// Reads a declared type ("VARCHAR(50)", "text(20)", "LONG", "YESNO", "MEMO", ...). An empty
// declaration (an expression in a query) gives DataType::Empty and Storage::Any.
ColumnType ParseDeclaredType(std::string_view declared);

// The declaration the layer writes for a column type: VARCHAR(n), LONGTEXT, INTEGER, SMALLINT, BYTE,
// BIT, DATETIME, DOUBLE, REAL, CURRENCY, DECIMAL, LONGBINARY, GUID.
std::string DeclaredTypeOf(DataType type, long size = 0);

// The column's clause of CREATE TABLE: quoted name, declared type, case-insensitive collation for
// text, and the checks that make the column refuse what Jet refuses (text into a number column,
// text longer than the column, a Yes/No other than -1 and 0, a date that is no date). A COUNTER
// column becomes the table's counting primary key.
std::string ColumnDeclaration(std::string_view name, std::string_view declared);

// The names of the checks, which the layer turns back into TypeMismatch and FieldTooSmall errors.
inline constexpr std::string_view kTypeCheckPrefix = "jet_type:";
inline constexpr std::string_view kSizeCheckPrefix = "jet_size:";

}  // namespace db
