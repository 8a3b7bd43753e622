// Code page 936 (GBK), the ANSI code page the system's stored bytes depend on.
#pragma once

#include <string>
#include <string_view>

namespace vb {

// UTF-8 text to its code-page-936 bytes; a character the code page lacks becomes "?", as on Windows.
std::string ToCp936(std::string_view utf8);
// Code-page-936 bytes to UTF-8 text; a byte sequence that is not GBK becomes "?".
std::string FromCp936(std::string_view bytes);

}  // namespace vb
