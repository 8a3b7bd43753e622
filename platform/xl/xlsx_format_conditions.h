// The conditional formats of a sheet part (<conditionalFormatting> with expression rules and the
// fills of their dxf formats), written and read.
#pragma once

#include <string>

#include <xlsxwriter.h>

namespace pugi {
class xml_node;
}

namespace xl {
class Worksheet;
}

namespace xl::xlsx {

struct ReadStyles;

// Hands the sheet's rules to the writer library, which writes them with their dxf formats; false
// with the library's reason for a rule it refused.
bool WriteFormatConditions(lxw_workbook* book, lxw_worksheet* ws, const Worksheet& sheet, std::string& error);
// Adds the expression rules of the <conditionalFormatting> children of a sheet part's root to the
// sheet, ordered by their priority; their fills come from the workbook's dxf formats.
void ReadFormatConditions(pugi::xml_node root, const ReadStyles& styles, Worksheet& sheet);

}  // namespace xl::xlsx
