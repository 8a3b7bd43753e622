// The record operations 保存, 查询, 修改 and 删除 before any record database exists, on each kind of
// sheet that reaches them: the ones that need a record table say it is missing, each with its own
// box whole (text, title, icon, buttons or time), and the rows typed on the sheet stay; a base-data
// sheet, whose table lies in the system database, works as ever. No record database is made.
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "addin/records/editing/record_deletion.h"
#include "addin/records/editing/record_modification.h"
#include "addin/records/editing/record_query_entry.h"
#include "addin/records/record_store_calls.h"
#include "addin/records/store/save_dispatcher.h"
#include "tests/addin/records/editing/record_edit_fixture.h"

namespace {

using V = vb::Variant;

class NoRecordDatabaseTest : public qortest::RecordEditTest {
 protected:
  void SetUp() override {
    RecordEditTest::SetUp();
    qor::InstallRecordStoreCalls();
    CreateItemDetailTable();
    // 甲: typed on its own sheet; 乙: entered on its input sheet from a template, kept on 乙记录;
    // 组D: a group typed on its own sheet; 物料: a base-data table of the system database.
    for (const auto& [number, group, key, byGroup] : std::vector<std::tuple<long, std::string, std::string, bool>>{
             {40001, "检验", "甲", false}, {50001, "检验", "乙", false}, {60001, "组D", "D1", true},
             {10001, "多列基础数据", "物料", false}}) {
      AddItem(number, group, key, "主键", byGroup);
      AddItem(number + 1, group, key, "文本", byGroup);
    }
    AddTemplateRow("甲", V::Null());
    Sql(SystemDb(), "INSERT INTO 录入模板清单 (序号, 模板, 主键) VALUES (2, '乙.xltx', '乙'), (3, '', 'D1')");
    AddInputRule("乙");
    // 乙's input sheet gives one record: its B2 is the record's second item.
    Sql(SystemDb(), "UPDATE 录入规则设置 SET 备注 = '记录2' WHERE 主键 = '乙'");
    AddInputRule("组D");
    Sql(SystemDb(), "CREATE TABLE 物料 (编号 VARCHAR(50), 名称 VARCHAR(50))");
    std::filesystem::remove(RecordDb());
    qor::RuntimeState().ClearPathCaches();
  }

  // The boxes the operation showed on the sheet, its two typed rows selected: message boxes
  // "msgbox [title] text (buttons)" before the timed ones "timedbox [title] text (style, ms)".
  std::vector<std::string> Operate(const std::string& name, const std::string& operation) {
    for (const std::string& open : {name, std::string("乙"), std::string("乙记录")}) CloseSheet(open);
    // 乙's input sheet and its record sheet are open together.
    if (name == "乙") OpenSheet("乙记录");
    if (name == "乙记录") OpenSheet("乙");
    xl::Worksheet& sheet = Sheet(name, {{"编号", "名称"}, {V("A-1"), V("甲板")}, {V("A-2"), V("乙板")}});
    sheet.Range("A2:B3").Select();
    qor::ClassifiedSheetCache() = qor::ClassifiedSheet{};
    const std::size_t messages = driver.MessageBoxes().size(), timed = driver.TimedBoxes().size();
    std::int16_t code = 4;
    std::string sheetName = name;
    if (operation == "保存") {
      qor::SaveSheetToDatabase(4, name);
    } else if (operation == "查询") {
      std::string error;
      EXPECT_TRUE(driver.Queue("form Frm_Query click Command1", &error)) << error;
      qor::StartRecordQuery(code, sheetName);
    } else if (operation == "修改") {
      qor::ModifyRecords(code, sheetName);
    } else {
      driver.QueueAnswer(forms::vbYes);
      qor::DeleteRecords(code, sheetName);
    }
    std::vector<std::string> boxes;
    for (std::size_t i = messages; i < driver.MessageBoxes().size(); ++i) {
      const forms::MsgBoxRequest& box = driver.MessageBoxes()[i].request;
      boxes.push_back("msgbox [" + box.title + "] " + box.prompt + " (" + std::to_string(box.buttons) + ")");
    }
    for (std::size_t i = timed; i < driver.TimedBoxes().size(); ++i) {
      const forms::TimedBoxRequest& box = driver.TimedBoxes()[i];
      boxes.push_back("timedbox [" + box.title + "] " + box.text + " (" + std::to_string(box.style) + ", " +
                      std::to_string(box.milliseconds) + ")");
    }
    EXPECT_EQ(Rows(sheet), (std::vector<std::string>{"A-1|甲板", "A-2|乙板"})) << name << " " << operation;
    EXPECT_FALSE(qor::State().EventsSuspended) << name << " " << operation;
    return boxes;
  }
  static std::vector<std::string> Rows(xl::Worksheet& sheet) {
    return {sheet.Range("A2").Text() + "|" + sheet.Range("B2").Text(), sheet.Range("A3").Text() + "|" + sheet.Range("B3").Text()};
  }
};

TEST_F(NoRecordDatabaseTest, EachOperationSaysTheTableIsMissingAndKeepsTheTypedRows) {
  const std::string question = "msgbox [提示] 将删除选定的【2】行数据，确定删除吗? (68)";
  const std::string failed = "timedbox [Morvel工具箱] 错误，未查询到数据 (0, 2000)";
  const std::string settings = "timedbox [提示] 请不要更改程序设置 (64, 2500)";
  const struct {
    std::string sheet, operation;
    std::vector<std::string> boxes;
  } cases[] = {
      {"甲", "保存", {"msgbox [出错提示] 未生成[甲]工作表 (64)"}},
      {"甲", "查询", {failed}},
      {"甲", "修改", {settings}},
      {"甲", "删除", {question, settings}},
      {"乙", "保存", {"msgbox [出错提示] 未生成[乙]工作表 (64)"}},
      {"乙记录", "保存", {"msgbox [出错提示] 未生成[乙]工作表 (64)"}},
      {"乙记录", "查询", {failed}},
      {"乙记录", "修改", {settings}},
      {"乙记录", "删除", {question, settings}},
      {"组D", "保存", {"msgbox [出错提示] 未生成[组D]工作表 (64)"}},
      {"组D", "查询", {failed}},
      {"组D", "修改", {settings}},
      {"组D", "删除", {question, settings}},
      {"物料", "保存", {"timedbox [提示] 数据已保存 (0, 2000)"}},
      {"物料", "修改", {"timedbox [提示] 数据修改完成 (0, 2500)"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Operate(c.sheet, c.operation), c.boxes) << c.sheet << " " << c.operation;
  EXPECT_EQ(RowsOf(SystemDb(), "SELECT * FROM 物料 ORDER BY 编号"), (std::vector<std::string>{"A-1|甲板", "A-2|乙板"}));
  EXPECT_FALSE(std::filesystem::exists(RecordDb()));
}

}  // namespace
