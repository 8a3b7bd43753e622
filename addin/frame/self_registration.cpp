/*
 * Writes and removes the registry entries that make the add-in known: class, ProgID, type library
 * and interface under the machine's classes, and the Excel add-in key under the current user.
 * RegisterServer and UnregisterServer share the key paths below, so a key added to one needs its
 * counterpart in the other. Neither undoes its work after a failure, so a false result can leave
 * part of the entries in place.
 */
#include "addin/frame/self_registration.h"

#include <vector>

#include "addin/frame/qor_tool.h"
#include "platform/registry/shell_object.h"

namespace qor {
namespace {

// The paths below are built from this one, so it must stay above them: such objects are
// initialised in the order of their definition.
const std::string kClasses = "HKEY_LOCAL_MACHINE\\Software\\Classes\\";
const std::string kClassKey = kClasses + "CLSID\\" + kClassId + "\\";
const std::string kProgIdKey = kClasses + kProgId + "\\";
const std::string kTypeLibKey = kClasses + "TypeLib\\" + kTypeLibId + "\\";
const std::string kInterfaceKey = kClasses + "Interface\\" + kDefaultInterfaceId + "\\";
const std::string kAddinKey = std::string(kExcelAddinKey) + "\\";

struct Entry {
  std::string path;  // a path ending in "\" names the key's default value
  vb::Variant value;
  const char* type;
};

}  // namespace

bool RegisterServer(const std::string& libraryPath) {
  auto shell = reg::WshShell::Create();
  if (!shell) return false;
  const std::vector<Entry> entries = {
      {kProgIdKey, kProgId, "REG_SZ"},
      {kProgIdKey + "CLSID\\", kClassId, "REG_SZ"},
      {kClassKey, kProgId, "REG_SZ"},
      {kClassKey + "InprocServer32\\", libraryPath, "REG_SZ"},
      {kClassKey + "InprocServer32\\ThreadingModel", "Apartment", "REG_SZ"},
      {kClassKey + "ProgID\\", kProgId, "REG_SZ"},
      {kClassKey + "TypeLib\\", kTypeLibId, "REG_SZ"},
      {kClassKey + "VERSION\\", "1.0", "REG_SZ"},
      {kTypeLibKey + "1.0\\", "QORTools", "REG_SZ"},
      {kTypeLibKey + "1.0\\0\\linux64\\", libraryPath, "REG_SZ"},
      {kInterfaceKey, "_QORTool", "REG_SZ"},
      {kInterfaceKey + "TypeLib\\", kTypeLibId, "REG_SZ"},
      {kAddinKey + "FriendlyName", kAddinDisplayName, "REG_SZ"},
      {kAddinKey + "Description", kAddinDescription, "REG_SZ"},
      {kAddinKey + "LoadBehavior", 3, "REG_DWORD"},
  };
  bool ok = true;
  // The call stands before ok so that && cannot skip it: after a failed write the remaining
  // entries are still tried.
  for (const Entry& e : entries) ok = shell->RegWrite(e.path, e.value, e.type) && ok;
  return ok;
}

// The type library's key 1.0\0 has no entry of its own in RegisterServer; it comes into being as
// the parent of linux64 and still needs its own deletion.
bool UnregisterServer() {
  auto shell = reg::WshShell::Create();
  if (!shell) return false;
  // Keys go deepest first: a key with subkeys cannot be deleted.
  const std::vector<std::string> keys = {
      kProgIdKey + "CLSID\\",         kProgIdKey,
      kClassKey + "InprocServer32\\", kClassKey + "ProgID\\",
      kClassKey + "TypeLib\\",        kClassKey + "VERSION\\",
      kClassKey,                      kTypeLibKey + "1.0\\0\\linux64\\",
      kTypeLibKey + "1.0\\0\\",       kTypeLibKey + "1.0\\",
      kTypeLibKey,                    kInterfaceKey + "TypeLib\\",
      kInterfaceKey,                  kAddinKey,
  };
  bool ok = true;
  for (const std::string& key : keys) ok = shell->RegDelete(key) && ok;
  return ok;
}

}  // namespace qor
