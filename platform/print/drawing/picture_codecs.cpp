#include "platform/print/drawing/picture_codecs.h"

#include <Magick++.h>

#include <cstring>
#include <fstream>
#include <mutex>
#include <string_view>

namespace print {

void StartPictureLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { Magick::InitializeMagick(nullptr); });
}

std::optional<std::string> AcceptedPictureFormat(const void* bytes, std::size_t size) {
  const std::string_view head(static_cast<const char*>(bytes), size);
  const auto starts = [&head](std::string_view signature) { return head.substr(0, signature.size()) == signature; };
  using namespace std::string_view_literals;
  if (starts("\x89PNG\r\n\x1A\n"sv)) return "PNG";
  if (starts("\xFF\xD8\xFF"sv)) return "JPEG";
  if (starts("GIF87a"sv) || starts("GIF89a"sv)) return "GIF";
  if (starts("BM"sv) && size >= 26) return "BMP";
  if (starts("II*\0"sv) || starts("MM\0*"sv)) return "TIFF";
  // An icon file bears no signature the library knows it by: its directory starts 0, 0, 1, 0.
  if (starts("\0\0\1\0"sv) && size >= 22) return "ICO";
  // A Windows metafile, placeable or not (its header: type 1 or 2, nine words of header).
  if (starts("\xD7\xCD\xC6\x9A"sv) || starts("\1\0\x09\0"sv) || starts("\2\0\x09\0"sv)) return "WMF";
  return std::nullopt;
}

bool ReadAcceptedPicture(Magick::Image& image, const void* bytes, std::size_t size, bool ping) {
  const std::optional<std::string> format = AcceptedPictureFormat(bytes, size);
  if (!format) return false;
  // Only bytes that start as an accepted format reach the library, which picks its decoder by the
  // same first bytes (it starts a helper program for a page or PostScript whatever format it is told);
  // the format is named for an icon, which it knows by no signature.
  image.magick(*format);
  const Magick::Blob blob(bytes, size);
  if (ping) image.ping(blob);
  else image.read(blob);
  return true;
}

namespace {

PictureInfo InfoOf(Magick::Image& image) {
  PictureInfo info;
  info.columns = static_cast<long>(image.columns());
  info.rows = static_cast<long>(image.rows());
  info.dpiX = image.xResolution();
  info.dpiY = image.yResolution();
  if (image.resolutionUnits() == Magick::PixelsPerCentimeterResolution) info.dpiX *= 2.54, info.dpiY *= 2.54;
  info.format = image.magick();
  return info;
}

// What the picture in bytes holds: from its header alone (ping), else from the whole picture decoded.
// A warning of the library (a colour profile it does not take, say) is no failure: the picture it
// read is the picture.
std::optional<PictureInfo> InfoOfBytes(const std::string& bytes, bool ping) {
  StartPictureLibrary();
  try {
    Magick::Image image;
    image.quiet(true);
    if (!ReadAcceptedPicture(image, bytes.data(), bytes.size(), ping)) return std::nullopt;
    return InfoOf(image);
  } catch (const Magick::Exception&) {
    return std::nullopt;
  }
}

// The bytes of a picture file (of at most the size a picture is read at), or nothing.
std::optional<std::string> FileBytes(const std::string& path) {
  constexpr std::streamoff kLargest = std::streamoff{256} << 20;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  if (size < 0 || size > kLargest) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(bytes.data(), size)) return std::nullopt;
  return bytes;
}

}  // namespace

std::optional<PictureInfo> PingPictureBytes(const std::string& bytes) { return InfoOfBytes(bytes, true); }

std::optional<PictureInfo> ReadPictureBytes(const std::string& bytes) { return InfoOfBytes(bytes, false); }

std::string ConvertPictureBytes(const std::string& bytes, const std::string& format) {
  StartPictureLibrary();
  try {
    Magick::Image image;
    image.quiet(true);
    if (!ReadAcceptedPicture(image, bytes.data(), bytes.size(), false)) return {};
    Magick::Blob converted;
    image.magick(format);
    image.write(&converted);
    return std::string(static_cast<const char*>(converted.data()), converted.length());
  } catch (const Magick::Exception&) {
    return {};
  }
}

std::optional<PictureInfo> PingPictureAt(const std::string& path) {
  const std::optional<std::string> bytes = FileBytes(path);
  return bytes ? PingPictureBytes(*bytes) : std::nullopt;
}

bool WriteRotatedPictureFile(const std::string& source, const std::string& partFile, int degrees) {
  const std::optional<std::string> bytes = FileBytes(source);
  if (!bytes) return false;
  StartPictureLibrary();
  try {
    Magick::Image image;
    if (!ReadAcceptedPicture(image, bytes->data(), bytes->size(), false)) return false;
    if (degrees % 360 != 0) image.rotate(static_cast<double>(degrees % 360));
    // Written in the picture's own format, whatever the part file's name suggests to the library.
    Magick::Blob turned;
    image.write(&turned);
    std::ofstream out(partFile, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(turned.data()), static_cast<std::streamsize>(turned.length()));
    return static_cast<bool>(out.flush());
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace print
