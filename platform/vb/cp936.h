// Code page 936 (GBK), the ANSI code page the system's stored bytes depend on, and the single-byte
// code pages of the computer's regional format (CHAR and CODE count in them).
#pragma once

#include <string>
#include <string_view>

namespace vb {

// UTF-8 text to its code-page-936 bytes; a character the code page lacks becomes "?", as on Windows.
std::string ToCp936(std::string_view utf8);
// Code-page-936 bytes to UTF-8 text; a byte sequence that is not GBK becomes "?".
std::string FromCp936(std::string_view bytes);

// The one lossless form of a text kept where the system keeps code page 936 bytes (the settings
// file, the text cipher, the password digest): a text the code page holds whole is its code page 936
// bytes, exactly as before; any other is the byte 0xFF, which no code page 936 text holds, followed by
// the text's UTF-8 bytes. FromCp936Lossless reads both: UTF-8 behind the mark when it is well formed,
// everything else (old bytes, a marked text that is no UTF-8) as code page 936. Bytes given as a
// text that are no UTF-8 at all keep the code page's form.
inline constexpr char kUtf8Mark = '\xFF';
bool Cp936Holds(std::string_view utf8);
std::string ToCp936Lossless(std::string_view utf8);
std::string FromCp936Lossless(std::string_view bytes);

// The same for a single-byte code page of Windows (1251 Cyrillic, 1252 Western, …): UTF-8 text to its
// bytes, "?" for a character the code page lacks, and back, "?" for a byte it leaves undefined.
std::string ToCodePage(std::string_view utf8, int codePage);
std::string FromCodePage(std::string_view bytes, int codePage);

}  // namespace vb
