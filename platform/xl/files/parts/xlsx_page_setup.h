// A sheet's page setup in the .xlsx file: <printOptions>, <pageMargins>, <pageSetup>,
// <headerFooter>, <rowBreaks>, <colBreaks> and the fit flag of <sheetPr>, and the print area and
// print titles, which the file keeps as the sheet's names _xlnm.Print_Area and _xlnm.Print_Titles.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <xlsxwriter.h>

namespace pugi {
class xml_node;
}

namespace xl {
class PageSetup;
class Worksheet;
}  // namespace xl

namespace xl::xlsx {

// The built-in name a sheet's autofilter range goes by; the autofilter holds it, not the names.
inline constexpr const char* kFilterDatabase = "_xlnm._FilterDatabase";

// A name of one sheet as the writer library takes it: the sheet's name in quotes and as it is (the
// library takes off the quotes and nothing more, so a doubled apostrophe would name no sheet), "!"
// and the name.
std::string LibrarySheetName(const std::string& sheetName, const std::string& name);

// Reads the page-setup elements of a sheet part's collected settings (its <worksheet> element).
void ReadPageSetup(const pugi::xml_node& worksheet, PageSetup& setup);

// A workbook name of the file that belongs to the page setup; true when it was taken into the
// sheet's setup (and so is no name of the workbook model).
bool ReadPageSetupName(const std::string& name, const std::string& refersTo, PageSetup& setup);

// Hands the page setup to the writer library, as far as it has calls for it.
void WritePageSetup(lxw_worksheet* ws, const PageSetup& setup);

// The names the file needs for the print area and the titles ({name, refersTo}), the name in the
// library's form (LibrarySheetName); empty parts are left out.
std::vector<std::pair<std::string, std::string>> PageSetupNames(const std::string& sheetName, const PageSetup& setup);

// The sheet part (the library's, around its rows) with what the library cannot write put in: the
// headers and footers of every kind of page with their switches, and the printing switches of
// <pageSetup> it has no call for.
std::string InsertPageSetup(const std::string& sheetXml, const PageSetup& setup);

}  // namespace xl::xlsx
