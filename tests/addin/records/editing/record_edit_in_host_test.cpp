// 修改 and 删除 in qorhost on a real workbook and the real system database: edited rows of the
// address book written back, then two rows deleted from table and sheet.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/xl/model/worksheet.h"
#include "tests/addin/records/editing/address_book_in_host.h"
#include "tests/addin/records/item_detail_table_sql.h"

namespace {
namespace fs = std::filesystem;

using RecordEditInHostTest = qortest::AddressBookInHostFixture;

// The script lines that define key K, shown on its own sheet, with the items 编号 (主键), 长度 (数字)
// and a third of the given name and type, and its record table of these columns holding the rows.
std::string KeyWithRecords(const std::string& k, const std::string& third, const std::string& type,
                           const std::string& thirdColumn, const std::string& rows) {
  return std::string("sql QORBase.db \"") + qortest::kCreateItemDetailTable + "\"\n" +
         "sql QORBase.db \"INSERT INTO 项目明细规则 (序号, 分组, 主键, 项目, 多行, 按分组, 备注) VALUES "
         "(40001, '检验', '" + k + "', '编号', 0, 0, '主键'), (40002, '检验', '" + k + "', '长度', 0, 0, '数字'), "
         "(40003, '检验', '" + k + "', '" + third + "', 0, 0, '" + type + "')\"\n"
         "sql QORBase.db \"INSERT INTO 录入模板清单 (序号, 主键) VALUES (4, '" + k + "')\"\n"
         "sql Data.db \"CREATE TABLE " + k + " (主键0 VARCHAR(100) NOT NULL PRIMARY KEY, 数字1 DOUBLE, " + thirdColumn + ")\"\n"
         "sql Data.db \"INSERT INTO " + k + " VALUES " + rows + "\"\n";
}

TEST_F(RecordEditInHostTest, EditedAddressRowsAreWrittenBackAndSelectedRowsDeleted) {
  const fs::path book = MakeWorkbook("mail.xlsx", [](xl::Workbook& wb) {
    xl::Worksheet& sheet = wb.WorksheetAt(1);
    qortest::FillAddressBook(sheet, [](long i) { return (i == 1 || i == 2 || i == 4 ? "新" : "人") + std::to_string(i); });
  });
  auto run = RunScript(
      qortest::kStoreAddressBook + "open " + book.string() + "\n"
      "select A2:D3,A5:D5\n"
      "choose rxddSelectSheet 修改\n"
      "click Button512\n"
      "sql QORBase.db \"SELECT group_concat(收件人, ',') FROM (SELECT 收件人 FROM 通讯录 ORDER BY 序号)\"\n"
      "select A3:D4\n"
      "choose rxddSelectSheet 删除\n"
      "answer yes\n"
      "click Button512\n"
      "dump 通讯录!A1:A5\n"
      "sql QORBase.db \"SELECT group_concat(序号, ',') FROM (SELECT 序号 FROM 通讯录 ORDER BY 序号)\"\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("数据修改完成"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("新1,新2,人3,新4,人5"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("数据已删除"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("序号\n1\n4\n5\n\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("1,4,5"), std::string::npos) << run.out;
}

TEST_F(RecordEditInHostTest, AKeyRecordSheetIsModifiedByTypeAndTheKeyDefinitionRemoved) {
  MakeRecordDatabase();
  const fs::path book = MakeWorkbook("key.xlsx", [](xl::Workbook& wb) {
    xl::Worksheet& sheet = wb.WorksheetAt(1);
    sheet.SetName("垫片");
    const std::vector<std::vector<vb::Variant>> rows = {
        {"编号", "长度", "合格"}, {"a", "12.5", "TRUE"}, {"b", "7", "FALSE"}, {"c", vb::Variant(3.0), vb::Variant(true)}};
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c) sheet.Cells(static_cast<long>(r + 1), static_cast<long>(c + 1)).SetValue(rows[r][c]);
    xl::Worksheet& rules = wb.AddWorksheet(nullptr, &sheet);
    rules.SetName("项目明细规则");
    const char* caption[] = {"序号", "分组", "主键", "项目"};
    for (long c = 0; c < 4; ++c) rules.Cells(1, c + 1).SetValue(caption[c]);
    for (long r = 2; r <= 4; ++r) {
      rules.Cells(r, 1).SetValue(40000 + r - 1);
      rules.Cells(r, 2).SetValue("检验");
      rules.Cells(r, 3).SetValue("垫片");
    }
    sheet.Activate();
  });
  const std::string script =
      KeyWithRecords("垫片", "合格", "逻辑", "逻辑2 BIT", "('a', 1, 0), ('b', 2, -1), ('c', 3, 0)") +
      "open " + book.string() + "\n"
      "sheet 垫片\n"
      "select A2:C3\n"
      "choose rxddSelectSheet 修改\n"
      "click Button512\n"
      "sql Data.db \"SELECT group_concat(printf('%s=%g/%d', 主键0, 数字1, 逻辑2), ',') FROM 垫片\"\n"
      "sheet 项目明细规则\n"
      "select A2\n"
      "choose rxddSelectSheet 删除\n"
      "answer yes 确定删除\n"
      "answer yes 确认全部删除\n"
      "click Button512\n"
      "sql Data.db \"SELECT 'tables=' || count(*) FROM sqlite_master WHERE name = '垫片'\"\n"
      "sql QORBase.db \"SELECT 'rules=' || count(*) FROM 项目明细规则\"\n"
      "dump 项目明细规则!A1:C4\n";
  auto run = RunScript(script);
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("数据修改完成"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("a=12.5/-1,b=7/0,c=3/0"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("【垫片】记录表已正式生成"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("【垫片】数据初始化完成"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("rules=0"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("tables=0"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("序号\t分组\t主键\n\t检验\t垫片\n\t检验\t垫片\n\t检验\t垫片"), std::string::npos) << run.out;
}

// 修改 of a measurement typed as a value its column cannot hold refuses it as the save does, naming
// the record and the column, and the stored value stays; a number or a text it can hold is stored.
TEST_F(RecordEditInHostTest, AModifiedValueTheColumnRefusesIsToldAsTheSaveTellsItAndTheStoredValueStays) {
  MakeRecordDatabase();
  const fs::path book = MakeWorkbook("plate.xlsx", [](xl::Workbook& wb) {
    xl::Worksheet& sheet = wb.WorksheetAt(1);
    sheet.SetName("钢板");
    const std::vector<std::vector<vb::Variant>> rows = {{"编号", "长度", "说明"}, {"P-1", vb::Variant(100.2), "旧"}};
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        sheet.Cells(static_cast<long>(r + 1), static_cast<long>(c + 1)).SetValue(rows[r][c]);
  });
  const std::string stored = "sql Data.db \"SELECT 'stored ' || 数字1 || '|' || 文本2 FROM 钢板\"\n";
  const std::string script =
      KeyWithRecords("钢板", "说明", "文本", "文本2 VARCHAR(100)", "('P-1', 100.2, '旧')") + "open " + book.string() + "\n" +
      "type B2 abc\n" + ModifyAt("A2:C2") + stored +
      "type B2 7kg\ntype C2 新\n" + ModifyAt("A2:C2") + stored +
      "type B2 12.5\ntype C2 '007\n" + ModifyAt("A2:C2") + stored;
  const std::string seen = RunLines(script, {"msgbox", "timedbox", "stored"});
  EXPECT_EQ(seen,
            "msgbox [出错提示] 第1条记录的值【abc】不能存入【数字1】列，没有保存任何数据 -> ok (default)\n"
            "stored 100.2|旧\n"
            "msgbox [出错提示] 第1条记录的值【7kg】不能存入【数字1】列，没有保存任何数据 -> ok (default)\n"
            "stored 100.2|旧\n"
            "timedbox [提示] 数据修改完成\n"
            "stored 12.5|007\n");
}

// 修改 of a 逻辑 item converts as the save converts: 1 and TRUE are True, 0 and FALSE False; what the
// save refuses (是) 修改 refuses with the save's message, and the stored value stays.
TEST_F(RecordEditInHostTest, AModifiedLogicalItemIsConvertedAndRefusedAsTheSaveDoes) {
  MakeRecordDatabase();
  const fs::path book = MakeWorkbook("check.xlsx", [](xl::Workbook& wb) {
    xl::Worksheet& sheet = wb.WorksheetAt(1);
    sheet.SetName("检查");
    const std::vector<std::vector<vb::Variant>> rows = {
        {"编号", "长度", "合格"}, {"Q-1", vb::Variant(1.0), vb::Variant(false)}, {"Q-2", vb::Variant(2.0), vb::Variant(false)}};
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        sheet.Cells(static_cast<long>(r + 1), static_cast<long>(c + 1)).SetValue(rows[r][c]);
  });
  const std::string stored = "sql Data.db \"SELECT 'stored ' || group_concat(主键0 || '=' || 逻辑2, ',') FROM 检查\"\n";
  const std::string script =
      KeyWithRecords("检查", "合格", "逻辑", "逻辑2 BIT", "('Q-1', 1, 0), ('Q-2', 2, 0)") + "open " + book.string() + "\n" +
      "type C2 1\ntype C3 TRUE\n" + ModifyAt("A2:C3") + stored +
      "type C2 0\ntype C3 FALSE\n" + ModifyAt("A2:C3") + stored +
      "type C2 True\ntype C3 是\n" + ModifyAt("A2:C3") + stored;
  EXPECT_EQ(RunLines(script, {"msgbox", "timedbox", "stored"}),
            "timedbox [提示] 数据修改完成\n"
            "stored Q-1=-1,Q-2=-1\n"
            "timedbox [提示] 数据修改完成\n"
            "stored Q-1=0,Q-2=0\n"
            "msgbox [出错提示] 第2条记录的值【是】不能存入【逻辑2】列，没有保存任何数据 -> ok (default)\n"
            "stored Q-1=0,Q-2=0\n");
}

}  // namespace
