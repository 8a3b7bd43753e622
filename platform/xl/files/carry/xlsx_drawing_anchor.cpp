// Putting a drawing object the sheet carries at the place and size its shape has now: the anchor's
// cells and offsets (or its position) and extent, and the frame of the object when it gives one.
#include <pugixml.hpp>

#include <cmath>
#include <string>

#include "platform/xl/files/parts/xlsx_carry.h"
#include "platform/xl/files/parts/xlsx_read.h"
#include "platform/xl/model/chart_object.h"
#include "platform/xl/model/picture.h"

namespace xl::xlsx {
namespace {

constexpr double kEmuPerPoint = 12700.0;

std::string Emu(double points) { return std::to_string(std::llround(points * kEmuPerPoint)); }

void SetText(pugi::xml_node node, const std::string& value) {
  if (node) node.text().set(value.c_str());
}

void SetAttribute(pugi::xml_node node, const char* name, const std::string& value) {
  if (node && node.attribute(name)) node.attribute(name).set_value(value.c_str());
}

// A from or to marker at a point of the sheet.
void SetMarker(pugi::xml_node marker, const Worksheet& sheet, double x, double y) {
  const CellPoint at = CellAtPoint(sheet, x, y);
  SetText(LocalChild(marker, "col"), std::to_string(at.col - 1));
  SetText(LocalChild(marker, "colOff"), Emu(at.colOffset));
  SetText(LocalChild(marker, "row"), std::to_string(at.row - 1));
  SetText(LocalChild(marker, "rowOff"), Emu(at.rowOffset));
}

void SetExtent(pugi::xml_node ext, const Shape& shape) {
  SetAttribute(ext, "cx", Emu(shape.width));
  SetAttribute(ext, "cy", Emu(shape.height));
}

}  // namespace

pugi::xml_node DrawnShapeNode(const pugi::xml_node& anchor) {
  pugi::xml_node shape = LocalChild(anchor, "sp");
  if (!shape) shape = LocalChild(anchor, "cxnSp");
  const pugi::xml_node properties = LocalChild(LocalChild(shape, "nvSpPr"), "cNvPr");
  for (pugi::xml_node ext : LocalChild(properties, "extLst").children())
    if (LocalChild(ext, "compatExt")) return pugi::xml_node();
  return shape;
}

bool HeldAsShape(const pugi::xml_node& anchor) {
  if (LocalChild(anchor, "grpSp") || DrawnShapeNode(anchor)) return true;
  const pugi::xml_node frame = LocalChild(anchor, "graphicFrame");
  const std::string uri = LocalChild(LocalChild(frame, "graphic"), "graphicData").attribute("uri").value();
  return frame && uri.find("/chart") != std::string::npos;
}

bool MovedSinceRead(const Shape& shape) {
  const CarriedAnchorLink* link = CarriedAnchorOf(shape);
  if (link == nullptr) return false;
  const CarriedAnchorLink& read = *link;
  auto differs = [](double a, double b) { return std::fabs(a - b) > 1e-6; };
  return differs(shape.left, read.left) || differs(shape.top, read.top) || differs(shape.width, read.width) ||
         differs(shape.height, read.height);
}

void PlaceDrawingAnchor(pugi::xml_node anchor, const Worksheet& sheet, const Shape& shape) {
  const std::string kind = LocalName(anchor);
  if (kind == "absoluteAnchor") {
    SetAttribute(LocalChild(anchor, "pos"), "x", Emu(shape.left));
    SetAttribute(LocalChild(anchor, "pos"), "y", Emu(shape.top));
  } else {
    SetMarker(LocalChild(anchor, "from"), sheet, shape.left, shape.top);
  }
  if (kind == "twoCellAnchor") SetMarker(LocalChild(anchor, "to"), sheet, shape.left + shape.width, shape.top + shape.height);
  else SetExtent(LocalChild(anchor, "ext"), shape);
  // The frame of a chart, group or drawn shape, where the file gives it a size (a group maps its
  // members by it).
  pugi::xml_node frame = LocalChild(LocalChild(anchor, "graphicFrame"), "xfrm");
  if (!frame) frame = LocalChild(LocalChild(LocalChild(anchor, "grpSp"), "grpSpPr"), "xfrm");
  if (!frame) frame = LocalChild(LocalChild(DrawnShapeNode(anchor), "spPr"), "xfrm");
  pugi::xml_node ext = LocalChild(frame, "ext");
  if (ext.attribute("cx").as_double() <= 0 && ext.attribute("cy").as_double() <= 0) return;
  SetAttribute(LocalChild(frame, "off"), "x", Emu(shape.left));
  SetAttribute(LocalChild(frame, "off"), "y", Emu(shape.top));
  SetExtent(ext, shape);
}

}  // namespace xl::xlsx
