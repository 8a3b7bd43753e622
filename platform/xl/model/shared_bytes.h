// Bytes held once and shared by every holder: a picture copied (with its sheet, or shown on many
// anchors of a drawing) holds its image once. Never changed once made; a new value replaces them.
// A picture placed from a file keeps its bytes on disk instead (KeptOnDisk): a private copy in the
// machine's temporary folder, read when they are drawn or written and let go after, so that a
// workbook of a thousand placed photos holds none of them in memory, and the picture stays what it
// was when placed whatever happens to the file it came from.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace xl {

class SharedBytes {
 public:
  SharedBytes() = default;
  SharedBytes(std::string bytes) : bytes_(std::make_shared<const std::string>(std::move(bytes))) {}
  SharedBytes(std::shared_ptr<const std::string> bytes) : bytes_(std::move(bytes)) {}

  // Bytes made by make when they are first asked for (a drawn picture encoded only where a file or
  // a decoder needs its bytes); empty when make fails.
  static SharedBytes MadeWhenAsked(std::function<std::string()> make);
  // The bytes kept in a private file of the machine's temporary folder (one file for equal bytes
  // kept more than once), named with the extension; in memory, as given, when no file can be made.
  static SharedBytes KeptOnDisk(const SharedBytes& bytes, std::string_view extension);

  // The bytes. Bytes kept on disk are read and stay held in memory from then on, as long as any
  // holder lives: for a use that keeps them (a clipboard, a comment). Raises HostError when a kept
  // file can no longer be read.
  const std::string& str() const;
  operator const std::string&() const { return str(); }
  const char* data() const { return str().data(); }
  // The bytes for as long as the handle lives: bytes kept on disk are read (or shared with a handle
  // still alive) and let go with the last handle. Raises HostError as str().
  std::shared_ptr<const std::string> Hold() const;

  std::size_t size() const;
  bool empty() const { return size() == 0; }
  // The private file of bytes kept on disk; empty for bytes in memory.
  std::filesystem::path KeptFile() const;
  // One value for every holder of the very same bytes (not merely equal ones), found without
  // reading them.
  const void* Identity() const;
  bool SameAs(const SharedBytes& other) const { return Identity() == other.Identity(); }
  // A digest of the bytes (equal bytes, equal digests; the converse only likely), worked out once
  // for bytes kept on disk.
  std::size_t Digest() const;
  friend bool operator==(const SharedBytes& a, std::string_view b) {
    return a.size() == b.size() && std::string_view(*a.Hold()) == b;
  }

  struct Kept;  // a private copy on disk (shared_bytes.cpp)
  struct Made;  // bytes made when first asked for (shared_bytes.cpp)

 private:
  // The bytes held in memory (made first where they are made when asked for); null when none.
  const std::shared_ptr<const std::string>& InMemory() const;

  std::shared_ptr<const std::string> bytes_;
  std::shared_ptr<Kept> kept_;
  std::shared_ptr<Made> made_;
};

}  // namespace xl
