/*
 * Reads tables of the system and record databases for the commands, describes their columns, and
 * answers whether a row, table or database is there. A query turns a table name and a filter text
 * into a Statement, runs it on a connection and hands back the rows as a Variant array. In the
 * statements built here, table and column names enter the SQL only through the catalog's checks or
 * from fixed text, and values that callers pass are bound as parameters. The row queries share the
 * connections of the innermost HeldConnections scope of their thread and open their own when there
 * is none. They answer a database error with an empty Variant, while the existence and key checks
 * let it through to the caller.
 */
#include "common/db_access.h"
#include "common/db_access_open.h"

#include <array>
#include <cctype>
#include <optional>

#include "common/machine_secrets.h"
#include "common/table_filter.h"
#include "platform/db/catalog.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/strings.h"

namespace qor {
namespace {

constexpr std::string_view kProvider = "provider=Microsoft.jet.OLEDB.4.0;data source=";

// The parts of a text "P0\P1[\...]": P0 before the first bar, P1 up to a second bar or the end.
struct FilterParts {
  // Without a bar both parts stay empty and the text is not copied to p0, so a caller must test
  // this and fall back to the whole text.
  bool hasBar = false;
  std::string p0, p1;
};

FilterParts SplitFilter(std::string_view filter, char bar) {
  FilterParts parts;
  auto first = filter.find(bar);
  if (first == std::string_view::npos) return parts;
  parts.hasBar = true;
  parts.p0 = std::string(filter.substr(0, first));
  auto rest = filter.substr(first + 1);
  // With no second bar, find gives npos and substr takes the whole rest: "A\B\C" and "A\B" both
  // give p0 "A" and p1 "B".
  parts.p1 = std::string(rest.substr(0, rest.find(bar)));
  return parts;
}

bool OneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  for (auto n : names)
    if (name == n) return true;
  return false;
}

// The innermost living HeldConnections of this thread, null when there is none. Being
// thread-local, it never hands a connection to another thread.
thread_local HeldConnections* heldNow = nullptr;

// A statement on one table: the checked, quoted table name T is put where "{T}" stands.
std::string OnTable(std::string_view pattern, const std::string& table) {
  std::string sql(pattern);
  // Each pattern must contain {T}: without it find gives npos and replace throws
  // std::out_of_range, which the db::Error handlers of the callers do not catch. Only the first
  // {T} is replaced.
  auto at = sql.find("{T}");
  return sql.replace(at, 3, table);
}

// A statement with its values: params holds one value for each question mark in sql, in the same
// order.
struct Statement {
  std::string sql;
  db::Params params;
};

// The statement QueryTableRows runs for a table and filter; nothing when the table's rule asks for
// no rows (a filter on a table without a rule of its own names a column no table has).
std::optional<Statement> TableRowsStatement(const db::Catalog& cat, std::string_view table, std::string_view filter) {
  const std::string t = cat.CheckedTable(table);
  const TableFilterParts f = SplitTableFilter(filter);
  const std::string f0(filter);
  if (table == "看板") return Statement{OnTable("SELECT * FROM {T} ORDER BY 序号 ASC", t), {}};
  if (table == "通讯录") {
    if (filter.empty()) return Statement{OnTable("SELECT * FROM {T} ORDER BY 序号 ASC", t), {}};
    return Statement{OnTable("SELECT * FROM {T} WHERE 分组 = ? ORDER BY 序号 ASC", t), {f0}};
  }
  // The favourites have no 序号: they come in the order they were written.
  if (table == "收藏夹") return Statement{OnTable("SELECT * FROM {T} ORDER BY rowid", t), {}};
  // Any filter other than 自动, the empty one included, asks for the rows whose state is the text
  // "false".
  if (table == "发件箱")
    return Statement{OnTable("SELECT * FROM {T} WHERE 发送状态 = ?", t), {filter == "自动" ? "自动" : "false"}};
  // An empty filter does not mean all rows for this table and the next: it is bound like any other
  // value and matches only rows where the column holds an empty text.
  if (table == "字段宽度") return Statement{OnTable("SELECT * FROM {T} WHERE 工作表名称 = ? ORDER BY 序号", t), {f0}};
  if (table == "实时录入") return Statement{OnTable("SELECT * FROM {T} WHERE 类型 = ? ORDER BY 序号", t), {f0}};
  // These tables read the filter in four ways: empty for all rows, a bare key, a key with a word
  // that narrows the rows (多列), or a key with the name of the one column wanted. The -1 in 多行 is
  // True as Jet stores it.
  if (OneOf(table, {"录入模板清单", "输出模板清单", "项目明细规则"})) {
    if (filter.empty()) return Statement{OnTable("SELECT * FROM {T} ORDER BY 序号 ASC", t), {}};
    if (!f.hasBar) return Statement{OnTable("SELECT * FROM {T} WHERE 主键 = ? ORDER BY 序号", t), {f0}};
    if (f.p1 == "多列")
      return Statement{OnTable("SELECT * FROM {T} WHERE 主键 = ? AND 多行 = -1 ORDER BY 序号", t), {f.p0}};
    // Tested before P1 is taken as a column name, so here P0 is a group and whole rows come back,
    // not the single column 分组.
    if (f.p1 == "分组") return Statement{OnTable("SELECT * FROM {T} WHERE 分组 = ? ORDER BY 序号", t), {f.p0}};
    // P1 names one column: 基准值 of every row of the key, any other column of its multi-row items.
    const std::string column = cat.CheckedColumn(table, f.p1);
    // A column name cannot be bound as a parameter, hence the catalog check above. It is joined on
    // outside the pattern, so OnTable searches only fixed text for its mark.
    if (f.p1 == "基准值")
      return Statement{"SELECT " + column + OnTable(" FROM {T} WHERE 主键 = ? ORDER BY 序号", t), {f.p0}};
    return Statement{"SELECT " + column + OnTable(" FROM {T} WHERE 主键 = ? AND 多行 = -1 ORDER BY 序号", t), {f.p0}};
  }
  if (table == "动态下拉列表") {
    if (filter.empty()) return Statement{OnTable("SELECT * FROM {T} ORDER BY 序号 ASC", t), {}};
    if (!f.hasBar) return std::nullopt;  // a workbook without its sheet selects nothing
    return Statement{OnTable("SELECT * FROM {T} WHERE 要填写工作薄 = ? AND 要填写工作表 = ? ORDER BY 序号", t), {f.p0, f.p1}};
  }
  if (OneOf(table, {"录入规则设置", "输出规则设置"})) {
    if (filter.empty()) return Statement{OnTable("SELECT * FROM {T} ORDER BY 序号 ASC", t), {}};
    if (!f.hasBar) return Statement{OnTable("SELECT * FROM {T} WHERE 主键 = ? ORDER BY 序号", t), {f0}};
    return Statement{OnTable("SELECT * FROM {T} WHERE 主键 = ? AND 备注 = ? ORDER BY 序号", t), {f.p0, f.p1}};
  }
  if (!filter.empty()) return std::nullopt;
  auto columns = cat.Columns(table);
  // Only the first column decides: a table that has 序号 further along is read in rowid order, like
  // one without it.
  if (!columns.empty() && columns.front().name == "序号")
    return Statement{OnTable("SELECT * FROM {T} ORDER BY 序号 ASC", t), {}};
  return Statement{OnTable("SELECT * FROM {T} ORDER BY rowid", t), {}};
}

// True for a text that starts with the word SELECT (any letter case).
bool IsSelectStatement(std::string_view sql) {
  const auto start = sql.find_first_not_of(" \t\r\n");
  // Seven characters are the six of the word plus the blank that must follow it. "  Select 1"
  // passes with head "select ", while "select" alone and "select*from t" are refused.
  if (start == std::string_view::npos || sql.size() - start < 7) return false;
  const std::string head = vb::AsciiLower(sql.substr(start, 7));
  return head.compare(0, 6, "select") == 0 && std::isspace(static_cast<unsigned char>(head[6]));
}

vb::Variant RowsOf(db::Connection& cn, const Statement& st) { return cn.Open(st.sql, st.params).GetRows(); }

// The leading number of a text, as Val reads it (0 when the text starts with none).
double LeadingNumber(std::string_view text) {
  // strtod needs a terminated text, which a string_view does not promise, hence the copy. "12abc"
  // gives 12 and "abc" gives 0.
  std::string s(text);
  std::size_t i = s.find_first_not_of(" \t");
  if (i == std::string::npos) return 0;
  char* end = nullptr;
  double d = std::strtod(s.c_str() + i, &end);
  return end == s.c_str() + i ? 0 : d;
}

}  // namespace

// Scopes nest as a chain: the new one remembers the one it covers and takes its place until it
// ends.
HeldConnections::HeldConnections() : outer_(heldNow) { heldNow = this; }

// Puts the covered scope back, so scopes must end in the reverse order of their start and on the
// thread that started them.
HeldConnections::~HeldConnections() { heldNow = outer_; }

// Looks only in the innermost scope, never in the outer ones, and compares the whole connection
// string, so one file asked for with and without a password gets two connections. A connection not
// found is opened and kept for later calls. Null means that no scope is alive.
db::Connection* HeldConnections::Find(const std::string& connectionString) {
  if (heldNow == nullptr) return nullptr;
  for (auto& [cs, cn] : heldNow->open_)
    if (cs == connectionString) return &cn;
  // The connection is built before emplace_back runs, so an open that throws leaves no entry
  // behind.
  heldNow->open_.emplace_back(connectionString, db::Connection(connectionString));
  return &heldNow->open_.back().second;
}

// The result refers either to a held connection or to own, so own must live as long as the result
// is used. When a held connection serves, own stays as the caller made it.
db::Connection& OpenDatabase(std::string_view path, std::string_view password, db::Connection& own) {
  const std::string cs = password.empty() ? ConnectionString(path) : ConnectionString(path, password);
  if (db::Connection* held = HeldConnections::Find(cs)) return *held;
  own = db::Connection(cs);
  return own;
}

std::string ConnectionString(std::string_view path) { return std::string(kProvider) + std::string(path); }

// Appends the password part even for an empty password, which gives a different string from the
// form above; OpenDatabase therefore chooses between the two.
std::string ConnectionString(std::string_view path, std::string_view password) {
  return ConnectionString(path) + ";Jet OLEDB:Database Password=" + std::string(password);
}

std::string GetDatabasePassword() { return DatabasePasswordSetting(); }

// An empty Variant comes back both when the table's rule asks for no rows and when the database
// fails, so the result alone does not show an unreachable file; DatabaseOpens checks for that.
vb::Variant QueryTableRows(std::string_view path, std::string_view password, std::string_view table,
                           std::string_view filter) {
  try {
    db::Connection own;
    db::Connection& cn = OpenDatabase(path, password, own);
    auto st = TableRowsStatement(db::Catalog(cn), table, filter);
    return st ? RowsOf(cn, *st) : vb::Variant();
  } catch (const db::Error&) {
    return {};
  }
}

// Takes as the first row of a key the one whose 序号 ends in 0001: 30001 is found, 30002 is not.
// Unlike the other row queries, it shows a message box on a database error.
vb::Variant QueryKeyFirstRows(std::string_view path, std::string_view password, std::string_view table,
                              std::string_view group) {
  try {
    db::Connection own;
    db::Connection& cn = OpenDatabase(path, password, own);
    const db::Catalog catalog(cn);
    // A system database whose item rules were never set up has no keys yet: nothing to tell.
    if (!catalog.HasTable(table)) return {};
    const std::string t = catalog.CheckedTable(table);
    const std::string head = "SELECT 序号, 分组, 主键 FROM " + t;
    if (group.empty()) return RowsOf(cn, {head + " WHERE 序号 LIKE '%0001' ORDER BY 序号 ASC", {}});
    // The base-data group keeps its keys in the order they were written.
    const std::string order = group == "多列基础数据" ? " ORDER BY rowid" : " ORDER BY 序号 ASC";
    return RowsOf(cn, {head + " WHERE 分组 = ? AND 序号 LIKE '%0001'" + order, {std::string(group)}});
  } catch (const db::Error&) {
    forms::MsgBox("受限制或操作系统是精简版本，不支持本功能", forms::vbOKOnly, "Morvel工具箱");
    return {};
  }
}

// The selector decides the columns as well as the rows: an empty one gives every column of the
// table, any other the eight named below, so column positions differ between the two.
vb::Variant QueryItemRuleRows(std::string_view path, std::string_view password, std::string_view table,
                              std::string_view selector) {
  try {
    db::Connection own;
    db::Connection& cn = OpenDatabase(path, password, own);
    const std::string t = db::Catalog(cn).CheckedTable(table);
    if (selector.empty()) return RowsOf(cn, {"SELECT * FROM " + t + " ORDER BY 序号 ASC", {}});
    const std::string head = "SELECT 序号, 前缀, 基准值, 上偏差, 上内控, 下内控, 下偏差, 后缀 FROM " + t;
    const TableFilterParts s = SplitTableFilter(selector);
    if (!s.hasBar) return RowsOf(cn, {head + " WHERE 主键 = ? ORDER BY 序号 ASC", {std::string(selector)}});
    if (s.p1 == "基准值") return RowsOf(cn, {head + " WHERE 主键 = ? ORDER BY 序号 ASC", {s.p0}});
    if (s.p1 == "多列") return RowsOf(cn, {head + " WHERE 主键 = ? AND 多行 = -1 ORDER BY 序号 ASC", {s.p0}});
    // Any other P1 is read as an item number: "3" asks for 序号 3, and a text that starts with no
    // number asks for 序号 0.
    return RowsOf(cn, {head + " WHERE 主键 = ? AND 序号 = ? ORDER BY 序号 ASC", {s.p0, LeadingNumber(s.p1)}});
  } catch (const db::Error&) {
    return {};
  }
}

// The column name comes from the two fixed choices, so it needs no catalog check, and an unknown
// kind returns before the database is opened. The statement sets no order, so callers must not
// rely on one.
vb::Variant QueryDistinctGroupsOrKeys(std::string_view path, std::string_view kind) {
  std::string column;
  if (kind == "分组") column = "分组";
  else if (kind == "目录清单") column = "主键";
  else return {};
  try {
    db::Connection cn(ConnectionString(path));
    const std::string t = db::Catalog(cn).CheckedTable("项目明细规则");
    return RowsOf(cn, {"SELECT DISTINCT " + column + " FROM " + t, {}});
  } catch (const db::Error&) {
    return {};
  }
}

// The password argument is ignored in favour of the stored one. The result has one column of the
// array per database column, with its name, ADO type name and size in rows 0, 1 and 2.
vb::Variant GetQueryColumns(std::string_view path, std::string_view /*password*/, std::string_view source) {
  try {
    db::Connection cn(ConnectionString(path, GetDatabasePassword()));
    db::Catalog cat(cn);
    struct Col { std::string name; int type; long size; };
    std::vector<Col> cols;
    if (cat.HasTable(source)) {
      for (const db::Column& c : cat.Columns(source))
        cols.push_back({c.name, static_cast<int>(c.Type()), c.DefinedSize()});
    } else {
      // Only a query may stand in for a table: a statement that changes data is never run here.
      if (!IsSelectStatement(source)) return {};
      db::Recordset rs = cn.Open(source);
      for (int i = 0; i < rs.FieldCount(); ++i)
        cols.push_back({rs.Fields(i).name, static_cast<int>(rs.Fields(i).Type()), rs.Fields(i).DefinedSize()});
    }
    // Leaves before the array is made, since its inclusive upper bound would be -1; four columns
    // give the bounds 0 to 3.
    if (cols.empty()) return {};
    vb::Array a(0, 2, 0, static_cast<long>(cols.size()) - 1);
    for (long i = 0; i < static_cast<long>(cols.size()); ++i) {
      const Col& c = cols[static_cast<std::size_t>(i)];
      a(0, i) = c.name;
      a(1, i) = GetAdoTypeName(c.type);
      a(2, i) = static_cast<long long>(c.size);
    }
    return vb::Variant(std::move(a));
  } catch (const db::Error&) {
    return {};
  }
}

// Counts along the second dimension, where GetQueryColumns puts the database columns; its empty
// result counts as 0.
long QueryColumnCount(const vb::Variant& columns) { return columns.IsArray() ? columns.AsArray().Count(2) : 0; }

std::string GetAdoTypeName(int code) {
  struct Name { int code; const char* name; };
  // The array size must be kept equal to the number of entries: a longer list does not compile,
  // and a shorter one leaves entries with code 0 and a null name at the end.
  static constexpr std::array<Name, 39> kNames{{
      {0, "adEmpty"}, {16, "adTinyInt"}, {2, "adSmallInt"}, {3, "adInteger"}, {20, "adBigInt"},
      {17, "adUnsignedTinyInt"}, {18, "adUnsignedSmallInt"}, {19, "adUnsignedInt"}, {21, "adUnsignedBigInt"},
      {4, "adSingle"}, {5, "adDouble"}, {6, "adCurrency"}, {14, "adDecimal"}, {131, "adNumeric"},
      {11, "adBoolean"}, {10, "adError"}, {132, "adUserDefined"}, {12, "adVariant"}, {9, "adIDispatch"},
      {13, "adIUnknown"}, {72, "adGUID"}, {7, "adDate"}, {133, "adDBDate"}, {134, "adDBTime"},
      {135, "adDBTimeStamp"}, {8, "adBSTR"}, {129, "adChar"}, {200, "adVarChar"}, {201, "adLongVarChar"},
      {130, "adWChar"}, {202, "adVarWChar"}, {203, "adLongVarWChar"}, {128, "adBinary"}, {204, "adVarBinary"},
      {205, "adLongVarBinary"}, {136, "adChapter"}, {64, "adFileTime"}, {138, "adPropVariant"},
      {139, "adVarNumeric"},
  }};
  for (const Name& n : kNames)
    if (n.code == code) return n.name;
  return "Error";
}

// Expects a name as GetAdoTypeName spells it, letter case included; its "Error" for an unlisted
// code counts as no text type.
bool IsTextColumnType(const std::string& adoType) {
  return adoType == "adVarWChar" || adoType == "adLongVarWChar" || adoType == "adWChar" || adoType == "adVarChar" ||
         adoType == "adLongVarChar" || adoType == "adChar";
}

bool DatabaseOpens(std::string_view path) {
  try {
    // Opening reads the schema: a damaged file, or one locked against reading, fails here.
    db::Connection cn(ConnectionString(path));
    return true;
  } catch (const db::Error&) {
    return false;
  }
}

// A database error is not caught, so a file that fails to open is not mistaken for one without the
// table.
bool TableExists(std::string_view path, std::string_view table) {
  db::Connection cn(ConnectionString(path, GetDatabasePassword()));
  return db::Catalog(cn).HasTable(table);
}

void DropTableIfExists(std::string_view path, std::string_view table) {
  db::Connection cn(ConnectionString(path, GetDatabasePassword()) + ";Persist Security Info=False;");
  // TableExists opens a second connection of its own while cn is open. A missing table is left at
  // that, without an error.
  if (TableExists(path, table)) db::Catalog(cn).DropTable(table);
}

bool IsNewTableRow(std::string_view table, std::string_view key1, std::string_view key2, std::string_view path) {
  // Without a second key there is nothing to look for: the row does not count as new, and the
  // database is not even opened.
  if (key2.empty()) return false;
  db::Connection cn(ConnectionString(path, GetDatabasePassword()));
  return IsNewTableRow(cn, table, key1, key2);
}

namespace {

// The rows of the table with these keys, by the keys each table is checked by.
Statement KeyRowsStatement(db::Connection& cn, std::string_view table, std::string_view key1, std::string_view key2) {
  db::Catalog cat(cn);
  const std::string t = cat.CheckedTable(table);
  const std::string k1(key1), k2(key2);
  Statement st;
  // What the keys mean depends on the table. Usually they are the values of two columns, some
  // tables look at key2 alone, and for a table not named here key1 is itself the column name and
  // key2 the value sought in it. Keys compared with 序号 are bound as numbers, so "12" becomes 12.
  if (table == "看板") st = {"SELECT * FROM " + t + " WHERE 工作薄 = ? AND 工作表 = ?", {k1, k2}};
  else if (table == "通讯录") st = {"SELECT * FROM " + t + " WHERE 分组 = ? AND 收件人邮箱 = ?", {k1, k2}};
  else if (OneOf(table, {"单列录入规则设置", "多列录入规则设置", "动态下拉列表"}))
    st = {"SELECT * FROM " + t + " WHERE 要填写工作表 = ? AND 要填写区域 = ?", {k1, k2}};
  else if (table == "单列录入基础数据") st = {"SELECT * FROM " + t + " WHERE 字段名 = ? AND 数据 = ?", {k1, k2}};
  else if (table == "项目明细规则") st = {"SELECT * FROM " + t + " WHERE 序号 = ? AND 主键 = ?", {LeadingNumber(k1), k2}};
  else if (OneOf(table, {"目录清单", "录入模板清单", "输出模板清单"})) st = {"SELECT * FROM " + t + " WHERE 主键 = ?", {k2}};
  else if (OneOf(table, {"录入规则设置", "输出规则设置"})) {
    // key 2 is the template and the key joined by "\".
    const FilterParts mk = SplitFilter(key2, '\\');
    // "T\K" looks for template T and key K. Without a bar the whole of key2 is the template, and
    // 主键 is compared with an empty text.
    st = {"SELECT * FROM " + t + " WHERE 序号 = ? AND 模板 = ? AND 主键 = ?",
          {LeadingNumber(k1), mk.hasBar ? mk.p0 : k2, mk.p1}};
  } else if (table == "收藏夹") st = {"SELECT * FROM " + t + " WHERE 分组 = ? AND 路径 = ?", {k1, k2}};
  else st = {"SELECT * FROM " + t + " WHERE " + cat.CheckedColumn(table, key1) + " = ?", {k2}};
  return st;
}

}  // namespace

bool IsNewTableRow(db::Connection& cn, std::string_view table, std::string_view key1, std::string_view key2) {
  if (key2.empty()) return false;
  const Statement st = KeyRowsStatement(cn, table, key1, key2);
  // Being at the end straight after opening means that no stored row has these keys.
  return cn.Open(st.sql, st.params).Eof();
}

vb::Variant StoredTableRowNumber(db::Connection& cn, std::string_view table, std::string_view key1,
                                 std::string_view key2) {
  if (key2.empty()) return vb::Variant();
  const Statement st = KeyRowsStatement(cn, table, key1, key2);
  db::Recordset rs = cn.Open(st.sql, st.params);
  // Value(0) is whatever column the table has first, so the result is a row number only for a
  // table that begins with one. An empty Variant means no match.
  return rs.Eof() ? vb::Variant() : rs.Value(0);
}

// Turns (field, row) into (row, field): three fields by two rows become two by three, and the
// value at (2, 1) moves to (1, 2). Nulls become empty texts. The source must count from 0, as the
// result's bounds do.
vb::Variant TransposeRows(vb::Variant& rows) {
  const vb::Array& r = rows.AsArray();
  if (r.Dimensions() != 2) throw std::invalid_argument("TransposeRows expects a two-dimensional array");
  vb::Array t(0, r.UBound(2), 0, r.UBound(1));
  for (long row = r.LBound(2); row <= r.UBound(2); ++row)
    for (long field = r.LBound(1); field <= r.UBound(1); ++field) {
      const vb::Variant& v = r(field, row);
      t(row, field) = v.IsNull() ? vb::Variant("") : v;
    }
  // Empties the caller's variable to release the source array. This must follow the loop, because
  // r refers to the array inside rows.
  rows = vb::Variant("");
  return vb::Variant(std::move(t));
}

}  // namespace qor
