// Pictures of cells and charts made at the cost of one drawing: cells copied as a picture are kept as
// the drawing of them (no pixels made), a chart's pasted pictures are drawn again from it, and a
// chart exported is drawn straight into its file.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/xl/model/chart_object.h"
#include "platform/xl/model/picture.h"

namespace print {
class PageCanvas;
}

namespace xl {

class Range;

// The cells of the range's first area as RangePictureBytes draws them, kept as their drawing: its
// bytes (PNG) are made only when asked for. Raises HostError when the picture cannot be drawn.
ClipboardPicture DrawnCellsPicture(const Range& range);

// The picture a pasted clipboard picture becomes; a drawn one without decoding anything.
Picture PictureOfClipboard(const ClipboardPicture& held);

// A picture shape's image scaled into the box: its drawing where it has one, else its bytes decoded.
void DrawPictureImage(print::PageCanvas& canvas, const Picture& picture, double x, double y, double width,
                      double height);

// A picture of width × height points drawn by draw straight into file as the filter says ("JPG",
// "GIF", "PNG", "BMP"): the canvas encodes its pixels into a new file beside file, which then takes
// file's place whole (a link at the name is replaced, never written through; a file marked read-only
// is not replaced). Raises HostError for another filter or pixels that cannot be encoded,
// PictureTooLarge before drawing when the machine has not the memory, FileNotWritten when the file
// cannot be written.
void WritePictureFile(const std::filesystem::path& file, double width, double height, const std::string& filter,
                      const std::function<void(print::PageCanvas&)>& draw);

}  // namespace xl
