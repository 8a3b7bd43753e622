// What a workbook file holds that the model does not: parts of the package (charts, pivot tables,
// macros, custom XML, the theme, …) and elements of sheet and workbook parts, kept as they were
// read so that saving the workbook writes them back unchanged.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace xl {

// A relationship of a carried part or element.
struct CarriedRelationship {
  std::string id;
  std::string type;    // the whole type URI
  std::string target;  // the name of a part in the package, or the address of an external target
  bool external = false;
};

// A part as it was read: its bytes, its content type and its own relationships.
struct CarriedPart {
  std::string contentType;
  std::string bytes;
  std::vector<CarriedRelationship> relationships;
};

// Parts by the name they had in the package they came from.
using CarriedParts = std::map<std::string, std::shared_ptr<const CarriedPart>>;

// An element of a sheet or workbook part the model does not hold, as XML that declares every
// namespace it uses.
struct CarriedElement {
  std::string name;  // the element's local name: "tableParts", "extLst", …
  std::string xml;
};

// What a sheet carries. A sheet's carried data is shared by its copies and never changed once read.
struct CarriedSheet {
  std::string sourceName;                   // the sheet's name in the file it came from
  std::vector<CarriedElement> elements;     // in the order of the part
  std::vector<std::pair<std::string, std::string>> sheetPrAttributes;  // codeName, filterMode, …
  std::string outlinePr;                    // the <outlinePr> of <sheetPr>, "" when none
  std::vector<CarriedRelationship> relationships;  // of the sheet part, for the elements and parts above
  std::vector<std::string> drawingAnchors;  // drawing objects other than pictures (charts, shapes)
  // For each of drawingAnchors, how many of the sheet's own shapes (pictures, charts, groups) stood
  // before it in the drawing: an object the sheet does not hold goes back among them there.
  std::vector<std::size_t> drawingAnchorPlaces;
  std::vector<CarriedRelationship> drawingRelationships;
  // The shapes of the sheet's legacy drawing the model does not hold (buttons, lists and the other
  // controls, the pictures of embedded objects), each as XML that declares its namespaces, with
  // the number it had there, how many of the sheet's check boxes, option buttons and group boxes
  // stood before it, the shape types they use and the drawing's relationships they name.
  struct LegacyShape {
    std::string xml;
    long number = 0;
    std::size_t place = 0;
  };
  std::vector<LegacyShape> legacyShapes;
  std::vector<std::string> legacyShapeTypes;
  std::vector<CarriedRelationship> legacyRelationships;
  std::string chartSheetPart;               // a chart sheet: the name of its own part in parts
  // A dialog or macro sheet carried as a chart sheet: the type of its relationship from the
  // workbook ("" for a chart sheet).
  std::string sheetType;
  CarriedParts parts;                       // every part reached from the relationships above
  bool Empty() const {
    return elements.empty() && sheetPrAttributes.empty() && outlinePr.empty() && relationships.empty() &&
           drawingAnchors.empty() && legacyShapes.empty() && chartSheetPart.empty();
  }
};

// The named cell styles of a workbook as its file gave them (cellStyleXfs and cellStyles of the
// styles part): each style's format record with the font, fill and border it uses, as XML, and the
// list that names them. The cells' formats refer to them by index (CellStyle::namedStyle).
struct CarriedNamedStyles {
  struct Record {
    std::string xf;                 // the <xf> of cellStyleXfs
    std::string font, fill, border;  // the elements its ids name, "" for an id past the list
    std::string numberFormat;        // the code of a number format of the file's own, "" for a built-in one
  };
  std::vector<Record> records;
  std::string cellStyles;  // the <cellStyles> element
  // The styles part's namespace declarations and the prefixes it lets readers ignore, which the
  // XML above may use.
  std::vector<std::pair<std::string, std::string>> namespaces;
  bool Empty() const { return records.empty(); }
};

// What a workbook carries: elements and settings of its workbook part, the parts reached from the
// workbook and the package (pivot caches, external links, the macro project, custom XML), its
// theme and its named cell styles.
struct CarriedBook {
  std::vector<CarriedElement> elements;
  std::vector<std::pair<std::string, std::string>> workbookPrAttributes;  // codeName, date1904, …
  std::vector<std::pair<std::string, std::string>> calcPrAttributes;      // fullCalcOnLoad, …
  std::vector<CarriedRelationship> relationships;         // of the workbook part
  std::vector<CarriedRelationship> packageRelationships;  // of the package, beside the workbook and its properties
  CarriedParts parts;
  std::string theme;  // the bytes of the theme part
  std::string palette;  // the styles part's <colors>: the workbook's own legacy palette, "" when none
  CarriedNamedStyles namedStyles;
  // The differential formats of the styles part (<dxf>), in their order: tables, pivot tables and
  // the carried parts refer to them by their place.
  std::vector<std::string> differentialFormats;
  bool Empty() const {
    return elements.empty() && workbookPrAttributes.empty() && calcPrAttributes.empty() && relationships.empty() &&
           packageRelationships.empty() && theme.empty() && palette.empty() && namedStyles.Empty() && differentialFormats.empty();
  }
};

}  // namespace xl
