// A private-profile (INI) file as its lines of bytes: "[section]" lines open sections, "key=value"
// lines follow. Everything here is in the file's own code page (936); section and key names match
// without regard to the letter case of A–Z (a double-byte character is compared as it is), the
// first matching section and key count. Lines that a change does not touch keep their bytes.
//
// Line breaks inside names and values: CR and LF are stored as the byte pairs FF 72 ("\xFF" "r")
// and FF 6E ("\xFF" "n"), so that a value with a line break stays on its one line and reads back
// as written. The byte FF never occurs in code-page-936 text; where a name or value holds it (the
// mark of a text kept in the lossless form, vb::ToCp936Lossless) it is stored doubled, FF FF, so
// that the mark before an "r" or "n" is never taken for a line break.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

class ProfileFile {
 public:
  // A settings file holds a few kilobytes and is read whole for every setting; a file larger than
  // this is taken for a damaged one: it reads as empty and is never replaced.
  static constexpr std::uintmax_t kMaxFileSize = std::uintmax_t{16} << 20;

  // The file's lines; a missing file is empty. A file that is there but cannot be read (or is
  // larger than kMaxFileSize) is empty too and Unreadable(): it must not be replaced by what is
  // written to this copy.
  static ProfileFile Load(const std::filesystem::path& path);
  bool Unreadable() const { return unreadable_; }

  // The key's value: blanks and tabs around it dropped, one pair of enclosing quotes ('…' or "…")
  // removed, line breaks restored. Nothing when the section or the key is missing.
  std::optional<std::string> GetString(std::string_view section, std::string_view key) const;
  // The same read straight from the file, without keeping its lines: what Load(path).GetString
  // gives, at a fraction of the cost for a large file.
  static std::optional<std::string> ReadString(const std::filesystem::path& path, std::string_view section,
                                               std::string_view key);
  // The lines of the section that are not blank ("key=value" with the blanks around key and value
  // dropped); nothing when the section is missing.
  std::optional<std::vector<std::string>> GetSection(std::string_view section) const;

  // Each returns whether the file's content changed.
  bool WriteString(std::string_view section, std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view section, std::string_view key);
  bool DeleteSection(std::string_view section);

  // Writes the lines to path atomically; false when that failed (the old file is kept).
  bool Save(const std::filesystem::path& path) const;

 private:
  struct Line {
    std::string text;  // without its line end
    std::string end;   // "\r\n", "\n" or "" for a last line without one
  };
  // Index of the first "[section]" line, or npos.
  std::size_t FindSection(std::string_view section) const;
  // One past the last line of the section that starts at header.
  std::size_t SectionEnd(std::size_t header) const;
  // Index of the first line of the section holding key, or npos.
  std::size_t FindKey(std::size_t header, std::string_view key) const;
  std::string NewLineEnd() const;

  std::vector<Line> lines_;
  bool unreadable_ = false;
};

}  // namespace qor
