#include "platform/hostapp/addin_loader.h"

#include <dlfcn.h>

#include <algorithm>

#include "platform/registry/registry.h"
#include "platform/registry/shell_object.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace hostapp {
namespace {

constexpr const char* kExcelAddins = "Software\\Microsoft\\Office\\Excel\\Addins";
constexpr const char* kWpsAddins = "Software\\Kingsoft\\Office\\ET\\Addins";

std::string ReadText(const std::string& path) {
  auto shell = reg::WshShell::Create();
  if (!shell) return {};
  auto value = shell->RegRead(path);
  if (!value || !value->IsString()) return {};
  return value->AsString();
}

// Loads a shared library into the process; null with the loader's reason when it cannot.
void* OpenLibrary(const std::string& path, std::string& error) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    error = "cannot load " + path + ": " + (why ? why : "unknown error");
  }
  return handle;
}

}  // namespace

std::vector<std::string> AddinKeys(HostProduct product) {
  if (product == HostProduct::Wps) return {std::string("HKEY_CURRENT_USER\\") + kWpsAddins};
  return {std::string("HKEY_CURRENT_USER\\") + kExcelAddins,
          std::string("HKEY_LOCAL_MACHINE\\") + kExcelAddins};
}

std::vector<std::string> StartupAddins(HostProduct product) {
  std::vector<std::string> progIds;
  auto shell = reg::WshShell::Create();
  if (!shell) return progIds;
  for (const std::string& keyPath : AddinKeys(product)) {
    auto slash = keyPath.find('\\');
    auto root = reg::RootFromName(keyPath.substr(0, slash));
    if (!root) continue;
    reg::Key key;
    if (reg::OpenKey(*root, keyPath.substr(slash + 1), key) != reg::ERROR_SUCCESS) continue;
    std::vector<std::string> names;
    reg::EnumSubkeys(key, names);
    reg::CloseKey(key);
    for (const std::string& progId : names) {
      auto behavior = shell->RegRead(keyPath + "\\" + progId + "\\LoadBehavior");
      if (!behavior || behavior->NumberOrZero() != 3) continue;
      bool known = std::any_of(progIds.begin(), progIds.end(), [&](const std::string& p) {
        return vb::LCase(p) == vb::LCase(progId);
      });
      if (!known) progIds.push_back(progId);
    }
  }
  return progIds;
}

std::string LibraryOfProgId(const std::string& progId) {
  const std::string classes = "HKEY_LOCAL_MACHINE\\Software\\Classes\\";
  std::string classId = ReadText(classes + progId + "\\CLSID\\");
  if (classId.empty()) return {};
  return ReadText(classes + "CLSID\\" + classId + "\\InprocServer32\\");
}

bool LoadAddinLibrary(const std::string& progId, const std::string& path, LoadedLibrary& loaded,
                      std::string& error) {
  void* handle = OpenLibrary(path, error);
  if (handle == nullptr) return false;
  auto create = reinterpret_cast<xl::CreateObjectEntry>(dlsym(handle, xl::kCreateObjectEntry));
  auto link = reinterpret_cast<xl::ModuleLinkEntry>(dlsym(handle, xl::kModuleLinkEntry));
  if (create == nullptr) {
    error = path + " has no entry " + xl::kCreateObjectEntry;
    return false;
  }
  xl::IAddinObject* object = create(progId.c_str());
  if (object == nullptr) {
    error = path + " cannot create " + progId;
    return false;
  }
  loaded = LoadedLibrary{progId, path, handle, object, link ? link() : nullptr};
  return true;
}

bool RunRegistrationEntry(const std::string& path, bool unregister, std::string& error) {
  void* handle = OpenLibrary(path, error);
  if (handle == nullptr) return false;
  const char* name = unregister ? xl::kUnregisterServerEntry : xl::kRegisterServerEntry;
  auto entry = reinterpret_cast<xl::RegisterServerEntry>(dlsym(handle, name));
  if (entry == nullptr) {
    error = path + " has no entry " + name;
    return false;
  }
  int result = entry();
  if (result != xl::kSOk) {
    error = std::string(name) + " in " + path + " failed with " + std::to_string(result);
    return false;
  }
  return true;
}

}  // namespace hostapp
