// The base of every control, control arrays, and the binding of a form's handlers to the events
// of its controls.
//
// A control belongs to a form and registers there under its name ("Text1", or "Command1(0)" for
// element 0 of the array Command1), so that the UI driver finds it by the name a script uses.
// Positions and sizes are in twips; colours are VB longs (system colours as &H800000nn).
#pragma once

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/forms/event.h"
#include "platform/forms/font.h"
#include "platform/forms/property.h"

namespace forms {

class Form;

// System colours as VB writes them in a control's colour properties.
inline constexpr long vbButtonFace = 0x8000000F;
inline constexpr long vbButtonShadow = 0x80000010;
inline constexpr long vbButtonText = 0x80000012;
inline constexpr long vbWindowBackground = 0x80000005;
inline constexpr long vbWindowText = 0x80000008;
inline constexpr long vbHighlight = 0x8000000D;
inline constexpr long vbHighlightText = 0x8000000E;
inline constexpr long vbGrayText = 0x80000011;

class Control : public PropertyOwner {
 public:
  Control(Form* form, std::string name, int index = -1);
  ~Control() override;

  const std::string& Name() const { return name_; }
  // The index within its control array; -1 for a control that is not part of one.
  int Index() const { return index_; }
  // "Text1" or "Command1(0)".
  std::string FullName() const;
  Form& Parent() const { return *form_; }
  // The control's class as VB names it ("CommandButton", "TextBox", …).
  virtual const char* Kind() const = 0;

  Property<long> Left{this, 0};
  Property<long> Top{this, 0};
  Property<long> Width{this, 1215};
  Property<long> Height{this, 375};
  Property<bool> Enabled{this, true};
  Property<bool> Visible{this, true};
  Property<std::string> Tag{this};
  Property<std::string> ToolTipText{this};
  Property<int> TabIndex{this, 0};
  Property<bool> TabStop{this, true};
  Property<long> BackColor{this, vbButtonFace};
  Property<long> ForeColor{this, vbButtonText};
  Property<int> MousePointer{this, 0};
  // The pointer file shown with MousePointer 99 (vbCustom); empty: none.
  Property<std::string> MouseIcon{this};
  // The frame or picture box the control lies in (its name as the form registers it); empty: the
  // form itself. Option buttons of one container form one group.
  Property<std::string> Container{this};
  ::forms::Font Font;

  Event<> Click, DblClick, Change, GotFocus, LostFocus;
  Event<int&> KeyPress;                        // KeyAscii; set to 0 to swallow the key
  Event<int&, int> KeyDown, KeyUp;             // KeyCode, Shift
  Event<int, int, float, float> MouseDown, MouseMove, MouseUp;  // Button, Shift, X, Y

  // Moves the focus here: LostFocus of the control that had it, then GotFocus of this one.
  void SetFocus();
  // Move left [, top [, width [, height]]]; one left out stays as it is. A place may be negative
  // (off the left or top edge); a negative width or height is not a size and is ignored.
  void Move(long left, std::optional<long> top = std::nullopt, std::optional<long> width = std::nullopt,
            std::optional<long> height = std::nullopt);

  void SaveDesign() override;
  void RestoreDesign() override;
  // Takes over every property of another control of the same kind (a new array element).
  void CopyPropertiesFrom(const Control& other);

  // The form calls these as it loads and unloads (a timer starts and stops with its form).
  virtual void FormLoaded() {}
  virtual void FormUnloaded() {}

 protected:
  // The kind's own copy of its non-property state (list entries and the like).
  virtual void CopyStateFrom(const Control&) {}

 private:
  Form* form_;
  std::string name_;
  int index_;
  ::forms::Font designFont_;
  bool designFontSaved_ = false;
};

// Shared part of every control array: the form unloads the elements loaded at run time.
class ControlArrayBase {
 public:
  virtual ~ControlArrayBase() = default;
  virtual void UnloadLoadedElements() = 0;
};

void RegisterControlArray(Form* form, ControlArrayBase* array);
// VB's run-time error 340 (the control array element does not exist).
[[noreturn]] void ThrowMissingElement(const std::string& name, int index);
// VB's run-time error 360 (the element is already loaded).
[[noreturn]] void ThrowElementLoaded(const std::string& name, int index);

// A control array: Command1(0), Command1(1), … Elements are made with the form; Load adds one at
// run time (with the properties of the lowest element, invisible, as VB does) and the form's
// unload removes those again.
template <class T>
class ControlArray : public ControlArrayBase {
 public:
  ControlArray(Form* form, std::string name, std::initializer_list<int> indexes)
      : form_(form), name_(std::move(name)) {
    RegisterControlArray(form, this);
    for (int i : indexes) Insert(i, std::make_unique<T>(form, name_, i), false);
  }
  // Elements first to last.
  ControlArray(Form* form, std::string name, int first, int last)
      : form_(form), name_(std::move(name)) {
    RegisterControlArray(form, this);
    for (int i = first; i <= last; ++i) Insert(i, std::make_unique<T>(form, name_, i), false);
  }

  const std::string& Name() const { return name_; }
  T& operator[](int index) const { return At(index); }
  T& operator()(int index) const { return At(index); }
  T& At(int index) const {
    const Element* e = Find(index);
    if (e == nullptr) ThrowMissingElement(name_, index);
    return *e->control;
  }
  bool Exists(int index) const { return Find(index) != nullptr; }
  int Count() const { return static_cast<int>(elements_.size()); }
  int LBound() const { return elements_.empty() ? 0 : elements_.front().index; }
  int UBound() const { return elements_.empty() ? -1 : elements_.back().index; }

  // Load Command1(index): a new element like the lowest one, invisible, with the same handlers.
  T& Load(int index) {
    if (Exists(index)) ThrowElementLoaded(name_, index);
    auto element = std::make_unique<T>(form_, name_, index);
    if (!elements_.empty()) element->CopyPropertiesFrom(*elements_.front().control);
    element->Visible.SetQuietly(false);
    element->SaveDesign();
    T& e = *element;
    Insert(index, std::move(element), true);
    for (auto& bind : binders_) bind(e);
    return e;
  }
  // Unload Command1(index): only elements loaded at run time can go.
  void Unload(int index) {
    const Element* e = Find(index);
    if (e == nullptr || !e->loaded) ThrowMissingElement(name_, index);
    const auto at = elements_.begin() + (e - elements_.data());
    std::unique_ptr<T> gone = std::move(at->control);  // goes once the list is whole again
    elements_.erase(at);
  }

  // Runs f on every element now and on every element loaded later (handler binding).
  void Bind(std::function<void(T&)> f) {
    for (std::size_t k = 0; k < elements_.size(); ++k) f(*elements_[k].control);
    binders_.push_back(std::move(f));
  }
  void ForEach(const std::function<void(T&)>& f) const {
    for (std::size_t k = 0; k < elements_.size(); ++k) f(*elements_[k].control);
  }
  std::vector<int> Indexes() const {
    std::vector<int> out;
    out.reserve(elements_.size());
    for (const Element& e : elements_) out.push_back(e.index);
    return out;
  }

  void UnloadLoadedElements() override {
    std::vector<std::unique_ptr<T>> gone;
    for (auto e = elements_.rbegin(); e != elements_.rend(); ++e)
      if (e->loaded) gone.push_back(std::move(e->control));
    std::erase_if(elements_, [](const Element& e) { return e.loaded; });
    // The last first, once the list is whole again: the form finds the controls made last at the
    // end of its list.
    for (std::unique_ptr<T>& control : gone) control.reset();
  }

 private:
  struct Element {
    int index;
    bool loaded;  // at run time, by Load
    std::unique_ptr<T> control;
  };

  // Elements are kept in index order; indexes mostly run without gaps, so the place of an index
  // is mostly its distance from the first.
  const Element* Find(int index) const {
    if (elements_.empty()) return nullptr;
    const long long at = static_cast<long long>(index) - elements_.front().index;
    if (at >= 0 && at < static_cast<long long>(elements_.size()) && elements_[at].index == index)
      return &elements_[at];
    auto it = std::lower_bound(elements_.begin(), elements_.end(), index,
                               [](const Element& e, int i) { return e.index < i; });
    return it != elements_.end() && it->index == index ? &*it : nullptr;
  }
  void Insert(int index, std::unique_ptr<T> control, bool loaded) {
    auto it = elements_.end();
    if (!elements_.empty() && elements_.back().index > index)
      it = std::lower_bound(elements_.begin(), elements_.end(), index,
                            [](const Element& e, int i) { return e.index < i; });
    elements_.insert(it, Element{index, loaded, std::move(control)});
  }

  Form* form_;
  std::string name_;
  std::vector<Element> elements_;
  std::vector<std::function<void(T&)>> binders_;
};

namespace detail {
template <class... Args, class Self, class M>
std::function<void(Args...)> MakeHandler(Self* self, M method, int index) {
  if constexpr (std::is_invocable_v<M, Self*, int, Args...>) {
    return [self, method, index](Args... a) { (self->*method)(index, std::forward<Args>(a)...); };
  } else {
    static_assert(std::is_invocable_v<M, Self*, Args...>,
                  "the handler does not take the event's arguments");
    return [self, method](Args... a) { (self->*method)(std::forward<Args>(a)...); };
  }
}
}  // namespace detail

// Binds a form's handler to an event of a control:
//   On(Command1, &Control::Click, this, &Frm_x::Command1_Click);
// For an array the handler takes the element's index first (Command1_Click(int index)); it is
// bound to every element, also to those loaded later.
template <class Ctl, class Base, class Self, class M, class... Args>
void On(Ctl& control, Event<Args...> Base::*event, Self* self, M method) {
  control.*event = detail::MakeHandler<Args...>(self, method, control.Index());
}
template <class T, class Base, class Self, class M, class... Args>
void On(ControlArray<T>& array, Event<Args...> Base::*event, Self* self, M method) {
  array.Bind([event, self, method](T& c) {
    c.*event = detail::MakeHandler<Args...>(self, method, c.Index());
  });
}

}  // namespace forms
