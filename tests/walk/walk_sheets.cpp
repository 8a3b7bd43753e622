/*
 * Shapes the ordinary sheet for a table, filter or array fault and names the cells a command must
 * leave alone there. PrepareSelectionFaults and KeptCells are tied only by the variant and fixed
 * addresses, so rows 4 and 5 must agree in both. MakeWalkPictures stands apart and writes image
 * files.
 */
#include "tests/walk/walk_sheets.h"

#include <fstream>

#include "platform/vb/variant.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/sheet_objects.h"

namespace qortest {

void PrepareSelectionFaults(xl::Worksheet& own, const WorkbookVariant& variant) {
  if (variant.tableHeader) {
    // A table's column names must match its header cells, so C4 gets the second column's name.
    own.Range("C4").SetValue(vb::Variant("附注"));
    xl::ListObjectData table;
    table.name = "表1";
    table.range = xl::Area{4, 2, 7, 3};
    table.columns = {xl::TableColumnData{1, own.Range("B4").Text(), ""}, xl::TableColumnData{2, "附注", ""}};
    own.ListObjectList().push_back(table);
  }
  if (variant.filteredRows) {
    // Column B shows every value but those of rows 4 and 5, which the filter hides.
    std::string shown;
    for (long row : {2, 3, 6, 7, 8}) shown += "<filter val=\"" + own.Cells(row, 2).Text() + "\"/>";
    // colId counts from 0 within A1:B9, so 1 is column B.
    own.AutoFilterState() = xl::AutoFilterData{
        xl::Area{1, 1, 9, 2}, {{1, "<filterColumn colId=\"1\"><filters blank=\"1\">" + shown + "</filters></filterColumn>"}}};
    own.Range("A4:A5").EntireRow().SetHidden(true);
  }
  if (variant.olderArray) {
    // COLUMN gives 2 in B9 and 3 in C9.
    own.Range("B9:C9").SetFormula(vb::Variant("=COLUMN(B9:C9)"));
    own.ArrayFormulas().push_back({xl::Area{9, 2, 9, 3}, "", false, {}});
  }
}

std::string KeptCells(const WorkbookVariant& variant, const WalkCommand& command) {
  if (command.sheet != SheetKind::Ordinary) return "";
  if (variant.tableHeader) return "B4:C4";
  // Whole rows, as XFD is the last column of a sheet.
  if (variant.filteredRows && !command.writesHiddenRows) return "A4:XFD5";
  return "";
}

void MakeWalkPictures(const std::filesystem::path& folder) {
  // An 8 × 8 red picture.
  static const char kPng[] =
      "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x08\x00\x00\x00\x08\x08\x02\x00"
      "\x00\x00\x4b\x6d\x29\xdc\x00\x00\x00\x12\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\x80\x15\x61\x17\x1d\xb4\x12"
      "\x00\x28\xff\x3f\xc1\x6e\xec\xdf\x61\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
  std::filesystem::create_directories(folder);
  // The bytes hold zeros, so the length comes from sizeof, less the closing null.
  for (const char* name : {"1.png", "2.png"})
    std::ofstream(folder / name, std::ios::binary).write(kPng, sizeof kPng - 1);
}

}  // namespace qortest
