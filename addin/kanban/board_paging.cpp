// The board start (Timer3 of the work-area window) and the paging step (Timer4).
#include <string>

#include "addin/frame/addin_state.h"
#include "addin/kanban/frm_workarea.h"
#include "addin/kanban/kanban_settings.h"
#include "addin/kanban/paging.h"
#include "addin/kanban/status_bars.h"
#include "common/resume_next.h"
#include "platform/forms/desktop.h"
#include "platform/system/screen.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/window.h"

namespace qor {
namespace {

// Throws without a host, so callers must guard it: the board start skips just the scroll, while a
// paging step ends there.
void ScrollActiveWindow(long down, long up) {
  xl::Application* app = State().HostApplication;
  if (app == nullptr) throw std::runtime_error("no host");
  app->ActiveWindow().SmallScroll(down, up);
}

// Both bar conditions: the board enabled and the bar's switch on.
bool BarOn(const KanbanState& s, std::size_t barPosition) {
  return FlagOn(s.KanbanDisplayFlags, 3) && FlagOn(s.KanbanBarFlags, barPosition);
}

}  // namespace

// These metrics describe the client area of a maximized window on the primary screen, so the
// taskbar is left out. PlaceOnScreen works from the stored values and needs this call first.
void Frm_workarea::StoreScreenSize() {
  WorkAreaScreenWidthPixels = sys::GetSystemMetrics(sys::SM_CXFULLSCREEN);
  WorkAreaScreenHeightPixels = sys::GetSystemMetrics(sys::SM_CYFULLSCREEN);
}

// A place off the screen is not moved to the nearest edge: the left goes to the right-hand limit
// and the top to 0. On 1920 pixels at 15 twips, a window 3000 wide has the limit 25800, and a
// saved left of 26000 or of -50 both give 25800.
void Frm_workarea::PlaceOnScreen(long left, long top) {
  long maxLeft = WorkAreaScreenWidthPixels * forms::TwipsPerPixelX() - Width();
  long maxTop = WorkAreaScreenHeightPixels * forms::TwipsPerPixelY() - Height();
  Left = left >= 0 && left <= maxLeft ? left : maxLeft;
  Top = top >= 0 && top <= maxTop ? top : 0;
}

void Frm_workarea::AddTrayIcon() {
  ResumeNext([&] {
    mcTray = std::make_unique<cTray>();
    // The callback keeps a pointer to this window, so the tray object must not outlive it.
    mcTray->MouseClick = [this](long button, bool dblClick) { mcTray_MouseClick(button, dblClick); };
    mcTray->AddTrayIcon(Pic1);
    // Guarded on its own, so a picture that does not load still leaves the icon its tip.
    ResumeNext([&] { mcTray->SetTrayIcon(forms::LoadPicture(Pic1.Picture())); });
    mcTray->SetTrayTip(Caption());
  });
}

void Frm_workarea::RemoveTrayIcon() {
  ResumeNext([&] {
    if (mcTray) mcTray->DelTrayIcon();
  });
  // Outside the guard, so the object is dropped even when removing the icon fails.
  mcTray.reset();
}

void Frm_workarea::PlaceLogoAndTray(const std::string& displayFlags) {
  // A LOGO hidden to the tray gets its icon whatever the flags say: the icon's menu is then the
  // only way back to it.
  const bool hidden = rules_font(2).Caption() == "显示";
  if (!hidden && (!FlagOn(displayFlags, 3) || !FlagOn(displayFlags, 1))) return;
  StoreScreenSize();
  bool extended = rules_font(3).Checked();
  // The extended screen has its own pair of keys, so each mode keeps its own place.
  long x = ReadWindowPosition(extended ? "clockleft1" : "clockleft");
  long y = ReadWindowPosition(extended ? "clocktop1" : "clocktop");
  if (hidden) {
    HideLogoToTray();
  } else if (extended) {
    // Set without PlaceOnScreen, whose limits are those of the primary screen and would pull the
    // window back onto it.
    Left = x;
    Top = y;
    AddTrayIcon();
  } else {
    PlaceOnScreen(x, y);
    RemoveTrayIcon();
  }
}

// Each bar is unloaded before it is shown, so that its Form_Load runs again with the present
// settings. Flag 7 is the bottom bar's switch and flag 8 the top bar's.
void Frm_workarea::ShowBars() {
  const KanbanState& s = BoardState();
  ResumeNext([] { Frm_ScrollBar::Instance().Unload(); });
  if (BarOn(s, 7)) ResumeNext([] { Frm_ScrollBar::Instance().Show(forms::vbModeless); });
  ResumeNext([] { Frm_ScrollBar_up::Instance().Unload(); });
  if (BarOn(s, 8)) ResumeNext([] { Frm_ScrollBar_up::Instance().Show(forms::vbModeless); });
}

// Runs once per start, as it turns itself off first. Paging is stopped before the settings are
// read again and resumes only if PageSeconds is above 0.
void Frm_workarea::Timer3_Timer() {
  Timer3.Enabled = false;
  Timer4.Enabled = false;
  KanbanState& s = BoardState();
  s.LogoPicture = vb::Trim(ReadKanbanKey(kKanbanSection, "Clo_display7", ""));
  s.KanbanDisplayFlags =
      FlagsOrDefault(vb::Trim(ReadKanbanKey(kKanbanSection, "checkvalue_dowm", kDefaultDisplayFlags)), kDefaultDisplayFlags);
  ResumeNext([&] { change_clock_menu(); });
  UnloadStatusBars();
  PlaceLogoAndTray(s.KanbanDisplayFlags);
  const bool enabled = FlagOn(s.KanbanDisplayFlags, 3), loopPlay = FlagOn(s.KanbanDisplayFlags, 4);
  if (enabled && !loopPlay) ResumeNext([] { LoadKanbanSettings(); });
  if (enabled && loopPlay) {
    if (menu_set1(1).Visible()) ResumeNext([&] { openbookfile(); });
    else ResumeNext([] { LoadKanbanSettings(); });
  }
  if (s.PageSeconds > 0) {
    // Back to the first page, to match the page number set next; a failed scroll does not keep
    // paging from starting.
    ResumeNext([&] { ScrollActiveWindow(0, ScrollBackRows(s.BodyRows)); });
    s.PageNumber = 1;
    Timer4.Interval = 1000;
    label_Time.Caption = std::to_string(s.PageSeconds);
    Timer4.Enabled = true;
  }
  // PlaceLogoAndTray must run before this line, because it reads this mark to choose the screen.
  // ShowBars comes after it, and the bottom bar's Form_Load reads the mark too.
  rules_font(3).Checked = false;
  rules_font(3).Visible = s.KanbanDisplayFlags.substr(0, 1) != "0";
  ResumeNext([&] { pictureshow(s.KanbanDisplayFlags, s.LogoPicture); });
  ShowBars();
}

// The label's caption is itself the countdown. With PageSeconds 3 the ticks show 2, 1 and 0, and
// the fourth turns the page and sets 3 again. A caption that is no number counts as 0 and pages at
// once.
void Frm_workarea::Timer4_Timer() {
  Timer4.Interval = 1000;
  double left = vb::Val(label_Time.Caption());
  if (left > 0) {
    Timer4.Enabled = true;
    label_Time.Caption = std::to_string(static_cast<long>(left) - 1);
    return;
  }
  try {
    KanbanState& s = BoardState();
    PageStep step = NextPage(s, [this] { openbookfile(); });
    // If this throws, the label stays at 0 and the timer stays on, so the next tick tries a step
    // again.
    ScrollActiveWindow(step.down, step.up);
    label_Time.Caption = std::to_string(s.PageSeconds);
    if (FlagOn(s.KanbanBarFlags, 7) && FlagOn(s.KanbanDisplayFlags, 3)) {
      PageCaption caption = PageNumberCaption(s.PageNumberFormat, s.PageNumber, PageCount(s));
      Frm_ScrollBar::Instance().Label1(4).Caption = caption.text;
      // The caption can end the paging; Timer3_Timer turns the timer on again at the next board
      // start.
      if (!caption.keepPaging) Timer4.Enabled = false;
    }
    if (BarOn(s, 8)) Frm_ScrollBar_up::Instance().Timer3.Enabled = true;
  } catch (...) {
  }
}

}  // namespace qor
