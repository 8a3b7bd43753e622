// Reading a worksheet part with its plain rows handed straight to the reader of cells and with every
// row as events, each into a text of what the sheet came to hold, for tests and fuzz targets that
// compare the two.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/xl/files/parts/xlsx_read.h"
#include "platform/xl/files/package/xlsx_zip.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/zip_writer.h"

namespace qortest {

inline std::string NumberText(double d) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.17g", d);
  return buffer;
}

// The stored cells (type, value, style, formula, runs), the rows' information and the array
// formulas of a sheet, a line each.
inline std::string SheetContent(const xl::Worksheet& sheet) {
  std::string out;
  const xl::CellStore& store = sheet.Store();
  for (const xl::CellRow& row : store.Rows()) {
    for (const xl::Cell& cell : row) {
      out += std::to_string(row.Row()) + "," + std::to_string(cell.col) + " type " + std::to_string(cell.type) +
             " style " + std::to_string(cell.style) + " ";
      if (cell.type == xl::Cell::kString) out += "'" + std::string(store.Text(cell)) + "'";
      else if (cell.type == xl::Cell::kNumber || cell.type == xl::Cell::kDate) out += NumberText(cell.v.d);
      else out += std::to_string(cell.v.i);
      if (const std::string* formula = store.Formula(row.Row(), cell.col)) out += " formula " + *formula;
      if (const xl::CharacterRuns* runs = store.Runs(cell))
        for (const xl::CharacterRun& run : *runs)
          out += " run " + std::to_string(run.start) + "+" + std::to_string(run.length) + (run.font.bold ? " bold" : "") +
                 (run.font.name ? " " + *run.font.name : "");
      out += "\n";
    }
  }
  for (const auto& [row, info] : sheet.RowInfos())
    out += "row " + std::to_string(row) + " height " + NumberText(info.height) + " fitted " +
           NumberText(info.fittedHeight) + " hidden " + std::to_string(info.hidden) + " style " +
           std::to_string(info.style) + " level " + std::to_string(info.outlineLevel) + "\n";
  for (const xl::ArrayFormulaData& array : sheet.ArrayFormulas())
    out += "array " + std::to_string(array.area.row1) + "," + std::to_string(array.area.col1) + " " + array.cellMetadata + "\n";
  return out;
}

// Reads part into a sheet of its own the given way: what the sheet holds, or "refused: " and why.
// The package has three shared strings (the last with a bold run) and three cell formats (the
// second a date format).
inline std::string ReadSheetPartAs(std::string_view part, xl::xlsx::RowReading reading) {
  const std::string archive = ZipArchive({StoredEntry("sheet.xml", std::string(part))});
  xl::xlsx::ZipPackage zip;
  std::string error;
  if (!zip.OpenBytes(archive, error)) return "no package: " + error;
  xl::xlsx::SharedStrings strings;
  strings.Add("共享");
  strings.Add("_x0041_ b");
  xl::CharacterRun bold;
  bold.length = 1;
  bold.font.bold = true;
  strings.Add("粗体", {bold});
  xl::xlsx::ReadStyles styles;
  styles.ids = {xl::kDefaultStyle, 3, 4};
  styles.dateXf = {false, true, false};
  styles.colors.theme = xl::xlsx::ReadThemeColors("");
  xl::Worksheet sheet;
  if (!xl::xlsx::ReadSheetPart(zip, "sheet.xml", strings, styles, sheet, error, nullptr, reading))
    return "refused: " + error;
  return SheetContent(sheet);
}

}  // namespace qortest
