// Tables through a person's hand edits in qorhost: after each edit the host saves a workbook whose
// table parts agree with their cells (as the spreadsheet program checks them before it keeps a
// table), whose formulas and names follow the table's columns, and from which LibreOffice
// calculates the values the host saved. A small workbook of tables and two real workbooks of other
// programs (when the folder of such workbooks is there).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/hostapp/host_session.h"
#include "tests/platform/xl/xlsx_test_support.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;

const fs::path kCorpora = "/work/shared/corpora";

// One hand edit: the script lines a person's edit is, the lines the saved workbook's formulas
// listing or values must hold (structure_oracle.py formulas and values), and LibreOffice's values
// where it cannot calculate what the program calculates (its line, the program's).
struct TableEdit {
  const char* name;
  std::vector<std::string> lines;
  std::vector<std::string> held;
  std::vector<std::pair<std::string, std::string>> values;
};

std::string Oracle(const std::vector<std::string>& args) {
  std::string out;
  EXPECT_TRUE(xltest::RunFixture("structure_oracle.py", args, out)) << out;
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines of a listing by the cell (or name) they start with, up to the tab.
std::map<std::string, std::string> ByCell(const std::string& listing) {
  std::map<std::string, std::string> out;
  for (const std::string& line : Lines(listing)) out[line.substr(0, line.find('\t'))] = line;
  return out;
}

class TableEditsTest : public ::testing::Test {
 protected:
  TableEditsTest() : session(hostapp::SessionOptions{}, out, err) {}

  void SetUp() override {
    if (std::system("command -v soffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "LibreOffice is not installed";
    ASSERT_TRUE(xltest::HaveOpenpyxl()) << "python3-openpyxl is missing (scripts/deps.sh installs it)";
    ASSERT_EQ(std::system((std::string(xltest::kPython) + " -c 'import uno' 2>/dev/null").c_str()), 0)
        << "python3-uno is missing (scripts/deps.sh installs it)";
  }

  void Run(const std::string& line) {
    std::string error;
    EXPECT_TRUE(session.RunLine(line, error)) << line << ": " << error;
  }

  // Makes each edit on the workbook given, opened anew, and checks the file the host saves. The
  // first job LibreOffice calculates is the workbook opened and saved alone: cells where it already
  // disagrees with the host there (functions it lacks) are left out of the comparison where the
  // edit leaves them in place.
  void Check(const fs::path& given, const std::vector<TableEdit>& edits) {
    std::vector<fs::path> saved;
    for (std::size_t i = 0; i <= edits.size(); ++i) {
      out.str("");
      Run("open " + given.string());
      if (i > 0)
        for (const std::string& line : edits[i - 1].lines) Run(line);
      // The host refuses none of the edits.
      EXPECT_EQ(out.str(), "") << (i > 0 ? edits[i - 1].name : "opened");
      saved.push_back(machine.Root() / ("ours" + std::to_string(i) + ".xlsx"));
      Run("saveas " + saved.back().string());
      Run("close");
    }
    std::string jobs = "[";
    for (std::size_t i = 0; i < saved.size(); ++i)
      jobs += std::string(i ? ", " : "") + "{\"in\": \"" + saved[i].string() + "\", \"out\": \"" +
              (machine.Root() / ("lo" + std::to_string(i) + ".xlsx")).string() + "\", \"edits\": [], \"calculate\": \"" +
              saved[i].string() + "\"}";
    const fs::path jobFile = machine.Root() / "jobs.json";
    std::ofstream(jobFile) << jobs << "]";
    std::vector<std::string> calculated;
    for (const std::string& line : Lines(Oracle({"batch", (machine.Root() / "libreoffice").string(), jobFile.string()}))) {
      if (line.starts_with("== ")) calculated.emplace_back();
      else if (!calculated.empty()) calculated.back() += line + "\n";
    }
    ASSERT_EQ(calculated.size(), saved.size());
    std::map<std::string, std::string> disagree;
    {
      const auto ours = ByCell(Oracle({"values", saved[0].string()}));
      for (const auto& [cell, line] : ByCell(calculated[0]))
        if (ours.count(cell) && ours.at(cell) != line) disagree[cell] = line;
    }
    for (std::size_t i = 1; i < saved.size(); ++i) {
      const TableEdit& edit = edits[i - 1];
      SCOPED_TRACE(edit.name);
      EXPECT_EQ(Oracle({"tables", saved[i].string()}), "");
      const std::string values = Oracle({"values", saved[i].string()});
      const std::string listing = Oracle({"formulas", saved[i].string()}) + values;
      for (const std::string& line : edit.held)
        EXPECT_NE(("\n" + listing).find("\n" + line + "\n"), std::string::npos) << line << "\nin\n" << listing;
      auto theirs = ByCell(calculated[i]);
      for (const auto& [lo, program] : edit.values) {
        const std::string cell = lo.substr(0, lo.find('\t'));
        EXPECT_EQ(theirs[cell], lo);
        theirs[cell] = program;
      }
      for (const auto& [cell, line] : ByCell(values)) {
        // LibreOffice reads no structured reference that names no table ("[Column8]" in a totals
        // row) and shows a truth value as a number: those cells it cannot tell.
        const std::string& lo = theirs[cell];
        if (disagree.count(cell) || lo.ends_with("\t#NAME?")) continue;
        if (line.ends_with("\tTrue") || line.ends_with("\tFalse"))
          EXPECT_EQ(lo, cell + (line.ends_with("\tTrue") ? "\t1" : "\t0"));
        else
          EXPECT_EQ(line, lo) << "LibreOffice calculates otherwise from the host's file";
      }
    }
  }

  qortest::TempMachine machine;
  std::ostringstream out, err;
  hostapp::HostSession session;
};

const std::string kAmount = "=Sales[[#This Row],[Qty]]*Sales[[#This Row],[Price]]";

TEST_F(TableEditsTest, HandEditsKeepTablesTrueToTheirCells) {
  const fs::path given = machine.Root() / "tables.xlsx";
  Oracle({"tablebook", given.string()});
  const std::vector<TableEdit> edits = {
      {"typing over a header renames its column in every formula and name",
       {"type S!C2 Units"},
       {"T!A1\t=SUM(Sales[Units])", "S!G3\t=SUM(Sales[Units])", "name Qtys\t*\tSales[Units]",
        "S!E3\t=Sales[[#This Row],[Units]]*Sales[[#This Row],[Price]]", "T!A1\t21", "T!A2\t910", "T!A5\t21"},
       {}},
      {"a number typed as a header is its text; a name another column has is made unique",
       {"type S!C2 2007", "type S!D2 item"},
       {"T!A1\t=SUM(Sales[2007])", "T!A3\t=SUM(Sales[item2])", "T!A1\t21", "T!A3\t210"},
       {}},
      {"pasting onto headers renames their columns",
       {"paste S!C2 Unit count\tCost"},
       {"T!A1\t=SUM(Sales[[Unit count]])", "T!A3\t=SUM(Sales[Cost])", "T!A1\t21", "T!A3\t210"},
       {}},
      {"a column inserted inside a table is a named column of it",
       {"insertcols S!D:D"},
       {"table S Sales\tB2:F8", "T!A3\t=SUM(Sales[Price])", "T!A3\t210", "T!A2\t910"},
       {}},
      {"a column inserted at a table's first column moves the table whole, its columns as they were",
       {"insertcols S!B:B", "type S!C9 g", "type S!D9 7", "type S!E9 70"},
       {"table S Sales\tC2:F9", "S!F9\t" + kAmount, "T!A3\t=SUM(Sales[Price])", "T!A2\t1400"},
       {}},
      {"a column deleted from a table leaves the references to it #REF!",
       {"deletecols S!C:C"},
       {"table S Sales\tB2:D8", "T!A1\t=SUM(#REF!)", "name Qtys\t*\t#REF!", "T!A3\t210"},
       {}},
      {"every data row deleted leaves the table one empty row",
       {"deleterows S!3:8"},
       {"table S Sales\tB2:E3", "T!A3\t=SUM(Sales[Price])", "T!A3\t0", "T!A2\t0"},
       {}},
      {"the totals row deleted turns the totals off",
       {"deleterows U!5:5"},
       {"table U Tot\tA1:A4", "T!A4\t6"},
       {}},
      {"rows inserted inside a table take its calculated column",
       {"insertrows S!5:6", "type S!C5 7", "type S!D5 100"},
       {"table S Sales\tB2:E10", "S!E5\t" + kAmount, "S!E6\t" + kAmount, "T!A2\t1610"},
       {}},
      {"a row typed under a table extends it and its calculated column",
       {"type S!B9 g", "type S!C9 7", "type S!D9 70"},
       {"table S Sales\tB2:E9", "S!E9\t" + kAmount, "T!A1\t28", "T!A2\t1400"},
       {}},
      {"a value typed under a totals row leaves the table as it was",
       {"type U!A6 9"},
       {"table U Tot\tA1:A5", "T!A4\t6"},
       {}},
      {"a dynamic array spilling into a table is #SPILL!",
       {"type S!A8 =TRANSPOSE(H1:H2)"},
       {"S!A8\t#SPILL!"},
       // LibreOffice 7.4 has no dynamic arrays: it reads the formula in one cell.
       {{"S!A8\t0", "S!A8\t#SPILL!"}}},
  };
  Check(given, edits);
}

// Opening and saving keeps a table's name beside its display name, as the file gives them.
TEST_F(TableEditsTest, OpeningAndSavingKeepsTheTablesNames) {
  const fs::path given = machine.Root() / "tables.xlsx";
  Oracle({"tablebook", given.string()});
  const fs::path saved = machine.Root() / "saved.xlsx";
  Run("open " + given.string());
  Run("saveas " + saved.string());
  const std::string part = xltest::Part(saved, "xl/tables/table1.xml");
  EXPECT_NE(part.find("name=\"tblSales\""), std::string::npos) << part;
  EXPECT_NE(part.find("displayName=\"Sales\""), std::string::npos) << part;
  EXPECT_NE(part.find("<calculatedColumnFormula>Sales[[#This Row],[Qty]]*Sales[[#This Row],[Price]]"), std::string::npos)
      << part;
}

// A real budget: two tables with totals functions and defined names summing their columns.
TEST_F(TableEditsTest, HandEditsOnARealBudget) {
  const fs::path given = kCorpora / "corpus1" / "poi-simple-monthly-budget.xlsx";
  if (!fs::exists(given)) GTEST_SKIP() << "no workbooks of other programs";
  Check(given, {
                   {"a header typed renames the column in the names",
                    {"type C10 Cost"},
                    {"name TotalMonthlyExpenses\t*\tSUM(tblExpenses[Cost])"},
                    {}},
                   {"a column inserted inside both tables",
                    {"insertcols C:C"},
                    {"table Simple Monthly Budget tblIncome\tB4:D7", "table Simple Monthly Budget tblExpenses\tB10:D23",
                     "name TotalMonthlyExpenses\t*\tSUM(tblExpenses[Amount])"},
                    {}},
                   {"every data row of a table deleted",
                    {"deleterows 5:7"},
                    {"table Simple Monthly Budget tblIncome\tB4:C5", "table Simple Monthly Budget tblExpenses\tB8:C21",
                     "name TotalMonthlyIncome\t*\tSUM(tblIncome[Amount])"},
                    {}},
               });
}

// A real workbook whose table has a totals row and formulas of every kind of structured reference.
TEST_F(TableEditsTest, HandEditsOnARealTableWithTotals) {
  const fs::path given = kCorpora / "corpus5" / "zk-966-rename-table.xlsx";
  if (!fs::exists(given)) GTEST_SKIP() << "no workbooks of other programs";
  Check(given, {
                   {"a header typed renames the column",
                    {"type J1 Amount"},
                    {"Sheet1!L3\t=SUM(Table1[Amount])", "Sheet1!L8\t=SUM(Table1[[#All],[Column7]:[Amount]])",
                     "Sheet1!J14\t=SUBTOTAL(103,[Amount])", "Sheet1!L6\tAmount"},
                    {}},
                   {"the totals row deleted",
                    {"deleterows 14:14"},
                    {"table Sheet1 Table1\tA1:J13", "Sheet1!L7\t#REF!"},
                    {}},
                   {"rows inserted inside the table",
                    {"insertrows 5:6"},
                    {"table Sheet1 Table1\tA1:J16"},
                    {}},
                   {"a column of the table deleted",
                    {"deletecols J:J"},
                    {"table Sheet1 Table1\tA1:I14", "Sheet1!K3\t=SUM(#REF!)", "Sheet1!K12\t=SUM(Table1[Column9])",
                     "Sheet1!K8\t=SUM(Table1[[#All],[Column7]:[Column9]])"},
                    {}},
               });
}

}  // namespace
