// The ribbon document built from arbitrary rows of the favourites table (one row a line, 分组, 标题
// and 路径 separated by tabs, a field of the one byte 0x01 is Null). The document must parse as the
// host parses it, with one button per row carrying the row's title and path.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "addin/frame/ribbon_document.h"
#include "fuzz/fuzz_input.h"
#include "platform/hostapp/ribbon_model.h"
#include "platform/vb/strings.h"

namespace {

constexpr std::size_t kMaxRows = 200;

vb::Variant FieldValue(std::string_view field) {
  if (field == "\x01") return vb::Variant::Null();
  return vb::Variant(std::string(field));
}

// The rows as the table gives them: a (field, row) array from 0.
vb::Variant FavouriteRows(std::string_view input) {
  std::vector<std::string_view> lines;
  while (!input.empty() && lines.size() < kMaxRows) {
    const std::size_t end = input.find('\n');
    lines.push_back(input.substr(0, end));
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
  }
  if (lines.empty()) return {};
  vb::Array rows(0, 2, 0, static_cast<long>(lines.size()) - 1);
  for (std::size_t r = 0; r < lines.size(); ++r) {
    std::string_view line = lines[r];
    for (long f = 0; f < 3 && !line.empty(); ++f) {
      const std::size_t tab = f < 2 ? line.find('\t') : std::string_view::npos;
      rows(f, static_cast<long>(r)) = FieldValue(line.substr(0, tab));
      line = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
    }
  }
  return vb::Variant(std::move(rows));
}

// A favourite value as the ribbon shows it: control characters other than tab, LF and CR blank.
std::string Shown(const vb::Variant& sanitized) {
  std::string text = sanitized.IsString() ? sanitized.AsString() : std::string();
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') c = ' ';
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vb::Variant rows = FavouriteRows(qorfuzz::Bytes(data, size));
  const std::string xml = qor::BuildRibbonDocument(rows);
  if (xml.empty()) qorfuzz::Broken("no ribbon document");
  hostapp::RibbonDocument document;
  std::string error;
  if (!hostapp::ParseRibbonXml(xml, document, error)) qorfuzz::Broken("the ribbon document does not parse: " + error);
  if (!rows.IsArray()) return 0;

  const vb::Variant sanitized = qor::SanitizeFavoriteRows(rows);
  const vb::Array& a = sanitized.AsArray();
  for (long r = 0; r <= a.UBound(2); ++r) {
    const hostapp::RibbonNode* button = document.Find("Button61" + std::to_string(r + 2));
    if (!button) qorfuzz::Broken("a favourite has no button");
    if (button->Attribute("label") != Shown(a(1, r)) || button->Attribute("tag") != Shown(a(2, r)))
      qorfuzz::Broken("a favourite's button does not carry its title and path");
  }
  return 0;
}
