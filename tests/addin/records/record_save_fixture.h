// The record road in tests: key 零件A (编号 主键, 长度 数字 10 ±0.5 with internal limits ±0.3, 日期 日期)
// in 项目明细规则, its record table in the real Data.db, and helpers to read both databases.
#pragma once

#include <string>
#include <vector>

#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/record_tables.h"
#include "addin/records/store/table_creation.h"
#include "platform/system/vbtime.h"
#include "platform/vb/format.h"
#include "tests/addin/records/template_test_fixture.h"

namespace qortest {

class RecordSaveTest : public TemplateTest {
 protected:
  static constexpr const char* kKey = "零件A";

  void SetUp() override {
    TemplateTest::SetUp();
    qor::State().ValidationOn = false;
    ItemRows({"10001, '质检', '零件A', '编号', '', '', '/', '/', '/', '/', '', '编号', '', 0, 0, '主键'",
              "10002, '质检', '零件A', '长度', '', '10', '0.5', '0.3', '-0.3', '-0.5', '', '长度', '', 0, 0, '数字'",
              "10003, '质检', '零件A', '日期', '', '', '/', '/', '/', '/', '', '日期', '', 0, 0, '日期'"});
    MakeRecordTable(kKey);
  }

  std::string Data() { return qor::GetRecordDatabasePath(); }
  // The record table of a key, made from its item rows as the table generator makes it.
  void MakeRecordTable(const std::string& key) {
    const qor::RecordTableLayout layout = qor::RecordTableLayoutOf(qor::ReadItemRows(Base(), key));
    ASSERT_TRUE(qor::CreateTableInTransaction(Data(), key, layout.columns, layout.primaryKey, false));
  }
  std::vector<std::string> DataRows(const std::string& sql) { return RowsIn(Data(), sql); }
  // The alert option of the data options (character 3 of [dataallset] checkvalue).
  void AlertMails(bool on) {
    qor::AccessIniFile("write", machine.Program() / "TimeData.db", "dataallset", "checkvalue", on ? "0010000" : "0000001");
  }
  std::vector<std::string> Outbox() { return Rows("SELECT 收件人, 抄送, 主题, 内容, 附件, 发送状态, 日期 FROM 发件箱"); }
  // A (row, column) array from 1 of the given rows of values.
  static vb::Variant Values(const std::vector<std::vector<vb::Variant>>& rows) {
    vb::Array a(1, static_cast<long>(rows.size()), 1, static_cast<long>(rows.front().size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c) a(static_cast<long>(r + 1), static_cast<long>(c + 1)) = rows[r][c];
    return vb::Variant(std::move(a));
  }
  static std::string Today(const char* pattern) { return vb::Format(vb::Date(), pattern); }
  // Row values written into a sheet from A1 on (row 1 the header).
  static void Fill(xl::Worksheet& sheet, long firstRow, const std::vector<std::vector<vb::Variant>>& rows) {
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        sheet.Cells(firstRow + static_cast<long>(r), static_cast<long>(c + 1)).SetValue(rows[r][c]);
  }
};

}  // namespace qortest
