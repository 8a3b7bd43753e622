#include "common/machine_secrets.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/system/file_beside.h"
#include "platform/system/machine.h"
#include "platform/vb/cp936.h"

namespace qor {
namespace {

namespace fs = std::filesystem;

// The program's original cipher key: nine double-byte characters of code page 936.
constexpr std::uint16_t kCipherKeyCodes[9] = {0xC4AB, 0xCEAC, 0xB9A4, 0xBEDF, 0xCFE4,
                                              0xC9E8, 0xD6C3, 0xD6AE, 0xD4BF};

std::string DefaultCipherKeyText() {
  std::string ansi;
  for (std::uint16_t code : kCipherKeyCodes) {
    ansi += static_cast<char>(code >> 8);
    ansi += static_cast<char>(code & 0xFF);
  }
  return vb::FromCp936(ansi);
}

// The program's original database password.
constexpr const char* kDefaultDatabasePassword = "738QZ169";

// Writes the file readable and writable by the user only: a new file beside it of mode 0600 (so the
// secret is never in a file others can read), then renamed over the name, so a second program
// starting at the same time never sees half a file.
void CreateSecretFile(const fs::path& file, const std::string& value) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  fs::permissions(file.parent_path(), fs::perms::owner_all, fs::perm_options::replace, ec);
  // Made new beside its name (never through a link left there), closed to others before the secret
  // is written.
  sys::FileBeside aside(file);
  if (!aside.Ok() || ::fchmod(aside.Fd(), 0600) != 0) return;
  if (aside.Write(value)) aside.Commit();
}

// The value of one secret file; a missing file is created with the default value, and a file that
// cannot be read or holds nothing gives the default as well.
std::string ReadSecret(const char* name, const std::string& defaultValue) {
  const fs::path file = MachineSecretsFolder() / name;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::error_code ec;
    if (!fs::exists(file, ec)) CreateSecretFile(file, defaultValue);
    return defaultValue;
  }
  std::string value{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
  return value.empty() ? defaultValue : value;
}

}  // namespace

fs::path MachineSecretsFolder() { return sys::MachineFolder() / "secrets"; }

std::string CipherKeyText() { return ReadSecret("cipher_key", DefaultCipherKeyText()); }

std::string DatabasePasswordSetting() { return ReadSecret("database_password", kDefaultDatabasePassword); }

}  // namespace qor
