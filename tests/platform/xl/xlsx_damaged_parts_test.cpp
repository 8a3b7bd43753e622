// A workbook with one damaged part opens without that part and says so, as the spreadsheet program's
// repair names what it removed: a custom XML item, chart, drawing, table, comments, theme, custom
// properties or link cut short, emptied, or with a bare "&" that only a lenient parser takes is left
// out with what depends on it alone, every sheet opens with its cells, and the saved package is
// well-formed to a strict parser, names no part it lacks, and opens in LibreOffice. A damaged sheet,
// workbook part or styles part refuses the file with the part's name.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/platform/xl/xlsx_test_support.h"
#include "platform/xl/model/range.h"
#include "tests/support/file_bytes.h"

namespace xl {
namespace {

namespace fs = std::filesystem;

class XlsxDamagedPartsTest : public xltest::FixtureScriptTest {
 protected:
  XlsxDamagedPartsTest() : FixtureScriptTest("damaged_parts.py") {
    app.SetMessageHook([this](const std::string& text) { messages.push_back(text); });
  }
  // The book with one part damaged one way, named after them.
  fs::path Damaged(const std::string& part, const std::string& how) {
    std::string name = part + "-" + how + ".xlsx";
    std::replace(name.begin(), name.end(), '/', '-');
    const fs::path file = machine.Root() / name;
    std::string out;
    EXPECT_TRUE(xltest::RunFixture("damaged_parts.py", {part, how, file.string()}, out)) << out;
    return file;
  }
  std::vector<std::string> messages;
};

constexpr const char* kHows[] = {"cut", "empty", "ampersand"};

// Each part damaged each way: the notice names it (and nothing else), the saved file holds what the
// sound book's saved file holds but the part's feature (a link left out keeps its place in the list
// of links), its package is sound as that one's is, and LibreOffice shows the first sheet as it
// shows the sound one.
TEST_F(XlsxDamagedPartsTest, ADamagedPartIsLeftOutNamedAndTheRestOpens) {
  const fs::path sound = OpenAndSave(Make("sound"));
  ASSERT_TRUE(messages.empty()) << messages.front();
  const std::string whole = Describe(sound);
  ASSERT_NE(whole.find("\npackage sound\n"), std::string::npos) << whole;
  const struct {
    const char* part;
    std::string kept, left;  // a line of the sound book's description, and what it is without the part
  } cases[] = {
      {"customXml/item1.xml", "custom XML items 1\n", "custom XML items 0\n"},
      {"xl/charts/chart1.xml", "charts Data 1\n", "charts Data 0\n"},
      {"xl/drawings/drawing1.xml", "charts Data 1\n", "charts Data 0\n"},
      {"xl/tables/table1.xml", "tables Data ['Prices']\n", "tables Data []\n"},
      {"xl/comments/comment1.xml", "comment Data B1 'checked 注'\n", ""},
      {"xl/theme/theme1.xml", "theme Damaged Parts\n", "theme Office Theme\n"},
      {"docProps/custom.xml", "custom properties True\n", "custom properties False\n"},
      {"xl/externalLinks/externalLink1.xml", "links 1\n", "links 1\n"},
  };
  std::vector<fs::path> saved = {sound};
  for (const auto& c : cases) {
    ASSERT_NE(whole.find(c.kept), std::string::npos) << c.kept << whole;
    std::string expected = whole;
    expected.replace(expected.find(c.kept), c.kept.size(), c.left);
    for (const char* how : kHows) {
      SCOPED_TRACE(std::string(c.part) + " " + how);
      messages.clear();
      const fs::path file = Damaged(c.part, how);
      Workbook& wb = app.Workbooks().Open(file);
      EXPECT_EQ(messages, std::vector<std::string>{"文件\"" + file.filename().string() +
                                                   "\"中有无法读取的部件，已将其删除，其余内容均已打开。\n"
                                                   "已删除的部件: /" + c.part});
      EXPECT_EQ(wb.WorksheetAt(1).Range("B5").Value(), vb::Variant(6.0));
      EXPECT_EQ(wb.WorksheetAt(2).Range("C3").Value(), vb::Variant(7.0));
      saved.push_back(machine.Root() / ("saved-" + file.filename().string()));
      wb.SaveAs(saved.back());
      wb.Close(false);
      EXPECT_EQ(Describe(saved.back()), expected);
    }
  }
  const fs::path csv = machine.Root() / "csv";
  ASSERT_TRUE(LibreOffice(xltest::kCsvAsShown, csv, saved));
  const std::string shown = qortest::FileBytes(csv / "saved-sound.csv");
  EXPECT_NE(shown.find("item4,6"), std::string::npos) << shown;
  for (const fs::path& file : saved) EXPECT_EQ(qortest::FileBytes(csv / file.stem().concat(".csv")), shown) << file;
}

// A sheet, the workbook part, its relationships or the styles cut short or emptied refuse the file
// with the host's message naming the part; no workbook is added.
TEST_F(XlsxDamagedPartsTest, ADamagedSheetOrWorkbookPartRefusesTheFileNamingIt) {
  for (const char* part : {"xl/worksheets/sheet2.xml", "xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/styles.xml"}) {
    for (const char* how : {"cut", "empty"}) {
      SCOPED_TRACE(std::string(part) + " " + how);
      xltest::ExpectOpenRefused(app, Damaged(part, how), part);
    }
  }
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace xl
