/*
 * Reads, writes and deletes registry values named by a single path string, and writes launcher
 * files for shortcuts. The registry methods split the path with SplitPath, open or create the key
 * and then work on the value; a registry error comes back as nullopt or false, without its code.
 * CreateShortcut only prepares a WshShortcut: the file is written when Save stores the text that
 * LauncherText builds from the fields.
 */
#include "platform/registry/shell_object.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/registry/hive.h"
#include "platform/registry/registry.h"
#include "platform/registry/value_codec.h"
#include "platform/system/files.h"
#include "platform/vb/convert.h"

namespace reg {
namespace {

std::atomic<bool> g_available{true};

// "ROOT\key\path\value" split into root, key path and value name ("" for a path ending in "\").
struct ShellPath {
  std::uint32_t root = 0;
  std::string key;
  std::string value;
  bool namesKey = false;
};

std::optional<ShellPath> SplitPath(std::string_view path) {
  std::size_t first = path.find('\\');
  if (first == std::string_view::npos) return std::nullopt;
  auto root = RootFromName(path.substr(0, first));
  if (!root) return std::nullopt;
  std::size_t last = path.rfind('\\');
  ShellPath p;
  p.root = *root;
  // In "HKCU\Software\App\Name" first is 4 and last is 17, so 13 characters from 5 on give
  // "Software\App\", whose closing backslash NormalizeKeyPath drops. With one backslash, as in
  // "HKCU\Name", the count is 0 and the key is the root.
  p.key = NormalizeKeyPath(path.substr(first + 1, last - first));
  p.value = std::string(path.substr(last + 1));
  p.namesKey = last + 1 == path.size();
  return p;
}

bool EqualsNoCase(std::string_view a, std::string_view b) { return FoldName(a) == FoldName(b); }

}  // namespace

std::optional<WshShell> WshShell::Create() {
  // The switch is looked at only here: a shell created earlier goes on working after
  // SetAvailable(false).
  if (!g_available.load()) return std::nullopt;
  return WshShell();
}

void WshShell::SetAvailable(bool available) { g_available.store(available); }

std::optional<vb::Variant> WshShell::RegRead(std::string_view path) const {
  auto p = SplitPath(path);
  if (!p) return std::nullopt;
  Key key;
  if (OpenKey(p->root, p->key, key) != ERROR_SUCCESS) return std::nullopt;
  std::uint32_t type = 0;
  std::string data;
  if (QueryValue(key, p->value, &type, &data) != ERROR_SUCCESS) return std::nullopt;
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
      return vb::Variant(DecodeSz(data));
    case REG_DWORD:
      // The number is read as signed, so 0xFFFFFFFF gives -1; RegWrite stores -1 as the same bits.
      if (auto number = DecodeDword(data)) return vb::Variant(static_cast<std::int32_t>(*number));
      return std::nullopt;
    case REG_BINARY: {
      // The second bound is the last index, so empty data gives the bounds 0 and -1. Each byte
      // goes through unsigned char, which makes 0xFF the number 255 and not -1.
      vb::Array bytes(0, static_cast<long>(data.size()) - 1);
      for (std::size_t i = 0; i < data.size(); ++i)
        bytes(static_cast<long>(i)) = vb::Variant(static_cast<int>(static_cast<unsigned char>(data[i])));
      return vb::Variant(std::move(bytes));
    }
    default:
      return std::nullopt;
  }
}

bool WshShell::RegWrite(std::string_view path, const vb::Variant& value, std::string_view type) const {
  auto p = SplitPath(path);
  if (!p) return false;
  std::uint32_t regType = 0;
  std::string data;
  // The value is converted before the key is created, so one that does not convert leaves no new
  // key behind.
  try {
    if (EqualsNoCase(type, "REG_SZ") || EqualsNoCase(type, "REG_EXPAND_SZ")) {
      regType = EqualsNoCase(type, "REG_SZ") ? REG_SZ : REG_EXPAND_SZ;
      data = EncodeSz(vb::CStr(value));
    } else if (EqualsNoCase(type, "REG_DWORD")) {
      regType = REG_DWORD;
      data = EncodeDword(static_cast<std::uint32_t>(static_cast<std::int32_t>(vb::CLng(value))));
    } else {
      return false;
    }
  } catch (const vb::RuntimeError&) {
    return false;  // the value does not convert to the type
  }
  Key key;
  // CreateKey also opens a key that is already there. For a path ending in a backslash p->value is
  // empty, and the key's default value is written.
  if (CreateKey(p->root, p->key, key) != ERROR_SUCCESS) return false;
  return SetValue(key, p->value, regType, data) == ERROR_SUCCESS;
}

bool WshShell::RegDelete(std::string_view path) const {
  auto p = SplitPath(path);
  if (!p) return false;
  // A closing backslash means the key itself, so a default value cannot be deleted by path. For a
  // bare root such as "HKCU\" the key path is empty and DeleteKey refuses it.
  if (p->namesKey) return DeleteKey(p->root, p->key) == ERROR_SUCCESS;
  Key key;
  if (OpenKey(p->root, p->key, key) != ERROR_SUCCESS) return false;
  return DeleteValue(key, p->value) == ERROR_SUCCESS;
}

}  // namespace reg

namespace reg {
namespace {

// A value of a launcher's Exec key: the program as one quoted argument, with the characters the
// launcher format reserves inside quotes escaped, and then the backslashes of the string escaped.
std::string ExecArgument(const std::string& program) {
  // Two passes, in this order: the first escapes for the quoted argument, the second for the
  // string around it. One backslash in the program's path thus becomes two and then four, and a
  // dollar sign ends up behind two backslashes.
  std::string quoted = "\"";
  for (char c : program) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  std::string escaped;
  for (char c : quoted) {
    if (c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// A plain string value of a launcher: no line breaks, backslashes escaped.
std::string LauncherString(const std::string& text) {
  std::string out;
  for (char c : text) {
    // A raw line break would end the entry and make the rest of the text a line of its own.
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

}  // namespace

// The shown name is the file's name without folder and ending: "/tmp/Tool.desktop" gives "Tool".
// An empty IconLocation leaves the Icon line out.
std::string WshShortcut::LauncherText() const {
  std::string name = std::filesystem::path(fullName_).stem().string();
  std::string text = "[Desktop Entry]\nType=Application\nName=" + LauncherString(name) + "\n";
  text += "Exec=" + ExecArgument(TargetPath) + "\n";
  if (!IconLocation.empty()) text += "Icon=" + LauncherString(IconLocation) + "\n";
  text += "Terminal=false\n";
  return text;
}

bool WshShortcut::Save() const {
  std::error_code ec;
  // The file must be in place before its mode can be changed. The run bits are added to those it
  // has, and the result tells only whether the text was written.
  if (!sys::WriteFileAtomically(fullName_, LauncherText(), ec)) return false;
  // A launcher on the desktop starts only when it may be run.
  std::filesystem::permissions(fullName_,
                               std::filesystem::perms::owner_exec | std::filesystem::perms::group_exec |
                                   std::filesystem::perms::others_exec,
                               std::filesystem::perm_options::add, ec);
  return true;
}

WshShortcut WshShell::CreateShortcut(std::string_view path) const {
  std::string full(path);
  constexpr std::string_view kWindowsEnding = ".lnk";
  // The size is compared first because the subtraction would wrap around for a shorter path. The
  // ending matches in any letter case: "Tool.LNK" becomes "Tool.desktop", while other paths stay
  // as given.
  if (full.size() >= kWindowsEnding.size() &&
      FoldName(std::string_view(full).substr(full.size() - kWindowsEnding.size())) == kWindowsEnding)
    full = full.substr(0, full.size() - kWindowsEnding.size()) + ".desktop";
  return WshShortcut(full);
}

}  // namespace reg
