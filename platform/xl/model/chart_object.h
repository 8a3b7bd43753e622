// Embedded charts (chart objects, shape type 3) as far as pictures go: a chart area that pictures
// are pasted into, exported as a picture file; and the pictures the host's clipboard holds after
// Range.CopyPicture and Shape.CopyPicture, pasted onto a sheet by Pictures.Paste.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/xl/model/picture.h"
#include "platform/xl/model/shape.h"

namespace xl {

class Application;
class Range;
class Workbook;
class Worksheet;
struct StructureChange;

inline constexpr int msoChart = 3;
inline constexpr int msoGroup = 6;

struct CarriedSheet;

// Where a chart or group read from a file stands in the drawing its sheet carries: the anchor's
// place among the carried anchors, and the place and size the shape was read with. Saving writes
// the anchor while the shape is on the sheet, at the shape's place; a shape with no link (added,
// pasted) is not written.
struct CarriedAnchorLink {
  std::weak_ptr<const CarriedSheet> sheet;
  std::size_t index = 0;
  double left = 0, top = 0, width = 0, height = 0;
};

// A group of shapes (type 6): its members, groups among them, keep their own places on the sheet.
// A group read from a file holds groups at most kGroupDepth deep; the members of any deeper one
// stand in the deepest group at their own places, so that every walk of a group is bounded.
inline constexpr int kGroupDepth = 16;

class GroupShape : public Shape {
 public:
  GroupShape() { type = msoGroup; }
  std::shared_ptr<Shape> Clone() const override {
    auto copy = std::make_shared<GroupShape>(*this);
    for (auto& member : copy->members) member = member->Clone();
    return copy;
  }
  ShapeList members;
  CarriedAnchorLink carriedAnchor;
};

// A shape a person drew (a rectangle, an oval, a line, a text box, …), read from a workbook's
// drawing: msoTextBox for a text box, msoAutoShape for the rest. One that stands on its own in the
// drawing is linked to the anchor its sheet carries, as a chart or group is; a member of a group
// is written with its group.
class DrawnShape : public Shape {
 public:
  std::shared_ptr<Shape> Clone() const override { return std::make_shared<DrawnShape>(*this); }
  CarriedAnchorLink carriedAnchor;
};

class ChartObject : public Shape {
 public:
  ChartObject() { type = msoChart; }
  std::shared_ptr<Shape> Clone() const override { return std::make_shared<ChartObject>(*this); }
  // Pictures pasted into the chart area; their left and top count from the inner edge of the area,
  // which lies kChartAreaInset points inside the chart's frame.
  std::vector<Picture> pictures;
  CarriedAnchorLink carriedAnchor;
  // The references of the chart's series (the formulas of its part, without "=", in the part's
  // order) and the part of the carried drawing that holds them. They move with the rows, columns and
  // sheets they name; saving writes them into the part when they differ from those it was read with.
  std::string seriesPart;
  std::vector<std::string> seriesFormulas, readSeriesFormulas;
};
// The link of a chart, group or drawn shape to the drawing anchor its sheet carries; nullptr for
// other shapes.
const CarriedAnchorLink* CarriedAnchorOf(const Shape& shape);
inline constexpr double kChartAreaInset = 4.25;

// ChartObjects(index) of a sheet, from 1 in the order of its shapes; nullptr when there is none.
ChartObject* ChartObjectAt(Worksheet& sheet, long index);
// ChartObjects.Add(left, top, width, height): an empty chart named "图表 N".
ChartObject& AddChartObject(Worksheet& sheet, double left, double top, double width, double height);
// ChartObject.Copy and the sheet's Paste: a copy of the chart, with what was pasted into it, on the
// sheet at the copied chart's place, named as the next chart of the sheet; the copy is the sheet's
// own, tied to no file's drawing.
ChartObject& PasteChartCopy(Worksheet& sheet, const ChartObject& chart);
// Chart.Paste: the clipboard's picture (or a picture of the cells it holds) into the chart area at
// its top left; raises HostError when the clipboard holds neither.
Picture& PasteIntoChart(Application& host, ChartObject& chart);
// Chart.Export(file[, filter]): the chart at 96 DPI in the format the filter names, or without one
// the format of the file's extension, drawn straight into the file (WritePictureFile). Raises
// HostError for a format that is not JPG, GIF, PNG or BMP, PictureTooLarge and FileNotWritten.
void ExportChart(const ChartObject& chart, const std::filesystem::path& file, const std::string& filter = "");
// Every chart of the workbook's sheets with its series' references rewritten for a change of the
// workbook's structure (rows, columns, a renamed or deleted sheet).
void MoveChartSeries(Workbook& wb, const StructureChange& change);
// A chart copied with its sheet: the references to the sheet it was copied from name the copy.
void RenameChartSeries(Worksheet& copy, const std::string& from);
// Removes a shape from its sheet (Shape.Delete, Chart.Parent.Delete); nothing when it is not there.
void DeleteShape(Worksheet& sheet, const Shape& shape);

// ---------- pictures of cells and shapes ----------
// The cells of the range's first area as the screen shows them, gridlines and pictures over them
// included, at 96 DPI (the range's size in points × 4/3 pixels), encoded as the filter says.
std::string RangePictureBytes(const Range& range, const std::string& filter);
// A shape at 96 DPI: a picture from its own bytes, a group as its members, a chart or drawn shape as
// a framed white box with its name (a chart's pasted pictures over it).
std::string ShapePictureBytes(const Shape& shape, const std::string& filter);
// Encoded picture bytes in the format a filter names ("JPG", "GIF", "PNG", "BMP", any case); raises
// HostError for another filter or bytes that are no picture.
std::string EncodePicture(const std::string& bytes, const std::string& filter);
// The picture CopyPicture put on a host's clipboard (encoded PNG, size in points); nullptr when the
// clipboard holds none. Copied cells replace it (the host forgets it then), and it replaces them. A
// picture of cells is kept as the drawing of them (drawn), its bytes made only when asked for.
struct ClipboardPicture {
  SharedBytes bytes;
  double width = 0, height = 0;
  std::shared_ptr<const print::DrawnPicture> drawn;
};
const ClipboardPicture* ClipboardPictureOf(const Application& host);
void ForgetClipboardPicture(const Application& host);
// Range.CopyPicture and Shape.CopyPicture: the clipboard takes the picture in place of what it held.
void CopyPicture(const Range& range);
void CopyPicture(Application& host, const Shape& shape);
// Pictures.Paste: the clipboard's picture as a new picture at the sheet's active cell, in its own
// size; raises HostError when the clipboard holds no picture or cells. With link (Link:=True) the
// clipboard must hold cells of Range.Copy: the picture keeps their reference, takes their Width and
// Height and becomes the sheet's selection.
Picture& PastePicture(Application& host, Worksheet& sheet, bool link = false);

}  // namespace xl
