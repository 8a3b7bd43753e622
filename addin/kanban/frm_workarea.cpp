#include "addin/kanban/frm_workarea.h"

#include <filesystem>
#include <string>

#include "addin/frame/addin_state.h"
#include "addin/frame/display_modes.h"
#include "addin/frame/host_identity.h"
#include "addin/frame/host_manifest.h"
#include "addin/kanban/kanban_settings.h"
#include "addin/kanban/sheet_display_settings.h"
#include "addin/kanban/status_bars.h"
#include "common/resume_next.h"
#include "platform/forms/desktop.h"
#include "platform/forms/do_events.h"
#include "platform/xl/model/window.h"
#include "platform/xl/model/workbook.h"
#include "common/registry_access.h"
#include "platform/system/clock.h"
#include "platform/system/machine.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"

namespace qor {
namespace {

using forms::MenuItem;

// The size of the default LOGO picture, and the window's margin round it.
constexpr long kLogoSize = 480;
constexpr long kLogoMargin = 230;
constexpr long kOffScreen = -5000;
// The wait between the two calls of a display mode.
constexpr long kModeSettleMs = 50;

// A whole-number registry value of the settings key; 0 when it cannot be read.
long ReadSettingsNumber(std::string_view name) {
  try {
    vb::Variant v = ReadSettingsRegistryValue(name);
    return v.IsEmpty() ? 0 : vb::CLng(v.IsString() ? vb::Variant(vb::Val(v.AsString())) : v);
  } catch (...) {
    return 0;
  }
}

void SetMenu(MenuItem& item, const std::string& caption, const std::string& parent) {
  item.Caption = caption;
  item.ParentMenu = parent;
}

// Full screen off for the window of every open workbook, activated in turn with screen updating
// off meanwhile; the last workbook's window stays active.
void LeaveFullScreenEverywhere() {
  xl::Application* app = State().HostApplication;
  if (app == nullptr) return;
  app->SetScreenUpdating(false);
  for (int i = 1; i <= app->Workbooks().Count(); ++i) {
    ResumeNext([&] {
      app->Windows(app->Workbooks().Item(i).Name()).Activate();
      app->SetDisplayFullScreen(false);
    });
  }
  app->SetScreenUpdating(true);
}

}  // namespace

Frm_workarea& Frm_workarea::Instance() {
  // Kept for the life of the process: the add-in's code may be unloaded only with the process.
  static Frm_workarea* instance = new Frm_workarea;
  return *instance;
}

Frm_workarea::Frm_workarea() : Form("Frm_workarea") {
  BorderStyle = 3;
  Caption = "";
  ControlBox = false;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  BackColor = forms::vbWindowBackground;
  Width = kLogoSize + kLogoMargin;
  Height = kLogoSize + kLogoMargin;

  Image1(0).Left = 80;
  Image1(0).Top = 80;
  Image1(0).Width = kLogoSize;
  Image1(0).Height = kLogoSize;
  Picture5.Visible = false;
  Picture5.AutoRedraw = true;
  Picture5.AutoSize = true;
  Picture5.BorderStyle = 0;
  Picture5.BackColor = 0xFFFF00;  // cyan
  Pic1.Visible = false;
  for (forms::Label* label : {&Label3, &Label6, &Label7(0), &Label7(1), &Label8(0), &Label8(1),
                              &Label8(2), &Label8(3), &Label9, &Label5(0), &Label5(1), &label_Time})
    label->Visible = false;

  Timer1.Interval = 50;
  Timer1.Enabled = false;
  Timer2.Interval = 100;
  Timer2.Enabled = true;
  forms::On(Timer1, &forms::Timer::Tick, this, &Frm_workarea::Timer1_Timer);
  forms::On(Timer2, &forms::Timer::Tick, this, &Frm_workarea::Timer2_Timer);
  Timer3.Interval = 100;
  Timer3.Enabled = false;
  Timer4.Interval = 1000;
  Timer4.Enabled = false;
  forms::On(Timer3, &forms::Timer::Tick, this, &Frm_workarea::Timer3_Timer);
  forms::On(Timer4, &forms::Timer::Tick, this, &Frm_workarea::Timer4_Timer);

  Menu_show.Caption = "显示模式";
  Menu_show.Visible = false;
  SetMenu(menu_one(5), "隐藏", "Menu_show");
  SetMenu(menu_one(6), "-", "Menu_show");
  const char* screens[] = {"全屏显示", "显示选项卡", "显示选项卡和命令", "全部显示"};
  for (int i = 0; i < 4; ++i) {
    SetMenu(menu_screen(i), screens[i], "Menu_show");
    menu_screen(i).Checked = true;
  }
  SetMenu(menu_two(0), "-", "Menu_show");
  SetMenu(menu_two(1), "设置", "Menu_show");
  SetMenu(menu_two(2), "-", "Menu_show");
  for (int i = 1; i <= 20; ++i) {
    SetMenu(menu_set1(i), "循环播放" + std::to_string(i), "Menu_show");
    auto often = std::make_unique<forms::ControlArray<MenuItem>>(
        this, "menu_often" + std::to_string(i), std::initializer_list<int>{0});
    SetMenu((*often)(0), " ", "menu_set1(" + std::to_string(i) + ")");
    menu_often_.push_back(std::move(often));
  }
  BindLoopPlayItems();
  BindLogoMouse();

  clocksetMenu.Caption = "运行设置";
  clocksetMenu.Visible = false;
  const char* rules[] = {"字体", "调整", "隐藏", "扩展屏显示", "全部显示", "设置"};
  for (int i = 0; i <= 5; ++i) SetMenu(rules_font(i), rules[i], "clocksetMenu");
  clocksetMenu2.Caption = "显示模式";
  clocksetMenu2.Visible = false;
  for (int i = 1; i <= 5; ++i) SetMenu(rules_font2(i), rules[i], "clocksetMenu2");
  forms::On(menu_one, &forms::Control::Click, this, &Frm_workarea::menu_one_Click);
  forms::On(menu_two, &forms::Control::Click, this, &Frm_workarea::menu_two_Click);
  forms::On(rules_font, &forms::Control::Click, this, &Frm_workarea::rules_font_Click);
  forms::On(rules_font2, &forms::Control::Click, this, &Frm_workarea::rules_font2_Click);
  forms::On(menu_screen, &forms::Control::Click, this, &Frm_workarea::menu_screen_Click);
}

void Frm_workarea::Form_Load() {
  // The state the window carries starts empty with every load: the hidden labels are at their
  // design captions, and the run-time fields that live with the window (the login passed, the
  // classified sheet, the cached data-file paths, …) are cleared.
  ClearWorkAreaFields();
  rules_font(1).Checked = false;
  rules_font(3).Checked = false;
  // The window's background, the default LOGO and the notification-area icon, as the build laid them
  // into the program folder.
  const std::filesystem::path pictures = sys::ProgramFolder() / "picture";
  std::error_code missing;
  if (std::filesystem::exists(pictures / "kanban_background.bmp", missing))
    Picture = (pictures / "kanban_background.bmp").string();
  if (std::filesystem::exists(pictures / "kanban_logo.bmp", missing))
    Image1(0).Picture = (pictures / "kanban_logo.bmp").string();
  if (std::filesystem::exists(pictures / "kanban_tray.ico", missing))
    Pic1.Picture = (pictures / "kanban_tray.ico").string();
  Picture5.Visible = false;
  Image1(0).Move(80, 80);
  Left = kOffScreen;
  Top = kOffScreen;
  Height = Image1(0).Height() + kLogoMargin;
  Width = Image1(0).Width() + kLogoMargin;
}

void Frm_workarea::Form_Unload(int& /*cancel*/) {
  ClearWorkAreaFields();
  // The notification-area icon the board may have added goes with the window.
  if (mcTray) {
    mcTray->DelTrayIcon();
    mcTray.reset();
  }
}

void Frm_workarea::Form_Click() { PopupMenu(Menu_show); }

void Frm_workarea::menu_screen_Click(int index) {
  // A stop also stops a start still pending: the board would otherwise come up after it.
  if (index == 3) Timer3.Enabled = false;
  for (int i = 0; i < 4; ++i) menu_screen(i).Checked = false;
  ResumeNext([&] { SetTopmost(true); });
  menu_screen(index).Checked = true;
  ResumeNext([&] { SetHostDisplayMode(index); });
  // The host settles into the mode before it is asked again.
  sys::Sleep(kModeSettleMs);
  ResumeNext([] { forms::DoEvents(); });
  ResumeNext([&] { SetHostDisplayMode(index); });
  StoreScreenSize();
  long left = ReadWindowPosition("clockleft"), top = ReadWindowPosition("clocktop");
  if (index == 0) {
    if (rules_font(2).Caption() == "隐藏") ResumeNext([&] { PlaceOnScreen(left, top); });
    Timer3.Enabled = true;
  } else if (index == 3) {
    Left = WorkAreaScreenWidthPixels * forms::TwipsPerPixelX() - Width() - 500;
    Top = kOffScreen;
    if (menu_one(5).Caption() == "显示" || rules_font(3).Checked()) RemoveTrayIcon();
    UnloadStatusBars();
    Timer4.Enabled = false;
    State().KanbanOn = false;
    ResumeNext([] { LeaveFullScreenEverywhere(); });
    ResumeNext([] { InvalidateRibbon(); });
  }
}

void Frm_workarea::Timer1_Timer() {
  Timer1.Enabled = false;
  SetTopmost(true);
  menu_screen_Click(State().KanbanOn ? 0 : 3);
}

void Frm_workarea::Timer2_Timer() {
  Timer2.Enabled = false;
  xl::Application* app = State().HostApplication;
  double version = 0;
  std::string path;
  try {
    version = HostVersionNumber(app);
    path = HostPath(app);
  } catch (...) {
    version = 0;
  }
  // Excel 2007 or later: the manifest, then the normal display.
  if (version > 11 && !PathNamesWps(path)) {
    UpdateExcelManifest();
    menu_screen_Click(3);
    return;
  }
  // WPS: a blank workbook when the set-up program asks for one and none is open.
  try {
    if (ReadSettingsNumber(settings_value::LoadBehavior) != 1) return;
    if (ReadSettingsNumber(settings_value::wpsmbopen) != 1) return;
    if (app == nullptr || app->ActiveWorkbook() != nullptr) return;
    if (State().HostName == "WPS") {
      app->Workbooks().Add();
      if (version > 11) ApplySheetDisplaySettings();
    }
  } catch (...) {
  }
}

}  // namespace qor
