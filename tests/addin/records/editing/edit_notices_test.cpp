// The timed notices of 删除, 修改 and the sheet commands as a whole: text, title, icon and how long
// each stays.
#include "addin/records/editing/record_deletion.h"
#include "addin/records/editing/empty_rows.h"
#include "addin/records/editing/record_modification.h"
#include "addin/records/editing/sheet_data_clear.h"
#include "addin/records/editing/sheet_validation.h"
#include "tests/addin/records/editing/record_edit_fixture.h"
#include "tests/support/timed_box_print.h"

namespace {

using V = vb::Variant;

constexpr int kPlain = 0;
constexpr int kInformation = forms::vbInformation;

struct Notice {
  std::string sheet;
  std::string select;  // the selection on the sheet
  forms::TimedBoxRequest box;
};

class EditNoticesTest : public qortest::RecordEditTest {
 protected:
  void SetUp() override {
    RecordEditTest::SetUp();
    CreateItemDetailTable();
    Sql(SystemDb(), "INSERT INTO 通讯录 (分组, 收件人, 收件人邮箱) VALUES ('组', '人', '')");
    // Key 甲, typed on its own sheet, whose record table is missing.
    AddItem(40001, "检验", "甲", "主键");
    AddTemplateRow("甲", V::Null());
    // Key 乙 with template and input rules: its sheet 乙 is an input sheet beside 乙记录.
    AddItem(50001, "检验", "乙", "主键");
    Sql(SystemDb(), "INSERT INTO 录入模板清单 (序号, 模板, 主键) VALUES (2, '乙.xltx', '乙')");
    AddInputRule("乙");
    OpenSheet("乙记录");
    // 物料, a multi-column base-data table.
    AddItem(10001, "多列基础数据", "物料", "主键");
    AddItem(10002, "多列基础数据", "物料", "文本");
    Sql(SystemDb(), "CREATE TABLE 物料 (编号 VARCHAR(50))");
  }
  // The sheet with a caption row and one row numbered 1; the last notice of the command.
  forms::TimedBoxRequest Last(const Notice& n, bool remove) {
    CloseSheet(n.sheet);
    xl::Worksheet& sheet = Sheet(n.sheet, {{"序号", "分组", "收件人", "收件人邮箱"}, {V(1L), "组", "人", ""}});
    Select(sheet, n.select);
    const std::size_t before = driver.TimedBoxes().size();
    std::int16_t code = 4;
    std::string name = n.sheet;
    if (remove) {
      driver.QueueAnswer(forms::vbYes);
      qor::DeleteRecords(code, name);
    } else {
      qor::ModifyRecords(code, name);
    }
    EXPECT_EQ(driver.TimedBoxes().size(), before + 1) << n.sheet;
    return driver.TimedBoxes().empty() ? forms::TimedBoxRequest{} : driver.TimedBoxes().back();
  }
};

TEST_F(EditNoticesTest, DeletionNotices) {
  const std::string generated =
      "数据由【项目明细规则】表生成\r\r请删除【项目明细规则】对应数据后再执行【配置→列表字段设置】";
  const Notice notices[] = {
      {"通讯录", "A2", {"数据已删除", "提示", kPlain, 2500}},
      {"通讯录", "A2,A4", {"不支持多个选择区域删除数据操作", "提示", kInformation, 2500}},
      {"批量打印", "A2", {"批量打印表不删除数据", "提示", kPlain, 2000}},
      {"输出模板清单", "A2", {generated, "提示", kInformation, 2000}},
      {"随便", "A2", {"本工作表不支持删除数据", "提示", kPlain, 2500}},
      {"乙", "A2", {"请在【乙记录】表中执行【查询→选中→删除】操作", "提示", kPlain, 2500}},
      {"甲", "A2", {"请不要更改程序设置", "提示", kInformation, 2500}},
  };
  for (const Notice& n : notices) EXPECT_EQ(Last(n, true), n.box) << n.sheet << " " << n.select;
}

TEST_F(EditNoticesTest, ModificationNotices) {
  const Notice notices[] = {
      {"通讯录", "A2", {"数据修改完成", "提示", kPlain, 2500}},
      {"看板", "A2", {"【看板】请先删除，再添加数据进行修改", "提示", kPlain, 2500}},
      {"动态下拉列表", "A2", {"【动态下拉列表】请先删除，再添加数据进行修改", "提示", kPlain, 2500}},
      {"批量打印", "A2", {"批量打印表不修改数据", "提示", kPlain, 2000}},
      {"收藏夹", "A2", {"收藏夹请更新数据后执行保存操作完成修改", "提示", kInformation, 2500}},
      {"目录清单", "A2", {"数据由项目明细规则表自动生成，不能保存", "提示", kInformation, 2000}},
  };
  for (const Notice& n : notices) EXPECT_EQ(Last(n, false), n.box) << n.sheet;
  // A row that matches no stored row: named, and nothing written.
  Sql(SystemDb(), "DELETE FROM 通讯录");
  EXPECT_EQ(Last({"通讯录", "A2", {}}, false),
            (forms::TimedBoxRequest{"第2行没有对应的已保存数据\r数据未修改", "提示", kPlain, 3000}));
}

// Clearing data, validating and hiding empty rows refuse the sheets they do not serve.
TEST_F(EditNoticesTest, SheetCommandRefusals) {
  struct Refusal {
    std::string sheet;
    void (*command)();
    forms::TimedBoxRequest box;
  };
  const Refusal refusals[] = {
      {"随便", &qor::ClearSheetData, {"本工作表不支持操作", "提示", kPlain, 2500}},
      {"物料", &qor::ClearSheetData, {"本工作表为多列基础数据，不支持操作", "提示", kPlain, 2500}},
      {"随便", &qor::ValidateSheetData, {"本工作表无需校验数据", "提示", kPlain, 2500}},
      {"物料", &qor::ValidateSheetData, {"本工作表为多列基础数据，请检查无重复数据", "提示", kPlain, 2500}},
      {"随便", [] { bool pressed = true; qor::HideEmptyRows(pressed); }, {"本工作表不支持操作", "提示", kPlain, 2500}},
      {"物料", [] { bool pressed = true; qor::HideEmptyRows(pressed); },
       {"本工作表为多列基础数据，不支持操作", "提示", kPlain, 2500}},
      {"甲", [] { bool pressed = true; qor::HideEmptyRows(pressed); }, {"本工作表为记录表，不支持操作", "提示", kPlain, 2500}},
  };
  for (const Refusal& r : refusals) {
    CloseSheet(r.sheet);
    Sheet(r.sheet, {{"编号"}, {"a"}});
    const std::size_t before = driver.TimedBoxes().size();
    r.command();
    ASSERT_EQ(driver.TimedBoxes().size(), before + 1) << r.sheet;
    EXPECT_EQ(driver.TimedBoxes().back(), r.box) << r.sheet;
    EXPECT_EQ(book->ActiveSheet()->Name(), r.sheet);
  }
}

}  // namespace
