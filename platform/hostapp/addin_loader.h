// Loading the add-ins the registry lists for the host, as the Windows host does: every add-in key
// with LoadBehavior 3 names a ProgID, the class registration names its library, and the library's
// entry points create the add-in object.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/xl/model/addin_host.h"

namespace hostapp {

enum class HostProduct { Excel, Wps };

// The add-in keys the host reads: for Excel the current user's and the machine's, for WPS its own.
std::vector<std::string> AddinKeys(HostProduct product);

// The ProgIDs listed with LoadBehavior 3, each once, in the order of the keys.
std::vector<std::string> StartupAddins(HostProduct product);

// The library registered for a ProgID (HKEY_LOCAL_MACHINE\Software\Classes); empty when none.
std::string LibraryOfProgId(const std::string& progId);

// A loaded add-in library with the object it created.
struct LoadedLibrary {
  std::string progId;
  std::string path;
  void* handle = nullptr;
  xl::IAddinObject* object = nullptr;
  xl::IModuleLink* link = nullptr;
};

// Opens the library and creates the object; false with a reason.
bool LoadAddinLibrary(const std::string& progId, const std::string& path, LoadedLibrary& loaded,
                      std::string& error);

// Runs a library's register or unregister entry (like regsvr32); false with a reason.
bool RunRegistrationEntry(const std::string& path, bool unregister, std::string& error);

}  // namespace hostapp
