// The pieces of the .xlsx reader: styles, sheets and comments, each read from its part into the
// workbook model.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "platform/xl/style.h"
#include "platform/xl/worksheet.h"

namespace xl::xlsx {

class ZipPackage;

// The cell formats of styles.xml (cellXfs), interned into the workbook's table.
struct ReadStyles {
  std::vector<StyleId> ids;    // by xf index
  std::vector<bool> dateXf;    // the xf shows dates
  StyleId Id(std::size_t xf) const { return xf < ids.size() ? ids[xf] : kDefaultStyle; }
  bool IsDate(std::size_t xf) const { return xf < dateXf.size() && dateXf[xf]; }
};

// The ten colours of the workbook's theme (dk1, lt1, dk2, lt2, accent1…6), as theme indexes
// count them (0 = lt1, 1 = dk1, 2 = lt2, 3 = dk2, 4… accents).
std::vector<long> ReadThemeColors(const std::string& themeXml);

void ReadStyleSheet(const std::string& stylesXml, const std::vector<long>& theme, StyleTable& table,
                    ReadStyles& out);

// Fills a worksheet from its part; false with a reason when the part is no worksheet.
bool ReadSheetPart(std::string& sheetXml, const std::vector<std::string>& sharedStrings,
                   const ReadStyles& styles, Worksheet& sheet, std::string& error);

// The comments of a sheet (text and author) with the visibility and box size of their legacy
// drawing when there is one.
void ReadComments(const std::string& commentsXml, const std::string& vmlXml, Worksheet& sheet);

// The pictures of a sheet's drawing part; images holds the bytes of the drawing's image parts by
// relationship id. A picture the host cannot decode is left out.
void ReadPictures(const std::string& drawingXml, const std::map<std::string, std::string>& images, Worksheet& sheet);

// The name of an element without its namespace prefix, and the first child of that local name.
const char* LocalName(const pugi::xml_node& n);
pugi::xml_node LocalChild(const pugi::xml_node& parent, const char* name);

// The plain text of a shared string or comment: its runs joined, phonetic runs left out.
std::string RichText(const pugi::xml_node& node);

// Reads "B12" into row and column from 1; false when it is no cell reference.
bool ParseCellRef(const char* ref, long& row, long& col);

// Resolves a relationship target against the folder of the part that holds it ("xl/").
std::string ResolveTarget(const std::string& baseFolder, const std::string& target);

}  // namespace xl::xlsx
