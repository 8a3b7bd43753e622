#include "platform/print/drawing/picture_codecs.h"

#include <Magick++.h>

#include <mutex>

namespace print {

void StartPictureLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { Magick::InitializeMagick(nullptr); });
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
    const Magick::Blob blob(bytes.data(), bytes.size());
    if (ping) image.ping(blob);
    else image.read(blob);
    return InfoOf(image);
  } catch (const Magick::Exception&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<PictureInfo> PingPictureBytes(const std::string& bytes) { return InfoOfBytes(bytes, true); }

std::optional<PictureInfo> ReadPictureBytes(const std::string& bytes) { return InfoOfBytes(bytes, false); }

std::string ConvertPictureBytes(const std::string& bytes, const std::string& format) {
  StartPictureLibrary();
  try {
    Magick::Image image;
    image.quiet(true);
    image.read(Magick::Blob(bytes.data(), bytes.size()));
    Magick::Blob converted;
    image.magick(format);
    image.write(&converted);
    return std::string(static_cast<const char*>(converted.data()), converted.length());
  } catch (const Magick::Exception&) {
    return {};
  }
}

std::optional<PictureInfo> PingPictureAt(const std::string& path) {
  StartPictureLibrary();
  try {
    Magick::Image image;
    image.ping(path);
    return InfoOf(image);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool WriteRotatedPictureFile(const std::string& source, const std::string& partFile, int degrees) {
  StartPictureLibrary();
  try {
    Magick::Image image;
    image.read(source);
    if (degrees % 360 != 0) image.rotate(static_cast<double>(degrees % 360));
    image.write(partFile);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace print
