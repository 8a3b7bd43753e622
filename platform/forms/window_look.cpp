#include "platform/forms/window_look.h"

#include <exception>

#include "platform/forms/controls.h"
#include "platform/forms/desktop.h"
#include "platform/forms/form.h"
#include "platform/forms/render_form.h"
#include "platform/forms/script_driver.h"

namespace forms {
namespace {

// What a person reads on a control: a label's or button's caption, a box's text.
std::string ShownText(const Control& control) {
  if (const auto* label = dynamic_cast<const Label*>(&control)) return label->Caption();
  if (const auto* text = dynamic_cast<const TextBox*>(&control)) return text->Text();
  if (const auto* button = dynamic_cast<const CommandButton*>(&control)) return button->Caption();
  if (const auto* list = dynamic_cast<const ComboBox*>(&control)) return list->Text();
  return {};
}

}  // namespace

std::string LookLine(const std::string& formName, const std::string& controlName, const Control& control) {
  const long x = TwipsPerPixelX(), y = TwipsPerPixelY();
  return OneLine("look " + formName + " " + controlName + " " + (control.Visible() ? "visible" : "hidden") + " " +
                 std::to_string(control.Left() / x) + " " + std::to_string(control.Top() / y) + " " +
                 std::to_string(control.Width() / x) + " " + std::to_string(control.Height() / y) + " " +
                 ShownText(control));
}

bool SnapshotForm(const Form& form, const std::filesystem::path& file, std::string* error) {
  try {
    RenderForm(form, file);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
  return true;
}

}  // namespace forms
