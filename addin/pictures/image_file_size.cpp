#include "addin/pictures/image_file_size.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace qor::pictures {

namespace {

// Reads count bytes at offset; bytes the file does not have read as 0.
template <std::size_t N>
std::array<std::uint8_t, N> BytesAt(std::ifstream& in, std::int64_t offset) {
  std::array<std::uint8_t, N> bytes{};
  in.clear();
  if (!in.seekg(offset)) return bytes;
  std::array<char, N> raw{};
  in.read(raw.data(), static_cast<std::streamsize>(N));
  const auto got = static_cast<std::size_t>(in.gcount());
  for (std::size_t i = 0; i < got && i < N; ++i) bytes[i] = static_cast<std::uint8_t>(raw[i]);
  return bytes;
}

std::int32_t Word(std::uint8_t high, std::uint8_t low) { return high * 256 + low; }

// The first frame header (SOF0 to SOF3) found by walking the markers from just after SOI.
ImageSize JpegFrameSize(std::ifstream& in, std::int64_t length) {
  std::int64_t p = 2;
  while (true) {
    // Passes fill bytes: p ends on the marker code, the byte after an 0xFF.
    std::array<std::uint8_t, 2> pair{};
    do {
      pair = BytesAt<2>(in, p);
      ++p;
    } while ((pair[0] != 0xFF || pair[1] == 0xFF) && p < length);
    if (p >= length - 1) return {};
    const auto segment = BytesAt<8>(in, p);
    const std::uint8_t code = segment[0];
    if (code >= 0xC0 && code <= 0xC3)
      return {Word(segment[6], segment[7]), Word(segment[4], segment[5])};
    p += Word(segment[1], segment[2]) + 1;
    if (p >= length - 1) return {};
  }
}

}  // namespace

ImageSize GetImageFileSize(const std::string& path) {
  std::error_code error;
  // Only a regular file is read: opening a named pipe or a device would wait for a writer for ever.
  if (!std::filesystem::is_regular_file(path, error)) return {};
  const auto size = std::filesystem::file_size(path, error);
  const std::int64_t length = error ? 0 : static_cast<std::int64_t>(size);
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  const auto head = BytesAt<4>(in, 0);
  if (head == std::array<std::uint8_t, 4>{0x89, 0x50, 0x4E, 0x47}) {
    const auto w = BytesAt<2>(in, 18), h = BytesAt<2>(in, 22);
    return {Word(w[0], w[1]), Word(h[0], h[1])};
  }
  if (head == std::array<std::uint8_t, 4>{0x47, 0x49, 0x46, 0x38}) {
    const auto screen = BytesAt<4>(in, 6);
    return {Word(screen[1], screen[0]), Word(screen[3], screen[2])};
  }
  if (head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) return JpegFrameSize(in, length);
  if (head[0] == 0x42 && head[1] == 0x4D) {
    const auto w = BytesAt<2>(in, 18), h = BytesAt<2>(in, 22);
    return {Word(w[1], w[0]), Word(h[1], h[0])};
  }
  return {};
}

}  // namespace qor::pictures
