// The walk's two tables: the ribbon commands, each with the sheet it serves, what it selects and
// answers, and what it may change; and the faults a person causes, each a small routine that sets it
// up and takes it down and the outcome it asks of each command. A command or a fault added later is
// one row.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_machine.h"
#include "tests/walk/workbook_cells.h"

namespace qortest {

// The sheets of the prepared workbook a command runs on.
enum class SheetKind {
  Record,
  Ordinary,
  Input,             // a key's input sheet made from its template, its record sheet open beside it
  InputRecord,       // that key's record sheet
  NoTemplateRecord,  // the record sheet of a key whose template row names no template file
  List,              // one of the system's lists opened on a sheet (目录清单)
  System,            // a system table on a sheet (通讯录)
  OddKeyRecord,      // the record sheet of a key named with a blank, an apostrophe and brackets
};

struct WalkCommand {
  std::string name;     // the ribbon label, shown in failures
  SheetKind sheet;
  std::string select;   // the range selected before the click
  // The clicks and what is queued for them. A range answered to an input box starts with {pick}: the
  // sheet a fault has the person pick it on.
  std::string lines;
  std::string area;     // the range of its sheet a success may change ("" none)
  unsigned changes;     // the CellAspect bits a success may change there
  bool writesSheet;     // changes the sheet when it succeeds
  bool readsData;       // reads the data folder's files
  bool writesData;      // writes the record database
  std::string knownFault = {};  // non-empty: left out of the walk for this reason
  bool writesHiddenRows = false;  // writes every row of the range it is given, those a filter hid among them
  // A sheet a success may add to the workbook or load anew (a list the command opens); its cells are
  // the command's.
  // In lines, {program} stands for the data folder, {dir} for the command's own folder (the
  // workbook's copy alone in it), {book} for that copy and {today} for the date a dated backup bears.
  std::string newSheet = {};
  bool writesSystem = false;  // writes the system database (a list's table made on first use)
  // The files a success writes into the command's own folder, named {out} in its lines; {sheet} in a
  // name stands for the name of the sheet it runs on, {picked} for the sheet its {pick} ranges lie on.
  std::vector<std::string> writes = {};
  bool tellsWhenUnchanged = false;  // a success changes its area: one that changes nothing says why
  std::string writesAlso = {};      // another sheet a success may change (an input sheet's record sheet)
  unsigned rewrites = kAnyValue;    // the ValueClass bits of the person's values it means to change in area
  // Words only a success says (the sheet or file it made, "完毕"): said while nothing changed, a lie.
  std::vector<std::string> says = {};
  // Words of the question it asks; the walk runs it answered yes and answered no (nothing changed).
  std::string asks = {};
  // The part of area a range picked in an input box names; picked on another sheet, that sheet's
  // range instead of this one.
  std::string picked = {};
  bool pickedAlone = false;  // with a range picked on another sheet, nothing of its own sheet changes
  // The range of its sheet whose values it writes into area, cell for cell from the top left (the
  // area itself: what it reads back is what the sheet held): each value it writes there keeps the
  // source's kind and text.
  std::string copiesFrom = {};
  // Copies the sheet into a workbook of its own and turns the copy's formulas into values: the copy
  // keeps the sheet's protection, so the host refuses that step on a protected sheet.
  bool valuesOfCopy = false;
};

// What a fault asks of a command: Either takes a refusal that says so and changes nothing as well
// as a success that changes only what the command may change.
enum class Outcome { Skip, Works, Refuses, Either };

// How the prepared workbook looks under a fault.
struct WorkbookVariant {
  bool protectedSheets = false;  // both sheets protected without a password
  bool oddNames = false;         // the ordinary sheet and the file named with , ! | ' [ ] and blanks
  bool oddTexts = false;         // texts outside code page 936 and texts that look like numbers or formulas
  bool mergedAndHidden = false;  // the ordinary sheet's selection crosses a merged area and hidden rows
  bool tableHeader = false;      // the ordinary sheet's selection crosses a table's header row
  bool filteredRows = false;     // the ordinary sheet's selection crosses rows an autofilter hid
  bool olderArray = false;       // the ordinary sheet's selection takes one cell of an older array formula
  // Texts that read as numbers, dates, formulas or Booleans when typed (0012, 1-2, 3/4, =1+1, 'q,
  // TRUE, 1e3) in and beside the selection, in the records and in the key's data.
  bool lookalikeTexts = false;
  bool pickedElsewhere = false;  // the ranges answered to input boxes name another sheet (另表)
  bool pickedProtected = false;  // … and that sheet is protected
};

struct WalkFault {
  std::string name;
  WorkbookVariant workbook;
  std::function<void(const TempMachine&)> setUp, takeDown;
  std::function<Outcome(const WalkCommand&)> outcome;
  // The add-in still finds the system database, so that its selection events can be looked at.
  bool eventsVisible = true;
  // The command's folder and the paths of the files it would write, made as the fault finds them
  // before the session; and afterwards, what the fault asks of them (one line per finding), the folder
  // left as the walk can remove it.
  std::function<void(const std::filesystem::path&, const std::vector<std::filesystem::path>&)> setUpFolder = {};
  std::function<std::vector<std::string>(const std::filesystem::path&, const std::vector<std::filesystem::path>&,
                                         const std::string& ran)>
      checkFolder = {};
  // Lines the session runs before the commands, and what happens to the machine once they ran (a
  // share connected, then gone).
  std::function<std::string(const TempMachine&)> connect = {};
  std::function<void(const TempMachine&)> afterConnect = {};
  // What a refusal must say, one of the words ({program} the data folder, {root} the machine's
  // folder, {out} the command's folder, {file} the name of a file it writes); none: any word.
  std::vector<std::string> refusalWords = {};
  // Lines queued before each command's own ({file} a file it writes, one line each).
  std::string answers = {};
  // The session's temporary folder a private one: a first session finds the names the commands use
  // in it and in their folders, links are planted at them (the process's number of the second
  // session in place of the first's) and the second session must write through none.
  bool plantsTempLinks = false;
};

const std::vector<WalkCommand>& WalkCommands();
const std::vector<WalkFault>& WalkFaults();

}  // namespace qortest
