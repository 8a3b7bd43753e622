// The commands a person runs with a database tool or a registry editor beside a program: the
// script lines "sql DATABASE STATEMENT" and "reg set|get|delete …", shared by qorhost and QORRepair.
#pragma once

#include <iosfwd>
#include <string>

#include "platform/hostapp/script_line.h"

namespace hostapp {

// Each prints what it reads to out; false with a reason when the line failed.
bool RunSqlCommand(const ScriptLine& line, std::ostream& out, std::string& error);
bool RunRegistryCommand(const ScriptLine& line, std::ostream& out, std::string& error);

}  // namespace hostapp
