// Reading an encrypted workbook: the compound file read with libgsf, the keys and the package
// decrypted with OpenSSL's libcrypto. Part of the encryption module libQORCrypt.so, which the host
// opens the first time a workbook with an open password is opened or saved (encrypted_package.cpp).
#include "platform/xl/files/package/encrypted_package.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <pugixml.hpp>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/xl/files/package/encrypted/agile_keys.h"
#include "platform/xl/files/package/encrypted/compound_file.h"

namespace xl {
namespace {

using namespace crypt;

// ---------- the compound file ----------

using InputPtr = GObjectPtr<GsfInput>;
using InfilePtr = GObjectPtr<GsfInfile>;

bool ReadStream(GsfInfile* ole, const char* name, Bytes& out) {
  InputPtr stream(gsf_infile_child_by_name(ole, name));
  if (!stream) return false;
  const gsf_off_t size = gsf_input_size(stream.get());
  if (size < 0) return false;
  out.assign(static_cast<std::size_t>(size), '\0');
  return size == 0 ||
         gsf_input_read(stream.get(), static_cast<size_t>(size), reinterpret_cast<guint8*>(out.data())) != nullptr;
}

// ---------- the cipher ----------

// How one key is used: its hash, cipher, sizes and salt.
struct KeyParams {
  const EVP_MD* hash = nullptr;
  const EVP_CIPHER* cipher = nullptr;
  std::size_t keyBytes = 0;
  std::size_t blockSize = 0;
  std::size_t saltSize = 0;
  std::size_t hashSize = 0;
  Bytes salt;
};

Bytes Base64(const char* text) {
  const std::size_t len = std::strlen(text);
  if (len == 0 || len % 4 != 0) return {};
  Bytes out(len / 4 * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(text), static_cast<int>(len));
  if (n < 0) return {};
  // EVP_DecodeBlock counts the bytes the padding stands for.
  std::size_t pad = 0;
  for (std::size_t i = len; i > 0 && text[i - 1] == '='; --i) ++pad;
  out.resize(static_cast<std::size_t>(n) - pad);
  return out;
}

// Reads the parameters of keyData or of a password key encryptor; false when they name a hash or
// cipher that is not supported or sizes that do not fit.
bool ReadParams(const pugi::xml_node& node, KeyParams& params) {
  const std::string hash = node.attribute("hashAlgorithm").value();
  if (hash != "SHA1" && hash != "SHA256" && hash != "SHA384" && hash != "SHA512") return false;
  params.hash = EVP_get_digestbyname(hash.c_str());
  params.keyBytes = node.attribute("keyBits").as_uint() / 8;
  params.blockSize = node.attribute("blockSize").as_uint();
  params.saltSize = node.attribute("saltSize").as_uint();
  params.hashSize = node.attribute("hashSize").as_uint();
  params.salt = Base64(node.attribute("saltValue").value());
  if (std::string_view(node.attribute("cipherAlgorithm").value()) != "AES" ||
      std::string_view(node.attribute("cipherChaining").value()) != "ChainingModeCBC")
    return false;
  params.cipher = AesCbc(params.keyBytes);
  return params.hash && params.cipher && params.blockSize == 16 && params.salt.size() == params.saltSize &&
         params.saltSize > 0 && params.hashSize > 0 &&
         params.hashSize <= static_cast<std::size_t>(EVP_MD_get_size(params.hash));
}

// The password key encryptor's attributes: the encrypted verifier and the encrypted secret key.
struct PasswordEncryptor {
  KeyParams params;
  std::uint32_t spinCount = 0;
  Bytes verifierInput, verifierHash, keyValue;
};

// The integrity code a file carries (dataIntegrity): an HMAC of the EncryptedPackage stream, its key
// and its value each encrypted with the secret key.
struct Integrity {
  Bytes key, value;
};

// Reads the XML of agile encryption's EncryptionInfo; Unsupported when it names a cipher or key of
// another kind.
DecryptStatus ReadAgileInfo(const Bytes& info, KeyParams& keyData, Integrity& integrity, PasswordEncryptor& encryptor) {
  pugi::xml_document doc;
  if (!doc.load_buffer(info.data() + 8, info.size() - 8)) return DecryptStatus::Damaged;
  pugi::xml_node root = doc.child("encryption");
  if (!ReadParams(root.child("keyData"), keyData)) return DecryptStatus::Unsupported;
  // Every program that writes agile encryption writes the integrity code: a file without it was
  // changed after it was written (stripped of it so that a change goes unseen).
  pugi::xml_node data = root.child("dataIntegrity");
  if (!data) return DecryptStatus::Damaged;
  integrity.key = Base64(data.attribute("encryptedHmacKey").value());
  integrity.value = Base64(data.attribute("encryptedHmacValue").value());
  for (pugi::xml_node ke : root.child("keyEncryptors").children("keyEncryptor")) {
    if (std::string_view(ke.attribute("uri").value()) != kPasswordEncryptorUri) continue;
    pugi::xml_node key = ke.first_child();
    if (!ReadParams(key, encryptor.params)) return DecryptStatus::Unsupported;
    encryptor.spinCount = key.attribute("spinCount").as_uint();
    // Spreadsheet programs use 100,000 rounds; far more is no workbook of theirs.
    if (encryptor.spinCount > 10'000'000) return DecryptStatus::Unsupported;
    encryptor.verifierInput = Base64(key.attribute("encryptedVerifierHashInput").value());
    encryptor.verifierHash = Base64(key.attribute("encryptedVerifierHashValue").value());
    encryptor.keyValue = Base64(key.attribute("encryptedKeyValue").value());
    return DecryptStatus::Decrypted;
  }
  return DecryptStatus::Unsupported;
}

// Checks the password against the verifier and, when it is right, gives the secret key.
DecryptStatus SecretKey(const PasswordEncryptor& enc, const KeyParams& keyData, const std::string& password,
                        Bytes& secret) {
  const KeyParams& p = enc.params;
  Digest digest(p.hash);
  const Bytes h = PasswordHash(p.hash, p.salt, password, enc.spinCount);
  auto keyFor = [&](std::string_view block) { return PasswordKey(p.hash, h, block, p.keyBytes); };
  const Bytes iv = Fitted(p.salt, p.blockSize);

  Bytes input, hash;
  if (!DecryptCbc(p.cipher, keyFor(kVerifierInputBlock), iv, enc.verifierInput, input) ||
      !DecryptCbc(p.cipher, keyFor(kVerifierHashBlock), iv, enc.verifierHash, hash) || input.size() < p.saltSize ||
      hash.size() < p.hashSize)
    return DecryptStatus::Damaged;
  const Bytes expected = digest.Of(std::string_view(input).substr(0, p.saltSize));
  if (CRYPTO_memcmp(expected.data(), hash.data(), p.hashSize) != 0) return DecryptStatus::WrongPassword;
  if (!DecryptCbc(p.cipher, keyFor(kKeyValueBlock), iv, enc.keyValue, secret) || secret.size() < keyData.keyBytes)
    return DecryptStatus::Damaged;
  secret.resize(keyData.keyBytes);
  return DecryptStatus::Decrypted;
}

// Whether the EncryptedPackage stream is the one the integrity code was made of: a file changed after
// it was written fails this, though its package may still decrypt and read.
bool IntegrityHolds(const Integrity& integrity, const KeyParams& keyData, const Bytes& secret, const Bytes& stream) {
  auto iv = [&](std::string_view block) { return BlockIv(keyData.hash, keyData.salt, block, keyData.blockSize); };
  Bytes key, value;
  if (!DecryptCbc(keyData.cipher, secret, iv(kIntegrityKeyBlock), integrity.key, key) ||
      !DecryptCbc(keyData.cipher, secret, iv(kIntegrityValueBlock), integrity.value, value) ||
      key.size() < keyData.hashSize || value.size() < keyData.hashSize)
    return false;
  unsigned char code[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  const bool made = HMAC(keyData.hash, key.data(), static_cast<int>(keyData.hashSize),
                         reinterpret_cast<const unsigned char*>(stream.data()), stream.size(), code, &size) != nullptr;
  OPENSSL_cleanse(key.data(), key.size());
  return made && size >= keyData.hashSize && CRYPTO_memcmp(code, value.data(), keyData.hashSize) == 0;
}

// Decrypts EncryptedPackage: its size (8 bytes), then segments of 4096 bytes, each with its own IV.
bool DecryptPackage(const Bytes& stream, const KeyParams& keyData, const Bytes& secret, Bytes& package) {
  if (stream.size() < 8) return false;
  std::uint64_t size = 0;
  for (int i = 7; i >= 0; --i) size = (size << 8) | static_cast<unsigned char>(stream[static_cast<std::size_t>(i)]);
  const std::string_view body = std::string_view(stream).substr(8);
  if (size > body.size()) return false;
  package.clear();
  package.reserve(body.size());
  Bytes plain;
  for (std::size_t at = 0, n = 0; at < body.size() && package.size() < size; at += kSegmentSize, ++n) {
    const Bytes iv = SegmentIv(keyData.hash, keyData.salt, static_cast<std::uint32_t>(n), keyData.blockSize);
    if (!DecryptCbc(keyData.cipher, secret, iv, body.substr(at, kSegmentSize), plain)) return false;
    package += plain;
  }
  if (package.size() < size) return false;
  package.resize(size);
  return true;
}

// ---------- standard encryption ----------

// What standard encryption's EncryptionInfo gives after its version: the header (its flags, the
// cipher and its key size) and the verifier (the salt and the password's check).
struct StandardInfo {
  const EVP_CIPHER* cipher = nullptr;
  std::size_t keyBytes = 0;
  Bytes salt, verifier, verifierHash;
};

std::uint32_t Le32(std::string_view b, std::size_t at) {
  std::uint32_t n = 0;
  for (int i = 3; i >= 0; --i) n = (n << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return n;
}

const EVP_CIPHER* AesEcb(std::size_t keyBytes) {
  switch (keyBytes) {
    case 16: return EVP_aes_128_ecb();
    case 24: return EVP_aes_192_ecb();
    case 32: return EVP_aes_256_ecb();
    default: return nullptr;
  }
}

// Reads standard encryption's EncryptionInfo (after its version): Unsupported for a cipher other
// than AES with SHA-1 (RC4, a cryptographic provider of its own), Damaged when the sizes do not fit.
DecryptStatus ReadStandardInfo(std::string_view info, StandardInfo& out) {
  constexpr std::uint32_t kCryptoApi = 0x04, kExternal = 0x10, kAes = 0x20;
  constexpr std::uint32_t kSha1 = 0x8004, kAes128 = 0x660E, kAes256 = 0x6610;
  if (info.size() < 12) return DecryptStatus::Damaged;
  const std::uint32_t flags = Le32(info, 4), headerSize = Le32(info, 8);
  if (headerSize < 32 || info.size() - 12 < headerSize) return DecryptStatus::Damaged;
  const std::string_view header = info.substr(12, headerSize);
  const std::uint32_t algorithm = Le32(header, 8), hash = Le32(header, 12), keyBits = Le32(header, 16);
  if ((flags & kExternal) || !(flags & kCryptoApi) || !(flags & kAes) || algorithm < kAes128 || algorithm > kAes256 ||
      (hash != 0 && hash != kSha1))
    return DecryptStatus::Unsupported;
  out.keyBytes = keyBits / 8;
  out.cipher = AesEcb(out.keyBytes);
  if (!out.cipher) return DecryptStatus::Damaged;
  const std::string_view verifier = info.substr(12 + headerSize);
  if (verifier.size() < 4 || Le32(verifier, 0) != 16 || verifier.size() < 4 + 16 + 16 + 4 + 32)
    return DecryptStatus::Damaged;
  out.salt = Bytes(verifier.substr(4, 16));
  out.verifier = Bytes(verifier.substr(20, 16));
  out.verifierHash = Bytes(verifier.substr(40, 32));
  return DecryptStatus::Decrypted;
}

// Decrypts whole blocks in ECB mode without padding; false when the data is not whole blocks.
bool DecryptEcb(const EVP_CIPHER* cipher, std::string_view key, std::string_view data, Bytes& out) {
  return DecryptCbc(cipher, key, {}, data, out);
}

// The key of standard encryption: the salted password hashed 50,000 times with SHA-1, the hash of
// block 0, then widened to the key's size as the cryptographic provider derives a key.
DecryptStatus StandardKey(const StandardInfo& info, const std::string& password, Bytes& key) {
  Digest sha1(EVP_sha1());
  Bytes h = sha1.Of(info.salt, Utf16Le(password));
  for (std::uint32_t i = 0; i < 50'000; ++i) h = sha1.Of(LittleEndian32(i), h);
  h = sha1.Of(h, LittleEndian32(0));
  Bytes inner(64, '\x36'), outer(64, '\x5c');
  for (std::size_t i = 0; i < h.size(); ++i) inner[i] ^= h[i], outer[i] ^= h[i];
  key = sha1.Of(inner) + sha1.Of(outer);
  if (key.size() < info.keyBytes) return DecryptStatus::Unsupported;
  key.resize(info.keyBytes);
  Bytes verifier, verifierHash;
  if (!DecryptEcb(info.cipher, key, info.verifier, verifier) ||
      !DecryptEcb(info.cipher, key, info.verifierHash, verifierHash))
    return DecryptStatus::Damaged;
  const Bytes expected = sha1.Of(verifier);
  return CRYPTO_memcmp(expected.data(), verifierHash.data(), expected.size()) == 0 ? DecryptStatus::Decrypted
                                                                                   : DecryptStatus::WrongPassword;
}

// Decrypts standard encryption's EncryptedPackage: its size (8 bytes), then the package in ECB mode.
bool DecryptStandardPackage(const Bytes& stream, const StandardInfo& info, const Bytes& key, Bytes& package) {
  if (stream.size() < 8) return false;
  std::uint64_t size = 0;
  for (int i = 7; i >= 0; --i) size = (size << 8) | static_cast<unsigned char>(stream[static_cast<std::size_t>(i)]);
  std::string_view body = std::string_view(stream).substr(8);
  body = body.substr(0, body.size() - body.size() % 16);
  if (size > body.size() || !DecryptEcb(info.cipher, key, body, package)) return false;
  package.resize(size);
  return true;
}

DecryptStatus DecryptStandard(const Bytes& info, const Bytes& stream, const std::string& password, Bytes& package) {
  StandardInfo standard;
  if (DecryptStatus s = ReadStandardInfo(info, standard); s != DecryptStatus::Decrypted) return s;
  Bytes key;
  if (DecryptStatus s = StandardKey(standard, password, key); s != DecryptStatus::Decrypted) return s;
  const bool ok = DecryptStandardPackage(stream, standard, key, package);
  OPENSSL_cleanse(key.data(), key.size());
  return ok ? DecryptStatus::Decrypted : DecryptStatus::Damaged;
}

DecryptStatus DecryptAgile(const Bytes& info, const Bytes& stream, const std::string& password, Bytes& package) {
  KeyParams keyData;
  Integrity integrity;
  PasswordEncryptor encryptor;
  if (DecryptStatus s = ReadAgileInfo(info, keyData, integrity, encryptor); s != DecryptStatus::Decrypted) return s;
  // The empty password is tried before the person is asked for one; a file asking more rounds than
  // spreadsheet programs write is not derived for it, so the person waits for one derivation only.
  constexpr std::uint32_t kWrittenSpinCount = 100'000;
  if (password.empty() && encryptor.spinCount > kWrittenSpinCount) return DecryptStatus::WrongPassword;
  Bytes secret;
  if (DecryptStatus s = SecretKey(encryptor, keyData, password, secret); s != DecryptStatus::Decrypted) return s;
  // The package is read only when it is the one the integrity code was made of.
  const bool ok = IntegrityHolds(integrity, keyData, secret, stream) && DecryptPackage(stream, keyData, secret, package);
  OPENSSL_cleanse(secret.data(), secret.size());
  return ok ? DecryptStatus::Decrypted : DecryptStatus::Damaged;
}

}  // namespace

namespace {

DecryptStatus Decrypt(std::string_view file, const std::string& password, std::string& package) {
  PrepareCompoundFiles();
  InputPtr input(gsf_input_memory_new(reinterpret_cast<const guint8*>(file.data()), static_cast<gsf_off_t>(file.size()),
                                      FALSE));
  if (!input) return DecryptStatus::Damaged;
  GError* error = nullptr;
  InfilePtr ole(gsf_infile_msole_new(input.get(), &error));
  if (error) g_error_free(error);
  if (!ole) return DecryptStatus::Damaged;

  Bytes info, stream;
  if (!ReadStream(ole.get(), "EncryptionInfo", info) || !ReadStream(ole.get(), "EncryptedPackage", stream))
    return DecryptStatus::NotEncrypted;
  // The version tells the kind: 4.4 agile encryption, 2.2, 3.2 and 4.2 standard encryption; others
  // (extensible encryption, RC4 of old binary files) are not read.
  if (info.size() < 8) return DecryptStatus::Damaged;
  const auto major = static_cast<unsigned char>(info[0]) | (static_cast<unsigned char>(info[1]) << 8);
  const auto minor = static_cast<unsigned char>(info[2]) | (static_cast<unsigned char>(info[3]) << 8);
  if (major == 4 && minor == 4) return DecryptAgile(info, stream, password, package);
  if (major >= 2 && major <= 4 && minor == 2) return DecryptStandard(info, stream, password, package);
  return DecryptStatus::Unsupported;
}

}  // namespace
}  // namespace xl

extern "C" __attribute__((visibility("default"))) xl::DecryptStatus QorDecryptWorkbookPackage(
    std::string_view file, const std::string& password, std::string& package) {
  return xl::Decrypt(file, password, package);
}
