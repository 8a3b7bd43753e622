// The conditional formats of a sheet part (<conditionalFormatting>, every kind of rule, with the
// differential formats of styles.xml they show), written and read.
#pragma once

#include <string>
#include <vector>

namespace pugi {
class xml_node;
}

namespace xl {
class Worksheet;
}

namespace xl::xlsx {

struct ReadStyles;

// Puts the sheet's rules into the tail of its part (after <sheetData>), before the settings that
// follow them; their formats join dxfs, numbered from dxfBase (a format dxfs holds already is used
// where it stands).
std::string InsertFormatConditions(const std::string& tail, const Worksheet& sheet, std::vector<std::string>& dxfs,
                                   std::size_t dxfBase);
// How many differential formats a styles part holds, and the part with more of them.
std::size_t DifferentialFormatCount(const std::string& stylesXml);
std::string AddDifferentialFormats(const std::string& stylesXml, const std::vector<std::string>& dxfs);
// Adds the rules of the <conditionalFormatting> children of a sheet part's root to the sheet,
// ordered by their priority; their formats come from the workbook's dxf formats.
void ReadFormatConditions(pugi::xml_node root, const ReadStyles& styles, Worksheet& sheet);

}  // namespace xl::xlsx
