/*
 * Collects a group, a title and a target and turns them into rows of the favourites sheet. A
 * single file or folder only fills the boxes, and Command2_Click writes the row; several files
 * chosen at once, or a whole folder tree, are written straight away. Text2 serves both as the
 * target and as the place for warnings, so its text and colour carry state between the handlers.
 * The group list is filled from the database in Form_Load and extended by KeepGroup.
 */
#include "addin/system/form_favorites.h"

#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/system/favorites.h"
#include "addin/system/listed_files.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/file_helpers.h"
#include "platform/forms/constants.h"
#include "platform/forms/pickers.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/vb/variant.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

// Colours hold blue in the high byte and red in the low one, so 0x0000FF is pure red.
constexpr long kWarningRed = 0x0000FF;
constexpr long kGrey = 0x808080;
// Also a marker: Text1_Click compares Text2 with this text to tell that no target has been chosen
// yet.
constexpr const char* kNoFileChosen = "没有选择文件";

// The title of a chosen file: its name without the extension, the whole name when it has no ".".
std::string TitleOfFile(const std::string& name) {
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// A text without NUL comes back as one part, even when it is empty, so the result has at least one
// element. "D:/docs", NUL, "a.txt", NUL, "b.txt" gives three parts.
std::vector<std::string> SplitAtNul(const std::string& text) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  while (true) {
    const auto at = text.find('\0', start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

// The folder name kept whole: a dot in it is no extension.
std::string LastPart(const std::string& path) {
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  return GetFileNameOfPath(trimmed);
}

}  // namespace

Form_favorites::Form_favorites() : Form("Form_favorites") {
  Caption = "添加到收藏夹";
  SetClientSize(5325, 3930);
  BorderStyle = 3;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  StartUpPosition = forms::vbStartUpScreen;

  Image1.Move(240, 240, 480, 480);
  Image1.Picture = ProgramFolder() + "picture/favorites.bmp";
  Label2.Caption = "轻松快速打开文件、文件夹、网页";
  Label2.Move(1080, 360);
  Label2.Font.Size = 12;
  Label2.AutoSize = true;  // the heading takes its width at 12 pt
  const char* const labels[] = {"分组", "标题", "路径"};
  const long labelTops[] = {1080, 1800, 2645};
  for (int i = 0; i < 3; ++i) {
    Label1(i).Caption = labels[i];
    Label1(i).Move(240, labelTops[i]);
    Label1(i).AutoSize = true;
  }
  Combo1.Move(840, 1020, 4325, 420);
  Combo1.Font.Name = "微软雅黑";
  Combo1.Font.Size = 10.5;
  // Each panel starts 15 units left of and above its text box and ends beyond it: 840 + 4295 =
  // 5135 against 855 + 4260 = 5115. Move the two together, or the frame no longer surrounds the
  // box.
  Shape1(1).Move(840, 1665, 4295, 435);
  Shape1(2).Move(840, 2385, 3742, 735);
  for (int i : {1, 2}) {
    Shape1(i).FillStyle = 0;
    Shape1(i).BackStyle = 1;
    Shape1(i).FillColor = forms::vbButtonFace;
    Shape1(i).BorderColor = kGrey;
  }
  Text1.Move(855, 1680, 4260, 400);
  Text2.Move(855, 2400, 3711, 700);
  Text2.MultiLine = true;
  for (forms::TextBox* box : {&Text1, &Text2}) {
    box->Font.Size = 10.5;
    box->BorderStyle = 0;  // the panels behind them draw the frame
  }
  Command3.Caption = "--";
  Command3.Move(4580, 2385, 575, 735);
  Command2.Caption = "添加";
  Command2.Move(2520, 3320, 945, 465);
  Command1.Caption = "关闭";
  Command1.Move(3960, 3320, 990, 465);
  emuen.Caption = "菜单";
  // Hidden because Command3_Click pops it up on demand. The items are attached by the name
  // "emuen", which must match this control's name.
  emuen.Visible = false;
  flie(1).Caption = "文件夹";
  flie(2).Caption = "整个文件夹";
  for (int i : {1, 2}) flie(i).ParentMenu = "emuen";

  forms::On(Text1, &forms::Control::Click, this, &Form_favorites::Text1_Click);
  forms::On(Text2, &forms::Control::Click, this, &Form_favorites::Text2_Click);
  forms::On(Command3, &forms::Control::Click, this, &Form_favorites::Command3_Click);
  forms::On(flie, &forms::Control::Click, this, &Form_favorites::flie_Click);
  forms::On(Command2, &forms::Control::Click, this, &Form_favorites::Command2_Click);
  forms::On(Command1, &forms::Control::Click, this, &Form_favorites::Command1_Click);
}

void Form_favorites::Form_Load() {
  const std::string database = GetLocalSystemDatabasePath();
  if (database.empty()) return;
  const vb::Variant rows = QueryTableRows(database, "", kFavoritesTable, "");
  if (!rows.IsArray()) return;
  const vb::Array& table = rows.AsArray();
  for (long r = table.LBound(2); r <= table.UBound(2); ++r) {
    // The first dimension is the field and the second the record, so this reads the first field of
    // each record.
    const vb::Variant& group = table(table.LBound(1), r);
    if (group.IsNull() || group.IsEmpty()) continue;
    const std::string text = vb::CStr(group);
    if (!text.empty() && Combo1.FindItem(text) < 0) Combo1.AddItem(text);
  }
}

void Form_favorites::Warn(const std::string& text) {
  Text2.Text = text;
  Text2.BackColor = kWarningRed;
}

void Form_favorites::ClearWarning() { Text2.BackColor = forms::vbWindowBackground; }

void Form_favorites::KeepGroup() {
  const std::string group = Combo1.Text();
  if (!group.empty() && Combo1.FindItem(group) < 0) Combo1.AddItem(group);
}

void Form_favorites::Text1_Click() {
  if (Text2.Text().empty() || Text2.Text() == kNoFileChosen) Text2_Click();
}

void Form_favorites::Text2_Click() {
  xl::Worksheet* sheet = FavoritesSheet();
  // Taken before the dialog as the base for the rows of a multiple choice; the 1 is only a filler,
  // since nothing is written without a sheet.
  const long last = sheet != nullptr ? LastRowOfColumnB(*sheet) : 1;
  ClearWarning();
  const std::string answer = ShowFileDialog(false, "选择文件", "所有文件(*.*)|*.*", "", "", "");
  if (answer.empty()) {
    Warn(kNoFileChosen);
    return;
  }
  const std::vector<std::string> parts = SplitAtNul(answer);
  // One part is a full path. With more, part 0 is the folder and the rest are bare file names.
  if (parts.size() == 1) {
    const std::string name = GetFileNameOfPath(answer);
    if (name == "lnk") {
      Warn("请选择一个文件");
      return;
    }
    Text1.Text = TitleOfFile(name);
    Text2.Text = answer;
  } else {
    AddinState& s = State();
    s.EventsSuspended = true;
    // k starts at 1, past the folder, and also sets the row: with last at 12 the first file goes
    // to row 13. The files share the group now in Combo1, and the boxes keep the last one handled.
    for (std::size_t k = 1; k < parts.size(); ++k) {
      if (parts[k] == "lnk") continue;
      Text1.Text = TitleOfFile(parts[k]);
      Text2.Text = WithSeparator(parts[0]) + parts[k];
      if (sheet != nullptr) WriteFavoriteRow(*sheet, last + static_cast<long>(k), Combo1.Text(), Text1.Text(), Text2.Text());
    }
    s.EventsSuspended = false;
  }
  KeepGroup();
}

void Form_favorites::Command3_Click() {
  ClearWarning();
  PopupMenu(emuen);
}

void Form_favorites::flie_Click(int index) {
  if (index == 1) {
    const std::string folder = forms::PickFolder({"请选择一个目录", ""});
    if (!folder.empty()) {
      Text2.Text = folder;
      Text1.Text = LastPart(folder);
    }
    KeepGroup();
    return;
  }
  const std::string folder = forms::PickFolder({"导入全部文件", ""});
  if (folder.empty()) return;
  AddinState& s = State();
  xl::Application* host = s.HostApplication;
  s.EventsSuspended = true;
  if (host != nullptr) host->SetScreenUpdating(false);
  // AddFolderTreeToFavorites joins names directly to the folder, so the separator must be there.
  AddFolderTreeToFavorites(WithSeparator(folder));
  if (host != nullptr) host->SetScreenUpdating(true);
  s.EventsSuspended = false;
  KeepGroup();
}

void Form_favorites::Command2_Click() {
  if (Text1.Text().empty() || Text2.Text().empty()) {
    Warn("请选择文件/后再添加");
    return;
  }
  xl::Worksheet* sheet = FavoritesSheet();
  if (sheet == nullptr) {
    Warn("未找到工作表【收藏夹】，请重新点击添加文件");
    return;
  }
  AddinState& s = State();
  s.EventsSuspended = true;
  try {
    // The last row is looked up at each add, since a multiple choice or a folder import may have
    // appended rows in the meantime.
    WriteFavoriteRow(*sheet, LastRowOfColumnB(*sheet) + 1, Combo1.Text(), Text1.Text(), Text2.Text());
  } catch (...) {
  }
  Text1.Text = "";
  Text2.Text = "";
  // Combo1 keeps its text, so the next entry starts in the same group.
  KeepGroup();
  s.EventsSuspended = false;
}

void Form_favorites::Command1_Click() { Unload(); }

}  // namespace qor
