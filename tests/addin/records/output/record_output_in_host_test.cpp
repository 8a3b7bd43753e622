// Record output from the ribbon in qorhost, as a new user meets it: a key with its items, its record
// sheet holding records of North, East and North, a workbook template and a Word template with their
// entries, and the output settings dialog answered by the script.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/settings_file.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/worksheet.h"
#include "tests/addin/records/item_detail_table_sql.h"
#include "tests/support/addin_in_host.h"
#include "tests/support/file_bytes.h"

namespace {
namespace fs = std::filesystem;

class RecordOutputInHostTest : public qortest::AddinInHostFixture {
 protected:
  void SetUp() override {
    AddinInHostFixture::SetUp();
    Ini("menuset", "optvalue", "111111111");
    Sql(std::string(qortest::kCreateItemDetailTable) +
        "INSERT INTO 项目明细规则 VALUES (10001, '检验', '零件', '编号', '', '', '/', '/', '/', '/', '', '编号', '', 0, 0, '主键');"
        "INSERT INTO 项目明细规则 VALUES (10002, '检验', '零件', '长度', '', '', '/', '/', '/', '/', '', '长度', '', 0, 0, '');"
        "INSERT INTO 项目明细规则 VALUES (10003, '检验', '零件', '分类', '', '', '/', '/', '/', '/', '', '分类', '', 0, 0, '');"
        "INSERT INTO 输出模板清单 VALUES (1, 'T.xlsx', '检验', '零件', 0, '');"
        "INSERT INTO 输出规则设置 VALUES (1, 'T.xlsx', '零件', '编号', 'A3:A8', '', '记录1');"
        "INSERT INTO 输出规则设置 VALUES (2, 'T.xlsx', '零件', '长度', 'B3:B8', '', '记录2');");
    fs::create_directories(m.Program() / "输出模板");
    out = m.Root() / "报告";
    fs::create_directories(out);
    {
      xl::Application app;
      xl::Workbook& wb = app.Workbooks().Add();
      wb.WorksheetAt(1).Range("A1").SetValue("检验报告");
      wb.SaveAs(m.Program() / "输出模板" / "T.xlsx");
    }
    book = MakeWorkbook("records.xlsx", [](xl::Workbook& wb) {
      wb.WorksheetAt(1).SetName("零件");
      xl::Worksheet& records = wb.AddWorksheet(nullptr, &wb.WorksheetAt(1));
      records.SetName("零件记录");
      const char* rows[][3] = {{"编号", "长度", "分类"}, {"", "mm", ""}, {"n1", "10.1", "North"},
                               {"e1", "10.2", "East"}, {"n2", "10.3", "North"}};
      for (long r = 0; r < 5; ++r)
        for (long c = 0; c < 3; ++c) records.Cells(r + 1, c + 1).SetValue(vb::Variant(rows[r][c]));
    });
  }
  qortest::HostRun Run(const std::string& script) {
    return RunScript("open " + book.string() + "\nsheet 零件记录\n" + script);
  }
  fs::path out, book;
};

TEST_F(RecordOutputInHostTest, AllRowsBecomeOneWorkbookOrOneMergedDocumentPerGroup) {
  // The dialog: the classification column 分类(C) and the output folder picked; 全部行输出.
  auto run = Run("pick " + out.string() + "\nform Frm_data_out choose Combo7 分类(C); click Text1; click Command1\n"
                 "click Button561\n"
                 "open " + (out / "North.xlsx").string() + "\nexpect A1 检验报告\nexpect A3 n1\nexpect A4 n2\nexpect B4 10.3\n"
                 "open " + (out / "East.xlsx").string() + "\nexpect A3 e1\nexpect A4 \"\"\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("form Frm_data_out shown"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("file written " + (out / "North.xlsx").string()), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("file written " + (out / "East.xlsx").string()), std::string::npos) << run.out;
  EXPECT_EQ(vb::CStr(qor::AccessIniFile("readpart", m.Program() / "TimeData.db", "DataInputSet", "outpath", "")),
            out.string() + "/");

  // A Word template, merged and printed, and the output folder opened at the end.
  const fs::path docx = m.Program() / "输出模板" / "报告.docx";
  ASSERT_EQ(std::system(("/usr/bin/python3 -c \"import sys\nfrom docx import Document\nd=Document()\n"
                         "t=d.add_table(rows=3,cols=2)\nt.cell(0,0).text='【A】更多'\nt.cell(0,1).text='【B】更多'\n"
                         "d.save(sys.argv[1])\" '" + docx.string() + "'").c_str()),
            0);
  Ini("dataallset", "checkvalue", "0000010");
  run = Run("sql QORBase.db \"UPDATE 输出模板清单 SET 模板 = '报告.docx'\"\n"
            "form Frm_data_out tick Check1; tick Check3; click Command1\n"
            "click Button561\n"
            "doc " + (out / "North.docx").string() + "\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("n1\t10.1\nn2\t10.3\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("e1\t10.2\n"), std::string::npos) << run.out;
  EXPECT_FALSE(fs::exists(out / "East.docx"));
  EXPECT_NE(run.out.find("print 1 "), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("print 2 "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("shell open " + out.string() + "/"), std::string::npos) << run.out;
}

// The person's own North.xlsx from another folder is open while the records are output merged: it
// stays as it was, the group that cannot be opened beside it is named, the other group's file stays
// whole, and the run does not say it is done.
// An output folder whose name holds characters code page 936 lacks is kept as picked, and the reports
// are written into it, where it came back with "?" and every run said "输出路径错误，请重新设置".
TEST_F(RecordOutputInHostTest, AnOutputFolderOutsideCodePage936ReceivesTheReports) {
  const fs::path folder = m.Root() / "Jörg-한글";
  fs::create_directories(folder);
  auto run = Run("pick " + folder.string() + "\nform Frm_data_out choose Combo7 分类(C); click Text1; click Command1\n"
                 "click Button561\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_EQ(run.out.find("输出路径错误"), std::string::npos) << run.out;
  EXPECT_TRUE(fs::exists(folder / "North.xlsx")) << run.out;
  EXPECT_TRUE(fs::exists(folder / "East.xlsx")) << run.out;
  EXPECT_EQ(vb::CStr(qor::AccessIniFile("readpart", m.Program() / "TimeData.db", "DataInputSet", "outpath", "")),
            folder.string() + "/");
}

TEST_F(RecordOutputInHostTest, AMergedOutputBesideASameNamedWorkbookLeavesThatWorkbookAlone) {
  fs::create_directories(m.Root() / "mine");
  const fs::path mine =
      MakeWorkbook("mine/North.xlsx", [](xl::Workbook& wb) { wb.WorksheetAt(1).Range("A1").SetValue("my own figures"); });
  const std::string before = qortest::FileBytes(mine);
  auto run = RunScript(
      "open " + mine.string() + "\nopen " + book.string() + "\nsheet 零件记录\npick " + out.string() +
          "\nform Frm_data_out choose Combo7 分类(C); tick Check1; click Text1; click Command1\nclick Button561\n"
          "open " + (out / "East.xlsx").string() + "\nexpect A3 e1\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_TRUE(qortest::FileBytes(mine) == before) << "the person's workbook changed on disk";
  EXPECT_NE(run.out.find("timedbox [Morvel工具箱] 【North.xlsx】无法打开：不能同时打开两个同名的工作簿"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("notice 【East.xlsx】未能合并，文件已保留"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("文件生成完毕"), std::string::npos) << run.out;
  EXPECT_FALSE(fs::exists(out / "North.xlsx"));
}

// A run refused for a record block too small leaves North's workbook open; with the rule fixed, the
// current row alone is output, and North's report holds that row only.
TEST_F(RecordOutputInHostTest, AfterARefusedRunTheReportHoldsOnlyTheRowsOfTheNextRun) {
  auto run = Run("sql QORBase.db \"UPDATE 项目明细规则 SET 多行 = -1 WHERE 序号 = 10002\"\n"
                 "sql QORBase.db \"INSERT INTO 输出规则设置 VALUES (3, 'T.xlsx', '零件', '长度', 'C3:C3', '', '记录更多')\"\n"
                 "pick " + out.string() + "\nform Frm_data_out choose Combo7 分类(C); click Text1; click Command1\n"
                 "answer ok 超过范围\nclick Button561\n"
                 "sql QORBase.db \"UPDATE 输出规则设置 SET 单元格地址 = 'C3:D3' WHERE 序号 = 3\"\n"
                 "open " + book.string() + "\nsheet 零件记录\nselect A3\nform Frm_data_out click Command1\nclick Button563\n"
                 "open " + (out / "North.xlsx").string() + "\nexpect A3 n1\nexpect C3 10.1\nexpect A4 \"\"\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("实际录入：2列"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("文件生成完毕"), std::string::npos) << run.out;
}

// Three measured items of 零件 (0.6 ± 0.1) typed as 0.6, 0.58 and 0.65: the workbook report (cells
// kept as text in the template) and the Word report show each with the decimals it was typed with.
TEST_F(RecordOutputInHostTest, MeasuredValuesAreReportedAsTyped) {
  Sql("UPDATE 项目明细规则 SET 基准值 = '0.6', 上偏差 = '0.1', 上内控 = '0.05', 下内控 = '-0.05', 下偏差 = '-0.1' "
      "WHERE 序号 = 10002;"
      "INSERT INTO 项目明细规则 VALUES (10004, '检验', '零件', '宽度', '', '0.6', '0.1', '0.05', '-0.05', '-0.1', '', '宽度', '', 0, 0, '');"
      "INSERT INTO 项目明细规则 VALUES (10005, '检验', '零件', '高度', '', '0.6', '0.1', '0.05', '-0.05', '-0.1', '', '高度', '', 0, 0, '');"
      "DELETE FROM 输出规则设置;"
      "INSERT INTO 输出规则设置 VALUES (1, 'T.xlsx', '零件', '编号', 'A3', '', '记录1');"
      "INSERT INTO 输出规则设置 VALUES (2, 'T.xlsx', '零件', '长度', 'B3', '', '记录2');"
      "INSERT INTO 输出规则设置 VALUES (3, 'T.xlsx', '零件', '宽度', 'C3', '', '记录4');"
      "INSERT INTO 输出规则设置 VALUES (4, 'T.xlsx', '零件', '高度', 'D3', '', '记录5');");
  {
    xl::Application app;
    xl::Workbook& wb = app.Workbooks().Open(m.Program() / "输出模板" / "T.xlsx");
    wb.WorksheetAt(1).Range("B3:D3").SetNumberFormat("@");
    wb.Save();
  }
  book = MakeWorkbook("measured.xlsx", [](xl::Workbook& wb) {
    wb.WorksheetAt(1).SetName("零件");
    xl::Worksheet& records = wb.AddWorksheet(nullptr, &wb.WorksheetAt(1));
    records.SetName("零件记录");
    const char* rows[][5] = {{"编号", "长度", "分类", "宽度", "高度"}, {"", "mm", "", "mm", "mm"},
                             {"n1", "0.6", "North", "0.58", "0.65"}};
    for (long r = 0; r < 3; ++r)
      for (long c = 0; c < 5; ++c) records.Cells(r + 1, c + 1).Type(rows[r][c], false);
  });
  auto run = Run("pick " + out.string() + "\nform Frm_data_out choose Combo7 分类(C); click Text1; click Command1\n"
                 "click Button561\n"
                 "open " + (out / "North.xlsx").string() + "\ndump B3:D3\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("0.6\t0.58\t0.65\n"), std::string::npos) << run.out;

  const fs::path docx = m.Program() / "输出模板" / "报告.docx";
  ASSERT_EQ(std::system(("/usr/bin/python3 -c \"import sys\nfrom docx import Document\nd=Document()\n"
                         "t=d.add_table(rows=2,cols=4)\nt.cell(0,0).text='【A】更多'\nt.cell(0,1).text='【B】更多'\n"
                         "t.cell(0,2).text='【D】更多'\nt.cell(0,3).text='【E】更多'\n"
                         "d.save(sys.argv[1])\" '" + docx.string() + "'").c_str()),
            0);
  run = Run("sql QORBase.db \"UPDATE 输出模板清单 SET 模板 = '报告.docx'\"\n"
            "form Frm_data_out click Command1\nclick Button561\n"
            "doc " + (out / "North.docx").string() + "\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("n1\t0.6\t0.58\t0.65\n"), std::string::npos) << run.out;
}

mode_t ModeOf(const fs::path& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The person's umask while it lives (the host run inherits it).
struct Umask {
  explicit Umask(mode_t mask) : before(::umask(mask)) {}
  ~Umask() { ::umask(before); }
  mode_t before;
};

// Under umask 077 the reports of both kinds are the person's own (0600), whatever mode the template
// has; a report the person froze (chmod 444) is kept as it is and named, and the run writes the rest.
TEST_F(RecordOutputInHostTest, ReportsTakeThePersonsPermissionsAndAFrozenReportIsKept) {
  const Umask umask(077);
  const fs::path docx = m.Program() / "输出模板" / "报告.docx";
  ASSERT_EQ(std::system(("/usr/bin/python3 -c \"import sys\nfrom docx import Document\nd=Document()\n"
                         "t=d.add_table(rows=2,cols=2)\nt.cell(0,0).text='【A】更多'\nt.cell(0,1).text='【B】更多'\n"
                         "d.save(sys.argv[1])\" '" + docx.string() + "'").c_str()),
            0);
  for (const fs::path& templ : {m.Program() / "输出模板" / "T.xlsx", docx}) ASSERT_EQ(::chmod(templ.c_str(), 0644), 0);
  const std::string output = "pick " + out.string() + "\nform Frm_data_out choose Combo7 分类(C); click Text1; click Command1\n"
                             "click Button561\n";
  auto run = Run(output);
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  for (const char* name : {"North.xlsx", "East.xlsx"}) EXPECT_EQ(ModeOf(out / name), 0600u) << name;

  ASSERT_EQ(::chmod((out / "North.xlsx").c_str(), 0444), 0);
  const std::string frozen = qortest::FileBytes(out / "North.xlsx");
  run = Run(output);
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("以下文件是只读文件，已保留原文件，不生成这些分组：\\nNorth.xlsx"), std::string::npos) << run.out;
  // The group named once is out of the run: it is not told again as a group that failed.
  EXPECT_EQ(run.out.find("【North.xlsx】"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("North.xlsx"), run.out.rfind("North.xlsx")) << run.out;
  EXPECT_EQ(run.out.find("file written " + (out / "North.xlsx").string()), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("file written " + (out / "East.xlsx").string()), std::string::npos) << run.out;
  EXPECT_TRUE(qortest::FileBytes(out / "North.xlsx") == frozen) << "the frozen report changed";
  EXPECT_EQ(ModeOf(out / "North.xlsx"), 0444u);

  run = Run("sql QORBase.db \"UPDATE 输出模板清单 SET 模板 = '报告.docx'\"\n" + output);
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  for (const char* name : {"North.docx", "East.docx"}) EXPECT_EQ(ModeOf(out / name), 0600u) << name;

  ASSERT_EQ(::chmod((out / "North.docx").c_str(), 0444), 0);
  run = Run(output);
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("以下文件是只读文件，已保留原文件，不生成这些分组：\\nNorth.docx"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("【North.docx】"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("North.docx"), run.out.rfind("North.docx")) << run.out;
  EXPECT_NE(run.out.find("file written " + (out / "East.docx").string()), std::string::npos) << run.out;
}

}  // namespace
