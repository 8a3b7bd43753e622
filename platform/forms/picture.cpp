#include "platform/forms/picture.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/vb/errors.h"

namespace forms {
namespace {

struct Size {
  long width, height;
};

unsigned Byte(const std::string& b, std::size_t i) { return i < b.size() ? static_cast<unsigned char>(b[i]) : 0; }
long Be16(const std::string& b, std::size_t i) { return long(Byte(b, i) << 8 | Byte(b, i + 1)); }
long Le16(const std::string& b, std::size_t i) { return long(Byte(b, i + 1) << 8 | Byte(b, i)); }
long Be32(const std::string& b, std::size_t i) { return Be16(b, i) << 16 | Be16(b, i + 2); }
// BMP stores its width and height signed (a negative height: rows from the top down).
long LeSigned32(const std::string& b, std::size_t i) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(Le16(b, i + 2) << 16 | Le16(b, i)));
}

// The largest width or height a picture file can state: PNG and BMP hold 31 bits. A header naming
// more (or a size of 0 or below) is no picture.
constexpr long kLargestSide = 0x7FFFFFFF;

// The pixel size of a JPEG: the first start-of-frame segment.
std::optional<Size> JpegSize(const std::string& b) {
  std::size_t i = 2;
  while (i + 9 < b.size()) {
    if (Byte(b, i) != 0xFF) return std::nullopt;
    unsigned marker = Byte(b, i + 1);
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
      return Size{Be16(b, i + 7), Be16(b, i + 5)};
    i += 2 + static_cast<std::size_t>(Be16(b, i + 2));
  }
  return std::nullopt;
}

bool IsJpeg(const std::string& b) { return b.size() >= 2 && Byte(b, 0) == 0xFF && Byte(b, 1) == 0xD8; }

// How much of a file is read for its header at first.
constexpr std::size_t kHeadBytes = 64 * 1024;

// The kind and size a file's first bytes name; nothing for a file that is no picture.
std::optional<std::pair<int, Size>> Identify(const std::string& b) {
  if (b.size() >= 24 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0)
    return std::pair{vbPicTypeBitmap, Size{Be32(b, 16), Be32(b, 20)}};
  if (b.size() >= 10 && (b.compare(0, 6, "GIF87a") == 0 || b.compare(0, 6, "GIF89a") == 0))
    return std::pair{vbPicTypeBitmap, Size{Le16(b, 6), Le16(b, 8)}};
  if (b.size() >= 26 && b.compare(0, 2, "BM") == 0) {
    const long height = LeSigned32(b, 22);
    return std::pair{vbPicTypeBitmap, Size{LeSigned32(b, 18), height < 0 ? -height : height}};
  }
  if (b.size() >= 4 && IsJpeg(b)) {
    if (auto size = JpegSize(b)) return std::pair{vbPicTypeBitmap, *size};
    return std::nullopt;
  }
  // An icon directory: reserved 0, type 1, at least one image; a size byte 0 means 256.
  if (b.size() >= 22 && Le16(b, 0) == 0 && Le16(b, 2) == 1 && Le16(b, 4) >= 1) {
    long w = Byte(b, 6), h = Byte(b, 7);
    return std::pair{vbPicTypeIcon, Size{w == 0 ? 256 : w, h == 0 ? 256 : h}};
  }
  return std::nullopt;
}

long NextHandle() {
  static long handle = 0x10000;
  return handle += 4;
}

}  // namespace

StdPicture LoadPicture(const std::string& path) {
  if (path.empty()) return {};
  std::ifstream file(path, std::ios::binary);
  if (!file) throw vb::RuntimeError(kInvalidPictureError, "图片无效");
  // The header is what the size comes from: a large picture costs no more than a small one. A JPEG
  // whose frame header lies past the first block (long metadata before it) is read on.
  std::string bytes(kHeadBytes, '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(file.gcount()));
  auto kind = Identify(bytes);
  if (!kind && file && bytes.size() == kHeadBytes && IsJpeg(bytes)) {
    bytes.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    kind = Identify(bytes);
  }
  if (!kind || kind->second.width <= 0 || kind->second.height <= 0 || kind->second.width > kLargestSide ||
      kind->second.height > kLargestSide)
    throw vb::RuntimeError(kInvalidPictureError, "图片无效");
  return StdPicture{kind->first, kind->second.width, kind->second.height, NextHandle(), path};
}

}  // namespace forms
