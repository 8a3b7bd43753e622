// The mouse on the top bar: presses put the kanban window on top and open the bars' menus; while
// "调整" is checked the left button drags a box within the surface, or the whole bar, and saves
// where it went; a release repaints the box, or puts the bar back in its place.
#include <string>

#include "addin/kanban/bar_dragging.h"
#include "addin/kanban/frm_workarea.h"
#include "addin/kanban/kanban_settings.h"
#include "addin/kanban/status_bars.h"
#include "common/resume_next.h"
#include "platform/forms/desktop.h"
#include "platform/system/screen.h"

namespace qor {
namespace {

constexpr int kFirstTopBarItem = 6;  // PressedBarItem of box 0

}  // namespace

void Frm_ScrollBar_up::BindBarMouse() {
  forms::On(Picture4, &forms::Control::MouseDown, this, &Frm_ScrollBar_up::BoxDown);
  forms::On(Picture4, &forms::Control::MouseMove, this, &Frm_ScrollBar_up::BoxMove);
  forms::On(Picture4, &forms::Control::MouseUp, this, &Frm_ScrollBar_up::BoxUp);
  forms::On(Label1, &forms::Control::MouseDown, this, &Frm_ScrollBar_up::BoxDown);
  forms::On(Label1, &forms::Control::MouseMove, this, &Frm_ScrollBar_up::BoxMove);
  forms::On(Label1, &forms::Control::MouseUp, this, &Frm_ScrollBar_up::BoxUp);
  forms::On(Picture1, &forms::Control::MouseDown, this, &Frm_ScrollBar_up::SurfaceDown);
  forms::On(Picture1, &forms::Control::MouseMove, this, &Frm_ScrollBar_up::SurfaceMove);
  forms::On(Picture1, &forms::Control::MouseUp, this, &Frm_ScrollBar_up::SurfaceUp);
}

void Frm_ScrollBar_up::BoxDown(int n, int button, int /*shift*/, float x, float y) {
  pressX = x;
  pressY = y;
  BoardState().PressedBarItem = n + kFirstTopBarItem;
  RaiseLogoWindow();
  if (button == forms::vbRightButton) Frm_workarea::Instance().PopupMenu(Frm_workarea::Instance().clocksetMenu);
}

void Frm_ScrollBar_up::BoxMove(int n, int button, int /*shift*/, float x, float y) {
  if (!BarsAdjusting() || !OnlyLeftButton(button)) return;
  forms::PictureBox& box = Picture4(n);
  dragLeft = box.Left() - pressX + x;
  dragTop = box.Top() - pressY + y;
  const BoxPlace place =
      ClampDraggedBox(dragLeft, dragTop, box.Width(), box.Height(), Picture1.Width(), Picture1.Height(), false);
  box.Move(place.left, place.top);
  write_ScrollBar_site(n, box.Left(), box.Top());
}

void Frm_ScrollBar_up::BoxUp(int n, int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {
  ResumeNext([&] { Picture4(n).BorderStyle = 0; });
  picturefourRefresh(n);
  RaiseLogoWindow();
}

void Frm_ScrollBar_up::SurfaceDown(int button, int /*shift*/, float /*x*/, float /*y*/) {
  RaiseLogoWindow();
  if (button == forms::vbRightButton) Frm_workarea::Instance().PopupMenu(Frm_workarea::Instance().clocksetMenu2);
}

void Frm_ScrollBar_up::SurfaceMove(int button, int /*shift*/, float /*x*/, float /*y*/) {
  if (!BarsAdjusting()) return;
  // The system's move loop returns when the button comes up: the place written is the final one.
  if (OnlyLeftButton(button)) BeginSystemMove();
  write_clock_site_process(Left(), Top());
}

void Frm_ScrollBar_up::SurfaceUp(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {
  ResumeNext([&] {
    if (Frm_workarea::Instance().rules_font(3).Checked()) {
      const long left = ReadWindowPosition("ScrollBarupleft");
      const long top = ReadWindowPosition("ScrollBaruptop");
      // A width kept at load; a bar switched to the extended screen later keeps its present one.
      if (extendedBarWidth > 0) Width = extendedBarWidth;
      Top = top;
      Left = left;
    } else {
      KanbanState& s = BoardState();
      s.ScreenWidthPixels = sys::GetSystemMetrics(sys::SM_CXFULLSCREEN);
      Width = s.ScreenWidthPixels * forms::TwipsPerPixelX();
      Top = 0;
      Left = 0;
    }
    Height = barHeight;
  });
  RaiseLogoWindow();
}

void Frm_ScrollBar_up::write_clock_site_process(long left, long top) {
  WriteBarPlace(kKanbanPositionSection, "ScrollBarupleft", "ScrollBaruptop", left, top);
}

void Frm_ScrollBar_up::write_ScrollBar_site(int index, long left, long top) {
  const std::string item = std::to_string(index);
  WriteBarPlace("ScrollBarup", "pictureleft" + item, "picturetop" + item, left, top);
}

}  // namespace qor
