// What the fuzz targets share: an input split into fields and a scratch folder for the readers
// that take files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qorfuzz {

// Fields of an input are separated by the byte 0x1F (unit separator); the last field takes the
// rest of the input, separators included. Missing fields are empty.
inline constexpr char kFieldSeparator = '\x1f';

inline std::vector<std::string> Fields(const std::uint8_t* data, std::size_t size, std::size_t count) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> fields;
  while (fields.size() + 1 < count) {
    const std::size_t sep = rest.find(kFieldSeparator);
    fields.emplace_back(rest.substr(0, sep));
    rest = sep == std::string_view::npos ? std::string_view() : rest.substr(sep + 1);
  }
  fields.emplace_back(rest);
  return fields;
}

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A folder of the process's own, made on first use and removed at exit. It is the machine folder
// too, so that nothing a target does reaches the user's.
const std::filesystem::path& ScratchFolder();

// Writes bytes to a file of the scratch folder, replacing it; its path.
std::filesystem::path WriteScratchFile(const std::string& name, std::string_view bytes);

// Stops the target with a message on the error stream: libFuzzer keeps the input as a crash.
[[noreturn]] void Broken(const std::string& what);

// A text for a message: in quotes, control bytes and bytes above 0x7E as \xNN.
std::string Quoted(std::string_view text);

// True when the text is well-formed UTF-8.
bool IsUtf8(std::string_view text);

}  // namespace qorfuzz
