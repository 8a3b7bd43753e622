// The simple drop-down list: values typed, read from a row or column, taken from a custom list or
// a base-data list, and the list validation 确定 puts on the target (or, when the host refuses
// it, the target's old validation kept).
#include "addin/input/frm_input_simplelist.h"

#include <fstream>

#include "platform/forms/constants.h"
#include "platform/xl/model/custom_lists.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/validation.h"
#include "tests/addin/input/in_host_fixture.h"
#include "tests/addin/input/input_fixture.h"

namespace {

using qortest::InputTest;

class SimpleListTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    Main().Range("B2:B20").Select();
  }
  void TearDown() override {
    Dialog().Unload();
    InputTest::TearDown();
  }
  qor::Frm_input_simplelist& Dialog() { return forms::DefaultInstance<qor::Frm_input_simplelist>(); }
  // Shows the dialog modally with the actions queued.
  void Run(const std::string& actions) {
    Act("Frm_input_simplelist", actions);
    qor::ShowSimpleListSetup();
    ExpectNoFailures();
  }
  // "TYPE|FORMULA1|SHOWERROR" of a cell's rule, or "none".
  std::string Rule(const std::string& ref) {
    const xl::Range cell = Main().Range(ref);
    const xl::ValidationRule* rule = xl::RuleAt(Main(), cell.Row(), cell.Column());
    if (rule == nullptr) return "none";
    return std::to_string(rule->type) + "|" + rule->formula1 + "|" + (rule->showError ? "1" : "0");
  }
  std::vector<std::string> Items() {
    std::vector<std::string> items;
    for (int i = 0; i < Dialog().List1.ListCount(); ++i) items.push_back(Dialog().List1.List(i));
    return items;
  }
};

TEST_F(SimpleListTest, TypedValuesBecomeTheListOfTheSelection) {
  driver.QueueAnswer(forms::vbYes);
  Run("set Text1(1) a,,b; click Command3(1)");
  EXPECT_EQ(driver.MessageBoxes().at(0).request.prompt,
            "当前选中区域如已包含数据有效性验证，此操作将会删除原有数据验证，是否继续？");
  EXPECT_EQ(Rule("B2"), "3|a,,b|0");
  EXPECT_EQ(Rule("B20"), "3|a,,b|0");
  EXPECT_FALSE(Dialog().Loaded());
  // 限录入设定数据 refuses other entries; the target may be several parts naming their sheet
  driver.QueueAnswer(forms::vbYes);
  Run("set Text1(0) Sheet1!$C$2:$C$3,Sheet1!$E$2; set Text1(1) 甲; tick Check2; click Command3(1)");
  EXPECT_EQ(Rule("C3"), "3|甲|1");
  EXPECT_EQ(Rule("E2"), "3|甲|1");
  EXPECT_EQ(Rule("D2"), "none");
}

TEST_F(SimpleListTest, ASourceRowOrColumnListsItsFilledCells) {
  const char* row[] = {"甲", "", "丙", "1", "戊"};
  for (long c = 0; c < 5; ++c)
    if (*row[c]) Main().Cells(1, c + 1).SetValue(vb::Variant(row[c]));
  driver.QueueInput("Sheet1!$A$1:$E$1");
  driver.QueueInput("Sheet1!$A$1:$B$2");
  Run("click Command1(1); click Command1(1); click Command3(1); click Command3(2)");
  EXPECT_EQ(TimedTexts(), "请选中单列或单行|请添加有效数据后再设置");  // a block lists nothing
  driver.QueueInput("Sheet1!$A$1:$E$1");
  driver.QueueAnswer(forms::vbYes);
  Run("click Command1(1); click Command3(1)");
  EXPECT_EQ(Rule("B5"), "3|甲,丙,1,戊|0");
}

TEST_F(SimpleListTest, CustomListsAndBaseDataListsLoadOneItemALine) {
  {
    std::ofstream out(xl::CustomListFile());
    out << "红,黄,蓝\n";
  }
  ListItems("颜色", {"青", "紫"});
  qor::Frm_input_simplelist& f = Dialog();
  f.Show();
  Act("Frm_input_simplelist", "click Check1(1)");
  EXPECT_EQ(f.Check1[0].Value(), forms::vbUnchecked);
  EXPECT_FALSE(f.Text1[1].Enabled());
  EXPECT_TRUE(f.List2.Visible());
  EXPECT_EQ(f.List2.List(10), "甲,乙,丙,丁,戊,己,庚,辛,壬,癸");
  EXPECT_EQ(f.Label1[1].Caption(), "自定义列表");
  Act("Frm_input_simplelist", "pick List2 红,黄,蓝");
  EXPECT_EQ(Items(), (std::vector<std::string>{"红", "黄", "蓝"}));
  EXPECT_EQ(f.Label2.Caption(), "合计：3");
  Act("Frm_input_simplelist", "click Check1(2)");
  EXPECT_EQ(f.List2.List(0), "颜色");
  EXPECT_TRUE(Items().empty());
  EXPECT_EQ(f.Label2.Caption(), "合计：");
  Act("Frm_input_simplelist", "pick List2 颜色");
  EXPECT_EQ(Items(), (std::vector<std::string>{"青", "紫"}));
  // clearing the ticked box goes back to typed values
  Act("Frm_input_simplelist", "untick Check1(2)");
  EXPECT_EQ(f.Check1[0].Value(), forms::vbChecked);
  EXPECT_TRUE(f.Text1[1].Enabled());
  EXPECT_TRUE(Items().empty());
  ExpectNoFailures();
}

TEST_F(SimpleListTest, NoAndARefusedListLeaveTheOldValidation) {
  Main().Range("B2:B20").Validation().Add(xl::xlValidateList, xl::xlValidAlertStop, xl::xlBetween, "旧");
  driver.QueueAnswer(forms::vbNo);
  Run("set Text1(1) 新; click Command3(1)");
  EXPECT_EQ(Rule("B3"), "3|旧|1");
  EXPECT_FALSE(Dialog().Loaded());
  // a list the host refuses (over 255 characters): the message, and the old rule is still there
  driver.QueueAnswer(forms::vbYes);
  Run("set Text1(1) " + std::string(300, 'x') + "; click Command3(1); click Command3(2)");
  EXPECT_EQ(TimedTexts(), "当前工作表保护，不能设置\r需设置请先取消工作表保护");
  EXPECT_EQ(Rule("B3"), "3|旧|1");
  Main().Protect();
  driver.QueueAnswer(forms::vbYes);
  Run("set Text1(1) 新; click Command3(1); click Command3(2)");
  EXPECT_EQ(Rule("B3"), "3|旧|1");
}

// Through qorhost: a list that does not refuse other entries.
class SimpleListInHostTest : public qortest::InHostTest {};

TEST_F(SimpleListInHostTest, AnUnrestrictedListAcceptsOtherEntries) {
  {
    xl::Application app;
    app.Workbooks().Add().SaveAs(Book());
  }
  EXPECT_EQ(Run("select B2:B5\nanswer yes\nform Frm_input_simplelist set Text1(1) 甲,乙; click Command3(1)\n"
                "click Button463\ntype B3 丙\nvalidation B3\nexpect B3 丙\n",
                {"validation", "msgbox"}),
            "msgbox [提示] 当前选中区域如已包含数据有效性验证，此操作将会删除原有数据验证，是否继续？ -> yes\n"
            "validation B3 3|1|1|甲,乙|1|1|0||\n");
}

// The host measures a list in characters: 64 department names of three Chinese characters make 255
// and are set over the selection; one character more is refused with the dialog's message.
TEST_F(SimpleListInHostTest, AChineseListIsMeasuredInCharacters) {
  {
    xl::Application app;
    app.Workbooks().Add().SaveAs(Book());
  }
  // 64 distinct names: eight fields, each with eight kinds of office
  const char* fields[] = {"质检", "生产", "试验", "财务", "销售", "采购", "仓储", "人事"};
  const char* offices[] = {"部", "科", "组", "处", "室", "所", "队", "站"};
  std::string list;
  for (int i = 0; i < 64; ++i) list += std::string(i ? "," : "") + fields[i % 8] + offices[i / 8];
  EXPECT_EQ(Run("select B2:B5\nanswer yes\nform Frm_input_simplelist set Text1(1) " + list +
                    "; click Command3(1)\nclick Button463\nvalidation B5\n"
                    "select C2:C5\nanswer yes\nform Frm_input_simplelist set Text1(1) " + list +
                    "站; click Command3(1); click Command3(2)\nclick Button463\nvalidation C2\n",
                {"validation", "timedbox"}),
            "validation B5 3|1|1|" + list + "|1|1|0||\n"
            "timedbox [Morvel工具箱] 当前工作表保护，不能设置\\n需设置请先取消工作表保护\n"
            "validation C2 none\n");
}

}  // namespace
