// The board menu's "隐藏" / "显示" (the LOGO window off screen with an icon in the notification area,
// and back), its "设置", and the clicks on the icon.
#include "addin/kanban/frm_workarea.h"
#include "addin/kanban/frm_workarea_set.h"
#include "addin/kanban/kanban_settings.h"
#include "common/resume_next.h"
#include "platform/forms/desktop.h"

namespace qor {

namespace {
constexpr long kOffScreen = -5000;
constexpr const char* kHide = "隐藏";
constexpr const char* kShow = "显示";
}  // namespace

void Frm_workarea::HideLogoToTray() {
  ResumeNext([&] {
    Left = WorkAreaScreenWidthPixels * forms::TwipsPerPixelX() - Width() + kOffScreen;
    Top = kOffScreen;
  });
  AddTrayIcon();
}

void Frm_workarea::FlipLogoCaptions() {
  const std::string caption = menu_one(5).Caption() == kHide ? kShow : kHide;
  menu_one(5).Caption = caption;
  rules_font(2).Caption = caption;
  rules_font2(2).Caption = caption;
}

void Frm_workarea::menu_one_Click(int /*index*/) {
  ResumeNext([&] { SetTopmost(true); });
  StoreScreenSize();
  // The main screen's place, whatever the extended-screen check mark says.
  const long left = ReadWindowPosition("clockleft");
  const long top = ReadWindowPosition("clocktop");
  if (menu_one(5).Caption() == kHide) {
    HideLogoToTray();
  } else {
    ResumeNext([&] { PlaceOnScreen(left, top); });
    RemoveTrayIcon();
  }
  FlipLogoCaptions();
}

void Frm_workarea::menu_two_Click(int /*index*/) {
  // No paging step runs while the dialog is up; its "保存" and "关闭" restart the board.
  Timer4.Enabled = false;
  ShowKanbanSettings();
}

void Frm_workarea::mcTray_MouseClick(long button, bool dblClick) {
  if (dblClick) return;
  if (button == 1) {
    ResumeNext([&] {
      if (mcTray) mcTray->delicon();
    });
  } else if (button == 2) {
    PopupMenu(Menu_show);
  }
}

}  // namespace qor
