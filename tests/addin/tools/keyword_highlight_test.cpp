// The keyword dialog: matches marked character by character in colour, style, underline and size,
// the result box, and the refusals and failures that bring the dialog back.
#include <gtest/gtest.h>

#include "addin/frame/addin_state.h"
#include "addin/tools/frm_light_high.h"
#include "platform/forms/script_driver.h"
#include "platform/xl/files/parts/xlsx_io.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/characters.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/addin/frame/seen_in_host.h"
#include "tests/support/addin_in_host.h"

namespace {

// Runs the keyword dialog in two settings: in process against an in-memory workbook, and from the
// ribbon in qorhost on real files that are read back after the save. In process, the fixture
// registers its host in the add-in's shared state, answers the range prompt from `pick` and notes
// what was asked, while the script driver collects the boxes shown. A test stores texts, presses
// the button through Mark, then compares character runs, fonts and messages. The dialog unloads
// after a successful run but stays loaded after a refusal, and Mark copes with both.
class KeywordHighlightTest : public ::testing::Test {
 protected:
  KeywordHighlightTest() {
    qor::State().HostApplication = &host;
    sheet = &host.Workbooks().Add().WorksheetAt(1);
    // Stands in for the person at the range prompt: notes title, prompt, default and type joined
    // by "|", then answers with `pick`. An empty `pick` returns nullopt, which is a cancelled
    // prompt.
    host.SetInputBoxHook([this](const xl::InputBoxRequest& r) -> std::optional<std::string> {
      asked.push_back(r.title + "|" + r.prompt + "|" + r.defaultText + "|" + std::to_string(r.type));
      if (pick.empty()) return std::nullopt;
      return pick;
    });
  }
  // The destructor body runs before the members are destroyed, so the shared pointer is cleared
  // while the host still exists.
  ~KeywordHighlightTest() override { qor::State().HostApplication = nullptr; }

  // Texts into A1 down, kept as texts (as typed with a leading apostrophe).
  void Texts(const std::vector<std::string>& texts) {
    // Index 0 goes to row 1. Writing to the store skips the parsing of typed input, so "7" stays a
    // text and can carry character runs, which a number cannot.
    for (std::size_t i = 0; i < texts.size(); ++i) sheet->Store().SetValue(long(i) + 1, 1, texts[i]);
  }
  // Opens the dialog with the keyword typed and presses 标记, the prompt answered with the range
  // (an empty one cancels it).
  void Mark(const std::string& keyword, const std::string& range = "A1:A3") {
    // The selection supplies the prompt's default, seen as $A$1 in the recorded request.
    sheet->Range("A1").Select();
    // Loading only when needed keeps the boxes a test has ticked beforehand; a second Load could
    // put the defaults back.
    if (!dialog.Loaded()) dialog.Load();
    dialog.Combo1.Text = keyword;
    // Must be set before the press: the hook reads it while the button's handler is running.
    pick = range;
    dialog.Command1.Value = true;
  }
  // "start,length" of each run of a cell, and the font of its first run.
  std::string Runs(long row) {
    std::string out;
    if (const xl::CharacterRuns* runs = sheet->Store().Runs(row, 1))
      for (const xl::CharacterRun& r : *runs)
        out += "(" + std::to_string(r.start + 1) + "," + std::to_string(r.length) + ")";
    return out;
  }
  std::string LastMessage() {
    return driver.MessageBoxes().empty() ? "" : driver.MessageBoxes().back().request.prompt;
  }

  // The order of these members matters: the scope needs the driver built first, and on destruction
  // the dialog goes before the host, and the scope before the driver.
  qortest::TempMachine machine{true};
  forms::ScriptDriver driver;
  forms::ScopedUiDriver scope{driver};
  xl::Application host;
  xl::Worksheet* sheet = nullptr;
  qor::Frm_light_high dialog;
  std::string pick;
  std::vector<std::string> asked;
};

TEST_F(KeywordHighlightTest, LoadsItsItemsAndKeepsOneColourAndDigitsInTheSize) {
  dialog.Load();
  ASSERT_EQ(dialog.Combo1.ListCount(), 4);
  EXPECT_EQ(dialog.Combo1.List(0), "[0-9]+");
  EXPECT_EQ(dialog.Combo1.List(2), "[一-﨩]+");
  EXPECT_EQ(dialog.Combo1.List(3),
            "[a-zA-Z\uE0EB\uE0F0\uE0E4\uE0E5\uE0E6\uE0F2\uE0DE\uE068\uE0EA\uE0E1\uE0FB\uE0E8\uE0E7\uE0E2\uE13C\uE0E0"
            "\uE0DF]+");
  EXPECT_EQ(dialog.Combo1.Text(), "");
  EXPECT_EQ(dialog.Combo2.ListCount(), 11);
  EXPECT_EQ(dialog.Combo2.Text(), "10");
  EXPECT_EQ(dialog.Check2[0].Value(), forms::vbChecked);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(dialog.Check1[i].Value(), forms::vbChecked);
  // The colour boxes act as one choice: ticking box 3 must also clear box 0, which was ticked at
  // loading.
  dialog.Check2[3].Value = forms::vbChecked;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(dialog.Check2[i].Value(), i == 3 ? forms::vbChecked : forms::vbUnchecked);
  for (const auto& [key, passes] : std::vector<std::pair<int, bool>>{{'7', true}, {8, true}, {13, true}, {'a', false}, {'.', false}}) {
    // The handler gets the key by reference and sets it to 0 to swallow it, so a modifiable copy
    // is passed. 8 and 13 are Backspace and Enter, which must still work; the point is dropped
    // along with letters.
    int k = key;
    dialog.Combo2.KeyPress.Raise(k);
    EXPECT_EQ(k != 0, passes) << key;
  }
  dialog.Unload();
}

TEST_F(KeywordHighlightTest, MarksEveryMatchAndReportsTheCellsAfterUnloading) {
  Texts({"ab12cd345", "x", "7"});
  Mark("[0-9]+");
  // "12" covers characters 3 to 4 and "345" characters 7 to 9, so A1 gets two separate runs.
  EXPECT_EQ(Runs(1), "(3,2)(7,3)");
  EXPECT_EQ(Runs(2), "");
  EXPECT_EQ(Runs(3), "(1,1)");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "显示关键字|选择需标记单元格|$A$1|8");
  for (const auto& [row, start] : std::vector<std::pair<long, long>>{{1, 3}, {1, 7}, {3, 1}}) {
    const xl::CharactersFont font = sheet->Cells(row, 1).Characters(start, 1).Font();
    EXPECT_EQ(font.Color(), 255);
    EXPECT_EQ(font.FontStyle(), "加粗 倾斜");
    EXPECT_EQ(font.Underline(), xl::xlUnderlineStyleSingle);
    EXPECT_EQ(font.Size(), 10);
  }
  // The "ab" before the first match keeps the regular style, so marking does not spill over onto
  // its neighbours.
  EXPECT_EQ(sheet->Cells(1, 1).Characters(1, 2).Font().FontStyle(), "常规");
  EXPECT_FALSE(dialog.Loaded());
  EXPECT_TRUE(host.ScreenUpdating());
  ASSERT_FALSE(driver.TimedBoxes().empty());
  // The count is of cells, not matches: three matches in A1 and A3 give 2.
  EXPECT_EQ(driver.TimedBoxes().back().text, "共找到2条记录");
  EXPECT_EQ(driver.TimedBoxes().back().title, "Morvel工具箱");
  EXPECT_EQ(driver.TimedBoxes().back().milliseconds, 2000);

  Mark("q");
  EXPECT_EQ(driver.TimedBoxes().back().text, "未找到包含关键字的单元格");

  // A number has no runs of its own: the match takes the cell's whole font.
  sheet->Cells(4, 1).SetValue(8.0);
  Mark("8", "A4");
  EXPECT_EQ(Runs(4), "");
  EXPECT_EQ(sheet->Cells(4, 1).Font().Color(), 255);
  EXPECT_EQ(driver.TimedBoxes().back().text, "共找到1条记录");
}

TEST_F(KeywordHighlightTest, PatternsColoursAndStylesAsChosen) {
  const struct {
    std::string keyword, text;
    int colour;           // index of the ticked colour box
    bool bold, italic, underline;
    std::string runs;
    // Colours are red + 256 * green + 65536 * blue, so 16711680 is pure blue and 16711935 is red
    // and blue together.
    long colourValue;
    std::string style;
  } cases[] = {
      {"a.c", "abc", 0, true, true, true, "(1,3)", 255, "加粗 倾斜"},
      {"[a-z]+", "ABC def", 1, true, false, true, "(5,3)", 16711680, "加粗"},
      {"[a-zA-Z]+", "ABC def", 2, false, true, false, "(1,3)(5,3)", 65280, "倾斜"},
      {"[一-﨩]+", "a😀中文", 3, false, false, false, "(4,2)", 16711935, "常规"},
      {"\\d", "1", 4, true, true, true, "(1,1)", 0, "加粗 倾斜"},
  };
  for (const auto& c : cases) {
    // Drops formats as well as values, so marks from the previous case cannot satisfy this one.
    sheet->Cells().Clear();
    Texts({c.text});
    dialog.Load();
    dialog.Check2[c.colour].Value = forms::vbChecked;
    dialog.Check1[0].Value = c.bold ? forms::vbChecked : forms::vbUnchecked;
    dialog.Check1[1].Value = c.italic ? forms::vbChecked : forms::vbUnchecked;
    dialog.Check1[2].Value = c.underline ? forms::vbChecked : forms::vbUnchecked;
    Mark(c.keyword, "A1");
    // Positions count UTF-16 units: in "a😀中文" the emoji takes 2 and 3, so the Chinese text starts
    // at 4. "[a-z]+" finds only "def" in "ABC def", as matching respects case.
    EXPECT_EQ(Runs(1), c.runs) << c.keyword;
    // Reads the first start out of the expected text: "(5,3)" without its bracket is "5,3)", and
    // stol stops at the comma with 5.
    const xl::CharactersFont font = sheet->Cells(1, 1).Characters(std::stol(c.runs.substr(1)), 1).Font();
    EXPECT_EQ(font.Color(), c.colourValue) << c.keyword;
    EXPECT_EQ(font.FontStyle(), c.style) << c.keyword;
    EXPECT_EQ(font.Underline(), c.underline ? xl::xlUnderlineStyleSingle : xl::xlUnderlineStyleNone) << c.keyword;
  }
}

TEST_F(KeywordHighlightTest, RefusalsAndFailuresBringTheDialogBack) {
  Texts({"ab12", "cd"});
  // The unclosed bracket in "[0-9" is an invalid pattern; it ends in the same message as a
  // cancelled prompt.
  const struct {
    std::string keyword, pick;
    std::string message;
  } cases[] = {
      {"", "A1", "请先输入查找的关键字"},
      {"[0-9]+", "D5:E9", "当前选定单元格中没有内容"},
      {"[0-9", "A1:A2", "请选择单元格区域后再选择"},
      {"[0-9]+", "", "请选择单元格区域后再选择"},  // the prompt cancelled
  };
  for (const auto& c : cases) {
    const std::size_t boxes = driver.MessageBoxes().size();
    Mark(c.keyword, c.pick);
    ASSERT_EQ(driver.MessageBoxes().size(), boxes + 1) << c.keyword << c.pick;
    EXPECT_EQ(LastMessage(), c.message);
    EXPECT_EQ(driver.MessageBoxes().back().request.title, "Morvel工具箱");
    EXPECT_TRUE(dialog.Loaded());
    EXPECT_TRUE(dialog.Visible());
    // Screen updating has to be on again after a failure too, or the person would be left with a
    // frozen window.
    EXPECT_TRUE(host.ScreenUpdating());
    EXPECT_EQ(Runs(1), "");
  }
  // A cell holding an error value has no text: the run fails after the cells before it were marked.
  sheet->Cells(2, 1).SetValue(vb::Variant::Error(2042));
  Mark("[a-z]+", "A1:A2");
  EXPECT_EQ(LastMessage(), "请选择单元格区域后再选择");
  // Marks are not rolled back: "ab" in A1 was coloured before A2 failed, and stays so.
  EXPECT_EQ(Runs(1), "(1,2)");
  EXPECT_TRUE(host.ScreenUpdating());

  sheet->Protect();
  const std::size_t boxes = driver.MessageBoxes().size();
  // The dialog is still loaded from the failure above, so the button is pressed directly.
  // Protection is reported under a title of its own.
  dialog.Combo1.Text = "[0-9]+";
  dialog.Command1.Value = true;
  ASSERT_EQ(driver.MessageBoxes().size(), boxes + 1);
  EXPECT_EQ(LastMessage(), "当前工作表已保护");
  EXPECT_EQ(driver.MessageBoxes().back().request.title, "退出提示");
  // A refusal leaves the dialog loaded, so the test has to unload it.
  dialog.Unload();
}

// From the ribbon in qorhost on a workbook file: the marks are saved with it.
using KeywordHighlightInHostTest = qortest::AddinInHostFixture;

TEST_F(KeywordHighlightInHostTest, TheRibbonMarksAndTheMarksAreSaved) {
  const auto file = MakeWorkbook("keywords.xlsx", [](xl::Workbook& book) {
    xl::Worksheet& sheet = book.WorksheetAt(1);
    sheet.SetName("Data");
    sheet.Store().SetValue(1, 1, std::string("ab12cd345"));
    sheet.Store().SetValue(2, 1, std::string("x"));
    sheet.Store().SetValue(3, 1, std::string("7"));
  });
  // The form actions and the prompt's answer are given ahead of the click that uses them.
  const std::string seen = qortest::SeenInHost(m,
                                               "open " + file.string() +
                                                   "\nselect Data!A1:A3\n"
                                                   "form Frm_light_high set Combo1 [0-9]+; click Check2(1); click Command1\n"
                                                   "input Data!A1:A3\nclick Button4035\nsave\n",
                                               "none");
  // The order is part of the check: the dialog closes before the result box appears.
  EXPECT_EQ(seen,
            "form Frm_light_high shown\n"
            "inputbox [显示关键字] 选择需标记单元格 -> Data!A1:A3\n"
            "form Frm_light_high closed\n"
            "timedbox [Morvel工具箱] 共找到2条记录\n");
  xl::Workbook back;
  std::string error;
  ASSERT_TRUE(xl::ReadXlsx(file, back, error)) << error;
  // The cast to a reference throws if the sheet is not a worksheet, so a wrong file fails the test
  // here.
  const xl::Worksheet& sheet = dynamic_cast<const xl::Worksheet&>(back.SheetAt(1));
  const xl::CharacterRuns* runs = sheet.Store().Runs(1, 1);
  ASSERT_NE(runs, nullptr);
  ASSERT_EQ(runs->size(), 2u);
  // Stored starts count from 0, so "345", which begins at character 7, has start 6.
  EXPECT_EQ((*runs)[1].start, 6u);
  EXPECT_EQ((*runs)[1].length, 3u);
  // The -1 fallback makes a run saved without a colour fail. The expected blue comes from the
  // click on Check2(1), not from the default box.
  EXPECT_EQ((*runs)[1].font.color.value_or(-1), 16711680);
  EXPECT_EQ((*runs)[1].font.size.value_or(0), 10);
  EXPECT_NE(sheet.Store().Runs(3, 1), nullptr);
  EXPECT_EQ(sheet.Store().Runs(2, 1), nullptr);
}

// A keyword whose nested repeats backtrack without end over the 32-digit numbers of A2:A3: the
// matcher stops at its bound on A2, the person reads that the keyword cannot be used, A1's marks stay
// (and are saved), A2 and A3 stay unmarked, and the host goes on to mark with the next keyword.
TEST_F(KeywordHighlightInHostTest, AKeywordThatBacktracksWithoutEndIsRefusedAndTheHostGoesOn) {
  const auto file = MakeWorkbook("hanging.xlsx", [](xl::Workbook& book) {
    xl::Worksheet& sheet = book.WorksheetAt(1);
    sheet.SetName("Data");
    sheet.Store().SetValue(1, 1, std::string("12号"));
    // Without a 号 the match must fail, but only after trying the ways to cut 32 digits into
    // groups, 2^31 of them. A1 has the 号 and matches at once.
    sheet.Store().SetValue(2, 1, std::string(32, '1'));
    sheet.Store().SetValue(3, 1, std::string(32, '2'));
    sheet.Store().SetValue(4, 1, std::string("x9"));
  });
  const std::string seen = qortest::SeenInHost(m,
                                               "open " + file.string() +
                                                   "\nselect Data!A1:A3\n"
                                                   "form Frm_light_high set Combo1 ([0-9]+)+号; click Command1\n"
                                                   "input Data!A1:A3\nclick Button4035\n"
                                                   "form Frm_light_high set Combo1 [0-9]; click Command1\n"
                                                   "input Data!A4\nclick Button4035\nsave\n",
                                               "none");
  // After the message the dialog is shown again and closed before the second click opens it anew
  // with the simple keyword.
  EXPECT_EQ(seen,
            "form Frm_light_high shown\n"
            "inputbox [显示关键字] 选择需标记单元格 -> Data!A1:A3\n"
            "msgbox [Morvel工具箱] 关键字匹配用时过长，无法使用该关键字；已标记的单元格保持不变 -> ok (default)\n"
            "form Frm_light_high shown\n"
            "form Frm_light_high closed\n"
            "form Frm_light_high shown\n"
            "inputbox [显示关键字] 选择需标记单元格 -> Data!A4\n"
            "form Frm_light_high closed\n"
            "timedbox [Morvel工具箱] 共找到1条记录\n");
  xl::Workbook back;
  std::string error;
  ASSERT_TRUE(xl::ReadXlsx(file, back, error)) << error;
  const xl::Worksheet& sheet = dynamic_cast<const xl::Worksheet&>(back.SheetAt(1));
  // A1 was marked before the refusal and A4 by the second keyword; both come from the single save
  // at the end of the script.
  ASSERT_NE(sheet.Store().Runs(1, 1), nullptr);
  EXPECT_EQ(sheet.Store().Runs(2, 1), nullptr);
  EXPECT_EQ(sheet.Store().Runs(3, 1), nullptr);
  EXPECT_NE(sheet.Store().Runs(4, 1), nullptr);
}

}  // namespace
