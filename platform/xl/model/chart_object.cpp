/*
 * Draws charts, form controls, groups and cells into encoded pictures, and keeps the picture a
 * host's clipboard holds. DrawShape picks the drawing for each kind of shape, and Render supplies
 * the canvas and turns its failures into this model's errors. The copy functions store a picture
 * for the host, and the paste functions take it from there or draw the copied cells instead. New
 * shapes are checked, named, placed and only then added to the sheet. The rest rewrites the sheet
 * references in chart series when the workbook's structure changes.
 */
#include "platform/xl/model/chart_object.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "platform/print/page_canvas.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/form_controls.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/page_drawing.h"
#include "platform/xl/model/picture_files.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/structure_change.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace xl {
namespace {

// Keyed by the host's address, so an entry must be removed through ForgetClipboardPicture before
// another host could come to stand at the same address.
std::map<const Application*, ClipboardPicture>& HeldPictures() {
  static std::map<const Application*, ClipboardPicture> held;
  return held;
}

void HoldPicture(Application& host, ClipboardPicture picture) {
  // Comes before the store, so that nothing this call clears can be the new picture.
  host.SetCutCopyMode(false);
  HeldPictures()[&host] = std::move(picture);
}

// 96 pixels to 72 points: 150 points give 200 pixels. At least one pixel, so a shape without width
// or height still gets a canvas.
long Pixels(double points) { return std::max(1L, std::lround(points * 4.0 / 3.0)); }

std::string UpperExtension(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  if (!extension.empty()) extension.erase(0, 1);
  // The cast to unsigned char is needed because std::toupper is undefined for negative values,
  // which bytes outside ASCII can have.
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return extension;
}

// The next free "PREFIX N" among the shapes of the sheet of that kind.
std::string NextName(const Worksheet& sheet, int type, const std::string& prefix) {
  // Counts the shapes of the type that stand directly on the sheet, so with two charts there the
  // next is number 3. Call it before the new shape joins the list, or the shape counts itself.
  long n = 1;
  for (const auto& shape : sheet.Shapes())
    if (shape->type == type) ++n;
  return prefix + " " + std::to_string(n);
}

// A group box as the sheet shows it: a frame over the cells, its caption on its top edge.
void DrawGroupBox(print::PageCanvas& canvas, const FormControl& box, double x, double y, print::Colour ink) {
  print::TextStyle look;
  look.wrap = false;
  look.colour = ink;
  look.size = 9;
  // The height of a sample character is the caption's line height. The frame starts half a line
  // down, so that the caption sits across its top edge: with a line of 12 in a box 60 high, the
  // frame runs from 6 to 59.5.
  const double line = std::min(box.height, canvas.Measure("国", look, 0).height);
  canvas.Rectangle(x + 0.5, y + line / 2, box.width - 1, std::max(0.0, box.height - line / 2 - 0.5), 0.75,
                   print::Colour{0.6, 0.6, 0.6});
  if (box.caption.empty()) return;
  const double room = std::max(0.0, box.width - 12);
  const double width = std::min(room, canvas.Measure(box.caption, look, 0).width + 4);
  // Painted after the frame and before the text, to break the frame's line behind the caption.
  canvas.Fill(x + 6, y, width, line, print::Colour{1, 1, 1});
  canvas.TextInBox(box.caption, look, x + 8, y, std::max(0.0, width - 4), line, print::VerticalAlign::Center, 0);
}

// A check box or option button as the sheet shows it: its box (ticked or not) at the left, its
// caption after it on one line, in a size that lets the whole caption stand in the control.
void DrawFormControl(print::PageCanvas& canvas, const FormControl& control, double x, double y) {
  const double w = control.width, h = control.height;
  const print::Colour ink{0.13, 0.13, 0.13};
  if (control.kind == FormControl::Kind::GroupBox) {
    DrawGroupBox(canvas, control, x, y, ink);
    return;
  }
  canvas.Fill(x, y, w, h, print::Colour{1, 1, 1});
  // The mark is 9 points at most and shrinks in low controls: a height of 8 gives a side of 6,
  // centred with 1 point above and below.
  const double side = std::min(9.0, std::max(0.0, h - 2)), bx = x + 1, by = y + (h - side) / 2;
  const bool on = control.value == xlOn;
  if (control.kind == FormControl::Kind::CheckBox) {
    canvas.Rectangle(bx + 0.25, by + 0.25, side - 0.5, side - 0.5, 0.5, ink);
    if (on) {
      canvas.Line(bx + side * 0.2, by + side * 0.5, bx + side * 0.42, by + side * 0.75, 1.2, ink);
      canvas.Line(bx + side * 0.42, by + side * 0.75, bx + side * 0.8, by + side * 0.25, 1.2, ink);
    }
  } else {
    // The round button as a polygon of short lines, its dot a small square.
    const double cx = bx + side / 2, cy = by + side / 2, r = side / 2 - 0.25;
    constexpr int kSides = 20;
    for (int i = 0; i < kSides; ++i) {
      const double a1 = 2 * M_PI * i / kSides, a2 = 2 * M_PI * (i + 1) / kSides;
      canvas.Line(cx + r * std::cos(a1), cy + r * std::sin(a1), cx + r * std::cos(a2), cy + r * std::sin(a2), 0.5, ink);
    }
    if (on) canvas.Fill(cx - side / 5, cy - side / 5, side / 2.5, side / 2.5, ink);
  }
  if (control.caption.empty()) return;
  const double left = bx + side + 3, room = std::max(1.0, x + w - left);
  print::TextStyle look;
  look.wrap = false;
  look.colour = ink;
  look.size = 9;
  // A text's size grows with its points: smaller by as much as the caption lacks room.
  const print::TextSize need = canvas.Measure(control.caption, look, 0);
  // The caption was measured at 9 points and shrinks by the tighter of the two ratios, with 2
  // percent to spare; it never grows. A caption 100 wide in a room of 50, with height enough, gets
  // 9 × 0.98 × 0.5 = 4.41 points. An empty measure is passed over, as it would divide by zero.
  if (need.width > 0 && need.height > 0)
    look.size *= std::min(1.0, 0.98 * std::min(room / need.width, h / need.height));
  canvas.TextInBox(control.caption, look, left, y, room, h, print::VerticalAlign::Center, 0);
}

void DrawShape(print::PageCanvas& canvas, const Shape& shape, double x, double y) {
  if (const auto* control = dynamic_cast<const FormControl*>(&shape)) {
    DrawFormControl(canvas, *control, x, y);
    return;
  }
  if (const auto* picture = dynamic_cast<const Picture*>(&shape)) {
    DrawPictureImage(canvas, *picture, x, y, shape.width, shape.height);
    return;
  }
  if (const auto* group = dynamic_cast<const GroupShape*>(&shape)) {
    // Members keep their places on the sheet, so the group's corner is subtracted: in a group at
    // left 100 drawn at x 0, a member at left 130 lands at 30. Nested groups repeat this with
    // their own corner.
    for (const auto& member : group->members) DrawShape(canvas, *member, x + member->left - shape.left, y + member->top - shape.top);
    return;
  }
  // Null for a drawn shape, which then gets the white box, frame and name below.
  const auto* chart = dynamic_cast<const ChartObject*>(&shape);
  canvas.Fill(x, y, shape.width, shape.height, print::Colour{1, 1, 1});
  if (chart != nullptr && !chart->pictures.empty()) {
    // Pasted pictures may be larger than the chart, so they are cut at its bounds. They take the
    // place of the frame and name, which this branch never reaches.
    canvas.PushClip(x, y, shape.width, shape.height);
    for (const Picture& pasted : chart->pictures)
      DrawPictureImage(canvas, pasted, x + kChartAreaInset + pasted.left, y + kChartAreaInset + pasted.top,
                       pasted.width, pasted.height);
    canvas.PopClip();
    return;
  }
  const print::Colour grey{0.5, 0.5, 0.5};
  canvas.Rectangle(x + 0.5, y + 0.5, shape.width - 1, shape.height - 1, 0.75, grey);
  print::TextStyle look;
  look.align = print::Align::Center;
  canvas.TextInBox(shape.name, look, x, y, shape.width, shape.height, print::VerticalAlign::Center, 2);
}

// A picture of points width × height drawn by draw, encoded as the filter says.
template <class Draw>
std::string Render(double width, double height, const std::string& filter, Draw&& draw) {
  // An unknown format is refused before a canvas is made or anything is drawn.
  if (!print::PageCanvas::PictureFormatKnown(filter)) throw HostError("不支持的图片格式：" + filter);
  try {
    print::PageCanvas canvas(print::PageCanvas::Pixels{Pixels(width), Pixels(height)}, filter);
    draw(canvas);
    return canvas.FinishPicture(filter);
  } catch (const print::PictureTooLarge& e) {
    // Caught ahead of the general handler, so that an oversized picture keeps an error type of its
    // own.
    throw PictureTooLarge(e.what());
  } catch (const std::exception& e) {
    throw HostError(e.what());
  }
}

Picture PictureOf(std::string bytes, double width, double height) {
  Picture picture = PictureFromFile(std::move(bytes));
  // The caller's size in points replaces whatever size was set from the bytes.
  picture.width = width;
  picture.height = height;
  return picture;
}

// The clipboard's content as a picture: the one CopyPicture put there, or a picture of the cells.
Picture ClipboardAsPicture(Application& host) {
  // A held picture wins over copied cells; the cells are drawn only when there is none.
  if (const ClipboardPicture* held = ClipboardPictureOf(host)) return PictureOfClipboard(*held);
  if (const auto& cells = host.ClipboardData()) return PictureOfClipboard(DrawnCellsPicture(Range(cells->sheet, cells->area)));
  throw HostError("剪贴板中没有可粘贴的图片");
}

}  // namespace

ChartObject* ChartObjectAt(Worksheet& sheet, long index) {
  // The index goes down only at charts, because the type test comes first: index 2 passes the
  // first chart at 1 and stops at the second. Zero or a negative index never reaches zero again
  // and gives nullptr. Charts inside groups are not counted.
  for (const auto& shape : sheet.Shapes())
    if (auto* chart = dynamic_cast<ChartObject*>(shape.get()); chart != nullptr && --index == 0) return chart;
  return nullptr;
}

ChartObject& AddChartObject(Worksheet& sheet, double left, double top, double width, double height) {
  // Checked before anything is built, so a check that throws leaves the sheet as it was.
  CheckShapeInsert(sheet);
  auto chart = std::make_shared<ChartObject>();
  chart->name = NextName(sheet, msoChart, "图表");
  PlaceShape(sheet, *chart, left, top, width, height);
  sheet.Shapes().push_back(chart);
  return *chart;
}

ChartObject& PasteChartCopy(Worksheet& sheet, const ChartObject& chart) {
  CheckShapeInsert(sheet);
  auto copy = std::make_shared<ChartObject>(chart);
  copy->name = NextName(sheet, msoChart, "图表");
  // Without this reset the copy would stay linked to the anchor of the chart it came from, and two
  // charts would claim one place in the drawing.
  copy->carriedAnchor = {};
  PlaceShape(sheet, *copy, chart.left, chart.top, chart.width, chart.height);
  sheet.Shapes().push_back(copy);
  return *copy;
}

Picture& PasteIntoChart(Application& host, ChartObject& chart) {
  // The clipboard is read first, so a failure adds nothing. Growing the vector can move its
  // pictures, so references returned by earlier calls may no longer hold.
  chart.pictures.push_back(ClipboardAsPicture(host));
  return chart.pictures.back();
}

void ExportChart(const ChartObject& chart, const std::filesystem::path& file, const std::string& filter) {
  // Without a filter the file's extension stands in: "chart.png" gives "PNG".
  WritePictureFile(file, chart.width, chart.height, filter.empty() ? UpperExtension(file) : filter,
                   [&chart](print::PageCanvas& canvas) { DrawShape(canvas, chart, 0, 0); });
}

// Each of these classes has its own carriedAnchor member rather than one in Shape, so a new linked
// kind of shape needs a line here.
const CarriedAnchorLink* CarriedAnchorOf(const Shape& shape) {
  if (const auto* chart = dynamic_cast<const ChartObject*>(&shape)) return &chart->carriedAnchor;
  if (const auto* group = dynamic_cast<const GroupShape*>(&shape)) return &group->carriedAnchor;
  if (const auto* drawn = dynamic_cast<const DrawnShape*>(&shape)) return &drawn->carriedAnchor;
  return nullptr;
}

namespace {

// The charts of a sheet, those in groups too.
template <class Visit>
void ForEachChart(const ShapeList& shapes, Visit&& visit) {
  for (const auto& shape : shapes) {
    if (auto* chart = dynamic_cast<ChartObject*>(shape.get())) visit(*chart);
    else if (auto* group = dynamic_cast<GroupShape*>(shape.get())) ForEachChart(group->members, visit);
  }
}

void MoveSeries(Worksheet& sheet, const StructureChange& change) {
  ForEachChart(sheet.Shapes(), [&](ChartObject& chart) {
    // Only seriesFormulas is rewritten. readSeriesFormulas keeps the references as they were read,
    // for saving to compare with.
    for (std::string& formula : chart.seriesFormulas) formula = MoveFormulaReferences(formula, "", change);
  });
}

}  // namespace

void MoveChartSeries(Workbook& wb, const StructureChange& change) {
  for (const auto& ws : wb.Worksheets()) MoveSeries(*ws, change);
}

void RenameChartSeries(Worksheet& copy, const std::string& from) {
  // Treats the copying as a rename seen by the copy alone: a series naming the source sheet now
  // names the copy, while the source's own charts stay as they are. The copy must already have its
  // final name.
  StructureChange renamed;
  renamed.kind = StructureChange::Kind::RenameSheet;
  renamed.sheet = from;
  renamed.newName = copy.Name();
  MoveSeries(copy, renamed);
}

void DeleteShape(Worksheet& sheet, const Shape& shape) {
  auto& shapes = sheet.Shapes();
  // Compares addresses, not contents, so an equal copy stays. If the list was the shape's last
  // owner, the reference passed in is dead after this.
  shapes.erase(std::remove_if(shapes.begin(), shapes.end(), [&shape](const auto& s) { return s.get() == &shape; }),
               shapes.end());
}

std::string RangePictureBytes(const Range& range, const std::string& filter) {
  const Area area = range.FirstArea();
  Worksheet& sheet = range.Parent();
  return Render(range.Width(), range.Height(), filter,
                [&](print::PageCanvas& canvas) { DrawCellBlock(canvas, sheet, area, 0, 0, true); });
}

std::string ShapePictureBytes(const Shape& shape, const std::string& filter) {
  return Render(shape.width, shape.height, filter, [&](print::PageCanvas& canvas) { DrawShape(canvas, shape, 0, 0); });
}

std::string EncodePicture(const std::string& bytes, const std::string& filter) {
  const Picture picture = DecodePicture(bytes);
  // Pixels become points here and Render turns them back, so the picture keeps its pixel size: 200
  // pixels are 150 points and again 200 pixels.
  return Render(picture.pixelWidth * 0.75, picture.pixelHeight * 0.75, filter, [&](print::PageCanvas& canvas) {
    canvas.Picture(picture.bytes, 0, 0, picture.pixelWidth * 0.75, picture.pixelHeight * 0.75);
  });
}

const ClipboardPicture* ClipboardPictureOf(const Application& host) {
  const auto found = HeldPictures().find(&host);
  // Points into the map, whose entries do not move when others come or go; it holds until this
  // host's entry is erased, and a later copy changes the picture behind it.
  return found != HeldPictures().end() ? &found->second : nullptr;
}

void ForgetClipboardPicture(const Application& host) { HeldPictures().erase(&host); }

void CopyPicture(const Range& range) {
  Application* host = range.Parent().App();
  // The clipboard is kept per application, so a sheet without one has nowhere to put the picture.
  if (host == nullptr) throw HostError("Range 类的 CopyPicture 方法无效");
  HoldPicture(*host, DrawnCellsPicture(range));
}

void CopyPicture(Application& host, const Shape& shape) {
  // The shape is drawn and encoded at once, so later changes to it do not show in the clipboard.
  HoldPicture(host, {ShapePictureBytes(shape, "PNG"), shape.width, shape.height});
}

Picture& PastePicture(Application& host, Worksheet& sheet, bool link) {
  CheckShapeInsert(sheet);
  std::shared_ptr<Picture> picture;
  if (link) {
    const auto& cells = host.ClipboardData();
    // A link needs cells to refer to, so a held picture is refused here, though it would do for a
    // plain paste.
    if (!cells || ClipboardPictureOf(host) != nullptr) throw HostError("Picture 类的 Paste 方法无效");
    const Range range(cells->sheet, cells->area);
    // The cells are drawn as they are now; the sheet and area stored below keep the reference to
    // them.
    picture = std::make_shared<Picture>(PictureOf(RangePictureBytes(range, "PNG"), range.Width(), range.Height()));
    picture->linked = true;
    picture->linkSheet = cells->sheet;
    picture->linkArea = cells->area;
  } else {
    picture = std::make_shared<Picture>(ClipboardAsPicture(host));
  }
  picture->name = NextName(sheet, msoPicture, "图片");
  // Placed by the top left corner of the active cell, in the size the picture already has.
  PlaceShape(sheet, *picture, ColumnLeftPoints(sheet, sheet.View().activeColumn),
             RowTopPoints(sheet, sheet.View().activeRow), picture->width, picture->height);
  sheet.Shapes().push_back(picture);
  if (link) sheet.View().selectedShape = picture;
  return *picture;
}

}  // namespace xl
