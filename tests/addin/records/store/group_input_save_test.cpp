// The save of a group's input sheet: the group's first key stands for its items, the record count is
// the largest record area (an empty record among them passed over), and stored records are checked.
#include "addin/records/store/group_input_save.h"

#include "tests/addin/records/record_save_fixture.h"

namespace {

using qortest::RecordSaveTest;

class GroupInputSaveTest : public RecordSaveTest {
 protected:
  void SetUp() override {
    RecordSaveTest::SetUp();
    Sql("DROP TABLE 项目明细规则;");
    ItemRows({"50001, '组G', 'P1', '零件', '', '', '', '', '', '', '', '零件', '', 0, -1, '文本'",
              "50002, '组G', 'P1', '长度', '', '10', '0.5', '0.3', '-0.3', '-0.5', '', '长度', '', 0, -1, '数字'"});
    MakeRecordTable("P1");
    db::Connection cn(qor::ConnectionString(Data()));
    cn.Execute("ALTER TABLE P1 RENAME TO 组G");
    Sql("INSERT INTO 录入模板清单 VALUES (1, '/模板/组G.xltx', '组G', 'P1', -1, '');"
        "INSERT INTO 录入规则设置 VALUES (1, '组G.xltx', '组G', '零件', '$A$5:$A$14', '', '记录1');"
        "INSERT INTO 录入规则设置 VALUES (2, '组G.xltx', '组G', '长度', '$B$5:$B$12', '', '记录2');"
        "INSERT INTO 录入规则设置 VALUES (3, '组G.xltx', '组G', '标题', '$C$1', '', '标题1');");
    input = &AddSheet("组G");
    records = &AddSheet("组G记录");
    Fill(*records, 1, {{"零件", "长度"}});
  }
  void Save() {
    std::string name = "组G";
    qor::SheetKind kind = qor::GroupInputSheet;
    qor::SaveGroupInputSheet(name, kind);
  }
  // Saves two lengths (C5:C6) under a key area of one cell, with the stored records checked.
  void SaveWithOneKeyCell(const std::string& keyCell, const std::string& key) {
    qor::State().ValidationOn = true;
    Sql("UPDATE 录入规则设置 SET 单元格地址 = '" + keyCell + "' WHERE 序号 = 1;"
        "UPDATE 录入规则设置 SET 单元格地址 = '$C$5:$C$6' WHERE 序号 = 2;");
    input->Range(keyCell).SetValue(key);
    Fill(*input, 5, {{"", "", 10.1}, {"", "", 10.9}});
    Save();
  }
  xl::Worksheet* input = nullptr;
  xl::Worksheet* records = nullptr;
};

TEST_F(GroupInputSaveTest, EmptyCellsOfTheFirstAreaTakeNoRecordBelowThemOffAndStoredRecordsAreChecked) {
  qor::State().ValidationOn = true;
  Fill(*input, 5, {{"P1", 10.1}, {"P1", 10.9}, {"", 10}, {"", 10}, {"P1", 10}});
  Save();
  // Every filled row of the ten is a record, row 9 too (the group's items have no key item).
  EXPECT_EQ(DataRows("SELECT 文本0, 数字1 FROM 组G"),
            (std::vector<std::string>{"P1|10.1", "P1|10.9", "|10", "|10", "P1|10"}));
  EXPECT_EQ(Cell(*records, "A6"), "P1");
  EXPECT_EQ(Cell(*records, "A7"), "");
  EXPECT_EQ(records->Range("B3").Interior().Color(), 255);  // checked against the rules of key P1
  EXPECT_EQ(TimedTexts(), (std::vector<std::string>{"请设置第4行，【A】列的值"}));
  EXPECT_FALSE(qor::State().EventsSuspended);
}

TEST_F(GroupInputSaveTest, ASingleKeyCellNamesTheKeyOfEveryStoredRecord) {
  // The key stands in column B of the input sheet; its records' key column is A.
  SaveWithOneKeyCell("$B$2", "P1");
  EXPECT_EQ(DataRows("SELECT 文本0, 数字1 FROM 组G"), (std::vector<std::string>{"P1|10.1", "P1|10.9"}));
  EXPECT_EQ(records->Range("B3").Interior().Color(), 255);  // 10.9 checked against the rules of key P1
  EXPECT_TRUE(TimedTexts().empty());
}

TEST_F(GroupInputSaveTest, AnEmptySingleKeyCellIsNamedByTheRecordSheetsHeader) {
  SaveWithOneKeyCell("$A$2", "");
  // The empty key cell takes no record off.
  EXPECT_EQ(DataRows("SELECT 文本0, 数字1 FROM 组G"), (std::vector<std::string>{"|10.1", "|10.9"}));
  EXPECT_EQ(TimedTexts(), (std::vector<std::string>{"请设置第2行，【零件】列的值"}));
}

TEST_F(GroupInputSaveTest, WithoutValidationNothingIsMarkedAndMissingSheetsAreRefused) {
  Fill(*input, 5, {{"P1", 10.9}});
  Save();
  EXPECT_EQ(DataRows("SELECT 数字1 FROM 组G"), (std::vector<std::string>{"10.9"}));
  EXPECT_NE(records->Range("B2").Interior().Color(), 255);
  EXPECT_TRUE(TimedTexts().empty());

  records->SetName("别的");
  Save();
  EXPECT_EQ(TimedTexts(), (std::vector<std::string>{"没有打开【组G记录】工作表，不能保存"}));
}

}  // namespace
