// The printers installed on the machine: their names, ports and which one is the default. They are
// listed in the text file "printers.txt" of the machine folder, one printer a line:
//
//   NAME<TAB>PORT[<TAB>default][<TAB>nodriver]
//
// "nodriver" marks a printer whose driver cannot serve a page setup: a sheet's page setup cannot be
// read while it is the active printer.
// Blank lines and lines starting with "#" are skipped; a line without a tab is a printer without
// a port. When no line is marked "default", the first printer is the default. A machine without
// the file (or with one that cannot be read) has one printer, kFallbackPrinter on kFallbackPort; a
// file without printer lines means a machine without printers.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace print {

struct Printer {
  std::string name;
  std::string port;
  bool isDefault = false;
  bool noDriver = false;
  bool operator==(const Printer&) const = default;
};

inline constexpr const char* kFallbackPrinter = "Generic Printer";
inline constexpr const char* kFallbackPort = "LPT1:";

// <machine folder>/printers.txt
std::filesystem::path PrinterListFile();

// The installed printers in the order of the list; exactly one of them is the default (none when
// the list is empty).
std::vector<Printer> InstalledPrinters();

// The default printer; nullopt on a machine without printers.
std::optional<Printer> DefaultPrinter();

// The installed printer of that name (exact); nullopt when there is none.
std::optional<Printer> FindPrinter(std::string_view name);

}  // namespace print
