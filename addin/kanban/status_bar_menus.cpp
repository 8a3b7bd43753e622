// The bars' menus "运行设置" (rules_font) and "显示模式" (rules_font2): the font of the pressed bar
// item, the adjust mode, hiding the LOGO, the extended screen, "全部显示" and "设置". An item acts on
// a bar only while that bar is loaded, and a failing step is skipped.
#include <algorithm>
#include <cmath>
#include <functional>

#include "addin/frame/addin_state.h"
#include "addin/kanban/frm_workarea.h"
#include "addin/kanban/kanban_settings.h"
#include "addin/kanban/status_bars.h"
#include "common/resume_next.h"
#include "common/settings_file.h"
#include "platform/forms/desktop.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/pickers.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/window.h"

namespace qor {
namespace {

constexpr const char* kHide = "隐藏";
constexpr long kMinBottomBar = 1000;
constexpr long kMinTopBar = 100;

// Runs step on the bar when it is loaded; a failing step is skipped.
void OnLoadedBar(forms::Form& bar, const std::function<void()>& step) {
  if (bar.Loaded()) ResumeNext(step);
}

// The label of a pressed bar item and the bar and settings section it belongs to.
struct BarItem {
  forms::Label* label = nullptr;
  forms::Form* bar = nullptr;
  const char* section = "";
  int key = 0;
};

BarItem PressedItem(int pressed) {
  if (pressed >= 0 && pressed <= 4) {
    Frm_ScrollBar& bar = Frm_ScrollBar::Instance();
    return {&bar.Label1(pressed), &bar, "ScrollBar", pressed};
  }
  if (pressed == 5) {
    Frm_ScrollBar& bar = Frm_ScrollBar::Instance();
    return {&bar.Label2, &bar, "ScrollBar", 5};
  }
  if (pressed >= 6 && pressed <= 11) {
    Frm_ScrollBar_up& bar = Frm_ScrollBar_up::Instance();
    return {&bar.Label1(pressed - 6), &bar, "ScrollBarup", pressed - 6};
  }
  return {};
}

// MulDiv: a × b / c rounded to the nearest whole number, halves away from zero.
long MulDiv(long a, long b, long c) { return std::lround(static_cast<double>(a) * b / c); }

// The size in points of a character height of P pixels at 96 DPI, as the font dialog gives it back.
double PointsOfPixelHeight(long pixels) {
  const long c = (pixels % 4 == 2 || pixels % 4 == 3) ? 1 : 0;
  return 0.75 * pixels - c;
}

// The host window normal, moved, maximized on the monitor under its left, its window active.
void MoveHostWindow(double left) {
  xl::Application* app = State().HostApplication;
  if (app == nullptr) return;
  ResumeNext([&] { app->SetWindowState(xl::xlNormal); });
  ResumeNext([&] { app->SetLeft(left); });
  ResumeNext([&] { app->SetTop(10); });
  ResumeNext([&] { app->SetWindowState(xl::xlMaximized); });
  ResumeNext([&] { app->ActiveWindow().Activate(); });
}

}  // namespace

void Frm_workarea::rules_font_Click(int index) {
  switch (index) {
    case 0: ChooseBarItemFont(); break;
    case 1:
      rules_font(1).Checked = !rules_font(1).Checked();
      rules_font2(1).Checked = rules_font(1).Checked();
      break;
    case 2: HideOrShowLogoFromBars(); break;
    case 3: SwitchExtendedScreen(); break;
    case 4: menu_screen_Click(3); break;
    case 5: menu_two_Click(1); break;
    default: break;
  }
}

void Frm_workarea::rules_font2_Click(int index) {
  if (index >= 1 && index <= 3) rules_font_Click(index);
  else if (index == 4) menu_screen_Click(3);
  else if (index == 5) menu_two_Click(1);
}

void Frm_workarea::ChooseBarItemFont() {
  BarItem item = PressedItem(BoardState().PressedBarItem);
  if (item.label == nullptr || !item.bar->Loaded()) return;
  forms::Label& label = *item.label;
  forms::LogFontChoice asked;
  asked.face = label.Font.Name;
  asked.height = -MulDiv(static_cast<long>(std::nearbyint(label.Font.Size)), forms::ScreenDpi(), 72);
  asked.weight = label.Font.Weight();
  asked.italic = label.Font.Italic;
  asked.charset = label.Font.Charset;
  asked.color = label.ForeColor();
  asked.owner = item.bar->Name();
  asked.fixedPitchOnly = true;
  std::optional<forms::LogFontChoice> chosen = forms::ChooseFont(asked);
  if (!chosen) return;
  label.Font.Name = chosen->face;
  label.Font.Italic = chosen->italic;
  label.Font.SetWeight(chosen->weight);
  label.Font.Charset = chosen->charset;
  label.Font.Size = PointsOfPixelHeight(-chosen->height);
  label.ForeColor = chosen->color;
  const std::string k = std::to_string(item.key);
  const std::pair<std::string, std::string> keys[] = {
      {"FontName", label.Font.Name},
      {"FontItalic", label.Font.Italic ? "True" : "False"},
      {"FontWeight", std::to_string(label.Font.Weight())},
      {"FontCharset", std::to_string(label.Font.Charset)},
      {"colour", std::to_string(label.ForeColor())},
      {"size", vb::CStr(vb::Variant(label.Font.Size))},
  };
  for (const auto& [name, value] : keys) AccessIniFile("write", SettingsFile(), item.section, name + k, value);
}

void Frm_workarea::HideOrShowLogoFromBars() {
  OnLoadedBar(Frm_ScrollBar::Instance(), [] { Frm_ScrollBar::Instance().SetTopmost(true); });
  OnLoadedBar(Frm_ScrollBar_up::Instance(), [] { Frm_ScrollBar_up::Instance().SetTopmost(true); });
  StoreScreenSize();
  const bool extended = rules_font(3).Checked();
  const long x = ReadWindowPosition(extended ? "clockleft1" : "clockleft");
  const long y = ReadWindowPosition(extended ? "clocktop1" : "clocktop");
  if (rules_font(2).Caption() == kHide) {
    HideLogoToTray();
  } else if (extended) {
    // On the extended screen the icon stays.
    Left = x;
    Top = y;
  } else {
    ResumeNext([&] { PlaceOnScreen(x, y); });
    RemoveTrayIcon();
  }
  FlipLogoCaptions();
}

void Frm_workarea::SwitchExtendedScreen() {
  rules_font(3).Checked = !rules_font(3).Checked();
  rules_font2(3).Checked = rules_font(3).Checked();
  const KanbanState& s = BoardState();
  const long bottomHeight = std::max<long>(s.BottomBarHeight, kMinBottomBar);
  const long topHeight = std::max<long>(s.TopBarHeight, kMinTopBar);
  const long savedBottomTop = ReadWindowPosition("ScrollBartop");
  const long sw = WorkAreaScreenWidthPixels * forms::TwipsPerPixelX();
  const bool logoShown = rules_font(2).Caption() == kHide;
  Frm_ScrollBar& bottom = Frm_ScrollBar::Instance();
  Frm_ScrollBar_up& top = Frm_ScrollBar_up::Instance();
  // Both bars across the primary screen: the bottom one at the screen's bottom, the top one at 0.
  auto barsOnPrimary = [&] {
    OnLoadedBar(bottom, [&] {
      bottom.Move(0, forms::ScreenHeightTwips() - bottomHeight, sw, bottomHeight);
      bottom.Timer2.Enabled = true;
    });
    OnLoadedBar(top, [&] {
      top.Move(0, 0, sw, topHeight);
      top.Timer2.Enabled = true;
    });
  };
  auto logoOnExtended = [&] {
    if (!logoShown) return;
    ResumeNext([&] {
      Left = sw + ReadWindowPosition("clockleft");
      Top = ReadWindowPosition("clocktop");
    });
  };
  auto logoOnPrimary = [&] {
    if (logoShown) ResumeNext([&] { PlaceOnScreen(ReadWindowPosition("clockleft"), ReadWindowPosition("clocktop")); });
  };

  if (rules_font(3).Checked()) {
    MoveHostWindow(sw + 500);
    OnLoadedBar(bottom, [&] {
      bottom.Move(sw, savedBottomTop, sw + 1000, bottomHeight);
      bottom.Timer2.Enabled = true;
    });
    OnLoadedBar(top, [&] {
      top.Move(sw, 0, sw + 1000, topHeight);
      top.Timer2.Enabled = true;
    });
    logoOnExtended();
    xl::Application* app = State().HostApplication;
    bool reached = true;
    ResumeNext([&] { reached = app == nullptr || app->Left() >= 1; });
    if (!reached) {
      rules_font(3).Checked = false;
      rules_font2(3).Checked = false;
      forms::MsgBox("没有连接扩展屏或没有选择扩展模式\r\r如已连可先选中调整，再将文件拖动到扩展屏", forms::vbOKOnly);
      MoveHostWindow(10);
      ResumeNext([&] { menu_screen_Click(0); });
      barsOnPrimary();
      logoOnPrimary();
      RemoveTrayIcon();
    } else {
      logoOnExtended();
    }
  } else {
    MoveHostWindow(10);
    barsOnPrimary();
    logoOnPrimary();
  }
  ResumeNext([&] { SetTopmost(true); });
  OnLoadedBar(bottom, [&] { bottom.SetTopmost(true); });
  OnLoadedBar(top, [&] { top.SetTopmost(true); });
}

}  // namespace qor
