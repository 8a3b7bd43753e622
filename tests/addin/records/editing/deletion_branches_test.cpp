// 删除 on the personal, list and rule sheets and on group record sheets: the columns each branch
// compares, and which database it deletes from on either side of network mode.
#include "addin/records/editing/record_deletion.h"
#include "addin/records/store/record_tables.h"
#include "addin/records/store/table_creation.h"
#include "tests/addin/records/editing/record_edit_fixture.h"
#include "tests/addin/records/network_copy.h"

namespace {

using V = vb::Variant;

// A table of the system database: its creation (nothing when the seed has it), its stored rows
// and the row whose sheet row is selected (counted from 0 in stored order).
struct TableCase {
  std::string table;
  std::string create;
  std::vector<std::string> inserts;
  long selected;
  std::vector<std::string> remaining;  // the stored rows afterwards, as Remaining reads them
};

class DeletionBranchesTest : public qortest::RecordEditTest {
 protected:
  void Delete() {
    driver.QueueAnswer(forms::vbYes);
    std::int16_t code = 4;
    std::string name = book->ActiveSheet()->Name();
    qor::DeleteRecords(code, name);
  }
  // The table on a sheet of its name as opening it leaves it: its column names, then its rows.
  xl::Worksheet& TableSheet(const std::string& database, const std::string& table) {
    CloseSheet(table);
    std::vector<std::vector<V>> rows(1);
    db::Connection cn(qor::ConnectionString(database));
    db::Recordset rs = cn.Open("SELECT * FROM \"" + table + "\" ORDER BY rowid");
    for (int f = 0; f < rs.FieldCount(); ++f) rows[0].push_back(rs.Fields(f).name);
    for (; !rs.Eof(); rs.MoveNext()) {
      rows.emplace_back();
      for (int f = 0; f < rs.FieldCount(); ++f) rows.back().push_back(rs.Value(f).IsNull() ? V() : rs.Value(f));
    }
    return Sheet(table, rows);
  }
  std::vector<std::string> Remaining(const std::string& database, const std::string& table) {
    return RowsOf(database, "SELECT * FROM \"" + table + "\" ORDER BY rowid");
  }
  void Prepare(const TableCase& c) {
    if (!c.create.empty()) Sql(SystemDb(), c.create);
    for (const std::string& insert : c.inserts) Sql(SystemDb(), insert);
  }
  // Deletes the selected row of the case on its sheet, made from database.
  void DeleteSelected(const std::string& database, const TableCase& c) {
    xl::Worksheet& sheet = TableSheet(database, c.table);
    Select(sheet, "A" + std::to_string(c.selected + 2));
    Delete();
  }

  // 看板 rows: 序号 first, 工作薄 and 工作表 in columns 20 and 21, the rest empty.
  static std::string KanbanRow(int serial, const std::string& book, const std::string& sheet) {
    return "INSERT INTO 看板 (序号, 工作薄, 工作表) VALUES (" + std::to_string(serial) + ", '" + book + "', '" + sheet + "')";
  }
  static std::string KanbanTable() {
    std::string sql = "CREATE TABLE 看板 (序号 INTEGER";
    for (const char* name : {"滚动行", "标题行", "间隔秒", "标题1", "标题2", "标题3", "日期时间1", "日期时间2", "星期", "页码",
                             "标题显示设置", "跑马灯滚动", "跑马灯宽", "跑马灯速度", "跑马灯内容", "状态栏底部高",
                             "状态栏顶部高", "状态栏背景色图片", "工作薄", "工作表", "路径"})
      sql += std::string(", ") + name + " VARCHAR(100)";
    return sql + ")";
  }
  static std::string KanbanKey(const std::string& row) {
    // 序号, then 工作薄 and 工作表 of a stored 看板 row.
    std::vector<std::string> fields;
    std::size_t at = 0;
    for (std::size_t next; (next = row.find('|', at)) != std::string::npos; at = next + 1) fields.push_back(row.substr(at, next - at));
    fields.push_back(row.substr(at));
    return fields[0] + " " + fields[19] + " " + fields[20];
  }

  // Each branch keeps a row that differs from the selected one in one compared column only, so a
  // branch that compares a column too few deletes it too, one that compares the wrong column
  // deletes nothing.
  std::vector<TableCase> Cases() {
    const std::string favourite = "INSERT INTO 收藏夹 VALUES ";
    const std::string list = "INSERT INTO 动态下拉列表 (要填写工作表, 要填写区域, 数据来源) VALUES ";
    auto rules = [](const std::string& table) {
      const std::string insert = "INSERT INTO " + table + " (序号, 模板, 主键, 项目名称) VALUES ";
      return TableCase{table, "", {insert + "(1, 't', 'k', '选中')", insert + "(1, 't', 'm', '主键不同')",
                                   insert + "(1, 'u', 'k', '模板不同')", insert + "(2, 't', 'k', '序号不同')"},
                       0, {"1|t|m|主键不同|<null>|<null>|<null>", "1|u|k|模板不同|<null>|<null>|<null>",
                           "2|t|k|序号不同|<null>|<null>|<null>"}};
    };
    return {
        {"收藏夹", "", {favourite + "('g', 't', 'p')", favourite + "('h', 't', 'p')", favourite + "('g', 'u', 'p')",
                        favourite + "('g', 't', 'q')"},
         0, {"h|t|p", "g|u|p", "g|t|q"}},
        // Matched on sheet and area, not on 序号: a second definition of the same area goes too.
        {"动态下拉列表", "", {list + "('S1', 'A1:A5', '甲')", list + "('S1', 'B1:B5', '乙')", list + "('S2', 'A1:A5', '丙')",
                             list + "('S1', 'A1:A5', '丁')"},
         0, {"2|<null>|S1|B1:B5|乙|<null>|<null>|<null>", "3|<null>|S2|A1:A5|丙|<null>|<null>|<null>"}},
        rules("录入规则设置"),
        rules("输出规则设置"),
    };
  }
};

TEST_F(DeletionBranchesTest, EachSheetComparesItsOwnColumns) {
  for (const TableCase& c : Cases()) {
    Prepare(c);
    DeleteSelected(SystemDb(), c);
    EXPECT_EQ(LastNotice(), "数据已删除") << c.table;
    EXPECT_EQ(Remaining(SystemDb(), c.table), c.remaining) << c.table;
    EXPECT_FALSE(qor::State().EventsSuspended) << c.table;
  }
}

TEST_F(DeletionBranchesTest, AKanbanPageIsMatchedOnWorkbookAndSheetNotOnItsSerial) {
  Sql(SystemDb(), KanbanTable());
  for (const std::string& insert : {KanbanRow(1, "b.xlsx", "S1"), KanbanRow(2, "b.xlsx", "S2"), KanbanRow(3, "c.xlsx", "S2"),
                                    KanbanRow(4, "b.xlsx", "S2")})
    Sql(SystemDb(), insert);
  xl::Worksheet& sheet = TableSheet(SystemDb(), "看板");
  Select(sheet, "A3");  // 序号 2: b.xlsx, S2
  Delete();
  EXPECT_EQ(LastNotice(), "数据已删除");
  std::vector<std::string> keys;
  for (const std::string& row : Remaining(SystemDb(), "看板")) keys.push_back(KanbanKey(row));
  EXPECT_EQ(keys, (std::vector<std::string>{"1 b.xlsx S1", "3 c.xlsx S2"}));
  // The sheet loses the selected row only; a row without 序号 is not deleted.
  EXPECT_EQ(Column(sheet, 1, 4), (std::vector<std::string>{"1", "3", "4"}));
}

TEST_F(DeletionBranchesTest, InNetworkModePersonalSheetsDeleteFromTheProgramFolderAndSharedOnesFromTheDataFolder) {
  Sql(SystemDb(), KanbanTable());
  Sql(SystemDb(), KanbanRow(1, "b.xlsx", "S1"));
  Sql(SystemDb(), "INSERT INTO 通讯录 (分组, 收件人, 收件人邮箱) VALUES ('组', '人', '')");
  std::vector<TableCase> cases = Cases();
  for (const TableCase& c : cases) Prepare(c);
  const std::string local = SystemDb();
  const std::string network = qortest::SwitchToNetworkCopy(machine, "111111");
  ASSERT_EQ(qor::GetSystemDatabasePath(), network);

  struct Side {
    std::string table;
    bool fromProgramFolder;
  };
  const Side sides[] = {{"看板", true}, {"通讯录", true}, {"收藏夹", true}, {"动态下拉列表", false},
                        {"录入规则设置", false}, {"输出规则设置", false}};
  for (const Side& side : sides) {
    const std::string& from = side.fromProgramFolder ? local : network;
    const std::string& other = side.fromProgramFolder ? network : local;
    const std::vector<std::string> before = Remaining(from, side.table);
    ASSERT_FALSE(before.empty()) << side.table;
    xl::Worksheet& sheet = TableSheet(from, side.table);
    Select(sheet, "A2");
    Delete();
    EXPECT_EQ(LastNotice(), "数据已删除") << side.table;
    EXPECT_LT(Remaining(from, side.table).size(), before.size()) << side.table;
    EXPECT_EQ(Remaining(other, side.table), before) << side.table << ": the other copy was changed";
  }
}

// A group record sheet: the table is the group's, the key column that of the group's first key
// (by 序号), and the rows are deleted from the record database only.
TEST_F(DeletionBranchesTest, AGroupRecordSheetIsMatchedOnTheKeyColumnOfTheGroupsFirstKey) {
  CreateItemDetailTable();
  // The first key 轴 has its key item second; the later key 套 has it first.
  AddItem(60001, "组A", "轴", "文本", true);
  AddItem(60002, "组A", "轴", "主键", true);
  AddItem(60003, "组A", "套", "主键", true);
  AddItem(60004, "组A", "套", "文本", true);
  const auto layout = qor::RecordTableLayoutOf(qor::ReadItemRows(SystemDb(), "轴"));
  ASSERT_TRUE(qor::CreateTableInTransaction(RecordDb(), "组A", layout.columns, layout.primaryKey, false));
  for (const char* k : {"a", "b", "c"}) Sql(RecordDb(), "INSERT INTO 组A VALUES ('同名', ?)", {std::string(k)});
  AddTemplateRow("轴", "轴.xltx");
  AddInputRule("组A");
  OpenSheet("组A");
  xl::Worksheet& sheet = Sheet("组A记录", {{"名称", "编号"}, {"同名", "a"}, {"同名", "b"}, {"同名", "c"}});
  const std::vector<std::string> system = Remaining(SystemDb(), "项目明细规则");
  Select(sheet, "A3:B3");
  Delete();
  EXPECT_EQ(LastNotice(), "数据已删除");
  EXPECT_EQ(RowsOf(RecordDb(), "SELECT 主键1 FROM 组A ORDER BY rowid"), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(Column(sheet, 2, 3), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(Remaining(SystemDb(), "项目明细规则"), system);
  EXPECT_TRUE(sheet.ProtectContents());
  EXPECT_TRUE(sheet.Range("B2").Locked());
  EXPECT_FALSE(sheet.Range("A2").Locked());
}

}  // namespace
