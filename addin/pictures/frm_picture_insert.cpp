/*
 * Gathers picture files into a list, lets the user reorder and prune it, and hands it to the
 * placement functions for a target range. A picture is held as one row across two parallel list
 * boxes, its name in List1 and its folder in List2, so code that adds, removes or moves a row does
 * it in both. Added files pass the format filter, then Arraylist prunes the list by the match
 * names in List3, and EnableImport updates the import button. Importing reads the rows back
 * through Entries and places them by match, singly or in sequence.
 */
#include "addin/pictures/frm_picture_insert.h"

#include "addin/frame/addin_state.h"
#include "addin/pictures/picture_placement.h"
#include "addin/tools/dialog_idioms.h"
#include "common/file_helpers.h"
#include "common/timed_msgbox.h"
#include "common/window_helpers.h"
#include "platform/forms/layout.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/file_dialog.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace qor {

using pictures::PictureListEntry;
using tools::Host;
using tools::kAppTitle;

namespace {

constexpr const char* kFileFilter =
    "图片文件(*.GIF),*.JPG,*.JPEG,*.TIF,*.PNG,*.BMP)|*.GIF;*.JPG;*.JPEG;*.TIF;*.PNG;*.BMP";

// The default answer for the range questions. A failing host call is not caught here; both callers
// run it inside their own try block.
std::string SelectionAddress() {
  const xl::Range selection = Host().Selection();
  return selection.IsNothing() ? std::string() : selection.Address();
}

}  // namespace

Frm_Picture_Insert::Frm_Picture_Insert() : Form("Frm_Picture_Insert") {
  tools::SetUpToolWindow(*this, "导入图片");
  Label1.Caption = "导入顺序";
  Combo1.Style = forms::vbComboDropdownList;
  Check2.Caption = "保留原始比例";
  Label2.Caption = "导入格式";
  Combo2.Style = forms::vbComboDropdownList;
  Command4[0].Caption = "添加";
  Command4[1].Caption = "删除";
  Command5[0].Caption = "上移";
  Command5[1].Caption = "下移";
  Label3.Caption = "图片列表";
  List2.Visible = false;
  List3.Visible = false;
  Check1.Caption = "匹配导入";
  Text3.Visible = false;
  Text3.Enabled = false;
  Text3.BorderStyle = 0;  // framed by Shape3
  Shape3.Visible = false;
  Shape3.BackStyle = 1;
  Shape3.BorderColor = 0x808080;
  Command2.Caption = "导入";
  Command2.Enabled = false;
  Command3.Caption = "关闭";
  emuen.Caption = "emuen";
  emuen.Visible = false;
  file[0].Caption = "文件…";
  file[1].Caption = "目录…";
  // Both items hang under the hidden menu that Command4_Click pops up, and their index tells
  // file_Click whether to ask for files or a folder.
  file[0].ParentMenu = "emuen";
  file[1].ParentMenu = "emuen";
  Font.Size = 10.5;  // the window's own font; its controls keep 9 pt
  // The options, the list with its buttons below it, the match field after its check box (kept in
  // its place while it is hidden), the buttons.
  forms::Layout(*this)
      .Field(Label1, {forms::Cell(Combo1).Width(1200), Check2})
      .Field(Label2, forms::Cell(Combo2).Width(1200))
      .Row({Label3})
      .Row({forms::Cell(List1).Width(4800).Height(2400)})
      .Row({Command4[0], Command4[1], Command5[0], Command5[1]})
      .Row({Check1, forms::Cell(Text3).Stretch()})
      .Buttons({Command2, Command3})
      .Apply();
  On(Check1, &forms::Control::Click, this, &Frm_Picture_Insert::Check1_Click);
  On(file, &forms::Control::Click, this, &Frm_Picture_Insert::file_Click);
  On(Command4, &forms::Control::Click, this, &Frm_Picture_Insert::Command4_Click);
  On(Command5, &forms::Control::Click, this, &Frm_Picture_Insert::Command5_Click);
  On(Text3, &forms::Control::Click, this, &Frm_Picture_Insert::Text3_Click);
  On(Command2, &forms::Control::Click, this, &Frm_Picture_Insert::Command2_Click);
  On(Command3, &forms::Control::Click, this, &Frm_Picture_Insert::Command3_Click);
}

// Fills the choices whose positions other methods read: Command2_Click takes index 1 of Combo1 as
// column order, and list_insert passes the index of Combo2 to the format filter. Reordering the
// items changes what those indexes mean.
void Frm_Picture_Insert::Form_Load() {
  Combo1.Clear();
  Combo1.AddItem("先行后列");
  Combo1.AddItem("先列后行");
  Combo1.ListIndex = 0;
  Combo2.Clear();
  for (const char* type : pictures::kPictureTypes) Combo2.AddItem(type);
  Combo2.ListIndex = 0;
  PlaceFocusFrame(Shape3, Text3);
}

// Pairs row i of List1 with row i of List2, which relies on both lists having the same length and
// order.
std::vector<PictureListEntry> Frm_Picture_Insert::Entries() const {
  std::vector<PictureListEntry> entries;
  for (int i = 0; i < List1.ListCount(); ++i) entries.push_back({List1.List(i), List2.List(i)});
  return entries;
}

std::vector<std::string> Frm_Picture_Insert::MatchNames() const {
  std::vector<std::string> names;
  for (int i = 0; i < List3.ListCount(); ++i) names.push_back(List3.List(i));
  return names;
}

void Frm_Picture_Insert::SetEntries(const std::vector<PictureListEntry>& entries) {
  List1.Clear();
  List2.Clear();
  for (const PictureListEntry& entry : entries) {
    List1.AddItem(entry.fileName);
    List2.AddItem(entry.folder);
  }
}

// The button doesn't follow the list by itself, so this has to run after a change that can empty
// or fill List1. Swapping rows leaves the count alone and needs no call.
void Frm_Picture_Insert::EnableImport() { Command2.Enabled = List1.ListCount() > 0; }

void Frm_Picture_Insert::Notice(const std::string& text, long milliseconds, int style) {
  TimedMsgBox(text, kAppTitle, style, milliseconds);
}

// Switching in either direction drops the loaded match names, so Arraylist stops pruning until a
// range is picked again. While matching is on, the format filter is held at its first entry.
void Frm_Picture_Insert::Check1_Click() {
  const bool matching = Check1.Value() == forms::vbChecked;
  Text3.Visible = matching;
  Shape3.Visible = matching;
  Text3.Enabled = matching;
  List3.Clear();
  if (matching) Combo2.ListIndex = 0;
  Combo2.Enabled = !matching;
}

void Frm_Picture_Insert::file_Click(int index) {
  if (index == 0) {
    const std::string answer = ShowFileDialog(false, "选择文件", kFileFilter, "", "", "");
    if (answer.empty()) return;
    // A single pick comes back as one full path; several come back as the folder followed by the
    // names, separated by NUL characters. That is why the loop below starts at 1.
    const std::vector<std::string> parts = vb::Split(answer, std::string(1, '\0'));
    if (parts.size() == 1) {
      // The slash stays with the folder: "/p/a.png" gives "a.png" and "/p/". Without a slash, npos
      // + 1 wraps to 0, so the whole answer becomes the name and the folder is empty.
      const std::size_t slash = answer.rfind('/');
      list_insert(answer.substr(slash + 1), answer.substr(0, slash + 1));
    } else {
      const std::string folder = pictures::WithTrailingSeparator(parts[0]);
      for (std::size_t i = 1; i < parts.size(); ++i) list_insert(parts[i], folder);
    }
  } else {
    xl::FileDialog picker(xl::msoFileDialogFolderPicker);
    picker.Title = "选择";
    if (picker.Show() == 0) return;
    RecursiveDir(picker.SelectedItems(1));
  }
  // Runs over the whole list, not just the new rows, and changes nothing when no match names are
  // loaded.
  Arraylist();
  EnableImport();
}

void Frm_Picture_Insert::RecursiveDir(const std::string& folder) {
  for (const PictureListEntry& entry : pictures::ListFolderTree(folder)) list_insert(entry.fileName, entry.folder);
}

// Adds to both lists or to neither, which keeps their rows aligned. A file already listed is not
// looked for, so adding it again gives a second row.
void Frm_Picture_Insert::list_insert(const std::string& fileName, const std::string& folder) {
  if (!pictures::PassesFormatFilter(fileName, Combo2.ListIndex())) return;
  List1.AddItem(fileName);
  List2.AddItem(folder);
}

void Frm_Picture_Insert::Command4_Click(int index) {
  if (index == 0) {
    PopupMenu(emuen);
    return;
  }
  if (List1.ListCount() == 0) {
    Notice("没有记录可删除", 800);
    return;
  }
  if (forms::MsgBox("确定删除数据吗？", forms::vbYesNo + forms::vbQuestion, "提示") != forms::vbYes) {
    List1.SetFocus();
    return;
  }
  // Read before the removal, because the same index is needed for both lists and for choosing the
  // next selection. With nothing selected it is negative and no row is removed.
  const int selected = List1.ListIndex();
  if (selected >= 0) {
    List1.RemoveItem(selected);
    List2.RemoveItem(selected);
  }
  EnableImport();
  const int s = selected >= 0 ? selected : 0;
  // Selects the row before the removed one, but not below the first: removing row 3 selects row 2,
  // and removing row 1 or row 0 selects row 0.
  if (List1.ListCount() > 0) List1.ListIndex = s - 1 < 1 ? 0 : s - 1;
  List1.SetFocus();
}

void Frm_Picture_Insert::Command5_Click(int index) {
  const int count = List1.ListCount();
  if (count == 0) {
    Notice("没有录入数据", 1500);
    return;
  }
  const int selected = List1.ListIndex();
  if (selected < 0) {
    Notice("请选中待移动数据", 800);
    return;
  }
  const bool up = index == 0;
  if (up ? selected == 0 : selected == count - 1) {
    Notice(up ? "已经是第一行了" : "已经是最后一行了", 800);
    List1.SetFocus();
    return;
  }
  const int other = up ? selected - 1 : selected + 1;
  // Swaps the two rows in the name list and the folder list alike; swapping only one would pair
  // names with the wrong folders. Moving row 2 up exchanges it with row 1, and the selection then
  // follows to row 1.
  for (forms::ListBox* list : {&List1, &List2}) {
    const std::string moved = list->List(selected);
    list->SetList(selected, list->List(other));
    list->SetList(other, moved);
  }
  List1.ListIndex = other;
  List1.SetFocus();
}

// Loads the match names from a single-area range and prunes the list with them. The field is
// emptied before the question, so a cancelled pick leaves neither a range nor names behind.
void Frm_Picture_Insert::Text3_Click() {
  Text3.Text = "";
  try {
    const xl::Range range = tools::AskRange(*this, "选择单元格", "在Excel中选取", SelectionAddress());
    List3.Clear();
    if (!range.IsNothing()) {
      Text3.Text = tools::RangeBoxText(range);
      if (range.AreasCount() > 1) {
        Notice("该功能不支持对多区域进行操作", 2000, forms::vbCritical);
        Text3.Text = "";
      } else {
        const xl::Area a = range.FirstArea();
        // Reads column by column: A1:B2 gives A1, A2, B1, B2. Blank cells are skipped, so a name's
        // position in List3 need not equal its cell's position in the range.
        for (long c = a.col1; c <= a.col2; ++c)
          for (long r = a.row1; r <= a.row2; ++r) {
            const std::string text = vb::CStr(range.Parent().Cells(r, c).Value());
            if (!text.empty()) List3.AddItem(text);
          }
        if (List3.ListCount() > 0) {
          // Pruning rewrites the lists themselves. Picking another range later can't bring back
          // entries dropped here; their files have to be added again.
          Arraylist();
          EnableImport();
        }
      }
    }
  } catch (...) {
    // A failure partway through the reading leaves no names, instead of a partial set that later
    // additions would be pruned against.
    List3.Clear();
  }
  tools::ShowAgain(*this);
}

// With no match names there is nothing to compare against, so the list stays as it is instead of
// being emptied.
void Frm_Picture_Insert::Arraylist() {
  if (List1.ListCount() == 0 || List3.ListCount() == 0) return;
  SetEntries(pictures::KeepMatching(Entries(), MatchNames()));
}

// Asks for the target first, then takes the options and list as they stand. Several areas are
// refused, and so is matching without a range in the match field.
void Frm_Picture_Insert::Command2_Click() {
  try {
    const xl::Range target = tools::AskRange(*this, "选择单元格", "在Excel中选取", SelectionAddress());
    if (!target.IsNothing()) {
      const bool keepAspect = Check2.Value() == forms::vbChecked;
      const bool byColumns = Combo1.ListIndex() == 1;
      const std::vector<PictureListEntry> entries = Entries();
      if (target.AreasCount() > 1) {
        Notice("该功能不支持对多区域进行操作", 2000);
      } else if (Check1.Value() == forms::vbChecked && Text3.Text().empty()) {
        Notice("请选择导入匹配区域", 2000);
      } else {
        PlacePictures(target, entries, byColumns, keepAspect);
      }
    }
  } catch (...) {
  }
  tools::ShowAgain(*this);
}

// The run over the target: every picture that can be read is placed; the files that could not be
// are named at the end. A failure that ends the run (the sheet takes no pictures, a cell beyond the
// sheet, a match field that names no range) keeps the pictures placed so far and is told.
void Frm_Picture_Insert::PlacePictures(const xl::Range& target, const std::vector<PictureListEntry>& entries,
                                       bool byColumns, bool keepAspect) {
  // Both are declared outside the try block so that what was collected before a failure can still
  // be reported after it.
  pictures::NotPlaced notPlaced;
  std::string stopped;
  // Matching takes precedence, even for a single entry. Otherwise one entry goes in by itself,
  // where row or column order plays no part, and longer lists are laid out in the chosen order.
  try {
    if (Check1.Value() == forms::vbChecked)
      pictures::InsertMatched(*Host().ActiveWorkbook(), Text3.Text(), target, entries, MatchNames(), byColumns,
                              keepAspect, notPlaced);
    else if (entries.size() == 1)
      pictures::InsertListed(target, entries.front(), keepAspect, notPlaced);
    else
      pictures::InsertMany(target, entries, byColumns, keepAspect, notPlaced);
  } catch (const std::exception& error) {
    stopped = error.what();
  }
  // Reached after a normal run and after a caught failure, so the screen is updating again before
  // either message appears.
  Host().SetScreenUpdating(true);
  if (!stopped.empty())
    forms::MsgBox("导入图片中止：" + stopped, forms::vbOKOnly + forms::vbExclamation, kAppTitle);
  if (!notPlaced.empty())
    forms::MsgBox(pictures::NotPlacedText("以下图片文件无法读取，未导入：", notPlaced),
                  forms::vbOKOnly + forms::vbExclamation, kAppTitle);
}

void Frm_Picture_Insert::Command3_Click() { Unload(); }

}  // namespace qor
