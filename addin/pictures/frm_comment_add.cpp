#include "addin/pictures/frm_comment_add.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "addin/pictures/picture_list.h"
#include "addin/pictures/picture_placement.h"
#include "addin/tools/dialog_idioms.h"
#include "common/file_helpers.h"
#include "common/timed_msgbox.h"
#include "platform/forms/layout.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/address.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/file_dialog.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/worksheet.h"
#include "platform/system/files.h"

namespace qor {

using tools::Host;
using tools::kAppTitle;

namespace {

const char* const kSizes[] = {"100", "125", "150", "175", "200", "225"};

// The areas of a range as the box writes them: each area as a reference to its sheet (the name
// quoted as the host quotes it when it holds a comma, "!" or a blank).
std::string AreasText(const xl::Range& range) {
  std::string text;
  for (const xl::Range& area : range.Areas()) {
    if (!text.empty()) text += ",";
    text += xl::SheetReference(range.Parent().Name(), area.Address());
  }
  return text;
}

// Whether the file holds a picture the host can put into a comment, read from its header; only a
// regular file of a size a picture can have is read.
bool IsReadablePicture(const std::string& path) {
  std::string bytes;
  if (!sys::ReadRegularFile(path, bytes, sys::kLargestReadFile)) return false;
  try {
    xl::PictureFromFile(std::move(bytes));
    return true;
  } catch (const xl::HostError&) {
    return false;
  }
}

// A size box's points; raises for an empty or non-numeric box.
double SizeOf(const forms::ComboBox& box) {
  const std::string text = vb::Trim(box.Text());
  if (text.empty() || !vb::IsNumeric(vb::Variant(text))) throw std::runtime_error("图片长、图片宽不能为空");
  return vb::Val(text);
}

}  // namespace

Frm_Comment_ADD::Frm_Comment_ADD() : Form("Frm_Comment_ADD") {
  tools::SetUpToolWindow(*this, "批量添加批注");
  Label1.Caption = "添加批注区域";
  Text1.Locked = true;
  Label2.Caption = "图片路径";
  Text2.Locked = true;
  Label3.Caption = "图片长";
  Label4.Caption = "图片宽";
  Command3.Caption = "添加";
  Command4.Caption = "关闭";
  Label5.ForeColor = 0x0000FF;
  Label5.Font.Name = "宋体";
  Label5.Font.Size = 10.5;
  // The two sizes side by side; the result line above the buttons.
  forms::Layout(*this)
      .Field(Label1, forms::Cell(Text1).Width(3600))
      .Field(Label2, forms::Cell(Text2).Width(3600))
      .Row({Label3, forms::Cell(Combo1).Width(900), Label4, forms::Cell(Combo2).Width(900)})
      .Row({forms::Cell(Label5).Stretch()})
      .Buttons({Command3, Command4})
      .Apply();
  On(Text1, &forms::Control::Click, this, &Frm_Comment_ADD::Text1_Click);
  On(Text2, &forms::Control::Click, this, &Frm_Comment_ADD::Text2_Click);
  On(Combo1, &forms::Control::KeyPress, this, &Frm_Comment_ADD::Combo_KeyPress);
  On(Combo2, &forms::Control::KeyPress, this, &Frm_Comment_ADD::Combo_KeyPress);
  On(Command3, &forms::Control::Click, this, &Frm_Comment_ADD::Command3_Click);
  On(Command4, &forms::Control::Click, this, &Frm_Comment_ADD::Command4_Click);
}

void Frm_Comment_ADD::Form_Load() {
  try {
    for (forms::ComboBox* box : {&Combo1, &Combo2}) {
      box->Clear();
      for (const char* size : kSizes) box->AddItem(size);
      box->ListIndex = 2;
    }
    const xl::Range selection = Host().Selection();
    if (selection.IsNothing()) return;
    // Only the first area carries the sheet name; the others lie on the same sheet.
    Text1.Text = xl::SheetReference(selection.Parent().Name(), selection.Address());
  } catch (...) {
  }
}

void Frm_Comment_ADD::Text1_Click() {
  try {
    const xl::Range range = tools::AskRange(*this, "选择批注单元格区域", "添加批注", "");
    if (range.IsNothing()) throw std::runtime_error("cancelled");
    Text1.Text = AreasText(range);
  } catch (...) {
    forms::MsgBox("请选择单元格区域后再选择", forms::vbOKOnly, kAppTitle);
  }
  tools::ShowAgain(*this);
}

void Frm_Comment_ADD::Text2_Click() {
  xl::FileDialog picker(xl::msoFileDialogFolderPicker);
  if (picker.Show() == 0) return;
  Text2.Text = pictures::WithTrailingSeparator(picker.SelectedItems(1));
}

void Frm_Comment_ADD::Combo_KeyPress(int& keyAscii) { tools::KeepDigitKeys(keyAscii); }

void Frm_Comment_ADD::Command3_Click() {
  if (Text2.Text().empty() || Text1.Text().empty()) {
    Hide();
    TimedMsgBox("引用无效", kAppTitle, forms::vbCritical, 2000);
    tools::ShowAgain(*this);
    return;
  }
  pictures::NotPlaced notPlaced;
  try {
    AddPictureComments(notPlaced);
    if (notPlaced.empty()) Label5.Caption = "添加成功";
  } catch (const std::exception& error) {
    forms::MsgBox(std::string("批注未能全部添加：") + error.what(), forms::vbOKOnly + forms::vbExclamation, kAppTitle);
  }
  if (!notPlaced.empty())
    forms::MsgBox(pictures::NotPlacedText("以下图片文件无法读取，未添加批注：", notPlaced),
                  forms::vbOKOnly + forms::vbExclamation, kAppTitle);
}

void Frm_Comment_ADD::AddPictureComments(pictures::NotPlaced& notPlaced) {
  const std::string folder = Text2.Text();
  // The whole text and the sizes are checked before any cell changes. Every area lies on the sheet
  // the text names, whichever sheet is active.
  const xl::Range picked = tools::FieldRange(Text1.Text());
  const double height = SizeOf(Combo1), width = SizeOf(Combo2);
  xl::Worksheet& sheet = picked.Parent();
  for (const xl::Area& a : picked.AreaList()) {
    for (long r = a.row1; r <= a.row2; ++r)
      for (long c = a.col1; c <= a.col2; ++c) {
        const xl::Range cell = sheet.Cells(r, c);
        const std::string value = vb::CStr(cell.Value());
        if (!sys::NamesFileInFolder(value) || !FileExists(folder + value)) continue;
        const std::string path = folder + value;
        // The picture's header is read before the cell's comment goes: a file that is no picture
        // leaves the cell as it was, and the run goes on with the next cell.
        if (!IsReadablePicture(path)) {
          notPlaced.push_back(cell.Address(false, false) + "：" + value);
          continue;
        }
        if (cell.Comment()) cell.ClearComments();
        xl::Comment comment = cell.AddComment();
        comment.SetText(" ");
        comment.Shape().UserPicture(path);
        comment.Shape().SetHeight(height);
        comment.Shape().SetWidth(width);
      }
  }
}

void Frm_Comment_ADD::Command4_Click() { Unload(); }

}  // namespace qor
