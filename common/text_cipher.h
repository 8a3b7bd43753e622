// The text cipher of stored settings and the login password hash.
//
// A stored cipher text is the code page 936 bytes of the value, enciphered with cRijndael in whole
// 16-byte blocks (the last one filled with zero bytes), written as upper-case hexadecimal with two
// blanks before every further 192 bytes. Reading a text that is not such hexadecimal gives it back
// unchanged, which is how callers tell a value that was never enciphered.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

using CipherBytes = std::vector<std::uint8_t>;

// Mode "write" enciphers, "read" deciphers (the zero fill comes back as NUL characters at the end);
// the mode is compared exactly, and any other mode gives an empty text. The key is the machine's
// cipher key (CipherKeyText).
std::string CipherText(std::string_view text, std::string_view mode);
// The same with the key made from the caller's key text.
std::string CipherTextWithKey(std::string_view text, std::string_view mode, std::string_view keyText);
// Enciphers a setting that may hold any character (a password that a file's encryption reads in
// UTF-16, outside code page 936 too): as CipherText "write" does when code page 936 holds every
// character of the text, otherwise its UTF-8 bytes behind the byte 0xFF, which no code page 936
// text holds. CipherText "read" and DecryptSettingText read both.
std::string CipherTextLossless(std::string_view text);

// A stored setting as plain text: deciphered (or unchanged when it does not decipher), then cut
// before its first CR, LF or NUL unless that character stands first or there is none.
std::string DecryptSettingText(std::string_view stored);

// Upper-case hexadecimal of the first count bytes, two blanks in front of every byte whose index is
// a positive multiple of groupSize.
std::string BytesToHexText(const CipherBytes& bytes, std::size_t count, std::size_t groupSize);
// The bytes of the hexadecimal digits of a text (each character judged by the low 8 bits of its
// 16-bit code, other characters skipped, an unpaired last digit dropped); returns their number.
std::size_t HexTextToBytes(std::string_view text, CipherBytes& bytes);

// The 32-byte key of CipherText: the code page 936 bytes of the machine's key text.
CipherBytes GetBuiltInCipherKey();
// The code page 936 bytes of a key text, cut or filled with zero bytes to 32.
CipherBytes TextToKeyBytes(std::string_view keyText);

// The 32-digit digest stored for a login password; "No input......" for an empty password.
// A password too long to digest throws vb::RuntimeError.
std::string HashPasswordText(std::string_view text);
// The digest a password was stored with before passwords outside code page 936 were digested whole:
// the text read through the code page, "?" for each character it lacks. Only for telling such a
// stored digest; never stored anew.
std::string HashPasswordTextInCodePage(std::string_view text);

// How a typed password meets a stored digest: its own digest, or (for a password outside code page
// 936 only) the digest it was stored with before, which the caller replaces with its own at once.
enum class PasswordMatch { No, Matches, InCodePage };
PasswordMatch MatchPassword(std::string_view typed, std::string_view storedDigest);

}  // namespace qor
