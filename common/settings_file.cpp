#include "common/settings_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "common/profile_file.h"
#include "common/settings_file_writable.h"
#include "platform/system/filelock.h"
#include "platform/system/files.h"
#include "platform/system/machine.h"
#include "platform/vb/cp936.h"
#include "platform/vb/strings.h"

namespace qor {
namespace {

// The read buffers hold 10,000 characters, the last for the closing NUL.
constexpr std::size_t kReadBuffer = 10000;

// Section names, key names and values are kept in the lossless form of code page 936: a text the
// code page holds has the bytes it always had, any other is kept whole (UTF-8 behind a mark). A text
// ends at a NUL, as the file's entries do.
std::string Stored(std::string_view text) { return vb::ToCp936Lossless(text.substr(0, text.find('\0'))); }

// The first maxBytes bytes of a stored text, without a character cut in half: a double-byte
// character of code page 936, or a UTF-8 character of a text in the lossless form.
std::string_view CutStored(std::string_view bytes, std::size_t maxBytes) {
  if (bytes.size() <= maxBytes) return bytes;
  if (bytes.front() == vb::kUtf8Mark) {
    std::size_t cut = maxBytes;
    while (cut > 1 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80) --cut;
    return bytes.substr(0, cut);
  }
  std::size_t i = 0;
  while (i < maxBytes) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    std::size_t width = (c >= 0x81 && c <= 0xFE) ? 2 : 1;
    if (i + width > maxBytes) break;
    i += width;
  }
  return bytes.substr(0, i);
}

vb::Variant ReadPart(const std::filesystem::path& filePath, std::string_view section,
                     std::string_view key, std::string_view defaultValue) {
  auto stored = ProfileFile::ReadString(filePath, Stored(section), Stored(key));
  std::string_view bytes = stored ? std::string_view(*stored) : std::string_view();
  bytes = CutStored(bytes.substr(0, bytes.find('\0')), kReadBuffer - 1);
  if (bytes.empty()) return vb::Variant(std::string(defaultValue));
  return vb::Variant(vb::FromCp936Lossless(bytes));
}

// An entry "key=value" of a section as text, cut to maxBytes of its stored bytes; key and value are
// each read from their stored form. cut tells whether anything was left out.
std::string EntryText(std::string_view entry, std::size_t maxBytes, bool& cut) {
  const std::size_t eq = entry.find('=');
  const std::string_view key = entry.substr(0, eq);
  const std::string_view keptKey = CutStored(key, maxBytes);
  std::string text = vb::FromCp936Lossless(keptKey);
  cut = keptKey.size() < key.size() || (eq != std::string_view::npos && maxBytes <= key.size());
  if (cut || eq == std::string_view::npos) return text;
  const std::string_view value = entry.substr(eq + 1);
  const std::string_view keptValue = CutStored(value, maxBytes - key.size() - 1);
  cut = keptValue.size() < value.size();
  return text + "=" + vb::FromCp936Lossless(keptValue);
}

vb::Variant ReadAll(const std::filesystem::path& filePath, std::string_view section,
                    std::string_view defaultValue) {
  ProfileFile file = ProfileFile::Load(filePath);
  auto entries = file.GetSection(Stored(section));
  // The section as the buffer receives it: each entry ended by a NUL, at most 9,998 bytes of
  // entries so that the buffer's closing NUL fits.
  std::string received;
  if (entries) {
    for (const auto& entry : *entries) {
      bool cut = false;
      received += EntryText(entry, kReadBuffer - 2 - std::min(received.size(), kReadBuffer - 2), cut);
      received += '\0';
      if (cut) break;
    }
  }
  std::string joined = JoinSectionEntries(received);
  if (joined.empty()) return vb::Variant(std::string(defaultValue));
  return vb::Variant(std::move(joined));
}

// Loads the file, applies one change and saves it when the change altered it. A file that is
// there but cannot be read is left alone rather than replaced by the change alone, and a change is
// not saved into a file marked read-only (SettingsFileWritable). Whether the file holds the change afterwards: false
// when it was left alone or its save failed (a failed write, flush or rename, an immutable file, a
// full disk), which leaves the file as it was.
template <typename Change>
bool Modify(const std::filesystem::path& filePath, Change change) {
  // A lock on the file's folder, so that two programs changing the file at once do not lose each
  // other's change.
  const std::filesystem::path folder = filePath.parent_path().empty() ? "." : filePath.parent_path();
  const sys::WaitingLock lock(folder, sys::LockTarget::Folder);
  std::error_code ec;
  if (std::filesystem::exists(filePath, ec) && !std::filesystem::is_regular_file(filePath, ec)) return false;
  ProfileFile file = ProfileFile::Load(filePath);
  if (file.Unreadable()) return false;
  // A change the file holds already needs no write, whatever the file's marks.
  if (!change(file)) return true;
  return SettingsFileWritable(filePath) && file.Save(filePath);
}

}  // namespace

std::filesystem::path SettingsFile() { return sys::ProgramFolder() / SettingsFileName; }

bool SettingsFileWritable(const std::filesystem::path& filePath) {
  const std::filesystem::path folder = filePath.parent_path().empty() ? "." : filePath.parent_path();
  struct stat st {};
  if (::stat(filePath.c_str(), &st) != 0) return ::access(folder.c_str(), W_OK) == 0;
  if (!S_ISREG(st.st_mode) || sys::IsMarkedReadOnly(filePath)) return false;
  return ::access(filePath.c_str(), R_OK) == 0 && ::access(folder.c_str(), W_OK) == 0;
}

std::string JoinSectionEntries(std::string_view sectionText) {
  std::string joined;
  for (std::size_t i = 0; i + 1 < sectionText.size(); ++i) {
    if (sectionText[i] == '\0') {
      if (joined.empty() || joined.back() != ',') joined += ',';
    } else {
      joined += sectionText[i];
    }
  }
  joined = vb::Trim(joined);
  if (!joined.empty() && joined.back() == ',') joined.pop_back();
  return joined;
}

bool WriteIniKeys(const std::filesystem::path& filePath, std::string_view section,
                  const std::vector<std::pair<std::string, std::string>>& keys) {
  return Modify(filePath, [&](ProfileFile& f) {
    bool changed = false;
    for (const auto& [key, value] : keys)
      changed = f.WriteString(Stored(section), Stored(key), Stored(value)) || changed;
    return changed;
  });
}

vb::Variant AccessIniFile(std::string_view mode, const std::filesystem::path& filePath,
                          std::string_view section, std::string_view key, std::string_view value) {
  if (mode == "readpart") return ReadPart(filePath, section, key, value);
  if (mode == "readall") return ReadAll(filePath, section, value);
  if (mode == "write") {
    Modify(filePath, [&](ProfileFile& f) {
      return f.WriteString(Stored(section), Stored(key), Stored(value));
    });
  } else if (mode == "delpart") {
    Modify(filePath, [&](ProfileFile& f) { return f.DeleteKey(Stored(section), Stored(key)); });
  } else if (mode == "delall") {
    Modify(filePath, [&](ProfileFile& f) { return f.DeleteSection(Stored(section)); });
  }
  return vb::Variant();
}

}  // namespace qor
