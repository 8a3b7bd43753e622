// Letter case: the one folding of every comparison that ignores case, and the one conversion of
// LCase and UCase. Apart from utf8.cpp,
// which the decryption module takes alone, as this needs ICU's tables.
#include <unicode/uchar.h>

#include "platform/vb/utf8.h"

namespace vb {

char32_t FoldCase(char32_t cp) {
  // Most texts are ASCII: their letters fold without a table.
  if (cp < 0x80) return cp >= U'A' && cp <= U'Z' ? cp + 32 : cp;
  if (cp > 0x10FFFF) return cp;
  return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(cp), U_FOLD_CASE_DEFAULT));
}

char32_t LowerCase(char32_t cp) {
  if (cp < 0x80) return cp >= U'A' && cp <= U'Z' ? cp + 32 : cp;
  if (cp > 0x10FFFF) return cp;
  return static_cast<char32_t>(u_tolower(static_cast<UChar32>(cp)));
}

char32_t UpperCase(char32_t cp) {
  if (cp < 0x80) return cp >= U'a' && cp <= U'z' ? cp - 32 : cp;
  if (cp > 0x10FFFF) return cp;
  return static_cast<char32_t>(u_toupper(static_cast<UChar32>(cp)));
}

}  // namespace vb
