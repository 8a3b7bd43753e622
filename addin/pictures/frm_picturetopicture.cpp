#include "addin/pictures/frm_picturetopicture.h"

#include <memory>
#include <vector>

#include "addin/tools/dialog_idioms.h"
#include "common/file_helpers.h"
#include "common/resume_next.h"
#include "common/timed_msgbox.h"
#include "platform/forms/constants.h"
#include "platform/forms/layout.h"
#include "platform/forms/msgbox.h"
#include "platform/system/file_beside.h"
#include "platform/system/files.h"
#include "platform/system/machine.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/chart_object.h"
#include "platform/xl/model/file_dialog.h"
#include "platform/xl/model/worksheet.h"

namespace qor {

using tools::Host;

namespace {

constexpr const char* kTitle = "导出提示";
constexpr const char* kAllCaption = "全选";
constexpr const char* kNoneCaption = "全不选";

// The shape type each kind of the filter lists; 0 lists every shape.
constexpr int kKindTypes[] = {0, xl::msoChart, xl::msoPicture, xl::msoGroup};

// The shape of that name on the active sheet (the first of the name, as the host finds it).
std::shared_ptr<xl::Shape> ShapeNamed(const std::string& name) {
  xl::Worksheet* sheet = Host().ActiveWorksheet();
  if (sheet != nullptr)
    for (const auto& shape : sheet->Shapes())
      if (shape->name == name) return shape;
  return nullptr;
}

// Written into a new file beside the name and put in its place whole: a link there is replaced, never
// written through, and a file marked read-only is not replaced.
bool WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  sys::FileBeside aside(file, file.extension().string());
  return aside.Ok() && aside.Write(bytes) && aside.Commit();
}

// Whether anything stands at file: a file of the person's, a link (dangling or not).
bool Taken(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(file, ec));
}

// Asks once, naming them, whether the files of those names that stand in the folder are replaced.
// No is the default: a person's file is replaced only when the person says so.
bool AgreeToReplace(const std::vector<std::filesystem::path>& taken) {
  if (taken.empty()) return true;
  std::string question = "输出路径中已有以下同名文件：";
  for (const std::filesystem::path& file : taken) question += "\r" + file.filename().string();
  question += "\r\r是否覆盖这些文件？\r选“否”跳过这些图形，原文件保留。";
  return forms::MsgBox(question, forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2, kTitle) == forms::vbYes;
}

// The files marked read-only that a save kept, named once the save ends.
void TellKept(const std::vector<std::filesystem::path>& kept) {
  if (!kept.empty()) forms::MsgBox(KeptReadOnlyText(kept, "未导出"), forms::vbInformation, kTitle);
}

}  // namespace

Frm_PicturetoPicture::Frm_PicturetoPicture() : Form("Frm_PicturetoPicture") {
  tools::SetUpToolWindow(*this, "导出图形");
  Label1[0].Caption = "导出类型";
  Label1[1].Caption = "输出路径";
  Label1[2].Caption = "导出格式";
  Combo1.Style = forms::vbComboDropdownList;
  Combo2.Style = forms::vbComboDropdownList;
  List1.Style = 1;
  Command3.Caption = kAllCaption;
  Image1.Stretch = true;
  Text1.Locked = true;
  Command1.Caption = "导出";
  Command2.Caption = "关闭";
  // The kind filter with the tick-all button, the list beside its preview, the folder and the
  // format.
  forms::Layout(*this)
      .Field(Label1[0], {forms::Cell(Combo1).Width(1200), Command3})
      .Row({forms::Cell(List1).Width(2400).Height(2400), forms::Cell(Image1).Width(2400).Height(2400)})
      .Field(Label1[1], forms::Cell(Text1).Stretch())
      .Field(Label1[2], forms::Cell(Combo2).Width(1200))
      .Buttons({Command1, Command2})
      .Apply();
  On(Combo1, &forms::Control::Click, this, &Frm_PicturetoPicture::Combo1_Click);
  On(List1, &forms::Control::Click, this, &Frm_PicturetoPicture::List1_Click);
  On(Command3, &forms::Control::Click, this, &Frm_PicturetoPicture::Command3_Click);
  On(Text1, &forms::Control::Click, this, &Frm_PicturetoPicture::Text1_Click);
  On(Command1, &forms::Control::Click, this, &Frm_PicturetoPicture::Command1_Click);
  On(Command2, &forms::Control::Click, this, &Frm_PicturetoPicture::Command2_Click);
}

Frm_PicturetoPicture::~Frm_PicturetoPicture() { RemovePreviewFile(); }

void Frm_PicturetoPicture::Form_Load() {
  for (const char* kind : {"所有", "图表", "图片", "形状"}) Combo1.AddItem(kind);
  Combo1.ListIndex = 0;
  if (List1.ListCount() > 0) List1.SetSelected(0, true);
  Text1.Text = sys::SpecialFolder("Desktop").string() + "/";
  for (const char* format : {"JPG", "GIF", "PNG", "BMP"}) Combo2.AddItem(format);
  Combo2.ListIndex = 0;
}

void Frm_PicturetoPicture::Form_Unload(int&) { RemovePreviewFile(); }

void Frm_PicturetoPicture::Combo1_Click() {
  List1.Clear();
  const int kind = Combo1.ListIndex() >= 0 && Combo1.ListIndex() < 4 ? kKindTypes[Combo1.ListIndex()] : 0;
  xl::Worksheet* sheet = Host().ActiveWorksheet();
  if (sheet == nullptr) return;
  for (const auto& shape : sheet->Shapes())
    if (kind == 0 || shape->type == kind) List1.AddItem(shape->name);
}

std::optional<std::string> Frm_PicturetoPicture::PictureFromObject(const xl::Shape& shape) {
  try {
    xl::Application& host = Host();
    xl::CopyPicture(host, shape);
    const xl::ClipboardPicture* held = xl::ClipboardPictureOf(host);
    if (held != nullptr && !held->bytes.empty()) return held->bytes;
  } catch (...) {
  }
  return std::nullopt;
}

void Frm_PicturetoPicture::RemovePreviewFile() { previewFile_.reset(); }

// The preview goes through a file of its own in the temporary folder, never one named after the
// shape, and the file of the previous preview goes.
void Frm_PicturetoPicture::List1_Click() {
  const int index = List1.ListIndex();
  if (index < 0 || !List1.Selected(index)) return;
  bool shown = false;
  if (const auto shape = ShapeNamed(List1.List(index)))
    if (const auto bytes = PictureFromObject(*shape)) {
      auto file = std::make_unique<sys::TemporaryFile>("preview.png", sys::SpecialFolder("Temp"));
      if (file->Ok() && file->Write(*bytes)) {
        file->Close();
        RemovePreviewFile();
        previewFile_ = std::move(file);
        Image1.Picture = previewFile_->Path().string();
        shown = true;
      }
    }
  if (!shown) {
    TimedMsgBox("不支持，该选择项不能导出", kTitle, 0, 2500);
    List1.SetSelected(index, false);
  }
}

void Frm_PicturetoPicture::Command3_Click() {
  const bool all = Command3.Caption() == kAllCaption;
  for (int i = 0; i < List1.ListCount(); ++i)
    if (List1.Selected(i) != all) List1.SetSelected(i, all);
  Command3.Caption = all ? kNoneCaption : kAllCaption;
}

// A cancelled pick keeps the folder there was.
void Frm_PicturetoPicture::Text1_Click() {
  ResumeNext([this] {
    xl::FileDialog picker(xl::msoFileDialogFolderPicker);
    if (picker.Show() != -1) return;
    std::string folder = picker.SelectedItems(1);
    if (folder.empty() || folder.back() != '/') folder += '/';
    Text1.Text = folder;
  });
}

void Frm_PicturetoPicture::Command1_Click() {
  long saved = 0;
  const std::string format = Combo2.Text();
  std::vector<std::filesystem::path> kept;  // files marked read-only: left as they are, the save goes on
  std::vector<std::filesystem::path> taken;  // anything else of a name the save takes
  for (int i = 0; i < List1.ListCount(); ++i) {
    const std::string file = Text1.Text() + List1.List(i) + "." + format;
    if (List1.Selected(i) && !Text1.Text().empty() && !sys::IsReadOnlyFileAt(file) && Taken(file))
      taken.emplace_back(file);
  }
  const bool replace = AgreeToReplace(taken);
  for (int i = 0; i < List1.ListCount(); ++i) {
    if (!List1.Selected(i)) continue;
    const std::string name = List1.List(i);
    const std::string file = Text1.Text() + name + "." + format;
    bool done = false, unwritten = false;
    try {
      if (sys::IsValidFileName(name) && !Text1.Text().empty() && sys::IsReadOnlyFileAt(file)) {
        kept.push_back(file);
        continue;
      }
      if (!replace && Taken(file)) continue;
      if (sys::IsValidFileName(name) && !Text1.Text().empty())
        if (const auto shape = ShapeNamed(name))
          if (const auto bytes = PictureFromObject(*shape))
            if ((done = WriteFile(file, xl::EncodePicture(*bytes, format)))) sys::NoteFileWritten(file);
            else unwritten = true;
    } catch (...) {
    }
    if (!done) {
      TellKept(kept);
      // A file that could not be written (a folder that takes none) is named.
      TimedMsgBox(unwritten ? "导出照片错误，" + file + " 不能写入" : std::string("导出照片错误，该选择项不能导出"), kTitle, 0,
                  2500);
      return;
    }
    ++saved;
  }
  TellKept(kept);
  if (saved > 0) TimedMsgBox("共导出" + std::to_string(saved) + "张照片", kTitle, 0, 2500);
}

void Frm_PicturetoPicture::Command2_Click() { Unload(); }

}  // namespace qor
