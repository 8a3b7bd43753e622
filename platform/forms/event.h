// Events of forms and controls. A control's event holds one handler, as a VB event has one
// procedure (`Command1_Click`); raising an event with no handler does nothing. No exception leaves
// a handler: it is caught and reported to the UI driver, and the caller goes on.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace forms {

// Reports an exception that escaped an event handler (the UI driver records it).
void ReportHandlerError(const std::string& what);

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event& operator=(Handler h) {
    handler_ = std::move(h);
    return *this;
  }
  explicit operator bool() const { return static_cast<bool>(handler_); }

  void Raise(Args... args) const {
    if (!handler_) return;
    Handler h = handler_;  // the handler may replace itself
    try {
      h(std::forward<Args>(args)...);
    } catch (const std::exception& e) {
      ReportHandlerError(e.what());
    } catch (...) {
      ReportHandlerError("unknown error");
    }
  }

 private:
  Handler handler_;
};

}  // namespace forms
