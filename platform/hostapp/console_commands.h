// The commands a person runs with a database tool or a registry editor beside a program: the
// script lines "sql DATABASE STATEMENT" and "reg set|get|delete …", shared by qorhost and QORRepair.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

#include "platform/hostapp/script_line.h"

namespace hostapp {

// Each prints what it reads to out; false with a reason when the line failed. The sql line works on
// the databases of dataFolder (the program folder when empty).
bool RunSqlCommand(const ScriptLine& line, std::ostream& out, std::string& error,
                   const std::filesystem::path& dataFolder = {});
bool RunRegistryCommand(const ScriptLine& line, std::ostream& out, std::string& error);

}  // namespace hostapp
