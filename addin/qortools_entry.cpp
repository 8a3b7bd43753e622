// The entry points of libQORTools.so, in place of COM self-registration and class creation:
// register and unregister the add-in, create its class, and link the host to the library's own
// machine services.
#include <dlfcn.h>

#include <cstring>
#include <string>

#include "addin/frame/qor_tool.h"
#include "common/data_paths.h"
#include "common/settings_file.h"
#include "addin/frame/self_registration.h"
#include "addin/input/live_input_calls.h"
#include "addin/kanban/kanban_calls.h"
#include "addin/pictures/picture_calls.h"
#include "addin/records/record_store_calls.h"
#include "addin/print/print_calls.h"
#include "addin/tools/tool_calls.h"
#include "addin/mail/mail_calls.h"
#include "addin/system/system_calls.h"
#include "platform/hostapp/module_link.h"
#include "platform/xl/model/addin_host.h"

namespace {

// The path of this library file.
std::string LibraryPath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&LibraryPath), &info) == 0 || info.dli_fname == nullptr)
    return {};
  return info.dli_fname;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int DllRegisterServer() {
  try {
    std::string path = LibraryPath();
    if (path.empty()) return xl::kRegisterFailed;
    return qor::RegisterServer(path) ? xl::kSOk : xl::kRegisterFailed;
  } catch (...) {
    return xl::kRegisterFailed;
  }
}

__attribute__((visibility("default"))) int DllUnregisterServer() {
  try {
    return qor::UnregisterServer() ? xl::kSOk : xl::kRegisterFailed;
  } catch (...) {
    return xl::kRegisterFailed;
  }
}

__attribute__((visibility("default"))) xl::IAddinObject* DllCreateObject(const char* progId) {
  if (progId == nullptr || std::strcmp(progId, qor::kProgId) != 0) return nullptr;
  try {
    qor::InstallRecordStoreCalls();
    qor::InstallLiveInputCalls();
    qor::InstallToolCalls();
    qor::InstallKanbanCalls();
    qor::InstallPictureCalls();
    qor::InstallPrintCalls();
    qor::InstallMailCalls();
    qor::InstallSystemCalls();
    return new qor::QORTool();
  } catch (...) {
    return nullptr;
  }
}

__attribute__((visibility("default"))) xl::IModuleLink* DllModuleLink() {
  // The library's machine services, made on first use and kept for the life of the process.
  static hostapp::ModuleServices* services = [] {
    auto* made = new hostapp::ModuleServices();
    // A database tool beside the host opens the files of the folder the add-in works in.
    made->SetDataFolderSource([] { return qor::GetDataFolder(); });
    // A text editor beside the host reads and changes the add-in's settings file.
    made->SetSettingsAccess([](bool write, const std::string& section, const std::string& key,
                               const std::string& value) {
      vb::Variant read =
          qor::AccessIniFile(write ? "write" : "readpart", qor::SettingsFile(), section, key, write ? value : "");
      return read.IsString() ? read.AsString() : std::string();
    });
    return made;
  }();
  return services;
}

}  // extern "C"
