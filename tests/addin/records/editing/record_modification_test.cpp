// 修改 on the sheets of the system tables: the selected rows written back to their stored rows in one
// change, the refusals, and a run that fails half-way leaving every row as it was.
#include "addin/records/editing/record_modification.h"

#include "tests/addin/records/editing/record_edit_fixture.h"

namespace {

class RecordModificationTest : public qortest::RecordEditTest {
 protected:
  void Modify() {
    std::int16_t code = 4;
    std::string name = book->ActiveSheet()->Name();
    qor::ModifyRecords(code, name);
  }
  // 通讯录 with five stored rows and the same rows on its sheet.
  xl::Worksheet& AddressBook() {
    std::vector<std::vector<vb::Variant>> rows = {{"序号", "分组", "收件人", "收件人邮箱"}};
    for (long i = 1; i <= 5; ++i) {
      const std::string n = std::to_string(i);
      Sql(SystemDb(), "INSERT INTO 通讯录 (分组, 收件人, 收件人邮箱) VALUES ('组', ?, ?)", {"人" + n, n + "@a.cn"});
      rows.push_back({vb::Variant(i), "组", "人" + n, n + "@a.cn"});
    }
    return Sheet("通讯录", rows);
  }
  std::vector<std::string> Recipients() { return RowsOf(SystemDb(), "SELECT 收件人 FROM 通讯录 ORDER BY 序号"); }
};

TEST_F(RecordModificationTest, SelectedRowsOfTwoAreasAreWrittenBackAndColumnALocked) {
  xl::Worksheet& sheet = AddressBook();
  for (long row : {2, 3, 5}) sheet.Cells(row, 3).SetValue("新" + std::to_string(row));
  sheet.Cells(4, 3).SetValue("未选");
  Select(sheet, "A2:D3,A5:D5");
  Modify();
  EXPECT_EQ(LastNotice(), "数据修改完成");
  EXPECT_EQ(Recipients(), (std::vector<std::string>{"新2", "新3", "人3", "新5", "人5"}));
  EXPECT_TRUE(sheet.ProtectContents());
  EXPECT_TRUE(sheet.Range("A2").Locked());
  EXPECT_FALSE(sheet.Range("B2").Locked());
  EXPECT_FALSE(qor::State().EventsSuspended);
}

TEST_F(RecordModificationTest, ARowMatchingNoStoredRowEndsTheRunWithNothingWritten) {
  xl::Worksheet& sheet = AddressBook();
  for (long row : {2, 3, 4}) sheet.Cells(row, 3).SetValue("新");
  sheet.Cells(4, 1).SetValue(99);
  Select(sheet, "A1:D4");
  Modify();
  EXPECT_EQ(LastNotice(), "第4行没有对应的已保存数据\r数据未修改");
  EXPECT_EQ(Recipients(), (std::vector<std::string>{"人1", "人2", "人3", "人4", "人5"}));
  EXPECT_FALSE(qor::State().EventsSuspended);
}

TEST_F(RecordModificationTest, ASheetProtectedWithAPasswordIsRefusedWithNothingWritten) {
  xl::Worksheet& sheet = AddressBook();
  sheet.Cells(2, 3).SetValue("新");
  sheet.Protect("pw");
  Select(sheet, "A2:D3");
  Modify();
  EXPECT_EQ(LastNotice(), "操作未完成，请先查询，再修改数据");
  EXPECT_EQ(Recipients(), (std::vector<std::string>{"人1", "人2", "人3", "人4", "人5"}));
  EXPECT_TRUE(sheet.ProtectContents());
  EXPECT_FALSE(qor::State().EventsSuspended);
}

// A value a column of the table cannot hold is refused as the save refuses it, naming the record and
// the column; no row of the run is written.
TEST_F(RecordModificationTest, AnAddressValueItsColumnCannotHoldIsToldAsTheSaveTellsIt) {
  xl::Worksheet& sheet = AddressBook();
  const std::string tooLong(101, 'x');  // 收件人 holds 100 characters
  sheet.Cells(2, 3).SetValue("新");
  sheet.Cells(3, 3).SetValue(tooLong);
  Select(sheet, "A2:D3");
  Modify();
  ASSERT_FALSE(driver.MessageBoxes().empty());
  EXPECT_EQ(driver.MessageBoxes().back().request.prompt, "第2条记录的值【" + tooLong + "】不能存入【收件人】列，没有保存任何数据");
  EXPECT_EQ(Recipients(), (std::vector<std::string>{"人1", "人2", "人3", "人4", "人5"}));
  EXPECT_FALSE(qor::State().EventsSuspended);
}

// A row without 序号 that shows no stored entry is never saved: it is named, and the run writes
// nothing, also not the other row selected with it.
TEST_F(RecordModificationTest, AnAddressRowWithoutSerialIsNamedAndNothingWritten) {
  xl::Worksheet& sheet = AddressBook();
  sheet.Cells(2, 1).SetValue(vb::Variant());
  sheet.Cells(2, 3).SetValue("新");
  sheet.Cells(3, 3).SetValue("改");
  Select(sheet, "A2:D3");
  Modify();
  EXPECT_EQ(LastNotice(), "第2行没有对应的已保存数据\r数据未修改");
  EXPECT_EQ(Recipients(), (std::vector<std::string>{"人1", "人2", "人3", "人4", "人5"}));
}

TEST_F(RecordModificationTest, ARuleRowIsMatchedOnSerialTemplateAndKeyAndStoresAnEmptyCellAsEmptyText) {
  Sql(SystemDb(), "INSERT INTO 录入规则设置 VALUES (1, 'a.xltx', 'K', '项目', '$B$2', 'p.png', '记录')");
  Sql(SystemDb(), "INSERT INTO 录入规则设置 VALUES (1, 'a.xltx', 'L', '项目', '$B$2', 'p.png', '记录')");
  xl::Worksheet& sheet = Sheet("录入规则设置", {{"序号", "模板", "主键", "项目名称", "单元格地址", "图片路径", "备注"},
                                             {vb::Variant(1), "a.xltx", "K", "新项目", "$C$3", vb::Variant(), "记录"}});
  Select(sheet, "A2:G2");
  Modify();
  EXPECT_EQ(LastNotice(), "数据修改完成");
  EXPECT_EQ(RowsOf(SystemDb(), "SELECT 主键, 项目名称, 单元格地址, 图片路径 FROM 录入规则设置 ORDER BY 主键"),
            (std::vector<std::string>{"K|新项目|$C$3|", "L|项目|$B$2|p.png"}));
}

TEST_F(RecordModificationTest, ATemplateListRowIsMatchedOnItsThirdAndFourthCellsAndWritesOnlyTheSecond) {
  Sql(SystemDb(), "INSERT INTO 录入模板清单 (序号, 模板, 分组, 主键, 备注) VALUES (1, 'a.xltx', '组', 'K', '旧')");
  xl::Worksheet& sheet = Sheet("录入模板清单", {{"序号", "模板", "分组", "主键", "按分组", "备注"},
                                             {vb::Variant(), "b.xltx", "组", "K", vb::Variant(), "新"}});
  Select(sheet, "A2:F2");
  Modify();
  EXPECT_EQ(LastNotice(), "数据修改完成");
  EXPECT_EQ(RowsOf(SystemDb(), "SELECT 序号, 模板, 备注 FROM 录入模板清单"), std::vector<std::string>{"1|b.xltx|旧"});

  // A row whose match cells find nothing is the failure.
  sheet.Cells(2, 4).SetValue("x' or '1'='1");
  Modify();
  EXPECT_EQ(LastNotice(), "操作未完成，请先查询，再修改数据");
}

TEST_F(RecordModificationTest, RefusedSheetsWriteNothingAndKeepTheirProtection) {
  struct Case {
    std::string sheet;
    std::string notice;
    int style;
  };
  const std::vector<Case> cases = {
      {"看板", "【看板】请先删除，再添加数据进行修改", 0},
      {"动态下拉列表", "【动态下拉列表】请先删除，再添加数据进行修改", 0},
      {"收藏夹", "收藏夹请更新数据后执行保存操作完成修改", 64},
      {"目录清单", "数据由项目明细规则表自动生成，不能保存", 64},
      {"批量打印", "批量打印表不修改数据", 0},
  };
  for (const Case& c : cases) {
    xl::Worksheet& sheet = Sheet(c.sheet, {{"序号"}, {vb::Variant(1)}});
    Select(sheet, "A2");
    Modify();
    ASSERT_FALSE(driver.TimedBoxes().empty());
    EXPECT_EQ(driver.TimedBoxes().back().text, c.notice);
    EXPECT_EQ(driver.TimedBoxes().back().style, c.style) << c.sheet;
    EXPECT_FALSE(sheet.ProtectContents()) << c.sheet;
  }
}

}  // namespace
