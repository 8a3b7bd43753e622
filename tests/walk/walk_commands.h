// The rows of the walk's tables: the commands in one list per subsystem behind the ribbon, the
// faults in one list per kind; each table is its lists' concatenation, in this order.
#pragma once

#include <vector>

#include "tests/walk/walk_tables.h"

namespace qortest {

std::vector<WalkCommand> RecordCommands();    // the record operations, output and checks on a record sheet
std::vector<WalkCommand> CellToolCommands();  // the cell tools that run without a dialog
std::vector<WalkCommand> RecordListCommands();  // the record system's lists, templates and settings, and its sheet kinds

std::vector<WalkFault> PersonFaults();  // the sheets, names, texts and data files as a person leaves them

}  // namespace qortest
