/*
 * Holds the key tree as a flat sorted map from folded path to key, and turns it into the
 * checksummed text of a hive file and back. Keys have no links to each other: a parent is found by
 * cutting the path at its last backslash, children by their common prefix. CreateKey keeps the
 * rule that a key's parents are in the map too, up to the root the constructor puts there. Parse
 * builds its result through the same CreateKey and gives nullopt at the first record that does not
 * fit, so no half-read hive gets out.
 */
#include "platform/registry/hive.h"

#include <zlib.h>

#include <charconv>
#include <cstdio>

#include "platform/registry/value_codec.h"
#include "platform/vb/cp936.h"
#include "platform/vb/strings.h"

namespace reg {
namespace {

// The format written, and the one before it, whose text data is code page 936.
constexpr std::string_view kMagic = "QORREG 2 ";
// Must stay as long as kMagic: Parse cuts the header at kMagic.size() for both formats.
constexpr std::string_view kCp936Magic = "QORREG 1 ";

std::string Escape(std::string_view text) {
  std::string out;
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    // The percent sign is escaped too, so that Unescape can tell it from an escape: "50%" becomes
    // "50%25". Bytes from 0x80 up pass unchanged, which keeps UTF-8 names whole.
    if (c < 0x20 || c == 0x7F || c == '%') {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    } else {
      out += ch;
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::string> Unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must be there: in "a%4" the percent sign is at 1, and 1 + 2 reaches the size 3,
    // so the text is refused.
    if (i + 2 >= text.size()) return std::nullopt;
    int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

std::string ToHex(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (char ch : bytes) {
    unsigned char c = static_cast<unsigned char>(ch);
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::optional<std::string> FromHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
  }
  return out;
}

std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    std::size_t tab = line.find('\t', start);
    // Without a further tab the count is huge and substr stops at the end of the line. An empty
    // line still gives one empty field, so Parse may read fields[0].
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

std::uint32_t Crc(std::string_view body) {
  return static_cast<std::uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
}

std::string_view ParentPath(std::string_view path) {
  std::size_t sep = path.rfind('\\');
  return sep == std::string_view::npos ? std::string_view() : path.substr(0, sep);
}

}  // namespace

std::string FoldName(std::string_view name) { return vb::AsciiLower(name); }

std::string NormalizeKeyPath(std::string_view path) {
  std::string out;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t sep = path.find('\\', start);
    std::string_view name = path.substr(start, sep - start);
    if (!name.empty()) {
      if (!out.empty()) out += '\\';
      out += name;
    }
    if (sep == std::string_view::npos) break;
    start = sep + 1;
  }
  return out;
}

// The pointer goes into the values vector and is good only until a value is added or removed.
HiveValue* HiveKey::FindValue(std::string_view name) {
  std::string folded = FoldName(name);
  for (auto& v : values)
    if (FoldName(v.name) == folded) return &v;
  return nullptr;
}

Hive::Hive() { keys_.emplace("", HiveKey{}); }

HiveKey* Hive::FindKey(std::string_view path) {
  auto it = keys_.find(FoldName(path));
  return it == keys_.end() ? nullptr : &it->second;
}

// The recursion climbs until it meets an existing key, at the latest the root. Inner calls pass no
// flag, so created speaks of path itself and not of its parents. The path must be normalized
// already.
HiveKey& Hive::CreateKey(std::string_view path, bool* created) {
  if (created != nullptr) *created = false;
  if (HiveKey* key = FindKey(path)) return *key;
  if (!path.empty()) CreateKey(ParentPath(path));
  if (created != nullptr) *created = true;
  return keys_.emplace(FoldName(path), HiveKey{std::string(path), {}}).first->second;
}

bool Hive::HasSubkeys(std::string_view path) const {
  if (path.empty()) return keys_.size() > 1;
  std::string prefix = FoldName(path) + '\\';
  // The backslash in the prefix matters: "a b" sorts between "a" and "a\b", so a look at the entry
  // right after "a" would miss the child.
  auto it = keys_.lower_bound(prefix);
  return it != keys_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

bool Hive::RemoveKey(std::string_view path) {
  if (path.empty() || HasSubkeys(path)) return false;
  return keys_.erase(FoldName(path)) == 1;
}

std::vector<std::string> Hive::SubkeyNames(std::string_view path) const {
  std::string prefix = FoldName(path);
  if (!prefix.empty()) prefix += '\\';
  std::vector<std::string> names;
  for (const auto& [folded, key] : keys_) {
    if (folded.empty() || folded.compare(0, prefix.size(), prefix) != 0) continue;
    // With the prefix "a\", "a\b" is a direct subkey; "a\b\c" has another backslash after the
    // prefix and is passed over.
    if (folded.find('\\', prefix.size()) != std::string::npos) continue;
    // The length of the folded prefix cuts the path as created, so folding must never change the
    // length of a name.
    names.push_back(key.path.substr(prefix.size()));
  }
  return names;
}

std::string Hive::Serialize() const {
  std::string body;
  // Map order gives the same text for the same content, which UpdateHive relies on to see whether
  // anything changed.
  for (const auto& [folded, key] : keys_) {
    body += "K\t" + Escape(key.path) + "\n";
    for (const auto& v : key.values)
      body += "V\t" + Escape(v.name) + "\t" + std::to_string(v.type) + "\t" + ToHex(v.data) + "\n";
  }
  char crc[9];
  std::snprintf(crc, sizeof crc, "%08x", Crc(body));
  return std::string(kMagic) + std::to_string(body.size()) + " " + crc + "\n" + body;
}

std::optional<Hive> Hive::Parse(std::string_view file) {
  // Header: magic, body length, checksum.
  const bool cp936Text = file.substr(0, kCp936Magic.size()) == kCp936Magic;
  if (file.substr(0, kMagic.size()) != kMagic && !cp936Text) return std::nullopt;
  std::size_t eol = file.find('\n');
  if (eol == std::string_view::npos) return std::nullopt;
  std::string_view header = file.substr(kMagic.size(), eol - kMagic.size());
  std::size_t space = header.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  std::size_t length = 0;
  std::uint32_t crc = 0;
  auto lengthText = header.substr(0, space), crcText = header.substr(space + 1);
  if (std::from_chars(lengthText.data(), lengthText.data() + lengthText.size(), length).ptr !=
          lengthText.data() + lengthText.size() ||
      crcText.size() != 8 ||
      std::from_chars(crcText.data(), crcText.data() + 8, crc, 16).ptr != crcText.data() + 8)
    return std::nullopt;
  std::string_view body = file.substr(eol + 1);
  // The body must fill the rest of the file exactly, so a cut-off file fails before its records
  // are looked at.
  if (body.size() != length || Crc(body) != crc) return std::nullopt;

  Hive hive;
  HiveKey* current = nullptr;
  while (!body.empty()) {
    std::size_t end = body.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    auto fields = SplitTabs(body.substr(0, end));
    body.remove_prefix(end + 1);
    if (fields[0] == "K" && fields.size() == 2) {
      auto path = Unescape(fields[1]);
      // A path with empty names would be stored where no normalized lookup finds it.
      if (!path || *path != NormalizeKeyPath(*path)) return std::nullopt;
      // Map entries do not move, so current stays valid while more keys are added.
      current = &hive.CreateKey(*path);
      // The key may exist already as the parent of an earlier record, spelled as that record had
      // it; its own record decides the spelling.
      current->path = *path;
    } else if (fields[0] == "V" && fields.size() == 4 && current != nullptr) {
      auto name = Unescape(fields[1]);
      auto data = FromHex(fields[3]);
      std::uint32_t type = 0;
      // Two values whose names differ only in letter case are refused, since FindValue could reach
      // only the first.
      if (!name || !data ||
          std::from_chars(fields[2].data(), fields[2].data() + fields[2].size(), type).ptr !=
              fields[2].data() + fields[2].size() ||
          current->FindValue(*name) != nullptr)
        return std::nullopt;
      // Converted on reading, so that Serialize can write the format 2 header whichever format the
      // hive came from.
      if (cp936Text && IsTextType(type)) *data = vb::FromCp936(*data);
      current->values.push_back({*name, type, *data});
    } else {
      return std::nullopt;
    }
  }
  return hive;
}

}  // namespace reg
