#include "platform/xl/model/picture_files.h"

#include <cmath>
#include <system_error>

#include "platform/print/drawing_module.h"
#include "platform/print/page_canvas.h"
#include "platform/system/file_beside.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/page_drawing.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace xl {
namespace {

long Pixels(double points) { return std::max(1L, std::lround(points * 4.0 / 3.0)); }

FileNotWritten NotWritten(const std::filesystem::path& file) { return FileNotWritten("无法写入文件：" + file.string()); }

}  // namespace

ClipboardPicture DrawnCellsPicture(const Range& range) {
  const Area area = range.FirstArea();
  Worksheet& sheet = range.Parent();
  ClipboardPicture held;
  held.width = range.Width();
  held.height = range.Height();
  try {
    print::PageCanvas canvas(print::PageCanvas::Recording{Pixels(held.width), Pixels(held.height)});
    DrawCellBlock(canvas, sheet, area, 0, 0, true);
    held.drawn = canvas.FinishDrawn();
  } catch (const std::exception& e) {
    throw HostError(e.what());
  }
  held.bytes = SharedBytes::MadeWhenAsked([drawn = held.drawn] { return drawn->Encode("PNG"); });
  return held;
}

Picture PictureOfClipboard(const ClipboardPicture& held) {
  if (!held.drawn) {
    Picture picture = PictureFromFile(held.bytes);
    picture.width = held.width;
    picture.height = held.height;
    return picture;
  }
  Picture picture;
  picture.bytes = held.bytes;
  picture.drawn = held.drawn;
  picture.extension = "png";
  picture.pixelWidth = held.drawn->pixelWidth;
  picture.pixelHeight = held.drawn->pixelHeight;
  picture.originalWidth = picture.pixelWidth * 0.75;
  picture.originalHeight = picture.pixelHeight * 0.75;
  picture.width = held.width;
  picture.height = held.height;
  return picture;
}

void DrawPictureImage(print::PageCanvas& canvas, const Picture& picture, double x, double y, double width,
                      double height) {
  if (picture.drawn) canvas.Replay(*picture.drawn, x, y, width, height);
  else canvas.Picture(picture.bytes, x, y, width, height);
}

void WritePictureFile(const std::filesystem::path& file, double width, double height, const std::string& filter,
                      const std::function<void(print::PageCanvas&)>& draw) {
  if (!print::PageCanvas::PictureFormatKnown(filter)) throw HostError("不支持的图片格式：" + filter);
  sys::FileBeside aside(file, file.extension().string());
  if (!aside.Ok()) throw NotWritten(file);
  try {
    print::PageCanvas canvas(print::PageCanvas::Pixels{Pixels(width), Pixels(height)}, filter);
    draw(canvas);
    canvas.FinishPicture(filter, aside.Fd());
  } catch (const print::PictureTooLarge& e) {
    throw PictureTooLarge(e.what());
  } catch (const std::system_error&) {  // the file refused what was encoded
    throw NotWritten(file);
  } catch (const HostError&) {
    throw;
  } catch (const std::exception& e) {
    throw HostError(e.what());
  }
  if (!aside.Commit()) throw NotWritten(file);
}

}  // namespace xl
