/*
 * Runs the main window of the set-up program: a strip of nine menu entries, each a picture and a
 * label sharing one index, beside the area where the pages open. Clicks on either go to
 * RunMenuItem, which opens a page, a file or a web page, or runs the repair steps. Form_Load must
 * get the program lock before it does anything else; after that its steps run separately. Closing
 * the window goes through Frm_close, which unloads the open pages before it ends the program.
 */
#include "setup/frm_set_center.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/data_paths.h"
#include "common/file_helpers.h"
#include "common/open_in_shell.h"
#include "common/registry_access.h"
#include "common/resume_next.h"
#include "common/timed_msgbox.h"
#include "common/web_addresses.h"
#include "platform/forms/constants.h"
#include "platform/forms/desktop.h"
#include "platform/forms/msgbox.h"
#include "platform/registry/shell_object.h"
#include "platform/system/file_beside.h"
#include "platform/system/machine.h"
#include "platform/system/shell.h"
#include "platform/vb/convert.h"
#include "setup/excel_manifest.h"
#include "setup/frm_about.h"
#include "setup/frm_author_wx.h"
#include "setup/help.h"
#include "setup/pages.h"
#include "setup/program_end.h"

namespace qor::setup {
namespace fs = std::filesystem;
namespace {

// The menu buttons stand 580 twips apart; as designed (585 high) each reached 5 twips under the one
// below it, here they meet.
constexpr long kButtonHeight = 580;
// Form_Load subtracts this when it stacks the buttons; with 0, button 2 lands at 580 + 580 = 1160,
// the same place the constructor gives it.
constexpr long kButtonOverlap = 0;
// The Win32 style bit WS_MAXIMIZEBOX; the command below is SC_MAXIMIZE of the system menu.
// Form_Load removes both, so that neither the caption nor the menu offers to maximise.
constexpr long kMaximizeBox = 0x10000;
constexpr long kMaximizeCommand = 0xF030;
constexpr long kAppWorkspace = 0x8000000C;  // vbApplicationWorkspace
constexpr const char* kAddinLibrary = "libQORTools.so";
constexpr const char* kBitnessWorkbook = "检测Excel位数宏文件.xlsm";
constexpr const char* kExcelRegistration = "SOFTWARE\\Microsoft\\Office\\Excel\\Addins\\QORTools.QORTool";
constexpr const char* kDesktopFolderValue =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\\Desktop";
constexpr long kCommonFilesFolder = 43;

// The position is the entry number that RunMenuItem switches on, so captions and cases have to be
// reordered together.
constexpr const char* kCaptions[] = {"常规", "检测位数", "帮助", "在线帮助", "联系作者", "程序修复", "关于", "", ""};

// VB rounds halves to the even neighbour.
long RoundHalfEven(double value) { return static_cast<long>(std::nearbyint(value)); }

}  // namespace

std::string MenuFacePicture(bool highlighted) {
  return ProgramFolder() + (highlighted ? "picture/menu_face_hover.bmp" : "picture/menu_face.bmp");
}

std::string ProgramIconFile() { return ProgramFolder() + "QORRepair.ico"; }

Frm_set_center::Frm_set_center() : Form("Frm_set_center") {
  RegisterProgramWindow(*this);
  Caption = "常规设置";
  Icon = ProgramIconFile();
  SetClientSize(8415, 6405);
  BackColor = kAppWorkspace;
  Picture1.Move(0, 0, 1313, 6405);
  Picture1.BorderStyle = 0;
  Picture1.BackColor = forms::vbHighlight;
  for (int i = 0; i <= 8; ++i) {
    Image1(i).Move(0, 580 * i, 1300, kButtonHeight);
    Image1(i).Stretch = true;
    Image1(i).Container = "Picture1";
    Label1(i).Caption = kCaptions[i];
    Label1(i).BackStyle = 0;
    Label1(i).Alignment = 2;
    Label1(i).Container = "Picture1";
    Label1(i).Move(0, 580 * i + 180, 1300, 255);
  }
  // Only the label is hidden: Image1(8) still takes clicks and leads to the placeholder message.
  Label1(8).Visible = false;
  // These two are never shown. They hold the normal (1) and highlighted (2) faces, which Form_Load
  // loads once and the mouse handlers copy to the buttons.
  for (int i : {1, 2}) {
    Image2(i).Visible = false;
    Image2(i).Container = "Picture1";
  }
  forms::On(Image1, &forms::Control::Click, this, &Frm_set_center::Image1_Click);
  forms::On(Label1, &forms::Control::Click, this, &Frm_set_center::Label1_Click);
  forms::On(Image1, &forms::Control::MouseMove, this, &Frm_set_center::Image1_MouseMove);
  forms::On(Picture1, &forms::Control::MouseMove, this, &Frm_set_center::Picture1_MouseMove);
}

// A window destroyed before the program ends is no longer one the program end unloads.
Frm_set_center::~Frm_set_center() { UnregisterProgramWindow(*this); }

void Frm_set_center::Form_Load() {
  // Without the lock the program ends here, before the window is changed or the registration is
  // checked.
  if (!TakeProgramLock()) {
    EndProgram();
    return;
  }
  ResumeNext([this] {
    SetWindowStyleBits(WindowStyleBits() & ~kMaximizeBox);
    FlashCaption(true);
    FlashCaption(false);
    RemoveSystemMenuCommand(kMaximizeCommand);
  });
  ResumeNext([this] {
    Image2(1).Picture = MenuFacePicture(false);
    Image2(2).Picture = MenuFacePicture(true);
    for (int i = 0; i <= 8; ++i) {
      Image1(i).Height = kButtonHeight;
      Image1(i).Picture = Image2(1).Picture();
      if (i > 0) Image1(i).Top = Image1(i - 1).Top() + Image1(i).Height() - kButtonOverlap;
    }
  });
  ResumeNext([this] {
    // On a 28800 twips wide screen a window of 8655 gives (28800 - 8655 - 6900) / 2 - 500 =
    // 6122.5, rounded to the even 6122. On a narrow screen the result can be zero or negative, and
    // 150 is used instead.
    long x = RoundHalfEven((forms::ScreenWidthTwips() - Width() - 6900) / 2.0 - 500);
    Left = x > 0 ? x : 150;
    Top = RoundHalfEven((forms::ScreenHeightTwips() - Height()) / 2.0);
  });
  ResumeNext([this] { CheckAddinRegistration(); });
}

void Frm_set_center::CheckAddinRegistration() {
  if (!FileExists(ProgramFolder() + kAddinLibrary)) return;
  vb::Variant value = ReadRegistryByRule(HKEY_CURRENT_USER, kExcelRegistration, "LoadBehavior", vb::Variant(0L));
  long loadBehavior = 0;
  try {
    // Text such as "3" goes through Val, other types through CLng. A failed conversion leaves 0,
    // which brings up the message below just as any value but 3 does.
    loadBehavior = value.IsString() ? static_cast<long>(vb::Val(value.AsString())) : vb::CLng(value);
  } catch (...) {
  }
  if (loadBehavior != 3) forms::MsgBox("插件未安装成功，请执行【程序修复】命令", forms::vbOKOnly, "Morvel工具箱");
}

void Frm_set_center::Form_QueryUnload(int&, int) {
  // The program end unloads this window too; the test keeps that unload from starting the end a
  // second time.
  if (!ProgramEnded()) Frm_close();
}

void Frm_set_center::Frm_close() {
  // The limit of 16 lets the loop finish even if a page refuses to unload and stays active;
  // EndProgram is reached either way.
  for (int i = 0; i < 16 && ActiveMdiChild() != nullptr; ++i) ActiveMdiChild()->Unload();
  EndProgram();
}

void Frm_set_center::Image1_Click(int index) { RunMenuItem(index); }
void Frm_set_center::Label1_Click(int index) { RunMenuItem(index); }

// All nine are reset because the buttons touch: the mouse can pass from one to the next without
// crossing Picture1, whose handler would otherwise clear the old highlight.
void Frm_set_center::ResetMenuFaces() {
  for (int i = 0; i <= 8; ++i) Image1(i).Picture = Image2(1).Picture();
}

void Frm_set_center::Image1_MouseMove(int index, int, int, float, float) {
  // The reset has to come first, or it would wipe the highlight set on the next line.
  ResetMenuFaces();
  Image1(index).Picture = Image2(2).Picture();
}

void Frm_set_center::Picture1_MouseMove(int, int, float, float) { ResetMenuFaces(); }

void Frm_set_center::RunMenuItem(int entry) {
  try {
    switch (entry) {
      case 0: ShowGeneralPage(); break;
      case 1: OpenBitnessWorkbook(); break;
      case 2: OpenSetupHelp(); break;
      case 3: OpenInShell(WebAddress(web_address::OnlineSupportPage)); break;
      case 4: ShowPage(forms::DefaultInstance<Frm_Author_wx>()); break;
      case 5:
        // Each repair step has its own ResumeNext, so that a failure in one does not keep the
        // later ones from running.
        ResumeNext([this] { xtxf(); });
        ResumeNext([] { WriteExcelManifest(); });
        ResumeNext([this] { creat_lnk(); });
        break;
      case 6: ShowPage(forms::DefaultInstance<Frm_about>()); break;
      case 7:
      case 8: forms::MsgBox("占位留用", forms::vbOKOnly, "Morvel工具箱"); break;
      default: break;
    }
  } catch (...) {
  }
}

void Frm_set_center::OpenBitnessWorkbook() {
  const std::string path = ProgramFolder() + kBitnessWorkbook;
  if (!FileExists(path)) {
    TimedMsgBox("文件【" + path + "】不存在", "提示", forms::vbQuestion, 3000);
    return;
  }
  // ShellExecute reports success with a value above 32; at 32 or below the workbook's path is run
  // directly.
  if (sys::ShellExecute("Open", path, sys::WindowStyle::NormalFocus) <= 32)
    sys::RunProgram({path}, sys::WindowStyle::NormalFocus);
}

// Answers only for folder 43; another id, or a failed lookup, gives an empty text.
std::string Frm_set_center::GetPathEnviro(long folderId) {
  try {
    if (folderId == kCommonFilesFolder) return sys::SpecialFolder("CommonFiles").string();
  } catch (...) {
  }
  return {};
}

void Frm_set_center::creat_lnk() {
  const fs::path pictures = fs::path(ProgramFolder()) / "picture";
  const fs::path icon = pictures / "Database.ico";
  ResumeNext([&] {
    std::error_code ec;
    // An icon already there is kept, and without the picture folder nothing is copied. The
    // shortcut below is made in either case.
    if (FileExists(icon) || !fs::is_directory(pictures, ec)) return;
    sys::CopyFileBeside(ProgramIconFile(), icon, ec);
  });
  ResumeNext([&] {
    auto shell = reg::WshShell::Create();
    if (!shell) return;
    std::string desktop;
    if (auto value = shell->RegRead(kDesktopFolderValue)) desktop = vb::CStr(*value);
    // Without a desktop folder there is no place for the launcher.
    if (desktop.empty()) return;
    // The shortcut's name is appended as plain text, so "/home/u/Desktop" needs its closing slash
    // first.
    if (desktop.back() != '/') desktop += '/';
    reg::WshShortcut shortcut = shell->CreateShortcut(desktop + kSetupProgramName + ".lnk");
    shortcut.TargetPath = ProgramFolder() + kSetupProgramName;
    shortcut.IconLocation = icon.string();
    shortcut.Save();
  });
}

}  // namespace qor::setup
