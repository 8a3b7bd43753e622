#include "addin/frame/xl_events.h"

#include "addin/kanban/sheet_display_settings.h"
#include "platform/xl/application.h"

namespace qor {

XLEvents::XLEvents(xl::Application* application) : application_(application) {
  if (application_ == nullptr) return;
  application_->AddEventSink(this);
  if (application_->VersionNumber() > 11) ApplySheetDisplaySettings();
}

XLEvents::~XLEvents() {
  if (application_ != nullptr) application_->RemoveEventSink(this);
}

}  // namespace qor
