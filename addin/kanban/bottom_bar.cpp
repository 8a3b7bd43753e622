// The bottom status bar's load, background and layout.
#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/kanban/bar_captions.h"
#include "addin/kanban/bar_layout.h"
#include "addin/kanban/frm_workarea.h"
#include "addin/kanban/kanban_settings.h"
#include "addin/kanban/paging.h"
#include "addin/kanban/status_bars.h"
#include "common/resume_next.h"
#include "platform/forms/desktop.h"
#include "platform/forms/picture.h"
#include "platform/system/clock.h"
#include "platform/system/machine.h"
#include "platform/system/screen.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"

namespace qor {
namespace {

constexpr const char* kBarSection = "ScrollBar";
constexpr long kMinBarHeight = 1000;
constexpr long kUnsavedTop = 100;

// Character `position` (from 1) of a flag string compared with 0 as a number; a character that is
// no digit makes the comparison fail.
bool FlagIsZero(const std::string& flags, std::size_t position) {
  if (position > flags.size() || !vb::IsNumeric(vb::Variant(flags.substr(position - 1, 1))))
    throw std::invalid_argument("flag is no number");
  return flags[position - 1] == '0';
}

long ScreenWidthTwips(KanbanState& s) {
  s.ScreenWidthPixels = sys::GetSystemMetrics(sys::SM_CXFULLSCREEN);
  return s.ScreenWidthPixels * forms::TwipsPerPixelX();
}

// The caption of box n (1 to 4) by its format choice at load.
void LoadBoxCaption(Frm_ScrollBar& bar, KanbanState& s, int n) {
  const std::string& text = n == 1   ? s.DateTimeFormat1
                            : n == 2 ? s.DateTimeFormat2
                            : n == 3 ? s.WeekdayFormat
                                     : s.PageNumberFormat;
  forms::Label& label = bar.Label1(n);
  int choice = ChoiceIndex(text);
  if (choice == -1 && n == 4) {
    // A text of the user's own: the part between the first and the second "\"; none without one.
    if (text.find('\\') != std::string::npos) label.Caption = text.size() > 2 ? ChoiceText(text) : "";
    choice = 4;
  }
  if (n <= 3) ResumeNext([&] {
      if (!FlagIsZero(s.KanbanBarFlags, n + 3)) choice = -1;
    });
  if (choice < 0) {
    label.Caption = "";
    return;
  }
  const double now = sys::Clock::Instance().Now();
  if (n <= 2) label.Caption = DateTimeCaption(choice, now);
  else if (n == 3) label.Caption = WeekdayCaption(choice, now);
  else {
    if (s.BodyRows < 1) s.BodyRows = s.ScrollRows;
    const std::string pages = std::to_string(PageCount(s));
    if (choice == 0) label.Caption = "1/" + pages;
    else if (choice == 1) label.Caption = "页码：1/" + pages;
    else if (choice == 2) label.Caption = "第1页，共" + pages + "页";
  }
}

}  // namespace

void Frm_ScrollBar::Form_Load() {
  KanbanState& s = BoardState();
  ResumeNext([&] {
    if (FlagIsZero(s.KanbanBarFlags, 3)) Label1(0).Caption = s.TitleText3;
    else Label1(0).Caption = "";
  });
  for (int n = 1; n <= 4; ++n) ResumeNext([&] { LoadBoxCaption(*this, s, n); });
  Label2.Caption = s.MarqueeText;
  BarHeight = std::max<long>(s.BottomBarHeight, kMinBarHeight);
  long savedTop = kUnsavedTop;
  ResumeNext([&] { savedTop = vb::CLng(vb::Variant(vb::CDbl(vb::Variant(ReadKanbanKey(kKanbanPositionSection, "ScrollBartop", "100"))))); });
  const long screenWidth = ScreenWidthTwips(s);
  if (Frm_workarea::Instance().rules_font(3).Checked()) {
    // The host window's left is in points: 20 twips each.
    ResumeNext([&] {
      xl::Application* app = State().HostApplication;
      if (app == nullptr) throw std::runtime_error("no host");
      Left = vb::CLng(vb::Variant(app->Left() * 20));
    });
    Height = BarHeight;
    Width = screenWidth;
    Top = savedTop;
    BarWidth = Width();
  } else {
    Width = screenWidth;
    Height = BarHeight;
    Left = 0;
    Top = sys::GetSystemMetrics(sys::SM_CYSCREEN) * forms::TwipsPerPixelY() - Height();
  }
  Picture1.BorderStyle = 0;
  Picture1.Move(0, 0, Width(), Height());
  for (forms::PictureBox* box : {&Picture2, &Picture3}) box->BorderStyle = 0;
  for (int n = 0; n <= 4; ++n) Picture4(n).BorderStyle = 0;
  ResumeNext([&] { backgroundupdate(); });
  // The boxes laid out first: the marquee box is then painted at its place and in its height
  // (its refresh lays the bar out again when it shows a text).
  ResumeNext([&] { Form_Resize(); });
  ResumeNext([&] { dongtaiRefresh(); });
}

void Frm_ScrollBar::backgroundupdate() {
  HasBackgroundPicture = false;
  long colour = 0;
  if (LoadBarBackground(Picture1, Picture3, BackgroundPicture, colour)) {
    HasBackgroundPicture = true;
    return;
  }
  Picture2.Picture = "";
  BackColor = colour;
  Picture2.BackColor = colour;
  Picture1.BackColor = colour;
  for (int n = 0; n <= 4; ++n) Picture4(n).BackColor = colour;
}

void Frm_ScrollBar::Form_Resize() {
  KanbanState& s = BoardState();
  StretchBarSurface(*this, Picture1, Picture3, BackgroundPicture, BarHeight);
  s.ScreenWidthPixels = sys::GetSystemMetrics(sys::SM_CXFULLSCREEN);
  // The boxes without a saved place lie apart in the order of their items, the marquee last.
  std::vector<forms::PictureBox*> unsaved;
  for (int n = 0; n <= 4; ++n)
    if (!LayOutBox(n)) unsaved.push_back(&Picture4(n));
  const bool marqueeSaved = LayOutMarquee();
  if (!marqueeSaved) unsaved.push_back(&Picture2);
  const long screen = s.ScreenWidthPixels * forms::TwipsPerPixelX();
  ResumeNext([&] { SpreadUnsavedBoxes(unsaved, screen); });
  if (!marqueeSaved) ResumeNext([&] { BesidePageBox(screen); });
}

bool Frm_ScrollBar::LayOutBox(int n) {
  return LayOutBarBox(Picture4(n), Label1(n), kBarSection, n, Height(),
                      BoardState().ScreenWidthPixels * forms::TwipsPerPixelX());
}

void Frm_ScrollBar::BesidePageBox(long screen) {
  // Not saved, the marquee box stands centred on the bar and may lie over the page box (and the
  // page box over it): only then it goes beside the page box, right of it when it fits on the
  // screen there, else left of it. A page box elsewhere leaves it where it stands.
  forms::PictureBox& page = Picture4(4);
  const bool apart = Picture2.Top() >= page.Top() + page.Height() || page.Top() >= Picture2.Top() + Picture2.Height() ||
                     Picture2.Left() >= page.Left() + page.Width() || page.Left() >= Picture2.Left() + Picture2.Width();
  if (!page.Visible() || apart) return;
  const long right = page.Left() + page.Width() + kUnsavedTop;
  const long left = page.Left() - kUnsavedTop - Picture2.Width();
  if (right + Picture2.Width() <= screen || left < 0) Picture2.Left = right;
  else Picture2.Left = left;
}

bool Frm_ScrollBar::LayOutMarquee() {
  const long screen = BoardState().ScreenWidthPixels * forms::TwipsPerPixelX();
  long left = -100, top = -100;
  ResumeNext([&] { left = BarPosition(kBarSection, "pictureleft", 5); });
  ResumeNext([&] { top = BarPosition(kBarSection, "picturetop", 5); });
  // The box takes its height from its text in the text's own font, before its place is tested:
  // a box sized to another font cuts its text until the next marquee step.
  ResumeNext([&] { ApplyBarFont(Label2, kBarSection, 5, Picture2.BackColor()); });
  Label2.ApplyAutoSize();
  if (!Label2.Caption().empty()) Picture2.Height = Label2.Height() + 40;
  Picture2.Top = top > 0 && Height() - Picture2.Height() > top ? top : kUnsavedTop;
  const bool leftSaved = left > 0 && screen + Picture2.Width() > left;
  Picture2.Left = leftSaved ? left : (screen - Picture2.Width()) / 2;
  Picture2.Visible = !Label2.Caption().empty();
  // A width below 0 is none a box can have: the box keeps its width.
  if (BoardState().MarqueeWidth >= 0) Picture2.Width = BoardState().MarqueeWidth;
  return leftSaved;
}

}  // namespace qor
