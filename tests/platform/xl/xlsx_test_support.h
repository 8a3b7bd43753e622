// Helpers of the .xlsx tests: sheets made the way the reader makes them, and openpyxl through
// Debian's own Python.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/temp_machine.h"

namespace xltest {

inline xl::Worksheet& AddSheet(xl::Workbook& wb, const std::string& name) {
  auto ws = std::make_shared<xl::Worksheet>(wb.StyleTablePtr());
  ws->SetNameUnchecked(name);
  wb.AppendSheet(ws);
  return *ws;
}

inline const xl::Worksheet& At(const xl::Workbook& wb, long index) {
  return dynamic_cast<const xl::Worksheet&>(wb.SheetAt(index));
}

// Debian's Python, which has python3-openpyxl (the first python3 on the PATH may not).
inline const char* kPython = "/usr/bin/python3";

inline bool HaveOpenpyxl() {
  std::string cmd = std::string(kPython) + " -c 'import openpyxl' 2>/dev/null";
  return std::filesystem::exists(kPython) && std::system(cmd.c_str()) == 0;
}

// Runs a Python fixture script of tests/platform/xl/fixtures with a mode and a file; its standard
// output, and whether it ended well.
inline bool RunFixture(const std::string& scriptName, const std::string& mode, const std::filesystem::path& file,
                       std::string& output) {
  std::string script = qortest::SourceFolder().string() + "/tests/platform/xl/fixtures/" + scriptName;
  std::string cmd = std::string(kPython) + " '" + script + "' " + mode + " '" + file.string() + "'";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return false;
  output.clear();
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
  return pclose(p) == 0;
}

// Runs the openpyxl fixture script with a mode and a file; its standard output, and whether it
// ended well.
inline bool RunOpenpyxl(const std::string& mode, const std::filesystem::path& file, std::string& output) {
  return RunFixture("openpyxl_book.py", mode, file, output);
}

}  // namespace xltest
