// The save of a key's input sheet onto its record sheet and into Data.db.
#include "addin/records/store/key_input_save.h"

#include "platform/xl/model/range_format.h"
#include "tests/addin/records/record_save_fixture.h"

namespace {

using qortest::RecordSaveTest;

class KeyInputSaveTest : public RecordSaveTest {
 protected:
  void SetUp() override {
    RecordSaveTest::SetUp();
    Sql("INSERT INTO 录入模板清单 VALUES (1, '零件A.xltx', '质检', '零件A', 0, '');");
    input = &AddSheet(kKey);
    records = &AddSheet(std::string(kKey) + "记录");
    Fill(*records, 1, {{"编号", "长度", "日期"}});
  }
  // Input rules of 零件A, in order: (address, tag).
  void Rules(const std::vector<std::pair<std::string, std::string>>& rules) {
    Sql("DELETE FROM 录入规则设置;");
    int n = 0;
    for (const auto& [address, tag] : rules)
      Sql("INSERT INTO 录入规则设置 VALUES (" + std::to_string(++n) + ", '零件A.xltx', '零件A', '', '" + address +
          "', '', '" + tag + "');");
  }
  void Save(std::string name = kKey) {
    qor::SheetKind kind = qor::KeyInputSheet;
    qor::SaveKeyInputSheet(name, Base(), kind);
  }
  xl::Worksheet* input = nullptr;
  xl::Worksheet* records = nullptr;
};

TEST_F(KeyInputSaveTest, RecordCountFollowsTheFirstRecordAreaOfSeveralCells) {
  struct Case {
    const char* key;
    std::string area;
    std::vector<std::pair<std::string, double>> cells;
    size_t records;
  };
  const std::vector<Case> cases = {
      {"K1", "$C$5:$C$14", {{"C5", 10}, {"C6", 10}, {"C7", 10}}, 3},
      {"K2", "$C$5:$C$14", {{"C5", 10}, {"C6", 10}, {"C7", 10}, {"C14", 10}}, 10},
      {"K3", "$C$5:$C$14", {}, 1},
      {"K4", "$C$3:$L$3", {{"C3", 10}, {"D3", 10}, {"E3", 10}}, 3},
      {"K5", "$C$3:$L$3", {{"C3", 10}, {"M3", 1}}, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    input->Cells().ClearContents();
    input->Range("B1").SetValue(vb::Variant(c.key));
    for (const auto& [cell, value] : c.cells) input->Range(cell).SetValue(vb::Variant(value));
    Rules({{"$B$1", "记录1"}, {"$B$2", "标题1"}, {c.area, "记录2"}});
    Save();
    EXPECT_EQ(DataRows(std::string("SELECT 主键0 FROM 零件A WHERE 主键0 LIKE '") + c.key + "-%'").size(), c.records);
  }
  // Every record took the one key cell followed by its number.
  EXPECT_EQ(Cell(*records, "A2"), "K1-1");
  EXPECT_EQ(Cell(*records, "A4"), "K1-3");
  EXPECT_FALSE(qor::State().EventsSuspended);
  EXPECT_TRUE(app.ScreenUpdating());
}

TEST_F(KeyInputSaveTest, RecordRoadAppendsMarksStoresAndQueuesAlerts) {
  AlertMails(true);
  qor::State().ValidationOn = true;
  Rules({{"$A$5:$A$7", "记录1"}, {"$B$5:$B$7", "记录2"}});
  Fill(*input, 5, {{"A-01", 10.1}, {"A-02", 10.8}, {"A-03", 9.9}});
  Fill(*records, 2, {{"A-00", 10, ""}});
  Save(std::string(kKey) + "记录");  // the record sheet's name leads to the key too

  EXPECT_EQ(Cell(*records, "A3"), "A-01");
  EXPECT_EQ(Cell(*records, "B4"), "10.8");
  EXPECT_EQ(records->Range("B4").Interior().Color(), 255);  // above the deviation: the first alert colour
  EXPECT_TRUE(records->Range("B4").Comment().has_value());
  EXPECT_FALSE(records->Range("B3").Comment().has_value());
  EXPECT_TRUE(driver.TimedBoxes().empty());  // no pop-up during a save
  EXPECT_EQ(DataRows("SELECT 主键0, 数字1 FROM 零件A"), (std::vector<std::string>{"A-01|10.1", "A-02|10.8", "A-03|9.9"}));
  EXPECT_EQ(Rows("SELECT 内容 FROM 发件箱"), (std::vector<std::string>{"编号：A-02，序号(2)要求：长度，实际：10.8"}));

  // Saved again: the stored keys are skipped with their notice and not shown again, a new one is
  // added below the records, and the save tells that not every record was stored.
  input->Range("A7").SetValue(vb::Variant("A-04"));
  Save();
  EXPECT_EQ(TimedTexts(), (std::vector<std::string>{"编号：A-01已录入", "编号：A-02已录入", "已保存1条记录，2条记录没有保存"}));
  EXPECT_EQ(DataRows("SELECT 主键0 FROM 零件A").size(), 4u);
  EXPECT_EQ(Cell(*records, "A6"), "A-04");
  EXPECT_EQ(Cell(*records, "A7"), "");
}

TEST_F(KeyInputSaveTest, MissingSheetsAndTemplateAreRefused) {
  Rules({{"$A$5", "记录1"}});
  records->SetName("别的");
  Save();
  input->SetName("其他");
  records->SetName(std::string(kKey) + "记录");
  Save();
  input->SetName(kKey);
  Sql("DELETE FROM 录入模板清单;");
  Save();
  EXPECT_EQ(TimedTexts(), (std::vector<std::string>{"没有打开【零件A记录】工作表，不能保存", "没有打开【零件A】工作表，不能保存",
                                                    "不支持该工作表保存数据"}));
  EXPECT_TRUE(DataRows("SELECT * FROM 零件A").empty());
}

// A 记录更多 block: each of its columns up to the last filled one is a record, its rows the key's
// multi-row items in order; one key cell gives every record its own key.
TEST_F(KeyInputSaveTest, ARecordBlockGivesARecordForEachOfItsFilledColumns) {
  Sql("UPDATE 项目明细规则 SET 多行 = -1 WHERE 序号 = 10002;");
  Rules({{"$A$1", "记录1"}, {"$B$3:$F$3", "记录更多"}});
  input->Range("A1").SetValue(vb::Variant("M"));
  Fill(*input, 3, {{"", 10.1, 10.2, 10.3}});
  Save();
  EXPECT_EQ(DataRows("SELECT 主键0, 数字1 FROM 零件A ORDER BY rowid"),
            (std::vector<std::string>{"M-1|10.1", "M-2|10.2", "M-3|10.3"}));
  EXPECT_EQ(Cell(*records, "A4") + "|" + Cell(*records, "B4"), "M-3|10.3");
  EXPECT_EQ(Cell(*records, "A5"), "");
}

// The records go onto the record sheet once stored: a record sheet protected by a password, which
// could not show them, stores nothing and says why.
TEST_F(KeyInputSaveTest, ARecordSheetProtectedByAPasswordStoresNothing) {
  Rules({{"$A$5", "记录1"}});
  input->Range("A5").SetValue(vb::Variant("A-01"));
  records->Protect("pw");
  Save();
  EXPECT_EQ(TimedTexts(), (std::vector<std::string>{"【零件A记录】工作表受保护，不能保存"}));
  EXPECT_TRUE(DataRows("SELECT * FROM 零件A").empty());
  EXPECT_FALSE(qor::State().EventsSuspended);
}

TEST_F(KeyInputSaveTest, CheckCellByRuleRowIgnoresColumnsOutsideTheRulesAndEmptyValues) {
  const vb::Variant rules = qor::QueryItemRuleRows(Base(), "", "项目明细规则", kKey);
  for (int column : {0, 4}) qor::CheckCellByRuleRow("99", 2, column, rules, vb::Variant(), "0011", "零件A记录", 0);
  qor::CheckCellByRuleRow("", 2, 2, rules, vb::Variant(), "0011", "零件A记录", 0);
  EXPECT_FALSE(records->Range("B2").Comment().has_value());
  EXPECT_FALSE(records->Range("D2").Comment().has_value());
  qor::CheckCellByRuleRow("99", 2, 2, rules, vb::Variant(), "0100", "零件A记录", 0);
  EXPECT_TRUE(records->Range("B2").Comment().has_value());
}

}  // namespace
