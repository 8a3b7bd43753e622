/*
 * Finds out which stored row of a table each sheet row stands for, comparing the number in column
 * A and the fields after both are brought to the form their columns keep. SheetEntries reads the
 * whole table once, gives every sheet row a verdict in Decide, and its queries then answer from
 * that snapshot; later changes to the table or the sheet are not seen. Sheet rows are numbered as
 * on the sheet, so the cell list at index 0 is row 2, below the header. The free functions serve
 * single rows, mails and message texts.
 */
#include "addin/records/store/stored_entry.h"

#include "addin/records/store/dialog_numbering.h"
#include "addin/records/store/record_rows.h"
#include "common/typed_number.h"
#include "platform/db/catalog.h"
#include "platform/db/error.h"
#include "platform/db/values.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

constexpr const char* kOutbox = "发件箱";
constexpr long kSentState = 7;  // 发件箱's column 发送状态

bool IsBlank(const vb::Variant& v) { return v.IsEmpty() || v.IsNull() || (v.IsString() && v.AsString().empty()); }

// Columns count from 1. A column outside the row reads as Empty, and the static value keeps the
// returned reference valid.
const vb::Variant& CellAt(const std::vector<vb::Variant>& cells, long column) {
  static const vb::Variant empty;
  return column >= 1 && column <= static_cast<long>(cells.size()) ? cells[column - 1] : empty;
}

// Whether a mail's address column: its letter case does not change where the mail goes.
bool IsAddressColumn(const std::string& table, long column) { return table == kOutbox && (column == 2 || column == 3); }

// The value as the column keeps it, as text to compare. Nothing when the column cannot hold it.
std::optional<std::string> FieldForm(const std::string& table, long column, const vb::Variant& v,
                                     const db::ColumnType& type) {
  // Blank and unfit values stay apart: a blank gives an empty text, which can match another blank,
  // while a value the column refuses gives nothing and matches no entry.
  if (IsBlank(v)) return std::string();
  try {
    const vb::Variant kept = db::CoerceForColumn(v, type);
    if (IsBlank(kept)) return std::string();
    return IsAddressColumn(table, column) ? vb::LCase(vb::CStr(kept)) : vb::CStr(kept);
  } catch (const db::Error&) {
    return std::nullopt;
  }
}

bool IsTrueState(const vb::Variant& v) { return !IsBlank(v) && !v.IsArray() && vb::UCase(vb::CStr(v)) == "TRUE"; }

// Letter case of ASCII letters only, as the tables' text columns compare.
std::string FoldAscii(std::string text) {
  // Bytes outside A to Z stay as they are, so Chinese text passes through unchanged.
  for (char& ch : text)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return text;
}

// The rule's comparison of a row's cells with a stored row's values (both indexed by column - 1).
bool SameFields(const std::string& table, const std::vector<db::ColumnType>& types,
                const std::vector<vb::Variant>& stored, const SheetRowCells& cells, bool alertTakesRecipients) {
  // An alert has no recipients of its own: the person gives them on the sheet.
  const bool alert = alertTakesRecipients && table == kOutbox && stored.size() > 2 && IsBlank(stored[1]);
  for (long c : EntryColumns(table, static_cast<long>(types.size()))) {
    // Column 2 is passed over for an alert whatever the sheet shows. Column 3 is passed over only
    // while the stored one is blank; once filled, it has to agree.
    if (alert && (c == 2 || (c == 3 && IsBlank(stored[2])))) continue;
    const std::optional<std::string> shown = FieldForm(table, c, CellAt(cells, c), types[c - 1]);
    const std::optional<std::string> kept = FieldForm(table, c, stored[c - 1], types[c - 1]);
    if (!shown || shown != kept) return false;
  }
  return true;
}

}  // namespace

// Column 1 holds the number and is left out of every comparison. For 发件箱 the fields end at column
// 6, because the sent state in column 7 is no entry of the person. A column count of 4 gives 2, 3
// and 4; a count of 1 gives none.
std::vector<long> EntryColumns(const std::string& table, long columnCount) {
  std::vector<long> columns;
  const long last = table == kOutbox ? 6 : columnCount;
  for (long c = 2; c <= last && c <= columnCount; ++c) columns.push_back(c);
  return columns;
}

// Pairs of columns counted from 1, the smaller first; KeyText relies on that order. A table
// without a pair takes no part in the clash check.
std::optional<std::pair<long, long>> KeyColumns(const std::string& table) {
  if (table == "看板") return std::pair{20L, 21L};
  if (table == "通讯录") return std::pair{2L, 4L};
  if (table == "动态下拉列表") return std::pair{3L, 4L};
  if (table == "单列录入规则设置" || table == "单列录入基础数据" || table == "多列录入规则设置") return std::pair{2L, 3L};
  return std::nullopt;
}

// Compares with the record the set currently stands on, so the caller has to have it on a row.
// Recipients added to an alert do not count as a difference.
bool IsStoredFields(const std::string& table, const db::Recordset& stored, const SheetRowCells& cells) {
  std::vector<db::ColumnType> types;
  std::vector<vb::Variant> values;
  for (int i = 0; i < stored.FieldCount(); ++i) {
    types.push_back(stored.Fields(i).type);
    values.push_back(stored.Value(i));
  }
  return SameFields(table, types, values, cells, true);
}

bool IsSentMail(const db::Recordset& stored) {
  // A negative index means the table has no such column, and then no row counts as sent.
  const int state = stored.FieldIndex("发送状态");
  return state >= 0 && IsTrueState(stored.Value(state));
}

// Takes the cells as they read, without fitting them to column types, since no database is at
// hand. Each field follows a separator, so moving a text to the next column changes the result.
std::string MailFieldsText(const SheetRowCells& cells) {
  std::string text;
  bool any = false;
  for (long c : EntryColumns(kOutbox, 6)) {
    const vb::Variant& v = CellAt(cells, c);
    const std::string field = IsBlank(v) || v.IsArray() ? std::string() : vb::CStr(v);
    any = any || !field.empty();
    text += "\x1f" + (IsAddressColumn(kOutbox, c) ? vb::LCase(field) : field);
  }
  return any ? text : std::string();
}

bool ShowsSameMail(const SheetRowCells& before, const SheetRowCells& now) {
  const std::string fields = MailFieldsText(before);
  // A row without any field is never the same mail, not even as another empty one. The blank test
  // on column A tells an empty cell from one whose content gives no number, as both have no shown
  // number.
  return !fields.empty() && fields == MailFieldsText(now) && ShownNumber(before) == ShownNumber(now) &&
         IsBlank(CellAt(before, 1)) == IsBlank(CellAt(now, 1));
}

// ---- SheetEntries -----------------------------------------------------------------------------------

SheetEntries::SheetEntries(db::Connection& cn, const std::string& table, std::vector<SheetRowCells> rows)
    : table_(table), rows_(std::move(rows)) {
  db::Catalog cat(cn);
  const std::string first = cat.CheckedColumn(table, cat.Columns(table).at(0).name);
  // The order by number matters later: among entries with equal fields, Decide hands out the
  // lowest free number first.
  db::Recordset rs = cn.Open("SELECT * FROM " + cat.CheckedTable(table) + " ORDER BY " + first);
  for (int i = 0; i < rs.FieldCount(); ++i) {
    names_.push_back(rs.Fields(i).name);
    types_.push_back(rs.Fields(i).type);
  }
  for (; !rs.Eof(); rs.MoveNext()) {
    // A row without a number could not be addressed by any later step.
    if (rs.Value(0).IsNull() || rs.Value(0).IsEmpty()) continue;
    Stored row{static_cast<long long>(vb::CDbl(rs.Value(0))), {}};
    for (int i = 0; i < rs.FieldCount(); ++i) row.values.push_back(rs.Value(i));
    // The size before the push is the position the row is about to take.
    index_.emplace(row.number, stored_.size());
    stored_.push_back(std::move(row));
  }
  // Has to come last, as it needs the column types and all stored rows.
  Decide();
}

bool SheetEntries::Same(const SheetRowCells& cells, const Stored& stored, bool alertTakesRecipients) const {
  return SameFields(table_, types_, stored.values, cells, alertTakesRecipients);
}

// The fields of a row (cells) or a stored row (values), both indexed by column - 1, as one text; a
// mail's sent state belongs to it, so that a new mail typed like one sent before is a mail of its
// own. Nothing for a row without fields or with a field its column cannot hold.
std::optional<std::string> SheetEntries::FieldsText(const std::vector<vb::Variant>& cells) const {
  std::string text;
  bool any = false;
  for (long c : EntryColumns(table_, static_cast<long>(types_.size()))) {
    const std::optional<std::string> field = FieldForm(table_, c, CellAt(cells, c), types_[c - 1]);
    // One unfit field rules out the whole row, so it can be no match by fields.
    if (!field) return std::nullopt;
    any = any || !field->empty();
    text += "\x1f" + *field;
  }
  if (!any) return std::nullopt;
  if (table_ == kOutbox) text += IsTrueState(CellAt(cells, kSentState)) ? "\x1fsent" : "\x1funsent";
  return text;
}

// Settles the rows in three passes, and their order matters. Rows agreeing in both number and
// fields claim their entries first; rows agreeing in fields only then take entries still free; the
// remainder get the fault that fits column A. Were the second pass first, a copied row higher up
// could take an entry from the row that truly shows it.
void SheetEntries::Decide() {
  const std::size_t n = rows_.size();
  found_.assign(n, RowEntry{});
  sharedWith_.assign(n, 0);
  std::map<long long, std::vector<std::size_t>> byShown;
  for (std::size_t i = 0; i < n; ++i)
    if (const auto a = ShownNumber(rows_[i])) byShown[*a].push_back(i);
  // Each row sharing a number is told of one other: the first of them hears of the second, the
  // rest of the first. For sheet rows 2, 5 and 7, row 2 gets 5, and rows 5 and 7 get 2. Adding 2
  // turns an index into a sheet row.
  for (const auto& [number, rows] : byShown)
    if (rows.size() > 1)
      for (std::size_t i : rows) sharedWith_[i] = static_cast<long>((rows[0] == i ? rows[1] : rows[0]) + 2);

  // Kept apart from the results because a fresh RowEntry does not tell whether its row has been
  // judged.
  std::vector<bool> decided(n, false);
  auto decide = [&](std::size_t i, EntryFault fault, long long number, long other) {
    found_[i] = {fault, number, other};
    decided[i] = true;
  };
  // The rows that show an entry by their 序号 and fields. A second such row repeats the first when it
  // holds the same fields; otherwise (an alert given other recipients) it is another mail naming it.
  for (std::size_t i = 0; i < n; ++i) {
    const auto a = ShownNumber(rows_[i]);
    const auto at = a ? index_.find(*a) : index_.end();
    if (at == index_.end() || !Same(rows_[i], stored_[at->second], true)) continue;
    if (const auto shown = rowOf_.find(*a); shown != rowOf_.end()) {
      // Subtracting 2 turns the sheet row back into an index. This comparison includes the
      // recipients that Same overlooked for an alert.
      const bool repeats = FieldsText(rows_[i]) == FieldsText(rows_[static_cast<std::size_t>(shown->second - 2)]);
      decide(i, repeats ? EntryFault::Repeat : EntryFault::ShownElsewhere, *a, shown->second);
    } else {
      decide(i, EntryFault::None, *a, 0);
      rowOf_.emplace(*a, static_cast<long>(i) + 2);
    }
  }
  // The rows whose fields are an entry's that no row is yet, from the top.
  std::map<std::string, std::vector<long long>> byFields;
  for (const Stored& s : stored_)
    if (const auto text = FieldsText(s.values)) byFields[*text].push_back(s.number);
  for (std::size_t i = 0; i < n; ++i) {
    if (decided[i]) continue;
    const auto text = FieldsText(rows_[i]);
    const auto at = text ? byFields.find(*text) : byFields.end();
    if (at == byFields.end()) continue;
    // Equal rows take equal entries one by one. With entries 4 and 9 holding the same fields, the
    // first such row gets 4 and the second 9; a third finds none free.
    for (long long number : at->second)
      if (!rowOf_.contains(number)) {
        decide(i, EntryFault::None, number, 0);
        rowOf_.emplace(number, static_cast<long>(i) + 2);
        break;
      }
    const auto a = ShownNumber(rows_[i]);
    // Being undecided here means every entry with these fields already has a row, so the lookup of
    // the first one's row cannot fail. A row whose column A names a stored entry is left to the
    // last pass, which judges it by that number.
    if (!decided[i] && !(a && index_.contains(*a)))
      decide(i, EntryFault::Repeat, at->second.front(), rowOf_.at(at->second.front()));
  }
  // The others: by what column A names.
  for (std::size_t i = 0; i < n; ++i) {
    if (decided[i]) continue;
    const auto a = ShownNumber(rows_[i]);
    // The checks run from the least known to the most: no number, a number not stored, an entry
    // already shown by another row, a number shared with another row. Only a row passing all of
    // these is reported as differing in its fields.
    if (!a) decide(i, EntryFault::NoEntry, 0, 0);
    else if (!index_.contains(*a)) decide(i, EntryFault::NoEntry, *a, 0);
    else if (const auto shown = rowOf_.find(*a); shown != rowOf_.end())
      decide(i, EntryFault::ShownElsewhere, *a, shown->second);
    else if (sharedWith_[i] != 0) decide(i, EntryFault::SharedNumber, *a, sharedWith_[i]);
    else decide(i, EntryFault::FieldsDiffer, *a, 0);
  }
}

RowEntry SheetEntries::Of(long row, bool strictNumbers) const {
  const long index = row - 2;
  if (index < 0 || index >= static_cast<long>(rows_.size())) return {};
  // With strict numbers a shared number outweighs a match already found. Reading the number
  // without a test is sound, as only rows that show one are ever marked as sharing.
  if (strictNumbers && sharedWith_[index] != 0)
    return {EntryFault::SharedNumber, *ShownNumber(rows_[index]), sharedWith_[index]};
  return found_[index];
}

// 0 can stand for "no row", since data rows start at 2.
long SheetEntries::RowOf(long long number) const {
  const auto at = rowOf_.find(number);
  return at == rowOf_.end() ? 0 : at->second;
}

// Goes by the state read at construction; an unknown number or another table gives false.
bool SheetEntries::IsSent(long long number) const {
  const auto at = index_.find(number);
  return at != index_.end() && table_ == kOutbox && IsTrueState(CellAt(stored_[at->second].values, kSentState));
}

bool SheetEntries::IsBlankRow(long row) const {
  const long index = row - 2;
  // A row outside those read counts as blank. A number alone in column A does not make a row
  // filled either.
  if (index < 0 || index >= static_cast<long>(rows_.size())) return true;
  for (long c : EntryColumns(table_, static_cast<long>(types_.size())))
    if (!IsBlank(CellAt(rows_[index], c))) return false;
  return true;
}

// The keys of a row as the table compares them (ASCII letters of any case); nothing when the second
// is empty, as such a row is never taken.
std::optional<std::string> SheetEntries::KeyText(const std::vector<vb::Variant>& values, bool fromSheet) const {
  const auto keys = KeyColumns(table_);
  // Testing the second column is enough, because it is the larger of the two.
  if (!keys || keys->second > static_cast<long>(types_.size())) return std::nullopt;
  std::string text;
  for (long c : {keys->first, keys->second}) {
    const vb::Variant& v = CellAt(values, c);
    std::string field;
    if (!IsBlank(v)) {
      try {
        // Stored values already have their column's form; only sheet values need fitting to it.
        const vb::Variant kept = fromSheet ? db::CoerceForColumn(v, types_[c - 1]) : v;
        field = IsBlank(kept) ? std::string() : vb::CStr(kept);
      } catch (const db::Error&) {
        // A value the column refuses is compared as typed, so the row still takes part in the
        // check.
        field = vb::CStr(v);
      }
    }
    // An empty first key is allowed: with "B" as the second, the text is two separators followed
    // by "b".
    if (c == keys->second && field.empty()) return std::nullopt;
    text += "\x1f" + FoldAscii(field);
  }
  return text;
}

// Judges the table as it will stand after all changes, not row by row. If entries 3 and 5 exchange
// their keys, neither clashes; if only 3 takes the keys of 5, it clashes with 5.
std::vector<SheetEntries::KeyClash> SheetEntries::KeyClashes(const std::vector<std::pair<long, long long>>& changed) const {
  std::map<long long, std::optional<std::string>> keys;  // every entry's keys once the rows are written
  for (const Stored& s : stored_) keys[s.number] = KeyText(s.values, false);
  const std::map<long long, std::optional<std::string>> before = keys;
  for (const auto& [row, number] : changed)
    if (row - 2 >= 0 && row - 2 < static_cast<long>(rows_.size())) keys[number] = KeyText(rows_[row - 2], true);
  // Filled only after every change is in place, so keys given up in this run no longer count as
  // held.
  std::multimap<std::string, long long> holders;
  for (const auto& [number, key] : keys)
    if (key) holders.emplace(*key, number);
  std::vector<KeyClash> clashes;
  for (const auto& [row, number] : changed) {
    // An entry that keeps its keys takes no other entry's: a table holding them twice already is
    // not this run's doing.
    const std::optional<std::string>& key = keys[number];
    const auto old = before.find(number);
    // A number not stored before has no old keys, so a new entry is always compared when it has
    // keys.
    if (!key || (old != before.end() && old->second == key)) continue;
    const auto [from, to] = holders.equal_range(*key);
    for (auto at = from; at != to; ++at)
      if (at->second != number) {
        clashes.push_back({row, at->second, RowOf(at->second)});
        // One clash per changed row is enough to name it. Holders were entered by ascending
        // number, so the lowest other one is reported.
        break;
      }
  }
  return clashes;
}

std::string SheetEntries::KeyClashText(const KeyClash& clash) const {
  const auto keys = KeyColumns(table_);
  std::string names;
  // The brackets stay empty when the table has no key columns or fewer columns than the pair
  // needs.
  if (keys && keys->second <= static_cast<long>(names_.size()))
    names = names_[keys->first - 1] + "、" + names_[keys->second - 1];
  // With other row 3 the text points to that row; with 0 the entry is on no sheet row, and its
  // stored number is named instead.
  return "第" + std::to_string(clash.row) + "行的【" + names + "】与" +
         (clash.otherRow != 0 ? "第" + std::to_string(clash.otherRow) + "行"
                              : "已保存的序号" + std::to_string(clash.other)) +
         "相同";
}

// ---- single rows --------------------------------------------------------------------------------------

std::vector<SheetRowCells> SheetRowsOf(xl::Worksheet& sheet, long columns) {
  const xl::Range used = sheet.UsedRange();
  // The used range need not begin at row 1: starting at row 3 with 4 rows, it ends at row 6.
  const long last = used.Row() + used.Rows().Count() - 1;
  std::vector<SheetRowCells> rows;
  if (last < 2 || columns < 1) return rows;
  // Reading starts at row 2 and column A wherever the used range begins, and blank rows stay in.
  // This keeps index i equal to sheet row i + 2, on which SheetEntries depends.
  const vb::Variant values = RangeValues(sheet.Range(sheet.Cells(2, 1), sheet.Cells(last, columns)));
  const vb::Array& a = values.AsArray();
  for (long r = a.LBound(1); r <= a.UBound(1); ++r) {
    SheetRowCells cells;
    for (long c = a.LBound(2); c <= a.UBound(2); ++c) cells.push_back(a(r, c));
    rows.push_back(std::move(cells));
  }
  // Done before the rows are handed out, so that a number given by a dialog is not taken for that
  // of a stored entry.
  SetAsideDialogNumbers(sheet, rows);
  return rows;
}

// Empties column A in the given rows only; the sheet keeps what it shows. Each pair returned holds
// the index in the list, not the sheet row, and the number removed, so a caller can still tell
// which rows had one.
std::vector<std::pair<std::size_t, long long>> SetAsideDialogNumbers(xl::Worksheet& sheet,
                                                                     std::vector<SheetRowCells>& rows) {
  std::vector<std::pair<std::size_t, long long>> setAside;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::optional<long long> shown = ShownNumber(rows[i]);
    if (!shown || !IsDialogNumber(sheet, *shown)) continue;
    rows[i][0] = vb::Variant();
    setAside.emplace_back(i, *shown);
  }
  return setAside;
}

std::optional<long long> ShownNumber(const SheetRowCells& cells) {
  if (cells.empty()) return std::nullopt;
  return SerialNumberOf(cells[0]);
}

// Table and column names go into the statement after the catalog's check, while the number is
// passed as a parameter. The recordset has no row when the number is not stored.
db::Recordset StoredEntry(db::Connection& cn, const std::string& table, long long number) {
  db::Catalog cat(cn);
  const std::string first = cat.CheckedColumn(table, cat.Columns(table).at(0).name);
  return cn.Open("SELECT * FROM " + cat.CheckedTable(table) + " WHERE " + first + " = ?",
                 {vb::Variant(static_cast<double>(number))});
}

std::string EntryFaultText(long row, const RowEntry& entry) {
  // Both texts are built up front, but the other row is used only for the faults that name one.
  const std::string named = "第" + std::to_string(row) + "行";
  const std::string other = "第" + std::to_string(entry.otherRow) + "行";
  switch (entry.fault) {
    case EntryFault::None: return {};
    case EntryFault::NoEntry: return named + "没有对应的已保存数据";
    case EntryFault::SharedNumber: return named + "与" + other + "序号相同";
    case EntryFault::FieldsDiffer: return named + "与已保存数据不符";
    case EntryFault::ShownElsewhere: return named + "的序号所指数据在" + other;
    case EntryFault::Repeat: return named + "与" + other + "数据重复";
  }
  return {};
}

}  // namespace qor
