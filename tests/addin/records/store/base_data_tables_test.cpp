// Base-data tables of group 多列基础数据: built from a key's item rows, filled from its sheet rows by
// key value or, without a key item, by whole content.
#include "addin/records/store/base_data_tables.h"
#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/sheet_values.h"
#include "tests/addin/records/definitions_fixture.h"

namespace {

using qortest::ColumnsOf;

// A (row, column) array from 1 of texts.
vb::Variant Values(const std::vector<std::vector<std::string>>& rows) {
  // Both dimensions run from 1, so rows[0][0] lands in a(1, 1). The width comes from the first
  // row, so every row needs that many texts, and an empty list throws in rows.at(0).
  vb::Array a(1, static_cast<long>(rows.size()), 1, static_cast<long>(rows.at(0).size()));
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c) a(static_cast<long>(r) + 1, static_cast<long>(c) + 1) = rows[r][c];
  return vb::Variant(std::make_shared<vb::Array>(std::move(a)));
}

class BaseDataTablesTest : public qortest::DefinitionsTest {
 protected:
  void SetUp() override {
    DefinitionsTest::SetUp();
    CreateItemDetailTable(false);
  }
  // Item rows of 项目明细规则 as the sheet holds them (16 columns, no custom columns): 序号, 分组,
  // 主键, …, 别名 in column 12, 备注 last.
  vb::Variant ItemSheet(const std::string& key, const std::vector<std::pair<std::string, std::string>>& aliasTypes) {
    // Nothing is stored here: the result is only the array that mode 1 of UpdateBaseDataTable
    // takes as its data. StoreItems is the counterpart that writes to the database.
    std::vector<std::vector<std::string>> rows;
    // The numbering starts at 30001 in each call, and the bad-name test expects this number at the
    // start of its notice.
    long n = 30001;
    for (const auto& [alias, type] : aliasTypes) {
      // Sixteen empty texts, with index i becoming sheet column i + 1: row[11] is column 12 and
      // row[15] column 16. Columns not set below stay empty.
      std::vector<std::string> row(16);
      row[0] = std::to_string(n++);
      row[1] = qor::kBaseDataGroup;
      row[2] = key;
      row[3] = alias;
      row[11] = alias;
      row[15] = type;
      rows.push_back(row);
    }
    return Values(rows);
  }
  // Writes the item rows straight into 项目明细规则. The mode 2 tests need this because their data array
  // holds values only and says nothing about aliases or key items.
  void StoreItems(const std::string& key, const std::vector<std::pair<std::string, std::string>>& aliasTypes) {
    long n = 30001;
    for (const auto& [alias, type] : aliasTypes)
      Sql(SystemDb(), "INSERT INTO 项目明细规则 (序号, 分组, 主键, 项目, 别名, 多行, 按分组, 备注) VALUES (?, ?, ?, ?, ?, 0, 0, ?)",
          {n++, qor::kBaseDataGroup, key, alias, alias, type});
  }
  long Stored(const std::string& table) { return Count(SystemDb(), "SELECT COUNT(*) FROM \"" + table + "\""); }
};

TEST_F(BaseDataTablesTest, BuildMakesTextColumnsWithTheFirstKeyItemAsPrimaryKey) {
  // The blanks around the key must not reach the table name, since the table is looked up as 材料.
  // Two items are marked 主键: the first, 代码, becomes the primary key, while 名称 stays an ordinary
  // column. Columns keep the item order, so the key column need not come first.
  vb::Variant data = ItemSheet(" 材料 ", {{"编号", "文本"}, {"代码", "主键"}, {"名称", "主键"}});
  ASSERT_TRUE(qor::UpdateBaseDataTable(1, data, ""));
  EXPECT_EQ(ColumnsOf(SystemDb(), "材料"),
            (std::vector<std::string>{"编号 adVarWChar 255", "代码 adVarWChar 255", "名称 adVarWChar 255"}));
  db::Connection cn(qor::ConnectionString(SystemDb()));
  EXPECT_EQ(db::Catalog(cn).PrimaryKey("材料"), std::vector<std::string>{"代码"});
}

TEST_F(BaseDataTablesTest, RebuildDropsTheOldTableAndItemRows) {
  StoreItems("材料", {{"旧", "主键"}});
  Sql(SystemDb(), "CREATE TABLE 材料 (旧 VARCHAR(255))");
  Sql(SystemDb(), "INSERT INTO 材料 VALUES ('x')");
  vb::Variant data = ItemSheet("材料", {{"代码", "主键"}, {"名称", "文本"}});
  ASSERT_TRUE(qor::UpdateBaseDataTable(1, data, ""));
  EXPECT_EQ(ColumnsOf(SystemDb(), "材料"), (std::vector<std::string>{"代码 adVarWChar 255", "名称 adVarWChar 255"}));
  EXPECT_EQ(Stored("材料"), 0);
  // The build removes the key's old item rows but does not store the new ones from the array, so
  // the count is 0 and not 2.
  EXPECT_EQ(Count(SystemDb(), "SELECT COUNT(*) FROM 项目明细规则 WHERE 主键 = '材料'"), 0);
}

TEST_F(BaseDataTablesTest, AFailedRebuildLeavesTheOldTableAndItemRows) {
  StoreItems("材料", {{"旧", "主键"}});
  Sql(SystemDb(), "CREATE TABLE 材料 (旧 VARCHAR(255))");
  Sql(SystemDb(), "INSERT INTO 材料 VALUES ('x')");
  // Two items with one 别名 cannot become one table.
  vb::Variant data = ItemSheet("材料", {{"代码", "主键"}, {"代码", "文本"}});
  EXPECT_FALSE(qor::UpdateBaseDataTable(1, data, ""));
  // Old column, old row and old item row must all survive together; a table without its item rows,
  // or the reverse, would be a half-done rebuild.
  EXPECT_EQ(ColumnsOf(SystemDb(), "材料"), std::vector<std::string>{"旧 adVarWChar 255"});
  EXPECT_EQ(Stored("材料"), 1);
  EXPECT_EQ(Count(SystemDb(), "SELECT COUNT(*) FROM 项目明细规则 WHERE 主键 = '材料'"), 1);
}

TEST_F(BaseDataTablesTest, BuildRefusesAnEmptyAliasOrABadNameAndChangesNothing) {
  StoreItems("材料", {{"旧", "主键"}});
  // The first item is valid and the second has no alias, so one bad row refuses the whole build.
  vb::Variant data = ItemSheet("材料", {{"代码", "主键"}, {"", "文本"}});
  EXPECT_FALSE(qor::UpdateBaseDataTable(1, data, ""));
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt, "别名列数据行不能为空");

  vb::Variant bad = ItemSheet("材.料", {{"代码", "主键"}});
  EXPECT_FALSE(qor::UpdateBaseDataTable(1, bad, ""));
  ASSERT_EQ(driver.TimedBoxes().size(), 1u);
  EXPECT_EQ(driver.TimedBoxes()[0].text, "30001名称不符合要求，修改名称再次添加");
  // The one row left is the 旧 item stored at the start, still there after both refusals.
  EXPECT_EQ(Count(SystemDb(), "SELECT COUNT(*) FROM 项目明细规则"), 1);
}

TEST_F(BaseDataTablesTest, AddRowsByKeyValueAnnouncesStoredAndEmptyKeys) {
  StoreItems("材料", {{"名称", "文本"}, {"代码", "主键"}});
  Sql(SystemDb(), "CREATE TABLE 材料 (名称 VARCHAR(255), 代码 VARCHAR(255) PRIMARY KEY)");
  Sql(SystemDb(), "INSERT INTO 材料 VALUES ('旧名', 'A1')");
  // The key is the second column here. A1 is stored already and keeps 旧名, B2 is added, the empty
  // key is skipped, and the second B2 meets the row added in this same call. That leaves two rows
  // and three notices, and the call still returns true.
  vb::Variant data = Values({{"新名", "A1"}, {"钢", "B2"}, {"铁", ""}, {"钢2", "B2"}});
  ASSERT_TRUE(qor::UpdateBaseDataTable(2, data, "材料"));
  EXPECT_EQ(Stored("材料"), 2);
  EXPECT_EQ(Count(SystemDb(), "SELECT COUNT(*) FROM 材料 WHERE 代码 = 'A1' AND 名称 = '旧名'"), 1);
  std::vector<std::string> notices;
  for (const auto& box : driver.TimedBoxes()) notices.push_back(box.text);
  EXPECT_EQ(notices, (std::vector<std::string>{"代码：A1已录入", "代码：已录入", "代码：B2已录入"}));
}

TEST_F(BaseDataTablesTest, AddRowsWithoutKeyItemStoresEachNewContentOnce) {
  StoreItems("颜色", {{"名称", "文本"}, {"色号", "文本"}});
  Sql(SystemDb(), "CREATE TABLE 颜色 (名称 VARCHAR(255), 色号 VARCHAR(255))");
  Sql(SystemDb(), "INSERT INTO 颜色 VALUES ('红', '1')");
  // Without a key item the whole row is compared: 红/1 is stored already, 蓝♂/2 goes in once, and
  // the row of empty texts is left out. The second call finds both contents and adds nothing, so
  // the count stays 2.
  vb::Variant data = Values({{"红", "1"}, {"蓝♂", "2"}, {"", ""}, {"蓝♂", "2"}});
  ASSERT_TRUE(qor::UpdateBaseDataTable(2, data, "颜色"));
  vb::Variant again = Values({{"红", "1"}, {"蓝♂", "2"}});
  ASSERT_TRUE(qor::UpdateBaseDataTable(2, again, "颜色"));
  EXPECT_EQ(Stored("颜色"), 2);
  EXPECT_EQ(Count(SystemDb(), "SELECT COUNT(*) FROM 颜色 WHERE 名称 = '蓝♂' AND 色号 = '2'"), 1);
}

TEST_F(BaseDataTablesTest, AddRowsWithAnotherColumnCountStoresNothing) {
  StoreItems("颜色", {{"名称", "文本"}, {"色号", "文本"}});
  Sql(SystemDb(), "CREATE TABLE 颜色 (名称 VARCHAR(255), 色号 VARCHAR(255))");
  // Three values against two item rows: the call is refused before any row is stored.
  vb::Variant data = Values({{"红", "1", "x"}});
  EXPECT_FALSE(qor::UpdateBaseDataTable(2, data, "颜色"));
  ASSERT_EQ(driver.TimedBoxes().size(), 1u);
  EXPECT_EQ(driver.TimedBoxes()[0].text, "数据列数不对，要删除并重新生成[颜色]表");
  EXPECT_EQ(Stored("颜色"), 0);
}

TEST_F(BaseDataTablesTest, AddRowsStoresNothingWhenARowIsRefusedAndSaysSo) {
  // The two types take the two ways of adding rows, by key value and by whole content; both must
  // store all rows or none.
  for (const std::string keyType : {"主键", "文本"}) {
    SCOPED_TRACE(keyType);
    Sql(SystemDb(), "DELETE FROM 项目明细规则");
    vb::Variant items = ItemSheet("材料", {{"代码", keyType}, {"名称", "文本"}});
    ASSERT_TRUE(qor::UpdateBaseDataTable(1, items, ""));
    // This has to follow the build, which deletes the item rows of the key.
    StoreItems("材料", {{"代码", keyType}, {"名称", "文本"}});
    // 300 characters do not fit the 255 of a built text column.
    const std::string tooLong(300, 'x');
    vb::Variant data = Values({{"A1", "钢"}, {"B2", tooLong}, {"C3", "铁"}});
    // The recorded boxes add up over both passes, so the check is against the count before the
    // call.
    const std::size_t messages = driver.MessageBoxes().size();
    EXPECT_FALSE(qor::UpdateBaseDataTable(2, data, "材料"));
    // A1 comes before the refused row and would fit by itself, so a count of 0 shows that it is
    // not kept either.
    EXPECT_EQ(Stored("材料"), 0);
    ASSERT_EQ(driver.MessageBoxes().size(), messages + 1);
    // Records are counted from 1, so the row of B2 is number 2, and the column is named by its
    // alias.
    EXPECT_EQ(driver.MessageBoxes().back().request.prompt, "第2条记录的值【" + tooLong + "】不能存入【名称】列，没有保存任何数据");
    EXPECT_EQ(driver.MessageBoxes().back().request.title, "出错提示");
  }
}

}  // namespace
