/*
 * Shows the stored options as four boxes and saves a change at once, in the login row of the
 * set-up database, in the registry, or in both. Form_Activate runs ShowStoredState, which reads
 * the stored values into the boxes; a later click goes through Check1_Click to the handler of that
 * box. Frame2.Enabled is the guard they share: while it is off, Check1_Click returns at once, so
 * code can set a box without causing a write. The page also compares the running version with the
 * published one and hands a click on the exit picture to the main window.
 */
#include "setup/frm_system_set.h"

#include <string>
#include <vector>

#include "common/about_window_style.h"
#include "common/data_paths.h"
#include "common/file_helpers.h"
#include "common/reachability.h"
#include "common/registry_access.h"
#include "common/resume_next.h"
#include "common/settings_rows.h"
#include "common/text_cipher.h"
#include "common/timed_msgbox.h"
#include "common/web_addresses.h"
#include "platform/forms/constants.h"
#include "platform/forms/layout.h"
#include "platform/forms/msgbox.h"
#include "platform/net/http.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"
#include "setup/frm_author_wx.h"
#include "setup/frm_datasafe.h"
#include "setup/frm_set_center.h"
#include "setup/pages.h"
#include "setup/registry_keys.h"
#include "setup/setup_database.h"
#include "setup/setup_main.h"

namespace qor::setup {
namespace {

constexpr const char* kAddinLibrary = "libQORTools.so";
constexpr const char* kExcelRegistration = "SOFTWARE\\Microsoft\\Office\\Excel\\Addins\\QORTools.QORTool";
constexpr const char* kNewVersionNotice = "已发布新版本，关注公众号或访问产品主页获取最新版本";
const char* const kOfficeVersions[] = {"14.0", "15.0", "16.0", "17.0", "18.0", "19.0", "20.0", "21.0"};
const char* const kWordVersions[] = {"11.0", "12.0", "14.0", "15.0", "16.0", "17.0", "18.0", "19.0", "20.0", "21.0"};

// Empty and null give 0, text goes through Val ("3" gives 3, "abc" gives 0), and a value that CLng
// cannot convert gives 0 instead of an exception.
long NumberOf(const vb::Variant& value) {
  try {
    if (value.IsEmpty() || value.IsNull()) return 0;
    return value.IsString() ? static_cast<long>(vb::Val(value.AsString())) : vb::CLng(value);
  } catch (...) {
    return 0;
  }
}

long SettingsNumber(std::string_view name) { return NumberOf(ReadSettingsRegistryValue(name, vb::Variant(0L))); }

// A deciphered switch of the login row (a missing field counts as "0"); nullopt when it does not
// decipher to a number.
double SwitchValue(const vb::Variant& rows, int field) {
  std::string stored = SetupRowText(rows, LoginRow, field, "0");
  return vb::Val(DecryptSettingText(stored.empty() ? std::string("0") : stored));
}

RegistryEntry Dword(const std::string& key, const char* name, long value) {
  return {HKEY_CURRENT_USER, key, name, vb::Variant(value), REG_DWORD};
}

RegistryEntry Sz(const std::string& key, const char* name, const char* value) {
  return {HKEY_CURRENT_USER, key, name, vb::Variant(std::string(value)), REG_SZ};
}

const std::string kSettingsKey(SettingsRegistrySubkey);

// The exit picture's two faces beside the program: normal, and under the mouse.
std::string ExitFacePicture(bool highlighted) {
  return ProgramFolder() + (highlighted ? "picture/exit_face_hover.bmp" : "picture/exit_face.bmp");
}

}  // namespace

Frm_system_set::Frm_system_set() : Form("Frm_system_set") {
  MakePage(*this);
  Caption = "说明";
  ControlBox = false;
  Label12.Caption = "说明";
  Label13.Caption = "设置";
  const char* lines[] = {"Morvel工具箱是一款用于日常管理，提高工作效率的Excel插件：", "一.支持WPS，如不支持请升级到最新版本",
                         "二.支持32位、2007及更高版本的Office程序", "三.暂不支持64位Office程序",
                         "四.不支持绿色版、精简版本，必须是完整版Office"};
  for (int i = 0; i <= 4; ++i) Label1(i).Caption = lines[i];
  Check1(0).Caption = "启用Morvel工具箱";
  Check1(1).Caption = "启动Excel不打开开始屏幕(打开空白文档)，重新打开时生效";
  Check1(2).Caption = "关闭Word进行邮件合并打开提示";
  Check1(3).Caption = "登录密码";
  // The guard starts closed; ShowStoredState opens it once the boxes show the stored values.
  Frame2.Enabled = false;
  Label15.Caption = "检查最新版本";
  Label15.ForeColor = 0xFF0000;
  Label15.Font.Underline = true;
  about_style::HandPointer(Label15);
  // Image2 only holds the two exit faces and stays hidden; the visible Image1 takes its picture
  // from them.
  for (int i : {1, 2}) {
    Image2(i).Picture = ExitFacePicture(i == 2);
    Image2(i).Visible = false;
  }
  // Each panel under its heading: the description, then the four boxes; the link and the exit
  // picture below them.
  forms::Layout(*this)
      .Row({Label12})
      .Group(Frame1,
             [&](forms::Layout& about) {
               for (int i = 0; i <= 4; ++i) about.Row({Label1(i)});
             })
      .Row({Label13})
      .Group(Frame2,
             [&](forms::Layout& options) {
               for (int i = 0; i <= 3; ++i) options.Row({Check1(i)});
             })
      .Row({Label15, Image1})
      .Apply();
  forms::On(Check1, &forms::Control::Click, this, &Frm_system_set::Check1_Click);
  forms::On(Label15, &forms::Control::Click, this, &Frm_system_set::Label15_Click);
  forms::On(Image1, &forms::Control::Click, this, &Frm_system_set::Image1_Click);
  forms::On(Image1, &forms::Control::MouseMove, this, &Frm_system_set::Image1_MouseMove);
}

void Frm_system_set::Form_Load() {
  // The box handlers keep their own values under this key. Each step has its own ResumeNext, so a
  // failure in one does not hold up the next.
  ResumeNext([] { CreateRegistryKey(HKEY_CURRENT_USER, SettingsRegistrySubkey); });
  ResumeNext([this] { Image1.Picture = Image2(1).Picture(); });
  ResumeNext([this] { Caption = "说明(V" + vb::Format(vb::Variant(SetupVersionStamp()), "0.0") + ")"; });
}

// Puts the guard back as it was instead of opening it, so a call made while it is closed does not
// let later clicks write.
void Frm_system_set::SetBoxQuietly(int index, int value) {
  const bool open = Frame2.Enabled();
  Frame2.Enabled = false;
  Check1(index).Value = value;
  Frame2.Enabled = open;
}

void Frm_system_set::Form_Activate() { ShowStoredState(); }

void Frm_system_set::ShowRefusedWrite() {
  ShowStoredState();
  forms::MsgBox("设置未能保存，请关闭Excel文件后再试", forms::vbExclamation, "提示");
}

// Closes the guard first and opens it only at the end. If there is no database path or the rows
// cannot be read, it returns with the guard still closed, and clicks on the boxes write nothing.
void Frm_system_set::ShowStoredState() {
  Frame2.Enabled = false;
  const std::string path = GetSetupDatabasePath();
  if (path.empty()) return;
  long wpsmbopen = 0, wordsqlopen = 0, registration = 0;
  ResumeNext([&] {
    wpsmbopen = SettingsNumber(settings_value::wpsmbopen);
    wordsqlopen = SettingsNumber(settings_value::wordsqlopen);
  });
  // Without the add-in library beside the program, registration stays 0 and box 0 shows unchecked,
  // whatever the registry holds.
  ResumeNext([&] {
    if (FileExists(ProgramFolder() + kAddinLibrary))
      registration = NumberOf(ReadRegistryByRule(HKEY_CURRENT_USER, kExcelRegistration, "LoadBehavior", vb::Variant(0L)));
  });
  vb::Variant rows = ReadSetupTableRows(path, kSettingsTable);
  if (!rows.IsArray()) return;
  // Both conditions must hold: a switch of 1 with a LoadBehavior of 2 still shows the box
  // unchecked.
  ResumeNext([&] { Check1(0).Value = SwitchValue(rows, 4) == 1 && registration == 3 ? forms::vbChecked : forms::vbUnchecked; });
  // Must come after box 0, whose new value it reads: with the toolbox off, this box is off even
  // when wpsmbopen is 1.
  ResumeNext([&] { Check1(1).Value = Check1(0).Value() == forms::vbChecked && wpsmbopen == 1 ? forms::vbChecked : forms::vbUnchecked; });
  ResumeNext([&] { Check1(2).Value = wordsqlopen == 1 ? forms::vbChecked : forms::vbUnchecked; });
  // The switch alone is not enough: a text of five characters or fewer in field 2 counts as no
  // password, and the box shows unchecked.
  ResumeNext([&] {
    Check1(3).Value = SwitchValue(rows, 1) == 1 && vb::Len(SetupRowText(rows, LoginRow, 2)) > 5 ? forms::vbChecked
                                                                                                : forms::vbUnchecked;
  });
  Frame2.Enabled = true;
}

void Frm_system_set::Check1_Click(int index) {
  if (!Frame2.Enabled() || GetSetupDatabasePath().empty()) return;
  const int v = Check1(index).Value() == forms::vbChecked ? 1 : 0;
  try {
    switch (index) {
      case 0: ToolboxBox(v); break;
      case 1: BlankWorkbookBox(v); break;
      case 2: MailMergeBox(v); break;
      case 3: PasswordBox(v); break;
      default: break;
    }
  } catch (...) {
  }
}

void Frm_system_set::ToolboxBox(int v) {
  if (!ReadSetupTableRows(GetSetupDatabasePath(), kSettingsTable).IsArray()) {
    // Nothing can be stored, so the click is undone: v 1 puts the box back to unchecked, v 0 back
    // to checked.
    SetBoxQuietly(0, v ? forms::vbUnchecked : forms::vbChecked);
    return;
  }
  // The two switches go together: the registry follows only a stored switch.
  bool stored = false;
  // If the write throws, stored keeps its false and the refusal below is shown.
  ResumeNext([&] { stored = SetSetupSettingsValue(LoginRow, 0, 4, CipherText(v ? "1" : "0", "write")); });
  if (!stored) {
    ShowRefusedWrite();
    return;
  }
  WriteRegistryGroup({Dword(kSettingsKey, "LoadBehavior", v)});
}

void Frm_system_set::BlankWorkbookBox(int v) {
  std::vector<RegistryEntry> groupA;
  for (const char* version : kOfficeVersions)
    groupA.push_back(Dword(std::string("Software\\Microsoft\\Office\\") + version + "\\Excel\\Options",
                           "DisableBootToOfficeStart", v));
  // ShowStoredState reads this value back, not the Office ones, so it has to be written along with
  // them.
  groupA.push_back(Dword(kSettingsKey, "wpsmbopen", v));
  WriteRegistryGroup(groupA);
  const std::string wps = "Software\\kingsoft\\Office\\6.0\\common\\wpshomeoptions";
  // The first two are opposites kept as text, the third is a number: v 1 writes "1", "0" and 0,
  // while v 0 writes "0", "1" and 1.
  WriteRegistryGroup({Sz(wps, "StartWithBlank", v ? "1" : "0"), Sz(wps, "StartWithHome", v ? "0" : "1"),
                      Dword(wps, "StartWithType", v ? 0 : 1)});
}

// The Word value is the reverse of the box: v 1 writes SQLSecurityCheck 0. The program's own
// wordsqlopen takes v unchanged, as ShowStoredState expects.
void Frm_system_set::MailMergeBox(int v) {
  std::vector<RegistryEntry> group;
  for (const char* version : kWordVersions)
    group.push_back(Dword(std::string("Software\\Microsoft\\Office\\") + version + "\\Word\\Options",
                          "SQLSecurityCheck", v ? 0 : 1));
  group.push_back(Dword(kSettingsKey, "wordsqlopen", v));
  WriteRegistryGroup(group);
}

// Turning the box on opens Frm_DataSafe and waits for it to close. Turning it off asks for the old
// password, and only a cleared password leads on to StorePasswordSwitch. An empty answer is a
// silent refusal; a single character is refused without a comparison.
void Frm_system_set::PasswordBox(int v) {
  if (v == 1) {
    Frm_DataSafe safe;
    safe.Show(forms::vbModal);
  } else {
    const std::string answer = forms::PasswordInputBox("输入原密码，确认后停止密码验证", "停用提示");
    const long length = vb::Len(answer);
    bool cleared = false;
    if (length >= 2) {
      vb::Variant rows = ReadSetupTableRows(GetSetupDatabasePath(), kSettingsTable);
      if (!rows.IsArray()) return;
      if (MatchPassword(answer, SetupRowText(rows, LoginRow, 2)) != PasswordMatch::No) {
        cleared = SetSetupSettingsValue(LoginRow, 0, 2, "");
        if (!cleared) forms::MsgBox("登录密码未能停用，请关闭Excel文件后再试", forms::vbExclamation, "提示");
      } else {
        forms::MsgBox("输入的旧密码不对！", forms::vbExclamation, "提示");
      }
    } else if (length == 1) {
      forms::MsgBox("输入的旧密码不对！", forms::vbExclamation, "提示");
    }
    if (!cleared) {
      SetBoxQuietly(3, forms::vbChecked);
      Frame2.Enabled = true;
      return;
    }
  }
  StorePasswordSwitch();
}

void Frm_system_set::StorePasswordSwitch() {
  vb::Variant rows = ReadSetupTableRows(GetSetupDatabasePath(), kSettingsTable);
  if (!rows.IsArray()) return;
  // The switch needs a value in both the password field and the safety mailbox field. If either is
  // null or empty, the box is unchecked and neither the switch nor safecheck is written.
  if (SetupRowValue(rows, LoginRow, 2).IsNull() || SetupRowValue(rows, LoginRow, 2).IsEmpty() ||
      SetupRowValue(rows, LoginRow, 3).IsNull() || SetupRowValue(rows, LoginRow, 3).IsEmpty()) {
    SetBoxQuietly(3, forms::vbUnchecked);
    Frame2.Enabled = true;
    return;
  }
  const long state = Check1(3).Value() == forms::vbChecked ? 1 : 0;
  bool stored = false;
  ResumeNext([&] { stored = SetSetupSettingsValue(LoginRow, 0, 1, CipherText(state ? "1" : "0", "write")); });
  if (!stored) {
    ShowRefusedWrite();
    return;
  }
  // Comes after the database write, so a refused switch leaves safecheck as it was.
  WriteRegistryGroup({Dword(kSettingsKey, "safecheck", state)});
}

void Frm_system_set::Label15_Click() {
  const double current = SetupVersionStamp();
  if (!IsHostReachable(WebAddress(web_address::ReachabilityHost))) {
    TimedMsgBox("网络繁忙或未联网，请稍后再试", "Morvel工具箱", forms::vbQuestion, 2000);
    return;
  }
  // A failed response or an exception leaves -1 here, and a negative number ends in the "busy"
  // message instead of a comparison.
  double published = -1;
  try {
    net::HttpResponse response = ReadProductPage();
    if (response.ok) published = NewestVersionOnPage(response.text, true);
  } catch (...) {
    published = -1;
  }
  if (published < 0) {
    TimedMsgBox("网络繁忙，请稍后再试", "Morvel工具箱", forms::vbOKOnly, 2500);
    return;
  }
  // Only a higher number counts as new: 3.2 against 3.1 opens the contact page, 3.1 against 3.1
  // reports the latest version.
  if (published > current) {
    auto& contact = forms::DefaultInstance<Frm_Author_wx>();
    ShowPage(contact);
    // Set after ShowPage has loaded the page, so that nothing set during loading replaces the
    // notice.
    contact.Label1.Caption = kNewVersionNotice;
    contact.Label1.Left = 300;
    return;
  }
  TimedMsgBox("已经是最新版本", "Morvel工具箱", forms::vbOKOnly, 3000);
}

void Frm_system_set::Image1_Click() { forms::DefaultInstance<Frm_set_center>().Frm_close(); }

void Frm_system_set::Image1_MouseMove(int, int, float, float) { Image1.Picture = Image2(2).Picture(); }

// A move over the page itself means the mouse is no longer on the exit picture, so its normal face
// returns, as do those of the menu.
void Frm_system_set::Form_MouseMove(int, int, float, float) {
  Image1.Picture = Image2(1).Picture();
  forms::DefaultInstance<Frm_set_center>().ResetMenuFaces();
}

}  // namespace qor::setup
