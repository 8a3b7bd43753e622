/*
 * Opens the dialog for printing several ranges once a printer is ready, and keeps its three
 * choices as a short digit string in the settings file. Reading and parsing are separate steps:
 * ReadMultiAreaPrintFlags returns the trimmed text as stored, and ParseMultiAreaPrintFlags turns
 * it into options. WriteMultiAreaPrintFlags puts the digits in the order the parser expects.
 */
#include "addin/print/multi_area_print.h"

#include "addin/print/frm_print_selectarea.h"
#include "addin/print/print_host.h"
#include "addin/print/printer_check.h"
#include "common/settings_file.h"
#include "platform/forms/constants.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"

namespace qor {
namespace {

constexpr const char* kSection = "Print";
constexpr const char* kKey = "checkPrintSselectArea";

}  // namespace

void ShowMultiAreaPrint() {
  if (!CheckPrinterReady()) return;
  try {
    if (print_tools::Host().ActiveWorksheet() == nullptr) return;
    Frm_print_selectArea dialog;
    dialog.Show(forms::vbModal);
  } catch (...) {
  }
}

MultiAreaPrintOptions ParseMultiAreaPrintFlags(const std::string& text) {
  // A missing position gives 0 and a bad character gives -1: "1" reads as {true, 0, 0}, while "13"
  // falls back to the default.
  auto digit = [&text](std::size_t at, char highest) {
    if (at >= text.size()) return 0;
    const char c = text[at];
    return c >= '0' && c <= highest ? c - '0' : -1;
  };
  const int blank = text.empty() ? -1 : digit(0, '1');
  const int source = digit(1, '2'), action = digit(2, '2');
  // One bad digit discards the whole text. The recursion ends after one step because "112" passes
  // all three checks.
  if (blank < 0 || source < 0 || action < 0) return ParseMultiAreaPrintFlags(kMultiAreaPrintFlagsDefault);
  return {blank == 1, source, action};
}

std::string ReadMultiAreaPrintFlags() {
  return vb::Trim(vb::CStr(AccessIniFile("readpart", SettingsFile(), kSection, kKey, kMultiAreaPrintFlagsDefault)));
}

void WriteMultiAreaPrintFlags(const MultiAreaPrintOptions& options) {
  AccessIniFile("write", SettingsFile(), kSection, kKey,
                std::string(options.blankRow ? "1" : "0") + std::to_string(options.source) +
                    std::to_string(options.action));
}

}  // namespace qor
