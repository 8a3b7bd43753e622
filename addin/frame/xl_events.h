// The host application event sink. It keeps the host application for its events while it exists.
#pragma once

#include "platform/xl/events.h"

namespace xl {
class Application;
}

namespace qor {

class XLEvents : public xl::AppEvents {
 public:
  // Registers with the host and, when the host's version is above 11, applies the stored sheet
  // display settings at once.
  explicit XLEvents(xl::Application* application);
  ~XLEvents() override;
  XLEvents(const XLEvents&) = delete;
  XLEvents& operator=(const XLEvents&) = delete;

  // The handlers (sheet activation, change, selection change, workbook open and before-close) come
  // with the event routing of the record, input-list and kanban tools; until then the sink takes
  // every event and does nothing.

 private:
  xl::Application* application_;
};

}  // namespace qor
