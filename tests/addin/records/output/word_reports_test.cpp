// The word-processor report run: its private word processor, the failure texts without one, the
// templates it cannot read, and one document per group handed to the group's fill.
#include "addin/records/output/word_reports.h"

#include "tests/addin/records/output/workbook_report_fixture.h"

namespace {

using qortest::WorkbookReportTest;

// A .docx with one table in its body (and one nested in it, which does not count).
void MakeDocx(const std::filesystem::path& file) {
  const std::string script =
      "import zipfile,sys\n"
      "z=zipfile.ZipFile(sys.argv[1],'w')\n"
      "z.writestr('[Content_Types].xml','<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/"
      "package/2006/content-types\"><Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>')\n"
      "z.writestr('word/document.xml','<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/"
      "main\"><w:body><w:p/><w:tbl><w:tr><w:tc><w:tbl/></w:tc></w:tr></w:tbl><w:p/></w:body></w:document>')\n"
      "z.close()\n";
  // The script goes beside the document in the template folder, not the output folder, so it never
  // turns up in FilesOut.
  const std::filesystem::path py = file.parent_path() / "make_docx.py";
  { std::ofstream(py) << script; }
  // A failed ASSERT leaves only this helper; the calling test runs on without its template.
  ASSERT_EQ(std::system(("/usr/bin/python3 '" + py.string() + "' '" + file.string() + "'").c_str()), 0);
}

struct SeenGroup {
  std::string value;
  long tables;
  long records;
};
// The fill is handed over as a plain function address and cannot capture a test's variables, so it
// reports through this static. The list outlives a test, hence the Clear before a run.
std::vector<SeenGroup>& Seen() {
  static std::vector<SeenGroup> seen;
  return seen;
}

bool RecordingFill(qor::WordGroupFill& fill) {
  // Rows count from 0, so the record count is the upper bound plus one: North's n1 and n2 give
  // bound 1 and are noted as 2.
  Seen().push_back({fill.groupValue, fill.templateTableCount, fill.groupRows.AsArray().UBound(1) + 1});
  EXPECT_FALSE(fill.application.Visible);
  // The fill closes the document it was handed; the file itself stays in the output folder, where
  // the test looks for it.
  fill.application.Close(fill.document);
  return true;
}

class WordReportTest : public WorkbookReportTest {
 protected:
  // The installed flag and the group fill are set through free functions and outlive the fixture.
  // Putting them back here, also after a failed assertion, keeps one test's choice out of the
  // next.
  void TearDown() override {
    word::SetInstalled(true);
    qor::SetWordGroupFill(nullptr);
    WorkbookReportTest::TearDown();
  }
  void Docx(const std::string& name) {
    std::filesystem::create_directories(machine.Program() / "输出模板");
    MakeDocx(machine.Program() / "输出模板" / name);
  }
};

TEST_F(WordReportTest, EachGroupGetsItsCopyOfTheTemplateInThePrivateWordProcessor) {
  Docx("报告.docx");
  Seen().clear();
  qor::SetWordGroupFill(&RecordingFill);
  // The fixture's outputsort of 4 counts columns from 0 and so picks the fifth, 分类. The three
  // records make two groups, North with n1 and n2, East with e1.
  qor::WriteWordReports("报告.docx", Records({{"n1", "1", "", "", "North"}, {"e1", "1", "", "", "East"},
                                              {"n2", "1", "", "", "North"}}),
                        qor::KeyDirectRecordSheet, "K", vb::Variant());
  // FilesOut sorts by name, so East comes first here, while Seen keeps the order of the fill
  // calls, by each group's first record: North, then East.
  EXPECT_EQ(FilesOut(), (std::vector<std::string>{"East.docx", "North.docx"}));
  ASSERT_EQ(Seen().size(), 2u);
  EXPECT_EQ(Seen()[0].value, "North");
  EXPECT_EQ(Seen()[0].tables, 1);
  EXPECT_EQ(Seen()[0].records, 2);
  EXPECT_EQ(Seen()[1].value, "East");
  EXPECT_EQ(captions.back(), "文件生成完毕，请核对……");
}

TEST_F(WordReportTest, WithoutTheWordProcessorTheHostSaysWhatToDo) {
  Docx("报告.docx");
  word::SetInstalled(false);
  // Both runs get the same template and records; only HostName differs, and it alone selects the
  // text and the icon.
  const vb::Variant records = Records({{"n1", "1", "", "", "North"}});
  qor::State().HostName = "WPS";
  qor::WriteWordReports("报告.docx", records, qor::KeyDirectRecordSheet, "K", vb::Variant());
  qor::State().HostName = "Excel";
  qor::WriteWordReports("报告.docx", records, qor::KeyDirectRecordSheet, "K", vb::Variant());
  ASSERT_EQ(driver.MessageBoxes().size(), 2u);
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt,
            "打开WPS程序失败，确认WPS已升级到新版本\r\r执行WPS Office综合修复/配置工具→高级→\r\r"
            "兼容设置→选中WPS Office 兼容第三方系统和软件\r\r\r重新启动WPS后，再执行导出文件命令");
  EXPECT_EQ(driver.MessageBoxes()[0].request.buttons, forms::vbInformation);
  EXPECT_EQ(driver.MessageBoxes()[1].request.prompt, "打开word程序失败，不能导出生成报告");
  EXPECT_EQ(driver.MessageBoxes()[1].request.buttons, forms::vbExclamation);
  EXPECT_EQ(driver.MessageBoxes()[1].request.title, "Morvel工具箱");
  EXPECT_TRUE(FilesOut().empty());
}

TEST_F(WordReportTest, TemplatesTheWritersCannotReadAreRefusedBeforeAnyFile) {
  // Both templates must exist, otherwise the workbook writer would say 不存在 instead of 无法打开. The
  // streams create no folder themselves.
  std::filesystem::create_directories(machine.Program() / "输出模板");
  { std::ofstream(machine.Program() / "输出模板" / "t.doc") << "\xD0\xCF\x11\xE0 old binary document"; }
  { std::ofstream(machine.Program() / "输出模板" / "t.xls") << "\xD0\xCF\x11\xE0 old binary workbook"; }
  const vb::Variant records = Records({{"n1", "1", "", "", "North"}});
  qor::WriteWordReports("t.doc", records, qor::KeyDirectRecordSheet, "K", vb::Variant());
  Run(Rules({{"编号", "A3:A8", "记录1"}}, "t.xls"), records);
  EXPECT_EQ(Prompts(), (std::vector<std::string>{"模板文件【t.doc】无法打开，请另存为DOCX格式！",
                                                 "模板文件【t.xls】无法打开，请另存为XLSX格式！"}));
  EXPECT_EQ(driver.MessageBoxes()[0].request.buttons, forms::vbExclamation);
  EXPECT_TRUE(FilesOut().empty());
}

}  // namespace
