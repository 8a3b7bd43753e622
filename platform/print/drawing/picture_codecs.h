// Picture files read, measured, converted and turned through GraphicsMagick (Magick++).
#pragma once

#include <optional>
#include <string>

#include "platform/print/drawing_module.h"

namespace print {

// GraphicsMagick initialised, once per process, before its first use.
void StartPictureLibrary();

std::optional<PictureInfo> PingPictureBytes(const std::string& bytes);
std::optional<PictureInfo> ReadPictureBytes(const std::string& bytes);
std::string ConvertPictureBytes(const std::string& bytes, const std::string& format);
std::optional<PictureInfo> PingPictureAt(const std::string& path);
bool WriteRotatedPictureFile(const std::string& source, const std::string& partFile, int degrees);

}  // namespace print
