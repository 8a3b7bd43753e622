/*
 * Finds repeated rows or repeated cells in one area of a sheet and either empties them or colours
 * them. Loading restores the stored options and takes the host's selection as the range; the
 * confirm button stores the options, checks the range text and starts the run. The run turns each
 * row or cell into a text key, has the repeated keys picked out by item number, and maps those
 * numbers back to cells. The mode travels between the handlers as text in the caption of a hidden
 * label.
 */
#include "addin/tools/frm_cell_replace.h"

#include <cmath>
#include <cstdlib>

#include "addin/frame/picked_sheet.h"
#include "addin/tools/dialog_idioms.h"
#include "addin/tools/duplicate_marking.h"
#include "addin/tools/stored_colour.h"
#include "addin/tools/write_refusals.h"
#include "common/settings_file.h"
#include "common/timed_msgbox.h"
#include "common/window_helpers.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/convert.h"
#include "platform/vb/errors.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/date_system.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace qor {

using tools::Host;
using tools::kAppTitle;

namespace {

constexpr const char* kSection = "cellreplace";
// Stands before each column's text in a row key. Without it a row "ab", "c" and a row "a", "bc"
// would both give "abc"; with it the keys are "♂ab♂c" and "♂a♂bc".
constexpr const char* kSeparator = "♂";
constexpr const char* kDefaultFill = "8453888";  // RGB(128, 255, 128)
constexpr const char* kDefaultFont = "255";      // RGB(255, 0, 0)

std::string ReadSetting(const char* key, const char* fallback) {
  return vb::Trim(vb::CStr(AccessIniFile("readpart", SettingsFile(), kSection, key, fallback)));
}
void WriteSetting(const char* key, const std::string& value) {
  AccessIniFile("write", SettingsFile(), kSection, key, value);
}

// The first index is 1 when colouring and 0 when deleting; the second is the mode number that Run
// reads, so the order within a row must not change.
const char* const kModeCaptions[2][3] = {
    {"删除，第一个列外", "删除，最后一个列外", "全部删除"},
    {"着色，第一个列外", "着色，最后一个列外", "全部着色"},
};

}  // namespace

Frm_cell_replace::Frm_cell_replace() : Form("Frm_cell_replace") {
  tools::SetUpToolWindow(*this, "重复值");
  Label2.Caption = "区域";
  Text2.Locked = true;
  Text2.BorderStyle = 0;  // framed by Shape2
  Check2.Caption = "数据包含标题";
  List1.Style = 1;
  Frame1.Caption = "选项";
  for (int i = 0; i < 3; ++i) Check5[i].Caption = kModeCaptions[0][i];
  Check4.Caption = "选中结果着色";
  Check3[0].Caption = "填充背景色";
  Check3[1].Caption = "填充字体颜色";
  // The colour boxes, each framed by its Shape1.
  for (int i : {0, 1}) {
    Text1[i].Locked = true;
    Text1[i].BorderStyle = 0;
  }
  // The colour boxes start with the default colours: a load that ends before the stored ones are
  // read leaves colours the run can mark with and the buttons can store.
  Text1[0].BackColor = tools::StoredColour(kDefaultFill);
  Text1[1].BackColor = tools::StoredColour(kDefaultFont);
  Check1.Caption = "按单元格";
  Command1[0].Caption = "确定";
  Command1[1].Caption = "退出";
  // Never shown: its caption carries the mode number from Check5_Click to SaveOptions and Run.
  Label1.Visible = false;
  LayOut();
  // The frames go around the boxes, so they are placed after LayOut has given the boxes their
  // positions.
  PlaceFocusFrame(Shape1[0], Text1[0]);
  PlaceFocusFrame(Shape1[1], Text1[1]);
  PlaceFocusFrame(Shape2, Text2);
  On(Check1, &forms::Control::Click, this, &Frm_cell_replace::Check1_Click);
  On(Check3, &forms::Control::Click, this, &Frm_cell_replace::Check3_Click);
  On(Check4, &forms::Control::Click, this, &Frm_cell_replace::Check4_Click);
  On(Check5, &forms::Control::Click, this, &Frm_cell_replace::Check5_Click);
  On(Text1, &forms::Control::Click, this, &Frm_cell_replace::Text1_Click);
  On(Text2, &forms::Control::Click, this, &Frm_cell_replace::Text2_Click);
  On(Command1, &forms::Control::Click, this, &Frm_cell_replace::Command1_Click);
}

// The range box across the top; under it the title box and the key columns on the left, the frame
// of the modes on the right; the colouring box, the two colour boxes side by side with their colour
// boxes under them; at the bottom the cell mode on the left and the buttons on the right.
void Frm_cell_replace::LayOut() {
  SetClientSize(5340, 5385);
  Label2.AutoSize = true;
  Label2.Move(240, 255);
  Text2.Move(720, 210, 4380, 330);
  Check2.Move(240, 720, 2400, 300);
  List1.Move(240, 1080, 2400, 2040);
  Frame1.Move(2880, 720, 2220, 2400);
  for (int i = 0; i < 3; ++i) {
    // Positions inside the frame count from the frame's own corner: the third box starts at 1620
    // and ends at 1920, within the frame's height of 2400.
    Check5[i].Container = "Frame1";
    Check5[i].Move(120, 420 + i * 600, 1980, 300);
  }
  Check4.Move(240, 3300, 2400, 300);
  Check3[0].Move(240, 3720, 1800, 300);
  Check3[1].Move(2880, 3720, 1800, 300);
  Text1[0].Move(480, 4080, 1200, 300);
  Text1[1].Move(3120, 4080, 1200, 300);
  Check1.Move(240, 4800, 1400, 300);
  Command1[0].Move(2760, 4740, 1095, 375);
  Command1[1].Move(4005, 4740, 1095, 375);
}

// The stored flags are six digits: five for the boxes in the order of the array below, then the
// mode. The default "001110" ticks both colour boxes and the colouring box and picks mode 0. The
// order must match the one SaveOptions writes.
void Frm_cell_replace::Form_Load() {
  try {
    List1.Clear();
    const std::string flags = ReadSetting("checkvalue", "001110");
    const std::string background = ReadSetting("colourBackground", kDefaultFill);
    const std::string font = ReadSetting("colourfont", kDefaultFont);
    forms::CheckBox* boxes[] = {&Check1, &Check2, &Check3[0], &Check3[1], &Check4};
    for (int i = 0; i < 5; ++i) {
      // A string that is too short yields a space here, which fails the digit test and ends the
      // load; boxes already set keep their values, and the range box stays empty.
      const char flag = i < static_cast<int>(flags.size()) ? flags[i] : ' ';
      if (flag < '0' || flag > '9') return;
      boxes[i]->Value = flag - '0';
    }
    if (flags.size() < 6 || flags[5] < '0' || flags[5] > '9') return;
    const int mode = flags[5] - '0';
    // A digit from 3 to 9 ticks no mode box, but the load goes on with the colours and the range.
    if (mode < 3) Check5[mode].Value = forms::vbChecked;
    Text1[0].BackColor = tools::StoredColour(background);
    Text1[1].BackColor = tools::StoredColour(font);
    for (int i = 0; i < 2; ++i) Text1[i].Enabled = Check3[i].Value() == forms::vbChecked;
    const xl::Range selection = Host().Selection();
    if (selection.IsNothing()) return;
    Text2.Text = tools::RangeBoxText(selection);
    ListColumns(selection);
  } catch (...) {
  }
}

void Frm_cell_replace::ListColumns(const xl::Range& range) {
  List1.Clear();
  const xl::Area& area = range.FirstArea();
  // One entry per column from left to right: entry i stands for column col1 + i, and Run turns the
  // ticks back into columns by that sum.
  for (long c = area.col1; c <= area.col2; ++c) {
    // Every column is listed ticked, in cell mode as well: the ticks are read in row mode only.
    List1.AddItem(xl::ColumnLetters(c));
    List1.SetSelected(List1.ListCount() - 1, true);
  }
}

// Cell mode compares single cells, so key columns and a title row have no meaning there and are
// cleared and locked. Going back to row mode ticks every column again, whatever was ticked before,
// and leaves the title box unticked.
void Frm_cell_replace::Check1_Click() {
  const bool byCell = Check1.Value() == forms::vbChecked;
  for (int i = 0; i < List1.ListCount(); ++i) List1.SetSelected(i, !byCell);
  List1.Enabled = !byCell;
  if (byCell) Check2.Value = forms::vbUnchecked;
  Check2.Enabled = !byCell;
}

void Frm_cell_replace::Check3_Click(int index) {
  Text1[index].Enabled = Check3[index].Value() == forms::vbChecked;
}

void Frm_cell_replace::Check4_Click() {
  const int colouring = Check4.Value() == forms::vbChecked ? 1 : 0;
  for (int i = 0; i < 3; ++i) Check5[i].Caption = kModeCaptions[colouring][i];
}

void Frm_cell_replace::Check5_Click(int index) {
  if (tools::ExclusiveCheckClick(Check5, index)) Label1.Caption = std::to_string(index);
}

void Frm_cell_replace::Text1_Click(int index) { tools::PickColourInto(Text1[index]); }

void Frm_cell_replace::Text2_Click() {
  try {
    const std::string current = Host().Selection().IsNothing() ? "" : Host().Selection().Address();
    const xl::Range range = tools::AskRange(*this, "选择单元格", "在Excel中选取", current);
    // A cancelled pick is thrown so that it shares the message below with a pick that failed.
    if (range.IsNothing()) throw std::runtime_error("cancelled");
    Text2.Text = tools::RangeBoxText(range);
    // The text of several areas still stands in the range box, but the column list is left alone;
    // Command1_Click refuses to run on such a text.
    if (range.AreasCount() > 1)
      TimedMsgBox("该功能不支持对多区域进行操作", kAppTitle, 0, 2000);
    else
      ListColumns(range);
  } catch (...) {
    forms::MsgBox("请选择单元格区域后再选择", forms::vbOKOnly, kAppTitle);
  }
  // Reached after a pick, a cancel and an error alike, so the dialog comes back in each case.
  tools::ShowAgain(*this);
}

// Writes the digits in the order Form_Load reads them. Row mode with a title, fill colour only,
// colouring on and mode 1 gives "01101" followed by "1".
void Frm_cell_replace::SaveOptions() {
  std::string flags;
  for (const forms::CheckBox* box : {&Check1, &Check2, &Check3[0], &Check3[1], &Check4})
    flags += box->Value() == forms::vbChecked ? "1" : "0";
  WriteSetting("checkvalue", flags + Label1.Caption());
  WriteSetting("colourBackground", std::to_string(Text1[0].BackColor()));
  WriteSetting("colourfont", std::to_string(Text1[1].BackColor()));
}

void Frm_cell_replace::Command1_Click(int index) {
  xl::Application* host = nullptr;
  try {
    host = &Host();
  } catch (...) {
    return;
  }
  if (host->ActiveWorkbook() == nullptr) return;
  // Both buttons store the options, and this comes before the range checks, so a refused run keeps
  // them too.
  SaveOptions();
  if (index == 1) {
    Unload();
    return;
  }
  if (Text2.Text().empty()) {
    forms::MsgBox("选择区域无效", forms::vbOKOnly, kAppTitle);
    return;
  }
  // Run works on the first area only, so a text with more areas is stopped here rather than
  // handled in part.
  if (tools::NamesSeveralAreas(Text2.Text())) {
    forms::MsgBox("该功能不支持对多区域进行操作", forms::vbOKOnly, kAppTitle);
    return;
  }
  // The range is read, checked and changed on the sheet the box names, whichever sheet is active.
  xl::Range range;
  try {
    range = tools::FieldRange(Text2.Text());
  } catch (...) {
    forms::MsgBox("选择区域无效", forms::vbOKOnly, kAppTitle);
    return;
  }
  // Checked before Run, because the first thing Run does to the sheet is to clear colours.
  if (TellProtectedSheet(range.Parent())) return;
  try {
    Run(range);
  } catch (const std::exception& e) {
    // A change the host refused on the way is told in its words; an error value in the range ends
    // the run as before.
    tools::WriteRefusals refusals;
    refusals.Keep(e);
    refusals.Tell();
  } catch (...) {
  }
}

void Frm_cell_replace::Run(const xl::Range& range) {
  xl::Worksheet& sheet = range.Parent();
  const xl::Area area = range.FirstArea();
  const bool byCell = Check1.Value() == forms::vbChecked;
  const bool withTitle = !byCell && Check2.Value() == forms::vbChecked;
  const long firstRow = area.row1 + (withTitle ? 1 : 0);
  // With a title row and nothing under it there is no data to compare.
  if (firstRow > area.row2) return;
  const xl::Range data(sheet.Self(), xl::Area{firstRow, area.col1, area.row2, area.col2});
  // Fill and font colour are reset over the whole data range, when deleting as well, so marks of
  // an earlier run do not mix with the new ones. Colours the cells had for other reasons go too,
  // even if an error value then ends the run. The title row lies outside this range and keeps its
  // look.
  data.Interior().SetPattern(xl::xlNone);
  data.Font().SetColorIndex(xl::xlAutomatic);

  const long rows = area.row2 - firstRow + 1;
  const long columns = area.col2 - area.col1 + 1;
  // Entry i of keys and of blank describes item i, a row or a cell counted from 0; order holds the
  // item numbers in the sequence in which they are to be visited.
  std::vector<std::string> keys;
  std::vector<bool> blank;
  std::vector<long> order;
  // An empty caption reads as 0, the mode that spares the first occurrence.
  const int mode = static_cast<int>(vb::Val(Label1.Caption()));
  // An error value has no text to compare: it ends the run here, before anything is marked.
  auto cellKey = [&](long r, long c) {
    const vb::Variant value = xl::ValueOfCell(sheet, r, c);
    if (value.IsError()) throw vb::RuntimeError(vb::kTypeMismatch);
    return vb::CStr(value);
  };
  if (!byCell) {
    std::vector<long> keyColumns;
    for (int i = 0; i < List1.ListCount(); ++i)
      if (List1.Selected(i)) keyColumns.push_back(area.col1 + i);
    // The key of a row whose key columns are all empty: for two columns it is "♂♂". With no column
    // ticked both keys are empty text, so each row counts as blank.
    std::string blankKey;
    for (std::size_t i = 0; i < keyColumns.size(); ++i) blankKey += kSeparator;
    for (long r = firstRow; r <= area.row2; ++r) {
      std::string key;
      for (long c : keyColumns) key += kSeparator + cellKey(r, c);
      blank.push_back(key == blankKey);
      keys.push_back(std::move(key));
    }
    // Mode 1 visits the rows from the bottom, 3, 2, 1, 0 for four rows, so that the last
    // occurrence is met first.
    for (long i = 0; i < rows; ++i) order.push_back(mode == 1 ? rows - 1 - i : i);
  } else {
    // Cells are numbered row by row; the order below and the mapping back to cells both rely on
    // item = row * columns + column.
    for (long r = firstRow; r <= area.row2; ++r)
      for (long c = area.col1; c <= area.col2; ++c) {
        std::string key = cellKey(r, c);
        blank.push_back(key.empty() || key == kSeparator);
        keys.push_back(std::move(key));
      }
    for (long i = 0; i < rows; ++i) {
      // Mode 1 reverses the rows only, and cells within a row still run from left to right: two
      // rows of three columns give 3, 4, 5, 0, 1, 2.
      const long row = mode == 1 ? rows - 1 - i : i;
      for (long c = 0; c < columns; ++c) order.push_back(row * columns + c);
    }
  }
  const std::vector<long> marked = tools::MarkRepeatedItems(keys, blank, order, mode);
  const bool colouring = Check4.Value() == forms::vbChecked;
  for (long item : marked) {
    // With three columns, cell item 7 lies in the third data row (7 / 3 = 2) and the second column
    // (7 % 3 = 1). A row item covers the full width of the range, including columns that were not
    // part of the key.
    const xl::Area target = byCell ? xl::CellArea(firstRow + item / columns, area.col1 + item % columns)
                                   : xl::Area{firstRow + item, area.col1, firstRow + item, area.col2};
    xl::Range cells(sheet.Self(), target);
    if (!colouring) {
      // Deleting means emptying the cells in place; no row or cell moves up, so the later item
      // numbers still point at the right cells.
      cells.SetValue(std::string());
      continue;
    }
    if (Check3[0].Value() == forms::vbChecked) cells.Interior().SetColor(Text1[0].BackColor());
    if (Check3[1].Value() == forms::vbChecked) cells.Font().SetColor(Text1[1].BackColor());
  }
  // Counts items, so it is a number of rows in row mode and of cells in cell mode, as the suffixes
  // say.
  const long count = static_cast<long>(marked.size());
  if (count > 0) {
    const char* suffix = byCell ? (colouring ? "个重复单元格已着色" : "个重复单元格已删除")
                                : (colouring ? "行重复数据已着色" : "行重复数据已删除");
    TimedMsgBox(std::to_string(count) + suffix, kAppTitle, forms::vbQuestion, 2000);
  } else if (byCell) {
    TimedMsgBox("未找到任何匹配项", kAppTitle, 0, 2000);
  }
}

}  // namespace qor
