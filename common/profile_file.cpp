#include "common/profile_file.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <set>

#include "platform/system/files.h"
#include "platform/vb/strings.h"

namespace qor {
namespace {

constexpr char kEscape = '\xFF';

bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Names compare with A–Z folded; the two bytes of a double-byte character compare exactly, so
// that a trail byte that happens to be a letter is not folded.
bool NamesMatch(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (IsLeadByte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
    } else if (FoldAscii(a[i]) != FoldAscii(b[i])) {
      return false;
    }
  }
  return true;
}

std::string EscapeBreaks(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '\r')
      out += "\xFFr";
    else if (c == '\n')
      out += "\xFFn";
    else if (c == kEscape)
      out += "\xFF\xFF";
    else
      out += c;
  }
  return out;
}

std::string UnescapeBreaks(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == kEscape && i + 1 < s.size() && (s[i + 1] == 'r' || s[i + 1] == 'n' || s[i + 1] == kEscape)) {
      out += s[i + 1] == 'r' ? '\r' : s[i + 1] == 'n' ? '\n' : kEscape;
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

// The name of a "[name]" line, or nothing for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = vb::TrimBlanks(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  std::size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return vb::TrimBlanks(line.substr(1, close - 1));
}

struct KeyLine {
  std::string_view key, value;
};

std::optional<KeyLine> SplitKeyLine(std::string_view line) {
  std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return KeyLine{vb::TrimBlanks(line.substr(0, eq)), vb::TrimBlanks(line.substr(eq + 1))};
}

// Says once per file, on the error stream, why a settings file is not read.
void ReportOversized(const std::filesystem::path& path) {
  static std::mutex guard;
  static std::set<std::string> reported;
  const std::lock_guard<std::mutex> lock(guard);
  if (!reported.insert(path.string()).second) return;
  std::cerr << "settings: " << path.string() << " is larger than " << (ProfileFile::kMaxFileSize >> 20)
            << " MB; it reads as empty and is not written\n";
}

// The value of a key line as it reads: one pair of enclosing quotes ('…' or "…") removed, line
// breaks restored.
std::string StoredValue(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return UnescapeBreaks(value);
}

// The whole file; empty for a missing file. A file that is there but cannot be read, or is larger
// than the limit, is empty and sets unreadable.
std::string ReadFileText(const std::filesystem::path& path, bool& unreadable) {
  // A folder (or anything else that is no file) in the file's place cannot be read as one.
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (status.type() != std::filesystem::file_type::regular) {
    unreadable = status.type() != std::filesystem::file_type::not_found;
    return {};
  }
  std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) size = 0;
  if (size > ProfileFile::kMaxFileSize) {
    ReportOversized(path);
    unreadable = true;
    return {};
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    unreadable = true;
    return {};
  }
  // One read of the size the file has, then whatever it grew by meanwhile. A read that fails
  // half-way (the stream buffer throws on a read error) leaves the file unread.
  try {
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (in) text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return text;
  } catch (const std::exception&) {
    unreadable = true;
    return {};
  }
}

// Calls line(text, end) for each line of the file text, the end being "\r\n", "\n" or "" for a
// last line without one; stops when it returns false.
template <class F>
void ForEachLine(std::string_view text, F line) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t lf = text.find('\n', start);
    std::string_view body, end;
    if (lf == std::string_view::npos) {
      body = text.substr(start);
      start = text.size();
    } else {
      body = text.substr(start, lf - start);
      end = "\n";
      start = lf + 1;
    }
    if (!end.empty() && !body.empty() && body.back() == '\r') {
      body.remove_suffix(1);
      end = "\r\n";
    }
    if (!line(body, end)) return;
  }
}

}  // namespace

ProfileFile ProfileFile::Load(const std::filesystem::path& path) {
  ProfileFile file;
  const std::string text = ReadFileText(path, file.unreadable_);
  ForEachLine(text, [&](std::string_view line, std::string_view end) {
    file.lines_.push_back({std::string(line), std::string(end)});
    return true;
  });
  return file;
}

std::optional<std::string> ProfileFile::ReadString(const std::filesystem::path& path, std::string_view section,
                                                   std::string_view key) {
  bool unreadable = false;
  const std::string text = ReadFileText(path, unreadable);
  const std::string wantedSection = EscapeBreaks(section), wantedKey = EscapeBreaks(key);
  bool inSection = false, sectionSeen = false;
  std::optional<std::string_view> found;
  ForEachLine(text, [&](std::string_view line, std::string_view) {
    if (auto name = SectionName(line)) {
      // Only the first matching section counts.
      if (sectionSeen) return false;
      inSection = NamesMatch(*name, wantedSection);
      sectionSeen = inSection;
      return true;
    }
    if (!inSection) return true;
    auto entry = SplitKeyLine(line);
    if (!entry || !NamesMatch(entry->key, wantedKey)) return true;
    found = entry->value;
    return false;
  });
  if (!found) return std::nullopt;
  return StoredValue(*found);
}

std::size_t ProfileFile::FindSection(std::string_view section) const {
  std::string wanted = EscapeBreaks(section);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    auto name = SectionName(lines_[i].text);
    if (name && NamesMatch(*name, wanted)) return i;
  }
  return std::string::npos;
}

std::size_t ProfileFile::SectionEnd(std::size_t header) const {
  std::size_t i = header + 1;
  while (i < lines_.size() && !SectionName(lines_[i].text)) ++i;
  return i;
}

std::size_t ProfileFile::FindKey(std::size_t header, std::string_view key) const {
  std::string wanted = EscapeBreaks(key);
  for (std::size_t i = header + 1, end = SectionEnd(header); i < end; ++i) {
    auto entry = SplitKeyLine(lines_[i].text);
    if (entry && NamesMatch(entry->key, wanted)) return i;
  }
  return std::string::npos;
}

std::optional<std::string> ProfileFile::GetString(std::string_view section, std::string_view key) const {
  std::size_t header = FindSection(section);
  if (header == std::string::npos) return std::nullopt;
  std::size_t at = FindKey(header, key);
  if (at == std::string::npos) return std::nullopt;
  return StoredValue(SplitKeyLine(lines_[at].text)->value);
}

std::optional<std::vector<std::string>> ProfileFile::GetSection(std::string_view section) const {
  std::size_t header = FindSection(section);
  if (header == std::string::npos) return std::nullopt;
  std::vector<std::string> entries;
  for (std::size_t i = header + 1, end = SectionEnd(header); i < end; ++i) {
    std::string_view text = vb::TrimBlanks(lines_[i].text);
    if (text.empty()) continue;
    if (auto entry = SplitKeyLine(text))
      entries.push_back(UnescapeBreaks(std::string(entry->key) + "=" + std::string(entry->value)));
    else
      entries.push_back(UnescapeBreaks(text));
  }
  return entries;
}

std::string ProfileFile::NewLineEnd() const {
  for (const auto& line : lines_)
    if (!line.end.empty()) return line.end;
  return "\r\n";
}

bool ProfileFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  // A value ends at a NUL, as a C string does.
  value = value.substr(0, value.find('\0'));
  std::string newText = EscapeBreaks(key) + "=" + EscapeBreaks(value);
  std::string end = NewLineEnd();
  std::size_t header = FindSection(section);
  if (header == std::string::npos) {
    if (!lines_.empty() && lines_.back().end.empty()) lines_.back().end = end;
    lines_.push_back({"[" + EscapeBreaks(section) + "]", end});
    lines_.push_back({newText, end});
    return true;
  }
  std::size_t at = FindKey(header, key);
  if (at != std::string::npos) {
    // The key keeps the spelling it has in the file.
    std::string_view stored = SplitKeyLine(lines_[at].text)->key;
    newText = std::string(stored) + "=" + EscapeBreaks(value);
    if (lines_[at].text == newText) return false;
    lines_[at].text = newText;
    return true;
  }
  // A new key goes after the last non-blank line of the section.
  std::size_t insert = SectionEnd(header);
  while (insert > header + 1 && vb::TrimBlanks(lines_[insert - 1].text).empty()) --insert;
  if (lines_[insert - 1].end.empty()) lines_[insert - 1].end = end;
  lines_.insert(lines_.begin() + insert, Line{newText, end});
  return true;
}

bool ProfileFile::DeleteKey(std::string_view section, std::string_view key) {
  std::size_t header = FindSection(section);
  if (header == std::string::npos) return false;
  bool changed = false;
  for (std::size_t at = FindKey(header, key); at != std::string::npos; at = FindKey(header, key)) {
    lines_.erase(lines_.begin() + at);
    changed = true;
  }
  return changed;
}

bool ProfileFile::DeleteSection(std::string_view section) {
  bool changed = false;
  for (std::size_t header = FindSection(section); header != std::string::npos; header = FindSection(section)) {
    lines_.erase(lines_.begin() + header, lines_.begin() + SectionEnd(header));
    changed = true;
  }
  return changed;
}

bool ProfileFile::Save(const std::filesystem::path& path) const {
  std::string text;
  for (const auto& line : lines_) text += line.text + line.end;
  std::error_code ec;
  return sys::WriteFileAtomically(path, text, ec);
}

}  // namespace qor
