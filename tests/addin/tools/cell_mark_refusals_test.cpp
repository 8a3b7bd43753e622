// The same/different cells dialog and the unique values dialog as a person meets their refusals:
// every notice whole (text, title, icon, time), and the unique values compared with letter case
// when asked.
#include <gtest/gtest.h>

#include "addin/tools/frm_cell_same.h"
#include "addin/tools/frm_cell_single.h"
#include "platform/forms/constants.h"
#include "platform/xl/model/range_format.h"
#include "tests/addin/tools/tool_on_sheet.h"

namespace {

// Fills the range boxes of the two cell-marking dialogs, runs them and compares what the person is
// shown and what the sheet holds afterwards. Both dialogs are handled through their common base,
// so one helper and one table of cases serve them. Each case loads its dialog, runs it and unloads
// it again, since the dialogs live as long as the test.
constexpr long kGreen = 8453888;
constexpr const char* kApp = "Morvel工具箱";

class CellMarkRefusalsTest : public qortest::ToolOnSheetTest {
 protected:
  void Column(const std::string& first, const std::vector<std::string>& texts) {
    const xl::Range start = sheet->Range(first);
    for (std::size_t i = 0; i < texts.size(); ++i)
      sheet->Cells(start.Row() + static_cast<long>(i), start.Column()).Type(texts[i], false);
  }
  // A run of the dialog with its two range boxes filled.
  static void Run(qor::tools::CellMarkDialog& dialog, const std::string& first, const std::string& second) {
    // The dialog has to be loaded already, and the boxes filled before the button's value is set,
    // because setting it runs the tool at once.
    dialog.Text1[0].Text = first;
    dialog.Text1[1].Text = second;
    dialog.Command2[0].Value = true;
  }

  qor::Frm_cell_same same;
  qor::Frm_cell_single single;
};

TEST_F(CellMarkRefusalsTest, EveryRefusalShowsItsWholeNotice) {
  Column("A1", {"a", "b"});
  Column("C1", {"a", "z"});
  Column("D1", {"q", "r"});
  Column("E1", {"x", "x"});
  const std::string cells = "Sheet1!$A$1:$A$2";
  // Each row breaks one condition. C1:D2 has two columns against the one of A1:A2, H1:H2 is empty
  // and so matches neither a nor b, and E1:E2 holds x twice, so no value there is unique. The
  // unique values dialog takes its output place in the second box, which is why two areas there
  // get a notice of their own.
  const struct {
    bool unique;
    std::string first, second;
    forms::TimedBoxRequest notice;
  } cases[] = {
      {false, "", "Sheet1!$C$1:$C$2", {"选择区域无效", kApp, 0, 2000}},
      {false, cells, "Sheet1!$C$1,Sheet1!$C$2", {"该功能不支持对多区域进行操作", kApp, 0, 2000}},
      {false, cells, "Sheet1!$C$1:$D$2", {"两个区域的列的列数必须相等", kApp, 0, 2000}},
      {false, cells, "Sheet1!$H$1:$H$2", {"未找到任何匹配项", kApp, 0, 2000}},
      {true, "", "", {"选择区域无效", kApp, 0, 2000}},
      {true, "Sheet1!$A$1,Sheet1!$A$2", "", {"该功能不支持对多区域进行操作", kApp, 0, 2000}},
      {true, cells, "Sheet1!$C$1,Sheet1!$D$1", {"该功能不支持对多区域进行输出", kApp, forms::vbCritical, 2000}},
      {true, "Sheet1!$E$1:$E$2", "", {"未找到任何匹配项", kApp, 0, 2000}},
  };
  for (const auto& c : cases) {
    // The cast gives both branches the base type, so the reference binds to the fixture's own
    // dialog and not to a copy.
    qor::tools::CellMarkDialog& dialog = c.unique ? static_cast<qor::tools::CellMarkDialog&>(single) : same;
    dialog.Load();
    // Notices pile up across the cases, so each is counted from here and read from the back.
    const std::size_t before = driver.TimedBoxes().size();
    Run(dialog, c.first, c.second);
    ASSERT_EQ(driver.TimedBoxes().size(), before + 1) << c.notice.text;
    EXPECT_EQ(driver.TimedBoxes().back(), c.notice);
    EXPECT_TRUE(dialog.Loaded()) << c.notice.text;
    dialog.Unload();
  }
  // A protected active sheet: a message box with its own title, before anything else.
  sheet->Protect("");
  for (qor::tools::CellMarkDialog* dialog : {static_cast<qor::tools::CellMarkDialog*>(&same),
                                             static_cast<qor::tools::CellMarkDialog*>(&single)}) {
    dialog->Load();
    const std::size_t before = driver.TimedBoxes().size();
    Run(*dialog, cells, "");
    ASSERT_FALSE(driver.MessageBoxes().empty());
    const forms::MsgBoxRequest& shown = driver.MessageBoxes().back().request;
    EXPECT_EQ(shown.prompt, "当前工作表已保护");
    EXPECT_EQ(shown.title, "退出提示");
    EXPECT_EQ(shown.buttons, forms::vbOKOnly);
    // Protection is reported alone, even with the second box left empty.
    EXPECT_EQ(driver.TimedBoxes().size(), before);
    dialog->Unload();
  }
}

TEST_F(CellMarkRefusalsTest, UniqueValuesWithLetterCaseTellUpperFromLower) {
  // Ignoring case, x and X are the same value twice, so only Y and z are marked, and the list
  // shows Y as y. With case all four differ, and each is listed as it was typed.
  const struct {
    bool matchCase;
    std::vector<std::string> marked, listed;  // A1:A4, C1:C5
  } cases[] = {
      {false, {"", "Y", "", "z"}, {"y", "z", "", "", ""}},
      {true, {"x", "Y", "X", "z"}, {"x", "Y", "X", "z", ""}},
  };
  for (const auto& c : cases) {
    // Clears the colours and the list left by the case before, which would otherwise be read as
    // this one's.
    sheet->Cells().Delete();
    Column("A1", {"x", "Y", "X", "z"});
    sheet->Range("A1:A4").Select();
    single.Load();
    single.Check4[0].Value = c.matchCase ? forms::vbChecked : forms::vbUnchecked;
    Run(single, "Sheet1!$A$1:$A$4", "Sheet1!$C$1");
    std::vector<std::string> marked;
    // An unmarked cell gives an empty text, so the result shows which rows were coloured as well
    // as their values.
    for (long r = 1; r <= 4; ++r)
      marked.push_back(sheet->Cells(r, 1).Interior().Color() == kGreen ? sheet->Cells(r, 1).Text() : "");
    EXPECT_EQ(marked, c.marked) << c.matchCase;
    EXPECT_EQ(Rows("C1:C5"), c.listed) << c.matchCase;
    single.Unload();
  }
}

}  // namespace
