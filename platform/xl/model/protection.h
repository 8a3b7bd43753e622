// Sheet protection: what is protected, what the user may still do, and the password's hash as the
// host keeps it in its files (the password itself is not kept).
#pragma once

#include <cstdint>
#include <string_view>

namespace xl {

// The options of Worksheet.Protect, with the host's defaults.
struct ProtectOptions {
  bool drawingObjects = true;
  bool contents = true;
  bool scenarios = true;
  bool userInterfaceOnly = false;
  bool allowFormattingCells = false;
  bool allowFormattingColumns = false;
  bool allowFormattingRows = false;
  bool allowInsertingColumns = false;
  bool allowInsertingRows = false;
  bool allowInsertingHyperlinks = false;
  bool allowDeletingColumns = false;
  bool allowDeletingRows = false;
  bool allowSorting = false;
  bool allowFiltering = false;
  bool allowUsingPivotTables = false;
  bool operator==(const ProtectOptions&) const = default;
};

struct SheetProtection {
  bool on = false;
  ProtectOptions options;
  std::uint16_t passwordHash = 0;  // 0: no password
};

// The 16-bit password hash the host writes into its files (sheetProtection/@password).
std::uint16_t PasswordHash(std::string_view password);

}  // namespace xl
