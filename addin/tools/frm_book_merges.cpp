/*
 * Runs the dialog that merges the workbooks of a folder into one workbook or one sheet. Choosing a
 * merge kind, a folder or the subfolder option fills List1 with file names relative to the path in
 * Text3; the chooser copies them to List2, and SourcePath joins path and name again. That path
 * must therefore carry no trailing slash, because the joining and the cutting each count one slash
 * of their own. The merge button picks one of two merge routines, which share the source object
 * through sources_ while they run.
 */
#include "addin/tools/frm_book_merges.h"

#include "addin/tools/dialog_idioms.h"
#include "addin/tools/merge_sources.h"
#include "common/resume_next.h"
#include "common/timed_msgbox.h"
#include "platform/forms/layout.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/pickers.h"
#include "platform/system/folder_listing.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace qor {

using tools::Host;
using tools::kAppTitle;

Frm_book_Merges::Frm_book_Merges() : Form("Frm_book_Merges") {
  tools::SetUpToolWindow(*this, "工作薄合并");
  Combo3.Style = forms::vbComboDropdownList;
  Combo1.Style = forms::vbComboDropdownList;
  Combo2.Style = forms::vbComboDropdownList;
  Text3.Locked = true;
  Check7.Caption = "包括子文件夹";
  Check3.Caption = "工作表若重名则合并";
  tools::LayOutChooser(List1, List2, Command2, true);
  List1.Font.Name = "宋体";
  List1.Font.Size = 10.5;
  List2.Font.Name = "宋体";
  List2.Font.Size = 10.5;
  for (forms::CheckBox* box : {&Check1, &Check4, &Check5, &Check2, &Check6}) box->Value = forms::vbChecked;
  Check1.Caption = "保留格式";
  Check4.Caption = "保留公式";
  Check5.Caption = "追加[表名]列";
  Check2.Caption = "生成新工作表";
  Check6.Caption = "复制隐藏行";
  // The box is hidden but was ticked above, so code that reads it finds it ticked.
  Check6.Visible = false;
  Command1[2].Caption = "合并";
  Command1[2].Enabled = false;
  Command1[1].Caption = "关闭";
  const char* labels[] = {"合并", "路径", "可供合并的数据", "需要合并的数据", "表头标题行数", "表尾标题行数"};
  for (int i = 0; i < 6; ++i) Label1[i].Caption = labels[i];
  Frame1.Caption = "依据";
  forms::Layout layout(*this);
  layout.Field(Label1[0], forms::Cell(Combo3).Stretch())
      .Field(Label1[1], forms::Cell(Text3).Stretch())
      .Row({Check7, Check3});
  tools::ChooserListRows(layout, Label1[2], List1, Label1[3], List2);
  layout.Group(Frame1, [&](forms::Layout& basis) { tools::ChooserButtonRows(basis, Text2, Command2); })
      .Row({Label1[4], forms::Cell(Combo1).Width(900), Label1[5], forms::Cell(Combo2).Width(900)})
      .Row({Check1, Check4, Check5, Check2})
      .Buttons({Command1[2], Command1[1]})
      .Apply();
  // The handlers are connected last, so the values set above cannot reach them while the dialog is
  // still being built.
  On(Combo3, &forms::Control::Click, this, &Frm_book_Merges::Combo3_Click);
  On(Text3, &forms::Control::Click, this, &Frm_book_Merges::Text3_Click);
  On(Check7, &forms::Control::Click, this, &Frm_book_Merges::Check7_Click);
  On(Command1, &forms::Control::Click, this, &Frm_book_Merges::Command1_Click);
  On(Command2, &forms::Control::Click, this, &Frm_book_Merges::Command2_Click);
}

void Frm_book_Merges::Form_Load() {
  try {
    Combo3.Clear();
    Combo3.AddItem("同路径工作薄合并成工作薄");
    Combo3.AddItem("同路径工作薄合并成工作表");
    Combo3.ListIndex = 0;
    // The throw leads to the message below and leaves both row-count lists unfilled; any other
    // failure in this block ends in the same message. The dialog is not closed here.
    if (Host().ActiveWorksheet() == nullptr) throw std::runtime_error("no worksheet");
    tools::FillRowCounts(Combo1, 1);
    tools::FillRowCounts(Combo2, 0);
    Check2.Value = forms::vbChecked;
  } catch (...) {
    forms::MsgBox("请选择一个工作表再进行合并", forms::vbOKOnly, kAppTitle);
  }
}

bool Frm_book_Merges::Ticked(const forms::CheckBox& box) const { return box.Value() == forms::vbChecked; }
// Val reads the leading number of the text and gives 0 for an empty one, so an unfilled list means
// no header rows.
long Frm_book_Merges::HeaderRows() const { return static_cast<long>(vb::Val(Combo1.Text())); }
long Frm_book_Merges::FooterRows() const { return static_cast<long>(vb::Val(Combo2.Text())); }
std::string Frm_book_Merges::SourcePath(const std::string& item) const { return Text3.Text() + "/" + item; }

void Frm_book_Merges::ListFlat() {
  const std::string own = Host().ActiveWorkbook()->Name();
  // The first pattern covers .xls as well as longer endings such as .xlsx and .xlsm. The active
  // workbook is left out by file name alone, so a file of the same name in another folder is left
  // out too.
  for (const char* pattern : {"*.xls*", "*.csv*"})
    for (const std::string& name : sys::ListFolder(Text3.Text(), pattern))
      if (name != own) List1.AddItem(name);
}

void Frm_book_Merges::ListRelative(const std::vector<std::string>& paths) {
  const std::string own = Host().ActiveWorkbook()->Name();
  // Skips the folder and the slash after it: with "/data" in Text3, skip is 6 and
  // "/data/sub/a.xlsx" is listed as "sub/a.xlsx". The paths must start with the text of Text3.
  const std::size_t skip = Text3.Text().size() + 1;
  for (const std::string& path : paths) {
    const std::size_t slash = path.rfind('/');
    if (path.substr(slash + 1) != own) List1.AddItem(path.substr(skip, 1000));
  }
}

// Changing the merge kind returns to the active workbook's own folder and empties both lists, so a
// folder picked earlier and the choices made from it are dropped.
void Frm_book_Merges::Combo3_Click() {
  ResumeNext([this] {
    xl::Workbook* book = Host().ActiveWorkbook();
    Text3.Text = book != nullptr ? book->Path() : "";
    // Removes a trailing slash but keeps a path that is nothing but "/".
    if (Text3.Text().size() > 1 && Text3.Text().back() == '/') Text3.Text = Text3.Text().substr(0, Text3.Text().size() - 1);
    List1.Clear();
    List2.Clear();
    ListFlat();
  });
}

void Frm_book_Merges::Text3_Click() {
  ResumeNext([this] {
    if (!tools::PickFolderInto(Text3)) return;
    List1.Clear();
    List2.Clear();
    std::string folder = Text3.Text();
    // PickFolderInto has just ended the path with a slash, which is taken off again to keep Text3
    // in the form the other methods expect.
    folder.pop_back();
    Text3.Text = folder;
    if (!Ticked(Check7)) {
      ListFlat();
      return;
    }
    std::vector<std::string> paths;
    czml("*.xls*", folder, paths);
    czml("*.csv", folder, paths);
    ListRelative(paths);
  });
}

void Frm_book_Merges::Check7_Click() {
  ResumeNext([this] {
    if (!Ticked(Check7) || Text3.Text().empty()) return;
    // List2 is kept: the folder has not changed, so names chosen earlier still resolve against
    // Text3.
    List1.Clear();
    std::vector<std::string> paths;
    czml("*.xls*", Text3.Text(), paths);
    ListRelative(paths);
  });
}

// Appends the full paths of the matching files, those of a folder before those of the folders
// below it. Since paths is only added to, several patterns can be gathered in one vector by
// calling this once for each.
void Frm_book_Merges::czml(const std::string& pattern, const std::string& folder,
                           std::vector<std::string>& paths) {
  std::set<std::string> found;
  for (const std::string& name : sys::ListFolder(folder, pattern)) {
    found.insert(name);
    paths.push_back(folder + "/" + name);
  }
  std::vector<std::string> entries;
  // Names already taken as matching files are left out, so the recursion does not treat them as
  // folders to enter.
  for (const std::string& name : sys::ListFolder(folder, "*", true))
    if (found.count(name) == 0) entries.push_back(folder + "/" + name);
  for (const std::string& entry : entries) czml(pattern, entry, paths);
}

void Frm_book_Merges::Command2_Click(int index) { chooser_.Click(index); }

void Frm_book_Merges::Command1_Click(int index) {
  if (index == 1) {
    Unload();
    return;
  }
  if (List2.ListCount() == 0) return;
  tools::MergeSources sources(Host());
  // sources lives only as long as this call. The catch below keeps an exception from skipping the
  // reset to nullptr, so sources_ does not outlive the object it points to.
  sources_ = &sources;
  std::string stopped;
  try {
    if (Combo3.ListIndex() == 0) {
      stopped = booktobook();
    } else {
      if (Ticked(Check2)) Host().ActiveWorkbook()->AddWorksheet();
      stopped = booktosheet();
    }
  } catch (...) {
  }
  sources_ = nullptr;
  // Switched on here whichever way the merge ended, because a merge that breaks off may not get to
  // do it.
  Host().SetScreenUpdating(true);
  // The dialog closes before any message appears; what follows uses only the local sources and
  // stopped, not the controls.
  Unload();
  sources.TellNotMerged();
  if (!stopped.empty()) {
    forms::MsgBox("工作薄合并未完成：" + stopped, forms::vbOKOnly + forms::vbExclamation, kAppTitle);
    return;
  }
  TimedMsgBox("工作薄合并完毕！", kAppTitle, 0, 2000);
}

void Frm_book_Merges::KeepFormulasAndFormats(xl::Worksheet& sheet, const tools::PlacedCells& merged) const {
  // Each line serves one unticked box and passes true for the other. With both unticked, formulas
  // are dealt with first and formats second, in separate calls.
  if (!Ticked(Check4)) ResumeNext([&] { merged.ApplyKeepBoxes(sheet, false, true); });
  if (!Ticked(Check1)) ResumeNext([&] { merged.ApplyKeepBoxes(sheet, true, false); });
}

}  // namespace qor
