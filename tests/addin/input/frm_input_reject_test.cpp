// Input restrictions: the three validation formulas, the character list of the messages, the kind
// switch and the [rejectinput] settings, the rule 确定 puts on the selection, and, through qorhost,
// what the rules accept and refuse when a person types.
#include "addin/input/frm_input_reject.h"

#include "addin/input/validation_replace.h"
#include "platform/forms/constants.h"
#include "platform/vb/convert.h"
#include "platform/xl/formula/formula.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/validation.h"
#include "tests/addin/input/in_host_fixture.h"
#include "tests/addin/input/input_fixture.h"

namespace {

using qortest::InputTest;

TEST(RejectFormulaTest, FormulasForB3AreWrittenExactly) {
  struct Case {
    std::string formula, expected;
  } cases[] = {
      {qor::SpecialCharactersFormula("B3"),
       "=AND(ISNUMBER(SUMPRODUCT(SEARCH(MID(B3,ROW(INDIRECT(\"1:\"&LEN(B3))),1),\"0123456789abcdefghijklmnopqrstuvwxyz\")))"
       ",NOT(OR(ISNUMBER(SUMPRODUCT(SEARCH(\"~*\",B3))),ISNUMBER(SUMPRODUCT(SEARCH(\"~?\",B3))) ,ISNUMBER(SUMPRODUCT("
       "SEARCH(\"~~\",B3))))))"},
      {qor::BannedCharactersFormula("B3", "ab", true), "=COUNT(FIND(\"a\",B3))+COUNT(FIND(\"b\",B3))=0"},
      {qor::BannedCharactersFormula("B3", "ab", false), "=COUNT(SEARCH(\"a\",B3))+COUNT(SEARCH(\"b\",B3))=0"},
      {qor::BannedCharactersFormula("B3", "", true), "=0"},
      {qor::BannedCharactersFormula("B3", "", false), "=0"},
      {qor::AllowedCharactersFormula("B3", "abc123", true),
       "=AND(ISNUMBER(SUMPRODUCT(FIND(MID(B3,ROW(INDIRECT(\"1:\"&LEN(B3))),1),\"abc123\"))),NOT(ISNUMBER(SUMPRODUCT("
       "SEARCH(\"~~\",B3)))),NOT(ISNUMBER(SUMPRODUCT(SEARCH(\"~*\",B3)))),NOT(ISNUMBER(SUMPRODUCT(SEARCH(\"~?\",B3)))))"},
      {qor::AllowedCharactersFormula("B3", "abc123", false),
       "=AND(ISNUMBER(SUMPRODUCT(SEARCH(MID(B3,ROW(INDIRECT(\"1:\"&LEN(B3))),1),\"abc123\"))),NOT(ISNUMBER(SUMPRODUCT("
       "SEARCH(\"~~\",B3)))),NOT(ISNUMBER(SUMPRODUCT(SEARCH(\"~*\",B3)))),NOT(ISNUMBER(SUMPRODUCT(SEARCH(\"~?\",B3)))))"},
      // A quotation mark is doubled; without case the wildcards and "~" are searched as themselves.
      {qor::BannedCharactersFormula("B3", "a\"", true), "=COUNT(FIND(\"a\",B3))+COUNT(FIND(\"\"\"\",B3))=0"},
      {qor::BannedCharactersFormula("B3", "*?~ ,", false),
       "=COUNT(SEARCH(\"~*\",B3))+COUNT(SEARCH(\"~?\",B3))+COUNT(SEARCH(\"~~\",B3))+COUNT(SEARCH(\" \",B3))"
       "+COUNT(SEARCH(\",\",B3))=0"},
      {qor::BannedCharactersFormula("B3", "*", true), "=COUNT(FIND(\"*\",B3))=0"},
      {qor::AllowedCharactersFormula("C4", "a\"*", true),
       "=AND(ISNUMBER(SUMPRODUCT(FIND(MID(C4,ROW(INDIRECT(\"1:\"&LEN(C4))),1),\"a\"\"*\"))),NOT(ISNUMBER(SUMPRODUCT("
       "SEARCH(\"~~\",C4)))),NOT(ISNUMBER(SUMPRODUCT(SEARCH(\"~*\",C4)))),NOT(ISNUMBER(SUMPRODUCT(SEARCH(\"~?\",C4)))))"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.formula, c.expected);
    EXPECT_TRUE(xl::IsReadableFormula(c.formula)) << c.formula;
  }
}

class RejectTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    Main().Range("B3:D20").Select();
  }
  void TearDown() override {
    Dialog().Unload();
    InputTest::TearDown();
  }
  qor::Frm_input_reject& Dialog() { return forms::DefaultInstance<qor::Frm_input_reject>(); }
  // Shows the dialog modally with the actions queued (the dialog shown again after 确定 closes).
  void Run(const std::string& actions) {
    Act("Frm_input_reject", actions);
    qor::ShowInputReject();
    ExpectNoFailures();
  }
  const xl::ValidationRule* Rule(const std::string& ref) {
    const xl::Range cell = Main().Range(ref);
    return xl::RuleAt(Main(), cell.Row(), cell.Column());
  }
  // Types the text into the cell as a person would; true when the cell took it.
  bool Accepts(const std::string& ref, const std::string& text) {
    const xl::Range cell = Main().Range(ref);
    cell.ClearContents();
    cell.Type(text, true);
    return vb::CStr(cell.Value()) == text;
  }
  std::string Settings() {
    return IniRead("rejectinput", "Optvalue") + "|" + IniRead("rejectinput", "checkvalue") + "|" +
           IniRead("rejectinput", "rejectchr") + "|" + IniRead("rejectinput", "accepychr");
  }
  std::string Prompts() {
    std::string out;
    for (const auto& box : driver.MessageBoxes()) out += (out.empty() ? "" : "|") + box.request.prompt;
    return out;
  }
};

TEST_F(RejectTest, FieldNamesListsEachCharacterOnce) {
  struct Case {
    const char* text;
    bool caseSensitive;
    const char* expected;
  } cases[] = {
      {"a,b", false, "a,,,b"}, {"a,b", true, "a,,,b"}, {"aAa", true, "a,A"}, {"aAa", false, "a"},
      {"Aa中中 ", false, "A,中, "}, {"", false, ""},
  };
  for (const Case& c : cases) {
    Dialog().Check1.Value = c.caseSensitive ? forms::vbChecked : forms::vbUnchecked;
    EXPECT_EQ(Dialog().FieldNames(c.text), c.expected) << c.text;
  }
}

TEST_F(RejectTest, TheKindBoxesActAsOneChoiceAndTheSettingsAreKept) {
  qor::Frm_input_reject& f = Dialog();
  f.Show();
  // Defaults: kind 0, both texts and the case box disabled.
  EXPECT_EQ(f.Check2[0].Value(), forms::vbChecked);
  EXPECT_FALSE(f.Text1.Enabled());
  EXPECT_FALSE(f.Text2.Enabled());
  EXPECT_FALSE(f.Check1.Enabled());
  Act("Frm_input_reject", "untick Check2(0)");  // the ticked box stays ticked
  EXPECT_EQ(f.Check2[0].Value(), forms::vbChecked);
  Act("Frm_input_reject", "tick Check2(1)");
  EXPECT_EQ(f.Check2[0].Value(), forms::vbUnchecked);
  EXPECT_EQ(f.Label2.Caption(), "1");
  EXPECT_TRUE(f.Text1.Enabled());
  EXPECT_FALSE(f.Text2.Enabled());
  EXPECT_TRUE(f.Check1.Enabled());
  ExpectNoFailures();
  f.Unload();

  // No applies nothing, yet the choices are written and come back at the next opening.
  driver.QueueAnswer(forms::vbNo);
  Run("tick Check2(2); set Text2 abc; tick Check1; click Command1");
  EXPECT_EQ(Settings(), "001|1|<none>|abc");
  EXPECT_EQ(Prompts(), "选中区域如已包含数据有效性验证，此操作将会删除原有数据验证，是否继续？");
  EXPECT_EQ(Rule("B3"), nullptr);
  f.Show();
  EXPECT_EQ(f.Check2[2].Value(), forms::vbChecked);
  EXPECT_EQ(f.Check1.Value(), forms::vbChecked);
  EXPECT_EQ(f.Text2.Text(), "abc");
  EXPECT_FALSE(f.Text1.Enabled());
  f.Unload();

  // A stored choice without any kind leaves every box open; 确定 then applies kind 0.
  Ini("rejectinput", "Optvalue", "000");
  f.Show();
  for (int i = 0; i <= 2; ++i) EXPECT_EQ(f.Check2[i].Value(), forms::vbUnchecked);
  EXPECT_TRUE(f.Text1.Enabled());
  EXPECT_TRUE(f.Check1.Enabled());
  f.Unload();
  driver.QueueAnswer(forms::vbYes);
  Run("click Command1");
  ASSERT_NE(Rule("D20"), nullptr);
  EXPECT_EQ(Rule("D20")->formula1, qor::SpecialCharactersFormula("B3"));
  EXPECT_EQ(Settings(), "000|1|<none>|abc");
}

TEST_F(RejectTest, ConfirmingReplacesTheRuleOfTheSelection) {
  Main().Range("B3:D20").Validation().Add(xl::xlValidateList, xl::xlValidAlertStop, xl::xlBetween, "旧");
  driver.QueueAnswer(forms::vbYes);
  Run("tick Check2(1); set Text1 a,a; click Command1");
  const xl::ValidationRule* rule = Rule("C10");
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(rule->type, xl::xlValidateCustom);
  EXPECT_EQ(rule->alertStyle, xl::xlValidAlertStop);
  EXPECT_EQ(rule->formula1, "=COUNT(SEARCH(\"a\",B3))+COUNT(SEARCH(\",\",B3))+COUNT(SEARCH(\"a\",B3))=0");
  EXPECT_EQ(rule->errorTitle, "限制输入");
  EXPECT_EQ(rule->errorMessage, "禁止输入指定字符：\ra,,");
  EXPECT_TRUE(rule->ignoreBlank && rule->showInput && rule->showError && rule->inCellDropdown);
  EXPECT_EQ(Prompts(), "当前选中区域如已包含数据有效性验证，此操作将会删除原有数据验证，是否继续？|"
                       "所选区域已禁止输入指定字符：\r\ra,,");
  EXPECT_EQ(driver.MessageBoxes().at(1).request.title, "提示");
  // Each cell is checked from its own place.
  EXPECT_FALSE(Accepts("C10", "xA"));
  EXPECT_TRUE(Accepts("C10", "xy"));
  EXPECT_TRUE(Accepts("C10", "x y"));

  // A listed quotation mark makes a rule that works.
  driver.QueueAnswer(forms::vbYes);
  Run("set Text1 \"\\\"\"; tick Check1; click Command1");
  EXPECT_EQ(Rule("B3")->formula1, "=COUNT(FIND(\"\"\"\",B3))=0");
  EXPECT_FALSE(Accepts("D4", "a\"b"));
  EXPECT_TRUE(Accepts("D4", "ab"));
  EXPECT_EQ(Rule("B3")->errorMessage, "禁止输入指定字符：\r\"");
}

TEST_F(RejectTest, ARefusedRuleGivesTheOldOneBack) {
  Main().Range("B3:D20").Validation().Add(xl::xlValidateList, xl::xlValidAlertStop, xl::xlBetween, "旧");
  const std::vector<xl::ValidationRule> before = Main().Validations();
  EXPECT_ANY_THROW(qor::ReplaceValidation(Main().Range("B3:C4"), [](const xl::Validation& v) {
    v.Add(xl::xlValidateCustom, xl::xlValidAlertStop, xl::xlBetween, "=COUNT(FIND(\"\"\",B3))=0");
  }));
  EXPECT_EQ(Main().Validations(), before);
  // On a protected sheet nothing is applied and no message comes.
  Main().Protect();
  driver.QueueAnswer(forms::vbYes);
  Run("click Command1");
  EXPECT_EQ(Main().Validations(), before);
  EXPECT_EQ(driver.MessageBoxes().size(), 1u);
}

// Through qorhost on a workbook file: what a person may type once the rules are set.
class RejectInHostTest : public qortest::InHostTest {
 protected:
  void SetUp() override {
    InHostTest::SetUp();
    xl::Application app;
    app.Workbooks().Add().SaveAs(Book());
  }
  // Sets kind and texts through the dialog on the area and confirms.
  static std::string Apply(const std::string& area, const std::string& actions) {
    return "select " + area + "\nanswer yes\nform Frm_input_reject " + actions + (actions.empty() ? "" : "; ") +
           "click Command1\nclick Button482\n";
  }
};

TEST_F(RejectInHostTest, TypedEntriesMeetTheRules) {
  const std::string script =
      // kind 0: digits and Latin letters only
      Apply("B3:D20", "") +
      "type B3 中文\ntype C3 \"a b\"\ntype D3 aB3\nexpect D3 aB3\n"
      // kind 2 "abc": ABC passes without case and is refused with it
      + Apply("F3:F9", "tick Check2(2); set Text2 abc") + "type F3 ABC\nexpect F3 ABC\n" +
      Apply("F3:F9", "tick Check1") + "type F4 ABC\ntype F5 cab\nexpect F5 cab\n"
      // kind 1 without case: a banned "*" is only "*"
      + Apply("H3:H9", "tick Check2(1); untick Check1; set Text1 *") + "type H3 a*b\ntype H4 ab\nexpect H4 ab\n" +
      "validation H3\n";
  EXPECT_EQ(Run(script, {"msgbox [限制输入]", "validation"}),
            "msgbox [限制输入] 禁止输入特殊字符！ -> retry (default)\n"
            "msgbox [限制输入] 禁止输入特殊字符！ -> retry (default)\n"
            "msgbox [限制输入] 仅允许输入指定字符：\\na,b,c -> retry (default)\n"
            "msgbox [限制输入] 禁止输入指定字符：\\n* -> retry (default)\n"
            "validation H3 7|1|1|=COUNT(SEARCH(\"~*\",H3))=0|1|1|1|限制输入|禁止输入指定字符：\r*\n");
}

TEST_F(RejectInHostTest, AListedQuotationMarkMakesAWorkingRule) {
  Ini("rejectinput", "Optvalue", "010");
  Ini("rejectinput", "checkvalue", "0");
  Ini("rejectinput", "rejectchr", "x\"");
  EXPECT_EQ(Run("select B3:D20\nanswer yes\nform Frm_input_reject click Command1\nclick Button482\n"
                "type B3 \"a\"\"b\"\ntype B3 ab\nexpect B3 ab\nvalidation B3\n",
                {"msgbox [限制输入]", "validation"}),
            "msgbox [限制输入] 禁止输入指定字符：\\nx,\" -> retry (default)\n"
            "validation B3 7|1|1|=COUNT(SEARCH(\"x\",B3))+COUNT(SEARCH(\"\"\"\",B3))=0|1|1|1|限制输入|禁止输入指定字符：\rx,\"\n");
}

}  // namespace
