// 修改 on record, base-data and item-rule sheets: every column written by its item's data type in
// one change, the key column never, the refusals by sheet kind, and the end state of each kind.
#include "addin/records/editing/record_modification.h"

#include <tuple>

#include "addin/records/store/record_tables.h"
#include "addin/records/store/table_creation.h"
#include "tests/addin/records/editing/record_edit_fixture.h"

namespace {

using V = vb::Variant;

class RecordSheetModificationTest : public qortest::RecordEditTest {
 protected:
  void SetUp() override {
    RecordEditTest::SetUp();
    CreateItemDetailTable();
  }
  void Modify() {
    std::int16_t code = 4;
    std::string name = book->ActiveSheet()->Name();
    qor::ModifyRecords(code, name);
  }
  // Items of a key or group, one per type, and its record table in the record database.
  void DefineRecordTable(const std::string& group, const std::string& key, const std::string& table, bool byGroup) {
    long n = byGroup ? 60001 : 40001;
    for (const char* type : {"文本", "主键", "数字", "逻辑", "日期", "整数", "货币", "备注"}) AddItem(n++, group, key, type, byGroup);
    const auto layout = qor::RecordTableLayoutOf(qor::ReadItemRows(SystemDb(), key));
    ASSERT_TRUE(qor::CreateTableInTransaction(RecordDb(), table, layout.columns, layout.primaryKey, false));
    for (const char* k : {"a", "x' or '1'='1", "b"})
      Sql(RecordDb(), "INSERT INTO " + table + " VALUES ('名', ?, 1, -1, '2024-01-02', 5, 2, '旧')", {std::string(k)});
  }
  // The key's own sheet (a key without template) with its three stored rows.
  xl::Worksheet& KeySheet() {
    DefineRecordTable("检验", "垫片", "垫片", false);
    AddTemplateRow("垫片", V::Null());
    return Sheet("垫片", {{"名称", "编号", "长度", "合格", "日期", "件数", "金额", "说明"},
                          {"名", "a", V(1.0), V(true), "2024-01-02", V(5.0), V(2.0), "旧"},
                          {"名", "x' or '1'='1", V(1.0), V(true), "2024-01-02", V(5.0), V(2.0), "旧"},
                          {"名", "b", V(1.0), V(true), "2024-01-02", V(5.0), V(2.0), "旧"}});
  }
  std::vector<std::string> Stored(const std::string& table) {
    return RowsOf(RecordDb(), "SELECT * FROM " + table + " ORDER BY rowid");
  }
  std::string Date(const std::string& text) { return vb::CStr(vb::CDate(V(text))); }
};

TEST_F(RecordSheetModificationTest, AKeyRecordRowIsWrittenByItemTypesAndTheSheetLeftAsLoosened) {
  xl::Worksheet& sheet = KeySheet();
  const std::vector<V> row2 = {"新", "a", "12.5", "TRUE", V(), "12", "3.5", "改"};
  const std::vector<V> row3 = {"别", "x' or '1'='1", "7", "0", "2024-03-04", V(), V(), V()};
  for (std::size_t c = 0; c < row2.size(); ++c) {
    sheet.Cells(2, static_cast<long>(c) + 1).SetValue(row2[c]);
    sheet.Cells(3, static_cast<long>(c) + 1).SetValue(row3[c]);
  }
  sheet.Range("A2").SetLocked(true);
  Select(sheet, "A1:H3");
  Modify();
  EXPECT_EQ(LastNotice(), "数据修改完成");
  EXPECT_EQ(Stored("垫片"), (std::vector<std::string>{"新|a|12.5|True|<null>|12|3.5|改",
                                                     "别|x' or '1'='1|7|False|" + Date("2024-03-04") + "|<null>|<null>|",
                                                     "名|b|1|True|" + Date("2024-01-02") + "|5|2|旧"}));
  // A key's sheet keeps its locks and the loosened protection.
  EXPECT_FALSE(sheet.ProtectContents());
  EXPECT_TRUE(sheet.Range("A2").Locked());
  EXPECT_FALSE(qor::State().EventsSuspended);
}

TEST_F(RecordSheetModificationTest, AValueAColumnRefusesOrAnUnmatchedKeyWritesNothing) {
  xl::Worksheet& sheet = KeySheet();
  const std::vector<std::string> before = Stored("垫片");
  for (long r = 2; r <= 4; ++r) sheet.Cells(r, 1).SetValue("改");
  // A value a column refuses is told as the save tells it, naming the record and the column.
  const std::string tooLong(256, 'x');  // a 文本 column holds 255 characters
  for (const auto& [column, value, told] :
       {std::tuple{6L, std::string("abc"), std::string("第3条记录的值【abc】不能存入【整数5】列，没有保存任何数据")},
        std::tuple{3L, std::string("7kg"), std::string("第3条记录的值【7kg】不能存入【数字2】列，没有保存任何数据")},
        std::tuple{5L, std::string("第二天"), std::string("第3条记录的值【第二天】不能存入【日期4】列，没有保存任何数据")},
        std::tuple{4L, std::string("是"), std::string("第3条记录的值【是】不能存入【逻辑3】列，没有保存任何数据")},
        std::tuple{1L, tooLong, "第3条记录的值【" + tooLong + "】不能存入【文本0】列，没有保存任何数据"}}) {
    sheet.Cells(4, column).SetValue(V(value));
    Select(sheet, "A2:H4");
    Modify();
    ASSERT_FALSE(driver.MessageBoxes().empty());
    EXPECT_EQ(driver.MessageBoxes().back().request.prompt, told);
    EXPECT_EQ(driver.MessageBoxes().back().request.title, "出错提示");
    EXPECT_EQ(Stored("垫片"), before);
    EXPECT_FALSE(qor::State().EventsSuspended);
    sheet.Cells(4, column).SetValue(column == 1 ? V("改") : column == 5 ? V("2024-01-02") : V(column == 6 ? 5.0 : 1.0));
  }

  // An edited key cell matches no stored record (and the key column is never written).
  sheet.Cells(4, 2).SetValue("c");
  Modify();
  EXPECT_EQ(LastNotice(), "操作未完成，请先查询，再修改数据");
  EXPECT_EQ(Stored("垫片"), before);

  // A row whose key cell is empty is skipped.
  sheet.Cells(4, 2).SetValue(V());
  Modify();
  EXPECT_EQ(LastNotice(), "数据修改完成");
  EXPECT_EQ(RowsOf(RecordDb(), "SELECT 文本0 FROM 垫片 ORDER BY rowid"), (std::vector<std::string>{"改", "改", "名"}));
}

TEST_F(RecordSheetModificationTest, AGroupRecordSheetEndsWithItsKeyColumnLockedAndProtected) {
  DefineRecordTable("组A", "轴", "组A", true);
  AddTemplateRow("轴", "轴.xltx");
  AddInputRule("组A");
  OpenSheet("组A");
  xl::Worksheet& sheet = Sheet("组A记录", {{"名称", "编号", "长度", "合格", "日期", "件数", "金额", "说明"},
                                          {"新", "b", V(2.0), "true", V(), V(), V(), "改"}});
  Select(sheet, "A2:H2");
  Modify();
  EXPECT_EQ(LastNotice(), "数据修改完成");
  EXPECT_EQ(Stored("组A").back(), "新|b|2|True|<null>|<null>|<null>|改");
  EXPECT_TRUE(sheet.ProtectContents());
  EXPECT_TRUE(sheet.Range("B2").Locked());
  EXPECT_FALSE(sheet.Range("A2").Locked());
}

TEST_F(RecordSheetModificationTest, ABaseDataRowIsMatchedOnItsKeyAndEveryCellUnlockedAfterwards) {
  AddItem(10001, "多列基础数据", "物料", "文本");
  AddItem(10002, "多列基础数据", "物料", "主键");
  Sql(SystemDb(), "CREATE TABLE 物料 (名称 VARCHAR(50), 编号 VARCHAR(50), 单价 DOUBLE)");
  Sql(SystemDb(), "INSERT INTO 物料 VALUES ('旧', 'a', 1), ('旧', 'b', 2)");
  xl::Worksheet& sheet = Sheet("物料", {{"名称", "编号", "单价"}, {"新", "b", V()}});
  sheet.Range("A2").SetLocked(true);
  Select(sheet, "A2:C2");
  Modify();
  EXPECT_EQ(LastNotice(), "数据修改完成");
  EXPECT_EQ(RowsOf(SystemDb(), "SELECT * FROM 物料 ORDER BY rowid"), (std::vector<std::string>{"旧|a|1", "新|b|<null>"}));
  EXPECT_FALSE(sheet.Range("A2").Locked());
  EXPECT_FALSE(sheet.ProtectContents());
}

TEST_F(RecordSheetModificationTest, RefusalsByKindWriteNothing) {
  // 螺栓 has a template and input rules: its input sheet and record sheet; 垫圈 has no 主键 item.
  AddItem(30001, "检验", "螺栓", "主键");
  AddTemplateRow("螺栓", "螺栓.xltx");
  AddInputRule("螺栓");
  AddItem(50001, "检验", "垫圈", "文本");
  AddTemplateRow("垫圈", V::Null());
  Sql(RecordDb(), "CREATE TABLE 垫圈 (文本0 VARCHAR(100))");
  OpenSheet("螺栓记录");
  // 销 is a key whose records belong to its group (kind 8).
  AddItem(70001, "组B", "销", "主键", true);
  const std::string notShown = "1.没有设置规则\r2.没有打开对应录入或记录工作表\r3.本工作表不支持保存数据";
  struct Case {
    std::string sheet;
    std::string notice;
    long ms;
  };
  const std::vector<Case> cases = {{"螺栓", "请在【螺栓记录】表中查询后修改", 2500},
                                   {"垫圈", "没有设置主键，无法修改数据", 2500},
                                   {"随便", notShown, 5000},
                                   {"销", notShown, 5000}};
  for (const Case& c : cases) {
    xl::Worksheet& sheet = Sheet(c.sheet, {{"编号"}, {"a"}});
    qor::ClassifiedSheetCache() = qor::ClassifiedSheet{};
    Select(sheet, "A2");
    Modify();
    ASSERT_FALSE(driver.TimedBoxes().empty());
    EXPECT_EQ(driver.TimedBoxes().back().text, c.notice) << c.sheet;
    EXPECT_EQ(driver.TimedBoxes().back().milliseconds, c.ms) << c.sheet;
    EXPECT_FALSE(sheet.ProtectContents()) << c.sheet;
  }
}

TEST_F(RecordSheetModificationTest, WithoutTheModifyRightInNetworkModeNothingIsWritten) {
  xl::Worksheet& sheet = KeySheet();
  const std::vector<std::string> before = Stored("垫片");
  sheet.Cells(2, 1).SetValue("改");
  Select(sheet, "A2:H2");
  qor::GetSystemDatabasePath();
  qor::GetLocalSystemDatabasePath();
  qor::GetRecordDatabasePath();
  qor::RuntimeState().NetworkModeOn = true;
  qor::RuntimeState().DataFolderPath = qor::ProgramFolder();
  qor::RuntimeState().NetworkRights = "111101";
  Modify();
  EXPECT_EQ(LastNotice(), "权限限制，联网电脑无操作权限");
  EXPECT_EQ(Stored("垫片"), before);
}

}  // namespace
