/*
 * Gives the fuzz targets a private scratch folder, a way to stop on a broken rule, and text checks
 * for their messages and results. The folder is made by the first call that needs it, which also
 * redirects the machine folder, so a target whose code reads that folder has to ask for the
 * scratch folder first.
 */
#include "fuzz/fuzz_input.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/system/machine.h"

namespace qorfuzz {
namespace {

struct Scratch {
  std::filesystem::path folder;
  Scratch() {
    // In memory where the machine has it: the files written are synced to disk by the code under
    // test, which is slow on a disk and free in memory.
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                      : std::filesystem::temp_directory_path();
    std::string pattern = (base / "qorfuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the string must be writable and is taken as the folder
    // only afterwards.
    if (!mkdtemp(pattern.data())) Broken("no scratch folder");
    folder = pattern;
    sys::SetMachineFolder(folder / "machine");
  }
  ~Scratch() {
    std::error_code ec;
    // The error code form does not throw on a failed removal, which in a destructor would end the
    // process.
    std::filesystem::remove_all(folder, ec);
  }
};

}  // namespace

const std::filesystem::path& ScratchFolder() {
  static Scratch scratch;
  return scratch.folder;
}

std::filesystem::path WriteScratchFile(const std::string& name, std::string_view bytes) {
  std::filesystem::path file = ScratchFolder() / name;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) Broken("cannot write " + file.string());
  return file;
}

void Broken(const std::string& what) {
  std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
  std::abort();
}

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') {
      // Room for a backslash, "x", two digits and the closing zero.
      char buf[5];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

// Decodes each sequence to check its value: E4 B8 AD gives 4, then 0x138, then 0x4E2D. Lead bytes
// C0 and C1 are refused at once, as they could only spell values below 0x80.
bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t len = 0;
    char32_t cp = 0;
    if (c < 0x80) { ++i; continue; }
    if (c >= 0xC2 && c <= 0xDF) { len = 2; cp = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { len = 3; cp = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { len = 4; cp = c & 0x07; }
    else return false;
    if (i + len > text.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (b & 0x3F);
    }
    // Refuses values spelt longer than needed, surrogates (ED A0 80 is 0xD800) and values past
    // 0x10FFFF, which the lead byte F4 could still reach.
    if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
      return false;
    i += len;
  }
  return true;
}

}  // namespace qorfuzz
