/*
 * Checks the database readers against one small database that is filled anew for each test in the
 * Readers group, with rows deliberately stored out of order so that sorting shows. Results come
 * back as Variants holding a field-by-row array, or Empty when there is nothing to give, and a
 * helper flattens one field into texts for comparison. The tests then go from filters and escaping
 * to special readers, held connections, table tests, files that do not open and column
 * descriptions. Two plain tests at the end need no database.
 */
#include "common/db_access.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include "common/table_filter.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/script_driver.h"
#include "tests/common/db/system_db.h"

using qor::QueryTableRows;
using vb::Variant;

namespace {

// The rows' first field (or the field given) as texts, for comparing a result in one line.
std::vector<std::string> Column(const Variant& rows, long field = 0) {
  // Index 1 is the field and index 2 the row, so the loop walks the second dimension up to and
  // including its upper bound. A result that is not an array gives an empty list, which is why a
  // missing table and an empty one compare alike here.
  std::vector<std::string> out;
  if (!rows.IsArray()) return out;
  const auto& a = rows.AsArray();
  for (long r = 0; r <= a.UBound(2); ++r) {
    const Variant& v = a(field, r);
    // Only texts, Longs and Null are told apart. Any other type becomes "?", so a field that
    // changes its type fails the comparison instead of being converted silently.
    out.push_back(v.IsString() ? v.AsString() : v.IsLong() ? std::to_string(v.AsLong()) : v.IsNull() ? "<null>" : "?");
  }
  return out;
}

using Texts = std::vector<std::string>;

// Tests in this group share the tables below and may change them freely: GoogleTest builds a new
// fixture object and runs SetUp for each test. A row added here can change the expected lists of
// several tests.
class Readers : public qortest::SystemDb {
 protected:
  void SetUp() override {
    // GoogleTest calls only the overriding SetUp, so the base one has to be run by hand before its
    // helpers are used.
    SystemDb::SetUp();
    BeginSetup();
    CreateItemRules();
    // The numbers go in as 20001, 10002, 10001, 30001, so an ascending result proves that the
    // reader sorts. Of the two k1 items only 10001 gets true as its last argument, which lets
    // k1|多列 pick out one of them.
    AddItem(20001, "g2", "k2", "5", false);
    AddItem(10002, "g1", "k1", "2", false);
    AddItem(10001, "g1", "k1", "1", true);
    // The apostrophe in this key would end a quoted SQL text early if a reader pasted the value
    // into its statement.
    AddItem(30001, "g1", "k'3", "3", true);
    Create("发件箱", {{"序号", "INTEGER"}, {"收件人", "VARCHAR(255)"}, {"发送状态", "VARCHAR(50)"}});
    // Three states for the filter cases: 自动 finds b, while an empty or other filter finds a. Row
    // c, with True, belongs to none of these results.
    Insert("INSERT INTO 发件箱 VALUES (1, 'a', 'false'), (2, 'b', '自动'), (3, 'c', 'True')", {});
    Create("动态下拉列表", {{"序号", "INTEGER"}, {"选项", "VARCHAR(8)"}, {"要填写工作表", "VARCHAR(255)"},
                           {"要填写区域", "VARCHAR(255)"}, {"要填写工作薄", "VARCHAR(255)"}});
    // Rows 1 and 2 share book and sheet and are stored in reverse order. Rows 4 to 6 have names
    // containing the bar or the backslash, so a filter split in the wrong place finds a different
    // row or none.
    Insert("INSERT INTO 动态下拉列表 VALUES (2, '1', 'sh', 'A1', 'wb'), (1, '1', 'sh', 'B1', 'wb'), (3, '1', 'sh', 'C1', 'other'), "
           "(4, '1', 'A|B', 'D1', 'w|b'), (5, '1', 'A', 'E1', 'w|b'), (6, '1', 'B', 'F1', 'w\\b')", {});
    Create("收藏夹", {{"分组", "VARCHAR(255)"}, {"标题", "VARCHAR(255)"}, {"路径", "VARCHAR(255)"}});
    // This table has no 序号. Group z is stored before a, so the expected order first, second shows
    // that the rows are not sorted by group.
    Insert("INSERT INTO 收藏夹 VALUES ('z', 'first', '/1'), ('a', 'second', '/2')", {});
    Create("其他", {{"序号", "INTEGER"}, {"值", "VARCHAR(10)"}});
    Insert("INSERT INTO 其他 VALUES (2, 'b'), (1, 'a')", {});
    Create("空表", {{"序号", "INTEGER"}});
    // Rule, list and settings tables, their rows written out of 序号 order.
    for (const char* rules : {"录入规则设置", "输出规则设置"}) {
      Create(rules, {{"序号", "INTEGER"}, {"模板", "VARCHAR(255)"}, {"主键", "VARCHAR(100)"}, {"备注", "VARCHAR(100)"}});
      // Key k1 has one 标题1 row and two 记录1 rows, and k2 has a 记录1 row too. The filter k1|记录1 must
      // therefore apply both parts: the key alone would add row 1, the second part alone row 2.
      Insert(std::string("INSERT INTO ") + rules +
                 " VALUES (3, 'm', 'k1', '记录1'), (1, 'm', 'k1', '标题1'), (2, 'm', 'k2', '记录1'), (4, 'm', 'k1', '记录1')",
             {});
    }
    for (const char* list : {"录入模板清单", "输出模板清单"}) {
      Create(list, {{"序号", "INTEGER"}, {"模板", "VARCHAR(255)"}, {"分组", "VARCHAR(100)"}, {"主键", "VARCHAR(100)"}});
      Insert(std::string("INSERT INTO ") + list + " VALUES (2, 'b', 'g1', 'k1'), (1, 'a', 'g2', 'k2'), (3, 'c', 'g1', 'k1')",
             {});
    }
    Create("通讯录", {{"序号", "INTEGER"}, {"分组", "VARCHAR(100)"}, {"收件人", "VARCHAR(100)"}});
    Insert("INSERT INTO 通讯录 VALUES (3, '甲', 'c'), (1, '乙', 'a'), (2, '甲', 'b')", {});
    Create("字段宽度", {{"序号", "INTEGER"}, {"工作薄名称", "VARCHAR(255)"}, {"工作表名称", "VARCHAR(255)"},
                       {"列标题", "VARCHAR(255)"}, {"列宽", "DOUBLE"}});
    // The row on sheet t repeats number 1, so filter s has to leave it out by sheet name and not
    // by number.
    Insert("INSERT INTO 字段宽度 VALUES (2, 'wb', 's', 'y', 20), (1, 'wb', 's', 'x', 10), (1, 'wb', 't', 'z', 5)", {});
    Create("实时录入", {{"序号", "INTEGER"}, {"类型", "VARCHAR(100)"}, {"值", "VARCHAR(100)"}});
    Insert("INSERT INTO 实时录入 VALUES (2, '单列', 'b'), (1, '单列', 'a'), (3, '多列', 'c')", {});
    EndSetup();
  }
};

// The meaning of a filter depends on the table: it may be a key, a key with a second part, a
// group, a sheet or a state. Each case names the field to compare and the texts expected, in
// order.
TEST_F(Readers, PerTableFiltersSelectTheRowsOfTheirRule) {
  struct Case { const char* table; const char* filter; long field; Texts expected; } cases[] = {
      {"发件箱", "自动", 1, {"b"}},
      {"发件箱", "", 1, {"a"}},
      {"发件箱", "其他", 1, {"a"}},
      {"项目明细规则", "", 0, {"10001", "10002", "20001", "30001"}},
      {"项目明细规则", "k1", 0, {"10001", "10002"}},
      {"项目明细规则", "k1|基准值", 0, {"1", "2"}},
      {"项目明细规则", "k1|多列", 0, {"10001"}},
      {"项目明细规则", "k1|序号", 0, {"10001"}},
      {"项目明细规则", "g1|分组", 0, {"10001", "10002", "30001"}},
      {"动态下拉列表", "wb|sh", 3, {"B1", "A1"}},
      {"动态下拉列表", "wb", 3, {}},
      {"动态下拉列表", "", 0, {"1", "2", "3", "4", "5", "6"}},
      {"录入规则设置", "", 0, {"1", "2", "3", "4"}},
      {"录入规则设置", "k1", 0, {"1", "3", "4"}},
      {"录入规则设置", "k1|记录1", 0, {"3", "4"}},
      {"录入规则设置", "k2|记录1", 0, {"2"}},
      {"输出规则设置", "k1|标题1", 0, {"1"}},
      {"输出规则设置", "k1", 0, {"1", "3", "4"}},
      {"录入模板清单", "", 1, {"a", "b", "c"}},
      {"录入模板清单", "k1", 1, {"b", "c"}},
      {"输出模板清单", "k2", 1, {"a"}},
      {"通讯录", "", 2, {"a", "b", "c"}},
      {"通讯录", "甲", 2, {"b", "c"}},
      {"字段宽度", "s", 3, {"x", "y"}},
      {"实时录入", "单列", 2, {"a", "b"}},
      {"收藏夹", "", 1, {"first", "second"}},
      {"其他", "", 1, {"a", "b"}},
      {"其他", "x", 1, {}},
      {"空表", "", 0, {}},
      {"没有这个表", "", 0, {}},
  };
  // The table and filter are added to the failure message because the cases share one check.
  for (const auto& c : cases)
    EXPECT_EQ(Column(QueryTableRows(path_, "", c.table, c.filter), c.field), c.expected) << c.table << " / " << c.filter;
  // k|基准值 selects the one column; the other forms select whole rows.
  EXPECT_EQ(QueryTableRows(path_, "", "项目明细规则", "k1|基准值").AsArray().Count(1), 1);
  auto rows = QueryTableRows(path_, "", "项目明细规则", "k1");
  // A key alone returns the whole rule row of 19 fields, unlike the single field above. The checks
  // below rely on these zero-based positions.
  EXPECT_EQ(rows.AsArray().Count(1), 19);
  EXPECT_EQ(rows.AsArray().LBound(1), 0);
  EXPECT_EQ(rows.AsArray().LBound(2), 0);
  EXPECT_TRUE(rows.AsArray()(4, 0).IsNull());           // 前缀 never written: Null stays Null
  EXPECT_EQ(rows.AsArray()(16, 0), Variant(true));      // 多行 reads back as a Boolean
  // Both connection-string forms read the file.
  EXPECT_EQ(Column(QueryTableRows(path_, "pw", "其他", ""), 1), (Texts{"a", "b"}));
  EXPECT_TRUE(QueryTableRows(path_ + ".missing", "", "其他", "").IsEmpty());
}

// A workbook and sheet whose names hold the filter's separator or its escape are found by the filter
// TableFilter writes: each name whole, no other definition.
TEST_F(Readers, ABookAndSheetFilterEscapesItsSeparator) {
  // Without escaping, w|b|A|B would split into book w and sheet b, and the rest would be dropped.
  // Only D1 has both full names.
  EXPECT_EQ(Column(QueryTableRows(path_, "", "动态下拉列表", qor::TableFilter("w|b", "A|B")), 3), (Texts{"D1"}));
  // Same book as D1, but the sheet is just A: the match must cover the whole name, not its
  // beginning.
  EXPECT_EQ(Column(QueryTableRows(path_, "", "动态下拉列表", qor::TableFilter("w|b", "A")), 3), (Texts{"E1"}));
  EXPECT_EQ(Column(QueryTableRows(path_, "", "动态下拉列表", qor::TableFilter("w\\b", "B")), 3), (Texts{"F1"}));
  EXPECT_EQ(Column(QueryTableRows(path_, "", "动态下拉列表", qor::TableFilter("wb", "sh")), 3), (Texts{"B1", "A1"}));
  // The hardest round trip: the first name has a backslash right before a bar and ends in a bar,
  // the second starts with a bar and ends in a backslash. Both must come back unchanged, with only
  // the bar between them separating.
  const qor::TableFilterParts parts = qor::SplitTableFilter(qor::TableFilter("a\\|b|", "|c\\"));
  EXPECT_TRUE(parts.hasBar);
  EXPECT_EQ(parts.p0, "a\\|b|");
  EXPECT_EQ(parts.p1, "|c\\");
  // An escaped bar is part of the name, so this text has a single part.
  EXPECT_FALSE(qor::SplitTableFilter("a\\|b").hasBar);
  // A second bar ends the sheet's part; a lone escape at the end is kept as it stands.
  EXPECT_EQ(qor::SplitTableFilter("a|b|c").p1, "b");
  // The view is four characters long and stops at the backslash, leaving the x outside. Looking
  // past the end for an escaped character would wrongly bring the x in.
  EXPECT_EQ(qor::SplitTableFilter(std::string_view("a|b\\x", 4)).p1, "b\\");
}

TEST_F(Readers, QuotesInValuesAndNamesAreMatchedLiterallyAndChangeNothing) {
  EXPECT_EQ(Column(QueryTableRows(path_, "", "项目明细规则", "k'3")), (Texts{"30001"}));
  // Pasted into the condition, this text would match every row. As a plain value it equals no key,
  // so the result is Empty.
  EXPECT_TRUE(QueryTableRows(path_, "", "项目明细规则", "' or '1'='1").IsEmpty());
  EXPECT_TRUE(QueryTableRows(path_, "", "项目明细规则", "k1' or '1'='1|多列").IsEmpty());
  // A column or table name that the catalog does not have is refused, not pasted.
  EXPECT_TRUE(QueryTableRows(path_, "", "项目明细规则", "k1|基准值 FROM 发件箱; DROP TABLE 其他; --").IsEmpty());
  EXPECT_TRUE(QueryTableRows(path_, "", "其他; DROP TABLE 发件箱", "").IsEmpty());
  // For a name the catalog lacks, this function throws where QueryTableRows returns Empty, so
  // callers have to expect both manners.
  EXPECT_THROW(qor::IsNewTableRow("其他; DROP TABLE 发件箱", "值", "x", path_), db::Error);
  EXPECT_THROW(qor::IsNewTableRow("其他", "值 = 'a' OR 1=1 --", "x", path_), db::Error);
  // Both tables named in the DROP texts must still be there, and the read below shows that the
  // rows survived too.
  EXPECT_TRUE(qor::TableExists(path_, "其他"));
  EXPECT_TRUE(qor::TableExists(path_, "发件箱"));
  EXPECT_EQ(Column(QueryTableRows(path_, "", "发件箱", "自动"), 1), (Texts{"b"}));
}

TEST_F(Readers, SpecialReaders) {
  // One row per key: k1 has two items but appears once. The order follows 序号 (10001, 20001,
  // 30001), since k'3 would come first if the keys were sorted by character code.
  EXPECT_EQ(Column(qor::QueryKeyFirstRows(path_, "", "项目明细规则", ""), 2), (Texts{"k1", "k2", "k'3"}));
  EXPECT_EQ(Column(qor::QueryKeyFirstRows(path_, "", "项目明细规则", "g1"), 2), (Texts{"k1", "k'3"}));
  auto items = qor::QueryItemRuleRows(path_, "", "项目明细规则", "k1");
  // This reader returns eight chosen fields instead of 19, so positions differ from
  // QueryTableRows: here field 2 holds the base values 1 and 2.
  EXPECT_EQ(items.AsArray().Count(1), 8);
  EXPECT_EQ(Column(items, 2), (Texts{"1", "2"}));
  // A number after the bar selects that 序号 within the key, while a word such as 多列 below selects
  // by kind.
  EXPECT_EQ(Column(qor::QueryItemRuleRows(path_, "", "项目明细规则", "k1|10002")), (Texts{"10002"}));
  EXPECT_EQ(Column(qor::QueryItemRuleRows(path_, "", "项目明细规则", "k1|多列")), (Texts{"10001"}));
  EXPECT_TRUE(qor::QueryItemRuleRows(path_, "", "项目明细规则", "k1|abc").IsEmpty());  // 序号 = 0
  Texts groups = Column(qor::QueryDistinctGroupsOrKeys(path_, "分组"));
  // Sorted here so that the test does not depend on the order in which the groups are returned.
  std::sort(groups.begin(), groups.end());
  EXPECT_EQ(groups, (Texts{"g1", "g2"}));
  // Four items share three distinct keys, so a count of four would mean that duplicates were kept.
  EXPECT_EQ(Column(qor::QueryDistinctGroupsOrKeys(path_, "目录清单")).size(), 3u);
  EXPECT_TRUE(qor::QueryDistinctGroupsOrKeys(path_, "别的").IsEmpty());
  // Only the first-rows reader tells the user about a failure.
  forms::ScriptDriver driver;
  // From here on message boxes are recorded in the driver, and the tests below count them.
  forms::ScopedUiDriver scoped(driver);
  EXPECT_TRUE(qor::QueryKeyFirstRows(path_ + ".missing", "", "项目明细规则", "").IsEmpty());
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt, "受限制或操作系统是精简版本，不支持本功能");
  EXPECT_EQ(driver.MessageBoxes()[0].request.title, "Morvel工具箱");
  // The count staying at one proves that this reader failed silently.
  EXPECT_TRUE(qor::QueryItemRuleRows(path_ + ".missing", "", "项目明细规则", "k1").IsEmpty());
  EXPECT_EQ(driver.MessageBoxes().size(), 1u);
  // A database whose item rules were never set up has no keys: no failure to tell of.
  EXPECT_TRUE(qor::QueryKeyFirstRows(path_, "", "没有的表", "").IsEmpty());
  EXPECT_EQ(driver.MessageBoxes().size(), 1u);
}

// A run holding its connections reads what other connections write meanwhile, and holds no lock
// that would keep them from writing; once it ends, readers open their own again.
TEST_F(Readers, HeldConnectionsSeeOtherWritersAndBlockNone) {
  {
    qor::HeldConnections held;
    // Read once before the other connection writes, so that the later read goes through a
    // connection already in use.
    EXPECT_EQ(Column(QueryTableRows(path_, "", "其他", ""), 1), (Texts{"a", "b"}));
    db::Connection writer = Open();
    db::Transaction t(writer);
    writer.Execute("INSERT INTO 其他 VALUES (3, 'c')");
    // The commit has to succeed while the reader's connection is still held. A read lock left open
    // by the first query would block it.
    t.Commit();
    EXPECT_EQ(Column(QueryTableRows(path_, "", "其他", ""), 1), (Texts{"a", "b", "c"}));
    EXPECT_EQ(Column(qor::QueryItemRuleRows(path_, "", "项目明细规则", "k1"), 0), (Texts{"10001", "10002"}));
    // A file that cannot be opened still gives Empty, and the held one stays usable.
    EXPECT_TRUE(QueryTableRows(path_ + ".missing", "", "其他", "").IsEmpty());
    EXPECT_EQ(Column(QueryTableRows(path_, "", "其他", ""), 1).size(), 3u);
  }
  EXPECT_EQ(Column(QueryTableRows(path_, "", "其他", ""), 1), (Texts{"a", "b", "c"}));
}

TEST_F(Readers, TableTestsAndDuplicateRowTest) {
  EXPECT_TRUE(qor::TableExists(path_, "其他"));
  Create("Data", {{"x", "INTEGER"}});
  // Created as Data and found as data: table names are compared without regard to case.
  EXPECT_TRUE(qor::TableExists(path_, "data"));
  EXPECT_FALSE(qor::TableExists(path_, "nothing"));
  EXPECT_THROW(qor::TableExists(path_ + ".missing", "x"), db::Error);
  // The second call finds no table and must pass quietly, so callers need no test of their own
  // first.
  qor::DropTableIfExists(path_, "DATA");
  qor::DropTableIfExists(path_, "DATA");
  EXPECT_FALSE(qor::TableExists(path_, "Data"));

  EXPECT_FALSE(qor::IsNewTableRow("项目明细规则", "10001", "", path_ + ".missing"));  // key 2 empty: not opened
  EXPECT_FALSE(qor::IsNewTableRow("项目明细规则", "10001", "K1", path_));          // text compares without case
  EXPECT_TRUE(qor::IsNewTableRow("项目明细规则", "10003", "k1", path_));
  EXPECT_FALSE(qor::IsNewTableRow("收藏夹", "a", "/2", path_));
  // For this table the first text is a column name and the second the value looked for. For 项目明细规则
  // above they are the number and the key.
  EXPECT_TRUE(qor::IsNewTableRow("其他", "值", "a'b", path_));
  EXPECT_FALSE(qor::IsNewTableRow("其他", "值", "a", path_));
  // Here the last text joins template and key with a backslash. Number 1 exists under m and k1, so
  // it is not new; number 2 exists only under k2, so with k1 it is.
  EXPECT_FALSE(qor::IsNewTableRow("录入规则设置", "1", "m\\k1", path_));
  EXPECT_TRUE(qor::IsNewTableRow("录入规则设置", "2", "m\\k1", path_));
}

// A file that cannot be opened (missing, in a folder that is gone, no database, locked by another
// program) is told apart from a table without rows, which the readers give alike; nothing is made.
TEST_F(Readers, AFileThatDoesNotOpenIsToldApartFromNoRows) {
  EXPECT_TRUE(QueryTableRows(path_, "", "空表", "").IsEmpty());
  EXPECT_TRUE(qor::DatabaseOpens(path_));
  const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
  { std::ofstream(folder / "garbage.db", std::ios::binary) << std::string(4096, 'x'); }
  // A whole header over a schema page that is no longer one.
  std::filesystem::copy_file(path_, folder / "schema.db");
  {
    // Opening for both reading and writing keeps the existing content, where a plain output stream
    // would empty the file. The first 100 bytes stay as they were, so a check that looks only at
    // the header would accept this file.
    std::fstream file(folder / "schema.db", std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(100);
    file << std::string(3000, 'x');
  }
  for (const std::filesystem::path& file :
       {folder / "missing.db", folder / "gone" / "Data.db", folder / "garbage.db", folder / "schema.db"}) {
    EXPECT_FALSE(qor::DatabaseOpens(file.string())) << file;
    EXPECT_TRUE(QueryTableRows(file.string(), "", "空表", "").IsEmpty()) << file;
  }
  // Opening a database can create the file as a side effect. A mere question whether it opens must
  // leave neither a file nor a folder behind.
  EXPECT_FALSE(std::filesystem::exists(folder / "missing.db"));
  EXPECT_FALSE(std::filesystem::exists(folder / "gone"));
  EXPECT_FALSE(qor::DatabaseOpens(""));
  // The limit outlives this test, so it is kept here and put back below. The 50 milliseconds make
  // the refused open fail quickly.
  const auto limit = db::LockWaitLimit();
  db::SetLockWaitLimit(std::chrono::milliseconds(50));
  {
    db::Connection holder = Open();
    // An exclusive transaction keeps even readers out, so a whole database counts as not opening
    // while it is held.
    holder.Execute("BEGIN EXCLUSIVE");
    EXPECT_FALSE(qor::DatabaseOpens(path_));
    holder.Execute("ROLLBACK");
  }
  db::SetLockWaitLimit(limit);
  // The same file opens again once the lock is gone, so the earlier failure was not remembered.
  EXPECT_TRUE(qor::DatabaseOpens(path_));
}

TEST_F(Readers, ColumnListsNameTypesAndSizes) {
  Create("全部", {{"编号", "COUNTER"}, {"文本", "VARCHAR(50)"}, {"是否", "BIT"}, {"日期", "DATETIME"},
                {"小数", "DOUBLE"}, {"金额", "CURRENCY"}, {"备注", "MEMO"}, {"短", "SMALLINT"}, {"单", "REAL"}});
  // Sizes are bytes for the fixed types, such as 4 for an integer and 2 for a Boolean, but the
  // declared length for VARCHAR(50).
  struct Expect { const char* name; const char* type; long size; } expected[] = {
      {"编号", "adInteger", 4}, {"文本", "adVarWChar", 50}, {"是否", "adBoolean", 2}, {"日期", "adDate", 8},
      {"小数", "adDouble", 8}, {"金额", "adCurrency", 8}, {"备注", "adLongVarWChar", 536870910},
      {"短", "adSmallInt", 2}, {"单", "adSingle", 4}};
  // A bare table name and a select statement must describe the columns identically.
  for (const char* source : {"全部", "select * from 全部"}) {
    auto cols = qor::GetQueryColumns(path_, "", source);
    ASSERT_TRUE(cols.IsArray()) << source;
    const auto& a = cols.AsArray();
    // This has to stop the test on a mismatch, because the loop below uses the array's count to
    // index the expected list.
    ASSERT_EQ(a.Count(2), static_cast<long>(std::size(expected)));
    EXPECT_EQ(qor::QueryColumnCount(cols), static_cast<long>(std::size(expected)));
    for (long i = 0; i < a.Count(2); ++i) {
      EXPECT_EQ(a(0, i), Variant(expected[i].name));
      EXPECT_EQ(a(1, i), Variant(expected[i].type)) << expected[i].name;
      EXPECT_EQ(a(2, i), Variant(static_cast<long long>(expected[i].size))) << expected[i].name;
    }
  }
  EXPECT_TRUE(qor::GetQueryColumns(path_, "", "没有").IsEmpty());
  // Text that is not a select is never run: the table is still there at the end of this test.
  EXPECT_TRUE(qor::GetQueryColumns(path_, "", "DROP TABLE 全部").IsEmpty());
  // The word select must stand alone, so this is no statement, whereas leading spaces and capitals
  // below are accepted.
  EXPECT_TRUE(qor::GetQueryColumns(path_, "", "selectx").IsEmpty());
  EXPECT_TRUE(qor::GetQueryColumns(path_, "", "  SELECT 文本 FROM 全部").IsArray());
  EXPECT_EQ(qor::QueryColumnCount(qor::GetQueryColumns(path_, "", "  SELECT 文本 FROM 全部")), 1);
  EXPECT_EQ(qor::QueryColumnCount(qor::GetQueryColumns(path_, "", "没有")), 0);
  EXPECT_TRUE(qor::TableExists(path_, "全部"));
  EXPECT_EQ(qor::GetAdoTypeName(0), "adEmpty");
  EXPECT_EQ(qor::GetAdoTypeName(205), "adLongVarBinary");
  // A code without a name gives the text Error and does not throw.
  EXPECT_EQ(qor::GetAdoTypeName(8192), "Error");
}

TEST(TransposeRows, SwapsFieldsAndRowsAndReleasesTheArgument) {
  vb::Array a(0, 2, 0, 1);
  // Each cell tells its own place: field 2, row 1 holds 21, so it must turn up at row 1, field 2
  // after the swap.
  for (long f = 0; f < 3; ++f)
    for (long r = 0; r < 2; ++r) a(f, r) = Variant(f * 10 + r);
  a(1, 1) = Variant::Null();
  Variant rows(std::move(a));
  Variant t = qor::TransposeRows(rows);
  // The argument is left as an empty text, so a caller must not use its rows after the call.
  EXPECT_EQ(rows, Variant(""));
  ASSERT_EQ(t.AsArray().Count(1), 2);
  ASSERT_EQ(t.AsArray().Count(2), 3);
  EXPECT_EQ(t.AsArray()(1, 2), Variant(21));
  // Null becomes an empty text on the way, so the difference between the two is lost in the
  // result.
  EXPECT_EQ(t.AsArray()(1, 1), Variant(""));
}

TEST(ConnectionStrings, WithAndWithoutPassword) {
  // Without a password the password part is left out altogether, not written with an empty value.
  EXPECT_EQ(qor::ConnectionString("/d/QORBase.db"), "provider=Microsoft.jet.OLEDB.4.0;data source=/d/QORBase.db");
  EXPECT_EQ(qor::ConnectionString("/d/x.db", "pw"),
            "provider=Microsoft.jet.OLEDB.4.0;data source=/d/x.db;Jet OLEDB:Database Password=pw");
}

}  // namespace
