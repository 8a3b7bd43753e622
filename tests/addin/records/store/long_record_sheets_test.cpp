// Record sheets and record sheets of input sheets that run past row 65,536: the saves look for the
// last record from the sheet's real last row, so no row below 65,536 is lost or overwritten.
#include "addin/records/store/group_input_save.h"
#include "addin/records/store/key_input_save.h"
#include "addin/records/store/save_dispatcher.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbooks.h"
#include "tests/addin/records/store/save_sheet_fixture.h"

namespace {

constexpr long kPastOldEnd = 65537;  // the first row past the old search start
constexpr long kLongLast = 65540;

class LongRecordSheetsTest : public qortest::SaveSheetTest {
 protected:
  void SetUp() override {
    SaveSheetTest::SetUp();
    // Group 组G (key P1, entered by group: 编号 主键, 值 文本) with its input rules and record table 组G.
    Sql("INSERT INTO 项目明细规则 VALUES (50001, '组G', 'P1', '编号', '', '', '', '', '', '', '', '编号', '', 0, -1, '主键');"
        "INSERT INTO 项目明细规则 VALUES (50002, '组G', 'P1', '值', '', '', '', '', '', '', '', '值', '', 0, -1, '文本');"
        "INSERT INTO 录入模板清单 VALUES (1, '/模板/组G.xltx', '组G', 'P1', -1, '');"
        "INSERT INTO 录入规则设置 VALUES (1, '组G.xltx', '组G', '编号', '$A$5', '', '记录1');"
        "INSERT INTO 录入规则设置 VALUES (2, '组G.xltx', '组G', '值', '$B$5', '', '记录2');");
    MakeRecordTable("P1");
    db::Connection cn(qor::ConnectionString(Data()));
    cn.Execute("ALTER TABLE P1 RENAME TO 组G");
  }
  // A fresh workbook with sheets of these names; the last one is active.
  std::vector<xl::Worksheet*> Workbook(const std::vector<std::string>& names) {
    app.Workbooks().Add();
    qor::ClassifiedSheetCache() = qor::ClassifiedSheet{};
    std::vector<xl::Worksheet*> sheets;
    for (const std::string& name : names) sheets.push_back(&AddSheet(name));
    sheets.back()->Activate();
    return sheets;
  }
  // Records in rows first to last: key "R<row>" in column A, then numbers (the row) to column n.
  static void Records(xl::Worksheet& sheet, long first, long last, long n) {
    vb::Array a(1, last - first + 1, 1, n);
    for (long r = first; r <= last; ++r) {
      a(r - first + 1, 1) = vb::Variant("R" + std::to_string(r));
      for (long c = 2; c <= n; ++c) a(r - first + 1, c) = vb::Variant(r);
    }
    sheet.Range(sheet.Cells(first, 1), sheet.Cells(last, n)).SetValue(vb::Variant(std::move(a)));
  }
  void Empty(const std::string& table) {
    db::Connection cn(qor::ConnectionString(Data()));
    cn.Execute("DELETE FROM " + table);
  }
};

TEST_F(LongRecordSheetsTest, RecordSheetsAreSavedDownToTheirLastRecord) {
  struct Case {
    const char* what;
    std::vector<std::string> sheets;  // the last is saved
    std::string table;
    long first, last;
    std::string stored;  // count|smallest key|largest key
  };
  // Keys compare as texts: R10 is the smallest of R2 … R65540 and R9999 the largest.
  const std::string all = "65539|R10|R9999", one = "1|R65537|R65537";
  const std::vector<Case> cases = {
      {"a key's own sheet", {kKey}, kKey, 2, kLongLast, all},
      {"a key's own sheet with one record in row 65,537", {kKey}, kKey, kPastOldEnd, kPastOldEnd, one},
      {"a key's record sheet", {kKey, std::string(kKey) + "记录"}, kKey, 2, kLongLast, all},
      {"a group's record sheet", {"组G", "组G记录"}, "组G", 2, kLongLast, all},
      {"a group's record sheet with one record in row 65,537", {"组G", "组G记录"}, "组G", kPastOldEnd, kPastOldEnd, one},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Empty(c.table);
    xl::Worksheet& sheet = *Workbook(c.sheets).back();
    Records(sheet, c.first, c.last, c.table == "组G" ? 2 : 3);
    const std::size_t notices = TimedTexts().size();
    qor::SaveSheetToDatabase(4, sheet.Name());
    EXPECT_EQ(DataRows("SELECT count(*), min(主键0), max(主键0) FROM " + c.table).at(0), c.stored);
    EXPECT_EQ(DataRows("SELECT count(*) FROM " + c.table + " WHERE 主键0 = 'R" + std::to_string(c.last) + "'").at(0), "1");
    ASSERT_GT(TimedTexts().size(), notices);
    EXPECT_EQ(TimedTexts().back(), "数据已保存");
  }
}

TEST_F(LongRecordSheetsTest, InputSheetsAppendBelowARecordSheetPastRow65536) {
  struct Case {
    const char* what;
    std::string input;  // the input sheet; its record sheet is input + "记录"
    std::string table;
    long columns;
  };
  Sql("INSERT INTO 录入模板清单 VALUES (2, '零件A.xltx', '质检', '零件A', 0, '');"
      "INSERT INTO 录入规则设置 VALUES (3, '零件A.xltx', '零件A', '编号', '$A$5:$A$6', '', '记录1');"
      "INSERT INTO 录入规则设置 VALUES (4, '零件A.xltx', '零件A', '长度', '$B$5:$B$6', '', '记录2');");
  for (const Case& c : {Case{"a key's input sheet", kKey, kKey, 3}, Case{"a group's input sheet", "组G", "组G", 2}}) {
    SCOPED_TRACE(c.what);
    const std::vector<xl::Worksheet*> sheets = Workbook({c.input + "记录", c.input});
    xl::Worksheet& records = *sheets[0];
    xl::Worksheet& input = *sheets[1];
    Records(records, 2, kLongLast, c.columns);
    input.Range("A5").SetValue(vb::Variant("新"));
    input.Range("B5").SetValue(vb::Variant(10));
    std::string name = c.input;
    qor::SheetKind kind = c.input == kKey ? qor::KeyInputSheet : qor::GroupInputSheet;
    if (c.input == kKey) EXPECT_TRUE(qor::SaveKeyInputSheet(name, Base(), kind));
    else EXPECT_TRUE(qor::SaveGroupInputSheet(name, kind));
    // The new record stands below the last one; the first record is untouched.
    EXPECT_EQ(Cell(records, "A" + std::to_string(kLongLast + 1)), "新");
    EXPECT_EQ(Cell(records, "A2"), "R2");
    EXPECT_EQ(DataRows("SELECT 主键0 FROM " + c.table), std::vector<std::string>{"新"});
  }
}

}  // namespace
