#include "platform/print/drawing/picture_codecs.h"

#include <Magick++.h>
#include <lcms2.h>

#include <cstdlib>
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

// The orientation a picture's camera recorded: 1 (upright) to 8; 1 when it tells none or nonsense.
int OrientationOf(Magick::Image& image) {
  int orientation = static_cast<int>(image.orientation());
  // a picture only measured from its header tells it as its EXIF attribute
  if (orientation < 1 || orientation > 8) orientation = std::atoi(image.attribute("EXIF:Orientation").c_str());
  return orientation >= 1 && orientation <= 8 ? orientation : 1;
}

// The sRGB profile the pictures' own profiles are converted to, made once.
const Magick::Blob& StandardRgbProfile() {
  static const Magick::Blob profile = [] {
    Magick::Blob blob;
    if (cmsHPROFILE srgb = cmsCreate_sRGBProfile()) {
      cmsUInt32Number size = 0;
      if (cmsSaveProfileToMem(srgb, nullptr, &size) && size > 0) {
        std::string bytes(size, '\0');
        if (cmsSaveProfileToMem(srgb, bytes.data(), &size)) blob.update(bytes.data(), size);
      }
      cmsCloseProfile(srgb);
    }
    return blob;
  }();
  return profile;
}

}  // namespace

bool TurnUpright(Magick::Image& image) {
  if (OrientationOf(image) == 1) return false;
  image.autoOrient();
  // the turned pixels now stand as seen: no viewer turns them again
  image.orientation(Magick::TopLeftOrientation);
  return true;
}

void ShowAsSeen(Magick::Image& image) {
  TurnUpright(image);
  // A picture's own profile says what its numbers mean; converted to sRGB through it, the colours
  // are those a colour-managed viewer shows. A profile the library cannot use leaves the plain
  // conversion below.
  if (image.iccColorProfile().length() > 0 && StandardRgbProfile().length() > 0) {
    try {
      image.profile("ICM", StandardRgbProfile());
    } catch (const Magick::Warning&) {
    } catch (const Magick::Error&) {
    }
  }
  // CMYK (its black included, an inverted Adobe one already turned round by the decoder), YCbCr, Lab
  // and the like become RGB; greys and palettes read as RGB already.
  const Magick::ColorspaceType space = image.colorSpace();
  if (space != Magick::RGBColorspace && space != Magick::GRAYColorspace && space != Magick::TransparentColorspace)
    image.colorSpace(Magick::RGBColorspace);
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
  info.orientation = OrientationOf(image);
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

std::string UprightPictureBytes(const std::string& bytes) {
  StartPictureLibrary();
  try {
    Magick::Image image;
    image.quiet(true);
    if (!ReadAcceptedPicture(image, bytes.data(), bytes.size(), false) || !TurnUpright(image)) return {};
    Magick::Blob turned;
    image.write(&turned);
    return std::string(static_cast<const char*>(turned.data()), turned.length());
  } catch (const Magick::Exception&) {
    return {};
  }
}

std::optional<PictureInfo> PingPictureAt(const std::string& path) {
  const std::optional<std::string> bytes = FileBytes(path);
  return bytes ? PingPictureBytes(*bytes) : std::nullopt;
}

std::string RotatedPictureBytes(const std::string& bytes, int degrees) {
  StartPictureLibrary();
  try {
    Magick::Image image;
    if (!ReadAcceptedPicture(image, bytes.data(), bytes.size(), false)) return {};
    // turned from what the person sees, not from how the camera stored it
    TurnUpright(image);
    if (degrees % 360 != 0) image.rotate(static_cast<double>(degrees % 360));
    // in the picture's own format
    Magick::Blob turned;
    image.write(&turned);
    return std::string(static_cast<const char*>(turned.data()), turned.length());
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace print
