#include "platform/forms/controls.h"

#include <algorithm>

#include "platform/forms/form.h"
#include "platform/system/clock.h"
#include "platform/vb/compare.h"
#include "platform/vb/errors.h"

namespace forms {

namespace {
constexpr int kInvalidPropertyValue = 380;

[[noreturn]] void ThrowInvalidValue() { throw vb::RuntimeError(kInvalidPropertyValue, "无效的属性值"); }
}  // namespace

Label::Label(Form* form, std::string name, int index) : Control(form, std::move(name), index) {}

TextBox::TextBox(Form* form, std::string name, int index)
    : Control(form, std::move(name), index),
      Text(this, "", [this](const std::string&) { Change.Raise(); }) {
  BackColor.SetQuietly(vbWindowBackground);
  ForeColor.SetQuietly(vbWindowText);
}

// ---- lists ----

ListControl::ListControl(Form* form, std::string name, int index)
    : Control(form, std::move(name), index),
      ListIndex(this, -1, [this](const int& before) {
        if (ListIndex() < -1 || ListIndex() >= ListCount()) {
          ListIndex.SetQuietly(before);
          ThrowInvalidValue();
        }
        ListIndexChanged();
        Click.Raise();
      }) {
  BackColor.SetQuietly(vbWindowBackground);
  ForeColor.SetQuietly(vbWindowText);
}

void ListControl::CheckIndex(int index) const {
  if (index < 0 || index >= ListCount()) ThrowInvalidValue();
}

std::string ListControl::List(int index) const {
  if (index < 0 || index >= ListCount()) return {};
  return items_[index];
}

void ListControl::SetList(int index, const std::string& text) {
  CheckIndex(index);
  items_[index] = text;
}

void ListControl::AddItem(const std::string& text, int index) {
  if (index > ListCount() || index < -1) ThrowInvalidValue();
  if (index < 0) {
    index = ListCount();
    if (Sorted()) {
      auto it = std::upper_bound(items_.begin(), items_.end(), text,
                                 [](const std::string& a, const std::string& b) {
                                   return vb::StrComp(a, b, vb::CompareMethod::Text) < 0;
                                 });
      index = static_cast<int>(it - items_.begin());
    }
  }
  items_.insert(items_.begin() + index, text);
  itemData_.insert(itemData_.begin() + index, 0);
  selected_.insert(selected_.begin() + index, false);
  newIndex_ = index;
  // The current entry keeps pointing at the same text.
  if (ListIndex() >= index) ListIndex.SetQuietly(ListIndex() + 1);
}

void ListControl::RemoveItem(int index) {
  CheckIndex(index);
  items_.erase(items_.begin() + index);
  itemData_.erase(itemData_.begin() + index);
  selected_.erase(selected_.begin() + index);
  if (ListIndex() == index) ListIndex.SetQuietly(-1);
  else if (ListIndex() > index) ListIndex.SetQuietly(ListIndex() - 1);
}

void ListControl::Clear() {
  items_.clear();
  itemData_.clear();
  selected_.clear();
  ListIndex.SetQuietly(-1);
  newIndex_ = -1;
  ListIndexChanged();
}

long ListControl::ItemData(int index) const {
  CheckIndex(index);
  return itemData_[index];
}

void ListControl::SetItemData(int index, long value) {
  CheckIndex(index);
  itemData_[index] = value;
}

int ListControl::FindItem(const std::string& text) const {
  for (int i = 0; i < ListCount(); ++i)
    if (items_[i] == text) return i;
  return -1;
}

void ListControl::SaveDesign() {
  bool first = !DesignSaved();
  Control::SaveDesign();
  if (!first) return;
  designItems_ = items_;
  designItemData_ = itemData_;
}

void ListControl::RestoreDesign() {
  Control::RestoreDesign();
  items_ = designItems_;
  itemData_ = designItemData_;
  selected_.assign(items_.size(), false);
  newIndex_ = -1;
}

void ListControl::CopyStateFrom(const Control& other) {
  const auto& o = static_cast<const ListControl&>(other);
  items_ = o.items_;
  itemData_ = o.itemData_;
  selected_.assign(items_.size(), false);
}

ComboBox::ComboBox(Form* form, std::string name, int index)
    : ListControl(form, std::move(name), index),
      Text(this, "", [this](const std::string&) {
        // Typing an entry's text makes it the current entry, without a Click.
        ListIndex.SetQuietly(FindItem(Text()));
        Change.Raise();
      }) {}

void ComboBox::ListIndexChanged() { Text.SetQuietly(List(ListIndex())); }

ListBox::ListBox(Form* form, std::string name, int index)
    : ListControl(form, std::move(name), index) {}

bool ListBox::Selected(int index) const {
  CheckIndex(index);
  if (MultiSelect() == vbMultiSelectNone && Style() != 1) return ListIndex() == index;
  return index < static_cast<int>(selected_.size()) && selected_[index];
}

void ListBox::SetSelected(int index, bool selected) {
  CheckIndex(index);
  // A list with tick boxes keeps a tick per entry, whatever its selection mode.
  if (MultiSelect() == vbMultiSelectNone && Style() != 1) {
    if (selected) ListIndex = index;
    else if (ListIndex() == index) ListIndex = -1;
    return;
  }
  if (selected_[index] == selected) return;
  selected_[index] = selected;
  ListIndex.SetQuietly(index);
  Click.Raise();
}

int ListBox::SelCount() const {
  if (MultiSelect() == vbMultiSelectNone && Style() != 1) return ListIndex() >= 0 ? 1 : 0;
  return static_cast<int>(std::count(selected_.begin(), selected_.end(), true));
}

// ---- buttons ----

CheckBox::CheckBox(Form* form, std::string name, int index)
    : Control(form, std::move(name), index), Value(this, vbUnchecked, [this](const int& before) {
        if (Value() < vbUnchecked || Value() > vbGrayed) {
          Value.SetQuietly(before);
          ThrowInvalidValue();
        }
        Click.Raise();
      }) {}

OptionButton::OptionButton(Form* form, std::string name, int index)
    : Control(form, std::move(name), index), Value(this, false, [this](const bool&) {
        if (!Value()) return;
        // The other option buttons of the same container go off.
        for (Control* c : Parent().Controls()) {
          auto* other = dynamic_cast<OptionButton*>(c);
          if (other && other != this && other->Container() == Container())
            other->Value.SetQuietly(false);
        }
        Click.Raise();
      }) {}

CommandButton::CommandButton(Form* form, std::string name, int index)
    : Control(form, std::move(name), index), Value(this, false, [this](const bool&) {
        if (!Value()) return;
        Value.SetQuietly(false);
        Click.Raise();
      }) {}

Frame::Frame(Form* form, std::string name, int index) : Control(form, std::move(name), index) {}
Image::Image(Form* form, std::string name, int index) : Control(form, std::move(name), index) {}
PictureBox::PictureBox(Form* form, std::string name, int index)
    : Control(form, std::move(name), index) {}
Shape::Shape(Form* form, std::string name, int index) : Control(form, std::move(name), index) {}

// ---- timer ----

Timer::Timer(Form* form, std::string name, int index)
    : Control(form, std::move(name), index),
      Interval(this, 0, [this](const long&) { Restart(); }) {
  Enabled.SetHook([this](const bool&) { Restart(); });
}

Timer::~Timer() { Stop(); }

void Timer::Stop() {
  if (clockId_ != 0) sys::Clock::Instance().RemoveTimer(clockId_);
  clockId_ = 0;
}

void Timer::Restart() {
  Stop();
  if (!Parent().Loaded() || !Enabled() || Interval() <= 0) return;
  clockId_ = sys::Clock::Instance().AddTimer(Interval(), [this] { Tick.Raise(); });
}

// ---- scroll bar and menu ----

ScrollBar::ScrollBar(Form* form, std::string name, int index)
    : Control(form, std::move(name), index), Value(this, 0, [this](const long& before) {
        long lo = std::min(Min(), Max()), hi = std::max(Min(), Max());
        if (Value() < lo || Value() > hi) {
          Value.SetQuietly(before);
          ThrowInvalidValue();
        }
        Change.Raise();
      }) {}

MenuItem::MenuItem(Form* form, std::string name, int index)
    : Control(form, std::move(name), index) {}

}  // namespace forms
