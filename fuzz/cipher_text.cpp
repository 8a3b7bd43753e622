// Stored cipher texts: arbitrary text read as a cipher text and as hexadecimal, and enciphered
// text read back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/text_cipher.h"
#include "fuzz/fuzz_input.h"
#include "platform/vb/cp936.h"

namespace {

std::string WithoutTrailingNuls(std::string text) {
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qorfuzz::ScratchFolder();  // the machine folder that holds the cipher key
  const std::string text(qorfuzz::Bytes(data, size));

  qor::CipherText(text, "read");
  qor::DecryptSettingText(text);

  qor::CipherBytes bytes;
  const std::size_t count = qor::HexTextToBytes(text, bytes);
  if (count != bytes.size()) qorfuzz::Broken("HexTextToBytes counts other bytes than it gives");
  qor::CipherBytes again;
  qor::HexTextToBytes(qor::BytesToHexText(bytes, bytes.size(), 192), again);
  if (again != bytes) qorfuzz::Broken("hexadecimal text does not read back as its bytes");

  // What is enciphered deciphers to the text as code page 936 holds it, zero fill aside.
  const std::string stored = qor::CipherTextWithKey(text, "write", "key");
  const std::string back = qor::CipherTextWithKey(stored, "read", "key");
  if (WithoutTrailingNuls(back) != WithoutTrailingNuls(vb::FromCp936(vb::ToCp936(text))))
    qorfuzz::Broken("an enciphered text does not decipher to itself");
  return 0;
}
