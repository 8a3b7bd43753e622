/*
 * Fills cells with values looked up by key columns, taking the source from a sheet range or a
 * database table. Picking a range or a table fills the column lists, whose items begin with a
 * column mark such as 【C】; TickedColumns turns the ticked marks back into column numbers.
 * RunLookup checks the input, loads the source as a matrix counted from 1, has the source rows
 * mapped and the lookup rows matched, and writes the results. It passes its position back through
 * one counter, so that Command1_Click can name it when an exception ends the run.
 */
#include "addin/tools/frm_data_lookup_input.h"

#include <exception>

#include "addin/frame/addin_state.h"
#include "addin/frame/events_cleared.h"
#include "addin/tools/dialog_idioms.h"
#include "addin/tools/lookup_fill.h"
#include "addin/tools/table_headers.h"
#include "common/data_files_reach.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/window_helpers.h"
#include "platform/forms/layout.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/color.h"
#include "platform/vb/convert.h"
#include "platform/vb/errors.h"
#include "platform/xl/model/address.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/paste_values.h"
#include "platform/xl/model/worksheet.h"

namespace qor {

using tools::Host;
using tools::kAppTitle;

namespace {

constexpr long kRed = vb::RGB(255, 0, 0);
constexpr const char* kUnmatched = "【未匹配到结果】";
constexpr const char* kRangeCaption = "数据查询区域";
constexpr const char* kTableCaption = "查询数据库";

// The three range fields: lookup range, source range (one area each) and return area.
const tools::RangeField kFields[3] = {
    {"选择单元格", "在Excel中选取", true, tools::RangeTextForm::Workbook, "该功能不支持对多区域进行操作", true},
    {"选择单元格", "在Excel中选取", true, tools::RangeTextForm::Workbook, "该功能不支持对多区域进行操作", true},
    {"选择单元格", "在Excel中选取", true, tools::RangeTextForm::Workbook, nullptr, true},
};

// Column 1 gives 【A】 and column 28 gives 【AB】. ToColNum is the reverse, so the two must change
// together.
std::string ColumnMark(long column) { return "【" + xl::ColumnLetters(column) + "】"; }

void Say(const std::string& text) { forms::MsgBox(text, forms::vbOKOnly, kAppTitle); }

// The source when it is a table: row 1 the column names, then the records.
vb::Variant TableMatrix(const vb::Variant& names, const vb::Variant& rows) {
  // Both inputs count from 0 and hold the field or column in one index and the record in the
  // other. With 3 columns and 5 records the upper bounds are 2 and 4, which gives a width of 3 and
  // a height of 6, the names' row included.
  const vb::Array& n = names.AsArray();
  const vb::Array& r = rows.AsArray();
  const long width = n.UBound(2) + 1;
  const long height = r.UBound(2) + 2;
  vb::Array table(1, height, 1, width);
  for (long f = 0; f < width; ++f) table(1, f + 1) = n(0, f);
  // Record 0 lands in row 2, under the names. The second bound on f covers records with fewer
  // fields than there are names; the cells left over stay empty.
  for (long row = 0; row + 2 <= height; ++row)
    for (long f = 0; f < width && f <= r.UBound(1); ++f) table(row + 2, f + 1) = r(f, row);
  return vb::Variant(std::move(table));
}

// The values of a sheet from A1 to its last cell, with the sheet's own row and column numbers.
vb::Variant SheetMatrix(xl::Worksheet& sheet) {
  // Starting at A1 rather than at the picked range lets sheet row numbers and the column numbers
  // from the marks serve directly as indexes. RunLookup depends on this.
  const xl::Range last = sheet.Cells().SpecialCells(xl::xlCellTypeLastCell);
  return tools::ValueTable(sheet.Range("A1").Resize(last.Row(), last.Column()).Value());
}

}  // namespace

Frm_data_Lookup_input::Frm_data_Lookup_input() : Form("Frm_data_Lookup_input") {
  tools::SetUpToolWindow(*this, "数据查询填充");
  forms::Font font = Font;
  font.Size = 10.5;
  SetFormFont(font);  // the window's 宋体 10.5 reaches its controls
  Label1[0].Caption = "待检索值区域";
  Label1[2].Caption = "查询返回区域：";
  Check3.Caption = kRangeCaption;
  Label9.Caption = "检索区域：";
  Label8.Caption = "查询区域：";
  Label5.Caption = "(↑不设置，内容返回到最后一列)";
  Label5.ForeColor = forms::vbHighlight;
  Check1.Caption = "区分大小写";
  Check2.Caption = "标注未查询到的数据";
  Check4.Caption = "全选";
  Command1.Caption = "查询";
  Command2.Caption = "退出";
  Combo3.Style = forms::vbComboDropdownList;
  Combo3.Visible = false;
  for (int i = 0; i < 3; ++i) {
    Text1[i].Locked = true;
    Text1[i].BorderStyle = 0;  // framed by its grey shape
    Text1[i].BackColor = forms::vbWindowBackground;
    Shape1[i].BorderColor = vb::RGB(128, 128, 128);
    // Style 1 gives the items check boxes, so several columns can be ticked in one list;
    // TickedColumns reads them through Selected.
    List1[i].Style = 1;
  }
  Label1[1].Visible = false;  // the source field's caption is Check3
  // The three fields after their captions, the hint under the return area, the three column lists
  // side by side under their captions, the options, the buttons. The table list takes the source
  // range's place: only one of them is shown.
  constexpr long kListWidth = 2400;
  forms::Layout(*this)
      .Field(Label1[0], forms::Cell(Text1[0]).Width(3600))
      .Field(Check3, forms::Cell(Text1[1]).Width(3600))
      .Field(Label1[2], forms::Cell(Text1[2]).Width(3600))
      .Row({Label5})
      .Row({forms::Cell(Label9).Width(kListWidth), forms::Cell(Label8).Width(kListWidth),
            forms::Cell(Check4).Width(kListWidth)})
      .Row({forms::Cell(List1[0]).Width(kListWidth).Height(2700), forms::Cell(List1[1]).Width(kListWidth).Height(2700),
            forms::Cell(List1[2]).Width(kListWidth).Height(2700)})
      .Row({Check1, Check2})
      .Buttons({Command1, Command2})
      .Apply();
  // This must follow Apply, which gives Text1[1] the position and size copied here. The focus
  // frames below depend on the layout in the same way.
  Combo3.Move(Text1[1].Left(), Text1[1].Top(), Text1[1].Width(), Text1[1].Height());
  for (int i = 0; i < 3; ++i) PlaceFocusFrame(Shape1[i], Text1[i]);
  On(Text1, &forms::Control::Click, this, &Frm_data_Lookup_input::Text1_Click);
  On(Check3, &forms::Control::Click, this, &Frm_data_Lookup_input::Check3_Click);
  On(Combo3, &forms::Control::Click, this, &Frm_data_Lookup_input::Combo3_Click);
  On(Check4, &forms::Control::Click, this, &Frm_data_Lookup_input::Check4_Click);
  On(List1, &forms::Control::Click, this, &Frm_data_Lookup_input::List1_Click);
  On(Command1, &forms::Control::Click, this, &Frm_data_Lookup_input::Command1_Click);
  Command2.Click = [this] { Unload(); };
}

void Frm_data_Lookup_input::Text1_Click(int index) {
  try {
    xl::Range picked;
    if (tools::PickRangeInto(*this, Text1[index], kFields[index], picked) == tools::RangePick::Picked) {
      // Field 0 fills the first list. Field 1 fills both the second and the third, because key
      // columns and returned columns come from the same source. Field 2 only holds the place to
      // write to and changes no list.
      if (index < 2) {
        xl::Worksheet& sheet = picked.Parent();
        const xl::Area& area = picked.FirstArea();
        const int first = index == 0 ? 0 : 1, last = index == 0 ? 0 : 2;
        for (int l = first; l <= last; ++l) List1[l].Clear();
        for (long c = area.col1; c <= area.col2; ++c) {
          // The caption is read from row 1 of the sheet even when the picked range starts lower
          // down.
          const vb::Variant caption = sheet.Cells(1, c).Value();
          if (caption.IsError()) continue;  // a column headed by an error value is not offered
          // The mark carries the real column, since an item's position need not. If D to F is
          // picked and E is headed by an error, the second item is 【F】, column 6.
          const std::string item = ColumnMark(c) + vb::CStr(caption);
          for (int l = first; l <= last; ++l) List1[l].AddItem(item);
        }
      }
      // Takes away the red that Refuse may have put on this box.
      Text1[index].BackColor = forms::vbWindowBackground;
    }
  } catch (...) {
  }
  // Outside the try block, so the dialog returns after a failed pick too.
  tools::ShowAgain(*this);
}

void Frm_data_Lookup_input::Check3_Click() {
  // The tick decides which source RunLookup reads. The table list and the range box occupy the
  // same place, so exactly one of them is made visible.
  const bool table = Check3.Value() == forms::vbChecked;
  Combo3.Visible = table;
  Text1[1].Visible = !table;
  Shape1[1].Visible = !table;
  Check3.Caption = table ? kTableCaption : kRangeCaption;
  if (table) addtablename();
}

void Frm_data_Lookup_input::addtablename() {
  // A data folder that is gone is named, not taken for a system that cannot read its tables.
  if (!DataFolderReachable()) return;
  const std::string path = GetSystemDatabasePath();
  if (path.empty()) return;
  const vb::Variant rows = QueryKeyFirstRows(path, "", "项目明细规则", "多列基础数据");
  // Cleared only after the folder and path checks, so the earlier names remain when the database
  // cannot be reached. A query that returns no array leaves the list empty.
  Combo3.Clear();
  if (!rows.IsArray()) return;
  const vb::Array& a = rows.AsArray();
  for (long r = 0; r <= a.UBound(2); ++r) {
    // The third field of each row supplies the name. Null and empty values are skipped, and a name
    // that occurs on several rows is listed once.
    const vb::Variant& key = a(2, r);
    if (key.IsNull() || key.IsEmpty()) continue;
    const std::string name = vb::CStr(key);
    if (!name.empty() && Combo3.FindItem(name) < 0) Combo3.AddItem(name);
  }
}

void Frm_data_Lookup_input::Combo3_Click() {
  if (!DataFolderReachable()) return;
  const std::string path = GetSystemDatabasePath();
  if (path.empty()) return;
  const vb::Variant columns = GetQueryColumns(path, "", Combo3.Text());
  List1[1].Clear();
  List1[2].Clear();
  // A table that cannot be read (listed but never created) leaves both lists empty.
  if (!columns.IsArray()) return;
  const vb::Array& a = columns.AsArray();
  for (long i = 0; i <= a.UBound(2); ++i) {
    // Table columns have no sheet letters, so they get marks by position: the first is 【A】, the
    // second 【B】. TableMatrix places field f in column f + 1, so a mark read back by ToColNum
    // points at the right column of the matrix.
    const std::string item = ColumnMark(i + 1) + vb::CStr(a(0, i));
    List1[1].AddItem(item);
    List1[2].AddItem(item);
  }
}

void Frm_data_Lookup_input::Check4_Click() {
  // Acts on the list of returned columns only; clearing the box also clears ticks that were set
  // one by one.
  const bool all = Check4.Value() == forms::vbChecked;
  for (int i = List1[2].ListCount() - 1; i >= 0; --i) List1[2].SetSelected(i, all);
}

void Frm_data_Lookup_input::List1_Click(int index) {
  // The order matches the list indexes. Refuse turns these captions red when a list has no tick,
  // and a click in that list restores the colour.
  forms::Control* captions[3] = {&Label9, &Label8, &Label1[2]};
  captions[index]->BackColor = forms::vbButtonFace;
}

int Frm_data_Lookup_input::ToColNum(const std::string& mark) const {
  std::string letters;
  for (std::size_t p = 0; p < mark.size();) {
    // Each bracket takes three bytes in UTF-8, hence the length compared and the step. "【AB】"
    // leaves "AB", which is parsed as the cell AB1 and gives column 28.
    if (mark.compare(p, 3, "【") == 0 || mark.compare(p, 3, "】") == 0) {
      p += 3;
      continue;
    }
    letters += mark[p++];
  }
  xl::Area cell;
  // Letters that name no column raise an error here, which Command1_Click shows.
  if (!xl::ParseArea(letters + "1", cell)) throw xl::HostError("应用程序定义或对象定义错误");
  return static_cast<int>(cell.col1);
}

// Columns come back in list order, not in the order they were ticked.
std::vector<long> Frm_data_Lookup_input::TickedColumns(int list, long& at) const {
  std::vector<long> columns;
  for (int i = 0; i < List1[list].ListCount(); ++i) {
    // Set before the tick is tested, so an error reports the item being read, counted from 1.
    at = i + 1;
    if (!List1[list].Selected(i)) continue;
    // The item's column mark, its caption dropped.
    const std::string item = List1[list].List(i);
    const std::size_t end = item.find("】");
    // The cut keeps the closing bracket: "【C】Name" becomes "【C】". Without it the letters of the
    // caption would be taken for part of the column.
    columns.push_back(ToColNum(item.substr(0, end == std::string::npos ? item.size() : end + 3)));
  }
  return columns;
}

void Frm_data_Lookup_input::Refuse(const char* text, forms::Control* mark) {
  // The mark is null when the fault lies between two inputs, such as unequal numbers of ticks, so
  // that no single control is coloured.
  if (mark != nullptr) mark->BackColor = kRed;
  Say(text);
}

void Frm_data_Lookup_input::Command1_Click() {
  // Kept outside the try block so that it survives the exception. Depending on the stage it holds
  // a list item, an area number or a row.
  long at = 0;
  try {
    RunLookup(at);
  } catch (const std::exception& e) {
    State().EventsSuspended = false;
    Say(std::string(e.what()) + "\n可能在" + std::to_string(at) + "行");
  }
}

void Frm_data_Lookup_input::RunLookup(long& at) {
  // Checks: a refusal leaves the dialog open with its contents.
  if (Text1[0].Text().empty()) return Refuse("检索区域未设置", &Text1[0]);
  const xl::Range lookupRange = tools::FieldRange(Text1[0].Text());
  tools::LookupColumns columns;
  columns.matchCase = Check1.Value() == forms::vbChecked;
  columns.lookupKeys = TickedColumns(0, at);
  if (columns.lookupKeys.empty()) return Refuse("检索区域未选中列", &Label9);

  const bool tableMode = Check3.Value() == forms::vbChecked;
  vb::Variant source;
  xl::Range sourceRange;
  if (tableMode) {
    if (Combo3.ListIndex() < 0) return Refuse("查询区域未设置", &Label8);
    if (!DataFolderReachable()) return;
    const std::string path = GetSystemDatabasePath();
    if (path.empty()) return;
    // Names and records come from separate queries, and TableMatrix reads both as arrays, so the
    // run stops unless both are.
    const vb::Variant names = GetQueryColumns(path, "", Combo3.Text());
    const vb::Variant rows = QueryTableRows(path, "", Combo3.Text(), "");
    if (!names.IsArray() || !rows.IsArray()) return;
    source = TableMatrix(names, rows);
  } else {
    if (Text1[1].Text().empty()) return Refuse("查询区域未设置", &Text1[1]);
    sourceRange = tools::FieldRange(Text1[1].Text());
  }
  columns.sourceKeys = TickedColumns(1, at);
  if (columns.sourceKeys.empty()) return Refuse("查询区域未选中列", &Label8);
  // Key columns are compared in pairs, so both lists need the same number of ticks. Two ticks on
  // one side and three on the other are refused.
  if (columns.sourceKeys.size() != columns.lookupKeys.size())
    return Refuse("检索区域选中列和查询区域选中列个数须相同", nullptr);
  columns.returns = TickedColumns(2, at);
  if (columns.returns.empty()) return Refuse("返回区域未选中列", &Label1[2]);
  std::vector<xl::Range> parts;
  // The return area is optional. When it is given, each of its areas must be a single column and
  // there must be one for each returned column: three ticked columns need three areas.
  if (!Text1[2].Text().empty()) {
    const xl::Range area = tools::FieldRange(Text1[2].Text());
    for (long w = 1; w <= area.AreasCount(); ++w) {
      at = w;
      parts.push_back(area.Areas(w));
      if (parts.back().Columns().Count() > 1) return Refuse("返回区域列请逐个单列设置", nullptr);
    }
    if (parts.size() != columns.returns.size()) return Refuse("返回区域选中列个数须相同", &Text1[2]);
  }

  // The map of the source rows; from here on the host's events are ignored until the run ends.
  State().EventsSuspended = true;
  EventsClearedAtEnd clearer;
  // Table mode keeps firstSource at 1 and ends at the last row of the matrix, so 5 records give
  // rows 1 to 6, the row of names included.
  long firstSource = 1, lastSource = 0;
  if (tableMode) {
    lastSource = source.AsArray().UBound(1);
  } else {
    source = SheetMatrix(sourceRange.Parent());
    firstSource = sourceRange.Row();
    // A whole picked column has 1048576 rows, while the matrix ends at the sheet's last cell. If
    // that is in row 200, the minimum gives 200 and indexing stays in bounds.
    lastSource = std::min(sourceRange.Row() + sourceRange.Rows().Count() - 1, source.AsArray().UBound(1));
    if (firstSource > source.AsArray().UBound(1)) return Say("数据查询区域没有数据");
  }
  const tools::LookupMap map = tools::MapSourceRows(source.AsArray(), firstSource, lastSource, columns, at);

  // Matching.
  xl::Worksheet& lookupSheet = lookupRange.Parent();
  const vb::Variant lookup = SheetMatrix(lookupSheet);
  const vb::Array& lookupTable = lookup.AsArray();
  // A blank sheet yields a matrix of one empty cell, which is the case caught here.
  if (lookupTable.Count(1) * lookupTable.Count(2) == 1 && lookupTable(1, 1).IsEmpty())
    return Say("数据检索区域没有数据");
  // Searching backwards by columns for any content finds the last column that holds a value. If
  // that is column H, number 8, the results start in column 9.
  const xl::Range lastColumn =
      lookupSheet.Cells().Find(vb::Variant("*"), xl::xlValues, xl::xlPart, false, xl::xlByColumns, xl::xlPrevious);
  // Without a match there is no column to count from; error 91 is VB's error for an object that is
  // not set.
  if (lastColumn.IsNothing()) throw vb::RuntimeError(91);
  const long freeColumn = lastColumn.Column() + 1;
  const long firstRow = lookupRange.Row();
  // Limited to the matrix in the same way as the source rows; a range that starts below the last
  // row is refused next.
  const long lastRow = std::min(firstRow + lookupRange.Rows().Count() - 1, lookupTable.UBound(1));
  if (firstRow > lookupTable.UBound(1)) return Say("数据检索区域没有数据");
  long matched = 0;
  // Row 1 of the block belongs to firstRow, and there is one column for each part of the return
  // area. The count in matched decides below whether anything is written.
  vb::Array block = tools::MatchLookupRows(lookupTable, firstRow, lastRow, map, columns, matched, at);
  // The marks change the block but not matched, so a run without a single match still writes
  // nothing.
  if (Check2.Value() == forms::vbChecked)
    for (vb::Variant& cell : block.Data())
      if (cell.IsEmpty()) cell = kUnmatched;

  // Writing.
  if (matched == 0) {
    Say("未匹配到内容");
  } else if (parts.empty()) {
    at = firstRow;
    // With no return area the whole block goes in one step to the right of the existing data, each
    // result on the row of its lookup value.
    xl::PutValues(lookupSheet.Cells(firstRow, freeColumn).Resize(block.Count(1), block.Count(2)), vb::Variant(block));
  } else {
    xl::Worksheet& target = parts.front().Parent();
    for (std::size_t w = 0; w < parts.size(); ++w) {
      const long top = parts[w].Row(), column = parts[w].Column();
      const long bottom = top + parts[w].Rows().Count() - 1;
      // The second bound stops a whole picked column at the last lookup row instead of running
      // down the entire sheet.
      for (long h = top; h <= bottom && h <= lastRow; ++h) {
        at = h;
        // A table's header cell keeps its column's name.
        if (tools::IsTableHeaderCell(target, h, column)) continue;
        // Rows are paired by their distance from the top. With firstRow 5 and top 2, row 4 of the
        // return column takes lookup row 7, which is row 3 of the block.
        const long s = firstRow + (h - top);
        const vb::Variant value = s > lastRow ? vb::Variant(kUnmatched) : block(s - firstRow + 1, long(w) + 1);
        xl::PutValues(target.Cells(h, column), value);
      }
    }
  }
  // Reached after writing and also after the message that nothing matched. The refusals above
  // return earlier and leave the dialog open.
  Unload();
}

}  // namespace qor
