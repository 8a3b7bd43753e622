// The zip package of a workbook file, read part by part through libzip. Parts are looked up by
// their names inside the package; nothing is ever extracted to disk.
//
// Parts are found through the package's central directory, as other programs find them: a part's
// local header only tells where its bytes begin (programs that write a part before they know its
// sizes leave them out there, or put them in a data descriptor after the bytes). A part whose
// bytes do not inflate to the size and checksum the directory gives is damaged.
//
// Parts read whole (styles, comments, relationships, pictures) are inflated whole into memory with
// libdeflate. Parts streamed (sheets, shared strings) are handed on in chunks as they come: a small
// one inflated whole with libdeflate first, a large one inflated on a worker thread a few chunks
// ahead of the thread that takes them (on one processor, by that thread). Either way the
// sizes a part may inflate to are limited: a package whose part would grow beyond them (a "zip
// bomb": a few megabytes that inflate to gigabytes of blanks) is refused as damaged before it is
// inflated, and a part that inflates to more than it declares is cut off at once. The limits leave
// room for large real workbooks: their sheets compress some 8 to 15 times, and a million rows of
// ten cells make some 500 MB of sheet.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct zip;
struct zip_source;

namespace xl::xlsx {

// The largest part a package may hold, inflated, when it is read in chunks.
inline constexpr std::uint64_t kMaxPartSize = std::uint64_t{4} << 30;
// The largest part that is read whole into memory.
inline constexpr std::uint64_t kMaxWholePartSize = std::uint64_t{256} << 20;
// A streamed part larger than this is inflated ahead of its reader; one up to this size whole.
inline constexpr std::uint64_t kInflateAheadSize = std::uint64_t{1} << 20;
// Parts up to this size may compress at any ratio; larger ones at most kMaxCompressionRatio to 1.
inline constexpr std::uint64_t kRatioFreePartSize = std::uint64_t{100} << 20;
inline constexpr std::uint64_t kMaxCompressionRatio = 1000;
// What reading a part into structures may take in memory (a part parsed whole, the texts of the
// shared strings) grows only with its compressed size: up to this much for any part, beyond it this
// many bytes for each compressed byte. Real parts take some 8 to 30 for each; a part far beyond that
// (a shared-strings part of millions of empty strings, which deflate packs a thousand to one) is
// refused as damaged. A part whose bytes are only held (a picture, a part carried through) costs
// its size and no more, and is limited as every part read whole is.
inline constexpr std::uint64_t kRatioFreePartMemory = std::uint64_t{64} << 20;
inline constexpr std::uint64_t kMaxMemoryPerCompressedByte = 100;

// Takes the next chunk of an inflated part; false stops the reading.
using ChunkSink = std::function<bool(const char* data, std::size_t size)>;

class ZipPackage {
 public:
  ZipPackage() = default;
  ~ZipPackage();
  ZipPackage(const ZipPackage&) = delete;
  ZipPackage& operator=(const ZipPackage&) = delete;

  // Opens a file for reading; false with libzip's reason when it is no zip archive, or when two of
  // its parts share a name (in any letter case): programs differ in which of them they read.
  bool Open(const std::filesystem::path& file, std::string& error);
  // Opens a package held in memory; bytes must stay as they are while the package is open.
  bool OpenBytes(std::string_view bytes, std::string& error);
  // Parts are named as in the package, in any letter case.
  bool Has(const std::string& part) const;
  // The size a part says it inflates to; 0 when it is missing or does not say.
  std::uint64_t Size(const std::string& part) const;
  // The most memory reading a part may take (see kRatioFreePartMemory), perCompressedByte for each of
  // its compressed bytes beyond that; 0 when it is missing.
  std::uint64_t MemoryBound(const std::string& part,
                            std::uint64_t perCompressedByte = kMaxMemoryPerCompressedByte) const;
  // The names of every part.
  std::vector<std::string> Names() const;
  // The bytes of the package itself.
  std::uint64_t FileSize() const { return fileSize_; }
  // Reads a part whole to be parsed; false when it is missing or damaged, or would inflate beyond
  // the limits (MemoryBound among them).
  bool Read(const std::string& part, std::string& out) const;
  // Reads a part whole whose bytes are held as they are, never parsed: limited by its size alone.
  bool ReadHeld(const std::string& part, std::string& out) const;
  // Inflates a part chunk by chunk into sink, called on this thread; false when it is missing or
  // damaged, would inflate beyond the limits, or the sink stopped. A damaged end shows only after
  // the last chunk. The package may be inflating the next chunks meanwhile: the sink reads nothing
  // else of it.
  bool Stream(const std::string& part, const ChunkSink& sink) const;

 private:
  bool OpenSource(zip_source* source, int flags, std::string& error);
  bool ReadWhole(const std::string& part, std::string& out, bool parsed) const;

  zip* archive_ = nullptr;
  std::uint64_t fileSize_ = 0;  // the bytes of the package: no part can take more of them
};

// Reading and writing packages takes and frees large buffers (the compressor's for every part, the
// growing tables of a sheet being read): from the first call on, the heap keeps them for the next
// part and the next file instead of handing them back to the system and faulting them in again.
void KeepLargeBuffers();

// Replaces (or adds) one part of an existing package in place; false with a reason.
bool ReplacePart(const std::filesystem::path& file, const std::string& part, const std::string& content,
                 std::string& error);

}  // namespace xl::xlsx
