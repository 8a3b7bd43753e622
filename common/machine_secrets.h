// Secrets of the machine: the cipher key of the stored settings and the database password. They
// are kept in small files readable only by the user, under the machine folder's "secrets" folder,
// not in the program. A missing file is created with the program's original value, so the stored
// cipher texts keep their format and old connection strings keep working.
#pragma once

#include <filesystem>
#include <string>

namespace qor {

// The text the stored-setting cipher key is built from (nine Chinese characters by default).
std::string CipherKeyText();
// The password that connection strings append after ";Jet OLEDB:Database Password=".
std::string DatabasePasswordSetting();

// The folder holding the secret files: <machine folder>/secrets.
std::filesystem::path MachineSecretsFolder();

}  // namespace qor
