// The settings file: arbitrary file bytes read through AccessIniFile, then a value written,
// read back, deleted and its section removed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/settings_file.h"
#include "fuzz/fuzz_input.h"
#include "platform/vb/cp936.h"
#include "platform/vb/strings.h"

namespace {

constexpr std::string_view kDefault = "<default>";

std::string Read(const std::filesystem::path& file, std::string_view section, std::string_view key) {
  const vb::Variant v = qor::AccessIniFile("readpart", file, section, key, kDefault);
  if (!v.IsString()) qorfuzz::Broken("readpart gave no text");
  return v.AsString();
}

// A section or key name that the file's syntax can hold as it is: UTF-8 that code page 936 keeps,
// not blank at either end, without brackets, "=", line breaks or NUL.
bool PlainName(const std::string& name) {
  if (name.empty() || !qorfuzz::IsUtf8(name) || vb::FromCp936(vb::ToCp936(name)) != name) return false;
  if (vb::TrimBlanks(name) != name) return false;
  return name.find_first_of(std::string_view("[]=\r\n\0", 6)) == std::string::npos;
}

// Cut to 9,999 bytes without halving a character: a double-byte one of code page 936, or a UTF-8
// one behind the mark of the lossless form.
std::string_view CutStored(std::string_view v) {
  if (v.size() <= 9999) return v;
  std::size_t i = 0;
  if (v.front() == vb::kUtf8Mark) {
    i = 9999;
    while (i > 1 && (static_cast<unsigned char>(v[i]) & 0xC0) == 0x80) --i;
    return v.substr(0, i);
  }
  while (i < 9999) {
    const auto c = static_cast<unsigned char>(v[i]);
    const std::size_t width = c >= 0x81 && c <= 0xFE ? 2 : 1;
    if (i + width > 9999) break;
    i += width;
  }
  return v.substr(0, i);
}

// What reading a written value gives: the value up to a NUL in its stored form (code page 936, or
// UTF-8 behind the mark where the code page lacks a character), blanks at both ends and one pair of
// enclosing quotes dropped, cut to 9,999 bytes; the default when nothing is left.
std::string ExpectedValue(std::string_view value) {
  std::string bytes = vb::ToCp936Lossless(value.substr(0, value.find('\0')));
  std::string_view v = vb::TrimBlanks(bytes);
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  v = CutStored(v);
  return v.empty() ? std::string(kDefault) : vb::FromCp936Lossless(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto fields = qorfuzz::Fields(data, size, 4);
  const std::string &section = fields[0], &key = fields[1], &value = fields[2];
  const auto file = qorfuzz::WriteScratchFile("TimeData.db", fields[3]);

  Read(file, section, key);
  qor::AccessIniFile("readall", file, section, "", kDefault);

  qor::AccessIniFile("write", file, section, key, value);
  if (!PlainName(section) || !PlainName(key)) return 0;
  if (const std::string back = Read(file, section, key); back != ExpectedValue(value))
    qorfuzz::Broken("a written value reads back as " + qorfuzz::Quoted(back) + ", not as " +
                    qorfuzz::Quoted(ExpectedValue(value)));

  qor::AccessIniFile("delpart", file, section, key, "");
  if (Read(file, section, key) != kDefault) qorfuzz::Broken("a deleted key still reads");

  qor::AccessIniFile("write", file, section, key, "x");
  qor::AccessIniFile("delall", file, section, "", "");
  if (Read(file, section, key) != kDefault ||
      qor::AccessIniFile("readall", file, section, "", kDefault).AsString() != kDefault)
    qorfuzz::Broken("a deleted section still reads");
  return 0;
}
