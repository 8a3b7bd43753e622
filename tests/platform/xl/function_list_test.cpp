// The list of the functions the host does not compute in docs/formulas.md agrees with the function table: a
// function added to the table leaves the list, and none is missing from it.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "platform/xl/formula/formula.h"
#include "platform/xl/formula/functions/function_table.h"
#include "tests/support/temp_machine.h"

namespace xl {
namespace {

// The names in backquotes of the section of functions not computed in docs/formulas.md.
std::set<std::string> ListedInFormulasDoc() {
  std::ifstream doc(qortest::SourceFolder() / "docs" / "formulas.md");
  std::set<std::string> names;
  bool inside = false;
  const std::regex name("`([A-Z0-9.]+)`");
  for (std::string line; std::getline(doc, line);) {
    if (line.starts_with("#")) inside = line == "### Functions not computed";
    if (!inside) continue;
    for (std::sregex_iterator it(line.begin(), line.end(), name), end; it != end; ++it) names.insert((*it)[1]);
  }
  return names;
}

TEST(FunctionListTest, FormulasDocListsTheFunctionsTheHostDoesNotCompute) {
  std::set<std::string> lacking;
  for (std::string_view f : SpreadsheetFunctionNames())
    if (formula::FindFunction(f) == nullptr) lacking.emplace(f);
  std::string list;
  for (const std::string& f : lacking) list += (list.empty() ? "`" : ", `") + f + "`";
  EXPECT_EQ(ListedInFormulasDoc(), lacking) << "docs/formulas.md's list should read:\n" << list;
}

// Each function the host computes is written to files with its prefix or without one, as the
// project's two tables of functions say: a function missing from both would be saved as a name
// other readers take for no function.
TEST(FunctionListTest, EveryFunctionTheHostComputesIsWrittenAsFilesWriteIt) {
  std::set<std::string> first, later, neither, both;
  for (std::string_view f : SpreadsheetFunctionNames()) first.emplace(f);
  for (std::string_view f : LaterFunctionNames()) later.emplace(f);
  for (const std::string& f : formula::HostFunctionNames()) {
    if (!first.count(f) && !later.count(f)) neither.insert(f);
    if (first.count(f) && later.count(f)) both.insert(f);
  }
  EXPECT_EQ(neither, std::set<std::string>{}) << "in neither table";
  EXPECT_EQ(both, std::set<std::string>{}) << "in both tables";
}

}  // namespace
}  // namespace xl
