// The styles of workbooks desktop spreadsheet programs wrote come back as they were after open and
// save: named cell styles and each cell's style, built-in number formats by their id, theme colours
// of hyperlinks and runs, raised and lowered characters, patterns over the automatic background.
// openpyxl and the package XML read the saved file as they read the given one, and LibreOffice
// shows the same text in every cell. The workbooks are written as desktop programs write them, and
// once more as LibreOffice writes them.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "platform/vb/color.h"
#include "platform/xl/model/characters.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/range_format.h"
#include "platform/xl/model/workbook.h"
#include "tests/platform/xl/model_fixture.h"
#include "tests/platform/xl/xlsx_test_support.h"
#include "tests/support/file_bytes.h"

namespace xl {
namespace {

class XlsxDesktopStylesTest : public xltest::FixtureScriptTest {
 protected:
  // The fixture script's workbooks: "named", "formats" and "fonts".
  XlsxDesktopStylesTest() : FixtureScriptTest("desktop_styles.py") {}
  // Opened and saved by the host under another name.
  std::filesystem::path OpenAndSave(const std::filesystem::path& file, const std::string& name) {
    const auto saved = machine.Root() / name;
    app.Workbooks().Open(file).SaveAs(saved);
    return saved;
  }
  // Given, saved, and the saved file saved again: openpyxl and the XML read all three alike.
  std::filesystem::path ExpectKept(const std::string& kind) {
    const auto given = Make(kind);
    const std::string before = Describe(given);
    const auto saved = OpenAndSave(given, kind + "-saved.xlsx");
    EXPECT_EQ(Describe(saved), before);
    EXPECT_EQ(Describe(OpenAndSave(saved, kind + "-twice.xlsx")), before);
    return given;
  }
  static std::string Line(const std::string& described, const std::string& start) {
    std::istringstream in(described);
    for (std::string line; std::getline(in, line);)
      if (line.starts_with(start)) return line;
    return "";
  }
};

TEST_F(XlsxDesktopStylesTest, NamedCellStylesAndEachCellsStyleAreKept) {
  const auto given = ExpectKept("named");
  const std::string described = Describe(given);
  for (const char* fact : {"style 好 builtin=26: font 等线 11 b=0 i=0 u=none vert=baseline colour=006100; fill solid C6EFCE",
                           "style 标题 1 builtin=16: font 等线 15 b=1", "style 我的样式 builtin=None",
                           "A2 '好的' style=好;", "A4 '好但像常规' style=好; font 等线 11 b=0 i=0 u=none vert=baseline colour=000000",
                           "B1 1.5 style=我的样式;"})
    EXPECT_NE(described.find(fact), std::string::npos) << fact << "\n" << described;

  // A cell formatted through the host keeps its named style; one copied into a new workbook, which
  // has none of them, is in Normal there.
  Workbook& opened = app.Workbooks().Open(given);
  Worksheet& sheet = *opened.Worksheets().front();
  sheet.Range("A2").Font().SetBold(true);
  const auto edited = machine.Root() / "named-edited.xlsx";
  opened.SaveAs(edited);
  EXPECT_EQ(Line(Describe(edited), "A2 "), "A2 '好的' style=好; font 等线 11 b=1 i=0 u=none vert=baseline colour=006100; "
                                           "fill solid C6EFCE; border none; numFmt 0; runs: ");
  sheet.Copy();
  const auto copied = machine.Root() / "named-copied.xlsx";
  app.ActiveWorkbook()->SaveAs(copied);
  const std::string copy = Describe(copied);
  EXPECT_TRUE(Line(copy, "style ").starts_with("style Normal builtin=0:")) << copy;
  EXPECT_EQ(copy.find("style 好"), std::string::npos) << copy;
  EXPECT_NE(Line(copy, "A2 ").find("style=Normal; font 等线 11 b=1"), std::string::npos) << copy;
}

TEST_F(XlsxDesktopStylesTest, BuiltInNumberFormatsAreWrittenBackAsTheirIds) {
  const auto given = ExpectKept("formats");
  const std::string described = Describe(given);
  for (const char* fact : {"A1 datetime.datetime(2024, 3, 1, 0, 0) style=常规;", "numFmt 14;", "numFmt 22;",
                           "numFmt 37;", "numFmt 5;", "numFmt 8;", "numFmt 44;",
                           "A14 datetime.datetime(2024, 3, 1, 0, 0) style=常规; font 等线 11 b=0 i=0 u=none "
                           "vert=baseline colour=000000; fill none; border none; numFmt custom yyyy/m/d;@"})
    EXPECT_NE(described.find(fact), std::string::npos) << fact << "\n" << described;

  // The host shows them through its own table.
  Workbook& opened = app.Workbooks().Open(given);
  Worksheet& sheet = *opened.Worksheets().front();
  EXPECT_EQ(sheet.Range("A1").NumberFormat(), "yyyy/m/d");
  EXPECT_EQ(sheet.Range("A1").Text(), "2024/3/1");
  EXPECT_EQ(sheet.Range("A2").Text(), "2024/3/1 12:00");
  EXPECT_EQ(sheet.Range("A3").Text(), "(1,234)");
  EXPECT_EQ(sheet.Range("A5").Text(), "¥1,235");
  // A code the person gives is a code of its own; giving the one there changes nothing.
  sheet.Range("A1").SetNumberFormat("yyyy-mm-dd");
  sheet.Range("A2").SetNumberFormat("yyyy/m/d h:mm");
  const auto edited = machine.Root() / "formats-edited.xlsx";
  opened.SaveAs(edited);
  const std::string after = Describe(edited);
  EXPECT_NE(Line(after, "A1 ").find("numFmt custom yyyy-mm-dd;"), std::string::npos) << after;
  EXPECT_NE(Line(after, "A2 ").find("numFmt 22;"), std::string::npos) << after;
}

TEST_F(XlsxDesktopStylesTest, FontsKeepThemeColoursRaisedCharactersAndAutomaticPatternBackgrounds) {
  const auto given = ExpectKept("fonts");
  const std::string described = Describe(given);
  for (const char* fact : {"A1 '链接' style=常规; font 等线 11 b=0 i=0 u=single vert=baseline colour=0563C1",
                           "A2 '已访问的链接' style=常规; font 等线 11 b=0 i=0 u=single vert=baseline colour=954F72",
                           "vert=superscript colour=000000", "vert=subscript colour=ED7D31",
                           "2(font 等线 11 b=0 i=0 u=none vert=subscript colour=000000)",
                           "橙色(font 等线 11 b=1 i=0 u=none vert=baseline colour=ED7D31)",
                           "链接(font 等线 11 b=0 i=0 u=none vert=baseline colour=0563C1)",
                           "注(font 等线 11 b=0 i=0 u=none vert=superscript colour=FF0000)",
                           "fill lightGrid FF0000 over auto", "fill darkVertical 5B9BD5 over auto",
                           "fill lightUp 00B050 over FFFF00"})
    EXPECT_NE(described.find(fact), std::string::npos) << fact << "\n" << described;

  // The host sees the theme's colours; a colour given to a pattern ends its automatic background.
  Workbook& opened = app.Workbooks().Open(given);
  Worksheet& sheet = *opened.Worksheets().front();
  EXPECT_EQ(sheet.Range("A1").Font().Color(), vb::RGB(0x05, 0x63, 0xC1));
  EXPECT_EQ(sheet.Range("A2").Font().Color(), vb::RGB(0x95, 0x4F, 0x72));
  EXPECT_EQ(sheet.Range("A5").Characters(4, 2).Font().Color(), vb::RGB(0xED, 0x7D, 0x31));
  sheet.Range("A6").Interior().SetColor(vb::RGB(0, 0, 255));
  const auto edited = machine.Root() / "fonts-edited.xlsx";
  opened.SaveAs(edited);
  EXPECT_NE(Line(Describe(edited), "A6 ").find("fill lightGrid FF0000 over 0000FF"), std::string::npos);
}

// LibreOffice shows every cell of the three workbooks with the same text before and after; the
// same workbooks as LibreOffice writes them keep their styles too.
TEST_F(XlsxDesktopStylesTest, LibreOfficeShowsTheSameTextsAndItsOwnWorkbooksKeepTheirStyles) {
  ASSERT_TRUE(std::filesystem::exists("/usr/bin/soffice")) << "LibreOffice is missing (scripts/deps.sh installs it)";
  const auto root = machine.Root();
  const std::vector<std::string> kinds = {"named", "formats", "fonts"};
  std::vector<std::filesystem::path> given, all;
  for (const std::string& kind : kinds) given.push_back(Make(kind));
  ASSERT_TRUE(LibreOffice("xlsx", root / "lo", given));
  for (const std::string& kind : kinds) {
    const auto theirs = root / (kind + "-lo.xlsx");
    std::filesystem::rename(root / "lo" / (kind + ".xlsx"), theirs);
    const auto saved = OpenAndSave(theirs, kind + "-lo-saved.xlsx");
    EXPECT_EQ(Describe(saved), Describe(theirs)) << kind;
    all.insert(all.end(), {root / (kind + ".xlsx"), OpenAndSave(root / (kind + ".xlsx"), kind + "-saved.xlsx"), theirs,
                           saved});
  }
  ASSERT_TRUE(LibreOffice(xltest::kCsvAsShown, root / "csv", all));
  auto csv = [&](const std::string& stem) { return qortest::FileBytes(root / "csv" / (stem + ".csv")); };
  for (const std::string& kind : kinds) {
    for (const std::string& from : {kind, kind + "-lo"}) {
      const std::string before = csv(from);
      EXPECT_FALSE(before.empty()) << from;
      EXPECT_EQ(csv(from + "-saved"), before) << from;
    }
  }
}

}  // namespace
}  // namespace xl
