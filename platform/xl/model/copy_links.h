// Formulas of cells copied into another workbook: what they read of the workbook they came from
// becomes a link to that workbook, as the spreadsheet program's copy writes it ("=[1]Data!B2*2",
// shown as [src.xlsx]Data!B2), and the defined names they use are named to the caller so that it
// can copy them along.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xl/model/address.h"

namespace xl {

class Workbook;

struct CopiedReferences {
  // The sheet the cells were copied from and its name in the new workbook: references to it name
  // the copy. Empty for cells copied onto another sheet, whose references to their own sheet link
  // like the rest.
  std::string fromSheet, toSheet;
  // The number of the new workbook's link ("[n]") that stands for a sheet prefix of the source as
  // written ("Data", or "[2]Jan" of a workbook the source links to itself), given the cells the
  // reference reads; 0 leaves the reference as it was.
  std::function<long(std::string_view sheet, const Area& cells)> link;
  // The workbook the cells came from: a structured reference to one of its tables that does not go
  // with the copy reads the table's cells through the link (the part of the table it takes, as an
  // area). Null, or a reference to a table of ownTables (those of the copy), leaves it as it was.
  const Workbook* source = nullptr;
  std::vector<std::string> ownTables;
  // The row of the source the formula stood in: "[#This Row]" of a table left behind reads that
  // row of the table through the link. 0: such a reference is left as it was.
  long row = 0;
  // Called with every name the formula uses that no sheet prefix qualifies.
  std::function<void(const std::string& name)> name;
};

// The formula ("=…" or without "=") as it reads in the new workbook; a text the formula engine
// cannot read comes back as it was. Defined by the formula engine.
std::string LinkCopiedFormula(const std::string& formula, const CopiedReferences& refs);

}  // namespace xl
