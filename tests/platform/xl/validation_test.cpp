// Data validation: rules kept over areas, the Validation object's refusals, the check of a
// person's entries and the rules of .xlsx files (ours and openpyxl's).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/xl/files/workbook_file.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/range.h"
#include "tests/platform/xl/model_fixture.h"
#include "tests/platform/xl/xlsx_test_support.h"

namespace {

class ValidationTest : public xltest::HostTest {
 protected:
  ValidationTest() {
    app.SetStopBoxHook([this](const std::string& title, const std::string& text) {
      stops.push_back(title + "|" + text);
    });
  }
  xl::Validation V(const std::string& ref) { return Sheet().Range(ref).Validation(); }
  void AddDuplicateRule(const std::string& ref) {
    xl::Range r = Sheet().Range(ref);
    r.Validation().Add(xl::xlValidateCustom, 1, 1, "=COUNTIF(" + r.Address() + "," + r.Address(false, false).substr(0, r.Address(false, false).find(':')) + ")=1");
    r.Validation().SetErrorTitle("提醒：");
    r.Validation().SetErrorMessage("已有同样的值，不要重复输入！");
  }
  std::vector<std::string> stops;
};

TEST_F(ValidationTest, RulesAreKeptOverAreasAndRefuseWhatTheHostRefuses) {
  V("B2:D5").Add(xl::xlValidateList, 1, 1, "a,b");
  EXPECT_THROW(V("D5:E6").Add(xl::xlValidateList, 1, 1, "c"), xl::HostError);  // overlaps
  EXPECT_THROW(V("F1").Type(), xl::HostError);                                 // no rule
  EXPECT_THROW(V("F1").Add(xl::xlValidateList, 1, 1, std::string(256, 'x')), xl::HostError);
  V("F1").Add(xl::xlValidateList, 1, 1, std::string(255, 'x'));
  // A custom formula must be readable: a lone quote inside a text is not.
  EXPECT_THROW(V("G1").Add(xl::xlValidateCustom, 1, 1, "=COUNT(FIND(\"\"\",G1))=0"), xl::HostError);
  V("G1").Add(xl::xlValidateCustom, 1, 1, "=COUNT(FIND(\"\"\"\",G1))=0");
  V("G1").Delete();

  // Deleting the middle of an area leaves the rest of it under the rule.
  V("C3").Delete();
  EXPECT_THROW(V("C3").Type(), xl::HostError);
  for (const char* ref : {"B2", "C2", "D2", "B3", "D3", "C4", "D5"}) EXPECT_EQ(V(ref).Formula1(), "a,b") << ref;
  V("B2:D5").Delete();
  EXPECT_EQ(Sheet().Validations().size(), 1u);

  Sheet().Protect();
  EXPECT_THROW(V("F1").Delete(), xl::HostError);
  EXPECT_THROW(V("A1").Add(xl::xlValidateInputOnly), xl::HostError);
  EXPECT_THROW(V("F1").SetShowError(false), xl::HostError);
}

// A literal list is measured in characters as the host counts them (UTF-16 units), never in
// bytes: 255 Chinese characters are taken, 256 refused; a character outside the basic plane counts
// two. Add and a changed Formula1 measure alike.
TEST_F(ValidationTest, LiteralListsAreMeasuredInCharacters) {
  std::string han254;
  for (int i = 0; i < 254; ++i) han254 += "部";
  const struct {
    std::string list;
    bool taken;
  } cases[] = {{han254 + "部", true}, {han254 + "部部", false}, {han254 + "😀", false},
               {std::string(253, 'x') + "😀", true}, {std::string(254, 'x') + "é", true}};
  long row = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    const std::string cell = "J" + std::to_string(row++);
    if (c.taken) {
      V(cell).Add(xl::xlValidateList, 1, 1, c.list);
      EXPECT_EQ(V(cell).Formula1(), c.list);
    } else {
      EXPECT_THROW(V(cell).Add(xl::xlValidateList, 1, 1, c.list), xl::HostError);
    }
    V("K1").Add(xl::xlValidateList, 1, 1, "a");
    if (c.taken) {
      V("K1").SetFormula1(c.list);
      EXPECT_EQ(V("K1").Formula1(), c.list);
    } else {
      EXPECT_THROW(V("K1").SetFormula1(c.list), xl::HostError);
      EXPECT_EQ(V("K1").Formula1(), "a");
    }
    V("K1").Delete();
  }
}

TEST_F(ValidationTest, RelativeReferencesFollowTheCell) {
  V("C5:E9").Add(xl::xlValidateCustom, 1, 1, "=COUNTIF($C$5:$E$9,C5)=1");
  EXPECT_EQ(V("C5").Formula1(), "=COUNTIF($C$5:$E$9,C5)=1");
  EXPECT_EQ(V("E7").Formula1(), "=COUNTIF($C$5:$E$9,E7)=1");
}

TEST_F(ValidationTest, RulesMoveWithInsertedAndDeletedRowsAndColumns) {
  V("B2:B5").Add(xl::xlValidateList, 1, 1, "a,b");
  V("D5:D9").Add(xl::xlValidateCustom, 1, 1, "=LEN(D5)<9");
  V("F1").Add(xl::xlValidateList, 1, 1, "gone");
  Sheet().Range("3:4").Insert();  // inside B2:B5 (it grows), above D5:D9 (it moves)
  EXPECT_EQ(V("B7").Formula1(), "a,b");
  EXPECT_THROW(V("B8").Type(), xl::HostError);
  EXPECT_EQ(V("D11").Formula1(), "=LEN(D11)<9");  // the relative reference follows its cell
  EXPECT_THROW(V("D6").Type(), xl::HostError);
  Sheet().Range("A:A").Delete();
  EXPECT_EQ(V("C7").Formula1(), "=LEN(C7)<9");
  EXPECT_EQ(V("A2").Formula1(), "a,b");
  Sheet().Range("E:E").Delete();  // all of the rule's cells go, and the rule with them
  EXPECT_EQ(Sheet().Validations().size(), 2u);
  // Cells shifted down within one column move that column's part of an area only.
  V("E2:G2").Add(xl::xlValidateList, 1, 1, "x");
  Sheet().Range("F2").Insert(xl::xlShiftDown);
  for (const char* ref : {"E2", "F3", "G2"}) EXPECT_EQ(V(ref).Formula1(), "x") << ref;
  EXPECT_THROW(V("F2").Type(), xl::HostError);
}

TEST_F(ValidationTest, PersonsEntriesAreChecked) {
  AddDuplicateRule("C5:E9");
  app.EnterText(Sheet().Range("C5"), "x");
  app.EnterText(Sheet().Range("D8"), "x");  // refused: the block has x already
  EXPECT_EQ(Sheet().Range("D8").Text(), "");
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0], "提醒：|已有同样的值，不要重复输入！");
  app.EnterText(Sheet().Range("D8"), "y");
  app.EnterText(Sheet().Range("C5"), "");  // a blank passes
  EXPECT_EQ(stops.size(), 1u);
  // A refused entry over a value gives the cell its value back; code writes are not checked.
  app.EnterText(Sheet().Range("E9"), "y");
  EXPECT_EQ(Sheet().Range("E9").Text(), "");
  Sheet().Range("E9").SetValue(vb::Variant("y"));
  EXPECT_EQ(Sheet().Range("E9").Text(), "y");

  // Lists: literal or referenced items; with ShowError off everything passes.
  Sheet().Range("H1").SetValue(vb::Variant("甲"));
  Sheet().Range("H2").SetValue(vb::Variant(12.0));
  V("A1").Add(xl::xlValidateList, 1, 1, "浙江,江苏");
  V("A2").Add(xl::xlValidateList, 1, 1, "=$H$1:$H$2");
  V("A3").Add(xl::xlValidateList, 1, 1, "浙江");
  V("A3").SetShowError(false);
  struct Case {
    const char* cell;
    const char* text;
    bool taken;
  } cases[] = {{"A1", "江苏", true}, {"A1", "上海", false}, {"A2", "甲", true},
               {"A2", "12", true},   {"A2", "乙", false},   {"A3", "上海", true}};
  for (const Case& c : cases) {
    Sheet().Range(c.cell).ClearContents();
    std::size_t before = stops.size();
    app.EnterText(Sheet().Range(c.cell), c.text);
    EXPECT_EQ(Sheet().Range(c.cell).Text() == c.text, c.taken) << c.cell << " " << c.text;
    EXPECT_EQ(stops.size() == before, c.taken) << c.cell << " " << c.text;
  }
  EXPECT_NE(stops.back().find("此值与此单元格定义的数据验证限制不匹配"), std::string::npos);
}

TEST_F(ValidationTest, AltDownOpensTheListOfTheActiveCell) {
  V("B2").Add(xl::xlValidateList, 1, 1, "a,b");
  Sheet().Range("A1").Select();
  app.SendKeys("%{down}");
  EXPECT_EQ(app.DropDownCell(), "");
  Sheet().Range("B2").Select();
  app.SendKeys("%{down}");
  EXPECT_NE(app.DropDownCell().find("$B$2"), std::string::npos);
}

TEST_F(ValidationTest, FilesKeepTheRulesForUsAndForOpenpyxl) {
  ASSERT_TRUE(xltest::HaveOpenpyxl()) << "python3-openpyxl is missing (scripts/deps.sh installs it)";
  AddDuplicateRule("C5:E9");
  V("A1:A3,B7").Add(xl::xlValidateList, xl::xlValidAlertWarning, 1, "浙江,\"江苏\",上海");
  V("A1").SetInCellDropdown(false);
  V("A1").SetIgnoreBlank(false);
  V("A1").SetShowError(false);
  V("A1").SetIMEMode(2);
  V("G1").Add(xl::xlValidateList, 1, 1, "=$E$1:$E$2");
  V("H1").Add(xl::xlValidateInputOnly);
  V("D7").Delete();  // the custom rule's first area no longer starts at its anchor after this
  V("C5").Delete();
  const std::vector<xl::ValidationRule> rules = Sheet().Validations();

  std::filesystem::path file = machine.Root() / "rules.xlsx";
  wb->SaveAs(file.string());
  xl::Workbook& back = app.Workbooks().Open(file.string());
  const auto& got = xltest::At(back, 1).Validations();
  ASSERT_EQ(got.size(), rules.size());
  for (std::size_t i = 0; i < rules.size(); ++i) {
    xl::Range probe(back.Worksheets()[0], got[i].areas.front());
    xl::Range orig(Sheet().Self(), rules[i].areas.front());
    EXPECT_EQ(probe.Validation().Formula1(), orig.Validation().Formula1());
    EXPECT_EQ(got[i].areas, rules[i].areas);
    EXPECT_EQ(got[i].type, rules[i].type);
    EXPECT_EQ(got[i].alertStyle, rules[i].alertStyle);
    EXPECT_EQ(got[i].ignoreBlank, rules[i].ignoreBlank);
    EXPECT_EQ(got[i].inCellDropdown, rules[i].inCellDropdown);
    EXPECT_EQ(got[i].showError, rules[i].showError);
    EXPECT_EQ(got[i].imeMode, rules[i].imeMode);
    EXPECT_EQ(got[i].errorTitle, rules[i].errorTitle);
    EXPECT_EQ(got[i].errorMessage, rules[i].errorMessage);
  }

  std::string out;
  auto run = [&](const std::string& mode, const std::filesystem::path& f) {
    std::string text;
    EXPECT_TRUE(xltest::RunFixture("openpyxl_validations.py", mode, f, text)) << text;
    return text;
  };
  out = run("read", file);
  EXPECT_NE(out.find("|custom|None|None|COUNTIF($C$5:$E$9,D5)=1|True|None|True|提醒：|已有同样的值，不要重复输入！"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("|list|warning|None|\"浙江,\"\"江苏\"\",上海\"|False|True|"), std::string::npos) << out;

  std::filesystem::path theirs = machine.Root() / "theirs.xlsx";
  run("write", theirs);
  xl::Workbook& read = app.Workbooks().Open(theirs.string());
  xl::Worksheet& ws = *read.Worksheets()[0];
  EXPECT_EQ(ws.Range("A3").Validation().Formula1(), "浙江,江苏,上海");
  EXPECT_EQ(ws.Range("B7").Validation().ErrorTitle(), "标题");
  EXPECT_EQ(ws.Range("D6").Validation().Formula1(), "=COUNTIF($C$5:$E$9,D6)=1");
  EXPECT_EQ(ws.Range("G1").Validation().Formula1(), "=$E$1:$E$2");
  EXPECT_FALSE(ws.Range("G1").Validation().InCellDropdown());
  EXPECT_EQ(ws.Range("G1").Validation().AlertStyle(), xl::xlValidAlertWarning);
}

// What a person types is checked against every kind of rule a file holds, in either date count; a
// refusal shows the rule's own title and text (the host's when the rule gives none) and leaves the
// cell empty.
TEST_F(ValidationTest, TypedEntriesAreCheckedAgainstEveryKindOfRule) {
  ASSERT_TRUE(xltest::HaveOpenpyxl()) << "python3-openpyxl is missing (scripts/deps.sh installs it)";
  const std::string hostStop = app.Name() + "|此值与此单元格定义的数据验证限制不匹配。";
  struct Case {
    const char* cell;
    const char* text;
    std::string refusal;  // "" when the entry is taken
  };
  const Case cases[] = {
      {"A1", "5", ""},          {"A1", "=2*3", ""},        {"A1", "5.5", "整数|1到10的整数"},
      {"A1", "11", "整数|1到10的整数"},  {"A1", "abc", "整数|1到10的整数"}, {"A1", "TRUE", "整数|1到10的整数"},
      {"B1", "0.6", ""},        {"B1", "0.5", "小数|大于0.5"},  {"B1", "#N/A", "小数|大于0.5"},
      {"C1", "2024-06-01", ""}, {"C1", "2024-12-31", ""},  {"C1", "2025-06-01", "日期|2024年的日期"},
      {"C1", "2023-12-31", "日期|2024年的日期"},          {"C1", "明天", "日期|2024年的日期"},
      {"D1", "11:59", ""},      {"D1", "12:30", "时间|中午以前"},
      {"E1", "abc", ""},        {"E1", "甲乙丙", ""},       {"E1", "abcd", "长度|至多3个字"},
      {"E1", "1234", "长度|至多3个字"},
      {"F1", "乙", ""},         {"F1", "丙", "列表|甲或乙"},
      {"G1", "4", ""},          {"G1", "3", "公式|偶数"},
      {"H1", "11", ""},         {"H1", "5", hostStop},
  };
  for (const bool dates1904 : {false, true}) {
    const std::filesystem::path file = machine.Root() / ("rules" + std::string(dates1904 ? "1904" : "1900") + ".xlsx");
    std::string out;
    ASSERT_TRUE(xltest::RunFixture("openpyxl_value_kinds.py", dates1904 ? "rules-1904" : "rules-1900", file, out)) << out;
    xl::Worksheet& ws = *app.Workbooks().Open(file.string()).Worksheets()[0];
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.cell) + " " + c.text + (dates1904 ? " (1904)" : " (1900)"));
      ws.Range(c.cell).ClearContents();
      stops.clear();
      app.EnterText(ws.Range(c.cell), c.text);
      if (c.refusal.empty()) {
        EXPECT_TRUE(stops.empty());
        EXPECT_FALSE(ws.Range(c.cell).Value().IsEmpty());
      } else {
        ASSERT_EQ(stops.size(), 1u);
        EXPECT_EQ(stops[0], c.refusal);
        EXPECT_TRUE(ws.Range(c.cell).Value().IsEmpty());
      }
    }
  }
}

}  // namespace
