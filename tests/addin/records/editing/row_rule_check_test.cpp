// The row check of a record sheet: which cells reach the tolerance check with which flags, the key of
// each row of a group's sheet from the column of the group's first input rule, and the messages for
// a missing template or an empty key cell.
#include <tuple>

#include "addin/records/editing/row_rule_check.h"
#include "addin/records/store/editing_calls.h"
#include "addin/records/store/item_detail_table.h"
#include "common/timed_msgbox.h"
#include "tests/addin/records/definitions_fixture.h"

namespace {

struct CheckedCell {
  long row;
  int column;
  std::string value;
  std::string flags;
  bool operator==(const CheckedCell&) const = default;
};
std::vector<CheckedCell> checked;
std::vector<std::string> ruleNumbers;  // the 序号 of the rule each checked cell was given

void RecordCheck(std::string entry, long row, int column, const vb::Variant& rule, const vb::Variant&,
                 const std::string& flags, const std::string&) {
  checked.push_back({row, column, entry, flags});
  ruleNumbers.push_back(qor::FieldText(qor::FieldAt(rule, 0, 0)));
}

class RowRuleCheckTest : public qortest::DefinitionsTest {
 protected:
  void SetUp() override {
    DefinitionsTest::SetUp();
    checked.clear();
    ruleNumbers.clear();
    qor::SetCellToleranceCheck(&RecordCheck);
    qor::State().ValidationOn = true;
    CreateItemDetailTable();
    AddItem(10001, "检验", "K1", "主键");
    AddItem(10002, "检验", "K1", "数字");
    AddItem(20001, "乙", "G1", "主键", true);
    AddItem(20002, "乙", "G1", "数字", true);
    sheet = &OpenSheet("乙记录");
    sheet->Activate();
  }
  void TearDown() override {
    qor::InstallRecordEditingCalls();
    DefinitionsTest::TearDown();
  }
  // A (row, column) block from 1 of texts.
  static vb::Variant Block(const std::vector<std::vector<std::string>>& rows) {
    vb::Array a(1, static_cast<long>(rows.size()), 1, static_cast<long>(rows.front().size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c) a(static_cast<long>(r + 1), static_cast<long>(c + 1)) = rows[r][c];
    return vb::Variant(std::move(a));
  }
  // The group's template and its first input rule.
  void GroupRule(const std::string& address) {
    AddTemplateRow("G1", "模板/乙.xltx");
    Sql(SystemDb(), "INSERT INTO 录入规则设置 (序号, 模板, 主键, 项目名称, 单元格地址, 备注) VALUES (1, '乙.xltx', '乙', '编号', ?, '记录1')",
        {address});
  }
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const auto& b : driver.TimedBoxes()) out.push_back(b.text);
    return out;
  }
  xl::Worksheet* sheet = nullptr;
};

TEST_F(RowRuleCheckTest, AKeySheetChecksItsItemColumnsWithoutPopUps) {
  qor::CheckRowsAgainstRules("乙记录", "K1", Block({{"A", "1.5", "x"}, {"B", "", "y"}}), "1101", qor::KeyRecordSheet);
  EXPECT_EQ(checked, (std::vector<CheckedCell>{{2, 1, "A", "0101"}, {2, 2, "1.5", "0101"}, {3, 1, "B", "0101"}}));
  checked.clear();
  qor::CheckRowsAgainstRules("乙记录", "K1", Block({{"A", "2"}}), "0111", qor::KeyDirectRecordSheet);
  EXPECT_EQ(checked.front().flags, "0111");
  checked.clear();
  qor::CheckRowsAgainstRules("乙记录", "K1", Block({{"A", "2"}}), "1111", qor::KeyInputSheet);
  EXPECT_TRUE(checked.empty());
}

TEST_F(RowRuleCheckTest, AGroupRowWithoutKeyIsNamedAndEndsTheCheck) {
  GroupRule("$B$5:$B$20");
  // Sheet rows 2 to 9; column B holds each row's key, B7 is empty.
  qor::CheckRowsAgainstRules("乙记录", "G1",
                             Block({{"", "G1", "1"}, {"", "G1", "2"}, {"", "K1", "3"}, {"", "G1", "4"}, {"", "G1", "5"},
                                    {"", "", "6"}, {"", "G1", "7"}, {"", "G1", "8"}}),
                             "0111", qor::GroupRecordSheet);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"请设置第7行，【B】列,无值"});
  long lastRow = 0;
  for (const CheckedCell& c : checked) lastRow = std::max(lastRow, c.row);
  EXPECT_EQ(lastRow, 6);
  // Row 4 is checked against the items of K1, its own key.
  EXPECT_NE(std::find(checked.begin(), checked.end(), CheckedCell{4, 2, "K1", "0111"}), checked.end());
}

TEST_F(RowRuleCheckTest, EachCellIsGivenTheRuleOfItsItemAndEachGroupRowThatOfItsOwnKey) {
  qor::CheckRowsAgainstRules("乙记录", "K1", Block({{"A", "1"}, {"B", "2"}}), "0111", qor::KeyRecordSheet);
  EXPECT_EQ(ruleNumbers, (std::vector<std::string>{"10001", "10002", "10001", "10002"}));
  ruleNumbers.clear();
  GroupRule("$B$5:$B$20");
  qor::CheckRowsAgainstRules("乙记录", "G1", Block({{"", "G1"}, {"", "K1"}, {"", "G1"}, {"", "K1"}}), "0111",
                             qor::GroupRecordSheet);
  EXPECT_EQ(ruleNumbers, (std::vector<std::string>{"20002", "10002", "20002", "10002"}));
}

TEST_F(RowRuleCheckTest, AKeyColumnBeyondZIsNamedByItsLetters) {
  GroupRule("$AB$5:$AB$20");
  std::vector<std::string> row(28, "G1");
  row[27] = "";
  qor::CheckRowsAgainstRules("乙记录", "G1", Block({row}), "0111", qor::GroupDirectRecordSheet);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"请设置第2行，【AB】列,无值"});
}

TEST_F(RowRuleCheckTest, ASingleCellRuleTakesTheKeyLeftOfIt) {
  GroupRule("$C$3");
  sheet->Range("C1").SetValue(vb::Variant("零件"));
  // Sheet row 3 (block row 2) column B holds the key of every row.
  qor::CheckRowsAgainstRules("乙记录", "G1", Block({{"", "x", "1"}, {"", "G1", "2"}, {"", "y", "3"}}), "0111",
                             qor::GroupRecordSheet);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_NE(std::find(checked.begin(), checked.end(), CheckedCell{4, 2, "y", "0111"}), checked.end());

  checked.clear();
  qor::CheckRowsAgainstRules("乙记录", "G1", Block({{"", "x", "1"}, {"", "", "2"}}), "0111", qor::GroupRecordSheet);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"请设置第2行，【零件】列,无值"});
  EXPECT_TRUE(checked.empty());
}

TEST_F(RowRuleCheckTest, TheSwitchStopsOnlyTheCellChecks) {
  qor::State().ValidationOn = false;
  qor::CheckRowsAgainstRules("乙记录", "K1", Block({{"A", "1"}}), "0111", qor::KeyRecordSheet);
  EXPECT_TRUE(checked.empty());
  // No template for the group's key: the message comes all the same.
  qor::CheckRowsAgainstRules("乙记录", "G1", Block({{"A", "1"}}), "0111", qor::GroupRecordSheet);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"不支持该工作表保存数据"});
  GroupRule("$B$5:$B$20");
  qor::CheckRowsAgainstRules("乙记录", "G1", Block({{"", ""}}), "0111", qor::GroupRecordSheet);
  EXPECT_EQ(Boxes().back(), "请设置第2行，【B】列,无值");
  EXPECT_TRUE(checked.empty());
}

}  // namespace
