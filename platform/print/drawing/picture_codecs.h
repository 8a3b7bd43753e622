// Picture files read, measured, converted and turned through GraphicsMagick (Magick++). The library
// is handed a picture only in a format the system accepts, told by the picture's first bytes, so that
// it reads it through that format's decoder: no decoder that starts another program (PostScript, PDF,
// HTML and the like) is ever reached from a file's contents.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/print/drawing_module.h"

namespace Magick {
class Image;
}

namespace print {

// GraphicsMagick initialised, once per process, before its first use.
void StartPictureLibrary();

// The library's name of the format a picture's first bytes show, among those the system accepts:
// "BMP", "JPEG", "PNG", "GIF", "TIFF", "ICO", "WMF"; nullopt for anything else.
std::optional<std::string> AcceptedPictureFormat(const void* bytes, std::size_t size);

// Reads (or, with ping, measures from its header) a picture in an accepted format into image (made
// after StartPictureLibrary) through that format's decoder; false, and image untouched, for bytes in
// any other format. Raises what the library raises for a damaged picture.
bool ReadAcceptedPicture(Magick::Image& image, const void* bytes, std::size_t size, bool ping);

// Turns the picture as its camera's recorded orientation (EXIF) says, which then reads "upright";
// false when it stood upright already.
bool TurnUpright(Magick::Image& image);

// The picture as a person sees it in a viewer: turned by the orientation its camera recorded (EXIF),
// its colours in RGB whatever colour space it holds (CMYK with its black, greys, a palette), through
// its own ICC profile when it carries one. Every picture drawn or turned upright passes here.
void ShowAsSeen(Magick::Image& image);

// The picture turned upright as stored in its own format (its orientation then reads "upright"); empty
// when it needs no turn or cannot be read.
std::string UprightPictureBytes(const std::string& bytes);

std::optional<PictureInfo> PingPictureBytes(const std::string& bytes);
std::optional<PictureInfo> ReadPictureBytes(const std::string& bytes);
std::string ConvertPictureBytes(const std::string& bytes, const std::string& format);
std::optional<PictureInfo> PingPictureAt(const std::string& path);
std::string RotatedPictureBytes(const std::string& bytes, int degrees);

}  // namespace print
