// Properties of forms and controls. A property reads like the VB one: `Label1.Caption = "…"`,
// `if (Check1.Value == vbChecked)`, `Text1.Text()` for its value. A property may carry a
// change hook, which is how setting Text raises Change or setting Value raises Click, as the
// Windows controls do when code changes them.
//
// Every property registers with its owner, so that the owner can keep its design state when it is
// first loaded and go back to it when it is unloaded (a reloaded form starts from its design).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace forms {

class PropertyBase {
 public:
  virtual ~PropertyBase() = default;
  virtual void SaveDesign() = 0;
  virtual void RestoreDesign() = 0;
  // Takes the value of the same property of another owner of the same kind, quietly.
  virtual void CopyFrom(const PropertyBase& other) = 0;
};

class PropertyOwner {
 public:
  // Room for the properties of a control or form at once: an array element loaded at run time
  // registers them all without growing the list step by step.
  PropertyOwner() { properties_.reserve(32); }
  PropertyOwner(const PropertyOwner&) = delete;
  PropertyOwner& operator=(const PropertyOwner&) = delete;
  virtual ~PropertyOwner() = default;

  void Register(PropertyBase* p) { properties_.push_back(p); }
  // Keeps the present values as the design state (once), and goes back to it.
  virtual void SaveDesign() {
    if (designSaved_) return;
    for (auto* p : properties_) p->SaveDesign();
    designSaved_ = true;
  }
  virtual void RestoreDesign() {
    if (!designSaved_) return;
    for (auto* p : properties_) p->RestoreDesign();
  }
  bool DesignSaved() const { return designSaved_; }
  // Takes every property value of another owner of the same kind, without running hooks.
  void CopyPropertyValuesFrom(const PropertyOwner& other) {
    for (std::size_t i = 0; i < properties_.size() && i < other.properties_.size(); ++i)
      properties_[i]->CopyFrom(*other.properties_[i]);
  }

 private:
  std::vector<PropertyBase*> properties_;
  bool designSaved_ = false;
};

template <class T>
class Property : public PropertyBase {
 public:
  // Called after the value changed, with the value before.
  using Hook = std::function<void(const T& before)>;

  Property(PropertyOwner* owner, T initial = T{}, Hook changed = {})
      : value_(std::move(initial)), changed_(std::move(changed)) {
    owner->Register(this);
  }
  Property(const Property&) = delete;

  Property& operator=(const T& v) {
    Set(v);
    return *this;
  }
  Property& operator=(const Property& other) {
    Set(other.value_);
    return *this;
  }
  template <class U>
    requires(std::is_convertible_v<U, T> &&
             !std::is_base_of_v<PropertyBase, std::remove_cvref_t<U>>)
  Property& operator=(U&& v) {
    Set(T(std::forward<U>(v)));
    return *this;
  }

  operator const T&() const { return Get(); }
  // A text property also reads as a string_view (VB's string functions take those).
  operator std::string_view() const
    requires std::is_same_v<T, std::string>
  {
    return Get();
  }
  const T& operator()() const { return Get(); }
  const T& Get() const {
    if (readHook_) readHook_(readContext_);
    return value_;
  }

  // Sets the value; the hook runs only when the value changed.
  void Set(const T& v) {
    if (v == value_) return;
    T before = std::move(value_);
    value_ = v;
    if (changed_) changed_(before);
  }
  // Replaces the change hook (a derived control hooks a property of its base).
  void SetHook(Hook changed) { changed_ = std::move(changed); }
  // Sets the value without running the hook.
  void SetQuietly(const T& v) { value_ = v; }
  // Runs before every read, with the context given: a value the owner keeps up to date on demand
  // (an AutoSize label's size follows its font, which changes without telling it).
  void SetReadHook(void (*hook)(void*), void* context) {
    readHook_ = hook;
    readContext_ = context;
  }

  template <class U>
  Property& operator+=(const U& v) {
    Set(Get() + v);
    return *this;
  }
  template <class U>
  Property& operator-=(const U& v) {
    Set(Get() - v);
    return *this;
  }

  template <class U>
  friend bool operator==(const Property& a, const U& b) { return a.Get() == b; }
  template <class U>
  friend auto operator+(const Property& a, const U& b) { return a.Get() + b; }
  template <class U>
    requires(!std::is_same_v<U, Property>)
  friend auto operator+(const U& a, const Property& b) { return a + b.Get(); }

  void SaveDesign() override { design_ = Get(); }
  void RestoreDesign() override { value_ = design_; }
  void CopyFrom(const PropertyBase& other) override {
    value_ = static_cast<const Property&>(other).value_;
  }

 private:
  T value_;
  T design_{};
  Hook changed_;
  void (*readHook_)(void*) = nullptr;
  void* readContext_ = nullptr;
};

}  // namespace forms
