#include "platform/forms/form.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "platform/forms/desktop.h"
#include "platform/forms/ui_driver.h"
#include "platform/forms/window_messages.h"
#include "platform/system/clock.h"

namespace forms {

namespace {

// A form event runs like a control's: an exception out of it is reported, the caller goes on.
template <class F>
void Guard(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    ReportHandlerError(e.what());
  } catch (...) {
    ReportHandlerError("unknown error");
  }
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// A standard window frame: borders of 3 pixels, a caption bar of 23 pixels.
constexpr long kBorderTwips = 45;
constexpr long kCaptionTwips = 345;

}  // namespace

Form::Form(std::string name) : name_(std::move(name)) {}

Form::~Form() {
  if (loaded_) RemoveWindow(*this);
  ForgetWindow(*this);
}

long Form::ScaleWidth() const {
  if (BorderStyle() == 0) return Width();
  return std::max(0L, Width() - 2 * kBorderTwips);
}

bool Form::HasCaptionBar() const { return BorderStyle() != 0 && (!Caption().empty() || ControlBox()); }

long Form::ScaleHeight() const {
  if (BorderStyle() == 0) return Height();
  return std::max(0L, Height() - 2 * kBorderTwips - (HasCaptionBar() ? kCaptionTwips : 0));
}

void Form::SetClientSize(long width, long height) {
  const long frameWidth = BorderStyle() == 0 ? 0 : 2 * kBorderTwips;
  const long frameHeight = BorderStyle() == 0 ? 0 : 2 * kBorderTwips + (HasCaptionBar() ? kCaptionTwips : 0);
  Move(Left(), Top(), std::max(0L, width) + frameWidth, std::max(0L, height) + frameHeight);
}

void Form::SetFormFont(const ::forms::Font& font) {
  const ::forms::Font before = Font;
  Font = font;
  for (Control* c : controls_)
    if (c->Font == before) c->Font = font;
}

void Form::AddControl(Control* c) { controls_.push_back(c); }

void Form::RemoveControl(Control* c) {
  // Searched from the end: what goes is mostly what was loaded last.
  const auto at = std::find(controls_.rbegin(), controls_.rend(), c);
  if (at != controls_.rend()) controls_.erase(std::next(at).base());
  if (activeControl_ == c) activeControl_ = nullptr;
}

Control* Form::FindControl(std::string_view name) const {
  for (Control* c : controls_)
    if (SameName(c->FullName(), name)) return c;
  return nullptr;
}

void Form::SaveDesign() {
  PropertyOwner::SaveDesign();
  if (!designFontSaved_) designFont_ = Font;
  designFontSaved_ = true;
  for (Control* c : controls_) c->SaveDesign();
}

void Form::RestoreDesign() {
  PropertyOwner::RestoreDesign();
  Font = designFont_;
  for (Control* c : controls_) c->RestoreDesign();
}

void Form::PlaceAtStart() {
  if (StartUpPosition() == vbStartUpManual) return;
  Left = (ScreenWidthTwips() - Width()) / 2;
  Top = (ScreenHeightTwips() - Height()) / 2;
}

void Form::Load() {
  if (loaded_) return;
  SaveDesign();
  loaded_ = true;
  shownSinceLoad_ = false;
  PlaceAtStart();
  if (!initialized_) {
    initialized_ = true;
    Guard([this] { Form_Initialize(); });
  }
  for (Control* c : std::vector<Control*>(controls_)) c->FormLoaded();
  Guard([this] { Form_Load(); });
}

void Form::Show(int modal) {
  if (modal == vbModal && modal_ && loaded_) {
    // Shown modally again from its own handler after hiding itself to ask something: the first
    // modal Show is still waiting, so the form only comes back and the driver goes on with it.
    visible_ = true;
    BringToFront(*this);
    Guard([this] { Form_Activate(); });
    return;
  }
  Load();
  if (!loaded_) return;  // the form unloaded itself while loading
  if (mdiParent_ != nullptr) {
    if (!mdiParent_->Visible()) mdiParent_->Show(vbModeless);
    auto& children = mdiParent_->mdiChildren_;
    children.erase(std::remove(children.begin(), children.end(), this), children.end());
    children.push_back(this);
  }
  bool wasVisible = visible_;
  visible_ = true;
  shownSinceLoad_ = true;
  BringToFront(*this);
  Guard([this] { Form_Activate(); });
  if (modal == vbModal) {
    modal_ = true;
    ActiveUiDriver().FormShown(*this, true);
    modal_ = false;
    // Whatever the driver did, a modal Show ends with the form out of sight.
    if (visible_) Hide();
  } else if (!wasVisible) {
    ActiveUiDriver().FormShown(*this, false);
  }
}

void Form::Hide() {
  Load();
  visible_ = false;
  RemoveWindow(*this);
}

bool Form::Unload(int unloadMode) {
  if (!loaded_ || unloading_) return true;
  unloading_ = true;
  int cancel = 0;
  Guard([&] { Form_QueryUnload(cancel, unloadMode); });
  if (cancel == 0) Guard([&] { Form_Unload(cancel); });
  if (cancel != 0) {
    unloading_ = false;
    return false;
  }
  while (!mdiChildren_.empty()) {
    Form* child = mdiChildren_.back();
    if (!child->Unload(vbFormMDIForm)) {
      unloading_ = false;
      return false;
    }
    mdiChildren_.erase(std::remove(mdiChildren_.begin(), mdiChildren_.end(), child), mdiChildren_.end());
  }
  if (mdiParent_ != nullptr) {
    auto& siblings = mdiParent_->mdiChildren_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  bool wasShown = shownSinceLoad_;
  visible_ = false;
  loaded_ = false;
  RemoveWindow(*this);
  for (Control* c : std::vector<Control*>(controls_)) c->FormUnloaded();
  // The arrays made last first, so that what goes lies at the end of the form's list.
  for (auto a = arrays_.rbegin(); a != arrays_.rend(); ++a) (*a)->UnloadLoadedElements();
  activeControl_ = nullptr;
  topmost_ = false;
  // The window goes, and with it what the window system kept of it.
  styleSet_ = false;
  removedMenuCommands_.clear();
  flashCount_ = 0;
  flashed_ = false;
  ForgetWindow(*this);  // its hot keys and replaced window procedure go with the window
  RestoreDesign();
  unloading_ = false;
  if (wasShown) ActiveUiDriver().FormClosed(*this);
  return true;
}

Form* Form::ActiveMdiChild() const { return mdiChildren_.empty() ? nullptr : mdiChildren_.back(); }

namespace {
constexpr long kStyleMaximizeBox = 0x10000;
constexpr long kStyleMinimizeBox = 0x20000;
constexpr long kStyleThickFrame = 0x40000;
constexpr long kStyleSysMenu = 0x80000;
constexpr long kStyleCaption = 0xC00000;
constexpr long kSystemMenuCommands[] = {0xF120, 0xF010, 0xF000, 0xF020, 0xF030, 0xF060};
}  // namespace

long Form::WindowStyleBits() const {
  if (styleSet_) return styleBits_;
  long bits = 0;
  if (BorderStyle() != 0) bits |= kStyleCaption;
  if (BorderStyle() == 2) bits |= kStyleThickFrame;
  if (ControlBox()) bits |= kStyleSysMenu;
  // A fixed dialog (and a tool window) has neither box, whatever its buttons say.
  const bool boxes = ControlBox() && (BorderStyle() == 1 || BorderStyle() == 2);
  if (boxes && MaxButton()) bits |= kStyleMaximizeBox;
  if (boxes && MinButton()) bits |= kStyleMinimizeBox;
  return bits;
}

bool Form::HasMinimizeBox() const { return (WindowStyleBits() & kStyleMinimizeBox) != 0; }
bool Form::HasMaximizeBox() const { return (WindowStyleBits() & kStyleMaximizeBox) != 0; }

bool Form::HasSystemMenuCommand(long command) const {
  if (!ControlBox()) return false;
  if (std::find(std::begin(kSystemMenuCommands), std::end(kSystemMenuCommands), command) ==
      std::end(kSystemMenuCommands))
    return false;
  return std::find(removedMenuCommands_.begin(), removedMenuCommands_.end(), command) ==
         removedMenuCommands_.end();
}

bool Form::RemoveSystemMenuCommand(long command) {
  if (!HasSystemMenuCommand(command)) return false;
  removedMenuCommands_.push_back(command);
  return true;
}

void Form::Move(long left, std::optional<long> top, std::optional<long> width, std::optional<long> height) {
  const long widthBefore = Width(), heightBefore = Height();
  moving_ = true;
  Left = left;
  if (top) Top = *top;
  if (width && *width >= 0) Width = *width;
  if (height && *height >= 0) Height = *height;
  moving_ = false;
  if (Width() != widthBefore || Height() != heightBefore) SizeChanged();
}

void Form::SizeChanged() {
  if (!loaded_ || moving_ || resizing_ || unloading_) return;
  resizing_ = true;
  Guard([this] { Form_Resize(); });
  resizing_ = false;
}

void Form::SetTopmost(bool on) {
  topmost_ = on;
  if (visible_) BringToFront(*this);
}

void Form::BeginSystemMove() {
  std::optional<WindowDrop> drop = ActiveUiDriver().DropWindow(*this);
  if (!drop) return;
  Left = drop->left * TwipsPerPixelX();
  Top = drop->top * TwipsPerPixelY();
  if (drop->milliseconds >= 0) sys::Clock::Instance().Advance(drop->milliseconds);
  moveReleasePending_ = true;
}

namespace {
// A pop-up menu was shown since the last press. The menu tracks the mouse: shown from a MouseDown
// it takes that button's release, which then reaches no control (TakeMoveRelease says so once, for
// the form of the pressed control whichever form the menu belongs to; a press asks it first, so
// that nothing taken before is left over).
bool popupTookRelease = false;
}  // namespace

bool Form::TakeMoveRelease() {
  const bool pending = moveReleasePending_ || popupTookRelease;
  moveReleasePending_ = false;
  popupTookRelease = false;
  return pending;
}

void Form::PopupMenu(MenuItem& menu) {
  popupTookRelease = true;
  MenuItem* chosen = ActiveUiDriver().PopupMenu(*this, menu);
  if (chosen && chosen->Enabled()) chosen->Click.Raise();
}

}  // namespace forms
