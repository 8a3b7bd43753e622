// The cell metadata of dynamic arrays typed here: the file marks a dynamic array's first cell with
// the index of a block of the workbook's metadata part that says "dynamic array" (XLDAPR). A
// workbook that carries its part is written with the index of that block; one that carries none
// gets the part the writer library makes for its own dynamic arrays, whose first block is it.
#include <pugixml.hpp>

#include <cstring>
#include <string>

#include "platform/xl/files/parts/xlsx_write.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace xl::xlsx {
namespace {

constexpr const char* kDynamicArrayType = "XLDAPR";

const CarriedRelationship* CarriedMetadata(const Workbook& wb) {
  for (const CarriedRelationship& r : wb.Carried().relationships)
    if (r.type.ends_with("/sheetMetadata")) return &r;
  return nullptr;
}

bool HasEnteredDynamicArray(const Workbook& wb) {
  for (const auto& ws : wb.Worksheets())
    for (const ArrayFormulaData& a : ws->ArrayFormulas())
      if (a.cellMetadata == kEnteredDynamicArray) return true;
  return false;
}

// The index (from 1) of the cell metadata block whose record is of the dynamic-array type; "" when
// the part has none.
std::string DynamicArrayBlock(const std::string& xml) {
  pugi::xml_document doc;
  if (!doc.load_buffer(xml.data(), xml.size())) return "";
  const pugi::xml_node metadata = doc.document_element();
  long type = 0, index = 0;
  for (pugi::xml_node t : metadata.child("metadataTypes").children("metadataType")) {
    ++index;
    if (std::strcmp(t.attribute("name").value(), kDynamicArrayType) == 0) type = index;
  }
  if (type == 0) return "";
  long block = 0;
  for (pugi::xml_node bk : metadata.child("cellMetadata").children("bk")) {
    ++block;
    if (bk.child("rc").attribute("t").as_llong() == type) return std::to_string(block);
  }
  return "";
}

}  // namespace

bool LibraryWritesMetadata(const Workbook& wb) { return !CarriedMetadata(wb) && HasEnteredDynamicArray(wb); }

std::string EnteredDynamicArrayMetadata(const Workbook& wb) {
  const CarriedRelationship* carried = CarriedMetadata(wb);
  if (!carried) return HasEnteredDynamicArray(wb) ? "1" : "";
  const auto part = wb.Carried().parts.find(carried->target);
  return part == wb.Carried().parts.end() ? "" : DynamicArrayBlock(part->second->bytes);
}

}  // namespace xl::xlsx
