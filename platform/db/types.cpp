#include "platform/db/types.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "platform/db/identifier.h"
#include "platform/vb/strings.h"

namespace db {
namespace {

ColumnType Make(DataType type, long size, Storage storage) {
  ColumnType t;
  t.type = type;
  t.definedSize = size;
  t.storage = storage;
  return t;
}

ColumnType WholeNumber(DataType type, long size, long long lo, long long hi) {
  ColumnType t = Make(type, size, Storage::Integer);
  t.minValue = lo;
  t.maxValue = hi;
  return t;
}

}  // namespace

ColumnType ParseDeclaredType(std::string_view declared) {
  std::string decl = vb::AsciiUpper(TrimBlanks(declared));
  if (decl.empty()) return {};
  // The size in brackets: VARCHAR(50), TEXT (20), DECIMAL(18,4).
  long size = -1;
  std::string base = decl;
  if (auto open = decl.find('('); open != std::string::npos) {
    size = std::strtol(decl.c_str() + open + 1, nullptr, 10);
    base = TrimBlanks(decl.substr(0, open));
  }
  // A declaration of several words ("INTEGER PRIMARY KEY" never reaches here, but "DOUBLE PRECISION"
  // and "LONG VARCHAR" may): the first word decides unless the pair is known.
  if (base == "LONG VARCHAR" || base == "LONG CHAR") base = "LONGTEXT";
  if (auto blank = base.find(' '); blank != std::string::npos) base = base.substr(0, blank);

  if (base == "COUNTER" || base == "AUTOINCREMENT" || base == "IDENTITY") {
    ColumnType t = WholeNumber(DataType::Integer, 4, -2147483648LL, 2147483647LL);
    t.counter = true;
    return t;
  }
  if (base == "INTEGER" || base == "INT" || base == "LONG" || base == "INTEGER4")
    return WholeNumber(DataType::Integer, 4, -2147483648LL, 2147483647LL);
  if (base == "SMALLINT" || base == "SHORT" || base == "INTEGER2")
    return WholeNumber(DataType::SmallInt, 2, -32768, 32767);
  if (base == "BYTE" || base == "TINYINT" || base == "INTEGER1")
    return WholeNumber(DataType::UnsignedTinyInt, 1, 0, 255);
  if (base == "BIGINT") return WholeNumber(DataType::BigInt, 8, INT64_MIN, INT64_MAX);
  if (base == "BIT" || base == "YESNO" || base == "LOGICAL" || base == "LOGICAL1" || base == "BOOLEAN")
    return Make(DataType::Boolean, 2, Storage::Boolean);
  if (base == "DATETIME" || base == "DATE" || base == "TIME" || base == "TIMESTAMP")
    return Make(DataType::Date, 8, Storage::Date);
  if (base == "DOUBLE" || base == "FLOAT" || base == "FLOAT8" || base == "IEEEDOUBLE" || base == "NUMBER")
    return Make(DataType::Double, 8, Storage::Real);
  if (base == "REAL" || base == "SINGLE" || base == "FLOAT4" || base == "IEEESINGLE")
    return Make(DataType::Single, 4, Storage::Real);
  if (base == "CURRENCY" || base == "MONEY") return Make(DataType::Currency, 8, Storage::Currency);
  if (base == "DECIMAL" || base == "NUMERIC" || base == "DEC") return Make(DataType::Numeric, 19, Storage::Real);
  if (base == "LONGTEXT" || base == "MEMO" || base == "NOTE" || base == "LONGCHAR" || base == "NTEXT")
    return Make(DataType::LongVarWChar, 536870910, Storage::Text);
  if (base == "LONGBINARY" || base == "OLEOBJECT" || base == "GENERAL" || base == "IMAGE" || base == "BLOB")
    return Make(DataType::LongVarBinary, 1073741823, Storage::Binary);
  if (base == "BINARY" || base == "VARBINARY")
    return Make(DataType::VarBinary, size > 0 ? size : 510, Storage::Binary);
  if (base == "GUID" || base == "UNIQUEIDENTIFIER") return Make(DataType::GUID, 16, Storage::Text);
  // VARCHAR, TEXT, CHAR, NVARCHAR, STRING, ALPHANUMERIC, ...: text of 255 characters unless sized.
  return Make(DataType::VarWChar, size > 0 ? size : 255, Storage::Text);
}

std::string DeclaredTypeOf(DataType type, long size) {
  switch (type) {
    case DataType::SmallInt: return "SMALLINT";
    case DataType::Integer: return "INTEGER";
    case DataType::UnsignedTinyInt: return "BYTE";
    case DataType::BigInt: return "BIGINT";
    case DataType::Single: return "REAL";
    case DataType::Double: return "DOUBLE";
    case DataType::Currency: return "CURRENCY";
    case DataType::Numeric: return "DECIMAL";
    case DataType::Date: return "DATETIME";
    case DataType::Boolean: return "BIT";
    case DataType::GUID: return "GUID";
    case DataType::LongVarWChar: return "LONGTEXT";
    case DataType::LongVarBinary: return "LONGBINARY";
    case DataType::VarBinary: return "VARBINARY(" + std::to_string(size > 0 ? size : 510) + ")";
    case DataType::VarWChar:
    case DataType::Empty: break;
  }
  return "VARCHAR(" + std::to_string(size > 0 ? std::min(size, 255L) : 255) + ")";
}

std::string ColumnDeclaration(std::string_view name, std::string_view declared) {
  const ColumnType t = ParseDeclaredType(declared);
  const std::string col = QuoteIdentifier(name);
  if (t.counter) return col + " INTEGER PRIMARY KEY AUTOINCREMENT";
  // The declaration is written in its canonical form: MEMO becomes LONGTEXT so that SQLite gives it
  // text affinity (a memo of digits stays the text it was).
  const std::string decl = DeclaredTypeOf(t.type, t.definedSize);
  const std::string typeCheck = " CONSTRAINT " + QuoteIdentifier(std::string(kTypeCheckPrefix) + std::string(name)) + " CHECK(";
  switch (t.storage) {
    case Storage::Text:
      if (t.type == DataType::VarWChar)
        return col + " " + decl + " COLLATE NOCASE CONSTRAINT " +
               QuoteIdentifier(std::string(kSizeCheckPrefix) + std::string(name)) + " CHECK(length(" + col +
               ") <= " + std::to_string(t.definedSize) + ")";
      return col + " " + decl + " COLLATE NOCASE";
    case Storage::Integer:
      return col + " " + decl + typeCheck + "typeof(" + col + ") = 'null' OR (typeof(" + col +
             ") = 'integer' AND " + col + " BETWEEN " + std::to_string(t.minValue) + " AND " +
             std::to_string(t.maxValue) + "))";
    case Storage::Real:
    case Storage::Currency:
      return col + " " + decl + typeCheck + "typeof(" + col + ") IN ('null', 'integer', 'real'))";
    case Storage::Boolean:
      return col + " " + decl + " NOT NULL DEFAULT 0" + typeCheck + col + " IN (-1, 0))";
    case Storage::Date:
      return col + " " + decl + typeCheck + "typeof(" + col + ") = 'null' OR (typeof(" + col +
             ") = 'text' AND julianday(" + col + ") IS NOT NULL))";
    case Storage::Binary:
    case Storage::Any: break;
  }
  return col + " " + decl;
}

}  // namespace db
