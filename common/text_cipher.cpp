#include "common/text_cipher.h"

#include <algorithm>
#include <cstdlib>

#include "common/machine_secrets.h"
#include "common/md5.h"
#include "common/rijndael.h"
#include "platform/vb/convert.h"
#include "platform/vb/cp936.h"
#include "platform/vb/strings.h"
#include "platform/vb/utf8.h"

namespace qor {
namespace {

constexpr std::size_t kKeyBytes = 32;
constexpr std::int32_t kKeyBits = 128;
constexpr std::size_t kHexGroupSize = 192;

// The one cipher instance of the process (per thread, so that no two calls share a schedule).
cRijndael& SharedCipher() {
  thread_local cRijndael cipher;
  return cipher;
}

CipherBytes AnsiBytes(std::string_view text) {
  const std::string ansi = vb::ToCp936(text);
  return CipherBytes(ansi.begin(), ansi.end());
}

std::string EncipherBytes(const CipherBytes& plain, const CipherBytes& key) {
  cRijndael& cipher = SharedCipher();
  cipher.SetCipherKey(key, kKeyBits);
  CipherBytes enciphered;
  cipher.ArrayEncrypt(plain, enciphered, 0);
  return BytesToHexText(enciphered, enciphered.size(), kHexGroupSize);
}

std::string EncipherText(std::string_view text, const CipherBytes& key) {
  if (text.empty()) return "";
  return EncipherBytes(AnsiBytes(text), key);
}

// The deciphered bytes as text: the lossless form of code page 936 (UTF-8 behind its mark).
std::string PlainText(const CipherBytes& plain) {
  return vb::FromCp936Lossless(std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
}

std::string DecipherText(std::string_view text, const CipherBytes& key) {
  if (vb::Len(text) < 2) return std::string(text);
  CipherBytes enciphered;
  if (HexTextToBytes(text, enciphered) == 0) return std::string(text);
  cRijndael& cipher = SharedCipher();
  cipher.SetCipherKey(key, kKeyBits);
  CipherBytes plain;
  if (cipher.ArrayDecrypt(plain, enciphered, 0) != 0) return std::string(text);
  return PlainText(plain);
}

std::string CipherWithKey(std::string_view text, std::string_view mode, const CipherBytes& key) {
  if (mode == "write") return EncipherText(text, key);
  if (mode == "read") return DecipherText(text, key);
  return "";
}

int HexDigitValue(unsigned code) {
  if (code >= '0' && code <= '9') return static_cast<int>(code - '0');
  if (code >= 'A' && code <= 'F') return static_cast<int>(code - 'A' + 10);
  if (code >= 'a' && code <= 'f') return static_cast<int>(code - 'a' + 10);
  return -1;
}

// The 16-bit codes of a code point as the text's own characters held them: a code point beyond
// the basic plane stood as two surrogate codes.
template <typename Visit>
void ForEach16BitCode(std::string_view text, Visit visit) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char32_t cp = vb::NextCodePoint(text, pos);
    if (cp > 0xFFFF) {
      visit(0xD800u + ((cp - 0x10000u) >> 10));
      visit(0xDC00u + ((cp - 0x10000u) & 0x3FFu));
    } else {
      visit(static_cast<unsigned>(cp));
    }
  }
}

// A password as the digest reads it, one code a character. A password code page 936 holds whole
// gives each character's code page 936 code, as every stored digest was taken; any other is read in
// its lossless form, one code a byte (the mark, 255, then its UTF-8 bytes), so that no character
// becomes "?" and no such password meets one of the code page (no character of it gives 255).
using PasswordCodes = std::vector<int>;

PasswordCodes CodesOfPassword(std::string_view text) {
  const std::string bytes = vb::ToCp936Lossless(text);
  if (bytes.empty() || bytes.front() != vb::kUtf8Mark) return clsMD5::TextCodes(text);
  PasswordCodes codes;
  for (char byte : bytes) codes.push_back(static_cast<std::uint8_t>(byte));
  return codes;
}

PasswordCodes AsciiCodes(std::string_view ascii) { return PasswordCodes(ascii.begin(), ascii.end()); }

PasswordCodes operator+(PasswordCodes left, const PasswordCodes& right) {
  left.insert(left.end(), right.begin(), right.end());
  return left;
}

PasswordCodes Left(const PasswordCodes& codes, std::size_t count) {
  return PasswordCodes(codes.begin(), codes.begin() + static_cast<std::ptrdiff_t>(std::min(count, codes.size())));
}

PasswordCodes Right(const PasswordCodes& codes, std::size_t count) {
  return PasswordCodes(codes.end() - static_cast<std::ptrdiff_t>(std::min(count, codes.size())), codes.end());
}

PasswordCodes Reversed(PasswordCodes codes) {
  std::reverse(codes.begin(), codes.end());
  return codes;
}

}  // namespace

std::string CipherText(std::string_view text, std::string_view mode) {
  return CipherWithKey(text, mode, GetBuiltInCipherKey());
}

std::string CipherTextWithKey(std::string_view text, std::string_view mode, std::string_view keyText) {
  return CipherWithKey(text, mode, TextToKeyBytes(keyText));
}

std::string CipherTextLossless(std::string_view text) {
  // An empty text has no bytes, so no block: its cipher text is empty, as CipherText's.
  const std::string bytes = vb::ToCp936Lossless(text);
  return EncipherBytes(CipherBytes(bytes.begin(), bytes.end()), GetBuiltInCipherKey());
}

std::string DecryptSettingText(std::string_view stored) {
  std::string text = CipherText(stored, "read");
  const std::size_t cut = text.find_first_of(std::string_view("\r\n\0", 3));
  if (cut != std::string::npos && cut > 0) text.resize(cut);
  return text;
}

std::string BytesToHexText(const CipherBytes& bytes, std::size_t count, std::size_t groupSize) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  if (count > bytes.size()) count = bytes.size();
  std::string hex;
  hex.reserve(count * 2 + (groupSize ? 2 * (count / groupSize) : 0));
  for (std::size_t i = 0; i < count; ++i) {
    if (groupSize > 0 && i > 0 && i % groupSize == 0) hex += "  ";
    hex += kDigits[bytes[i] >> 4];
    hex += kDigits[bytes[i] & 0xF];
  }
  return hex;
}

std::size_t HexTextToBytes(std::string_view text, CipherBytes& bytes) {
  bytes.clear();
  int high = -1;
  ForEach16BitCode(text, [&](unsigned code) {
    const int digit = HexDigitValue(code & 0xFF);
    if (digit < 0) return;
    if (high < 0) {
      high = digit;
    } else {
      bytes.push_back(static_cast<std::uint8_t>(high << 4 | digit));
      high = -1;
    }
  });
  return bytes.size();
}

CipherBytes GetBuiltInCipherKey() { return TextToKeyBytes(CipherKeyText()); }

CipherBytes TextToKeyBytes(std::string_view keyText) {
  CipherBytes key = AnsiBytes(keyText);
  key.resize(kKeyBytes, 0);
  return key;
}

std::string HashPasswordText(std::string_view text) {
  if (text.empty()) return "No input......";
  // The password as character codes; Q, V, L and the digests are ASCII texts, one code a character.
  PasswordCodes s = CodesOfPassword(text);
  while (s.size() <= 21) s = s + s;

  const int a = s[5];
  const int b = s[1];
  // The two numbers are written as VB's Str writes them: " .98", "-.25", " 1.5E-05".
  const std::string q = vb::Str(vb::Variant(47351736.0 / 47350918.0));
  std::string v = vb::Str(vb::Variant(static_cast<double>(b) / (std::abs(a) + 1)));
  if (v.front() == ' ') v.erase(0, 1);

  const PasswordCodes m = Left(s, 2) + AsciiCodes(q) + Reversed(s + Left(s, 8) + Right(s, 7) + AsciiCodes(v));
  const PasswordCodes l = AsciiCodes(std::to_string(2 * m.size()));
  clsMD5 md5;
  const std::string h1 = md5.DigestCodesToHexStr(l + m);
  const PasswordCodes n = l + m + Reversed(AsciiCodes(h1));
  const std::string h2 = md5.DigestCodesToHexStr(n + l + m + Reversed(m + n));
  return md5.DigestStrToHexStr(h2 + h2 + vb::StrReverse(h2 + h2));
}

std::string HashPasswordTextInCodePage(std::string_view text) {
  if (text.empty()) return "No input......";
  // Every step reads the text through code page 936, a character it lacks as "?".
  std::string s(text);
  while (vb::Len(s) <= 21) s += s;

  const int a = vb::Asc(vb::Mid(s, 6, 1));
  const int b = vb::Asc(vb::Mid(s, 2, 1));
  const std::string q = vb::Str(vb::Variant(47351736.0 / 47350918.0));
  std::string v = vb::Str(vb::Variant(static_cast<double>(b) / (std::abs(a) + 1)));
  if (v.front() == ' ') v.erase(0, 1);

  const std::string m = vb::Left(s, 2) + q + vb::StrReverse(s + vb::Left(s, 8) + vb::Right(s, 7) + v);
  const std::string l = std::to_string(2 * vb::Len(m));
  clsMD5 md5;
  const std::string h1 = md5.DigestStrToHexStr(l + m);
  const std::string n = l + m + vb::StrReverse(h1);
  const std::string h2 = md5.DigestStrToHexStr(n + l + m + vb::StrReverse(m + n));
  return md5.DigestStrToHexStr(h2 + h2 + vb::StrReverse(h2 + h2));
}

PasswordMatch MatchPassword(std::string_view typed, std::string_view storedDigest) {
  if (storedDigest.empty()) return PasswordMatch::No;
  try {
    if (HashPasswordText(typed) == storedDigest) return PasswordMatch::Matches;
    const std::string bytes = vb::ToCp936Lossless(typed);
    if (!bytes.empty() && bytes.front() == vb::kUtf8Mark && HashPasswordTextInCodePage(typed) == storedDigest)
      return PasswordMatch::InCodePage;
  } catch (...) {
  }
  return PasswordMatch::No;
}

}  // namespace qor
