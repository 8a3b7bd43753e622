/*
 * Turns rows of a sheet into UPDATE and DELETE statements on one record table. TableNames reads
 * the catalog once, and each RowStatement keeps a reference to it, so it must outlive them. A
 * RowStatement collects conditions, assignments and their values in separate lists and joins them
 * into SQL only when UpdateFirstMatch or DeleteMatches runs. The protection helpers form a pair
 * around the writes, LoosenSheetProtection first, and share the EventsSuspended flag.
 */
#include "addin/records/editing/sheet_row_walk.h"

#include <algorithm>
#include <iterator>

#include "addin/frame/addin_state.h"
#include "addin/records/store/record_rows.h"
#include "addin/records/store/save_failure.h"
#include "addin/records/store/sheet_kind.h"
#include "common/db_access.h"
#include "platform/db/catalog.h"
#include "platform/db/error.h"
#include "platform/db/identifier.h"
#include "platform/db/key_match.h"
#include "platform/db/values.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor {

std::vector<long> SelectedDataRows(xl::Application& host) {
  std::vector<long> rows;
  const xl::Range selection = host.Selection();
  for (const xl::Range& area : selection.Areas()) {
    const long first = area.Row();
    const long last = first + area.Rows().Count() - 1;
    // An area over rows 1 to 4 yields 2, 3 and 4; an area of row 1 alone yields nothing, because
    // the loop starts at 2, beyond its last row. Rows keep the order of the areas and are not
    // sorted.
    for (long row = first == 1 ? 2 : first; row <= last; ++row) rows.push_back(row);
  }
  return rows;
}

// Protects the sheet anew with contents protection off instead of unprotecting it. EventsSuspended
// stays set on return, so a run must reach RestoreSheetProtection on its failing paths too.
void LoosenSheetProtection(xl::Worksheet& sheet) {
  State().EventsSuspended = true;
  xl::ProtectOptions options;
  options.drawingObjects = options.contents = options.scenarios = options.allowFormattingColumns = false;
  sheet.Protect("", options);
}

namespace {

// The order matters: Locked cannot be changed while the sheet is protected, and unlocking all
// cells after locking the column would undo that lock. The locks take effect only with the final
// Protect.
void ProtectWithLockedColumn(xl::Worksheet& sheet, const xl::Range& column) {
  State().EventsSuspended = false;
  sheet.Unprotect("");
  sheet.Cells().SetLocked(false);
  column.SetLocked(true);
  xl::ProtectOptions options;
  options.allowFormattingColumns = options.allowFormattingRows = true;
  sheet.Protect("", options);
}

}  // namespace

void RestoreSheetProtection(xl::Worksheet& sheet, const std::string& lockColumn) {
  ProtectWithLockedColumn(sheet, sheet.Range(lockColumn));
}
// Columns count from 1, so 1 locks the same column as "A:A".
void RestoreSheetProtection(xl::Worksheet& sheet, long lockColumn) {
  ProtectWithLockedColumn(sheet, sheet.Columns(lockColumn));
}

xl::Worksheet* ActiveRecordSheet() {
  xl::Application* host = State().HostApplication;
  return host != nullptr ? host->ActiveWorksheet() : nullptr;
}

// Compares byte for byte, so letter case counts; an empty list gives false.
bool IsOneOf(const std::string& name, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names)
    if (name == n) return true;
  return false;
}

RecordSheetTable RecordTableOfSheet(const std::string& systemDatabase, const std::string& sheetName, int kind) {
  static const std::string suffix = "记录";
  RecordSheetTable t;
  t.group = kind == GroupRecordSheet || kind == GroupDirectRecordSheet;
  const bool recordSheet = kind == GroupRecordSheet || kind == KeyRecordSheet;
  // Only the two kinds that sit beside an input sheet lose the suffix. A KeyRecordSheet named 温度记录
  // gives table 温度, while a KeyDirectRecordSheet of that name keeps it whole. The key below is
  // derived from this result, so the table must be set first.
  t.table = recordSheet && sheetName.ends_with(suffix) ? sheetName.substr(0, sheetName.size() - suffix.size()) : sheetName;
  t.key = t.group ? FirstKeyOfGroup(systemDatabase, t.table) : t.table;
  return t;
}

vb::Variant CellValue(xl::Worksheet& sheet, long row, long column) { return sheet.Cells(row, column).Value(); }

// A text of blanks and the number 0 both count as filled.
bool IsEmptyText(const vb::Variant& cell) { return cell.IsEmpty() || cell.IsNull() || (cell.IsString() && cell.AsString().empty()); }

bool NumberedRow(xl::Worksheet& sheet, long row) {
  const vb::Variant c = CellValue(sheet, row, 1);
  // The type is tested first, so the conversion never meets a text or an empty cell.
  return c.IsNumber() && vb::CDbl(c) > 0;
}

vb::Variant WrittenValue(const vb::Variant& cell, ValueRule rule, const std::string& adoType) {
  // Flag and Logical are settled before the general empty test, so an empty cell under them never
  // becomes Null. Flag is true for TRUE in any letter case and false for everything else: a cell
  // holding 1 gives false here, but passes through unchanged under Logical.
  if (rule == ValueRule::Flag) return vb::Variant(vb::UCase(vb::CStr(cell)) == "TRUE");
  // A 逻辑 cell goes to the save's own conversion (RowStatement::SetAsSaved): 1 and TRUE are True, 0
  // and FALSE False, what it cannot read (是) refused; an empty cell is No, as the save stores it.
  if (rule == ValueRule::Logical) return IsEmptyText(cell) ? vb::Variant(false) : cell;
  // The column type, not the rule, decides what an empty cell becomes, so AsRead and EmptyAsText
  // come out alike from here on.
  if (IsEmptyText(cell)) return IsTextColumnType(adoType) ? vb::Variant(std::string()) : vb::Variant::Null();
  return rule == ValueRule::Text ? vb::Variant(vb::CStr(cell)) : cell;
}

// Field 0 of each result entry is the name and field 1 the type, pushed together so that one index
// serves both lists. A result that is no array leaves them empty, and Ub() is then -1.
TableColumns ReadTableColumns(const std::string& database, const std::string& table) {
  TableColumns out;
  const vb::Variant cols = GetQueryColumns(database, "", table);
  if (!cols.IsArray()) return out;
  const vb::Array& a = cols.AsArray();
  for (long i = a.LBound(2); i <= a.UBound(2); ++i) {
    out.names.push_back(vb::CStr(a(0, i)));
    out.types.push_back(vb::CStr(a(1, i)));
  }
  return out;
}

TableNames::TableNames(db::Connection& cn, const std::string& table, const std::string& schema)
    : rawTable_(table), schema_(schema) {
  const db::Catalog catalog = schema.empty() ? db::Catalog(cn) : db::Catalog(cn, schema);
  // Two forms of the name are kept: table_ is the one written into SQL, storedTable_ the one
  // handed to EnsureKeyIndex.
  table_ = catalog.CheckedTable(table);
  storedTable_ = catalog.FindTable(table).value_or(table);
  for (const db::Column& c : catalog.Columns(table)) {
    columns_.push_back({c.name, db::QuoteIdentifier(c.name), c.type});
    if (db::SameName(c.name, "序号")) numbered_ = true;
  }
}

// The reference points into columns_, which is not changed after construction, so it stays valid
// as long as the object lives.
const TableNames::Entry& TableNames::Find(const std::string& name) const {
  for (const Entry& e : columns_)
    if (db::SameName(e.name, name)) return e;
  throw db::Error(db::ErrorKind::NoSuchColumn, "表“" + rawTable_ + "”中没有字段“" + name + "”");
}

const std::string& TableNames::KeyColumn(db::Connection& cn, const std::string& name) const {
  const Entry& e = Find(name);
  // Tables of an attached file get no index here. A column is remembered only after EnsureKeyIndex
  // returns, so one that failed is tried again at the next call.
  if (schema_.empty() && std::find(keyed_.begin(), keyed_.end(), e.name) == keyed_.end()) {
    db::EnsureKeyIndex(cn, storedTable_, e.name);
    keyed_.push_back(e.name);
  }
  return e.quoted;
}

RowStatement::RowStatement(db::Connection& cn, const TableNames& names) : cn_(cn), names_(names) {}

void RowStatement::Match(const std::string& column, const vb::Variant& value, bool emptyMatchesNull) {
  const std::string& c = names_.Column(column);
  if (emptyMatchesNull && IsEmptyText(value)) {
    // This condition binds no value, so nothing is added to matchValues_ and the question marks
    // still pair up. The parentheses keep the OR together when Where joins the parts with AND.
    // Without emptyMatchesNull a Null would be bound to "= ?", which matches no row in SQL.
    matches_.push_back("(" + c + " IS NULL OR " + c + " = '')");
    return;
  }
  matches_.push_back(c + " = ?");
  matchValues_.push_back(value);
}

// The key match may bring several values; they are appended in the same call as its condition,
// which keeps matchValues_ in the order of the question marks.
void RowStatement::MatchKey(const std::string& column, const std::string& key) {
  db::KeyMatch m = db::CaseBlindKeyMatch(names_.KeyColumn(cn_, column), key);
  matches_.push_back(std::move(m.condition));
  matchValues_.insert(matchValues_.end(), std::make_move_iterator(m.params.begin()), std::make_move_iterator(m.params.end()));
}

void RowStatement::Set(const std::string& column, const vb::Variant& value) {
  sets_.push_back(names_.Column(column) + " = ?");
  setValues_.push_back(value.IsNull() || value.IsEmpty() ? vb::Variant::Null()
                                                         : db::CoerceForColumn(value, names_.TypeOf(column)));
}

// The value is converted by the save's rules first and then passes through Set, which coerces the
// result for the column. No value skips that conversion.
void RowStatement::SetAsSaved(const std::string& column, const vb::Variant& value, long record) {
  if (value.IsNull() || value.IsEmpty()) return Set(column, value);
  Set(column, ValueTheColumnTakes(value, db::Column{column, {}, names_.TypeOf(column)}, record));
}

// Two conditions give " WHERE a = ? AND b = ?". With none the result is empty and the statement
// reaches the whole table, so at least one match must be added before UpdateFirstMatch or
// DeleteMatches.
std::string RowStatement::Where() const {
  std::string where;
  for (const std::string& m : matches_) where += (where.empty() ? " WHERE " : " AND ") + m;
  return where;
}

// The inner SELECT picks a single rowid, so further rows with the same key stay untouched: of two
// matches numbered 3 and 7, only 3 is written. It needs at least one Set before it, or the SET
// list is empty.
void RowStatement::UpdateFirstMatch() {
  std::string set;
  for (const std::string& s : sets_) set += (set.empty() ? "" : ", ") + s;
  // The order is asked as values (+): an index that gave it would tempt SQLite to walk the whole
  // table in that order rather than search the key's index.
  const std::string order = names_.Numbered() ? " ORDER BY +序号, +rowid" : " ORDER BY +rowid";
  const std::string& table = names_.Table();
  // Values are bound by position and SET stands before WHERE, so the set values go first. With two
  // assignments and one match, the third value belongs to the match.
  db::Params params = setValues_;
  params.insert(params.end(), matchValues_.begin(), matchValues_.end());
  cn_.ExecuteOnExistingRow(
      "UPDATE " + table + " SET " + set + " WHERE rowid = (SELECT rowid FROM " + table + Where() + order + " LIMIT 1)",
      params);
}

long long RowStatement::DeleteMatches() { return cn_.Execute("DELETE FROM " + names_.Table() + Where(), matchValues_); }

}  // namespace qor
