// A zip writer of the tests' own, for packages no library writes: entries whose bytes, checksums
// and sizes the test chooses (a sheet of gigabytes of blanks in a few megabytes, a misdeclared
// size, a changed byte), and archives in the shapes other programs give them.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace qortest {

// One entry as it is stored.
struct ZipEntry {
  std::string name;
  std::string data;         // the stored bytes: raw deflate, or the content itself when not deflated
  std::uint32_t crc = 0;    // of the content
  std::uint64_t size = 0;   // of the content, as the archive declares it
  bool deflated = true;
};

// How the local header of each entry gives its checksum and sizes.
enum class ZipShape {
  kPlain,                // as the central directory gives them
  kDescriptor,           // flag 3 in both headers, zero in the local one, the sizes in a data descriptor after the bytes
  kDescriptorUnflagged,  // zero in the local header and a data descriptor, flag 3 only in the central directory
  kLyingLocalSizes,      // a checksum and sizes in the local header that are not the entry's
};

inline std::uint32_t Crc32(const std::string& text) {
  return static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
}

// Raw deflate of text; with Z_FULL_FLUSH the bytes stand alone, so that copies of them can follow
// one another inside one stream.
inline std::string RawDeflate(const std::string& text, int flush = Z_FINISH, int level = Z_DEFAULT_COMPRESSION) {
  z_stream z{};
  if (deflateInit2(&z, level, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflate");
  std::string out(deflateBound(&z, static_cast<uLong>(text.size())) + 64, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, flush);
  out.resize(out.size() - z.avail_out);
  deflateEnd(&z);
  return out;
}

inline ZipEntry DeflatedEntry(const std::string& name, const std::string& content) {
  return {name, RawDeflate(content), Crc32(content), content.size(), true};
}
inline ZipEntry StoredEntry(const std::string& name, const std::string& content) {
  return {name, content, Crc32(content), content.size(), false};
}

// An entry of head, then filler repeated times, then tail, deflated at no cost for the repeats: the
// filler is deflated once on its own and its bytes repeated, so a part of gigabytes takes the test
// no more than its compressed size. declaredSize, when not 0, is the size the archive gives instead
// of the true one.
inline ZipEntry RepeatedEntry(const std::string& name, const std::string& head, const std::string& filler,
                              std::uint64_t times, const std::string& tail, std::uint64_t declaredSize = 0) {
  ZipEntry e;
  e.name = name;
  const std::string packedFiller = RawDeflate(filler, Z_FULL_FLUSH, Z_BEST_COMPRESSION);
  e.data = RawDeflate(head, Z_FULL_FLUSH, Z_BEST_SPEED);
  e.data.reserve(e.data.size() + packedFiller.size() * times + 64);
  uLong crc = Crc32(head);
  const uLong fillerCrc = Crc32(filler);
  for (std::uint64_t i = 0; i < times; ++i) {
    e.data += packedFiller;
    crc = crc32_combine(crc, fillerCrc, static_cast<z_off_t>(filler.size()));
  }
  e.data += RawDeflate(tail, Z_FINISH, Z_BEST_SPEED);
  crc = crc32_combine(crc, Crc32(tail), static_cast<z_off_t>(tail.size()));
  e.crc = static_cast<std::uint32_t>(crc);
  e.size = declaredSize ? declaredSize : head.size() + filler.size() * times + tail.size();
  return e;
}

namespace zip_detail {

inline void Put16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string& out, std::uint64_t v) {
  if (v > 0xFFFFFFFFu) throw std::runtime_error("an entry too large for a zip without ZIP64");
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace zip_detail

// The archive of the entries in the given shape.
inline std::string ZipArchive(const std::vector<ZipEntry>& entries, ZipShape shape = ZipShape::kPlain) {
  using zip_detail::Put16;
  using zip_detail::Put32;
  const bool descriptor = shape == ZipShape::kDescriptor || shape == ZipShape::kDescriptorUnflagged;
  std::string out, central;
  for (const ZipEntry& e : entries) {
    const std::uint64_t offset = out.size();
    // The fields both headers have: version needed, flags, method, time and date.
    auto common = [&](std::string& header, unsigned flags) {
      Put16(header, 20), Put16(header, flags), Put16(header, e.deflated ? 8 : 0), Put16(header, 0), Put16(header, 0x21);
    };
    auto sizes = [&](std::string& header, std::uint64_t crc, std::uint64_t packed, std::uint64_t size) {
      Put32(header, crc), Put32(header, packed), Put32(header, size);
      Put16(header, static_cast<unsigned>(e.name.size())), Put16(header, 0);  // no extra field
    };
    Put32(out, 0x04034b50);
    common(out, shape == ZipShape::kDescriptor ? 8 : 0);
    if (descriptor) sizes(out, 0, 0, 0);
    else if (shape == ZipShape::kLyingLocalSizes) sizes(out, e.crc ^ 0xFFFFu, e.data.size() + 100, e.size / 2);
    else sizes(out, e.crc, e.data.size(), e.size);
    out += e.name;
    out += e.data;
    if (descriptor) Put32(out, 0x08074b50), Put32(out, e.crc), Put32(out, e.data.size()), Put32(out, e.size);
    Put32(central, 0x02014b50);
    Put16(central, 20);  // made by
    common(central, descriptor ? 8 : 0);
    sizes(central, e.crc, e.data.size(), e.size);
    Put16(central, 0), Put16(central, 0), Put16(central, 0);  // comment, disk, internal attributes
    Put32(central, 0);                                         // external attributes
    Put32(central, offset);
    central += e.name;
  }
  const std::uint64_t centralAt = out.size();
  out += central;
  Put32(out, 0x06054b50);
  Put16(out, 0), Put16(out, 0);
  Put16(out, static_cast<unsigned>(entries.size())), Put16(out, static_cast<unsigned>(entries.size()));
  Put32(out, central.size());
  Put32(out, centralAt);
  Put16(out, 0);
  return out;
}

}  // namespace qortest
