// What cells and sheets copied from one workbook into another take with them, as the spreadsheet
// program's copy gives it: tables under names free in the workbook they go to, with the formulas
// that name them; references to sheets they leave behind as links to their workbook, with the
// values of the cells they read; the defined names their formulas use.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/variant.h"
#include "platform/xl/model/address.h"

namespace xl {

class Workbook;
class Worksheet;

// Gives each table of a sheet copy that does not lie in a workbook yet a name no table or defined
// name of the workbook it goes to has (the name with the first free number from 2 appended:
// Table1 → Table12), and has every formula of the copy that names the table name it anew.
void FreeCopiedTableNames(Worksheet& copy, const Workbook& into);
// The same for sheets copied together (the sheets of a file inserted): the formulas of each follow
// the tables of all.
void FreeCopiedTableNames(const std::vector<Worksheet*>& copies, const Workbook& into);

// The links and names of one copy out of a workbook into another.
class CopyIntoBook {
 public:
  CopyIntoBook(Workbook& source, Workbook& target);
  CopyIntoBook(const CopyIntoBook&) = delete;
  CopyIntoBook& operator=(const CopyIntoBook&) = delete;

  // A formula of the copy as it reads in the target: references to sheets of the source read them
  // through a link to the source, those to fromSheet (the sheet copied, "" for cells copied onto
  // another sheet) name toSheet; sourceRow is the row it stood in (for "[#This Row]").
  std::string Formula(const std::string& formula, const std::string& fromSheet = "", const std::string& toSheet = "",
                      long sourceRow = 0);
  // Every cell formula of a sheet copy lying in the target, rewritten by Formula.
  void LinkSheet(Worksheet& copy, const std::string& fromSheet);
  // Copies the defined names the formulas rewritten so far use into the target, their references
  // rewritten alike; a name the target has for the whole workbook already with another meaning is
  // made local to the sheet at position localSheet (from 1) of the target. A name local to
  // fromSheet in the source went with a sheet copy already. Then puts the links made into what the
  // target's file holds.
  void Finish(long localSheet, const std::string& fromSheet = "", const std::string& toSheet = "");

 private:
  long LinkTo(const std::string& file, const std::string& sheet);
  long Link(std::string_view prefix, const Area& cells);
  // Keeps the value of a cell of a sheet of the link numbered book.
  void Keep(long book, const std::string& sheet, const std::pair<long, long>& cell, const vb::Variant& value);

  Workbook& source_;
  Workbook& target_;
  std::vector<std::string> names_;  // the names used, in the order first met
  std::set<std::size_t> changed_;   // the target's links given values
  std::vector<std::string> ownTables_;  // the tables of the sheet copy, which go with it
};

}  // namespace xl
