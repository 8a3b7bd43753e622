// Workbooks with an open password, made at test time by tests/support/encrypt_workbook.py (which
// has msoffcrypto-tool read each one back before it is used).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/temp_machine.h"

namespace qortest {

// Encrypts the workbook file plain into encrypted with password; false when that failed. changed:
// the encrypted file is changed after it was written, its integrity code left as it was.
inline bool EncryptWorkbook(const std::filesystem::path& plain, const std::filesystem::path& encrypted,
                            const std::string& password, bool changed = false) {
  const std::string script = (SourceFolder() / "tests/support/encrypt_workbook.py").string();
  const std::string command = "/usr/bin/python3 '" + script + "' '" + plain.string() + "' '" + encrypted.string() +
                              "' '" + password + "'" + (changed ? " changed" : "");
  return std::system(command.c_str()) == 0;
}

// The same with a key derivation of spins rounds (spreadsheet programs write 100,000).
inline bool EncryptWorkbookWithSpins(const std::filesystem::path& plain, const std::filesystem::path& encrypted,
                                     const std::string& password, unsigned spins) {
  const std::string script = (SourceFolder() / "tests/support/encrypt_workbook.py").string();
  const std::string command = "/usr/bin/python3 '" + script + "' '" + plain.string() + "' '" + encrypted.string() +
                              "' '" + password + "' spins=" + std::to_string(spins);
  return std::system(command.c_str()) == 0;
}

}  // namespace qortest
