// The digest of arbitrary text and the stored password digest made from it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/md5.h"
#include "common/text_cipher.h"
#include "fuzz/fuzz_input.h"
#include "platform/vb/errors.h"

namespace {

void CheckDigestText(const std::string& digest) {
  if (digest.size() != 32 || digest.find_first_not_of("0123456789ABCDEF") != std::string::npos)
    qorfuzz::Broken("a digest is not 32 hexadecimal digits: " + digest);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(qorfuzz::Bytes(data, size));
  qor::clsMD5 md5;
  try {
    CheckDigestText(md5.DigestStrToHexStr(text));
  } catch (const vb::RuntimeError&) {
    // a text too long to digest is refused
  }
  try {
    const std::string stored = qor::HashPasswordText(text);
    if (!text.empty()) CheckDigestText(stored);
  } catch (const vb::RuntimeError&) {
  }

  // The bytes fed in two pieces give the digest of feeding them at once.
  if (size == 0) return 0;
  const std::vector<std::uint8_t> bytes(data + 1, data + size);
  const auto split = static_cast<std::int32_t>(data[0] % size);
  md5.MD5Init();
  md5.MD5Update(static_cast<std::int32_t>(bytes.size()), bytes);
  md5.MD5Final();
  const std::string whole = md5.GetValues();
  md5.MD5Init();
  md5.MD5Update(split, bytes);
  md5.MD5Update(static_cast<std::int32_t>(bytes.size()) - split,
                std::vector<std::uint8_t>(bytes.begin() + split, bytes.end()));
  md5.MD5Final();
  if (md5.GetValues() != whole) qorfuzz::Broken("a digest depends on how its bytes were fed");
  return 0;
}
