// The output rule dialog: an Excel output template mapped cell by cell into rule rows, a Word
// template left to its own placeholders, keys entered by group, the refusals that depend on the
// record operation and the network mode, and the window place kept by either way of closing.
#include "addin/records/templates/frm_data_output_set.h"

#include <fstream>

#include "platform/system/shell.h"
#include "platform/vb/color.h"
#include "tests/addin/records/templates/rule_dialog_fixture.h"

namespace {

constexpr const char* kForm = "Frm_data_output_set";

class OutputRuleDialogTest : public qortest::RuleDialogTest {
 protected:
  void SetUp() override {
    RuleDialogTest::SetUp();
    Sql("INSERT INTO 项目明细规则 (序号, 分组, 主键, 项目, 别名, 多行, 按分组, 备注) VALUES "
        "(60001, '文档', 'W', 'w', 'W1', 0, 0, '文本'), (70001, '文档', 'T', 't', 'T1', 0, 0, '文本');"
        "INSERT INTO 输出模板清单 VALUES (1, 'K.xlsx', '质检', 'K', 0, '');"
        "INSERT INTO 输出模板清单 VALUES (2, 'G.xlsx', '车间', 'G1', -1, '');"
        "INSERT INTO 输出模板清单 VALUES (3, 'M.xlsx', '其他', 'M', 0, '');"
        "INSERT INTO 输出模板清单 VALUES (4, 'W.docx', '文档', 'W', 0, '');"
        "INSERT INTO 输出模板清单 VALUES (5, 'T.txt', '文档', 'T', 0, '');"
        "INSERT INTO 输出规则设置 VALUES (1, 'G.xlsx', '车间', 'X', '$A$1', '', '记录1');");
    TemplateFile("输出模板", "K.xlsx");
    TemplateFile("输出模板", "G.xlsx");
    for (const char* name : {"W.docx", "T.txt"}) {
      std::ofstream(machine.Program() / "输出模板" / name) << "placeholder";
    }
  }
  void TearDown() override {
    if (Dialog().Loaded()) Dialog().Unload();
    RuleDialogTest::TearDown();
  }
  qor::Frm_data_output_set& Dialog() { return forms::DefaultInstance<qor::Frm_data_output_set>(); }
  void Act(const std::vector<std::string>& actions) { RuleDialogTest::Act(kForm, actions); }
  std::vector<std::string> Rules() { return RuleRows("输出规则设置"); }
};

TEST_F(OutputRuleDialogTest, MapsItemsOfAKeyToCellsOfItsExcelTemplate) {
  qor::OpenOutputRuleSetup();
  ASSERT_TRUE(Dialog().Visible());
  // The rule sheet of the opening is protected with only column B open to editing.
  auto& first = dynamic_cast<xl::Worksheet&>(*app.ActiveWorkbook()->FindSheet("输出规则设置"));
  EXPECT_TRUE(first.ProtectContents());
  EXPECT_FALSE(first.Range("B5").Locked());
  EXPECT_TRUE(first.Range("C5").Locked());

  Act({"choose Combo4 K"});
  EXPECT_EQ(Dialog().Text1[0].Text(), "K.xlsx");
  EXPECT_TRUE(Dialog().Text1[1].Enabled());
  EXPECT_TRUE(Dialog().Combo1.Enabled());
  EXPECT_EQ(qor::State().CurrentKey, "K");
  // The template workbook is active and holds the rule sheet beside the template's sheet.
  EXPECT_EQ(app.ActiveWorkbook()->Name(), "K.xlsx");
  EXPECT_NE(app.ActiveWorkbook()->FindSheet("输出规则设置"), nullptr);

  driver.QueueInput("$C$2");
  driver.QueueInput("$B$4:$B$9");
  driver.QueueInput("$B$8:$F$20");
  Act({"choose Combo1 项目", "click Text1(1)", "click Command5",
       "choose Combo2 B", "click Text1(1)", "click Command5",
       "choose Combo2 记录更多", "click Text1(1)", "click Command5"});
  EXPECT_EQ(Rules(), (std::vector<std::string>{"1|K.xlsx|K|项目|$C$2||标题4",
                                               "2|K.xlsx|K|B|$B$4:$B$9||记录2",
                                               "3|K.xlsx|K|记录更多|$B$8:$F$20||记录更多"}));
  EXPECT_TRUE(driver.Failures().empty());
}

TEST_F(OutputRuleDialogTest, WordTemplateKeepsItsOwnPlaceholders) {
  qor::OpenOutputRuleSetup();
  driver.QueueAnswer(forms::vbYes, "重新加载");
  Act({"choose Combo4 W"});
  // The document opens with its own program; the cell box, picture box and "添加" are closed.
  const auto calls = sys::RecordedShellCalls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().target, (machine.Program() / "输出模板" / "W.docx").string());
  EXPECT_EQ(Dialog().Text1[0].Text(), "W.docx");
  EXPECT_EQ(Dialog().Text1[1].Text(), "请在Word模板中设置规则");
  EXPECT_EQ(Dialog().Text1[1].BackColor(), vb::RGB(255, 0, 0));
  EXPECT_FALSE(Dialog().Text1[1].Enabled());
  EXPECT_FALSE(Dialog().Text1[2].Enabled());
  EXPECT_FALSE(Dialog().Command5.Enabled());
  EXPECT_EQ(qor::State().CurrentKey, "W");
  std::string error;
  EXPECT_FALSE(driver.QueueFormActions(kForm, "click Text1(1)", &error));
  EXPECT_FALSE(driver.QueueFormActions(kForm, "click Command5", &error));
  driver.TakeFailures();
  EXPECT_TRUE(asked.empty());
  // A template of another kind leaves the boxes as the Word template set them.
  Act({"choose Combo4 T"});
  EXPECT_EQ(Dialog().Text1[0].Text(), "T.txt");
  EXPECT_FALSE(Dialog().Command5.Enabled());
  // An Excel template opens them again.
  Act({"choose Combo3 质检", "choose Combo4 K"});
  EXPECT_TRUE(Dialog().Text1[1].Enabled());
  EXPECT_TRUE(Dialog().Text1[2].Enabled());
  EXPECT_TRUE(Dialog().Command5.Enabled());
  EXPECT_EQ(Dialog().Text1[1].Text(), "");
}

TEST_F(OutputRuleDialogTest, KeyEnteredByGroupShowsAndWritesTheGroupsRules) {
  qor::OpenOutputRuleSetup();
  Act({"choose Combo4 G1"});
  EXPECT_FALSE(Dialog().Combo1.Enabled());
  EXPECT_EQ(Dialog().Combo2.Items(), (std::vector<std::string>{"X"}));
  driver.QueueInput("$B$3");
  Act({"choose Combo2 X", "click Text1(1)", "click Command5"});
  // The group's stored rule is shown, the new one is written under the group.
  EXPECT_EQ(Rules(), (std::vector<std::string>{"1|G.xlsx|车间|X|$A$1||记录1", "2|G.xlsx|车间|X|$B$3||记录1"}));
}

TEST_F(OutputRuleDialogTest, RefusalsFollowRecordOperationAndNetworkMode) {
  qor::OpenOutputRuleSetup();
  // Under 查询 the dialog's own checks come first: no key chosen, then no cell.
  qor::State().RecordOperation = "查询";
  Act({"click Command5"});
  EXPECT_EQ(TimedTexts().back(), "请先选择【主键】");
  Act({"choose Combo4 K", "click Command5"});
  EXPECT_EQ(TimedTexts().back(), "请设置录入对应单元格");
  // With everything chosen: refused, nothing written, the boxes emptied.
  driver.QueueInput("$B$2");
  Act({"choose Combo2 A", "click Text1(1)", "click Command5"});
  EXPECT_EQ(TimedTexts().back(), "操作请选择【保存】或【修改】项后再进行添加");
  EXPECT_EQ(Dialog().Text1[1].Text(), "");
  EXPECT_TRUE(Dialog().Visible());
  EXPECT_TRUE(Rules().empty());
  // No template row; a missing template file; an item clicked without template.
  Act({"choose Combo3 其他", "choose Combo4 N"});
  EXPECT_EQ(TimedTexts().back(), "请在【输出模板清单】先添加模板");
  Act({"choose Combo1 分组"});
  EXPECT_EQ(MessageTexts().back(), "联网电脑未设置【主键】输出模板");
  Act({"choose Combo4 M"});
  EXPECT_EQ(MessageTexts().back(), "联网电脑未设置【主键】对应模板");
  // In network mode (its data folder found already) the texts change.
  qor::State().NetworkModeOn = true;
  Act({"choose Combo4 N", "choose Combo1 序号"});
  EXPECT_EQ(MessageTexts().back(), "请通过程序设置【主键】输出模板");
  Act({"choose Combo4 M"});
  EXPECT_EQ(MessageTexts().back(), "请通过程序设置【主键】对应模板");
  qor::State().NetworkModeOn = false;
}

TEST_F(OutputRuleDialogTest, CloseButtonAndCloseBoxBothKeepTheWindowPlace) {
  const auto file = machine.Program() / "TimeData.db";
  qor::OpenOutputRuleSetup();
  Dialog().Move(2000, 3000);
  Act({"click Command0"});
  EXPECT_FALSE(Dialog().Loaded());
  EXPECT_EQ(vb::CStr(qor::AccessIniFile("readpart", file, "DataInputSet", "outputleft", "")), "2000");
  qor::OpenOutputRuleSetup();
  EXPECT_EQ(Dialog().Left(), 2000);
  EXPECT_EQ(Dialog().Top(), 3000);
  Dialog().Move(2500, 3500);
  Dialog().Unload(forms::vbFormControlMenu);
  EXPECT_EQ(vb::CStr(qor::AccessIniFile("readpart", file, "DataInputSet", "outputleft", "")), "2500");
  EXPECT_EQ(vb::CStr(qor::AccessIniFile("readpart", file, "DataInputSet", "outputtop", "")), "3500");
  // The merge choice of the output options is left alone.
  EXPECT_EQ(vb::CStr(qor::AccessIniFile("readpart", file, "DataInputSet", "outputcheck", "none")), "none");
}

TEST_F(OutputRuleDialogTest, WorksheetBoxListsSheetsAndColumnsThenAllItems) {
  qor::OpenOutputRuleSetup();
  Dialog().Check2.Value = forms::vbChecked;
  std::vector<std::string> sheets;
  for (const auto& sheet : app.ActiveWorkbook()->Sheets()) sheets.push_back(sheet->Name());
  EXPECT_EQ(Dialog().Combo3.Items(), sheets);
  EXPECT_EQ(Dialog().Combo4.Items(), sheets);
  EXPECT_FALSE(Dialog().Combo4.Enabled());
  EXPECT_FALSE(Dialog().Combo2.Enabled());
  ASSERT_EQ(Dialog().Combo1.ListCount(), 7);
  EXPECT_EQ(Dialog().Combo1.List(0), "序号(A)");
  EXPECT_EQ(Dialog().Combo1.List(6), "备注(G)");
  // Choosing the first column with no key chosen asks for the key.
  EXPECT_EQ(MessageTexts().back(), "请先选择【主键】");

  Dialog().Check2.Value = forms::vbUnchecked;
  EXPECT_FALSE(Dialog().Combo3.Enabled());
  EXPECT_TRUE(Dialog().Combo4.Enabled());
  EXPECT_TRUE(Dialog().Combo4.Items().empty());
  EXPECT_EQ(Dialog().Combo1.ListCount(), 13);
  EXPECT_EQ(Dialog().Combo2.Items(),
            (std::vector<std::string>{"A", "B", "C", "X", "Y", "N1", "M1", "W1", "T1", "记录更多"}));
}

}  // namespace
