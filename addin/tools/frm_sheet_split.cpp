/*
 * Splits the rows of the active sheet by the displayed text of one column, into sheets of the same
 * workbook or into one new workbook per category. BuildCategoryList offers the distinct texts in
 * List1, and copy_data works through the names in List2, filling each sheet or file through
 * FillCategorySheet. Texts are compared in lower case throughout, while the spelling in the list
 * names the sheet or file. Command1_Click runs copy_data first and reports refused and kept
 * categories after the dialog is closed.
 */
#include "addin/tools/frm_sheet_split.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>

#include "addin/frame/addin_state.h"
#include "addin/frame/column_letters.h"
#include "addin/frame/copies_without_password.h"
#include "addin/tools/dialog_idioms.h"
#include "addin/tools/new_workbook_file.h"
#include "addin/tools/placed_cells.h"
#include "addin/tools/sheet_extent.h"
#include "addin/tools/split_categories.h"
#include "common/resume_next.h"
#include "common/timed_msgbox.h"
#include "platform/forms/layout.h"
#include "platform/forms/msgbox.h"
#include "platform/system/files.h"
#include "platform/system/shell.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace qor {

using tools::Host;
using tools::kAppTitle;

namespace {

// These captions are also the values tested: Form_Load puts them in Combo4 and SplitToWorkbooks
// compares its text with the second one.
constexpr const char* kToSheets = "工作表";
constexpr const char* kToWorkbooks = "工作薄";

// The run's data range and header rows on the source sheet.
struct SplitRegion {
  std::shared_ptr<xl::Worksheet> source;
  // Sheet rows and columns, both ends included; h counts header rows from r1 on. With r1 = 3 and h
  // = 2 the data starts in row 5. c0 is a column of the sheet, not an offset from c1.
  long r1 = 0, r2 = 0, c1 = 0, c2 = 0, h = 0, c0 = 0;
  long Width() const { return c2 - c1 + 1; }
};

// Copies the header block and the rows of one category onto sheet; rows in a run that belong to
// the category are copied as one block, each below the last. The keep boxes apply to the copied
// cells alone: on a sheet the rows are appended to, the person's own cells keep their formulas and formats.
void FillCategorySheet(const SplitRegion& region, const std::vector<std::string>& rowKeys,
                       const std::string& key, xl::Worksheet& sheet, bool withHeader,
                       bool keepFormulas, bool keepFormats) {
  tools::PlacedCells placed;
  // Without the header the rows are being appended to a sheet that has its own content, so row 1
  // must not be overwritten.
  if (withHeader && region.h > 0) {
    xl::Range(region.source, xl::Area{region.r1, region.c1, region.r1 + region.h - 1, region.c2})
        .Copy(sheet.Rows(1));
    placed.Add(xl::Area{1, 1, region.h, region.Width()});
  }
  // Blocks land from column A: the next one goes below the lowest filled cell of any column they
  // occupy (row 2 on an empty sheet, as the host's upward search stops at row 1).
  long next = tools::LowestFilledRow(sheet, region.Width()) + 1;
  // Entry i of rowKeys belongs to source row first + i; the caller builds the keys from the same
  // starting row.
  const long first = region.r1 + region.h;
  const long count = static_cast<long>(rowKeys.size());
  // With h = 1, r1 = 1 and keys a, a, b, a, the category a copies source rows 2 to 3 to rows 2 to
  // 3, passes over b, then copies row 5 to row 4. Copying whole runs saves a host call for each
  // row.
  for (long i = 0; i < count;) {
    if (rowKeys[i] != key) {
      ++i;
      continue;
    }
    long run = 1;
    while (i + run < count && rowKeys[i + run] == key) ++run;
    xl::Range(region.source, xl::Area{first + i, region.c1, first + i + run - 1, region.c2})
        .Copy(sheet.Rows(next));
    placed.Add(xl::Area{next, 1, next + run - 1, region.Width()});
    next += run;
    i += run;
  }
  placed.ApplyKeepBoxes(sheet, keepFormulas, keepFormats);
}

// Screen updating back on and the busy flag cleared on every way out of a run.
struct RunEnd {
  xl::Application& host;
  // Being a destructor, this also runs on the early returns of copy_data and after its catch
  // block.
  ~RunEnd() {
    State().EventsSuspended = false;
    host.SetScreenUpdating(true);
  }
};

}  // namespace

Frm_sheet_split::Frm_sheet_split() : Form("Frm_sheet_split") {
  tools::SetUpToolWindow(*this, "拆分工作表");
  Combo1.Style = forms::vbComboDropdownList;
  Combo2.Style = forms::vbComboDropdownList;
  Combo4.Style = forms::vbComboDropdownList;
  Text3.Locked = true;
  Text1.Locked = true;
  tools::LayOutChooser(List1, List2, Command2);
  Command3.Caption = "-";
  tools::SetUpKeepBoxes(Check1, Check2);
  Command1[0].Caption = "拆分";
  Command1[1].Caption = "关闭";
  const char* labels[] = {"分类字段", "表头标题行数", "数据区域", "拆分成", "拆分列数据", "需拆分数据", "存放路径"};
  for (int i = 0; i < 7; ++i) Label1[i].Caption = labels[i];
  Text3.BorderStyle = 0;
  forms::Layout layout(*this);
  layout.Row({Label1[0], forms::Cell(Combo1).Width(1200), Label1[1], forms::Cell(Combo2).Width(900)})
      .Field(Label1[2], forms::Cell(Text3).Stretch())
      .Field(Label1[3], forms::Cell(Combo4).Width(1500));
  tools::ChooserListRows(layout, Label1[4], List1, Label1[5], List2);
  tools::ChooserButtonRows(layout, Text2, Command2);
  layout.Field(Label1[6], {forms::Cell(Text1).Stretch(), forms::Cell(Command3).Width(375)})
      .Row({Check1, Check2})
      .Buttons({Command1[0], Command1[1]})
      .Apply();
  On(Combo1, &forms::Control::Click, this, &Frm_sheet_split::Combo1_Click);
  On(Combo2, &forms::Control::Click, this, &Frm_sheet_split::Combo2_Click);
  On(Combo4, &forms::Control::Click, this, &Frm_sheet_split::Combo4_Click);
  On(Text1, &forms::Control::Click, this, &Frm_sheet_split::Text1_Click);
  // The folder box and the button beside it open the same folder picker.
  On(Command3, &forms::Control::Click, this, &Frm_sheet_split::Text1_Click);
  On(Command1, &forms::Control::Click, this, &Frm_sheet_split::Command1_Click);
  On(Command2, &forms::Control::Click, this, &Frm_sheet_split::Command2_Click);
}

void Frm_sheet_split::Form_Load() {
  try {
    xl::Application& host = Host();
    std::string folder = host.ActiveWorkbook()->Path();
    // An empty path stays empty instead of becoming "/", so that Command1_Click can still tell
    // that no folder was chosen.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    Text1.Text = folder;
    xl::Worksheet* sheet = host.ActiveWorksheet();
    if (sheet == nullptr) return;
    const xl::Range used = sheet->UsedRange();
    Text3.Text = used.Address();
    // The used range's own columns: a region that starts right of column A offers its columns.
    for (long c = used.Column(); c < used.Column() + used.Columns().Count(); ++c) {
      std::int32_t number = static_cast<std::int32_t>(c);
      Combo1.AddItem(GetColumnLetters(number));
    }
    Combo1.ListIndex = 0;
    tools::FillRowCounts(Combo2, 1);
    Combo4.AddItem(kToSheets);
    Combo4.AddItem(kToWorkbooks);
    Combo4.ListIndex = 0;
  } catch (...) {
  }
}

// The callers take 0 as no column. In copy_data the value also fails the range test, because c1 is
// at least 1 there.
long Frm_sheet_split::CategoryColumn() const { return xl::ColumnNumber(Combo1.Text()); }
long Frm_sheet_split::HeaderRows() const { return static_cast<long>(vb::Val(Combo2.Text())); }
bool Frm_sheet_split::SplitToWorkbooks() const { return Combo4.Text() == kToWorkbooks; }

void Frm_sheet_split::Combo1_Click() { ResumeNext([this] { BuildCategoryList(); }); }

void Frm_sheet_split::Combo2_Click() {
  ResumeNext([this] {
    xl::Worksheet* sheet = Host().ActiveWorksheet();
    const long c0 = CategoryColumn();
    if (sheet == nullptr || c0 == 0) return;
    const long h = HeaderRows();
    // Searching upwards from the sheet's last row finds the lowest filled cell of the column. If h
    // is 2 and that cell is in row 2, no data row is left below the header, and the list is not
    // rebuilt.
    if (sheet->Cells(xl::kMaxRows, c0).End(xl::xlUp).Row() <= h) {
      forms::MsgBox("你的工作表中" + Combo1.Text() + "列数据不足" + Combo2.Text() + "行！",
                    forms::vbOKOnly, kAppTitle);
      return;
    }
    BuildCategoryList();
  });
}

// Collects each distinct text of the category column once, in the order of first appearance. Both
// lists are emptied first, so changing the column or the header count also drops the categories
// already chosen.
void Frm_sheet_split::BuildCategoryList() {
  const long c0 = CategoryColumn();
  List1.Clear();
  List2.Clear();
  xl::Worksheet* sheet = Host().ActiveWorksheet();
  if (sheet == nullptr || c0 == 0 || Text3.Text().empty()) return;
  const xl::Range region = sheet->Range(Text3.Text());
  // The last row is included: a region from row 3 with 10 rows ends at row 12.
  const long last = region.Row() + region.Rows().Count() - 1;
  const long lastFilled = sheet->Cells(xl::kMaxRows, c0).End(xl::xlUp).Row();
  std::vector<std::string> categories;
  std::set<std::string> keys;
  for (long i = region.Row() + HeaderRows(); i <= last; ++i) {
    const xl::Range cell = sheet->Cells(i, c0);
    // Emptiness is judged by the stored value but the category is the displayed text, so values
    // that look alike in their number format fall into one category.
    if (!sheet->Store().Value(i, c0).IsEmpty()) {
      std::string text = cell.Text();
      // The insert succeeds only for a new lower-cased text, so the first spelling wins: "North"
      // followed by "NORTH" lists "North" alone.
      if (keys.insert(vb::LCase(text)).second) categories.push_back(std::move(text));
    }
    // Below the lowest filled cell there is nothing to collect, so a tall region is not walked to
    // its end.
    if (i >= lastFilled) break;
  }
  // Past this limit List1 stays empty, so there is nothing to choose from; exactly 10000
  // categories are still listed.
  if (categories.size() > 10000) {
    forms::MsgBox("数据多不建议拆分,建议更换分类字段", forms::vbOKOnly, kAppTitle);
    return;
  }
  for (const std::string& category : categories) List1.AddItem(category);
  List2.Clear();
}

void Frm_sheet_split::Combo4_Click() {
  const bool toWorkbooks = SplitToWorkbooks();
  // The folder matters only when files are written, so its controls are enabled only then.
  Text1.Enabled = toWorkbooks;
  Command3.Enabled = toWorkbooks;
}

void Frm_sheet_split::Text1_Click() {
  ResumeNext([this] { tools::PickFolderInto(Text1); });
}

void Frm_sheet_split::Command2_Click(int index) { chooser_.Click(index); }

void Frm_sheet_split::Command1_Click(int index) {
  if (index == 1) {
    Unload();
    return;
  }
  if (Text3.Text().empty()) {
    TimedMsgBox("请选择拆分区域", kAppTitle, 0, 2000);
    return;
  }
  const bool toWorkbooks = SplitToWorkbooks();
  std::string folder = Text1.Text();
  if (toWorkbooks && folder.empty()) {
    forms::MsgBox("请选择保存路径！", forms::vbInformation, "提示");
    return;
  }
  // Asked before copy_data, so that a refusal leaves no folder, sheet or file behind.
  if (toWorkbooks && !AgreeToCopiesWithoutPassword(Host().ActiveWorkbook())) return;
  if (!copy_data()) return;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  // Copied before Unload, since the messages that use them come after the dialog is gone.
  const std::vector<std::string> refused = refused_, kept = kept_;
  const bool nothingWritten = toWorkbooks && written_ == 0;
  Unload();
  if (!refused.empty())
    forms::MsgBox("以下分类不能用作工作表或文件名，未拆分：" + vb::Join(refused, "、"),
                  forms::vbOKOnly, kAppTitle);
  // Files the person kept are not the split's: with none written nothing was split.
  if (!kept.empty())
    forms::MsgBox("以下分类的文件已存在，原文件保留，未拆分：" + vb::Join(kept, "、"), forms::vbOKOnly, kAppTitle);
  // Only a run into workbooks can end here; it skips both the closing message and the opening of
  // the folder.
  if (nothingWritten) return;
  TimedMsgBox("工作表拆分完毕！", kAppTitle, 0, 2000);
  if (toWorkbooks) ResumeNext([&] { sys::ShellExecute("open", folder); });
}

bool Frm_sheet_split::copy_data() {
  // The dialog stays open after a failed run, so results of an earlier attempt must be cleared
  // before the next one.
  refused_.clear();
  kept_.clear();
  written_ = 0;
  xl::Application& host = Host();
  const bool toWorkbooks = SplitToWorkbooks();
  std::string folder = Text1.Text();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  if (toWorkbooks && !folder.empty() && !tools::MakeFolderPath(folder)) return false;
  host.SetScreenUpdating(false);
  RunEnd end{host};
  try {
    SplitRegion region;
    xl::Worksheet* active = host.ActiveWorksheet();
    if (active == nullptr) throw xl::HostError("请选择一个工作表");
    region.source = active->Self();
    region.h = HeaderRows();
    region.c0 = CategoryColumn();
    // Cutting the region down to the used range keeps the row loop below from running over unused
    // rows. Without an overlap the bounds stay 0 and the run ends with the message below.
    const xl::Range data = host.Intersect(active->Range(Text3.Text()), active->UsedRange());
    if (!data.IsNothing()) {
      region.r1 = data.Row();
      region.c1 = data.Column();
      region.r2 = region.r1 + data.Rows().Count() - 1;
      region.c2 = region.c1 + data.Columns().Count() - 1;
    }
    if (data.IsNothing() || region.c0 < region.c1 || region.c0 > region.c2) {
      forms::MsgBox("没有数据的列", forms::vbOKOnly, kAppTitle);
      return false;
    }
    std::vector<std::string> entries;
    for (int i = 0; i < List2.ListCount() && !List2.List(i).empty(); ++i)
      entries.push_back(List2.List(i));
    // The two targets have different name rules: files are judged for the folder, sheets with the
    // name of the source sheet in view.
    const tools::SplitNameRules rules =
        toWorkbooks ? tools::SplitNameRules::ForWorkbooks(folder)
                    : tools::SplitNameRules::ForSheets(active->Name());
    std::vector<std::string> usable;
    for (const std::string& entry : entries)
      (rules.Usable(entry) ? usable : refused_).push_back(entry);
    // The category of every data row, lower-cased, read once.
    std::vector<std::string> rowKeys;
    // Displayed text in lower case, the same form BuildCategoryList compares, so a listed category
    // finds its rows again.
    for (long r = region.r1 + region.h; r <= region.r2; ++r)
      rowKeys.push_back(vb::LCase(region.source->Cells(r, region.c0).Text()));
    const bool keepFormulas = Check1.Value() == forms::vbChecked;
    const bool keepFormats = Check2.Value() == forms::vbChecked;

    std::set<std::string> sheetNames;
    xl::Workbook& book = *active->Parent();
    // Lower-cased like the keys, so that category "north" is recognised as the existing sheet
    // "North".
    for (const auto& sheet : book.Sheets()) sheetNames.insert(vb::LCase(sheet->Name()));
    State().EventsSuspended = true;
    for (const std::string& k : usable) {
      const std::string key = vb::LCase(k);
      if (!toWorkbooks) {
        bool fresh = true;
        xl::Worksheet* target = nullptr;
        // For a sheet that exists, Yes appends below its content without a second header; any
        // other answer empties it and fills it anew, header included.
        if (sheetNames.count(key) != 0) {
          target = &book.WorksheetNamed(k);
          target->Select();
          const int answer = forms::MsgBox("工作表重命名了,追加数据请按(是) ,刷新数据请按(否)",
                                           forms::vbYesNo, kAppTitle);
          if (answer == forms::vbYes)
            fresh = false;
          else
            target->Cells().Delete();
        } else {
          target = &book.AddWorksheet();
          target->SetName(k);
          // A new sheet is added, named, and then moved behind the last sheet, which keeps the
          // sheets in the order of the list.
          target->Move(nullptr, book.Sheets().back().get());
        }
        FillCategorySheet(region, rowKeys, key, *target, fresh, keepFormulas, keepFormats);
        continue;
      }
      const std::filesystem::path path = std::filesystem::path(folder) / (k + ".xlsx");
      if (std::filesystem::exists(path) &&
          forms::MsgBox(k + ".xlsx 重名，是否覆盖原文件？", forms::vbYesNo, kAppTitle) != forms::vbYes) {
        // A kept file is recorded for the message after the run and not counted in written_, and
        // the loop goes on with the next category.
        kept_.push_back(k);
        continue;
      }
      xl::Workbook& made = host.Workbooks().Add();
      try {
        xl::Worksheet& target = made.AddWorksheet();
        target.SetName(k);
        FillCategorySheet(region, rowKeys, key, target, true, keepFormulas, keepFormats);
        // The new file is written aside and put in place whole: an old file of that name is
        // replaced only once the new one exists.
        const bool alerts = host.DisplayAlerts();
        // Alerts are off only for the save. The former setting is put back on success and on
        // failure, rather than simply turned on.
        host.SetDisplayAlerts(false);
        try {
          tools::SaveAsNewFile(made, path);
        } catch (...) {
          host.SetDisplayAlerts(alerts);
          throw;
        }
        host.SetDisplayAlerts(alerts);
        sys::NoteFileWritten(path);
        // Counted only once the file is in place; Command1_Click reads 0 as nothing written.
        ++written_;
      } catch (...) {
        // The new workbook must not stay open after a failure. The rethrow then ends the whole
        // run, while files written for earlier categories remain.
        ResumeNext([&] { made.Close(false); });
        throw;
      }
      made.Close(false);
    }
  } catch (const std::exception& e) {
    forms::MsgBox(e.what(), forms::vbOKOnly, kAppTitle);
    return false;
  }
  return true;
}

}  // namespace qor
