// Check boxes, option buttons and group boxes in a workbook file. A sheet keeps them three times
// over, and every program reads the first: its legacy drawing (VML) holds each control as a shape
// whose x:ClientData gives its kind, place (x:Anchor), link (x:FmlaLink), state (x:Checked), print
// flag and look; its <controls> element, wrapped in mc:AlternateContent for the programs that know
// it, names each shape (shapeId, name) with its anchor and a ctrlProp part of its properties
// (xl/ctrlProps/ctrlPropN.xml, <formControlPr objectType="CheckBox" checked="Checked" …/>). The
// other kinds of control (buttons, lists, spinners, …) and the shapes of embedded objects in the
// legacy drawing are carried as they came.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xl/model/carried_parts.h"
#include "platform/xl/model/form_controls.h"

namespace xl {
class Worksheet;
}

namespace xl::xlsx {

class ZipPackage;

inline constexpr const char* kControlPropertiesType = "application/vnd.ms-excel.controlproperties+xml";
inline constexpr const char* kVmlDrawingType = "application/vnd.openxmlformats-officedocument.vmlDrawing";
inline constexpr const char* kControlPropertiesNs = "http://schemas.microsoft.com/office/spreadsheetml/2009/9/main";
inline constexpr const char* kMarkupCompatibilityNs = "http://schemas.openxmlformats.org/markup-compatibility/2006";
inline constexpr const char* kSpreadsheetDrawingNs = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";

// A shape's number in the legacy drawing counts in blocks of 1024 a drawing claims (o:idmap): the
// block's first number is unused.
inline constexpr long kVmlBlockSize = 1024;

// The legacy drawing's object type of a kind ("Checkbox", "Radio", "GBox") and the kind of one;
// none for the kinds the host does not model.
const char* VmlObjectType(FormControl::Kind kind);
std::optional<FormControl::Kind> KindOfVmlObjectType(std::string_view type);
// The control properties' object type of a kind ("CheckBox", "Radio", "GBox") and the kind of one.
const char* PropertiesObjectType(FormControl::Kind kind);
std::optional<FormControl::Kind> KindOfPropertiesObjectType(std::string_view type);

// The number of a legacy shape from its id ("_x0000_s1025" → 1025); 0 when the id holds none.
long VmlShapeNumber(std::string_view id);

// Whether the sheet has check boxes, option buttons or group boxes.
bool HasFormControls(const Worksheet& sheet);

// Reads the check boxes, option buttons and group boxes of a sheet part's legacy drawing (none when
// it has none or it cannot be read), placed on the sheet, in the drawing's order. Their entries
// leave the <controls> element among the elements the sheet carries, and with them the
// relationships to their properties parts, which the writer makes again from the model.
std::vector<std::shared_ptr<FormControl>> ReadFormControls(const ZipPackage& zip, const std::string& sheetPart,
                                                           const Worksheet& sheet, CarriedSheet& carried);

}  // namespace xl::xlsx
