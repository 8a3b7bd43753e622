// The registry methods of the script host's shell object ("WSCRIPT.SHELL"): values are named by
// one full path, "HKEY_CURRENT_USER\QORTools\Excelopencheck"; a path that ends in "\" names a key
// (its default value for reading and writing, the key itself for deleting). RegWrite creates
// missing keys. Every method reports failure instead of raising it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/vb/variant.h"

namespace reg {

// A shortcut made by the shell object: a desktop launcher (a freedesktop ".desktop" file) that
// starts TargetPath with the icon of IconLocation. Save writes it, replacing a launcher of that name.
class WshShortcut {
 public:
  explicit WshShortcut(std::string fullName) : fullName_(std::move(fullName)) {}
  const std::string& FullName() const { return fullName_; }
  std::string TargetPath;
  std::string IconLocation;
  // False when the file cannot be written (the old one is then left as it was).
  bool Save() const;
  // The launcher text Save writes.
  std::string LauncherText() const;

 private:
  std::string fullName_;
};

class WshShell {
 public:
  // CreateObject("WSCRIPT.SHELL"); nothing while the shell object is unavailable.
  static std::optional<WshShell> Create();
  // Tests make the shell object unavailable, so that callers take their other route.
  static void SetAvailable(bool available);

  // REG_SZ and REG_EXPAND_SZ as text, REG_DWORD as a Long (signed 32-bit), REG_BINARY as an
  // array (0 To n-1) of byte values; nothing for a missing key or value or another type.
  std::optional<vb::Variant> RegRead(std::string_view path) const;
  // type "REG_SZ" / "REG_EXPAND_SZ" (the value as text, CStr) or "REG_DWORD" (CLng); false when
  // the type is another, the value does not convert or the hive cannot be written.
  bool RegWrite(std::string_view path, const vb::Variant& value,
                std::string_view type = "REG_SZ") const;
  // Deletes the value, or for a path ending in "\" the key (which must have no subkeys).
  bool RegDelete(std::string_view path) const;
  // The shortcut object for a launcher file; a path ending in ".lnk" becomes the same name ending
  // in ".desktop", the form of this desktop.
  WshShortcut CreateShortcut(std::string_view path) const;

 private:
  WshShell() = default;
};

}  // namespace reg
