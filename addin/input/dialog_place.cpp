/*
 * Works out where a set-up dialog appears from its stored coordinates and the screen size, gives
 * it its fixed frame and writes its place back; it also asks the host for a cell range. Screen
 * sizes are converted from pixels to twips before they are compared with dialog sizes.
 */
#include "addin/input/dialog_place.h"

#include "addin/frame/addin_state.h"
#include "addin/input/live_input_settings.h"
#include "common/resume_next.h"
#include "platform/forms/form.h"
#include "platform/system/screen.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"

namespace qor {
namespace {

long ScreenWidthTwips() { return static_cast<long>(sys::Screen().fullScreenClientWidth) * sys::Screen().twipsPerPixelX; }
long ScreenHeightTwips() { return static_cast<long>(sys::Screen().fullScreenClientHeight) * sys::Screen().twipsPerPixelY; }

// The whole number a text reads as (Val, rounded).
long Number(const std::string& text) { return vb::CLng(vb::Variant(vb::Val(text))); }

}  // namespace

long SavedOrCentredLeft(long saved, long savedOther, long dialogWidth) {
  const long screen = ScreenWidthTwips(), centred = (screen - dialogWidth) / 2;
  if (saved == -100 || savedOther == -100) return centred;
  // On a screen 28800 wide, a dialog of 6000 keeps a saved 22699, but 22700 falls back to the
  // centre, 11400. A saved 0 is centred too.
  return saved > 0 && saved < screen - dialogWidth - 100 ? saved : centred;
}

long SavedOrCentredTop(long saved, long savedOther, long dialogHeight) {
  const long screen = ScreenHeightTwips(), centred = (screen - dialogHeight) / 2;
  if (saved == -100 || savedOther == -100) return centred;
  return saved > 0 && saved < screen - dialogHeight ? saved : centred;
}

void LayFixedDialog(forms::Form& dialog, const std::string& caption, long width, long height) {
  dialog.Caption = caption;
  dialog.BorderStyle = 3;
  dialog.MinButton = false;
  dialog.MaxButton = false;
  dialog.ShowInTaskbar = false;
  dialog.SetClientSize(width, height);
}

xl::Range PickRangeInSheet(const std::string& prompt) {
  xl::Range range;
  ResumeNext([&] {
    xl::Application* host = State().HostApplication;
    if (host == nullptr) return;
    std::string current;
    // Guarded on its own, so that a selection without a readable address still opens the box, just
    // with an empty default.
    ResumeNext([&] { current = host->Selection().Address(); });
    range = host->InputBoxRange(prompt, "在Excel中选取", current);
  });
  return range;
}

void PlaceAtSavedPlace(forms::Form& dialog, const std::string& section) {
  // Both start as "not saved", so a read that fails centres the dialog in both directions.
  long left = -100, top = -100;
  ResumeNext([&] { left = Number(ReadSetting(section, "inputleft", "-100")); });
  ResumeNext([&] { top = Number(ReadSetting(section, "inputtop", "-100")); });
  // Uses the dialog's present size, so the frame must be laid out before this call.
  dialog.Left = SavedOrCentredLeft(left, top, dialog.Width());
  dialog.Top = SavedOrCentredTop(top, left, dialog.Height());
}

void SaveDialogPlace(const forms::Form& dialog, const std::string& section) {
  WriteSetting(section, "inputleft", vb::CStr(vb::Variant(static_cast<double>(dialog.Left()))));
  WriteSetting(section, "inputtop", vb::CStr(vb::Variant(static_cast<double>(dialog.Top()))));
}

}  // namespace qor
