#include "platform/xl/files/package/encrypted_package.h"

#include <array>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "platform/system/files.h"
#include "platform/system/program_library.h"
#include "platform/xl/files/package/compound_directory.h"

namespace xl {

namespace {

constexpr std::array<unsigned char, 8> kCompoundMagic = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// The encryption module (encrypted/) with the compound-file and cipher libraries it brings, opened
// the first time a workbook with an open password is opened or saved.
constexpr const char* kCryptModuleFile = "libQORCrypt.so";
using DecryptEntry = DecryptStatus (*)(std::string_view, const std::string&, std::string&);
using EncryptEntry = bool (*)(std::string_view, const std::string&, std::string&);

template <class Entry>
Entry CryptEntry(const char* name) {
  static void* const library = sys::OpenProgramLibrary(kCryptModuleFile);
  auto entry = reinterpret_cast<Entry>(sys::LibrarySymbol(library, name));
  if (entry == nullptr) throw std::runtime_error(std::string(kCryptModuleFile) + " has no entry point " + name);
  return entry;
}

}  // namespace

bool IsCompoundFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<char, kCompoundMagic.size()> head{};
  if (!in.read(head.data(), head.size())) return false;
  return std::memcmp(head.data(), kCompoundMagic.data(), head.size()) == 0;
}

DecryptStatus DecryptWorkbookPackage(const std::filesystem::path& file, const std::string& password,
                                     std::string& package) {
  // The file is read once: the directory checked here is the one the compound-file library reads.
  std::string bytes;
  if (!sys::ReadRegularFile(file, bytes)) return DecryptStatus::Damaged;
  CompoundDirectory directory;
  if (!ReadCompoundDirectory(bytes, directory)) return DecryptStatus::Damaged;
  static const DecryptEntry decrypt = CryptEntry<DecryptEntry>("QorDecryptWorkbookPackage");
  return decrypt(bytes, password, package);
}

bool EncryptWorkbookPackage(std::string_view package, const std::string& password, std::string& file) {
  static const EncryptEntry encrypt = CryptEntry<EncryptEntry>("QorEncryptWorkbookPackage");
  return encrypt(package, password, file);
}

}  // namespace xl
