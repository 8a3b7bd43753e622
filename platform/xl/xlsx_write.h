// The pieces of the .xlsx writer: cell formats as the writer library's formats, and what the
// library cannot write (error values, logical formula results, some workbook settings), patched
// into the written package afterwards.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <xlsxwriter.h>

#include "platform/xl/style.h"

namespace xl {
class Workbook;
}

namespace xl::xlsx {

// The library formats of a workbook's style table, made once per style.
class FormatCache {
 public:
  FormatCache(lxw_workbook* book, const StyleTable& table);
  // The format of a style; nullptr for the default style (the library's first format carries it).
  lxw_format* Get(StyleId id);
  // The format of a style that shows a date: the style itself when its number format shows dates,
  // else the style with the host's short date (or date and time) format.
  lxw_format* GetDate(StyleId id, bool withTime);

 private:
  lxw_workbook* book_;
  const StyleTable& table_;
  std::vector<lxw_format*> formats_, dates_, dateTimes_;
};

// A cell whose written form is to be corrected: the library wrote it as a text formula cell.
struct CellPatch {
  long row = 0, col = 0;
  char type = 'e';           // the cell type it gets: 'e' error, 'b' logical
  bool dropFormula = false;  // a constant written through a formula
};

// Rewrites the patched cells of a sheet part written by the library.
std::string PatchCells(const std::string& sheetXml, const std::vector<CellPatch>& patches);

// Applies the cell patches (by worksheet number from 1) and the workbook settings the library has
// no call for to a written package.
bool ApplyPatches(const std::filesystem::path& file, const Workbook& wb,
                  const std::map<int, std::vector<CellPatch>>& patches, std::string& error);

}  // namespace xl::xlsx
