#include "platform/forms/control.h"

#include "platform/forms/form.h"
#include "platform/forms/tray.h"
#include "platform/vb/errors.h"

namespace forms {

Control::Control(Form* form, std::string name, int index)
    : form_(form), name_(std::move(name)), index_(index) {
  form_->AddControl(this);
}

Control::~Control() {
  ForgetTrayIcons(this);
  form_->RemoveControl(this);
}

std::string Control::FullName() const {
  if (index_ < 0) return name_;
  return name_ + "(" + std::to_string(index_) + ")";
}

void Control::SetFocus() {
  Control* had = form_->ActiveControl();
  if (had == this) return;
  form_->SetActiveControl(this);
  if (had) had->LostFocus.Raise();
  GotFocus.Raise();
}

void Control::Move(long left, std::optional<long> top, std::optional<long> width, std::optional<long> height) {
  Left = left;
  if (top) Top = *top;
  if (width && *width >= 0) Width = *width;
  if (height && *height >= 0) Height = *height;
}

void Control::SaveDesign() {
  PropertyOwner::SaveDesign();
  if (!designFontSaved_) designFont_ = Font;
  designFontSaved_ = true;
}

void Control::RestoreDesign() {
  PropertyOwner::RestoreDesign();
  Font = designFont_;
}

void Control::CopyPropertiesFrom(const Control& other) {
  CopyPropertyValuesFrom(other);
  Font = other.Font;
  CopyStateFrom(other);
}

void RegisterControlArray(Form* form, ControlArrayBase* array) { form->AddControlArray(array); }

void ThrowMissingElement(const std::string& name, int index) {
  throw vb::RuntimeError(340, "控件数组元素 '" + std::to_string(index) + "' 不存在 (" + name + ")");
}

void ThrowElementLoaded(const std::string& name, int index) {
  throw vb::RuntimeError(360, "对象已经加载 (" + name + "(" + std::to_string(index) + "))");
}

}  // namespace forms
