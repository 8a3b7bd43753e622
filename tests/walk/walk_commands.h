// The rows of the walk's table of commands, one list per subsystem behind the ribbon; the table is
// their concatenation, in this order.
#pragma once

#include <vector>

#include "tests/walk/walk_tables.h"

namespace qortest {

std::vector<WalkCommand> RecordCommands();    // the record operations, output and checks on a record sheet
std::vector<WalkCommand> CellToolCommands();  // the cell tools that run without a dialog

}  // namespace qortest
