#include "platform/forms/ui_driver.h"

#include "platform/forms/script_driver.h"

namespace forms {

namespace {

UiDriver*& Installed() {
  static UiDriver* driver = nullptr;
  return driver;
}

// Kept to the end of the process: a form unloaded while the process ends still finds a driver.
UiDriver& BuiltIn() {
  static auto* driver = new ScriptDriver;
  return *driver;
}

}  // namespace

UiDriver& ActiveUiDriver() {
  UiDriver* d = Installed();
  return d ? *d : BuiltIn();
}

void SetUiDriver(UiDriver* driver) { Installed() = driver; }

ScopedUiDriver::ScopedUiDriver(UiDriver& driver) : previous_(Installed()) {
  Installed() = &driver;
}

ScopedUiDriver::~ScopedUiDriver() { Installed() = previous_; }

void ReportHandlerError(const std::string& what) { ActiveUiDriver().HandlerError(what); }

}  // namespace forms
