// The mouse on the bottom bar: presses open the bars' menus and remember the pressed item; while
// "调整" is checked the left button drags a box, the marquee or the whole bar and saves where it
// went; releases repaint the box and dock the bar again.
#include "addin/kanban/bar_dragging.h"

#include <cmath>
#include <string>

#include "addin/kanban/frm_workarea.h"
#include "addin/kanban/kanban_settings.h"
#include "addin/kanban/status_bars.h"
#include "common/resume_next.h"
#include "common/settings_file.h"
#include "platform/forms/desktop.h"
#include "platform/system/screen.h"
#include "platform/vb/convert.h"

namespace qor {
namespace {

// Item number of the marquee box, after the boxes 0 to 4. The layout reads the marquee's place
// back under the same number, from pictureleft5 and picturetop5, so the two must stay alike.
constexpr int kMarqueeItem = 5;

// In the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
long Rounded(double value) { return static_cast<long>(std::nearbyint(value)); }

}  // namespace

bool BarsAdjusting() { return Frm_workarea::Instance().rules_font(1).Checked(); }

void RaiseLogoWindow() { Frm_workarea::Instance().SetTopmost(true); }

// The right-hand limit is tested after the left one and wins: a box of 12000 on a surface of 10000
// ends at left -2000, not 0.
BoxPlace ClampDraggedBox(double left, double top, long boxWidth, long boxHeight, long surfaceWidth,
                         long surfaceHeight, bool marquee) {
  BoxPlace place{Rounded(left), Rounded(top)};
  if (place.left < 0) place.left = 0;
  if (place.left > surfaceWidth - boxWidth) place.left = surfaceWidth - boxWidth;
  if (place.top < 0) place.top = 0;
  if (marquee) {
    // With a surface 1000 high and a box of 400, a marquee top of 900 stays and 1001 becomes 800;
    // any other box stops at 600.
    if (place.top > surfaceHeight) place.top = surfaceHeight - boxHeight / 2;
  } else if (place.top > surfaceHeight - boxHeight) {
    place.top = surfaceHeight - boxHeight;
  }
  return place;
}

// A box and its label share their handlers, as do the marquee's box and label, so a press on the
// text acts like one on the box around it. The handlers use only the distance between the press
// point and the present point, so it does not matter which of the two reports the mouse.
void Frm_ScrollBar::BindBarMouse() {
  forms::On(Picture4, &forms::Control::MouseDown, this, &Frm_ScrollBar::BoxDown);
  forms::On(Picture4, &forms::Control::MouseMove, this, &Frm_ScrollBar::BoxMove);
  forms::On(Picture4, &forms::Control::MouseUp, this, &Frm_ScrollBar::BoxUp);
  forms::On(Label1, &forms::Control::MouseDown, this, &Frm_ScrollBar::BoxDown);
  forms::On(Label1, &forms::Control::MouseMove, this, &Frm_ScrollBar::BoxMove);
  forms::On(Label1, &forms::Control::MouseUp, this, &Frm_ScrollBar::BoxUp);
  for (forms::Control* marquee : {static_cast<forms::Control*>(&Picture2), static_cast<forms::Control*>(&Label2)}) {
    forms::On(*marquee, &forms::Control::MouseDown, this, &Frm_ScrollBar::MarqueeDown);
    forms::On(*marquee, &forms::Control::MouseMove, this, &Frm_ScrollBar::MarqueeMove);
    forms::On(*marquee, &forms::Control::MouseUp, this, &Frm_ScrollBar::MarqueeUp);
  }
  forms::On(Picture1, &forms::Control::MouseDown, this, &Frm_ScrollBar::SurfaceDown);
  forms::On(Picture1, &forms::Control::MouseMove, this, &Frm_ScrollBar::SurfaceMove);
  forms::On(Picture1, &forms::Control::MouseUp, this, &Frm_ScrollBar::SurfaceUp);
}

// The press point is kept for BoxMove, and the item is recorded before the menu opens, so that it
// is already set while the menu is up.
void Frm_ScrollBar::BoxDown(int n, int button, int /*shift*/, float x, float y) {
  MouseDownX = x;
  MouseDownY = y;
  BoardState().PressedBarItem = n;
  RaiseLogoWindow();
  if (button == forms::vbRightButton) Frm_workarea::Instance().PopupMenu(Frm_workarea::Instance().clocksetMenu);
}

// The box moves by the distance from the press point: at left 3000, pressed at 100 and now at 150,
// it goes to 3050. Its place is saved at each step of the drag, so the release has nothing left to
// write. With a second button held as well, the mask is no longer 1 and the box stays.
void Frm_ScrollBar::BoxMove(int n, int button, int /*shift*/, float x, float y) {
  if (!BarsAdjusting() || !OnlyLeftButton(button)) return;
  forms::PictureBox& box = Picture4(n);
  const BoxPlace place = ClampDraggedBox(box.Left() - MouseDownX + x, box.Top() - MouseDownY + y, box.Width(),
                                         box.Height(), Picture1.Width(), Picture1.Height(), false);
  box.Move(place.left, place.top);
  write_ScrollBar_site(n, box.Left(), box.Top());
}

void Frm_ScrollBar::BoxUp(int n, int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {
  picturefourRefresh(n);
  RaiseLogoWindow();
}

void Frm_ScrollBar::MarqueeDown(int button, int /*shift*/, float x, float y) {
  MouseDownX = x;
  MouseDownY = y;
  BoardState().PressedBarItem = kMarqueeItem;
  RaiseLogoWindow();
  // The border marks the marquee box while it is pressed; MarqueeUp takes it off again.
  Picture2.BorderStyle = 1;
  if (button == forms::vbRightButton) Frm_workarea::Instance().PopupMenu(Frm_workarea::Instance().clocksetMenu);
}

// The place is saved under the item that MarqueeDown recorded, so the press has to come before the
// move.
void Frm_ScrollBar::MarqueeMove(int button, int /*shift*/, float x, float y) {
  if (!BarsAdjusting() || !OnlyLeftButton(button)) return;
  const BoxPlace place = ClampDraggedBox(Picture2.Left() - MouseDownX + x, Picture2.Top() - MouseDownY + y,
                                         Picture2.Width(), Picture2.Height(), Picture1.Width(), Picture1.Height(), true);
  Picture2.Move(place.left, place.top);
  write_ScrollBar_site(BoardState().PressedBarItem, Picture2.Left(), Picture2.Top());
}

// When the marquee has a text, the refresh lays the whole bar out again from the settings file.
// The box stays where it was dropped because MarqueeMove has already written its place there.
void Frm_ScrollBar::MarqueeUp(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {
  Picture2.BorderStyle = 0;
  dongtaiRefresh();
}

// Neither the press point nor the pressed item is set here: a press on the bare surface leaves the
// item of the last box press in place.
void Frm_ScrollBar::SurfaceDown(int button, int /*shift*/, float /*x*/, float /*y*/) {
  RaiseLogoWindow();
  if (button == forms::vbRightButton) Frm_workarea::Instance().PopupMenu(Frm_workarea::Instance().clocksetMenu2);
}

// The bar itself is moved by the window system, so no press point is needed. Its place is written
// at each mouse move in adjust mode, whether or not a button is held.
void Frm_ScrollBar::SurfaceMove(int button, int /*shift*/, float /*x*/, float /*y*/) {
  if (!BarsAdjusting()) return;
  if (OnlyLeftButton(button)) BeginSystemMove();
  write_clock_site_process(Left(), Top());
}

// In extended-screen mode the bar goes back to the place SurfaceMove saved; otherwise it returns
// to the bottom of the primary screen, wherever it was dragged.
void Frm_ScrollBar::SurfaceUp(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {
  try {
    if (Frm_workarea::Instance().rules_font(3).Checked()) {
      // Both numbers are read before anything moves, so a value that does not convert leaves the
      // bar as it is. A text without a leading number counts as 0.
      const long left = vb::CLng(vb::Variant(vb::Val(ReadKanbanKey(kKanbanPositionSection, "ScrollBarleft", "100"))));
      const long top = vb::CLng(vb::Variant(vb::Val(ReadKanbanKey(kKanbanPositionSection, "ScrollBartop", "100"))));
      // A width kept at load; a bar switched to the extended screen later keeps its present one.
      if (BarWidth > 0) Width = BarWidth;
      Top = top;
      Left = left;
    } else {
      KanbanState& s = BoardState();
      s.ScreenWidthPixels = sys::GetSystemMetrics(sys::SM_CXFULLSCREEN);
      Width = s.ScreenWidthPixels * forms::TwipsPerPixelX();
      // SM_CYSCREEN is the full screen height, taskbar included: 1080 pixels at 15 twips make
      // 16200, so a bar 1000 high gets top 15200.
      Top = sys::GetSystemMetrics(sys::SM_CYSCREEN) * forms::TwipsPerPixelY() - Height();
      Left = 0;
    }
    Height = BarHeight;
    RaiseLogoWindow();
  } catch (...) {
  }
}

// Each key has its own guard, so a failed write of the left still lets the top be written.
void WriteBarPlace(const char* section, const std::string& leftKey, const std::string& topKey, long left, long top) {
  ResumeNext([&] { AccessIniFile("write", SettingsFile(), section, leftKey, std::to_string(left)); });
  ResumeNext([&] { AccessIniFile("write", SettingsFile(), section, topKey, std::to_string(top)); });
}

// SurfaceUp reads both keys back; Form_Load reads only the top and takes the left from the host
// window.
void Frm_ScrollBar::write_clock_site_process(long left, long top) {
  WriteBarPlace(kKanbanPositionSection, "ScrollBarleft", "ScrollBartop", left, top);
}

// Item 2 is saved as pictureleft2 and picturetop2, the names BarPosition puts together when the
// boxes are laid out.
void Frm_ScrollBar::write_ScrollBar_site(int index, long left, long top) {
  const std::string item = std::to_string(index);
  WriteBarPlace("ScrollBar", "pictureleft" + item, "picturetop" + item, left, top);
}

}  // namespace qor
