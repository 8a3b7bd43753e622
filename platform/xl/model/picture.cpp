#include "platform/xl/model/picture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/print/drawing_module.h"
#include "platform/system/files.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/page_estimate.h"
#include "platform/xl/model/worksheet.h"

namespace xl {
namespace {

std::string ExtensionOf(const std::string& magick) {
  if (magick == "JPEG" || magick == "JPG") return "jpeg";
  if (magick == "PNG") return "png";
  if (magick == "GIF") return "gif";
  if (magick == "BMP" || magick == "BMP3") return "bmp";
  return "";
}

}  // namespace

void Picture::ScaleWidth(double factor, bool relativeToOriginal, int) {
  const double base = relativeToOriginal ? originalWidth : width;
  const double old = width;
  width = base * factor;
  if (lockAspectRatio && old > 0) height = height * (width / old);
}

void Picture::ScaleHeight(double factor, bool relativeToOriginal, int) {
  const double base = relativeToOriginal ? originalHeight : height;
  const double old = height;
  height = base * factor;
  if (lockAspectRatio && old > 0) width = width * (height / old);
}

std::shared_ptr<Worksheet> Picture::LinkedSheet() const {
  std::shared_ptr<Worksheet> sheet = linkSheet.lock();
  return sheet && sheet->Parent() != nullptr ? sheet : nullptr;
}

namespace {

// The picture of bytes whose size, resolution and format are info.
Picture PictureOfBytes(SharedBytes bytes, const std::optional<print::PictureInfo>& info) {
  print::DrawingModule& drawing = print::Drawing();
  if (!info) throw HostError("无法插入指定的图片");
  Picture p;
  // a photo its camera recorded as turned is placed as every viewer shows it, and drawn so
  p.pixelWidth = info->SeenColumns();
  p.pixelHeight = info->SeenRows();
  p.extension = ExtensionOf(info->format);
  // The host keeps no TIF in a workbook: such a picture is kept as PNG.
  if (info->format == "TIFF" || info->format == "TIF") {
    bytes = drawing.ConvertPicture(bytes.str(), "PNG");
    if (bytes.empty()) throw HostError("无法插入指定的图片");
    p.extension = "png";
  }
  const double dpiX = info->SeenDpiX() <= 1 ? 96 : info->SeenDpiX(), dpiY = info->SeenDpiY() <= 1 ? 96 : info->SeenDpiY();
  p.originalWidth = p.pixelWidth * 72.0 / dpiX;
  p.originalHeight = p.pixelHeight * 72.0 / dpiY;
  if (p.extension.empty() || p.pixelWidth <= 0 || p.pixelHeight <= 0) throw HostError("无法插入指定的图片");
  p.bytes = std::move(bytes);
  p.width = p.originalWidth;
  p.height = p.originalHeight;
  return p;
}

}  // namespace

Picture DecodePicture(std::string bytes) {
  const std::optional<print::PictureInfo> info = print::Drawing().ReadPicture(bytes);
  return PictureOfBytes(std::move(bytes), info);
}

Picture PictureFromFile(SharedBytes bytes) {
  const std::optional<print::PictureInfo> info = print::Drawing().PingPicture(bytes.str());
  return PictureOfBytes(std::move(bytes), info);
}

namespace {

// Points from the sheet's edge to the start of position `upTo`: the standard size over each run of
// positions without sizes of their own, then each such position's size. Every edge and every cell
// at a point comes from here, so a shape placed at a cell's Left and Top lies in that cell; adding a
// hidden position's zero leaves the edge as it was, so edges never decrease.
template <class Infos, class SizeOf>
double Edge(long upTo, double standard, const Infos& infos, SizeOf sizeOf) {
  double total = 0;
  long next = 1;  // the first position not yet counted
  for (auto it = infos.begin(); it != infos.end() && it->first < upTo; ++it) {
    total += static_cast<double>(it->first - next) * standard;
    total += sizeOf(it->first);
    next = it->first + 1;
  }
  return total + static_cast<double>(upTo - next) * standard;
}

// The last position in 1..last whose edge lies at or before the point (1 when none does).
template <class EdgeOf>
long PositionAt(double point, long last, EdgeOf edgeOf) {
  long lo = 1, hi = last;
  while (lo < hi) {
    const long mid = lo + (hi - lo + 1) / 2;
    if (edgeOf(mid) <= point) lo = mid;
    else hi = mid - 1;
  }
  return lo;
}

}  // namespace

double ColumnLeftPoints(const Worksheet& sheet, long col) {
  return Edge(col, ColumnWidthPoints(sheet.StandardWidth()), sheet.ColumnInfos(),
              [&](long c) { return ColumnWidthPoints(sheet.ColumnWidthOf(c)); });
}

double RowTopPoints(const Worksheet& sheet, long row) {
  // A sheet that hides its rows by default shows only the rows it lists.
  const double standard = sheet.Defaults().rowsHidden ? 0 : sheet.StandardHeight();
  return Edge(row, standard, sheet.RowInfos(), [&](long r) { return sheet.RowHeightOf(r); });
}

CellPoint CellAtPoint(const Worksheet& sheet, double left, double top) {
  CellPoint p;
  p.col = PositionAt(left, kMaxColumns, [&](long c) { return ColumnLeftPoints(sheet, c); });
  p.colOffset = left - ColumnLeftPoints(sheet, p.col);
  p.row = PositionAt(top, kMaxRows, [&](long r) { return RowTopPoints(sheet, r); });
  p.rowOffset = top - RowTopPoints(sheet, p.row);
  return p;
}

void CheckShapeInsert(const Worksheet& sheet) {
  if (!sheet.ProtectDrawingObjects() || sheet.Protection().options.userInterfaceOnly) return;
  throw HostError(kProtectedCellText);
}

Picture& AddPicture(Worksheet& sheet, const std::string& fileName, int linkToFile, int, double left, double top,
                    double width, double height) {
  CheckShapeInsert(sheet);
  // Only a regular file of a size a picture can have is read: a named pipe, a device or a folder is
  // not found. The size comes from the picture's header and the file's bytes are kept as they are: a
  // picture is decoded only where its pixels are drawn. They are kept on disk, not in memory: a
  // sheet of many photos holds none of them until it is drawn or saved.
  std::string bytes;
  if (!sys::ReadRegularFile(fileName, bytes, sys::kLargestReadFile)) throw HostError("找不到文件 " + fileName);
  auto picture = std::make_shared<Picture>(PictureFromFile(std::move(bytes)));
  picture->bytes = SharedBytes::KeptOnDisk(picture->bytes, picture->extension);
  picture->sourcePath = fileName;
  picture->linked = linkToFile == msoTrue;
  picture->left = left;
  picture->top = top;
  if (width >= 0) picture->width = width;
  if (height >= 0) picture->height = height;
  const CellPoint cell = CellAtPoint(sheet, left, top);
  picture->topLeftRow = cell.row;
  picture->topLeftColumn = cell.col;
  long n = 1;
  for (const auto& s : sheet.Shapes())
    if (s->type == msoPicture) ++n;
  picture->name = "图片 " + std::to_string(n);
  sheet.Shapes().push_back(picture);
  return *picture;
}

Picture& InsertPicture(Worksheet& sheet, const std::string& fileName) {
  const double left = ColumnLeftPoints(sheet, sheet.View().activeColumn);
  const double top = RowTopPoints(sheet, sheet.View().activeRow);
  return AddPicture(sheet, fileName, msoFalse, msoTrue, left, top, -1, -1);
}

void PlaceShape(const Worksheet& sheet, Shape& shape, double left, double top, double width, double height) {
  shape.left = left;
  shape.top = top;
  shape.width = width;
  shape.height = height;
  const CellPoint cell = CellAtPoint(sheet, left, top);
  shape.topLeftRow = cell.row;
  shape.topLeftColumn = cell.col;
}

void DeleteDrawingObjects(Worksheet& sheet) {
  sheet.CheckAllowed(!sheet.ProtectDrawingObjects());
  sheet.Shapes().clear();
}

}  // namespace xl
