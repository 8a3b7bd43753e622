// Reading the pictures of a sheet's drawing part: each anchored picture with its image bytes, name,
// place (from its anchor cell and offset) and size (its extent).
#include <cstdlib>
#include <cstring>

#include "platform/xl/picture.h"
#include "platform/xl/xlsx_read.h"

namespace xl::xlsx {
namespace {

// An inch has 914400 EMU and 72 points: 914400 / 72 = 12700.
constexpr double kEmuPerPoint = 12700.0;

// An empty element gives 0, because atof returns 0 for text without a number.
double Number(const pugi::xml_node& parent, const char* name) { return std::atof(LocalChild(parent, name).child_value()); }

// The point of an anchor marker (col, colOff, row, rowOff, columns and rows from 0).
void MarkerPoint(const Worksheet& sheet, const pugi::xml_node& marker, double& x, double& y, long& row, long& col) {
  // The file counts from 0 and the sheet from 1, so col 2 is column 3. An offset of 25400 EMU then
  // adds 2 points to that column's left edge.
  col = static_cast<long>(Number(marker, "col")) + 1;
  row = static_cast<long>(Number(marker, "row")) + 1;
  x = ColumnLeftPoints(sheet, col) + Number(marker, "colOff") / kEmuPerPoint;
  y = RowTopPoints(sheet, row) + Number(marker, "rowOff") / kEmuPerPoint;
}

}  // namespace

void ReadPictures(const std::string& drawingXml, const std::map<std::string, std::string>& images, Worksheet& sheet) {
  pugi::xml_document doc;
  // No drawing, or one that does not parse, adds no pictures and raises nothing.
  if (drawingXml.empty() || !doc.load_buffer(drawingXml.data(), drawingXml.size())) return;
  // The default parse leaves out the XML declaration, so the first child is the root element,
  // whatever its prefix.
  for (pugi::xml_node anchor : doc.first_child().children()) {
    const std::string kind = LocalName(anchor);
    pugi::xml_node pic = LocalChild(anchor, "pic");
    // Anchors also hold other objects, such as charts and drawn shapes; these are passed over.
    if (!pic) continue;
    auto image = images.find(PrefixedAttribute(LocalChild(LocalChild(pic, "blipFill"), "blip"), "embed"));
    // The embed id is the key into images; without bytes under it there is nothing to decode.
    if (image == images.end()) continue;
    Picture p;
    try {
      p = DecodePicture(image->second);
    } catch (const std::exception&) {
      // A picture that fails to decode is left out alone, and the loop goes on to the next anchor.
      continue;
    }
    double x = 0, y = 0;
    long row = 1, col = 1;
    // An absolute anchor gives a point, from which the cell is looked up. The other kinds give a
    // cell and offsets, from which the point is worked out.
    if (kind == "absoluteAnchor") {
      pugi::xml_node pos = LocalChild(anchor, "pos");
      x = pos.attribute("x").as_double() / kEmuPerPoint;
      y = pos.attribute("y").as_double() / kEmuPerPoint;
      row = CellAtPoint(sheet, x, y).row, col = CellAtPoint(sheet, x, y).col;
    } else {
      MarkerPoint(sheet, LocalChild(anchor, "from"), x, y, row, col);
    }
    pugi::xml_node ext = LocalChild(LocalChild(LocalChild(pic, "spPr"), "xfrm"), "ext");
    // The picture's own extent is preferred, then the anchor's. A cx of 1270000 gives a width of
    // 100 points.
    if (!ext) ext = LocalChild(anchor, "ext");
    if (ext) {
      p.width = ext.attribute("cx").as_double() / kEmuPerPoint;
      p.height = ext.attribute("cy").as_double() / kEmuPerPoint;
    } else if (pugi::xml_node to = LocalChild(anchor, "to")) {
      double x2 = 0, y2 = 0;
      long r2 = 0, c2 = 0;
      // Without an extent, the size is the distance between the two markers. r2 and c2 only
      // receive the end cell, which is not used further.
      MarkerPoint(sheet, to, x2, y2, r2, c2);
      p.width = x2 - x, p.height = y2 - y;
    }
    pugi::xml_node props = LocalChild(LocalChild(pic, "nvPicPr"), "cNvPr");
    p.name = props.attribute("name").value();
    p.alternativeText = props.attribute("descr").value();
    pugi::xml_node locks = LocalChild(LocalChild(LocalChild(pic, "nvPicPr"), "cNvPicPr"), "picLocks");
    // The ratio stays locked unless the file says noChangeAspect is false.
    p.lockAspectRatio = !locks || locks.attribute("noChangeAspect").as_bool(true);
    // Set after decoding, because p was replaced as a whole by DecodePicture's result.
    p.left = x, p.top = y, p.topLeftRow = row, p.topLeftColumn = col;
    sheet.Shapes().push_back(std::make_shared<Picture>(std::move(p)));
  }
}

}  // namespace xl::xlsx
