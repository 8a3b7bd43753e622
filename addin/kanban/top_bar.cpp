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
#include "platform/xl/application.h"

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
  const std::vector<std::string> parts = vb::Split(BoardState().BarBackground, "\\");
  Picture1.Picture = "";
  Picture3.Picture = "";
  backgroundIsPicture = false;
  // No "\": the step ends here, with no colour applied.
  if (parts.size() < 2) throw std::out_of_range("no colour and picture");
  if (const std::optional<std::filesystem::path> file = BarPictureFile(parts[1])) {
    forms::LoadPicture(file->string());  // a file that is no picture ends here, nothing set
    Picture1.Picture = file->string();
    Picture3.Picture = file->string();
    SizeToPicture(Picture3);
    backgroundIsPicture = true;
    return;
  }
  Picture3.Picture = "";
  const long colour = vb::CLng(vb::Variant(vb::Val(parts[0])));
  BackColor = colour;
  Picture1.BackColor = colour;
  for (int box = 0; box <= 5; ++box) Picture4(box).BackColor = colour;
}

void Frm_ScrollBar_up::Form_Resize() {
  ResumeNext([&] {
    SizeToPicture(Picture1);
    Picture1.Move(0, 0);
    Picture1.Width = ScaleWidth() > Picture3.ScaleWidth() ? Width() : Picture3.Width();
    Picture1.Height = ScaleHeight() > Picture3.ScaleHeight() ? Height() : Picture3.Height();
    Height = barHeight;
    Picture1.Cls();
    if (!Picture1.Picture().empty())
      Picture1.PaintPicture(forms::LoadPicture(Picture1.Picture()), 0, 0, Picture1.ScaleWidth(), Picture1.ScaleHeight());
  });
  const long screenWidth = ScreenWidthTwips();
  for (int box = 0; box <= 5; ++box)
    LayOutBarBox(Picture4(box), Label1(box), kTopBarSection, box, Height(), screenWidth);
}

}  // namespace qor
