/*
 * Reads the machine's printer list from a text file and answers which printers exist, which is the
 * default and which has a given name. The file is read again at each query, so an edit shows at
 * the next call. Lines are parsed one by one, then the default is settled over the whole list.
 */
#include "platform/print/printers.h"

#include <fstream>

#include "platform/system/machine.h"

namespace print {
namespace {

// One line of the list: NAME, then PORT and the default mark, each after a tab.
std::optional<Printer> ReadLine(std::string line) {
  // getline strips only the line feed, so a file with CRLF endings leaves this character behind.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.empty() || line.front() == '#') return std::nullopt;
  Printer printer;
  const std::size_t nameEnd = line.find('\t');
  printer.name = line.substr(0, nameEnd);
  if (nameEnd != std::string::npos) {
    std::size_t portEnd = line.find('\t', nameEnd + 1);
    // For "Office\tLPT1\tdefault" the tabs are at 6 and 11, so the port is the 4 characters from
    // 7.
    printer.port = line.substr(nameEnd + 1, portEnd == std::string::npos ? std::string::npos : portEnd - nameEnd - 1);
    // The marks after the port, in any order.
    while (portEnd != std::string::npos) {
      const std::size_t next = line.find('\t', portEnd + 1);
      const std::string mark = line.substr(portEnd + 1, next == std::string::npos ? std::string::npos : next - portEnd - 1);
      if (mark == "default") printer.isDefault = true;
      if (mark == "nodriver") printer.noDriver = true;
      // Becomes npos after the last mark, which ends the loop; unknown marks are passed over.
      portEnd = next;
    }
  }
  if (printer.name.empty()) return std::nullopt;
  return printer;
}

// Exactly one default: the first one marked, else the first printer.
void SettleDefault(std::vector<Printer>& printers) {
  bool found = false;
  for (Printer& p : printers) {
    if (p.isDefault && found) p.isDefault = false;
    found = found || p.isDefault;
  }
  if (!found && !printers.empty()) printers.front().isDefault = true;
}

}  // namespace

std::filesystem::path PrinterListFile() { return sys::MachineFolder() / "printers.txt"; }

std::vector<Printer> InstalledPrinters() {
  std::ifstream in(PrinterListFile());
  // Only a list that cannot be opened gives the fallback printer; an empty one gives no printers,
  // and DefaultPrinter then nullopt.
  if (!in) return {Printer{kFallbackPrinter, kFallbackPort, true}};
  std::vector<Printer> printers;
  std::string line;
  while (std::getline(in, line))
    if (auto printer = ReadLine(line)) printers.push_back(*printer);
  SettleDefault(printers);
  return printers;
}

std::optional<Printer> DefaultPrinter() {
  for (const Printer& p : InstalledPrinters())
    if (p.isDefault) return p;
  return std::nullopt;
}

std::optional<Printer> FindPrinter(std::string_view name) {
  // The name must match exactly, letter case included; among duplicates the first wins.
  for (const Printer& p : InstalledPrinters())
    if (p.name == name) return p;
  return std::nullopt;
}

}  // namespace print
