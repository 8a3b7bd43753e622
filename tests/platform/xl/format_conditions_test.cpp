// Conditional formats: rules kept over areas, the FormatConditions object and its refusals, the
// fill, font, edges and number format a cell shows, and the rules of .xlsx files (ours and
// openpyxl's).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/xl/model/format_conditions.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/validation.h"
#include "platform/xl/model/workbook.h"
#include "tests/platform/xl/model_fixture.h"
#include "tests/platform/xl/xlsx_test_support.h"

namespace {

class FormatConditionsTest : public xltest::HostTest {
 protected:
  xl::FormatConditions FC(const std::string& ref) { return Sheet().Range(ref).FormatConditions(); }
  // The shown fill of the cells of a column, row by row: "1" filled with colour, "0" not.
  std::string Column(const xl::Worksheet& sheet, long col, long from, long to, long colour) {
    std::string s;
    for (long r = from; r <= to; ++r) s += xl::DisplayedFillColor(sheet, r, col) == colour ? '1' : '0';
    return s;
  }
  std::string RunScript(const std::string& mode, const std::filesystem::path& file) {
    std::string text;
    EXPECT_TRUE(xltest::RunFixture("openpyxl_format_conditions.py", mode, file, text)) << text;
    return text;
  }
};

TEST_F(FormatConditionsTest, RulesAreEvaluatedForEachCellAndShowTheirFillOverTheCellsOwn) {
  for (long r = 1; r <= 6; ++r) Sheet().Cells(r, 1).SetValue(r * 10.0);
  Sheet().Range("B2:C6").Interior().SetColor(555);
  // A relative reference follows the cell; ROW() and COLUMN() are the cell's own.
  FC("B2:B6").Add(xl::xlExpression, 0, "=$A2>30").Interior().SetColor(255);
  FC("C2:C6").Add(xl::xlExpression, 0, "MOD(ROW()-2,2)+1<=1").Interior().SetColor(65280);
  EXPECT_EQ(Column(Sheet(), 2, 2, 6, 255), "00111");
  EXPECT_EQ(Column(Sheet(), 3, 2, 6, 65280), "10101");
  EXPECT_EQ(xl::DisplayedFillColor(Sheet(), 3, 3), 555);  // the cell's own fill where no rule holds
  EXPECT_EQ(xl::DisplayedFillColor(Sheet(), 7, 3), xl::xlNone);
  EXPECT_EQ(FC("C4").Item(1).Formula1(), "=MOD(ROW()-2,2)+1<=1");
  EXPECT_EQ(FC("B4").Item(1).Formula1(), "=$A4>30");

  // The first rule made wins over a later one; the collection holds the rules over any of its cells.
  FC("B2:C3").Add(xl::xlExpression, 0, "=COLUMN()=3").Interior().SetColor(1);
  EXPECT_EQ(FC("B2:C6").Count(), 3);
  EXPECT_EQ(FC("C2").Count(), 2);
  EXPECT_EQ(xl::DisplayedFillColor(Sheet(), 2, 3), 65280);
  EXPECT_EQ(xl::DisplayedFillColor(Sheet(), 3, 3), 1);
  EXPECT_EQ(FC("C2").Item(2).AppliesTo(), "$B$2:$C$3");

  // Delete takes the range's cells out of every rule; a rule left without cells goes.
  FC("B2:B6").Delete();
  EXPECT_EQ(FC("B2:B6").Count(), 0);
  EXPECT_EQ(FC("C2").Item(2).AppliesTo(), "$C$2:$C$3");
  FC("C4").Item(1).Delete();
  EXPECT_EQ(FC("C2:C6").Count(), 1);
  EXPECT_EQ(Sheet().FormatConditionRules().size(), 1u);
  // Clearing the formats of cells clears their conditional formats too.
  Sheet().Range("C2").ClearFormats();
  EXPECT_EQ(FC("C2:C6").Item(1).AppliesTo(), "$C$3");
  Sheet().Range("C3").Clear();
  EXPECT_TRUE(Sheet().FormatConditionRules().empty());
}

TEST_F(FormatConditionsTest, RefusesWhatTheHostRefuses) {
  EXPECT_THROW(FC("A1").Add(xl::xlColorScale, 0, "=1"), xl::HostError);
  EXPECT_THROW(FC("A1").Add(xl::xlCellValue, xl::xlBetween, "=1"), xl::HostError);
  EXPECT_THROW(FC("A1").Add(xl::xlExpression, 0, ""), xl::HostError);
  EXPECT_THROW(FC("A1").Item(1), xl::HostError);
  FC("A1:B2").Add(xl::xlExpression, 0, "=TRUE");
  Sheet().Protect();
  EXPECT_THROW(FC("A1").Delete(), xl::HostError);
  EXPECT_THROW(FC("A1").Add(xl::xlExpression, 0, "=TRUE"), xl::HostError);
  EXPECT_THROW(FC("A1").Item(1).Interior().SetColor(5), xl::HostError);
  EXPECT_EQ(FC("A1").Count(), 1);
}

TEST_F(FormatConditionsTest, RulesMoveWithRowsAndGoWithSheetCopies) {
  FC("B3:C5").Add(xl::xlExpression, 0, "=MOD(ROW()-3,2)+1<=1").Interior().SetColor(9);
  Sheet().Rows(2).Insert();
  EXPECT_EQ(FC("B4").Item(1).AppliesTo(), "$B$4:$C$6");
  Sheet().Copy(nullptr, &Sheet());
  xl::Worksheet& copy = *app.ActiveWorksheet();
  ASSERT_NE(&copy, &xltest::At(*wb, 1));
  EXPECT_EQ(copy.FormatConditionRules(), xltest::At(*wb, 1).FormatConditionRules());
}

// Pasted cells take their conditional formats and validations along to another sheet, written from
// the cells they land on; the pasted area's own rules give way, and values alone take none.
TEST_F(FormatConditionsTest, PastedCellsTakeTheirRulesToAnotherSheet) {
  xl::Worksheet& from = Sheet();
  xl::Worksheet& to = wb->AddWorksheet(nullptr, &from);
  from.Range("A1:A5").FormatConditions().Add(xl::xlExpression, 0, "=$A1>C$1").Interior().SetColor(9);
  from.Range("A1:A5").Validation().Add(xl::xlValidateCustom, xl::xlValidAlertStop, xl::xlBetween, "=B1<10");
  to.Range("B5:B9").FormatConditions().Add(xl::xlExpression, 0, "=TRUE").Interior().SetColor(7);
  const struct {
    int paste;
    const char* rules;  // the rules over B5 and B6 of the pasted-on sheet: formula and area of each
  } pastes[] = {
      {xl::xlPasteValues, "=TRUE $B$5:$B$9 | "},
      {xl::xlPasteFormats, "=$A5>D$1 $B$5:$B$6 | =C5<10 B5:B6"},
  };
  for (const auto& p : pastes) {
    from.Range("A1:A2").Copy();
    to.Range("B5").PasteSpecial(p.paste);
    std::string rules;
    const xl::FormatConditions shown = to.Range("B5:B6").FormatConditions();
    for (long i = 1; i <= shown.Count(); ++i)
      rules += shown.Item(i).Formula1() + " " + shown.Item(i).AppliesTo() + " ";
    rules += "| ";
    if (!to.Validations().empty()) rules += to.Range("B5").Validation().Formula1() + " " +
                                            xl::AreaAddress(to.Validations().front().areas.front(), false, false);
    EXPECT_EQ(rules, p.rules) << p.paste;
  }
}

TEST_F(FormatConditionsTest, FilesKeepTheRulesForUsAndForOpenpyxl) {
  ASSERT_TRUE(xltest::HaveOpenpyxl()) << "python3-openpyxl is missing (scripts/deps.sh installs it)";
  for (long r = 1; r <= 6; ++r) Sheet().Cells(r, 1).SetValue(r * 10.0);
  FC("B3:E10").Add(xl::xlExpression, 0, "=MOD(ROW()-3,2)+1<=1").Interior().SetColor(16711808);
  FC("G2:G4,I5").Add(xl::xlExpression, 0, "=$A2>20").Interior().SetColor(255);
  FC("K1").Add(xl::xlExpression, 0, "=A1<>\"\"");  // no fill of its own
  FC("G2").Delete();  // the second rule's first area no longer starts at its anchor after this
  const auto rules = Sheet().FormatConditionRules();

  const std::filesystem::path file = machine.Root() / "bands.xlsx";
  wb->SaveAs(file.string());
  xl::Workbook& back = app.Workbooks().Open(file.string());
  const xl::Worksheet& read = xltest::At(back, 1);
  ASSERT_EQ(read.FormatConditionRules().size(), rules.size());
  for (std::size_t i = 0; i < rules.size(); ++i) {
    EXPECT_EQ(read.FormatConditionRules()[i].areas, rules[i].areas);
    EXPECT_EQ(read.FormatConditionRules()[i].interiorColor, rules[i].interiorColor);
  }
  for (long r = 1; r <= 10; ++r)
    for (long c : {2L, 5L, 7L, 9L, 11L})
      EXPECT_EQ(xl::DisplayedFillColor(read, r, c), xl::DisplayedFillColor(Sheet(), r, c)) << r << "," << c;
  EXPECT_EQ(Column(read, 7, 2, 4, 255), "011");

  const std::string out = RunScript("read", file);
  EXPECT_NE(out.find("|B3:E10|expression|['MOD(ROW()-3,2)+1<=1']|FF8000FF"), std::string::npos) << out;
  EXPECT_NE(out.find("|G3:G4 I5|expression|['$A3>20']|FFFF0000"), std::string::npos) << out;

  const std::filesystem::path theirs = machine.Root() / "theirs.xlsx";
  RunScript("write", theirs);
  xl::Workbook& other = app.Workbooks().Open(theirs.string());
  const xl::Worksheet& ws = xltest::At(other, 1);
  EXPECT_EQ(Column(ws, 2, 1, 5, 255), "00111");
  EXPECT_EQ(Column(ws, 5, 1, 4, 65280), "0100");
  EXPECT_EQ(xl::DisplayedFillColor(ws, 2, 7), 65280);
}

// Each part of what a cell shows comes from the first rule over it that holds and sets that part;
// a rule that holds and stops the others leaves the later rules out.
TEST_F(FormatConditionsTest, EachPartShownComesFromTheFirstRuleThatHoldsAndSetsIt) {
  for (long r = 1; r <= 2; ++r) Sheet().Cells(r, 1).SetValue(r * 10.0);
  FC("A1:A2").Add(xl::xlCellValue, xl::xlGreater, "=15");
  FC("A1:A2").Add(xl::xlExpression, 0, "=TRUE").Interior().SetColor(65280);
  auto& rules = Sheet().FormatConditionRules();
  rules[0].format.fontColor = 255;
  rules[1].format.fontColor = 0xFF0000;
  rules[1].format.bold = true;
  const xl::ShownConditions a1 = xl::ConditionsShownAt(Sheet(), 1, 1), a2 = xl::ConditionsShownAt(Sheet(), 2, 1);
  EXPECT_EQ(a1.format.fontColor, 0xFF0000);
  EXPECT_EQ(a2.format.fontColor, 255);
  EXPECT_EQ(a2.format.bold, true);
  EXPECT_EQ(a2.fill, 65280);

  rules[0].stopIfTrue = true;
  const xl::ShownConditions stopped = xl::ConditionsShownAt(Sheet(), 2, 1);
  EXPECT_EQ(stopped.format.fontColor, 255);
  EXPECT_FALSE(stopped.format.bold);
  EXPECT_EQ(xl::DisplayedFillColor(Sheet(), 2, 1), xl::xlNone);
  EXPECT_EQ(xl::DisplayedFillColor(Sheet(), 1, 1), 65280);
  EXPECT_EQ(xl::ConditionsShownAt(Sheet(), 3, 1).format, xl::ConditionFormat{});
}

// A rule's font colour, bold, italic, edges and number format come in from a file openpyxl wrote
// and go back as they were; a change, and a rule made here, go into the file for openpyxl to read.
TEST_F(FormatConditionsTest, FilesKeepWhatARulesFormatSetsBesideItsFill) {
  ASSERT_TRUE(xltest::HaveOpenpyxl()) << "python3-openpyxl is missing (scripts/deps.sh installs it)";
  const std::filesystem::path theirs = machine.Root() / "theirs.xlsx", saved = machine.Root() / "saved.xlsx";
  RunScript("write-formats", theirs);
  const std::string given = RunScript("formats", theirs);
  ASSERT_EQ(given, "A1:A5|FFFF0000|True|True|medium|FF0000FF|0.0%\n");
  xl::Workbook& book = app.Workbooks().Open(theirs.string());
  xl::Worksheet& ws = book.WorksheetAt(1);
  ASSERT_EQ(ws.FormatConditionRules().size(), 1u);
  const xl::ConditionFormat& read = ws.FormatConditionRules()[0].format;
  EXPECT_EQ(read.fontColor, 0x0000FF);
  EXPECT_EQ(read.bold, true);
  EXPECT_EQ(read.italic, true);
  ASSERT_TRUE(read.borders[xl::kBorderBottom]);
  EXPECT_EQ(*read.borders[xl::kBorderBottom], (xl::BorderLine{xl::xlContinuous, xl::xlMedium, 0xFF0000}));
  EXPECT_FALSE(read.borders[xl::kBorderTop]);
  EXPECT_EQ(read.numberFormat, "0.0%");
  EXPECT_EQ(xl::ConditionsShownAt(ws, 2, 1).format, read);
  EXPECT_EQ(xl::ConditionsShownAt(ws, 1, 1).format, xl::ConditionFormat{});

  book.SaveAs(saved.string());
  EXPECT_EQ(RunScript("formats", saved), given);
  EXPECT_NE(xltest::Part(saved, "xl/styles.xml").find(R"(<numFmt numFmtId="170" formatCode="0.0%"/>)"), std::string::npos);

  xl::ConditionFormat& changed = ws.FormatConditionRules()[0].format;
  changed.fontColor = 0x00FFFF;
  changed.bold.reset();
  changed.borders[xl::kBorderBottom] = xl::BorderLine{xl::xlContinuous, xl::xlThin, 0};
  ws.Range("C1:C3").FormatConditions().Add(xl::xlCellValue, xl::xlGreater, "=0");
  xl::ConditionFormat& made = ws.FormatConditionRules()[1].format;
  made.fontColor = 0x00FF00;
  made.bold = false;
  made.italic = true;
  made.borders[xl::kBorderBottom] = xl::BorderLine{xl::xlDash, xl::xlThin, 0xFF0000};
  made.numberFormat = "0.00";
  const xl::ConditionFormat madeHere = made;
  book.Save();
  const std::string out = RunScript("formats", saved);
  EXPECT_NE(out.find("A1:A5|FFFFFF00|False|True|thin|FF000000|0.0%\n"), std::string::npos) << out;
  EXPECT_NE(out.find("C1:C3|FF00FF00|False|True|dashed|FF0000FF|0.00\n"), std::string::npos) << out;
  book.Close(false);
  xl::Workbook& back = app.Workbooks().Open(saved.string());
  const xl::ConditionFormat &again = xltest::At(back, 1).FormatConditionRules()[0].format,
                           &madeAgain = xltest::At(back, 1).FormatConditionRules()[1].format;
  EXPECT_FALSE(again.bold) << "no bold of its own";
  EXPECT_EQ(again.fontColor, 0x00FFFF);
  EXPECT_EQ(madeAgain, madeHere);
}

}  // namespace
