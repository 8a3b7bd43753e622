// Picture shapes: an embedded (or linked) picture on a worksheet, holding its image bytes, the file it
// came from, its pixel size and its natural size, and the operations the object model offers on a
// picture: Shapes.AddPicture, ScaleWidth/ScaleHeight relative to the original size, the aspect-ratio
// lock and relative moves.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/xl/model/address.h"
#include "platform/xl/model/shape.h"
#include "platform/xl/model/shared_bytes.h"

namespace print {
class DrawnPicture;
}

namespace xl {

class Worksheet;

inline constexpr int msoFalse = 0;
inline constexpr int msoTrue = -1;
inline constexpr int msoScaleFromTopLeft = 0;

class Picture : public Shape {
 public:
  Picture() { type = msoPicture; }
  std::shared_ptr<Shape> Clone() const override { return std::make_shared<Picture>(*this); }

  SharedBytes bytes;      // the encoded image as the file holds it
  // A picture of cells copied as a picture: the drawing of its cells as they were, drawn again in
  // place of its bytes wherever it is drawn (its bytes are made only when asked for).
  std::shared_ptr<const print::DrawnPicture> drawn;
  std::string extension;  // "png", "jpeg", "gif", "bmp"
  std::string sourcePath;
  bool linked = false;  // linked to sourcePath (and saved with the workbook as well)
  // The address a click on the picture follows: a web or file address, or "#Sheet1!A1" for a place
  // in the workbook; "" when none.
  std::string hyperlink;
  long pixelWidth = 0, pixelHeight = 0;
  double originalWidth = 0, originalHeight = 0;  // natural size in points
  bool lockAspectRatio = true;
  // The locks of a picture read from a drawing (a:picLocks), kept as read so that a save changes
  // none of them: whether the drawing had the element, its attributes in order, the namespaces its
  // prefixed attributes use (prefix, namespace), and its child elements as XML text, each declaring
  // the namespaces it uses. Nothing for a picture the host made. Where lockAspectRatio was changed
  // since, noChangeAspect follows it.
  struct Locks {
    bool element = false;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<std::pair<std::string, std::string>> namespaces;
    std::vector<std::string> children;
  };
  std::optional<Locks> readLocks;
  // A picture of cells pasted with Link: the sheet and area it shows. Drawn on a page it shows the
  // cells as they are then; bytes keep them as they were at the paste, drawn once the sheet is gone.
  std::weak_ptr<Worksheet> linkSheet;
  Area linkArea;
  // The linked cells' sheet while it still lies in a workbook; nullptr otherwise.
  std::shared_ptr<Worksheet> LinkedSheet() const;
  bool LinkedToCells() const { return LinkedSheet() != nullptr; }

  // Sets the width to factor × the original width (relativeToOriginal) or × the current width; with
  // the aspect ratio locked the height follows by the same factor. The top left corner stays.
  void ScaleWidth(double factor, bool relativeToOriginal, int scale = msoScaleFromTopLeft);
  void ScaleHeight(double factor, bool relativeToOriginal, int scale = msoScaleFromTopLeft);
  void IncrementLeft(double points) { left += points; }
  void IncrementTop(double points) { top += points; }
};

// A picture read from encoded bytes: pixel size, format and natural size (pixels × 72 / DPI, 96 DPI
// when the image names none); a TIF picture is kept as PNG. Raises HostError when the bytes are no
// picture the host can read.
Picture DecodePicture(std::string bytes);
// The same for a picture a workbook file holds, read from its header alone: its bytes are carried as
// they are, never decoded, so that opening a workbook costs a picture no more than its size.
Picture PictureFromFile(SharedBytes bytes);

// Raises the host's protection error ("单元格或图表受保护") when the sheet is protected with its
// drawing objects locked (unless the protection is for the user interface only): no shape may be
// added there. Every insert of a drawing object runs it first.
void CheckShapeInsert(const Worksheet& sheet);

// Shapes.AddPicture: the picture of fileName placed at left, top (points); width and height −1 keep
// the natural size. Raises HostError when the file is missing or no readable picture, or the sheet's
// drawing objects are protected. The picture
// gets the next free "图片 N" name and the cell under its top left corner.
Picture& AddPicture(Worksheet& sheet, const std::string& fileName, int linkToFile, int saveWithDocument, double left,
                    double top, double width, double height);

// Pictures.Insert: the picture of fileName at the sheet's active cell in its natural size, its aspect
// ratio locked. Raises HostError when the file is missing or no readable picture.
Picture& InsertPicture(Worksheet& sheet, const std::string& fileName);

// Moves and sizes a shape (points), its top left cell following.
void PlaceShape(const Worksheet& sheet, Shape& shape, double left, double top, double width, double height);

// DrawingObjects.Delete: every drawing object of the sheet (pictures, shapes, controls) goes.
void DeleteDrawingObjects(Worksheet& sheet);

// The cell under a point of the sheet (points from the top left corner) and the offset into it.
struct CellPoint {
  long row = 1, col = 1;
  double rowOffset = 0, colOffset = 0;
};
CellPoint CellAtPoint(const Worksheet& sheet, double left, double top);
// The edges of a column and a row: points from the sheet's left or top edge (hidden ones take none).
// Range.Left, Top, Width and Height and the cell at a point all come from these.
double ColumnLeftPoints(const Worksheet& sheet, long col);
double RowTopPoints(const Worksheet& sheet, long row);

}  // namespace xl
