/*
 * Decides whether a file is one of this system's settings files by reading it whole and checking
 * its lines one after another. A single line of the wrong shape rejects the file at once, while a
 * known section name is only noted and becomes the answer at the end. An empty file, or one with
 * only unknown sections, therefore gives false.
 */
#include "common/settings_file_kind.h"

#include <string>
#include <string_view>

#include "common/profile_file.h"
#include "common/settings_sections.h"
#include "platform/system/files.h"

namespace qor {
namespace {

// The sections the add-in and the set-up program keep in the settings file.
constexpr std::string_view kSystemSections[] = {
    settings_section::menuset,       settings_section::MainField,    settings_section::QORTools,
    settings_section::DataInputSet,  settings_section::dataallset,   settings_section::movelist,
    settings_section::InputsingleSet, settings_section::InputmanySet, settings_section::input_manydata,
    settings_section::sheetset,      settings_section::workarea,     settings_section::clocksite,
    settings_section::ScrollBar,     settings_section::ScrollBarup,  settings_section::printset,
    settings_section::printboth,     settings_section::Print,        settings_section::Colorset,
    settings_section::Colorcount,    settings_section::light_cellcol, settings_section::cellreplace,
    settings_section::cellssingle,   settings_section::cellscheck,   settings_section::cellsplit,
    settings_section::celltofile,    settings_section::Comment,      settings_section::rejectinput,
    settings_section::Serial};

std::string_view Trimmed(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  // Dropping "\r" as well lets files with CRLF line ends pass. For "  a b\r" first is 2 and the
  // last kept index 4, so the three characters "a b" remain.
  return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

bool SameAsciiName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Blanks just inside the brackets are trimmed before the comparison.
bool IsSystemSection(std::string_view name) {
  for (std::string_view section : kSystemSections)
    if (SameAsciiName(Trimmed(name), section)) return true;
  return false;
}

}  // namespace

bool IsSettingsFileOfThisSystem(const std::filesystem::path& file) {
  std::string bytes;
  if (!sys::ReadRegularFile(file, bytes, ProfileFile::kMaxFileSize)) return false;
  if (bytes.find('\0') != std::string::npos) return false;
  bool systemSection = false;
  for (std::size_t start = 0; start < bytes.size();) {
    // A last line without a newline makes find return npos, which min turns into the file's size;
    // start then moves past the end and the loop stops.
    const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
    const std::string_view line = Trimmed(std::string_view(bytes).substr(start, end - start));
    start = end + 1;
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      if (close == std::string_view::npos) return false;
      // After the first match the name lookup is skipped, but the scan goes on because a later
      // malformed line must still reject the file.
      systemSection = systemSection || IsSystemSection(line.substr(1, close - 1));
    } else if (line.find('=') == std::string_view::npos) {
      return false;
    }
  }
  return systemSection;
}

}  // namespace qor
