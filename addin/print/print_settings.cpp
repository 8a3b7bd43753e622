#include "addin/print/print_settings.h"

#include "common/settings_file.h"
#include "common/text_cipher.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace qor {
namespace {

std::string ReadKey(const char* key, const char* defaultValue) {
  return vb::CStr(AccessIniFile("readpart", SettingsFile(), kPrintSetSection, key, defaultValue));
}

}  // namespace

std::string ReadBatchPrintFlags() { return vb::Trim(ReadKey("checkvalue", kBatchPrintFlagsDefault)); }

// The password trimmed, as the settings dialog shows it: blanks around it (typed or left in the
// file) are no part of it.
std::string ReadBatchPrintPassword() {
  const std::string stored = vb::Trim(ReadKey("SPassword", ""));
  return stored.empty() ? stored : vb::Trim(DecryptSettingText(stored));
}

void WriteBatchPrintPassword(const std::string& password) {
  AccessIniFile("write", SettingsFile(), kPrintSetSection, "SPassword", CipherTextLossless(password));
}

std::string ReadPdfProgram() { return vb::Trim(ReadKey("PDFvalue", "")); }

}  // namespace qor
