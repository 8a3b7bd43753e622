// Picture files for the picture tests, drawn with GraphicsMagick in a folder of their own.
#pragma once

#include <Magick++.h>

#include <filesystem>
#include <string>

namespace qortest {

// A w × h picture in the format the file's extension names (JPG, PNG, GIF, BMP, TIF), 96 DPI.
inline void DrawPicture(const std::filesystem::path& file, int w = 40, int h = 40) {
  static const bool ready = [] {
    Magick::InitializeMagick(nullptr);
    return true;
  }();
  (void)ready;
  std::filesystem::create_directories(file.parent_path());
  Magick::Image image(Magick::Geometry(w, h), Magick::Color("red"));
  image.resolutionUnits(Magick::PixelsPerInchResolution);
  image.density(Magick::Geometry(96, 96));
  std::string extension = file.extension().string().substr(1);
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (extension == "JPG") extension = "JPEG";
  if (extension == "TIF") extension = "TIFF";
  image.magick(extension);
  image.write(file.string());
}

}  // namespace qortest
