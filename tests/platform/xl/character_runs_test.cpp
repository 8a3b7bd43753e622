// Character runs: fonts on parts of a cell's text through Range.Characters, in UTF-16 positions;
// dropped with the text, moved with the cell, kept in .xlsx both ways (checked against openpyxl).
#include <gtest/gtest.h>

#include <cstdio>

#include <xlsxwriter.h>

#include "platform/xl/files/parts/xlsx_io.h"
#include "platform/xl/model/characters.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/protection.h"
#include "tests/platform/xl/model_fixture.h"
#include "tests/platform/xl/xlsx_test_support.h"

namespace xl {
namespace {

// "start,length:colour" for each run (colour or "-" when the run leaves it).
std::string Describe(const CharacterRuns* runs) {
  std::string out;
  if (runs == nullptr) return out;
  for (const CharacterRun& r : *runs) {
    if (!out.empty()) out += ' ';
    out += std::to_string(r.start) + "," + std::to_string(r.length) + ":" +
           (r.font.color ? std::to_string(*r.font.color) : "-") + (r.font.bold ? (*r.font.bold ? "b" : "n") : "");
  }
  return out;
}

TEST(CharacterRunsTest, ChangingASpanSplitsFillsAndJoinsRuns) {
  auto colour = [](long c) { return [c](RunFont& f) { f.color = c; }; };
  auto bold = [](RunFont& f) { f.bold = true; };
  const struct {
    std::vector<std::tuple<std::uint32_t, std::uint32_t, std::function<void(RunFont&)>>> changes;
    std::string runs;
  } cases[] = {
      {{{2, 3, colour(1)}}, "2,3:1"},
      {{{0, 2, colour(1)}, {4, 2, colour(1)}}, "0,2:1 4,2:1"},
      // A span over a run's middle splits it in three.
      {{{0, 6, colour(1)}, {2, 2, colour(2)}}, "0,2:1 2,2:2 4,2:1"},
      // A span over a gap between two runs fills it; alike neighbours join.
      {{{0, 2, colour(1)}, {4, 2, colour(1)}, {1, 4, colour(1)}}, "0,6:1"},
      // A second property keeps the first.
      {{{0, 4, colour(1)}, {2, 4, bold}}, "0,2:1 2,2:1b 4,2:-b"},
      {{{3, 0, colour(1)}}, ""},
  };
  for (const auto& c : cases) {
    CharacterRuns runs;
    for (const auto& [start, length, change] : c.changes) ChangeRunFont(runs, start, length, change);
    EXPECT_EQ(Describe(&runs), c.runs);
  }
}

TEST(CharacterRunsTest, SpansAndPiecesCountUtf16Units) {
  const std::string text = "a😀中文";  // units: a 0, 😀 1-2, 中 3, 文 4
  EXPECT_EQ(Utf16Length(text), 5u);
  auto [b, e] = Utf16Span(text, 3, 2);
  EXPECT_EQ(text.substr(b, e - b), "中文");
  std::tie(b, e) = Utf16Span(text, 2, 1);  // inside the pair: the whole character
  EXPECT_EQ(text.substr(b, e - b), "😀");
  RunFont five;
  five.color = 5;
  CharacterRuns runs{{1, 2, five}};
  std::string pieces;
  for (const TextPiece& p : SplitByRuns(text, runs))
    pieces += "[" + text.substr(p.begin, p.end - p.begin) + (p.font ? "*" : "") + "]";
  EXPECT_EQ(pieces, "[a][😀*][中文]");
}

class CharactersTest : public xltest::HostTest {};

TEST_F(CharactersTest, PartsOfATextGetTheirFontAndANewValueDropsIt) {
  Range a1 = Sheet().Range("A1");
  a1.SetValue(std::string("ab12cd345"));
  a1.Characters(3, 2).Font().SetColor(255);
  a1.Characters(3, 2).Font().SetFontStyle("加粗 倾斜");
  a1.Characters(7).Font().SetUnderline(xlUnderlineStyleSingle);
  a1.Characters(7, 3).Font().SetSize(10);
  EXPECT_EQ(a1.Characters(3, 2).Text(), "12");
  EXPECT_EQ(a1.Characters(3, 2).Font().Color(), 255);
  EXPECT_EQ(a1.Characters(3, 2).Font().FontStyle(), "加粗 倾斜");
  EXPECT_EQ(a1.Characters(1, 2).Font().FontStyle(), "常规");
  EXPECT_EQ(a1.Characters(1, 2).Font().Color(), 0);
  EXPECT_EQ(a1.Characters(8, 1).Font().Underline(), xlUnderlineStyleSingle);
  EXPECT_EQ(a1.Characters(8, 1).Font().Size(), 10);
  // The cell's own font is untouched.
  EXPECT_EQ(a1.Font().Color(), 0);
  EXPECT_THROW(a1.Characters(1, 1).Font().SetFontStyle("粗体"), HostError);
  EXPECT_THROW(a1.Characters(1, 1).Font().SetSize(0), HostError);

  // A moved or copied cell keeps its runs; a new text (even the same one) drops them.
  Sheet().Range("A1").EntireRow().Insert();
  EXPECT_EQ(Sheet().Range("A2").Characters(3, 1).Font().Color(), 255);
  Sheet().Range("A2").Insert(xlShiftToRight);
  EXPECT_EQ(Sheet().Range("B2").Characters(3, 1).Font().Color(), 255);
  Sheet().Range("B2").Copy(Sheet().Range("D5"));
  EXPECT_EQ(Sheet().Range("D5").Characters(7, 1).Font().Size(), 10);
  EXPECT_EQ(Sheet().Range("D5").Characters(6, 1).Font().Size(), 11);
  Sheet().Range("B2").SetValue(std::string("ab12cd345"));
  EXPECT_EQ(Sheet().Store().Runs(2, 2), nullptr);
  EXPECT_EQ(Sheet().Range("B2").Characters(3, 1).Font().Color(), 0);
}

TEST_F(CharactersTest, ANumberHasNoRunsAndTakesTheFontWholeAndProtectionRefuses) {
  Range a1 = Sheet().Range("A1");
  a1.SetValue(7.0);
  a1.Characters(1, 1).Font().SetColor(255);
  EXPECT_EQ(Sheet().Store().Runs(1, 1), nullptr);
  EXPECT_EQ(a1.Font().Color(), 255);
  // Font.FontStyle on a range.
  a1.Font().SetFontStyle("倾斜");
  EXPECT_TRUE(a1.Font().Italic());
  EXPECT_FALSE(a1.Font().Bold());
  EXPECT_EQ(a1.Font().FontStyle(), "倾斜");
  Sheet().Range("A2").SetValue(std::string("text"));
  Sheet().Protect();
  EXPECT_THROW(Sheet().Range("A2").Characters(1, 2).Font().SetColor(255), HostError);
  EXPECT_EQ(Sheet().Store().Runs(2, 1), nullptr);
}

class CharacterRunsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(xltest::HaveOpenpyxl()) << "python3-openpyxl is missing (scripts/deps.sh installs it)";
  }
  static bool Openpyxl(const std::string& mode, const std::filesystem::path& file, std::string& out) {
    const std::string cmd = std::string(xltest::kPython) + " '" + qortest::SourceFolder().string() +
                            "/tests/platform/xl/fixtures/openpyxl_rich_text.py' " + mode + " '" + file.string() + "'";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return false;
    out.clear();
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    return pclose(p) == 0;
  }
  qortest::TempMachine machine_;
};

TEST_F(CharacterRunsFileTest, RunsAreWrittenAsRichTextAndReadBack) {
  Workbook wb;
  Worksheet& ws = xltest::AddSheet(wb, "S");
  ws.Store().SetValue(1, 1, std::string("ab12cd345"));
  ws.Store().SetValue(2, 1, std::string("a😀中文"));
  ws.Store().SetValue(3, 1, std::string("7"));
  ws.Store().SetValue(4, 1, std::string(" x <&> "));
  const auto mark = [&ws](long row, long start, long length) {
    const CharactersFont f = Range(ws.Self(), CellArea(row, 1)).Characters(start, length).Font();
    f.SetColor(255);
    f.SetFontStyle("加粗 倾斜");
    f.SetUnderline(xlUnderlineStyleSingle);
    f.SetSize(10);
  };
  mark(1, 3, 2);
  mark(1, 7, 3);
  mark(2, 4, 2);
  mark(3, 1, 1);
  mark(4, 4, 3);
  const auto file = machine_.Root() / "runs.xlsx";
  std::string error;
  ASSERT_TRUE(WriteXlsx(wb, file, xlOpenXMLWorkbook, error)) << error;

  std::string seen;
  ASSERT_TRUE(Openpyxl("read", file, seen)) << seen;
  EXPECT_EQ(seen,
            "A1\tab12cd345\tab|12,FFFF0000,1,1,single,10|cd|345,FFFF0000,1,1,single,10\n"
            "A2\ta😀中文\ta😀|中文,FFFF0000,1,1,single,10\n"
            "A3\t7\t7,FFFF0000,1,1,single,10\n"
            "A4\t x <&> \t x |<&>,FFFF0000,1,1,single,10| \n");

  Workbook back;
  ASSERT_TRUE(ReadXlsx(file, back, error)) << error;
  const Worksheet& read = xltest::At(back, 1);
  for (long row = 1; row <= 4; ++row) {
    const CharacterRuns* runs = read.Store().Runs(row, 1);
    const CharacterRuns* wrote = ws.Store().Runs(row, 1);
    ASSERT_NE(runs, nullptr) << row;
    ASSERT_EQ(runs->size(), wrote->size()) << row;
    for (std::size_t i = 0; i < runs->size(); ++i) {
      EXPECT_EQ((*runs)[i].start, (*wrote)[i].start) << row;
      EXPECT_EQ((*runs)[i].length, (*wrote)[i].length) << row;
      EXPECT_EQ((*runs)[i].font.Over(FontFormat{}), (*wrote)[i].font.Over(FontFormat{})) << row;
    }
  }
  EXPECT_EQ(read.Store().Value(4, 1).AsString(), " x <&> ");
}

TEST_F(CharacterRunsFileTest, RunsOfSharedStringsAreRead) {
  // libxlsxwriter keeps rich strings in the shared strings part.
  const auto file = machine_.Root() / "theirs.xlsx";
  lxw_workbook* book = workbook_new(file.c_str());
  lxw_worksheet* sheet = workbook_add_worksheet(book, "S");
  lxw_format* red = workbook_add_format(book);
  format_set_font_color(red, 0xFF0000);
  format_set_bold(red);
  format_set_font_size(red, 14);
  lxw_format* slanted = workbook_add_format(book);
  format_set_italic(slanted);
  format_set_underline(slanted, LXW_UNDERLINE_SINGLE);
  lxw_rich_string_tuple a[] = {{nullptr, const_cast<char*>("ab")}, {red, const_cast<char*>("12")},
                               {nullptr, const_cast<char*>("cd")}};
  lxw_rich_string_tuple* first[] = {&a[0], &a[1], &a[2], nullptr};
  lxw_rich_string_tuple b[] = {{slanted, const_cast<char*>("全部")}, {nullptr, const_cast<char*>("x")}};
  lxw_rich_string_tuple* second[] = {&b[0], &b[1], nullptr};
  ASSERT_EQ(worksheet_write_rich_string(sheet, 0, 0, first, nullptr), LXW_NO_ERROR);
  ASSERT_EQ(worksheet_write_rich_string(sheet, 1, 0, second, nullptr), LXW_NO_ERROR);
  worksheet_write_string(sheet, 2, 0, "plain", nullptr);
  ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
  Workbook wb;
  std::string error;
  ASSERT_TRUE(ReadXlsx(file, wb, error)) << error;
  const Worksheet& ws = xltest::At(wb, 1);
  // The library gives a piece without format after the first one the workbook's default font, in
  // the theme's text colour (black).
  EXPECT_EQ(Describe(ws.Store().Runs(1, 1)), "2,2:255b 4,2:0");
  EXPECT_EQ(ws.Store().Runs(1, 1)->back().font.size, 11);
  EXPECT_EQ(ws.Store().Runs(1, 1)->front().font.size, 14);
  ASSERT_NE(ws.Store().Runs(2, 1), nullptr);
  const RunFont& whole = ws.Store().Runs(2, 1)->front().font;
  EXPECT_EQ(ws.Store().Runs(2, 1)->front().length, 2u);
  EXPECT_TRUE(whole.italic.value_or(false));
  EXPECT_EQ(whole.underline.value_or(0), xlUnderlineStyleSingle);
  EXPECT_EQ(ws.Store().Runs(3, 1), nullptr);
  EXPECT_EQ(ws.Store().Value(1, 1).AsString(), "ab12cd");
}

}  // namespace
}  // namespace xl
