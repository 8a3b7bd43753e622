// The registry methods of the script host's shell object ("WSCRIPT.SHELL"): values are named by
// one full path, "HKEY_CURRENT_USER\QORTools\Excelopencheck"; a path that ends in "\" names a key
// (its default value for reading and writing, the key itself for deleting). RegWrite creates
// missing keys. Every method reports failure instead of raising it.
#pragma once

#include <optional>
#include <string_view>

#include "platform/vb/variant.h"

namespace reg {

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

 private:
  WshShell() = default;
};

}  // namespace reg
