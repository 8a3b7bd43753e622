#include "addin/records/store/system_table_save.h"

#include <array>
#include <exception>
#include <initializer_list>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/records/store/base_data_tables.h"
#include "addin/records/store/dialog_numbering.h"
#include "addin/records/store/favorites_rewrite.h"
#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/key_numbering.h"
#include "addin/records/store/record_rows.h"
#include "addin/records/store/sheet_kind.h"
#include "addin/records/store/sheet_values.h"
#include "addin/records/store/stored_entry.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/notice.h"
#include "common/sheet_row_names.h"
#include "common/timed_msgbox.h"
#include "common/typed_number.h"
#include "platform/db/catalog.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/values.h"
#include "platform/db/types.h"
#include "platform/forms/msgbox.h"
#include "platform/system/clock.h"
#include "platform/vb/color.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/range_format.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

constexpr long kRed = 255;
constexpr const char* kCR = "\r";
constexpr double kNoticeFontSize = 16;

// A failure the save has already answered (told the user, or ended silently as designed).
struct SaveEnded {};

// The active sheet of the active workbook, if it is a worksheet.
xl::Worksheet* ActiveWorksheet() {
  xl::Application* host = State().HostApplication;
  if (!host || !host->ActiveWorkbook()) return nullptr;
  return dynamic_cast<xl::Worksheet*>(host->ActiveSheet());
}

void PaintRed(long row, long column) {
  if (xl::Worksheet* sheet = ActiveWorksheet()) sheet->Cells(row, column).Interior().SetColor(kRed);
}

// Protected without password, but with nothing locked against painting.
void OpenProtection() {
  xl::Worksheet* sheet = ActiveWorksheet();
  if (!sheet) return;
  xl::ProtectOptions options;
  options.drawingObjects = options.contents = options.scenarios = false;
  options.allowFormattingColumns = false;
  sheet->Protect("", options);
}

void ShowWorking() { ShowNotice("       数据录入中…", kNoticeFontSize, false); }

// The notice window's last text, shown for a while before the window goes.
void EndNotice(const std::string& text, long milliseconds) {
  Frm_Number_check& notice = NoticeWindow();
  if (!notice.Loaded()) notice.Show();
  notice.Label1.Caption = text;
  sys::Clock::Instance().Advance(milliseconds);
  notice.Unload();
}

bool IsBlankText(const vb::Variant& values, long r, long c) { return ValueText(values, r, c).empty(); }

// Adds rows through one updatable recordset of the table; column j of the table takes values(r, j).
class RowWriter {
 public:
  RowWriter(db::Connection& cn, const std::string& table) : cn_(cn) { Open(table); }

  void Open(const std::string& table) {
    rs_ = cn_.Open("SELECT * FROM " + db::Catalog(cn_).CheckedTable(table) + " WHERE 1 = 0");
  }
  // A new record from values(r, from) to values(r, through) (0: the last column); the columns before
  // from are left to the table, those after through are written blank.
  void Add(const vb::Variant& values, long r, long from, long through = 0) {
    rs_.AddNew();
    for (long j = from; j <= ValueColumns(values) && j <= rs_.FieldCount(); ++j)
      Set(j - 1, through == 0 || j <= through ? ValueAt(values, r, j) : vb::Variant(""));
    rs_.Update();
  }
  db::Recordset& Records() { return rs_; }

  // A blank cell is no value in a column that does not hold text.
  void Set(int field, const vb::Variant& v) {
    const bool blank = v.IsEmpty() || v.IsNull() || (v.IsString() && v.AsString().empty());
    if (blank && rs_.Fields(field).type.storage != db::Storage::Text) rs_.SetValue(field, vb::Variant::Null());
    else rs_.SetValue(field, v);
  }

 private:
  db::Connection& cn_;
  db::Recordset rs_;
};

// ---- append-only tables -------------------------------------------------------------------------

void Refuse(const std::string& text, const std::string& title, int style, long ms) {
  TimedMsgBox(text, title, style, ms);
  throw SaveEnded{};
}

struct AppendRule {
  const char* table;
  std::vector<long> required;  // the row is taken when these columns are non-empty
  long from;                   // first column written (2: the table gives the 序号)
  bool markStored;             // a row the table has turns red
  bool showNumber = false;     // column A shows the 序号 of the stored row
  long through = 0;            // last column a new row takes from the sheet (0: all); the rest is blank
};

constexpr long kLastMailField = 6;  // 发件箱's 附件: 发送状态 and 日期 follow

// The keys a row is found by are the table's KeyColumns; 发件箱 has none, its rows are taken for
// the stored mails they are by the stored-entry rule.
const std::array<AppendRule, 7>& AppendRules() {
  static const std::array<AppendRule, 7> rules = {{
      {"看板", {17, 18}, 1, false},
      {"通讯录", {2, 3, 4}, 2, false, true},
      // A new mail is unsent, whatever the sheet shows in 发送状态 and 日期: only the send writes them.
      {"发件箱", {2, 4, 5}, 2, false, true, kLastMailField},
      {"动态下拉列表", {3, 4}, 2, true, true},
      {"单列录入规则设置", {2, 3, 4}, 2, true, true},
      {"单列录入基础数据", {2, 3}, 2, true, true},
      {"多列录入规则设置", {2, 3, 4, 5}, 2, true, true},
  }};
  return rules;
}

// The cells of the data rows (row 1 of values is sheet row 2), from column A.
std::vector<SheetRowCells> CellsOfRows(const vb::Variant& values) {
  std::vector<SheetRowCells> rows(static_cast<std::size_t>(ValueRows(values)));
  for (long r = 1; r <= ValueRows(values); ++r)
    for (long c = 1; c <= ValueColumns(values); ++c) rows[r - 1].push_back(ValueAt(values, r, c));
  return rows;
}

// A key cell as the table keeps it (a date cell by its date text, a number by its digits), so that a
// row typed again finds the row an earlier save stored from it.
std::string StoredKeyText(const vb::Variant& values, long r, long c, const db::Field& field) {
  try {
    const vb::Variant kept = db::CoerceForColumn(ValueAt(values, r, c), field.type);
    return kept.IsNull() || kept.IsEmpty() ? std::string() : vb::CStr(kept);
  } catch (const db::Error&) {
    return ValueText(values, r, c);
  }
}

// Refuses the whole save, before anything is stored, when a cell of row r holds a value its column
// cannot keep: the notice names the sheet row, the column and what the column takes.
void CheckRowFits(const db::Recordset& rs, const vb::Variant& values, long r, long from) {
  for (long j = from; j <= ValueColumns(values) && j <= rs.FieldCount(); ++j) {
    const db::Field& field = rs.Fields(static_cast<int>(j - 1));
    const vb::Variant& v = ValueAt(values, r, j);
    if (v.IsEmpty() || v.IsNull() || (v.IsString() && v.AsString().empty())) continue;
    const std::string where = "第" + std::to_string(r + 1) + "行【" + field.name + "】";
    vb::Variant kept;
    try {
      kept = db::CoerceForColumn(v, field.type);
    } catch (const db::Error&) {
      const char* what = field.type.storage == db::Storage::Date      ? "日期"
                         : field.type.storage == db::Storage::Boolean ? "是否值"
                                                                      : "数字";
      Refuse(where + "只能填写" + what + "，本次数据未保存", "提示", 64, 3000);
    }
    if (field.type.type == db::DataType::VarWChar && kept.IsString() && vb::Len(kept.AsString()) > field.DefinedSize())
      Refuse(where + "超过" + std::to_string(field.DefinedSize()) + "个字符，本次数据未保存", "提示", 64, 3000);
  }
}

// Column A of the sheet rows takes the 序号 of the stored rows they are, whatever it held before (a
// 序号 pasted with a copied row, a typed number, a formula, a text), so that what the sheet shows
// finds those rows again: 删除 and 修改 take a row by it, and the sending marks a mail's stored row
// by it. A row given Empty shows no 序号. A cell that shows the number already is left alone.
// Column A is locked on these sheets: the protection the sheet has is kept as it was.
void ShowStoredNumbers(const std::vector<std::pair<long, vb::Variant>>& numbers) {
  xl::Worksheet* sheet = ActiveWorksheet();
  if (!sheet || numbers.empty()) return;
  const xl::SheetProtection protection = sheet->Protection();
  sheet->SetProtection({});
  for (const auto& [row, number] : numbers) {
    xl::Range cell = sheet->Cells(row, 1);
    const vb::Variant shown = cell.Value();
    if (number.IsEmpty()) {
      if (cell.HasFormula() || !(shown.IsEmpty() || (shown.IsString() && shown.AsString().empty()))) cell.SetValue(number);
    } else if (cell.HasFormula() || !shown.IsNumber() || vb::CDbl(shown) != vb::CDbl(number)) {
      cell.SetValue(number);
    }
  }
  sheet->SetProtection(protection);
}

// A new mail is stored unsent: its sheet row shows so, 发送状态 and 日期 emptied where they showed
// anything. The protection the sheet has is kept as it was.
void ShowUnsent(const std::vector<long>& rows) {
  xl::Worksheet* sheet = ActiveWorksheet();
  if (!sheet || rows.empty()) return;
  const xl::SheetProtection protection = sheet->Protection();
  sheet->SetProtection({});
  for (long row : rows)
    for (long column = kLastMailField + 1; column <= kLastMailField + 2; ++column) {
      xl::Range cell = sheet->Cells(row, column);
      const vb::Variant shown = cell.Value();
      if (cell.HasFormula() || !(shown.IsEmpty() || (shown.IsString() && shown.AsString().empty())))
        cell.SetValue(vb::Variant());
    }
  sheet->SetProtection(protection);
}

// The rows of one append-only save and what became of each.
struct AppendRun {
  const AppendRule& rule;
  std::vector<SheetRowCells> cells;     // the rows as the sheet showed them
  std::optional<SheetEntries> entries;  // the stored entry each row is, for the tables that show 序号
  std::vector<vb::Variant> entry;       // the 序号 of the stored entry each row is; Empty: none
  std::vector<long> editedMails;        // sheet rows of unsent stored mails changed on the sheet
  std::vector<long> newCopies;          // sheet rows whose A named another mail, stored as new mails
  std::vector<long> goneMails;          // sheet rows whose A names a mail the table no longer holds
  std::vector<long> goneRows;           // the same for the other tables
  std::vector<long> editedRows;         // sheet rows of stored entries (by 序号 and keys) changed
  std::vector<long> newRows;            // sheet rows stored as new rows
  std::vector<std::string> keyClashes;  // rows with the keys of another entry, named with it

  // Whether every row shown was stored or is stored already.
  bool AllStored() const {
    return editedMails.empty() && goneMails.empty() && goneRows.empty() && editedRows.empty() && keyClashes.empty();
  }

  // The sheet row, above row r (from 1), that came to be the entry; 0 when none did.
  long EarlierRowOf(long r, double number) const {
    for (std::size_t i = 0; i + 1 < static_cast<std::size_t>(r) && i < entry.size(); ++i)
      if (!entry[i].IsEmpty() && vb::CDbl(entry[i]) == number) return static_cast<long>(i) + 2;
    return 0;
  }
};

// A row of 发件箱 is a mail by every field a person fills, and the stored mail it is follows the
// stored-entry rule. An unsent stored mail changed on the sheet is that mail edited, which 修改
// stores, not a second mail that would go out beside it; a row naming a mail the table no longer
// holds (deleted meanwhile) does not bring it back; a row that names another mail (or a sent one
// with other fields) is a new mail. The 序号 of the stored mail the row is; Empty for any other row,
// with add set for a new mail.
vb::Variant StoredMailOfRow(AppendRun& run, long r, bool& add) {
  const long row = r + 1;
  const RowEntry e = run.entries->Of(row);
  add = false;
  switch (e.fault) {
    case EntryFault::None: return vb::Variant(static_cast<double>(e.number));
    case EntryFault::Repeat: return vb::Variant();  // the row that is that mail shows its 序号
    case EntryFault::FieldsDiffer:
      if (!run.entries->IsSent(e.number)) {
        run.editedMails.push_back(row);
        return vb::Variant();
      }
      [[fallthrough]];
    case EntryFault::ShownElsewhere:
    case EntryFault::SharedNumber: run.newCopies.push_back(row); break;
    case EntryFault::NoEntry:
      if (e.number != 0) {
        run.goneMails.push_back(row);
        return vb::Variant();
      }
      break;
  }
  add = true;
  return vb::Variant();
}

// A row whose keys are those of stored entry `number`: that entry when its other fields are the
// row's too. Otherwise the row is not stored: an entry changed on the sheet is stored by 修改, and a
// row with the keys of another entry is named with it.
vb::Variant KeyedRowEntry(db::Connection& cn, AppendRun& run, long r, const vb::Variant& number) {
  if (!run.entries || number.IsEmpty() || number.IsNull()) return number;
  const long long k = static_cast<long long>(vb::CDbl(number));
  if (IsStoredFields(run.rule.table, StoredEntry(cn, run.rule.table, k), run.cells[r - 1])) return number;
  const long row = r + 1;
  if (const RowEntry e = run.entries->Of(row); e.fault == EntryFault::FieldsDiffer && e.number == k) {
    run.editedRows.push_back(row);
  } else {
    const long earlier = run.EarlierRowOf(r, vb::CDbl(number));
    run.keyClashes.push_back(run.entries->KeyClashText({row, k, earlier ? earlier : run.entries->RowOf(k)}));
  }
  return vb::Variant();
}

// A row with keys the table does not hold is a new entry only when it is no stored entry by the
// stored-entry rule: a row whose A names an entry that no other row shows is that entry with its
// keys changed, which 修改 stores (a second entry would leave the mistyped one stored and unseen); a
// row whose A names an entry the table no longer holds (deleted meanwhile) is not brought back.
bool IsNewKeyedRow(AppendRun& run, long r) {
  if (!run.entries) return true;
  const long row = r + 1;
  const RowEntry e = run.entries->Of(row);
  if (e.fault == EntryFault::FieldsDiffer) {
    run.editedRows.push_back(row);
    return false;
  }
  if (e.fault == EntryFault::NoEntry && e.number != 0) {
    run.goneRows.push_back(row);
    return false;
  }
  return true;
}

// One row of an append-only save: added when the table has no such row, else marked where the table
// asks for it. The 序号 of the stored row the sheet row is (the one added or the one the table had);
// Empty when the row is not taken.
vb::Variant SaveAppendRow(db::Connection& cn, AppendRun& run, RowWriter& writer, const vb::Variant& values, long r) {
  const AppendRule& rule = run.rule;
  for (long c : rule.required)
    if (IsBlankText(values, r, c)) return vb::Variant();
  if (const auto keys = KeyColumns(rule.table)) {
    db::Recordset& rs = writer.Records();
    const std::string key1 = StoredKeyText(values, r, keys->first, rs.Fields(static_cast<int>(keys->first - 1)));
    const std::string key2 = StoredKeyText(values, r, keys->second, rs.Fields(static_cast<int>(keys->second - 1)));
    if (!IsNewTableRow(cn, rule.table, key1, key2)) {
      if (rule.markStored) {
        OpenProtection();
        if (xl::Worksheet* sheet = ActiveWorksheet())
          sheet->Range(sheet->Cells(r + 1, 1), sheet->Cells(r + 1, ValueColumns(values))).Interior().SetColor(kRed);
      }
      return KeyedRowEntry(cn, run, r, StoredTableRowNumber(cn, rule.table, key1, key2));
    }
    if (!IsNewKeyedRow(run, r)) return vb::Variant();
  } else {
    bool add = false;
    if (vb::Variant stored = StoredMailOfRow(run, r, add); !add) return stored;
  }
  CheckRowFits(writer.Records(), values, r, rule.from);
  writer.Add(values, r, rule.from, rule.through);
  run.newRows.push_back(r + 1);
  return writer.Records().Value(0);
}

// What column A shows after the save. Of the rows that are one stored entry, the one that showed its
// 序号 already keeps it (else the first); the others repeat it and show none, so that no two rows
// name one entry. A row that is no entry keeps what it showed, unless that names an entry another
// row is.
std::vector<std::pair<long, vb::Variant>> ShownNumbers(const AppendRun& run) {
  std::vector<std::pair<long, vb::Variant>> numbers;
  if (!run.rule.showNumber) return numbers;
  std::map<double, std::size_t> holder;  // entry -> the row index that shows it
  for (std::size_t i = 0; i < run.entry.size(); ++i) {
    if (run.entry[i].IsEmpty()) continue;
    const double number = vb::CDbl(run.entry[i]);
    const auto shown = ShownNumber(run.cells[i]);
    auto at = holder.find(number);
    if (at == holder.end()) holder.emplace(number, i);
    else if (shown && static_cast<double>(*shown) == number && ShownNumber(run.cells[at->second]) != shown) at->second = i;
  }
  for (std::size_t i = 0; i < run.entry.size(); ++i) {
    const long row = static_cast<long>(i) + 2;
    if (!run.entry[i].IsEmpty()) {
      const bool holds = holder.at(vb::CDbl(run.entry[i])) == i;
      numbers.emplace_back(row, holds ? run.entry[i] : vb::Variant());
    } else if (const auto shown = ShownNumber(run.cells[i]); shown && holder.contains(static_cast<double>(*shown))) {
      numbers.emplace_back(row, vb::Variant());
    }
  }
  return numbers;
}

// The rows the save left out and why, one line each kind; empty when there is none.
std::string LeftOutRows(const AppendRun& run) {
  std::vector<std::string> lines;
  if (!run.editedMails.empty())
    lines.push_back(SheetRowNames(run.editedMails) + "是已保存未发送的邮件，改动未保存，请用【修改】保存改动");
  if (!run.editedRows.empty())
    lines.push_back(SheetRowNames(run.editedRows) + "是已保存的数据，改动未保存，" +
                    // 修改 does not take this list: its rows are changed by deleting and adding them.
                    (std::string(run.rule.table) == "动态下拉列表" ? "请先删除，再添加数据" : "请用【修改】保存改动"));
  for (const std::string& clash : run.keyClashes) lines.push_back(clash + "，未保存");
  if (!run.goneMails.empty())
    lines.push_back(SheetRowNames(run.goneMails) + "所指的邮件已不在发件箱表中，未保存");
  if (!run.goneRows.empty())
    lines.push_back(SheetRowNames(run.goneRows) + "所指的数据已不在" + run.rule.table + "表中，未保存");
  if (!run.newCopies.empty()) lines.push_back(SheetRowNames(run.newCopies) + "与序号所指邮件不同，已另存为新邮件");
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\r") + line;
  return text;
}

// The lists (the tables that mark a stored row) store a row only whole: a row with a value but a
// required cell blank (a 字段名 left blank under the one above, as a person groups a list) would be
// passed over. Such cells are painted and their rows named, and nothing is stored until they are
// filled.
void RefuseIncompleteRows(const AppendRule& rule, const vb::Variant& values) {
  if (!rule.markStored) return;
  std::vector<long> rows;
  bool opened = false;  // the protection opened for the paint
  for (long r = 1; r <= ValueRows(values); ++r) {
    bool any = false;
    for (long c = 2; c <= ValueColumns(values) && !any; ++c) any = !IsBlankText(values, r, c);
    if (!any) continue;
    bool blank = false;
    for (long c : rule.required)
      if (IsBlankText(values, r, c)) {
        if (!opened) OpenProtection();
        opened = blank = true;
        PaintRed(r + 1, c);
      }
    if (blank) rows.push_back(r + 1);
  }
  if (!rows.empty())
    Refuse(std::string("数据区有空格待填充") + kCR + SheetRowNames(rows) + "标色单元格待填充，本次数据未保存", "保存提示", 64,
           2500);
}

// The rows go in one transaction that holds the file's write lock: a row is checked against the rows
// stored and those added before it, and a save of another program waits rather than adding the same
// row between the check and the insert. A row that repeats an earlier row of the sheet in every
// column past 序号 (the dispatcher marked it red as not saved) is that row: it is not stored again.
// True when every row shown was stored or is stored already.
bool SaveAppendOnly(db::Connection& cn, const AppendRule& rule, const vb::Variant& values) {
  RefuseIncompleteRows(rule, values);
  db::Transaction tx(cn);
  RowWriter writer(cn, rule.table);
  AppendRun run{rule, CellsOfRows(values), std::nullopt, {}, {}, {}, {}, {}, {}, {}, {}};
  // A row a set-up dialog appended shows the dialog's numbering, which names no stored entry.
  xl::Worksheet* sheet = ActiveWorksheet();
  std::vector<std::pair<std::size_t, long long>> dialogRows;
  if (rule.showNumber && sheet) dialogRows = SetAsideDialogNumbers(*sheet, run.cells);
  if (rule.showNumber) run.entries.emplace(cn, rule.table, run.cells);
  std::map<std::string, vb::Variant> earlierRows;  // by RowFieldsKey: the 序号 each came to
  for (long r = 1; r <= ValueRows(values); ++r) {
    const std::string fields = RowFieldsKey(values, r, 2);
    vb::Variant number;
    if (auto earlier = earlierRows.find(fields); !fields.empty() && earlier != earlierRows.end()) {
      number = earlier->second;
    } else {
      number = SaveAppendRow(cn, run, writer, values, r);
      if (!fields.empty()) earlierRows.emplace(fields, number);
    }
    run.entry.push_back(number.IsNull() ? vb::Variant() : number);
  }
  tx.Commit();
  // A numbered row that is stored now shows the 序号 of its entry.
  for (const auto& [i, number] : dialogRows)
    if (!run.entry[i].IsEmpty()) ForgetDialogNumber(*sheet, number);
  ShowStoredNumbers(ShownNumbers(run));
  if (rule.through == kLastMailField) ShowUnsent(run.newRows);
  if (const std::string told = LeftOutRows(run); !told.empty()) TimedMsgBox(told, "提示", 64, 3000);
  return run.AllStored();
}

// ---- 收藏夹 ----------------------------------------------------------------------------------------

// Rewrites the table in one transaction from the active sheet, keeping what was stored that the sheet
// was never shown: a row that cannot be stored leaves the old rows in place.
bool SaveFavorites(db::Connection& cn, const std::string& table, const vb::Variant& values) {
  ShowWorking();
  xl::Worksheet* sheet = ActiveWorksheet();
  if (!sheet) throw SaveEnded{};
  long failed = 0;
  try {
    const FavoritesRewrite rewrite = RewriteFavorites(cn, table, *sheet, values, failed);
    ShowFavoritesRewrite(*sheet, rewrite);
    return true;
  } catch (const std::exception&) {
    if (failed > 0) sheet->Cells(failed + 1, 2).Interior().SetColor(kRed);
    EndNotice("红色标题不符录入要求，请修改", 1500);
    throw SaveEnded{};
  }
}

// ---- template lists --------------------------------------------------------------------------------

void SaveTemplateList(db::Connection& cn, const std::string& table, const std::string& key, const vb::Variant& values) {
  ShowWorking();
  db::Transaction tx(cn);
  db::Catalog cat(cn);
  const std::string t = cat.CheckedTable(table);
  const std::string fileColumn = cat.CheckedColumn(table, cat.Columns(table).at(1).name);
  RowWriter writer(cn, table);
  for (long r = 1; r <= ValueRows(values); ++r) {
    const std::string rowKey = ValueText(values, r, 4);
    if (IsNewTableRow(cn, table, key, rowKey)) writer.Add(values, r, 1);
    else cn.ExecuteOnExistingRow("UPDATE " + t + " SET " + fileColumn + " = ? WHERE 主键 = ?", {ValueAt(values, r, 2), rowKey});
  }
  tx.Commit();
}

// ---- rule sheets ----------------------------------------------------------------------------------

// The template file of the key's (or its group's first key's) list entry; Null when not set.
vb::Variant ListTemplateFile(const std::string& path, const std::string& list, const std::string& key,
                             const std::string& notSet) {
  vb::Variant entry = QueryTableRows(path, "", list, key);
  if (!entry.IsArray()) {
    const std::string firstKey = FirstKeyOfGroup(path, key);
    if (firstKey.empty()) Refuse(notSet, "忽略录入", 0, 1500);
    entry = QueryTableRows(path, "", list, firstKey);
    if (!entry.IsArray()) Refuse(notSet, "忽略录入", 0, 1500);
  }
  const vb::Array& a = entry.AsArray();
  return a(a.LBound(1) + 1, a.LBound(2));
}

void SaveRuleSheet(db::Connection& cn, const std::string& path, const std::string& table, std::int16_t mode,
                   const vb::Variant& values) {
  for (long r = 1; r <= ValueRows(values); ++r)
    for (long j = 1; j <= 5; ++j)
      if (IsBlankText(values, r, j))
        Refuse("第" + std::to_string(r) + "行第" + std::to_string(j) + "列数据有空格", "忽略保存", 0, 1500);
  for (long j : {2L, 3L})
    for (long r = 2; r <= ValueRows(values); ++r)
      if (ValueText(values, r, j) != ValueText(values, 1, j))
        Refuse("第" + std::to_string(j) + "列第" + std::to_string(r) + "行与第一行数据不符", "忽略保存", 0, 1500);
  const bool input = table == "录入规则设置";
  const std::string notSet = input ? "请在录入模板清单设置对应模板" : "请在输出模板清单设置对应模板";
  const vb::Variant file = ListTemplateFile(path, input ? "录入模板清单" : "输出模板清单", ValueText(values, 1, 3), notSet);
  if (file.IsNull() || file.IsEmpty()) Refuse(notSet, "忽略录入", 0, 1500);
  if (ValueText(values, 1, 2) != vb::CStr(file)) Refuse("模板设置不正确", "忽略录入", 0, 1500);

  ShowWorking();
  db::Transaction tx(cn);
  RowWriter writer(cn, table);
  for (long r = 1; r <= ValueRows(values); ++r) {
    if (mode != 2 && mode != 3) continue;
    if (IsNewTableRow(cn, table, ValueText(values, r, 1), ValueText(values, r, 2) + "\\" + ValueText(values, r, 3)))
      writer.Add(values, r, 1);
    else
      NoticeWindow().Label1.Caption = ValueText(values, r, 2) + "：序号(" + ValueText(values, r, 1) + ")已录入";
  }
  tx.Commit();
}

// ---- 项目明细规则 ----------------------------------------------------------------------------------

bool IsLimitText(const vb::Variant& v) {
  if (v.IsString() && (v.AsString() == "/" || v.AsString() == "//")) return true;
  if (v.IsString() && v.AsString().empty()) return false;
  return vb::IsNumeric(v);
}

void CheckItemRows(const vb::Variant& values) {
  bool fault = false;
  for (long r = 1; r <= ValueRows(values); ++r) {
    if (IsBlankText(values, r, 1)) Refuse("无序号不录入；请设置主键为空，再录入数据", "新录入提示", 64, 2500);
    for (long j = 7; j <= 10; ++j)
      if (!IsLimitText(ValueAt(values, r, j))) {
        PaintRed(r + 1, j);
        fault = true;
      }
    if (IsBlankText(values, r, 12)) {
      PaintRed(r + 1, 12);
      fault = true;
    }
  }
  if (fault)
    Refuse(std::string("7-10列，12列:标色区域设置不符合要求：") + kCR + kCR + "数据项请输入数字" + kCR + kCR +
               "文本项设置/,(校验文本设置为//)" + kCR + kCR + "别名列对应字段不能为空",
           "录入提示", 64, 8000);
}

// Asks before a key whose table holds records already is set up again; false on No.
bool ConfirmExistingData(const std::string& path) {
  xl::Worksheet* sheet = ActiveWorksheet();
  if (!sheet) return true;
  std::string k = vb::CStr(sheet->Range("C2").Value());
  std::string database;
  switch (GetSheetKind(path, k)) {
    case BaseDataSheet: database = path; break;
    case KeyInputSheet: case KeyRecordSheet: case KeyDirectRecordSheet: case KeyNotShown:
      database = GetRecordDatabasePath();
      break;
    case GroupInputSheet: case GroupRecordSheet: case GroupDirectRecordSheet: case GroupNotShown:
      k = vb::CStr(sheet->Range("B2").Value());
      database = GetRecordDatabasePath();
      break;
    default: return true;
  }
  if (!GetQueryColumns(database, "", k).IsArray()) return true;
  const std::string question = "【" + k + "】记录表已正式生成，保存会清空全部记录，有数据需先导出" + kCR + kCR + "将初始化【" + k +
                               "】对应【项目明细规则/输出模板/录入模板/记录表】" + kCR + kCR + "确认保存吗？";
  return forms::MsgBox(question, forms::vbYesNo | forms::vbInformation, "提示") == forms::vbYes;
}

bool IsTypeText(const std::string& text) {
  for (ItemDataType t : {ItemDataType::ItemTypeKey, ItemDataType::ItemTypeKeyField, ItemDataType::ItemTypeText,
                         ItemDataType::ItemTypeInteger, ItemDataType::ItemTypeNumber, ItemDataType::ItemTypeDate,
                         ItemDataType::ItemTypeCurrency, ItemDataType::ItemTypeBoolean, ItemDataType::ItemTypePicture,
                         ItemDataType::ItemTypeMemo})
    if (ItemDataTypeText(t) == text) return true;
  return false;
}

// The entries of a new key in 目录清单 and the two template lists, in the save's transaction; a list
// that is missing ends the save.
void AddListEntries(db::Connection& cn, const std::string& path, const std::string& key, const vb::Variant& values) {
  const long last = ValueColumns(values);
  const std::string number = ValueText(values, 1, 1);
  const std::string remark = ValueText(values, 1, last);
  for (const char* list : {"目录清单", "录入模板清单", "输出模板清单"}) {
    if (!GetQueryColumns(path, "", list).IsArray()) throw SaveEnded{};
    if (!IsNewTableRow(cn, list, number, key)) continue;
    RowWriter writer(cn, list);
    db::Recordset& rs = writer.Records();
    rs.AddNew();
    rs.SetValue("序号", vb::Variant(vb::Left(number, vb::Len(number) > 4 ? vb::Len(number) - 4 : 0)));
    rs.SetValue("分组", ValueAt(values, 1, 2));
    rs.SetValue("主键", ValueAt(values, 1, 3));
    rs.SetValue("按分组", vb::Variant(IsTrueText(ValueAt(values, 1, last - 1))));
    if (!IsTypeText(remark)) rs.SetValue("备注", vb::Variant(remark));
    rs.Update();
  }
}

// Whether the stored item row (序号 and 主键 those of row r) holds what row r shows.
bool IsStoredItemRow(db::Connection& cn, const std::string& table, const std::string& key, const vb::Variant& values,
                     long r) {
  const long last = ValueColumns(values);
  db::Recordset rs = cn.Open("SELECT * FROM " + db::Catalog(cn).CheckedTable(table) + " WHERE 序号 = ? AND 主键 = ?",
                             {ValueAt(values, r, 1), vb::Variant(key)});
  if (rs.Eof()) return false;
  for (long j = 2; j <= last && j <= rs.FieldCount(); ++j) {
    const vb::Variant& stored = rs.Value(static_cast<int>(j - 1));
    if (j == last - 2 || j == last - 1) {
      if (FieldIsTrue(stored) != IsTrueText(ValueAt(values, r, j))) return false;
    } else if (FieldText(stored) != ValueText(values, r, j)) {
      return false;
    }
  }
  return true;
}

// The item rows of one key, with its list entries (and, for a base-data key, its table), in one
// transaction that holds the file's write lock from the start: a new key is tested and numbered
// inside it, so that of two saves of one new key the second finds it defined and two new keys never
// share a 序号. False when a row was passed over (the table holds another row under its 序号 and key).
bool SaveItemRows(db::Connection& cn, const std::string& path, const std::string& table, std::int16_t mode,
                  const std::string& key, bool newKey, vb::Variant& values) {
  CheckItemRows(values);
  if (!ConfirmExistingData(path)) throw SaveEnded{};
  if (mode != 1) {
    ShowWorking();
    return true;
  }
  const long last = ValueColumns(values);
  db::Transaction tx(cn);
  if (newKey && !NumberNewKeyRows(cn, values, key)) {
    TellKeyDefined(key);
    throw SaveEnded{};
  }
  ShowWorking();
  // Before the first item row: the key's list entries and, for a base-data key, its table.
  AddListEntries(cn, path, key, values);
  if (ValueText(values, 1, 2) == kBaseDataGroup && !RebuildBaseDataTable(cn, values)) {
    // The key's table could not be built again; it, the key's item rows and its list entries are as
    // they were, and no item row is written without its table.
    EndNotice("设置不符要求出错，请重新设置", 1000);
    throw SaveEnded{};
  }
  RowWriter writer(cn, table);
  bool allStored = true;
  for (long r = 1; r <= ValueRows(values); ++r) {
    if (IsNewTableRow(cn, table, ValueText(values, r, 1), key)) {
      db::Recordset& rs = writer.Records();
      rs.AddNew();
      for (long j = 1; j <= last && j <= rs.FieldCount(); ++j) {
        if (j == last - 2 || j == last - 1) rs.SetValue(static_cast<int>(j - 1), vb::Variant(IsTrueText(ValueAt(values, r, j))));
        else writer.Set(static_cast<int>(j - 1), ValueAt(values, r, j));
      }
      rs.Update();
    } else {
      if (!IsStoredItemRow(cn, table, key, values, r)) allStored = false;
      NoticeWindow().Label1.Caption = ValueText(values, r, 3) + "序号(" + ValueText(values, r, 1) + ")已录入";
    }
  }
  tx.Commit();
  // The sheet shows the 序号 the rows were stored under.
  if (xl::Worksheet* sheet = ActiveWorksheet())
    for (long r = 1; r <= ValueRows(values); ++r)
      if (vb::CStr(sheet->Cells(r + 1, 1).Value()).empty()) sheet->Cells(r + 1, 1).SetValue(ValueAt(values, r, 1));
  return allStored;
}

}  // namespace

bool SaveSystemTableSheet(const std::string& databasePath, const std::string& table, vb::Variant& values,
                          std::int16_t mode, const std::string& key, bool newKey) {
  if (!values.IsArray()) {
    TimedMsgBox("没有数据需要保存", "提示", 64, 2500);
    return false;
  }
  if (table == "目录清单") {
    TimedMsgBox("数据由程序自动生成，不支持保存", "提示", 64, 2000);
    return false;
  }
  BlankCellsToText(values);
  if (!GetQueryColumns(databasePath, "", table).IsArray()) {
    forms::MsgBox("请不要更改系统设置", forms::vbOKOnly);
    return false;
  }
  bool allStored = true;
  try {
    db::Connection cn(ConnectionString(databasePath));
    const AppendRule* append = nullptr;
    for (const AppendRule& rule : AppendRules())
      if (table == rule.table) append = &rule;
    if (append) {
      if (table != "发件箱") ShowWorking();
      allStored = SaveAppendOnly(cn, *append, values);
    } else if (table == "收藏夹") {
      SaveFavorites(cn, table, values);
    } else if (table == "录入模板清单" || table == "输出模板清单") {
      SaveTemplateList(cn, table, key, values);
    } else if (table == "录入规则设置" || table == "输出规则设置") {
      SaveRuleSheet(cn, databasePath, table, mode, values);
    } else if (table == "项目明细规则") {
      allStored = SaveItemRows(cn, databasePath, table, mode, key, newKey, values);
    } else {
      TimedMsgBox("不支持保存", "提示", 64, 2000);
      return false;
    }
  } catch (const SaveEnded&) {
    if (NoticeWindow().Loaded()) NoticeWindow().Unload();
    return false;
  } catch (const std::exception&) {
    EndNotice("设置不符要求出错，请重新设置", 1000);
    return false;
  }
  // 发件箱 saves without the notice window: its end passes unseen. Rows left out (and named) are
  // not reported as saved.
  if (table == "发件箱") sys::Clock::Instance().Advance(1000);
  else EndNotice(allStored ? "         数据已保存" : "         数据未全部保存", 1000);
  return allStored;
}

}  // namespace qor
