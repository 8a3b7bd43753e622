// 删除: the question, the refusals before and after it, the rows removed from table and sheet in
// one change, and record sheets matched on their key column only.
#include "addin/records/editing/record_deletion.h"

#include <functional>

#include "addin/records/store/base_data_tables.h"
#include "platform/vb/dates.h"
#include "platform/xl/model/protection.h"

#include "tests/addin/records/editing/record_edit_fixture.h"

namespace {

// The tests put the same rows in a database table and on an active sheet, run qor::DeleteRecords
// over a selection, and then read both sides back. The builders store the rows and return the
// filled sheet; Select marks the rows to go, and Delete queues the user's answer and runs the
// command. The outcome is judged from the last notice, the stored rows, the sheet's cells and, in
// some tests, its protection and the EventsSuspended flag. The sheet has to be built and selected
// before Delete, which works on whichever sheet is active.
class RecordDeletionTest : public qortest::RecordEditTest {
 protected:
  void SetUp() override {
    RecordEditTest::SetUp();
    CreateItemDetailTable();
  }
  // The answer has to be queued before the call, because the question is asked while DeleteRecords
  // runs. Tests that expect no question call DeleteRecords directly instead, so no unused answer
  // stays in the queue.
  void Delete(int answer = forms::vbYes) {
    driver.QueueAnswer(answer);
    std::int16_t code = 4;
    std::string name = book->ActiveSheet()->Name();
    qor::DeleteRecords(code, name);
  }
  // The insert gives no 序号, so the table numbers the rows itself, while the sheet writes 1 to 5.
  // The two agree as long as the table's numbering starts at 1. The people stand in sheet rows 2
  // to 6.
  xl::Worksheet& AddressBook() {
    std::vector<std::vector<vb::Variant>> rows = {{"序号", "分组", "收件人", "收件人邮箱"}};
    for (long i = 1; i <= 5; ++i) {
      Sql(SystemDb(), "INSERT INTO 通讯录 (分组, 收件人, 收件人邮箱) VALUES ('组', ?, '')", {"人" + std::to_string(i)});
      rows.push_back({vb::Variant(i), "组", "人" + std::to_string(i), ""});
    }
    return Sheet("通讯录", rows);
  }
  std::vector<std::string> Serials() { return RowsOf(SystemDb(), "SELECT 序号 FROM 通讯录 ORDER BY 序号"); }
  // Base data 物料 with items 编号 (主键), 数量 (数字), 合格 (逻辑) and 到货 (日期): the rows stored by
  // the save from these cells, and the same cells on the sheet.
  xl::Worksheet& BaseData(const std::vector<std::vector<vb::Variant>>& cells) {
    const char* types[] = {"主键", "数字", "逻辑", "日期"};
    // The item number also names the stored column: item 10001 + i belongs to 别名10001 + i in the
    // table created next, so numbers and column names must change together.
    for (long i = 0; i < 4; ++i) AddItem(10001 + i, "多列基础数据", "物料", types[i]);
    Sql(SystemDb(), "CREATE TABLE 物料 (别名10001 VARCHAR(255), 别名10002 VARCHAR(255), 别名10003 VARCHAR(255), "
                    "别名10004 VARCHAR(255))");
    // The array counts from 1 in both directions while cells counts from 0, hence the + 1 on each
    // index below. Every row passed in must have four cells.
    vb::Array data(1, static_cast<long>(cells.size()), 1, 4);
    std::vector<std::vector<vb::Variant>> rows = {{"编号", "数量", "合格", "到货"}};
    for (std::size_t r = 0; r < cells.size(); ++r) {
      for (long c = 0; c < 4; ++c) data(static_cast<long>(r) + 1, c + 1) = cells[r][c];
      rows.push_back(cells[r]);
    }
    vb::Variant values(std::move(data));
    // The rows are stored through the add-in's own save rather than by INSERT, so a deletion is
    // matched against the texts that save really writes.
    EXPECT_TRUE(qor::UpdateBaseDataTable(2, values, "物料"));
    return Sheet("物料", rows);
  }
  // 删除 of rows 2 and 3 ends with the failure notice, the stored rows and the sheet as they were.
  void ExpectNothingDeleted(xl::Worksheet& sheet, const std::function<std::vector<std::string>()>& stored) {
    // Reads columns 1 and 2 of sheet rows 2 to 4. On a sheet with two data rows the last one is
    // blank, which also shows that nothing moved or was added there.
    auto shown = [&] {
      std::vector<std::string> cells = Column(sheet, 1, 4);
      for (const std::string& cell : Column(sheet, 2, 4)) cells.push_back(cell);
      return cells;
    };
    const std::vector<std::string> storedBefore = stored();
    const std::vector<std::string> shownBefore = shown();
    Select(sheet, "A2:B3");
    Delete();
    EXPECT_EQ(LastNotice(), "操作未完成，请先查询，再删除数据") << sheet.Name();
    EXPECT_EQ(stored(), storedBefore) << sheet.Name();
    EXPECT_EQ(shown(), shownBefore) << sheet.Name();
    // The sheet must still be protected after the refusal, so callers protect it before they call
    // this helper.
    EXPECT_TRUE(sheet.ProtectContents()) << sheet.Name();
    EXPECT_FALSE(qor::State().EventsSuspended) << sheet.Name();
  }
  std::vector<std::string> BaseDataKeys() { return RowsOf(SystemDb(), "SELECT 别名10001 FROM 物料 ORDER BY rowid"); }
  // Key 垫片 (without template, typed on its own sheet): items 编号 (主键) and 名称, and its record table.
  xl::Worksheet& KeySheet() {
    // The key is the second item, so it sits in sheet column B and table column 主键1. The first
    // column holds 名 in every row and cannot tell the rows apart.
    AddItem(40001, "检验", "垫片", "文本");
    AddItem(40002, "检验", "垫片", "主键");
    AddTemplateRow("垫片", vb::Variant::Null());
    Sql(RecordDb(), "CREATE TABLE 垫片 (主键0 VARCHAR(100), 主键1 VARCHAR(100))");
    std::vector<std::vector<vb::Variant>> rows = {{"名称", "编号"}};
    // Pasted unescaped between quotes, the second key would turn the condition into 主键1 = 'x' or
    // '1'='1', which is true for every row. A deletion that spares a and b shows that the key was
    // compared as a plain value.
    for (const char* key : {"a", "x' or '1'='1", "b"}) {
      Sql(RecordDb(), "INSERT INTO 垫片 VALUES ('名', ?)", {std::string(key)});
      rows.push_back({"名", std::string(key)});
    }
    return Sheet("垫片", rows);
  }
};

TEST_F(RecordDeletionTest, SelectedRowsGoFromTableAndSheetWithoutRenumbering) {
  xl::Worksheet& sheet = AddressBook();
  // Sheet rows 3 and 4 hold serials 2 and 3. Afterwards 4 and 5 move up to rows 4 and 5 of the old
  // numbering minus two, keeping their serials, and row 5 reads blank.
  Select(sheet, "A3:D4");
  Delete();
  EXPECT_EQ(LastNotice(), "数据已删除");
  EXPECT_EQ(Serials(), (std::vector<std::string>{"1", "4", "5"}));
  EXPECT_EQ(Column(sheet, 1, 5), (std::vector<std::string>{"1", "4", "5", ""}));
  EXPECT_FALSE(sheet.ProtectContents());
  EXPECT_FALSE(qor::State().EventsSuspended);
}

TEST_F(RecordDeletionTest, TwoAreasAreRefusedBeforeTheQuestionAndNoDeletesNothing) {
  xl::Worksheet& sheet = AddressBook();
  Select(sheet, "A2:D2,A4:D4");
  std::int16_t code = 4;
  std::string name = "通讯录";
  qor::DeleteRecords(code, name);
  EXPECT_EQ(LastNotice(), "不支持多个选择区域删除数据操作");
  EXPECT_TRUE(driver.MessageBoxes().empty());

  // One area now, so the question is reached, and the answer No must leave all five rows.
  Select(sheet, "A2:D4");
  Delete(forms::vbNo);
  EXPECT_EQ(Serials().size(), 5u);
  EXPECT_EQ(Column(sheet, 1, 6).front(), "1");
}

TEST_F(RecordDeletionTest, ASelectionOfBlankRowsIsToldItHoldsNoDataAndNothingIsAsked) {
  xl::Worksheet& sheet = AddressBook();
  // The list ends in row 6, so rows 8 and 9 are blank.
  Select(sheet, "A8:D9");
  std::int16_t code = 4;
  std::string name = "通讯录";
  qor::DeleteRecords(code, name);
  EXPECT_EQ(LastNotice(), "选择区域没有数据");
  EXPECT_TRUE(driver.MessageBoxes().empty());
  EXPECT_EQ(Serials().size(), 5u);
  EXPECT_FALSE(qor::State().EventsSuspended);
}

TEST_F(RecordDeletionTest, RefusalsAfterTheAnswerDeleteNothing) {
  struct Case {
    std::string sheet;
    std::string notice;
  };
  const std::vector<Case> cases = {
      {"批量打印", "批量打印表不删除数据"},
      {"录入模板清单", "数据由【项目明细规则】表生成\r\r请删除【项目明细规则】对应数据后再执行【配置→列表字段设置】"},
      {"目录清单", "数据由【项目明细规则】表生成\r\r请删除【项目明细规则】对应数据后再执行【配置→列表字段设置】"},
      {"随便", "本工作表不支持删除数据"},
  };
  // Each sheet gets one data row and a Yes, since these refusals come only after the question.
  for (const Case& c : cases) {
    xl::Worksheet& sheet = Sheet(c.sheet, {{"序号"}, {vb::Variant(1)}});
    Select(sheet, "A2");
    Delete();
    EXPECT_EQ(LastNotice(), c.notice);
    EXPECT_EQ(vb::CStr(sheet.Range("A2").Value()), "1") << c.sheet;
  }
}

TEST_F(RecordDeletionTest, ARecordSheetRowIsMatchedOnItsKeyCellOnlyAndTheKeyColumnLocked) {
  xl::Worksheet& sheet = KeySheet();
  Select(sheet, "A3:B3");
  Delete();
  EXPECT_EQ(LastNotice(), "数据已删除");
  EXPECT_EQ(RowsOf(RecordDb(), "SELECT 主键1 FROM 垫片 ORDER BY rowid"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Column(sheet, 2, 3), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(sheet.ProtectContents());
  // Column B holds the key and is locked again after the deletion, while column A stays open for
  // typing.
  EXPECT_TRUE(sheet.Range("B2").Locked());
  EXPECT_FALSE(sheet.Range("A2").Locked());
}

TEST_F(RecordDeletionTest, WithoutTheRecordDatabaseTheSheetKeepsItsRows) {
  xl::Worksheet& sheet = KeySheet();
  // The file can go only after KeySheet has created and filled its table in it.
  std::filesystem::remove(RecordDb());
  Select(sheet, "A2:B4");
  Delete();
  EXPECT_EQ(LastNotice(), "请不要更改程序设置");
  EXPECT_EQ(Column(sheet, 2, 4), (std::vector<std::string>{"a", "x' or '1'='1", "b"}));
}

TEST_F(RecordDeletionTest, ARowFailingAfterOthersDeletesNothingAndKeepsEverySheetRow) {
  xl::Worksheet& sheet = KeySheet();
  // The top row, visited last, is refused by the database after the two below it went.
  Sql(RecordDb(), "CREATE TRIGGER keep_a BEFORE DELETE ON 垫片 WHEN old.主键1 = 'a' BEGIN SELECT RAISE(ABORT, 'kept'); END");
  Select(sheet, "A2:B4");
  Delete();
  EXPECT_EQ(LastNotice(), "操作未完成，请先查询，再删除数据");
  // All three keys are still stored, so the two deletes that had succeeded were undone with the
  // failed one.
  EXPECT_EQ(RowsOf(RecordDb(), "SELECT 主键1 FROM 垫片 ORDER BY rowid"), (std::vector<std::string>{"a", "x' or '1'='1", "b"}));
  EXPECT_EQ(Column(sheet, 2, 4), (std::vector<std::string>{"a", "x' or '1'='1", "b"}));
  EXPECT_FALSE(qor::State().EventsSuspended);
}

TEST_F(RecordDeletionTest, ABaseDataRowMatchesEveryColumnAnEmptyCellAlsoNoValue) {
  AddItem(10001, "多列基础数据", "物料", "主键");
  AddItem(10002, "多列基础数据", "物料", "文本");
  Sql(SystemDb(), "CREATE TABLE 物料 (编号 VARCHAR(50), 名称 VARCHAR(50))");
  // Rows a and b differ only in NULL against an empty string; the blank cell beside each must
  // match both.
  Sql(SystemDb(), "INSERT INTO 物料 VALUES ('a', NULL), ('b', ''), ('c', '名')");
  xl::Worksheet& sheet = Sheet("物料", {{"编号", "名称"}, {"a", vb::Variant()}, {"b", vb::Variant()}, {"c", "别"}});
  Select(sheet, "A2:B9");  // reaches below the used range
  Delete();
  // Row c differs from its stored row in 名称: it deletes nothing, stays and is named where it stands.
  EXPECT_EQ(LastNotice(), "数据已删除\r第2行没有对应的已保存数据，未删除");
  EXPECT_EQ(RowsOf(SystemDb(), "SELECT 编号 FROM 物料"), std::vector<std::string>{"c"});
  // Row c stood in sheet row 4 and moved up two places when a and b went, which is why the notice
  // names row 2.
  EXPECT_EQ(Column(sheet, 1, 4), (std::vector<std::string>{"c", "", ""}));
}

TEST_F(RecordDeletionTest, BaseDataCellsOfEveryTypeMatchTheTextsTheSaveStored) {
  const vb::Variant day = vb::Variant::Date(vb::SerialOfDay(2024, 1, 31));
  // The table's columns are all text, so number, logical and date cells match only if the deletion
  // turns them into the same texts as the save did.
  xl::Worksheet& sheet = BaseData({{"A", 1001.0, true, day}, {"B", 12.5, false, day}, {"C", 7.0, true, day}});
  Select(sheet, "A2:D3");
  Delete();
  EXPECT_EQ(LastNotice(), "数据已删除");
  EXPECT_EQ(BaseDataKeys(), std::vector<std::string>{"C"});
  EXPECT_EQ(Column(sheet, 1, 3), (std::vector<std::string>{"C", ""}));
}

// A password the add-in does not know: nothing goes from table or sheet, whatever the branch.
TEST_F(RecordDeletionTest, ASheetProtectedWithAPasswordLosesNoRow) {
  const vb::Variant day = vb::Variant::Date(vb::SerialOfDay(2024, 1, 31));
  struct Case {
    std::function<xl::Worksheet&()> sheet;
    std::function<std::vector<std::string>()> stored;
  };
  // The builders are stored as functions so that each sheet is made, and becomes the active one,
  // only when its turn comes.
  const std::vector<Case> cases = {
      {[&]() -> xl::Worksheet& { return AddressBook(); }, [&] { return Serials(); }},
      {[&]() -> xl::Worksheet& { return KeySheet(); }, [&] { return RowsOf(RecordDb(), "SELECT 主键1 FROM 垫片 ORDER BY rowid"); }},
      {[&]() -> xl::Worksheet& { return BaseData({{"A", 1001.0, true, day}, {"B", 2.0, false, day}}); },
       [&] { return BaseDataKeys(); }},
  };
  for (const Case& c : cases) {
    xl::Worksheet& sheet = c.sheet();
    sheet.Protect("pw");
    ExpectNothingDeleted(sheet, c.stored);
  }
}

// A base-data sheet keeps its protection: when that keeps its rows from going, its stored rows stay
// too; when it lets unlocked rows go, both go.
TEST_F(RecordDeletionTest, ABaseDataSheetWhoseRowsCannotGoKeepsItsStoredRows) {
  const vb::Variant day = vb::Variant::Date(vb::SerialOfDay(2024, 1, 31));
  xl::Worksheet& sheet = BaseData({{"A", 1001.0, true, day}, {"B", 2.0, false, day}});
  sheet.Protect("");
  ExpectNothingDeleted(sheet, [&] { return BaseDataKeys(); });

  sheet.Unprotect("");
  // On a protected sheet, allowDeletingRows lets a row go only if all its cells are unlocked, so
  // both settings are needed.
  sheet.Cells().SetLocked(false);
  xl::ProtectOptions rowsMayGo;
  rowsMayGo.allowDeletingRows = true;
  sheet.Protect("", rowsMayGo);
  // The refused attempt left A and B in place, so deleting row 2 now removes A and moves B up.
  Select(sheet, "A2:B2");
  Delete();
  EXPECT_EQ(LastNotice(), "数据已删除");
  EXPECT_EQ(BaseDataKeys(), std::vector<std::string>{"B"});
  EXPECT_EQ(Column(sheet, 1, 2), std::vector<std::string>{"B"});
  EXPECT_TRUE(sheet.ProtectContents());
}

}  // namespace
