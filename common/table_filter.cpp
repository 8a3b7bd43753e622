/*
 * Packs two names into one filter text and unpacks it again, escaping on the way in and unescaping
 * on the way out.
 */
#include "common/table_filter.h"

namespace qor {
namespace {

constexpr char kBar = '|';
constexpr char kEscape = '\\';

std::string Escaped(std::string_view part) {
  std::string out;
  for (char c : part) {
    if (c == kBar || c == kEscape) out += kEscape;
    out += c;
  }
  return out;
}

}  // namespace

std::string TableFilter(std::string_view first, std::string_view second) {
  return Escaped(first) + kBar + Escaped(second);
}

TableFilterParts SplitTableFilter(std::string_view filter) {
  TableFilterParts parts;
  std::string* part = &parts.p0;
  for (std::size_t i = 0; i < filter.size(); ++i) {
    // The character after a backslash is taken literally: A\|B|C gives "A|B" and "C". A lone
    // backslash at the end stays as text.
    if (filter[i] == kEscape && i + 1 < filter.size()) {
      *part += filter[++i];
    } else if (filter[i] != kBar) {
      *part += filter[i];
    } else if (!parts.hasBar) {
      parts.hasBar = true;
      part = &parts.p1;
    } else {
      break;
    }
  }
  // Without a bare bar the collected text is dropped, leaving both parts empty.
  if (!parts.hasBar) parts.p0.clear();
  return parts;
}

}  // namespace qor
