/*
 * Fills the host's active sheet from the output rules, taken in their stored order. FillRule
 * splits a rule's tag into kind and number, resolves its address and hands over to the title,
 * block, picture, single cell or line branch. Lines are written in one assignment and then
 * coloured and corrected cell by cell. Throughout the fill functions, false means that a refusal
 * has been shown and the remaining rules must not run, while true also covers rules that wrote
 * nothing. GroupFill carries the records, item rules and run switches between them.
 */
#include "addin/records/output/sheet_fill.h"

#include <cmath>
#include <exception>
#include <filesystem>

#include "addin/frame/addin_state.h"
#include "addin/records/output/item_rule_slots.h"
#include "addin/records/output/picture_fitting.h"
#include "addin/records/output/record_block.h"
#include "addin/records/output/run_refusal.h"
#include "addin/records/output/value_formatting.h"
#include "addin/records/store/item_cell_values.h"
#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/sheet_kind.h"
#include "addin/records/templates/record_file_list.h"
#include "common/db_access.h"
#include "platform/vb/convert.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/paste_values.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/range_format.h"
#include "platform/system/files.h"

namespace qor {
namespace {

// OutputRule fields the fill reads.
enum RuleField : long { ItemNameField = 3, AddressField = 4, PictureFolderField = 5, TagField = 6 };

constexpr const char* kRowsRefusal = "待录数据个数超过录入区域行数，请重新设置模板录入区域行数";
constexpr const char* kColumnsRefusal = "待录数据个数超过录入区域列数，请重新设置模板录入区域列数";

std::string Text(const vb::Variant& v) {
  try {
    // Empty, null and unconvertible values all become an empty string, so an unreadable rule field
    // is handled like a blank one.
    return v.IsEmpty() || v.IsNull() ? std::string() : vb::CStr(v);
  } catch (const std::exception&) {
    return "";
  }
}

bool ResolveArea(xl::Worksheet& sheet, const std::string& address, RuleArea& area) {
  try {
    const xl::Range range = sheet.Range(address);
    area.firstRow = range.Row();
    // Both ends are inclusive: "B3:D5" gives rows 3 to 5 and columns 2 to 4. An address that the
    // sheet cannot resolve throws and ends as false, and FillRule then skips the rule.
    area.lastRow = area.firstRow + range.Rows().Count() - 1;
    area.firstColumn = range.Column();
    area.lastColumn = area.firstColumn + range.Columns().Count() - 1;
    return area.firstRow > 0 && area.firstColumn > 0;
  } catch (const std::exception&) {
    return false;
  }
}

// Values written down a column (down = true) or across a row in one assignment, each of its own
// kind: a text stays the text it is.
void WriteLine(xl::Worksheet& sheet, long row, long column, const std::vector<vb::Variant>& values, bool down) {
  // Without this return the end cell would be computed one before the start cell, and the range
  // would cover cells that have no value.
  if (values.empty()) return;
  const long n = static_cast<long>(values.size());
  // Three values make a block of 3 by 1 when written down and 1 by 3 when written across, matching
  // the shape of the target range.
  vb::Array block(1, down ? n : 1, 1, down ? 1 : n);
  for (long i = 0; i < n; ++i) block(down ? i + 1 : 1, down ? 1 : i + 1) = values[static_cast<std::size_t>(i)];
  xl::PutValues(sheet.Range(sheet.Cells(row, column), sheet.Cells(down ? row + n - 1 : row, down ? column : column + n - 1)),
                vb::Variant(std::move(block)));
}

bool IsEmptyCellValue(const vb::Variant& v) { return v.IsEmpty() || (v.IsString() && v.AsString().empty()); }

// Title value j: column n − 1 of item row j as its cell takes it; the reference value (基准值) of an
// item of a number type as a number.
vb::Variant TitleValue(const vb::Variant& rows, int n, long j) {
  constexpr int kReferenceColumn = 6;
  if (n != kReferenceColumn) return FieldCellValue(FieldAt(rows, n - 1, j));
  // The last column of an item row holds the item's type, the same place ItemTypeOf reads it from.
  return ItemCellValue(FieldAt(rows, n - 1, j), Text(FieldAt(rows, rows.AsArray().UBound(1), j)));
}

// 标题n: column n − 1 of the key's multi-row item rows (or of all its items on a key sheet).
bool FillTitles(GroupFill& fill, xl::Worksheet& sheet, const RuleArea& area, int n, const std::string& itemName) {
  vb::Variant rows = fill.run.ItemRows(fill.key + "|多列");
  if (RowCount(rows) > 0) {
    fill.firstMultiLineItem = static_cast<int>(vb::Val(vb::Right(Text(FieldAt(rows, 0, 0)), 4)));
  } else if (fill.sheetKind == KeyRecordSheet || fill.sheetKind == KeyDirectRecordSheet) {
    // Only key sheets fall back to all item rules. On other kinds of sheet the rows stay empty and
    // the rule writes nothing.
    rows = fill.keyItemRules;
  }
  const long m = RowCount(rows);
  if (m == 0) return true;
  std::vector<vb::Variant> values;
  // The first title column named 序号 gets a running number from 1 to m instead of the stored
  // serial.
  for (long j = 0; j < m; ++j)
    values.emplace_back(itemName == "序号" && n == 1 ? vb::Variant(j + 1) : TitleValue(rows, n, j));

  // A single cell takes the first value alone, without a room check. An area of several rows and
  // several columns matches no branch here and stays unchanged.
  if (area.Rows() == 1 && area.Columns() == 1) {
    xl::PutValues(sheet.Cells(area.firstRow, area.firstColumn), values[0]);
  } else if (area.Columns() == 1) {
    // Checked before writing, so a refused rule leaves no partial column behind; the row branch
    // below does the same for columns.
    if (m > area.Rows()) return RefuseOutputRun(kRowsRefusal), false;
    WriteLine(sheet, area.firstRow, area.firstColumn, values, true);
    // The first row after the values: an area of rows 5 to 10 with 3 items gives row 8.
    const long below = area.firstRow + m;
    if (area.firstColumn == 1 && fill.run.OptionOn(2) && below < area.lastRow)
      xl::PutValues(sheet.Cells(below, 1), vb::Variant(fill.run.endText));
  } else if (area.Rows() == 1) {
    if (m > area.Columns()) return RefuseOutputRun(kColumnsRefusal), false;
    WriteLine(sheet, area.firstRow, area.firstColumn, values, false);
    WriteEndTextBelow(fill, sheet, area.firstRow + 1, area.firstColumn);
  }
  return true;
}

// 记录n over a column or a row: the values in one write, then colours and corrections cell by cell.
bool FillRecordLine(GroupFill& fill, xl::Worksheet& sheet, const RuleArea& area, int n) {
  const long k = fill.groupRows.IsArray() ? fill.groupRows.AsArray().UBound(1) + 1 : 0;
  const bool down = area.Columns() == 1;
  // A column needs a row for each record and a row needs a column for each record. Having exactly
  // as many places as records is still accepted.
  if (k > (down ? area.Rows() : area.Columns())) return RefuseOutputRun(down ? kRowsRefusal : kColumnsRefusal), false;
  std::vector<vb::Variant> values;
  for (long r = 0; r < k; ++r) values.push_back(RecordCellValue(fill, r, n));
  WriteLine(sheet, area.firstRow, area.firstColumn, values, down);
  // Follows the block write, since corrected values overwrite what it has just put there.
  for (long r = 0; r < k; ++r)
    ApplyFormattedValue(fill, sheet, down ? area.firstRow + r : area.firstRow, down ? area.firstColumn : area.firstColumn + r,
                        r, n);
  // Written down from row 5, 3 records put the end text in row 8, and no records put it in row 5
  // itself. Written across, it goes to the row under the area.
  WriteEndTextBelow(fill, sheet, (down ? area.firstRow + k - 1 : area.firstRow) + 1, area.firstColumn);
  return true;
}

// 记录n with a picture folder: the first record's value names a picture of that folder. A value that
// names a path (a separator or "..") inserts nothing.
void FillRecordPicture(GroupFill& fill, xl::Worksheet& sheet, const RuleArea& area, int n, const std::string& folder) {
  const std::string name = Text(GroupValue(fill.groupRows, 0, n - 1));
  if (!sys::NamesFileInFolder(name)) return;
  FitPictureInCellArea(sheet.Range(sheet.Cells(area.firstRow, area.firstColumn), sheet.Cells(area.lastRow, area.lastColumn)),
                       (std::filesystem::path(folder) / name).string());
}

bool FillRule(GroupFill& fill, xl::Worksheet& sheet, long rule) {
  std::string kind;
  int n = 0;
  // A tag or address that cannot be used skips just this rule: true lets the loop go on to the
  // next one.
  if (!SplitRuleTag(Text(FieldAt(fill.outputRules, TagField, rule)), kind, n)) return true;
  RuleArea area;
  if (!ResolveArea(sheet, Text(FieldAt(fill.outputRules, AddressField, rule)), area)) return true;
  if (kind == "标题" && n > 0) return FillTitles(fill, sheet, area, n, Text(FieldAt(fill.outputRules, ItemNameField, rule)));
  if (kind != "记录" || n < 0) return true;
  // Number 0 stands for the whole block of records; from 1 on, the number picks one item.
  if (n == 0) return FillRecordBlock(fill, sheet, area);

  const std::string folder = Text(FieldAt(fill.outputRules, PictureFolderField, rule));
  // A folder text of one character or less counts as no folder, and the rule is then filled with
  // values.
  if (vb::Len(folder) > 1) {
    FillRecordPicture(fill, sheet, area, n, folder);
  } else if (area.Rows() == 1 && area.Columns() == 1) {
    // A single cell shows the first record only, whatever the number of records in the group.
    const vb::Variant stored = GroupValue(fill.groupRows, 0, n - 1);
    const FormattedValue f = FormatValueByItemRule(stored, n, fill.run.autoCorrectConfirmed, fill.run.colourRows,
                                                   fill.keyItemRules, fill.sheetKind, 0, fill.separator);
    xl::Range cell = sheet.Cells(area.firstRow, area.firstColumn);
    // Written whether or not the value was corrected, unlike in ApplyFormattedValue, because no
    // block write has filled this cell before.
    xl::PutValues(cell, FormattedCellValue(stored, f.value, ItemTypeOf(fill, 0, n)));
    if (f.ColourNumber() != 0 && fill.run.validationOn) cell.Interior().SetColor(f.ColourNumber());
  } else if (area.Rows() == 1 || area.Columns() == 1) {
    return FillRecordLine(fill, sheet, area, n);
  } else {
    // An area of several rows and columns takes no values for a numbered item; only the end text
    // may go under it.
    WriteEndTextBelow(fill, sheet, area.lastRow + 1, area.firstColumn);
  }
  return true;
}

}  // namespace

bool SplitRuleTag(const std::string& tag, std::string& kind, int& number) {
  // The kind alone is not enough, so "记录" is refused while "记录0" and "记录12" pass with 0 and 12.
  if (vb::Len(tag) <= 2) return false;
  kind = vb::Left(tag, 2);
  // The number as Val reads characters 3 to 8 (blanks skipped, a sign, decimals), then to the
  // nearest 16-bit integer, halves to even; beyond that range the rule is left out.
  const double rounded = vb::Round(vb::Val(vb::Mid(tag, 3, 6)));
  // "记录2.5" gives 2 by rounding to even. The limits are tested on the double, before the cast to
  // int.
  if (rounded > 32767 || rounded < -32768) return false;
  number = static_cast<int>(rounded);
  return true;
}

std::string ItemTypeOf(const GroupFill& fill, long record, int item) {
  const bool groupKind = fill.sheetKind == GroupRecordSheet || fill.sheetKind == GroupDirectRecordSheet;
  // Group sheets keep one rule table for each record. A record beyond the slots has no type, and a
  // negative one becomes a huge unsigned index and ends here too.
  if (groupKind && static_cast<std::size_t>(record) >= ItemRuleSlots().size()) return {};
  const vb::Variant& rules = groupKind ? ItemRuleSlots()[static_cast<std::size_t>(record)] : fill.keyItemRules;
  if (RowCount(rules) == 0) return {};
  // Items count from 1 and rule rows from 0, so item 3 is read from row 2, last column.
  return Text(FieldAt(rules, rules.AsArray().UBound(1), item - 1));
}

vb::Variant RecordCellValue(const GroupFill& fill, long record, int item) {
  const vb::Variant value = GroupValue(fill.groupRows, record, item - 1);
  // A missing value stays empty and skips the type lookup, so its cell is written blank.
  return value.IsEmpty() ? value : ItemCellValue(value, ItemTypeOf(fill, record, item));
}

vb::Variant GroupValue(const vb::Variant& groupRows, long record, long field) {
  if (!groupRows.IsArray()) return {};
  const vb::Array& rows = groupRows.AsArray();
  // Indexes are tested against the array's own bounds, so callers may ask for a record or field
  // that does not exist and get an empty value.
  if (record < rows.LBound(1) || record > rows.UBound(1) || field < rows.LBound(2) || field > rows.UBound(2)) return {};
  const vb::Variant& v = rows(record, field);
  // Null turns into an empty string, which keeps a stored null distinct from a field outside the
  // array.
  return v.IsNull() ? vb::Variant("") : v;
}

void ApplyFormattedValue(GroupFill& fill, xl::Worksheet& sheet, long row, long column, long record, int item) {
  try {
    const vb::Variant stored = GroupValue(fill.groupRows, record, item - 1);
    const FormattedValue f = FormatValueByItemRule(stored, item, fill.run.autoCorrectConfirmed, fill.run.colourRows,
                                                   fill.keyItemRules, fill.sheetKind, static_cast<int>(record),
                                                   fill.separator);
    xl::Range cell = sheet.Cells(row, column);
    // The colour depends on the validation switch, but the correction below does not: with
    // validation off, corrected values are still written.
    if (f.ColourNumber() != 0 && fill.run.validationOn) cell.Interior().SetColor(f.ColourNumber());
    if (f.corrected != 0) xl::PutValues(cell, FormattedCellValue(stored, f.value, ItemTypeOf(fill, record, item)));
  } catch (const std::exception&) {
    // a cell that cannot be formatted keeps the value of the block write
  }
}

void WriteEndTextBelow(const GroupFill& fill, xl::Worksheet& sheet, long row, long firstColumn) {
  // Applies only to areas that start in column A, with option 2 switched on.
  if (firstColumn != 1 || !fill.run.OptionOn(2)) return;
  xl::Range cell = sheet.Cells(row, 1);
  // A cell that already holds something keeps it, so callers write their values first and ask for
  // the end text afterwards.
  if (IsEmptyCellValue(cell.Value())) xl::PutValues(cell, vb::Variant(fill.run.endText));
}

bool FillSheetFromOutputRules(GroupFill& fill) {
  xl::Application* host = State().HostApplication;
  auto* sheet = host ? dynamic_cast<xl::Worksheet*>(host->ActiveSheet()) : nullptr;
  // Without a host, or with an active sheet that is no worksheet, nothing is filled and the run
  // goes on.
  if (sheet == nullptr) return true;
  for (long rule = 0; rule < RowCount(fill.outputRules); ++rule) {
    try {
      // A refusal stops at once; what earlier rules wrote stays on the sheet. The handler sits
      // inside the loop so that an exception costs one rule and not the rest.
      if (!FillRule(fill, *sheet, rule)) return false;
    } catch (const std::exception&) {
      // a failing rule is passed over
    }
  }
  return true;
}

}  // namespace qor
