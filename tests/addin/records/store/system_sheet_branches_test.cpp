// The record operation "保存" on system-table sheets, branch by branch: the blank cells of 看板, the
// list-setting sheets whose repeated rows are marked while the save goes on, the address book and
// the outbox, the answer to a missing table, the row count of a group stored by group, and the
// question before the item rows of a key whose table holds data already.
#include <set>

#include "addin/records/store/save_dispatcher.h"
#include "addin/records/store/table_on_sheet.h"
#include "tests/addin/records/definitions_fixture.h"
#include "tests/addin/records/store/save_sheet_fixture.h"

namespace {

using Rows2D = std::vector<std::vector<vb::Variant>>;

class SystemSheetBranchesTest : public qortest::SaveSheetTest {
 protected:
  // count item rows of a key, numbered from firstNumber; item 0 is its 主键, the others text, every
  // limit "/", each 别名 the item's name 项0, 项1, …
  void AddItems(long firstNumber, const std::string& group, const std::string& key, int count, bool byGroup) {
    std::string script;
    for (int i = 0; i < count; ++i) {
      const std::string item = "'项" + std::to_string(i) + "'";
      script += "INSERT INTO 项目明细规则 VALUES (" + std::to_string(firstNumber + i) + ", '" + group + "', '" + key +
                "', " + item + ", '', '', '/', '/', '/', '/', '', " + item + ", '', 0, " + (byGroup ? "-1" : "0") +
                ", '" + (i == 0 ? "主键" : "文本") + "');\n";
    }
    Sql(script);
  }
  // The stored item rows of a key as its sheet shows them.
  Rows2D StoredItemRows(const std::string& key) {
    db::Connection cn(qor::ConnectionString(Base()));
    Rows2D rows;
    for (db::Recordset rs = cn.Open("SELECT * FROM 项目明细规则 WHERE 主键 = ? ORDER BY 序号", {key}); !rs.Eof();
         rs.MoveNext()) {
      std::vector<vb::Variant> row;
      for (int f = 0; f < rs.FieldCount(); ++f) row.push_back(rs.Value(f).IsNull() ? vb::Variant("") : rs.Value(f));
      rows.push_back(std::move(row));
    }
    return rows;
  }
  long ItemCount(const std::string& key) {
    return static_cast<long>(Rows("SELECT 序号 FROM 项目明细规则 WHERE 主键 = '" + key + "'").size());
  }
  std::vector<std::string> ColumnNames(const std::string& table) {
    std::vector<std::string> names;
    const vb::Variant cols = qor::GetQueryColumns(Base(), "", table);
    for (long i = 0; cols.IsArray() && i <= cols.AsArray().UBound(2); ++i)
      names.push_back(vb::CStr(cols.AsArray()(0, i)));
    return names;
  }
  // The columns of a sheet row that are filled red.
  std::set<long> RedColumns(xl::Worksheet& s, long row, long columns) {
    std::set<long> red;
    for (long c = 1; c <= columns; ++c)
      if (s.Cells(row, c).Interior().Color() == 255) red.insert(c);
    return red;
  }
  void RemoveSheet(const std::string& name) {
    if (xl::Sheet* s = Book().FindSheet(name)) Book().RemoveSheet(*s);
  }
  std::vector<forms::TimedBoxRequest> TimedSince(std::size_t from) {
    return {driver.TimedBoxes().begin() + static_cast<long>(from), driver.TimedBoxes().end()};
  }
};

// A 看板 row with every column filled: 序号, 滚动行, 标题行, 间隔秒, 标题1-3, 日期时间1-2, 星期, 页码,
// 标题显示设置, 跑马灯滚动, 跑马灯宽, 跑马灯速度, 跑马灯内容, 状态栏底部高, 状态栏顶部高,
// 状态栏背景色图片, 工作薄, 工作表, 路径.
std::vector<vb::Variant> KanbanRow(const std::set<long>& blank) {
  std::vector<vb::Variant> row = {1,   "10", "1",   "5", "标题1", "标题2", "标题3", "日期1", "日期2",  "星期", "页码",
                                  "1", "1",  "800", "5", "通知",  "30",    "30",    "蓝",    "b.xlsx", "S1",   "/p"};
  for (long c : blank) row[static_cast<std::size_t>(c - 1)] = vb::Variant();
  return row;
}

TEST_F(SystemSheetBranchesTest, KanbanRequiredColumnsTurnRedAndTheOthersMayStayBlank) {
  struct Case {
    std::set<long> blank;
    std::set<long> red;  // none: the row is saved
  };
  const std::set<long> required = {2, 3, 4, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22};
  const std::vector<Case> cases = {
      {{2, 5}, {2}},                         // 滚动行 must be given, 标题1 may stay blank
      {{1, 5, 6, 7, 8, 9, 10, 11, 16}, {}},  // titles, date-times, weekday, page, marquee text
      {required, required},
  };
  for (const Case& c : cases) {
    RemoveSheet("看板");
    ASSERT_TRUE(qor::OpenTableOnSheet("看板"));
    Sql("DELETE FROM 看板;");
    xl::Worksheet& s = *dynamic_cast<xl::Worksheet*>(Book().FindSheet("看板"));
    Fill(s, 2, {KanbanRow(c.blank)});
    captions.clear();
    const std::size_t boxes = driver.TimedBoxes().size();
    qor::SaveSheetToDatabase(4, "看板");
    EXPECT_EQ(RedColumns(s, 2, 22), c.red);
    if (c.red.empty()) {
      EXPECT_TRUE(TimedSince(boxes).empty());
      EXPECT_EQ(Rows("SELECT 工作表, 标题1 FROM 看板"), std::vector<std::string>{"S1|"});
      ASSERT_FALSE(captions.empty());
      EXPECT_EQ(captions.back(), "         数据已保存");
    } else {
      EXPECT_EQ(TimedSince(boxes),
                (std::vector<forms::TimedBoxRequest>{{"数据区标色空格区域待录入", "保存提示", 64, 2500}}));
      EXPECT_EQ(Count("看板"), 0);
      EXPECT_TRUE(captions.empty());
    }
  }
}

TEST_F(SystemSheetBranchesTest, ListSettingSheetsMarkStoredAndRepeatedRowsAndStillSaveTheNewOnes) {
  struct Case {
    std::string sheet;
    forms::TimedBoxRequest notice;
  };
  const std::vector<Case> cases = {
      {"动态下拉列表", {"标红色为已录入数据，本次不保存", "提示", 0, 2500}},
      {"单列录入规则设置", {"标红色为已录入数据，本次不保存", "提示", 0, 2500}},
      {"单列录入基础数据", {"标红色为已录入数据，本次不保存", "提示", 0, 2500}},
      {"多列录入规则设置", {"标红色为重复数据，不保存", "提示", 64, 2500}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> names = ColumnNames(c.sheet);
    ASSERT_GT(names.size(), 3u) << c.sheet;
    // Row "s…" is stored already; row "n…" is new and stands twice on the sheet.
    auto row = [&](const std::string& prefix) {
      std::vector<std::string> texts = {""};
      for (std::size_t i = 2; i <= names.size(); ++i) texts.push_back(prefix + std::to_string(i));
      return std::vector<vb::Variant>(texts.begin(), texts.end());
    };
    std::string insert = "INSERT INTO " + c.sheet + " VALUES (1";
    for (std::size_t i = 2; i <= names.size(); ++i) insert += ", 's" + std::to_string(i) + "'";
    Sql(insert + ");");
    std::vector<vb::Variant> header(names.begin(), names.end());
    xl::Worksheet& s = Sheet(c.sheet, {header, row("s"), row("n"), row("n")});
    captions.clear();
    qor::SaveSheetToDatabase(4, c.sheet);
    EXPECT_EQ(driver.TimedBoxes().back(), c.notice) << c.sheet;
    EXPECT_EQ(Red(s, "A2"), 255) << c.sheet;
    EXPECT_NE(Red(s, "A3"), 255) << c.sheet;
    EXPECT_EQ(Red(s, "A4"), 255) << c.sheet;
    EXPECT_EQ(Cell(s, "A2"), "1") << c.sheet;  // the stored row it is
    EXPECT_EQ(Cell(s, "A3"), "2") << c.sheet;  // the 序号 the table gave it
    EXPECT_EQ(Cell(s, "A4"), "") << c.sheet;   // not stored again: row 3 is that entry
    // The save went on after the notice: the new row once, the stored row unchanged.
    EXPECT_EQ(Rows("SELECT " + names[2] + " FROM " + c.sheet + " ORDER BY rowid"),
              (std::vector<std::string>{"s3", "n3"}))
        << c.sheet;
    // The row added from the second column gets its 序号 from the table.
    EXPECT_EQ(Rows("SELECT 序号 FROM " + c.sheet + " ORDER BY rowid"), (std::vector<std::string>{"1", "2"}))
        << c.sheet;
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions.back(), "         数据已保存") << c.sheet;
  }
}

TEST_F(SystemSheetBranchesTest, AddressBookChecksStoredRowsAndTheOutboxOnlyItsOwn) {
  Sql("INSERT INTO 发件箱 VALUES (1, '李', '', '主题', '内容', '', 'false', '2026-01-01');");
  struct Case {
    std::string sheet;
    Rows2D rows;
    std::vector<std::string> numbers;  // column A of the rows after the check
    std::set<long> redRows;
    bool notice;  // "标红色为重复数据，不保存"
    long stored;
  };
  const std::vector<Case> cases = {
      // The repeated row is not stored again, and shows no 序号: the row it repeats is that entry.
      {"通讯录", {{"", "组", "张", "z@b.com"}, {"", "组", "张", "z@b.com"}}, {"1", ""}, {3}, true, 1},
      // A row equal to a stored mail that no other row shows is not marked: it is that mail and shows
      // its 序号 (not stored again); the new row is added and shows the 序号 the table gave it.
      {"发件箱",
       {{"", "李", "", "主题", "内容", "", "false", "2026-01-01"}, {"", "王", "", "主题2", "内容2", "", "", ""}},
       {"1", "2"},
       {},
       false,
       2},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> names = ColumnNames(c.sheet);
    Rows2D rows = {std::vector<vb::Variant>(names.begin(), names.end())};
    rows.insert(rows.end(), c.rows.begin(), c.rows.end());
    xl::Worksheet& s = Sheet(c.sheet, rows);
    // As the mail commands leave these sheets: column A locked, the sheet protected.
    s.Cells().SetLocked(false);
    s.Range("A:A").SetLocked(true);
    s.Protect("");
    const std::size_t boxes = driver.TimedBoxes().size();
    qor::SaveSheetToDatabase(4, c.sheet);
    for (long r = 2; r <= static_cast<long>(rows.size()); ++r) {
      EXPECT_EQ(Red(s, "B" + std::to_string(r)) == 255, c.redRows.contains(r)) << c.sheet << " row " << r;
      EXPECT_EQ(Cell(s, "A" + std::to_string(r)), c.numbers[static_cast<std::size_t>(r - 2)]) << c.sheet;
    }
    const std::vector<forms::TimedBoxRequest> expected =
        c.notice ? std::vector<forms::TimedBoxRequest>{{"标红色为重复数据，不保存", "提示", 64, 2500}}
                 : std::vector<forms::TimedBoxRequest>{};
    EXPECT_EQ(TimedSince(boxes), expected) << c.sheet;
    EXPECT_EQ(Count(c.sheet), c.stored) << c.sheet;
    // Protected again with column A locked after a failed check; left open after a passed one.
    EXPECT_EQ(s.ProtectContents(), c.notice) << c.sheet;
  }
}

TEST_F(SystemSheetBranchesTest, AMissingTableIsAnsweredByItsBranch) {
  struct Case {
    std::string sheet;
    std::int16_t mode;
    std::string notice;  // empty: the save ends without a word
    int style;
  };
  const std::string reinstall = "保持程序完整，请重新安装", none = "该工作表无需保存数据";
  const std::vector<Case> cases = {
      {"看板", 4, "", 0},
      {"通讯录", 4, "", 0},
      {"发件箱", 4, "", 0},
      {"动态下拉列表", 4, reinstall, 64},
      {"单列录入规则设置", 4, reinstall, 64},
      {"单列录入基础数据", 4, reinstall, 64},
      {"多列录入规则设置", 4, none, 64},
      {"收藏夹", 4, none, 64},
      {"项目明细规则", 1, "工作表为空，设置表头后才可保存数据", 64},
      {"录入规则设置", 2, "该工作表不能保存数据", 64},
      {"输出规则设置", 3, "该工作表不能保存数据", 64},
      {"录入模板清单", 4, none, 0},
      {"输出模板清单", 4, none, 0},
  };
  for (const Case& c : cases) {
    Sql("DROP TABLE IF EXISTS " + c.sheet + ";");
    Sheet(c.sheet, {{"序号", "名称"}, {1, "x"}});
    const std::size_t boxes = driver.TimedBoxes().size(), messages = driver.MessageBoxes().size();
    qor::SaveSheetToDatabase(c.mode, "");
    const std::vector<forms::TimedBoxRequest> expected =
        c.notice.empty() ? std::vector<forms::TimedBoxRequest>{}
                         : std::vector<forms::TimedBoxRequest>{{c.notice, "提示", c.style, 2500}};
    EXPECT_EQ(TimedSince(boxes), expected) << c.sheet;
    EXPECT_EQ(driver.MessageBoxes().size(), messages) << c.sheet;
    EXPECT_FALSE(qor::GetQueryColumns(Base(), "", c.sheet).IsArray()) << c.sheet;
  }
  EXPECT_TRUE(captions.empty());
}

TEST_F(SystemSheetBranchesTest, ASheetWithOnlyItsHeaderHasNothingToSave) {
  struct Case {
    std::string sheet;
    std::int16_t mode;
  };
  const std::vector<Case> cases = {{"通讯录", 4},           {"发件箱", 4},       {"动态下拉列表", 4},
                                   {"多列录入规则设置", 4}, {"项目明细规则", 1}, {"录入规则设置", 2},
                                   {"录入模板清单", 4}};
  for (const Case& c : cases) {
    const std::vector<std::string> names = ColumnNames(c.sheet);
    const long before = Count(c.sheet);
    Sheet(c.sheet, {std::vector<vb::Variant>(names.begin(), names.end())});
    qor::SaveSheetToDatabase(c.mode, "");
    EXPECT_EQ(driver.TimedBoxes().back(), (forms::TimedBoxRequest{"没有数据需要保存", "提示", 64, 2500})) << c.sheet;
    EXPECT_EQ(Count(c.sheet), before) << c.sheet;
  }
  EXPECT_TRUE(captions.empty());
}

TEST_F(SystemSheetBranchesTest, AKeyStoredByGroupKeepsTheRowCountOfTheGroupsFirstKey) {
  AddItems(20001, "装配", "部件1", 10, true);
  struct Case {
    int rows;
    std::string byGroup;
    bool refused;
  };
  const std::vector<Case> cases = {{9, "TRUE", true}, {10, "TRUE", false}, {9, "FALSE", false}};
  int n = 2;
  for (const Case& c : cases) {
    const std::string key = "部件" + std::to_string(n++);
    Rows2D rows = {kItemHeader};
    for (int i = 0; i < c.rows; ++i) rows.push_back(ItemRow("", "装配", key, "项" + std::to_string(i), "/", c.byGroup));
    RemoveSheet("项目明细规则");
    Sheet("项目明细规则", rows);
    const long lists = Count("目录清单");
    const std::size_t boxes = driver.TimedBoxes().size();
    captions.clear();
    qor::SaveSheetToDatabase(1, "");
    if (c.refused) {
      EXPECT_EQ(TimedSince(boxes),
                (std::vector<forms::TimedBoxRequest>{
                    {"分组中【部件1】记录共10条\r新增为9条\r分组记录数量必须一致", "提醒", 64, 3000}}));
      EXPECT_EQ(ItemCount(key), 0);
      EXPECT_EQ(Count("目录清单"), lists);
      EXPECT_TRUE(captions.empty());
    } else {
      EXPECT_EQ(ItemCount(key), c.rows) << key;
      EXPECT_EQ(Count("目录清单"), lists + 1) << key;
    }
  }
}

std::string ExistingDataQuestion(const std::string& name) {
  return "【" + name + "】记录表已正式生成，保存会清空全部记录，有数据需先导出\r\r将初始化【" + name +
         "】对应【项目明细规则/输出模板/录入模板/记录表】\r\r确认保存吗？";
}

TEST_F(SystemSheetBranchesTest, ItemRowsOfAKeyWithATableInUseAreSavedOnlyAfterYes) {
  // 零件D: a record table in Data.db; 材料: a base-data table holding one row; 部件1: stored by its
  // group 装配, whose record table exists; 零件E: no table yet.
  AddItems(20001, "多列基础数据", "材料", 2, false);
  AddItems(30001, "装配", "部件1", 2, true);
  AddItems(40001, "质检", "零件D", 2, false);
  AddItems(50001, "质检", "零件E", 2, false);
  MakeRecordTable("零件D");
  Sql("CREATE TABLE 材料 (项0 VARCHAR(255) PRIMARY KEY, 项1 VARCHAR(255)); INSERT INTO 材料 VALUES ('M1', '钢');");
  {
    db::Connection cn(qor::ConnectionString(Data()));
    cn.Execute("CREATE TABLE 装配 (主键0 VARCHAR(255), 文本1 VARCHAR(255))");
  }
  struct Case {
    std::string key;
    int answer;
    std::string asked;  // the table the question names; empty: no question
    bool newRow;        // the sheet holds one item row more than stored
    long items;         // item rows of the key afterwards
    long baseRows;      // rows of the base-data table afterwards (-1: not a base-data key)
  };
  const std::vector<Case> cases = {
      {"零件D", forms::vbNo, "零件D", true, 2, -1},  {"零件D", forms::vbYes, "零件D", true, 3, -1},
      {"材料", forms::vbNo, "材料", false, 2, 1},    {"材料", forms::vbYes, "材料", false, 2, 0},
      {"部件1", forms::vbYes, "装配", false, 2, -1}, {"零件E", 0, "", true, 3, -1},
  };
  for (const Case& c : cases) {
    Rows2D rows = {kItemHeader};
    const Rows2D stored = StoredItemRows(c.key);
    rows.insert(rows.end(), stored.begin(), stored.end());
    if (c.newRow) rows.push_back(ItemRow(vb::CDbl(stored.back()[0]) + 1, vb::CStr(stored[0][1]), c.key, "新项"));
    // The base-data table is built from the sheet's item rows: its second column gets a new name.
    if (c.key == "材料") rows.back()[11] = "名称";
    RemoveSheet("项目明细规则");
    Sheet("项目明细规则", rows);
    if (c.answer) driver.QueueAnswer(c.answer);
    const std::size_t messages = driver.MessageBoxes().size();
    captions.clear();
    qor::SaveSheetToDatabase(1, c.key);
    const std::string label = c.key + (c.answer == forms::vbNo ? " no" : " yes");
    ASSERT_EQ(driver.MessageBoxes().size(), messages + (c.asked.empty() ? 0 : 1)) << label;
    if (!c.asked.empty()) {
      const forms::MsgBoxRequest& q = driver.MessageBoxes().back().request;
      EXPECT_EQ(q.prompt, ExistingDataQuestion(c.asked)) << label;
      EXPECT_EQ(q.title, "提示");
      EXPECT_EQ(q.buttons, forms::vbYesNo | forms::vbInformation);
    }
    EXPECT_EQ(ItemCount(c.key), c.items) << label;
    if (c.baseRows >= 0) {
      EXPECT_EQ(Count("材料"), c.baseRows) << label;
    }
    if (c.answer == forms::vbNo) {
      EXPECT_TRUE(captions.empty()) << label;
    } else {
      ASSERT_FALSE(captions.empty()) << label;
      EXPECT_EQ(captions.back(), "         数据已保存") << label;
    }
  }
  // The base-data table was built again from the item rows.
  EXPECT_EQ(qortest::ColumnsOf(Base(), "材料"),
            (std::vector<std::string>{"项0 adVarWChar 255", "名称 adVarWChar 255"}));
  EXPECT_EQ(Rows("SELECT 别名 FROM 项目明细规则 WHERE 主键 = '材料' ORDER BY 序号"),
            (std::vector<std::string>{"项0", "名称"}));
  // Item rows the table holds already are left as they are; only the new one was added.
  EXPECT_EQ(Rows("SELECT 项目 FROM 项目明细规则 WHERE 主键 = '零件D' ORDER BY 序号"),
            (std::vector<std::string>{"项0", "项1", "新项"}));
}

}  // namespace
