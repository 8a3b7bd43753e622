/*
 * Keeps the stacking order of the shown forms and a changeable table of system colours, and
 * converts between pixels and twips. Window lookups work on a front-to-back snapshot built afresh
 * from the stacking list, so the foremost match wins. That list holds plain pointers and owns no
 * form, so a form has to be taken out before it is destroyed. Sizes and DPI are asked of the
 * screen at each call, not stored.
 */
#include "platform/forms/desktop.h"

#include <algorithm>
#include <map>

#include "platform/forms/form.h"
#include "platform/system/screen.h"
#include "platform/vb/color.h"
#include "platform/vb/strings.h"

namespace forms {

namespace {

// Shown forms, back to front.
std::vector<Form*>& ZOrder() {
  // Kept to the end of the process: forms that live as long may leave it while the process ends.
  static auto* forms = new std::vector<Form*>;
  return *forms;
}

const std::map<int, long>& DefaultColors() {
  static const std::map<int, long> colors = {
      {0, vb::RGB(200, 200, 200)},   // scroll bar
      {1, vb::RGB(0, 0, 0)},         // desktop
      {2, vb::RGB(153, 180, 209)},   // active caption
      {4, vb::RGB(240, 240, 240)},   // menu
      {COLOR_WINDOW, vb::RGB(255, 255, 255)},
      {6, vb::RGB(100, 100, 100)},   // window frame
      {7, vb::RGB(0, 0, 0)},         // menu text
      {COLOR_WINDOWTEXT, vb::RGB(0, 0, 0)},
      {9, vb::RGB(0, 0, 0)},         // caption text
      {12, vb::RGB(171, 171, 171)},  // application workspace
      {COLOR_HIGHLIGHT, vb::RGB(0, 120, 215)},
      {COLOR_HIGHLIGHTTEXT, vb::RGB(255, 255, 255)},
      {COLOR_BTNFACE, vb::RGB(240, 240, 240)},
      {16, vb::RGB(160, 160, 160)},  // button shadow
      {COLOR_GRAYTEXT, vb::RGB(109, 109, 109)},
      {COLOR_BTNTEXT, vb::RGB(0, 0, 0)},
      {20, vb::RGB(255, 255, 255)},  // button highlight
      {21, vb::RGB(105, 105, 105)},  // 3D dark shadow
      {22, vb::RGB(227, 227, 227)},  // 3D light
      {23, vb::RGB(0, 0, 0)},        // tool tip text
      {24, vb::RGB(255, 255, 225)},  // tool tip background
  };
  return colors;
}

std::map<int, long>& Colors() {
  // A copy of the defaults, so changes can be undone by copying them again.
  static std::map<int, long> colors = DefaultColors();
  return colors;
}

}  // namespace

std::vector<WindowInfo> Windows() {
  std::vector<WindowInfo> out;
  auto& z = ZOrder();
  // Topmost forms come first whatever their place in the list; each pass runs backwards because
  // the list is back to front. With A, B, C and A topmost, the result is A, C, B.
  for (bool topmost : {true, false}) {
    for (auto it = z.rbegin(); it != z.rend(); ++it) {
      Form* f = *it;
      if (f->Topmost() != topmost) continue;
      out.push_back({f->Name(), f->Caption(), f->Left(), f->Top(), f->Width(), f->Height(),
                     f->Topmost(), f});
    }
  }
  return out;
}

Form* ActiveForm() {
  auto w = Windows();
  // The const can be cast away because the pointer came from the list of non-const forms.
  return w.empty() ? nullptr : const_cast<Form*>(w.front().form);
}

Form* FindShownForm(std::string_view name) {
  for (const auto& w : Windows())
    if (vb::AsciiLower(w.name) == vb::AsciiLower(name)) return const_cast<Form*>(w.form);
  return nullptr;
}

void BringToFront(Form& form) {
  // Removed first so that a form is listed once; one not yet listed is simply added.
  RemoveWindow(form);
  ZOrder().push_back(&form);
}

void RemoveWindow(Form& form) {
  auto& z = ZOrder();
  z.erase(std::remove(z.begin(), z.end(), &form), z.end());
}

long ScreenWidthTwips() {
  auto s = sys::Screen();
  return static_cast<long>(s.width) * s.twipsPerPixelX;
}

long ScreenHeightTwips() {
  auto s = sys::Screen();
  return static_cast<long>(s.height) * s.twipsPerPixelY;
}

void MoveWindow(Form& form, long left, long top, long width, long height) {
  // Takes pixels, while Form::Move takes twips: 10 pixels become 150 at 15 a pixel.
  form.Move(left * TwipsPerPixelX(), top * TwipsPerPixelY(), width * TwipsPerPixelX(), height * TwipsPerPixelY());
}

PixelRect WindowRectPixels(const Form& form) {
  // Rounds to the nearest pixel, alike on both sides of zero. At 15 twips a pixel, 23 gives 30 /
  // 15 = 2 and -23 gives -2; adding 7 to both would turn -23 into -1.
  auto pixels = [](long twips, int per) { return (twips + (twips >= 0 ? per / 2 : -per / 2)) / per; };
  return {pixels(form.Left(), TwipsPerPixelX()), pixels(form.Top(), TwipsPerPixelY()),
          pixels(form.Width(), TwipsPerPixelX()), pixels(form.Height(), TwipsPerPixelY())};
}

int TwipsPerPixelX() { return sys::Screen().twipsPerPixelX; }
int TwipsPerPixelY() { return sys::Screen().twipsPerPixelY; }
// An inch has 1440 twips, so 15 a pixel means 96 DPI. The lower bound of 1 prevents a division by
// zero.
int ScreenDpi() { return 1440 / std::max(1, TwipsPerPixelX()); }

long GetSysColor(int index) {
  auto& c = Colors();
  // Looked up with find so that asking for an unknown index, which reads as 0, adds no entry.
  auto it = c.find(index);
  return it == c.end() ? 0 : it->second;
}

void SetSysColor(int index, long color) { Colors()[index] = color; }

void ResetSysColors() { Colors() = DefaultColors(); }

long ResolveColor(long color) {
  // A system colour has the top bit set, its index in the low byte and zeros between: 0x8000000C
  // reads entry 12. Other values pass through unchanged.
  if ((color & 0x80000000L) != 0 && (color & 0x7FFFFF00L) == 0)
    return GetSysColor(static_cast<int>(color & 0xFF));
  return color;
}

}  // namespace forms
