// LibreOffice as the oracle of structural edits: it makes the same edits in the same workbook as
// the host, and the formulas, names, conditional formats and validations both programs save are
// the same; from the host's file LibreOffice calculates the values the host saved.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/xl/model/format_conditions.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/validation.h"
#include "tests/platform/xl/xlsx_test_support.h"

namespace {

namespace fs = std::filesystem;

bool HaveLibreOffice() { return std::system("command -v soffice >/dev/null 2>&1") == 0; }

// Runs the oracle script with its arguments; its standard output, and whether it ended well.
bool Oracle(const std::vector<std::string>& args, std::string& output) {
  return xltest::RunFixture("structure_oracle.py", args, output);
}

std::string Read(const std::string& mode, const fs::path& file) {
  std::string out;
  EXPECT_TRUE(Oracle({mode, file.string()}, out)) << out;
  return out;
}

class StructureOracleTest : public xltest::HostTest {
 protected:
  void SetUp() override {
    if (!HaveLibreOffice()) GTEST_SKIP() << "LibreOffice is not installed";
    ASSERT_TRUE(xltest::HaveOpenpyxl()) << "python3-openpyxl is missing (scripts/deps.sh installs it)";
    ASSERT_EQ(std::system((std::string(xltest::kPython) + " -c 'import uno' 2>/dev/null").c_str()), 0)
        << "python3-uno is missing (scripts/deps.sh installs it)";
  }

  // S holds data and formulas of every kind of reference, T and U formulas reading S and U; names
  // global and local to S and T, a conditional format on S and a validation on T reading S.
  fs::path MakeBook() {
    xl::Worksheet& S = Sheet();
    S.SetName("S");
    xl::Worksheet& T = wb->AddWorksheet(nullptr, &S);
    T.SetName("T");
    xl::Worksheet& U = wb->AddWorksheet(nullptr, &T);
    U.SetName("U");
    for (long r = 1; r <= 8; ++r) {
      S.Cells(r, 1).SetValue(vb::Variant(r));
      S.Cells(r, 2).SetValue(vb::Variant(r * 10));
      S.Cells(r, 4).SetValue(vb::Variant(r * 100));
      S.Cells(r, 5).SetValue(vb::Variant(r * 1000));
    }
    U.Range("A1").SetValue(vb::Variant(5));
    const char* onS[][2] = {{"H4", "=A4*10"},         {"H5", "=SUM(A2:A6)"},     {"H6", "=A4+B5"},
                            {"H7", "=SUM(A3:B3)"},    {"H8", "=SUM($A$2:$A$8)"}, {"H9", "=SUM(B:B)"},
                            {"H10", "=SUM(C2:E2)"},   {"H11", "=$D$1+E$2"},      {"H12", "=SUM(A2:A8)"},
                            {"H13", "=T!A1+U!A1"},    {"H14", "=SUM(D:E)"},      {"H15", "=C5"}};
    for (const auto& [cell, formula] : onS) S.Range(cell).SetFormula(vb::Variant(formula));
    const char* onT[][2] = {{"A1", "=S!A4"}, {"A2", "=S!A2"}, {"A3", "=SUM(S!A2:A6)"}, {"A4", "=S!B7+U!A1"},
                            {"A5", "=S!$E$4"}, {"A6", "=SUM(S!C:C)"}, {"A7", "=U!A1*2"}};
    for (const auto& [cell, formula] : onT) T.Range(cell).SetFormula(vb::Variant(formula));
    wb->Names().push_back({"Total", "=S!$A$2:$A$6", 0, true, ""});
    wb->Names().push_back({"Here", "=S!$B$3", 1, true, ""});
    wb->Names().push_back({"Here", "=S!$A$7", 2, true, ""});
    wb->Names().push_back({"Far", "=U!$A$1", 0, true, ""});
    S.Range("J2:J6").FormatConditions().Add(xl::xlExpression, 0, "=$A$5>3");
    T.Range("B2:B4").Validation().Add(xl::xlValidateList, xl::xlValidAlertStop, xl::xlBetween, "=S!$A$1:$A$5");
    const fs::path given = machine.Root() / "given.xlsx";
    wb->SaveAs(given);
    wb->Close(false);
    return given;
  }
};

TEST_F(StructureOracleTest, RowsColumnsAndSheetsMoveReferencesAsLibreOfficeMovesThem) {
  const fs::path given = MakeBook();
  // The host opens the file and makes the edits a person makes.
  xl::Workbook& book = app.Workbooks().Open(given);
  xl::Worksheet& S = book.WorksheetNamed("S");
  S.Rows(3).Delete();
  S.Rows("2:3").Insert();
  S.Columns(3).Delete();
  S.SetName("My data");
  app.SetDisplayAlerts(false);
  book.WorksheetNamed("U").Delete();
  const fs::path ours = machine.Root() / "ours.xlsx";
  book.SaveAs(ours);

  const fs::path theirs = machine.Root() / "lo.xlsx";
  std::string calculated;
  ASSERT_TRUE(Oracle({"edit", (machine.Root() / "libreoffice").string(), given.string(), theirs.string(),
                      "delete-rows", "S", "3", "1", "insert-rows", "S", "2", "2", "delete-columns", "S", "3", "1",
                      "rename", "S", "My data", "delete-sheet", "U", "--", ours.string()},
                     calculated))
      << calculated;
  EXPECT_EQ(Read("formulas", ours), Read("formulas", theirs));
  EXPECT_EQ(Read("values", ours), calculated);
}

// Every form of reference (runs of sheets, a table, intersections, a union, an array constant, a
// name with a relative reference) through rows deleted and inserted, a row deleted inside a run
// of sheets, a renamed end sheet and a deleted first sheet.
TEST_F(StructureOracleTest, EveryFormOfReferenceMovesAsLibreOfficeMovesIt) {
  const fs::path given = machine.Root() / "forms.xlsx";
  std::string made;
  ASSERT_TRUE(Oracle({"forms", given.string()}, made)) << made;
  xl::Workbook& book = app.Workbooks().Open(given);
  book.WorksheetNamed("S").Rows(3).Delete();
  book.WorksheetNamed("S").Rows(1).Insert();
  book.WorksheetNamed("Feb").Rows(3).Delete();
  book.WorksheetNamed("Mar").SetName("Q_1");
  app.SetDisplayAlerts(false);
  book.WorksheetNamed("Jan").Delete();
  const fs::path ours = machine.Root() / "ours.xlsx";
  book.SaveAs(ours);

  const fs::path theirs = machine.Root() / "lo.xlsx";
  std::string calculated;
  ASSERT_TRUE(Oracle({"edit", (machine.Root() / "libreoffice").string(), given.string(), theirs.string(),
                      "delete-rows", "S", "3", "1", "insert-rows", "S", "1", "1", "delete-rows", "Feb", "3", "1",
                      "rename", "Mar", "Q_1", "delete-sheet", "Jan", "--", ours.string()},
                     calculated))
      << calculated;
  EXPECT_EQ(Read("formulas", ours), Read("formulas", theirs));
  EXPECT_EQ(Read("values", ours), calculated);
}

}  // namespace
