// The top status bar's load, background and layout pass.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/kanban/bar_captions.h"
#include "addin/kanban/bar_layout.h"
#include "addin/kanban/frm_workarea.h"
#include "addin/kanban/kanban_settings.h"
#include "addin/kanban/status_bars.h"
#include "common/resume_next.h"
#include "platform/forms/desktop.h"
#include "platform/forms/picture.h"
#include "platform/system/clock.h"
#include "platform/system/screen.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"

namespace qor {
namespace {

constexpr const char* kTopBarSection = "ScrollBarup";
constexpr long kMinBarHeight = 100;

// The primary screen's full-screen width, read again into the bars' shared copy, in twips.
long ScreenWidthTwips() {
  KanbanState& s = BoardState();
  s.ScreenWidthPixels = sys::GetSystemMetrics(sys::SM_CXFULLSCREEN);
  return s.ScreenWidthPixels * forms::TwipsPerPixelX();
}

}  // namespace

void Frm_ScrollBar_up::Form_Load() {
  KanbanState& s = BoardState();
  // The window's own values start afresh with every load.
  extendedBarWidth = 0;
  backgroundIsPicture = false;
  pressX = pressY = dragLeft = dragTop = 0;
  for (int box : {4, 5, 0}) ResumeNext([&] { Label1(box).Caption = TopBarTitle(s, box); });
  const double now = sys::Clock::Instance().Now();
  for (int box = 1; box <= 3; ++box) ResumeNext([&] { Label1(box).Caption = TopBarClockCaption(s, box, now); });
  s.ScreenWidthPixels = 0;
  barHeight = std::max<long>(s.TopBarHeight, kMinBarHeight);
  const long screenWidth = ScreenWidthTwips();
  if (Frm_workarea::Instance().rules_font(3).Checked()) {
    // The host window's left is in points: 20 twips each.
    ResumeNext([&] {
      xl::Application* app = State().HostApplication;
      if (app == nullptr) throw std::runtime_error("no host");
      Left = vb::CLng(vb::Variant(app->Left() * 20));
    });
    Height = barHeight;
    Width = screenWidth;
    Top = 0;
    extendedBarWidth = Width();
  } else {
    Move(0, 0, screenWidth, barHeight);
  }
  Picture1.BorderStyle = 0;
  Picture1.Move(0, 0, Width(), Height());
  Picture3.BorderStyle = 0;
  for (int box = 0; box <= 5; ++box) Picture4(box).BorderStyle = 0;
  ResumeNext([&] { backgroundupdate(0); });
  ResumeNext([&] { Form_Resize(); });
}

void Frm_ScrollBar_up::backgroundupdate(int /*unused*/) {
  backgroundIsPicture = false;
  long colour = 0;
  if (LoadBarBackground(Picture1, Picture3, backgroundPicture, colour)) {
    backgroundIsPicture = true;
    return;
  }
  BackColor = colour;
  Picture1.BackColor = colour;
  for (int box = 0; box <= 5; ++box) Picture4(box).BackColor = colour;
}

void Frm_ScrollBar_up::Form_Resize() {
  ResumeNext([&] { StretchBarSurface(*this, Picture1, Picture3, backgroundPicture, barHeight); });
  const long screenWidth = ScreenWidthTwips();
  // The boxes without a saved place lie apart in the order of their items: title 1 (box 4), title 2
  // (box 5), title 3 (box 0), the two dates and times (boxes 1, 2) and the weekday (box 3).
  std::vector<forms::PictureBox*> unsaved;
  for (int box : {4, 5, 0, 1, 2, 3})
    if (!LayOutBarBox(Picture4(box), Label1(box), kTopBarSection, box, Height(), screenWidth))
      unsaved.push_back(&Picture4(box));
  ResumeNext([&] { SpreadUnsavedBoxes(unsaved, screenWidth); });
}

}  // namespace qor
