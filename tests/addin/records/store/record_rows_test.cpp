// Record rows written into the record tables of Data.db: new key values only, everything of one save
// in one transaction, and the saves of record sheets that feed the writer.
#include "addin/records/store/record_rows.h"

#include "tests/addin/records/record_save_fixture.h"

namespace {

using qortest::RecordSaveTest;
using RecordRowsTest = RecordSaveTest;

TEST_F(RecordRowsTest, StoredAndRepeatedKeysAreSkippedWithANoticeAndAnApostropheIsMatchedAsItIs) {
  vb::Variant first = Values({{"O'Neil", 10, vb::Variant::Date(46000)}});
  EXPECT_TRUE(qor::WriteRecordRows(first, kKey, false, qor::KeyRecordSheet));

  vb::Variant values = Values({{"O'Neil", 11, ""}, {"A-02", 10.2, ""}, {"", 9.9, ""}, {"A-02", 9.8, ""}, {"A-03", "", ""}});
  EXPECT_TRUE(qor::WriteRecordRows(values, kKey, false, qor::KeyRecordSheet));
  EXPECT_EQ(DataRows("SELECT * FROM 零件A ORDER BY rowid"),
            (std::vector<std::string>{"O'Neil|10|2025/12/9", "A-02|10.2|<null>", "A-03|<null>|<null>"}));
  EXPECT_EQ(TimedTexts(), (std::vector<std::string>{"编号：O'Neil已录入", "编号：已录入", "编号：A-02已录入"}));
  EXPECT_EQ(driver.TimedBoxes().front().title, "忽略提示");
  // Blank cells of the caller's rows became empty texts.
  EXPECT_TRUE(values.AsArray()(5, 2).IsString());
}

// A row with nothing in it (a gap on a sheet) is no record: passed over, named by no notice, and
// told to the caller as not stored, like a row whose key is stored already.
TEST_F(RecordRowsTest, ABlankRowIsPassedOverWithoutANotice) {
  vb::Variant values = Values({{"B-01", 1, ""}, {"", "", ""}, {"B-03", 3, ""}, {"B-01", 4, ""}});
  std::vector<bool> stored;
  EXPECT_TRUE(qor::WriteRecordRows(values, kKey, false, qor::KeyRecordSheet, &stored));
  EXPECT_EQ(DataRows("SELECT 主键0 FROM 零件A ORDER BY rowid"), (std::vector<std::string>{"B-01", "B-03"}));
  EXPECT_EQ(TimedTexts(), (std::vector<std::string>{"编号：B-01已录入"}));
  EXPECT_EQ(stored, (std::vector<bool>{true, false, true, false}));
}

TEST_F(RecordRowsTest, AKeyWithoutKeyItemAddsEveryRowRepeatedOnesToo) {
  Sql("DROP TABLE 项目明细规则;");
  ItemRows({"30001, '质检', 'C', '名称', '', '', '', '', '', '', '', '名称', '', 0, 0, '文本'"});
  MakeRecordTable("C");
  vb::Variant values = Values({{"x"}, {""}, {"x"}});
  EXPECT_TRUE(qor::WriteRecordRows(values, "C", false, qor::KeyRecordSheet));
  EXPECT_EQ(DataRows("SELECT * FROM C"), (std::vector<std::string>{"x", "x"}));
}

TEST_F(RecordRowsTest, RefusalsWriteNothing) {
  struct Case {
    const char* what;
    std::string name;
    vb::Variant values;
    std::string message;  // shown in a message box; empty: a timed notice is expected instead
    std::string notice;
  };
  const std::vector<Case> cases = {
      {"a column too few", kKey, Values({{"A-01", 10}}), "数据行不一致，要删除并重新生成记录表", ""},
      {"a key without record table", "", Values({{"x"}}), "未生成[D]工作表", ""},
      {"a value the typed column refuses in the last row", kKey,
       Values({{"A-01", 10, ""}, {"A-02", 10, ""}, {"A-03", "abc", ""}}),
       "第3条记录的值【abc】不能存入【数字1】列，没有保存任何数据", ""},
      {"a single empty cell", kKey, Values({{""}}), "", "没有数据需要保存"},
  };
  Sql("INSERT INTO 项目明细规则 VALUES (40001, '质检', 'D', '名称', '', '', '', '', '', '', '', '名称', '', 0, 0, '文本');");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t messages = MessageTexts().size(), notices = TimedTexts().size();
    vb::Variant values = c.values;
    EXPECT_FALSE(qor::WriteRecordRows(values, c.name.empty() ? "D" : c.name, false, qor::KeyRecordSheet));
    const std::vector<std::string> m = MessageTexts(), t = TimedTexts();
    EXPECT_EQ(std::vector<std::string>(m.begin() + messages, m.end()),
              c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    EXPECT_EQ(std::vector<std::string>(t.begin() + notices, t.end()),
              c.notice.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.notice});
    EXPECT_TRUE(DataRows("SELECT * FROM 零件A").empty());
  }
}

TEST_F(RecordRowsTest, KeyDirectSheetSavesColumnARowsShowsHiddenRowsAndQueuesAlerts) {
  AlertMails(true);
  EXPECT_EQ(Cell(AddSheet("Other"), "A1"), "");
  qor::SaveKeyDirectRecordSheet(kKey, qor::KeyDirectRecordSheet);
  EXPECT_EQ(TimedTexts(), (std::vector<std::string>{"没有打开【零件A】工作表，不能保存"}));

  xl::Worksheet& sheet = AddSheet(kKey);
  Fill(sheet, 1, {{"编号", "长度", "日期"}, {"A-01", 10.8, ""}, {"", 10, ""}, {"A-03", 10, ""}});
  sheet.Rows(4).SetHidden(true);
  sheet.Cells(9, 2).SetValue(vb::Variant(1));  // below the last filled cell of column A: not saved
  qor::SaveKeyDirectRecordSheet(kKey, qor::KeyDirectRecordSheet);
  EXPECT_EQ(DataRows("SELECT 主键0 FROM 零件A"), (std::vector<std::string>{"A-01", "A-03"}));
  EXPECT_FALSE(sheet.IsRowHidden(4));
  EXPECT_EQ(Rows("SELECT 内容 FROM 发件箱"), (std::vector<std::string>{"编号：A-01，序号(2)要求：长度，实际：10.8"}));
  EXPECT_TRUE(app.ScreenUpdating());

  // With the record sheet open the key's own sheet is not saved.
  Fill(sheet, 5, {{"A-05", 10, ""}});
  AddSheet(std::string(kKey) + "记录");
  qor::SaveKeyDirectRecordSheet(kKey, qor::KeyDirectRecordSheet);
  EXPECT_EQ(DataRows("SELECT 主键0 FROM 零件A").size(), 2u);
}

TEST_F(RecordRowsTest, GroupRecordSheetsNeedBothSheetsAndUseTheGroupsFirstKey) {
  Sql("DROP TABLE 项目明细规则;");
  ItemRows({"50001, '组G', 'P1', '编号', '', '', '', '', '', '', '', '编号', '', 0, -1, '主键'",
            "50002, '组G', 'P1', '值', '', '', '', '', '', '', '', '值', '', 0, -1, '文本'"});
  MakeRecordTable("P1");
  {
    db::Connection cn(qor::ConnectionString(Data()));
    cn.Execute("ALTER TABLE P1 RENAME TO 组G");
  }
  xl::Worksheet& records = AddSheet("组G记录");
  Fill(records, 1, {{"编号", "值"}, {"g1", "a"}, {"g2", "b"}});
  // The result tells the save dispatcher whether to report the save: only a written save counts.
  EXPECT_FALSE(qor::SaveGroupRecordSheet("组G", qor::GroupRecordSheet));
  EXPECT_EQ(TimedTexts(), (std::vector<std::string>{"没有打开【组G】工作表，不能保存"}));
  EXPECT_TRUE(DataRows("SELECT * FROM 组G").empty());

  AddSheet("组G");
  EXPECT_TRUE(qor::SaveGroupRecordSheet("组G", qor::GroupRecordSheet));
  EXPECT_EQ(DataRows("SELECT * FROM 组G"), (std::vector<std::string>{"g1|a", "g2|b"}));
}

TEST_F(RecordRowsTest, AKeyColumnWithoutPrimaryKeyIsLookedUpInsideTheSave) {
  Sql("INSERT INTO 项目明细规则 VALUES (60001, '质检', 'E', '编号', '', '', '', '', '', '', '', '编号', '', 0, 0, '主键');");
  {
    db::Connection cn(qor::ConnectionString(Data()));
    cn.Execute("CREATE TABLE E (主键0 VARCHAR(255) COLLATE NOCASE)");
    cn.Execute("INSERT INTO E VALUES ('e1')");
  }
  vb::Variant values = Values({{"E1"}, {"e2"}, {"E2"}});
  EXPECT_TRUE(qor::WriteRecordRows(values, "E", false, qor::KeyRecordSheet));
  EXPECT_EQ(DataRows("SELECT * FROM E ORDER BY rowid"), (std::vector<std::string>{"e1", "e2"}));
  EXPECT_EQ(TimedTexts(), (std::vector<std::string>{"编号：E1已录入", "编号：E2已录入"}));
}

TEST_F(RecordRowsTest, ADatabaseFailureStoresNothingAndIsToldInTheSystemsOwnWords) {
  Sql("INSERT INTO 项目明细规则 VALUES (60001, '质检', 'F', '编号', '', '', '', '', '', '', '', '编号', '', 0, 0, '主键');"
      "INSERT INTO 项目明细规则 VALUES (60002, '质检', 'F', '值', '', '', '', '', '', '', '', '值', '', 0, 0, '数字');");
  {
    // A table that takes no row without a value: the engine refuses the blank cell of row 2.
    db::Connection cn(qor::ConnectionString(Data()));
    cn.Execute("CREATE TABLE F (主键0 VARCHAR(255) PRIMARY KEY, 数字1 REAL NOT NULL)");
  }
  vb::Variant values = Values({{"f1", 1}, {"f2", ""}});
  EXPECT_FALSE(qor::WriteRecordRows(values, "F", false, qor::KeyRecordSheet));
  EXPECT_TRUE(DataRows("SELECT * FROM F").empty());
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"数据保存失败，没有保存任何数据"});
}

}  // namespace
