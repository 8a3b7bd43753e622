#include "platform/vb/cp936.h"

#include <iconv.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/vb/utf8.h"

namespace vb {
namespace {

// Converts through iconv; an input sequence that cannot be converted is replaced by "?" and skipped
// by one character of the source encoding (utf8Source tells how long that character is).
std::string Convert(std::string_view in, const char* to, const char* from, bool utf8Source) {
  std::string out;
  if (in.empty()) return out;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
  out.reserve(in.size() * 2);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  std::vector<char> buf(4096);
  while (srcLeft > 0) {
    char* dst = buf.data();
    size_t dstLeft = buf.size();
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buf.data(), static_cast<size_t>(dst - buf.data()));
    if (r != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL: replace one source character by "?".
    out.push_back('?');
    size_t skip = 1;
    const auto lead = static_cast<unsigned char>(*src);
    if (utf8Source) {
      // A whole character when it is one (one the code page lacks); a byte that starts none, or a
      // character cut short, alone, so that what follows it (a NUL ending the text) is kept.
      size_t len = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xC2 && lead <= 0xDF ? 2 : 1;
      bool whole = len <= srcLeft;
      for (size_t k = 1; whole && k < len; ++k) whole = (static_cast<unsigned char>(src[k]) & 0xC0) == 0x80;
      if (whole) skip = len;
    } else if (lead >= 0x81 && lead <= 0xFE && srcLeft >= 2) {
      skip = 2;
    }
    if (skip > srcLeft) skip = srcLeft;
    src += skip;
    srcLeft -= skip;
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::string ToCp936(std::string_view utf8) { return Convert(utf8, "CP936", "UTF-8", true); }
std::string FromCp936(std::string_view bytes) { return Convert(bytes, "UTF-8", "CP936", false); }
bool Cp936Holds(std::string_view utf8) { return FromCp936(ToCp936(utf8)) == utf8; }

namespace {

bool WellFormedUtf8(std::string_view text) {
  std::size_t pos = 0, length = 0;
  while (pos < text.size() && (length = WellFormedLength(text, pos)) != 0) pos += length;
  return pos == text.size();
}

}  // namespace

std::string ToCp936Lossless(std::string_view utf8) {
  std::string bytes = ToCp936(utf8);
  // Bytes that are no UTF-8 are no person's text: they keep the code page's form, which reads back
  // as it always did, where behind the mark they would not read back at all.
  if (FromCp936(bytes) == utf8 || !WellFormedUtf8(utf8)) return bytes;
  return kUtf8Mark + std::string(utf8);
}

std::string FromCp936Lossless(std::string_view bytes) {
  if (!bytes.empty() && bytes.front() == kUtf8Mark && WellFormedUtf8(bytes.substr(1)))
    return std::string(bytes.substr(1));
  return FromCp936(bytes);
}

std::string ToCodePage(std::string_view utf8, int codePage) {
  return Convert(utf8, ("CP" + std::to_string(codePage)).c_str(), "UTF-8", true);
}
std::string FromCodePage(std::string_view bytes, int codePage) {
  return Convert(bytes, "UTF-8", ("CP" + std::to_string(codePage)).c_str(), false);
}

}  // namespace vb
