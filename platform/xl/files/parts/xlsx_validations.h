// The data validations of a sheet part (<dataValidations>), written and read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/xl/model/address.h"

namespace pugi {
class xml_node;
}

namespace xl {
class Worksheet;
}

namespace xl::xlsx {

// The <dataValidations> element of a sheet's rules; "" when it has none.
std::string ValidationsXml(const Worksheet& sheet);
// The sheet part with the sheet's rules put in their place.
// Where the settings that come before hyperlinks and page margins go into a sheet part's tail.
std::size_t SettingsInsertionPoint(const std::string& xml);

std::string InsertValidations(const std::string& sheetXml, const Worksheet& sheet);
// The areas of a file's "sqref" list ("A1:B2 D4"); a part that is no area is left out.
std::vector<Area> SqrefAreas(std::string_view sqref);
// The "sqref" list of areas, each from cell to cell as other programs write and read it: a whole
// column "C1:C1048576", whole rows "A2:XFD4" (not "C:C" and "2:4", which some readers refuse).
std::string SqrefOf(const std::vector<Area>& areas);
// Adds the rules of a <dataValidations> element to the sheet.
void ReadValidations(pugi::xml_node list, Worksheet& sheet);

}  // namespace xl::xlsx
