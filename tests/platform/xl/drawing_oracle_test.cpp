// LibreOffice as the oracle of what row, column and sheet edits do to pictures and charts: it makes
// the same edits in the same workbook as the host, and the cells the pictures and charts cover and
// the references of the charts' series are the same in both saved files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "platform/xl/model/worksheet.h"
#include "tests/platform/xl/xlsx_test_support.h"

namespace {

namespace fs = std::filesystem;

class DrawingOracleTest : public xltest::FixtureScriptTest {
 protected:
  DrawingOracleTest() : FixtureScriptTest("drawing_objects.py") {}
  void SetUp() override {
    FixtureScriptTest::SetUp();
    if (std::system("command -v soffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "LibreOffice is not installed";
    ASSERT_EQ(std::system((std::string(xltest::kPython) + " -c 'import uno, PIL' 2>/dev/null").c_str()), 0)
        << "python3-uno or python3-pil is missing (scripts/deps.sh installs them)";
  }

  // The host and LibreOffice each make the edits in the fixture's workbook: what each saved file's
  // drawings hold.
  void ExpectSameAsLibreOffice(const std::string& name, const std::function<void(xl::Workbook&)>& edit,
                               const std::vector<std::string>& edits) {
    const fs::path given = Make("make", name + ".xlsx");
    xl::Workbook& book = app.Workbooks().Open(given);
    edit(book);
    const fs::path ours = machine.Root() / (name + "-ours.xlsx"), theirs = machine.Root() / (name + "-lo.xlsx");
    book.SaveAs(ours);
    std::vector<std::string> args = {"edit", (machine.Root() / "libreoffice").string(), given.string(), theirs.string()};
    args.insert(args.end(), edits.begin(), edits.end());
    std::string out;
    ASSERT_TRUE(xltest::RunFixture("structure_oracle.py", args, out)) << out;
    const std::string expected = Describe(theirs);
    EXPECT_NE(expected.find("chart 1\t"), std::string::npos) << expected;
    EXPECT_EQ(Describe(ours), expected) << name;
  }
};

TEST_F(DrawingOracleTest, PicturesChartsAndSeriesFollowEditsAsInLibreOffice) {
  ExpectSameAsLibreOffice(
      "moved",
      [](xl::Workbook& book) {
        xl::Worksheet& S = book.WorksheetNamed("S");
        S.Rows("6:8").Delete();
        S.Rows("3:4").Insert();
        S.Columns("E:F").Delete();
        book.WorksheetNamed("Data").Rows("2:4").Delete();
        book.WorksheetNamed("Data").SetName("Dx");
      },
      {"delete-rows", "S", "6", "3", "insert-rows", "S", "3", "2", "delete-columns", "S", "5", "2", "delete-rows",
       "Data", "2", "3", "rename", "Data", "Dx"});
  // Every row of both pictures deleted: they go; the chart over those rows and more stays.
  ExpectSameAsLibreOffice(
      "deleted", [](xl::Workbook& book) { book.WorksheetNamed("S").Rows("5:10").Delete(); },
      {"delete-rows", "S", "5", "6"});
}

}  // namespace
