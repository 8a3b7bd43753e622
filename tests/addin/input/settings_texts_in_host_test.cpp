// The texts a person types into the settings dialogs, with characters code page 936 lacks, in qorhost:
// each comes back as typed when its dialog opens again and does what it says, where the settings file
// gave them back with "?" for each such character.
#include <gtest/gtest.h>

#include <regex>

#include "platform/xl/model/application.h"
#include "platform/xl/model/workbook.h"
#include "tests/addin/input/in_host_fixture.h"

namespace {

class SettingsTextsInHostTest : public qortest::InHostTest {
 protected:
  void SetUp() override {
    InHostTest::SetUp();
    Ini("menuset", "optvalue", "111111111");
    xl::Application app;
    app.Workbooks().Add().SaveAs(Book());
  }
};

// 限制输入 with the allowed characters äöüßabc: the rule made when the dialog opens again from what
// it stored takes ä and refuses x, naming every allowed character.
TEST_F(SettingsTextsInHostTest, TheAllowedCharactersOfInputRestrictionsComeBackWhole) {
  EXPECT_EQ(Run("select B2:B9\nanswer yes\nform Frm_input_reject tick Check2(2); set Text2 äöüßabc; click Command1\n"
                "click Button482\nselect C2:C9\nanswer yes\nform Frm_input_reject click Command1\nclick Button482\n"
                "type C2 ßä\nexpect C2 ßä\ntype C3 x\n",
                {"msgbox [限制输入]"}),
            "msgbox [限制输入] 仅允许输入指定字符：\\nä,ö,ü,ß,a,b,c -> retry (default)\n");
}

// 单列录入's separator •µ and 数据设置's end text µm² and separator •: what the settings file holds and
// what the dialogs show when they open again.
TEST_F(SettingsTextsInHostTest, SeparatorsAndEndTextsComeBackAsTyped) {
  const std::string seen =
      Run("form Frm_input_single_set choose Combo1 多项; set Text1 •µ; click Command2\nclick Button465\n"
          "ini get InputsingleSet inputset\n"
          "form Frm_input_single_set look Text1; click Command2\nclick Button465\n"
          "form Frm_data_all_set set Text1 µm²; set Text2 •; click Command1\nclick Button552\n"
          "ini get dataallset endtext\nini get dataallset Splittext\n"
          "form Frm_data_all_set look Text1; look Text2; click Command1\nclick Button552\n",
          {"ini ", "look"});
  // The look lines end with the box's text, after its place and size.
  EXPECT_EQ(std::regex_replace(seen, std::regex(" visible [0-9 ]+"), " "),
            "ini InputsingleSet inputset 100/•µ\n"
            "look Frm_input_single_set Text1 •µ\n"
            "ini dataallset endtext µm²\n"
            "ini dataallset Splittext •\n"
            "look Frm_data_all_set Text1 µm²\n"
            "look Frm_data_all_set Text2 •\n");
}

}  // namespace
