// The multi-column rule set-up: groups, keys and fields from the item rules and the base-data
// tables, the rows it appends to the protected rules sheet, its refusals and notices.
#include "addin/input/frm_many_set.h"

#include "addin/input/input_sheet_commands.h"
#include "platform/forms/constants.h"
#include "platform/xl/model/range.h"
#include "tests/addin/input/input_fixture.h"

namespace {

using qortest::InputTest;

class FrmManySetTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    BaseDataTable("物料", {"编码", "名称"});
    // The first item row of each key (序号 ending in 0001) names its group; 按分组 decides the table.
    Sql("DELETE FROM 项目明细规则;"
        "INSERT INTO 项目明细规则 VALUES (10001, '检验', '外观', '外观', '', '', '', '', '', '', '', '外观别名', '', 0, -1, '');"
        "INSERT INTO 项目明细规则 VALUES (10002, '检验', '外观', '尺寸', '', '', '', '', '', '', '', '尺寸别名', '', 0, -1, '');"
        "INSERT INTO 项目明细规则 VALUES (20001, '多列基础数据', '物料', '编码', '', '', '', '', '', '', '', '编码', '', 0, 0, '');"
        "INSERT INTO 项目明细规则 VALUES (30001, '检验', '包装', '箱', '', '', '', '', '', '', '', '箱', '', 0, 0, '');");
    rules = &Book().AddWorksheet();
    rules->SetName("多列录入规则设置");
    const char* heads[] = {"序号", "要填写工作表", "要填写区域", "字段名", "数据表", "不启用", "备用"};
    for (int c = 0; c < 7; ++c) rules->Cells(1, c + 1).SetValue(vb::Variant(heads[c]));
    rules->Activate();
  }
  void TearDown() override {
    Dialog().Unload();
    InputTest::TearDown();
  }
  qor::Frm_many_set& Dialog() { return forms::DefaultInstance<qor::Frm_many_set>(); }
  // Columns A to G of a row of the rules sheet, joined by "|".
  std::string Row(long row) {
    std::string out;
    for (long c = 1; c <= 7; ++c) out += (c > 1 ? "|" : "") + rules->Cells(row, c).Text();
    return out;
  }
  // Shows the dialog and acts on it; the area box is answered with `area`.
  void Append(const std::string& actions, const std::string& area) {
    driver.QueueInput(area);
    qor::ShowMultiInputSetup();
    Act("Frm_many_set", actions);
    ExpectNoFailures();
  }

  xl::Worksheet* rules = nullptr;
};

TEST_F(FrmManySetTest, AreasOfSeveralColumnsAreCutToTheirFirstOnTheProtectedSheet) {
  rules->Cells().SetLocked(false);
  rules->Columns("A:A").SetLocked(true);
  xl::ProtectOptions options;
  options.allowFiltering = true;
  rules->Protect("", options);
  Append("choose Combo2 物料; choose List1 名称; click Command1", "Sheet1!$B$2:$D$20");
  driver.QueueInput("Sheet1!AB5:AC9");
  Act("Frm_many_set", "click Command1");
  driver.QueueInput("Sheet1!F1:F3");
  Act("Frm_many_set", "tick Check1; click Command1");
  EXPECT_EQ(Row(2), "1|Sheet1|$B$2:$B$20|名称|物料||");
  EXPECT_EQ(Row(3), "2|Sheet1|$AB$5:$AB$9|名称|物料||");
  EXPECT_EQ(Row(4), "3|Sheet1|$F$1:$F$3|名称|物料|no|");
  EXPECT_EQ(TimedTexts(), "仅支持单列录入，将设置在B列区域内录入|仅支持单列录入，将设置在AB列区域内录入");
  EXPECT_TRUE(rules->Protection().on);
  EXPECT_TRUE(rules->Protection().options == options);
  EXPECT_TRUE(Dialog().Visible());
  EXPECT_TRUE(Dialog().Topmost());
  EXPECT_FALSE(qor::State().EventsSuspended);
}

// An area picked in another workbook is cut to its first column on its own sheet, which the active
// workbook need not have.
TEST_F(FrmManySetTest, AnAreaOfAnotherWorkbookIsCutOnItsOwnSheet) {
  xl::Workbook& other = app.Workbooks().Add();
  other.WorksheetAt(1).SetName("外表");
  rules->Activate();
  Append("choose Combo2 物料; choose List1 名称; click Command1", "[" + other.Name() + "]外表!$B$2:$D$20");
  EXPECT_EQ(Row(2), "1|外表|$B$2:$B$20|名称|物料||");
  EXPECT_EQ(TimedTexts(), "仅支持单列录入，将设置在B列区域内录入");
}

TEST_F(FrmManySetTest, PerGroupKeysStoreTheirGroupAndBaseDataKeysThemselves) {
  rules->Range("G4").SetValue(vb::Variant("旧"));
  rules->Range("F4").SetValue(vb::Variant("旧"));
  rules->Range("B3").SetValue(vb::Variant("已有"));
  Append("choose Combo1 检验; choose Combo2 外观; choose List1 尺寸别名; click Command1", "Sheet1!C2:C9");
  EXPECT_EQ(Row(4), "3|Sheet1|$C$2:$C$9|尺寸别名|检验||");
  driver.QueueInput("Sheet1!C2:C9");
  Act("Frm_many_set", "choose Combo2 包装; choose List1 箱; click Command1");
  EXPECT_EQ(Row(5), "4|Sheet1|$C$2:$C$9|箱|包装||");
  // the per-group flag of 外观 does not stay with a base-data key chosen afterwards
  driver.QueueInput("Sheet1!D2");
  Act("Frm_many_set", "choose Combo2 外观; choose Combo1 多列基础数据; choose Combo2 物料; choose List1 编码; click Command1");
  EXPECT_EQ(Row(6), "5|Sheet1|$D$2|编码|物料||");
}

TEST_F(FrmManySetTest, RefusalsWriteNothingAndShowTheDialogAgain) {
  qor::ShowMultiInputSetup();
  Act("Frm_many_set", "click Command1; choose Combo2 物料; click Command1; choose List1 名称");
  driver.QueueInput("Sheet1!A1:A3,C1");
  Act("Frm_many_set", "click Command1");
  Main().Activate();
  driver.QueueInput("Sheet1!A1:A3");
  Act("Frm_many_set", "click Command1");
  std::vector<std::string> texts;
  for (const auto& box : driver.MessageBoxes()) texts.push_back(box.request.prompt);
  EXPECT_EQ(texts, (std::vector<std::string>{"请先选择数据源", "请选择录入字段", "请打开[多列录入规则设置]工作表"}));
  EXPECT_EQ(TimedTexts(), "当前选区为多选区，请只选择一列");
  EXPECT_EQ(Row(2), "||||||");
  EXPECT_EQ(Main().Range("A1").Text(), "");
  EXPECT_TRUE(Dialog().Visible());
}

TEST_F(FrmManySetTest, WithoutBaseDataGroupTheNoticeShowsAndOtherGroupsStay) {
  Sql("DELETE FROM 项目明细规则 WHERE 分组 = '多列基础数据';");
  qor::ShowMultiInputSetup();
  EXPECT_EQ(TimedTexts(), "请在【数据→明细规则设置】添加多列基础数据");
  EXPECT_EQ(Dialog().Combo1.ListCount(), 1);
  EXPECT_EQ(Dialog().Combo1.ListIndex(), -1);
  EXPECT_EQ(Dialog().Combo2.ListCount(), 0);
}

TEST_F(FrmManySetTest, PlaceIsSavedByCloseOnly) {
  Ini("InputmanySet", "inputleft", "300");
  Ini("InputmanySet", "inputtop", "400");
  qor::ShowMultiInputSetup();
  EXPECT_EQ(Dialog().Left(), 300);
  EXPECT_EQ(Dialog().Top(), 400);
  Dialog().Left = 500;
  Act("Frm_many_set", "click Command2");
  EXPECT_FALSE(Dialog().Loaded());
  EXPECT_EQ(IniRead("InputmanySet", "inputleft"), "500");
  EXPECT_EQ(IniRead("InputmanySet", "inputtop"), "400");
}

}  // namespace
