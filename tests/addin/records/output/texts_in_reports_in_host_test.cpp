// A workbook report shows the records' texts as they stand on the record sheet, in qorhost: 0099,
// 4-5, 1E5, 007, =1+1 and 0012 stay those texts in single cells, column areas, the record block
// and the title cells, and the measured number of a 数字 item stays a number.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/paste_values.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "platform/xl/model/worksheet.h"
#include "tests/addin/records/item_detail_table_sql.h"
#include "tests/support/addin_in_host.h"

namespace {
namespace fs = std::filesystem;

class TextsInReportsInHostTest : public qortest::AddinInHostFixture {
 protected:
  // Key 零件: 编号 主键, 长度 数字 with its tolerances (so its value is formatted), 说明 文本, the one
  // multi-row item (named 1-2, reference value 3-5), and 分类; one output rule per kind of area.
  void SetUp() override {
    AddinInHostFixture::SetUp();
    Ini("menuset", "optvalue", "111111111");
    Sql(std::string(qortest::kCreateItemDetailTable) +
        "INSERT INTO 项目明细规则 VALUES (10001, '检验', '零件', '编号', '', '', '/', '/', '/', '/', '', '编号', '', 0, 0, '主键');"
        "INSERT INTO 项目明细规则 VALUES (10002, '检验', '零件', '长度', '', '10', '0.5', '0.3', '-0.3', '-0.5', '', '长度', '', 0, 0, '数字');"
        "INSERT INTO 项目明细规则 VALUES (10003, '检验', '零件', '1-2', '', '3-5', '/', '/', '/', '/', '', '说明', '', -1, 0, '文本');"
        "INSERT INTO 项目明细规则 VALUES (10004, '检验', '零件', '分类', '', '', '/', '/', '/', '/', '', '分类', '', 0, 0, '文本');"
        "INSERT INTO 输出模板清单 VALUES (1, 'T.xlsx', '检验', '零件', 0, '');"
        "INSERT INTO 输出规则设置 VALUES (1, 'T.xlsx', '零件', '编号', 'A2', '', '记录1');"
        "INSERT INTO 输出规则设置 VALUES (2, 'T.xlsx', '零件', '长度', 'B2', '', '记录2');"
        "INSERT INTO 输出规则设置 VALUES (3, 'T.xlsx', '零件', '编号', 'A3:A8', '', '记录1');"
        "INSERT INTO 输出规则设置 VALUES (4, 'T.xlsx', '零件', '说明', 'C3:C8', '', '记录3');"
        "INSERT INTO 输出规则设置 VALUES (5, 'T.xlsx', '零件', '记录更多', 'E3:G3', '', '记录更多');"
        "INSERT INTO 输出规则设置 VALUES (6, 'T.xlsx', '零件', '项目', 'H3', '', '标题4');"
        "INSERT INTO 输出规则设置 VALUES (7, 'T.xlsx', '零件', '基准值', 'H4', '', '标题6');");
    fs::create_directories(m.Program() / "输出模板");
    fs::create_directories(out);
    {
      xl::Application app;
      xl::Workbook& wb = app.Workbooks().Add();
      wb.WorksheetAt(1).Range("A1").SetValue(vb::Variant("检验报告"));
      wb.SaveAs(m.Program() / "输出模板" / "T.xlsx");
    }
    // The record sheet as the person typed it: texts after an apostrophe, the lengths as numbers.
    book = MakeWorkbook("records.xlsx", [](xl::Workbook& wb) {
      wb.WorksheetAt(1).SetName("零件");
      xl::Worksheet& records = wb.AddWorksheet(nullptr, &wb.WorksheetAt(1));
      records.SetName("零件记录");
      const vb::Variant rows[][4] = {{"编号", "长度", "说明", "分类"},
                                     {"", "mm", "", ""},
                                     {"0099", 10.1, "007", "X"},
                                     {"4-5", 10.2, "=1+1", "X"},
                                     {"1E5", 10.3, "0012", "X"}};
      for (long r = 0; r < 5; ++r)
        for (long c = 0; c < 4; ++c) xl::PutValues(records.Cells(r + 1, c + 1), rows[r][c]);
    });
  }
  fs::path out = m.Root() / "报告";
  fs::path book;
};

TEST_F(TextsInReportsInHostTest, EveryKindOfAreaShowsTheRecordsTextsAndNumbersAsTheyAre) {
  const fs::path report = out / "X.xlsx";
  const qortest::HostRun run = RunScript("open " + book.string() + "\nsheet 零件记录\npick " + out.string() +
                                         "\nform Frm_data_out choose Combo7 分类(D); click Text1; click Command1\n"
                                         "click Button561\nopen " + report.string() + "\n" + Mark("report") +
                                         "dump A2:H5\n" + Mark("end"));
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_EQ(Between(run.out, "report", "end"),
                  "0099\t10.1\t\t\t\t\t\t\n"
                  "0099\t\t007\t\t007\t=1+1\t0012\t1-2\n"
                  "4-5\t\t=1+1\t\t\t\t\t3-5\n"
                  "1E5\t\t0012\t\t\t\t\t\n");

  xl::Application app;
  xl::Worksheet& sheet = app.Workbooks().Open(report).WorksheetAt(1);
  for (const char* cell : {"A2", "A3", "A4", "A5", "C3", "C4", "C5", "E3", "F3", "G3", "H3", "H4"}) {
    const vb::Variant v = sheet.Range(cell).Value();
    EXPECT_TRUE(v.IsString() && !sheet.Range(cell).HasFormula()) << cell << " " << vb::CStr(v);
  }
  EXPECT_TRUE(sheet.Range("B2").Value().IsNumber()) << vb::CStr(sheet.Range("B2").Value());
}

}  // namespace
