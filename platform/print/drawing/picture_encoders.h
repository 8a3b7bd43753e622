// The pixels of a picture canvas encoded row by row, straight from cairo's image surface: PNG by
// cairo, JPEG by libjpeg, BMP as the format lays its rows; GIF by GraphicsMagick, which chooses its
// colours from the whole picture.
#pragma once

#include <string>

#include "platform/print/drawing_module.h"

typedef struct _cairo_surface cairo_surface_t;

namespace print {

// Encodes an RGB24 image surface as format ("PNG", "JPEG", "BMP", "GIF") at 96 DPI into sink; raises
// std::runtime_error when it cannot be encoded or the sink refuses a piece.
void EncodeSurface(cairo_surface_t* surface, const std::string& format, const PictureSink& sink);

}  // namespace print
