// Word reports written by 全部行输出 in qorhost, read back as other programs read them: python-docx
// and a strict XML parser for the documents, pdftotext for their PDFs. A key of four items (编号,
// 长度, 分类, 备注), records of North and East, and templates made with python-docx.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/xl/model/worksheet.h"
#include "tests/addin/records/item_detail_table_sql.h"
#include "tests/support/addin_in_host.h"
#include "tests/support/command_output.h"
#include "tests/support/file_bytes.h"

namespace {
namespace fs = std::filesystem;

class WordReportInHostTest : public qortest::AddinInHostFixture {
 protected:
  void SetUp() override {
    AddinInHostFixture::SetUp();
    Ini("menuset", "optvalue", "111111111");
    Sql(std::string(qortest::kCreateItemDetailTable) +
        "INSERT INTO 项目明细规则 VALUES (10001, '检验', '零件', '编号', '', '', '/', '/', '/', '/', '', '编号', '', 0, 0, '主键');"
        "INSERT INTO 项目明细规则 VALUES (10002, '检验', '零件', '长度', '', '', '/', '/', '/', '/', '', '长度', '', 0, 0, '');"
        "INSERT INTO 项目明细规则 VALUES (10003, '检验', '零件', '分类', '', '', '/', '/', '/', '/', '', '分类', '', 0, 0, '');"
        "INSERT INTO 项目明细规则 VALUES (10004, '检验', '零件', '备注', '', '', '/', '/', '/', '/', '', '备注', '', 0, 0, '');"
        "INSERT INTO 输出模板清单 VALUES (1, '报告.docx', '检验', '零件', 0, '');");
    fs::create_directories(m.Program() / "输出模板");
    out = m.Root() / "报告";
    fs::create_directories(out);
  }
  // The records sheet: n1 (North, with remark), e1 (East), n2 (North).
  void Records(const std::string& remark) {
    book = MakeWorkbook("records.xlsx", [&](xl::Workbook& wb) {
      wb.WorksheetAt(1).SetName("零件");
      xl::Worksheet& records = wb.AddWorksheet(nullptr, &wb.WorksheetAt(1));
      records.SetName("零件记录");
      const std::string rows[][4] = {{"编号", "长度", "分类", "备注"}, {"", "mm", "", ""}, {"n1", "10.1", "North", remark},
                                     {"e1", "10.2", "East", "东"}, {"n2", "10.3", "North", "北二"}};
      for (long r = 0; r < 5; ++r)
        for (long c = 0; c < 4; ++c) records.Cells(r + 1, c + 1).SetValue(vb::Variant(rows[r][c]));
    });
  }
  static std::string Script() { return qortest::SourceFolder().string() + "/tests/addin/records/output/support/word_reports.py"; }
  std::string Python(const std::string& args) const {
    return qortest::CommandOutput("/usr/bin/python3 '" + Script() + "' " + args + " 2>&1");
  }
  void Template(const std::string& kind) {
    ASSERT_EQ(Python("template " + kind + " '" + (m.Program() / "输出模板" / "报告.docx").string() + "'"), "");
  }
  // 全部行输出 with the output settings chosen in the dialog (pdf: its PDF box ticked).
  qortest::HostRun Output(bool pdf, const std::string& answers = "") {
    return RunScript("open " + book.string() + "\nsheet 零件记录\npick " + out.string() +
                     "\nform Frm_data_out choose Combo7 分类(C); " + (pdf ? "tick" : "untick") +
                     " Check2; click Text1; click Command1\n" + answers + "click Button561\n");
  }
  // A picture item 照片 (【E】) after the four, and records naming a picture of the record pictures
  // folder: North's n1 and n2 the first, East's e1 the second.
  void PictureRecords(const std::string& north, const std::string& east) {
    Sql("INSERT INTO 项目明细规则 VALUES (10005, '检验', '零件', '照片', '', '', '/', '/', '/', '/', '', '照片', '', 0, 0, '图片');");
    fs::create_directories(m.Program() / "picture");
    ASSERT_EQ(Python("pictures '" + (m.Program() / "picture").string() + "'"), "");
    book = MakeWorkbook("records.xlsx", [&](xl::Workbook& wb) {
      wb.WorksheetAt(1).SetName("零件");
      xl::Worksheet& records = wb.AddWorksheet(nullptr, &wb.WorksheetAt(1));
      records.SetName("零件记录");
      const std::string rows[][5] = {{"编号", "长度", "分类", "备注", "照片"}, {"", "mm", "", "", ""},
                                     {"n1", "10.1", "North", "北一", north}, {"e1", "10.2", "East", "东", east},
                                     {"n2", "10.3", "North", "北二", north}};
      for (long r = 0; r < 5; ++r)
        for (long c = 0; c < 5; ++c) records.Cells(r + 1, c + 1).SetValue(vb::Variant(rows[r][c]));
    });
  }
  std::string Pdf(const std::string& name) const { return qortest::CommandOutput("pdftotext '" + (out / name).string() + "' -"); }
  fs::path out, book;
};

// A remark brought over from another program holds a vertical tab, a bell, a form feed and a control
// character: each report opens in a strict parser and in python-docx, the vertical tab became a line
// break, the form feed a page break, the others are gone; the rest of the text is all there, in the
// record columns of both tables that ask for them.
TEST_F(WordReportInHostTest, ControlCharactersInAValueLeaveEveryReportReadable) {
  Template("values");
  Records("第一行\v第二行\a响铃\f第三行\x01完");
  const auto run = Output(false);
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("文件生成完毕"), std::string::npos) << run.out;
  const std::string north = Python("read '" + (out / "North.docx").string() + "'");
  EXPECT_EQ(north.rfind("ok\n", 0), 0u) << north;
  EXPECT_NE(north.find("备注：第一行|第二行响铃<page>第三行完\n"), std::string::npos) << north;
  EXPECT_NE(north.find("\n第一行|第二行响铃<page>第三行完\n"), std::string::npos) << north;
  EXPECT_NE(north.find("\n北二\n"), std::string::npos) << north;
  // both tables holding 【A】更多 receive the records
  EXPECT_NE(north.find("\nn1\nn2\n", north.find("\nn1\n") + 1), std::string::npos) << north;
  EXPECT_EQ(Python("read '" + (out / "East.docx").string() + "'").rfind("ok\n", 0), 0u);
}

// 【C】 in an inline plain-text content control, a fixed text in another, 【B】 in a block control of a
// table cell: the placeholders are filled inside their controls, the controls stay, and the PDF shows
// every text.
TEST_F(WordReportInHostTest, TextInContentControlsIsFilledDrawnAndKept) {
  Template("controls");
  Records("北一");
  auto run = Output(false);
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_EQ(Python("controls '" + (out / "North.docx").string() + "'"), "North\n质检部第三检验室\n长度：10.1\n");
  EXPECT_EQ(Python("read '" + (out / "North.docx").string() + "'").rfind("ok\n", 0), 0u);

  run = Output(true);
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  ASSERT_TRUE(fs::exists(out / "North.pdf")) << run.out;
  const std::string text = qortest::CommandOutput("pdftotext '" + (out / "North.pdf").string() + "' -");
  EXPECT_NE(text.find("班组：North"), std::string::npos) << text;
  EXPECT_NE(text.find("单位：质检部第三检验室"), std::string::npos) << text;
  EXPECT_NE(text.find("长度：10.1"), std::string::npos) << text;
}

// A remark of 79 lines of 35 characters (about 2,800 characters, typed with Alt+Enter) in a body
// paragraph and in a record-column cell, PDF on: both go on across pages, every line reaches a page
// once, the text after them too, and no word is drawn outside a page's margins.
TEST_F(WordReportInHostTest, LongTextsFlowOnToTheNextPagesAndNothingIsDrawnBelowTheMargin) {
  Template("long");
  std::string remark;
  for (int i = 1; i <= 79; ++i) {
    char marker[8];
    std::snprintf(marker, sizeof marker, "K%02d", i);
    remark += (i > 1 ? "\n" : "") + std::string(marker) + "检验记录说明文字检验记录说明文字检验记录说明文字检验记录说明文字";
  }
  Records(remark);
  const auto run = Output(true);
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  ASSERT_TRUE(fs::exists(out / "North.pdf")) << run.out;
  const std::string text = qortest::CommandOutput("pdftotext '" + (out / "North.pdf").string() + "' -");
  for (int i = 1; i <= 79; ++i) {
    char marker[8];
    std::snprintf(marker, sizeof marker, "K%02d", i);
    // once in the paragraph, once in the cell: neither lost nor drawn again on the next page
    std::size_t count = 0;
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) ++count;
    EXPECT_EQ(count, 2u) << marker << "\n" << text;
  }
  EXPECT_NE(text.find("结束标记"), std::string::npos) << text;
  EXPECT_NE(text.find("北二"), std::string::npos) << text;
  // the header row of the table is repeated on the pages the record rows go on to
  std::size_t headers = 0;
  for (std::size_t at = text.find("编号"); at != std::string::npos; at = text.find("编号", at + 1)) ++headers;
  EXPECT_GE(headers, 2u) << text;
  std::istringstream margins(Python("margins '" + (out / "North.pdf").string() + "'"));
  double highest = 0, lowest = 0, allowed = 0;
  margins >> highest >> lowest >> allowed;
  EXPECT_GT(allowed, 0);
  EXPECT_LE(lowest, allowed + 0.5);
  EXPECT_GE(highest, 72 - 0.5);  // nor above the top margin (the template has no header)
}

// The person's own North.docx (a roster) and East.pdf lie in the output folder. 全部行输出 with PDF
// asks first, naming both; No leaves them as they were and writes no report over them. Yes replaces
// them, and a later run replaces its own reports without asking. The workbook road asks the same for
// the person's East.xlsx.
TEST_F(WordReportInHostTest, APersonsFilesNamedLikeReportsAreReplacedOnlyWhenThePersonSays) {
  Template("values");
  Records("北一");
  ASSERT_EQ(Python("template values '" + (out / "North.docx").string() + "'"), "");
  std::ofstream(out / "East.pdf", std::ios::binary) << "%PDF-1.4 my own summary";
  const std::string roster = qortest::FileBytes(out / "North.docx");
  const std::string question = "不是本程序生成的报告";

  auto run = Output(true, "answer no " + question + "\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  const std::size_t asked = run.out.find(question);
  ASSERT_NE(asked, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("North.docx", asked), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("East.pdf", asked), std::string::npos) << run.out;
  EXPECT_TRUE(qortest::FileBytes(out / "North.docx") == roster);
  EXPECT_EQ(qortest::FileBytes(out / "East.pdf"), "%PDF-1.4 my own summary");
  EXPECT_FALSE(fs::exists(out / "North.pdf"));

  run = Output(true, "answer yes " + question + "\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find(question), std::string::npos) << run.out;
  EXPECT_TRUE(fs::exists(out / "North.pdf"));
  EXPECT_FALSE(fs::exists(out / "North.docx"));
  EXPECT_NE(qortest::FileBytes(out / "East.pdf"), "%PDF-1.4 my own summary");

  run = Output(true);
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_EQ(run.out.find(question), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("文件生成完毕"), std::string::npos) << run.out;

  // the workbook road
  {
    xl::Application app;
    xl::Workbook& wb = app.Workbooks().Add();
    wb.WorksheetAt(1).Range("A1").SetValue("检验报告");
    wb.SaveAs(m.Program() / "输出模板" / "T.xlsx");
  }
  const fs::path mine = MakeWorkbook("报告/East.xlsx", [](xl::Workbook& wb) { wb.WorksheetAt(1).Range("A1").SetValue("my own"); });
  const std::string before = qortest::FileBytes(mine);
  Sql("UPDATE 输出模板清单 SET 模板 = 'T.xlsx';"
      "INSERT INTO 输出规则设置 VALUES (1, 'T.xlsx', '零件', '编号', 'A3:A8', '', '记录1');");
  run = Output(false, "answer no " + question + "\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("East.xlsx", run.out.find(question)), std::string::npos) << run.out;
  EXPECT_TRUE(qortest::FileBytes(mine) == before);
  EXPECT_TRUE(fs::exists(out / "North.xlsx")) << run.out;
}

// The placeholders a word processor keeps in wrappers the template's author did not choose: 【D】
// moved with change tracking on, a record column in a row of a repeating-section content control,
// 【B】 in a cell-level content control. Each is filled and drawn; the text moved away and the text
// deleted are neither filled nor drawn, and the run is announced as done.
TEST_F(WordReportInHostTest, FieldsInTrackedMovesAndRepeatingSectionRowsAreFilledAndDrawn) {
  Template("wrapped");
  Records("北一");
  auto run = Output(false);
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("文件生成完毕"), std::string::npos) << run.out;
  const std::string north = Python("shown '" + (out / "North.docx").string() + "'");
  EXPECT_EQ(north, "原处：\n新处：北一\n删去：\n编号|长度\nn1|长度：10.1\nn2|\n|\n") << north;
  EXPECT_EQ(Python("read '" + (out / "North.docx").string() + "'").rfind("ok\n", 0), 0u);

  run = Output(true);
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  const std::string text = Pdf("North.pdf");
  EXPECT_NE(text.find("新处：北一"), std::string::npos) << text;
  EXPECT_NE(text.find("长度：10.1"), std::string::npos) << text;
  EXPECT_NE(text.find("n1"), std::string::npos) << text;
  EXPECT_NE(text.find("n2"), std::string::npos) << text;
  EXPECT_EQ(text.find("【"), std::string::npos) << text;
}

// A record picture saved as CMYK (pure red, the inverted Adobe form) is drawn red in the PDF; a phone
// photo stored 40 × 20 with the camera's "turned" mark is placed upright in the report (half as wide
// as high), stored upright (a program that reads no mark shows it so too) and drawn upright.
TEST_F(WordReportInHostTest, PicturesArePlacedAndDrawnInTheirColoursAndTheirTurn) {
  Template("picture");
  PictureRecords("cmyk.jpg", "upright.jpg");
  auto run = Output(false);
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  std::istringstream east(Python("extents '" + (out / "East.docx").string() + "'"));
  double width = 0, height = 0;
  long pixelsAcross = 0, pixelsDown = 0;
  ASSERT_TRUE(east >> width >> height >> pixelsAcross >> pixelsDown) << east.str();
  EXPECT_NEAR(width / height, 0.5, 0.02) << east.str();
  EXPECT_EQ(pixelsAcross, 20) << east.str();
  EXPECT_EQ(pixelsDown, 40) << east.str();
  std::istringstream north(Python("extents '" + (out / "North.docx").string() + "'"));
  ASSERT_TRUE(north >> width >> height >> pixelsAcross >> pixelsDown) << north.str();
  EXPECT_NEAR(width / height, 2, 0.05) << north.str();

  run = Output(true);
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  std::istringstream red(Python("pdfimages '" + (out / "North.pdf").string() + "'"));
  std::string page, colour;
  long columns = 0, rows = 0;
  ASSERT_TRUE(red >> page >> columns >> rows >> colour) << red.str();
  int r = 0, g = 0, b = 0;
  ASSERT_EQ(std::sscanf(colour.c_str(), "%d,%d,%d", &r, &g, &b), 3) << colour;
  EXPECT_GT(r, 220) << colour;
  EXPECT_LT(g, 40) << colour;
  EXPECT_LT(b, 40) << colour;
  std::istringstream upright(Python("pdfimages '" + (out / "East.pdf").string() + "'"));
  ASSERT_TRUE(upright >> page >> columns >> rows >> colour) << upright.str();
  EXPECT_EQ(columns, 20);
  EXPECT_EQ(rows, 40);
}

// A floating logo in the header (an anchored drawing) and a floating stamp in the body (a VML shape):
// both are drawn in the PDF where they were placed, over the page.
TEST_F(WordReportInHostTest, FloatingPicturesAreDrawnAtTheirPlace) {
  Template("floating");
  Records("北一");
  const auto run = Output(true);
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  ASSERT_TRUE(fs::exists(out / "North.pdf")) << run.out;
  EXPECT_NE(Pdf("North.pdf").find("备注：北一"), std::string::npos);
  const std::string pdf = (out / "North.pdf").string();
  EXPECT_EQ(Python("colour '" + pdf + "' 430 50"), "0,0,255\n");   // the logo: 400, 30, 60 × 40
  EXPECT_EQ(Python("colour '" + pdf + "' 340 440"), "0,160,0\n");  // the stamp: 300, 400, 80 × 80
  // each drawn once on the report's one page
  const std::string images = Python("pdfimages '" + pdf + "'");
  EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 2) << images;
}

// A field the run cannot fill (a text box for a record picture whose file is not in the pictures
// folder) is named when the run ends, which is not announced as done; a run that fills every field
// is.
TEST_F(WordReportInHostTest, ARunSaysTheFilesAreReadyOnlyWhenEveryFieldIsFilled) {
  Template("frame");
  PictureRecords("gone.jpg", "upright.jpg");
  const auto run = Output(false);
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_EQ(run.out.find("文件生成完毕"), std::string::npos) << run.out;
  const std::size_t named = run.out.find("【North.docx】有字段未能填入：【E】");
  EXPECT_NE(named, std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("East.docx】有字段"), std::string::npos) << run.out;
  EXPECT_TRUE(fs::exists(out / "North.docx"));
}

}  // namespace

namespace {

// A template of what a document's layout holds beyond paragraphs (a footnote, a table nested in a
// cell holding 【B】, a row skipping its first grid column, hidden text, a chart, negative margins, a
// second section inheriting the first one's header): the report's PDF shows what LibreOffice shows of
// the report's document, character for character on as many pages. The header's 【D】 is no field
// the run fills: the run names it and is not announced as done.
TEST_F(WordReportInHostTest, TheReportPdfShowsWhatLibreOfficeShowsOfItsDocument) {
  Template("layout");
  Records("北一");
  auto run = Output(false);
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("【North.docx】有字段未能填入：【D】"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("文件生成完毕"), std::string::npos) << run.out;
  const fs::path document = m.Root() / "North.docx";
  fs::copy_file(out / "North.docx", document);

  run = Output(true);
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  ASSERT_TRUE(fs::exists(out / "North.pdf")) << run.out;
  EXPECT_NE(Pdf("North.pdf").find("长度：10.1"), std::string::npos);
  EXPECT_EQ(Python("same '" + (out / "North.pdf").string() + "' '" + document.string() + "' '" +
                   (m.Root() / "profile").string() + "'"),
            "same\n");
}

// A field left where the run does not look for fields (the second section's own footer, a footnote,
// a text box given only as VML in a header) is named; the run is not announced as done.
TEST_F(WordReportInHostTest, AFieldLeftInAFooterAFootnoteOrAHeaderTextBoxIsNamed) {
  Template("places");
  Records("北一");
  const auto run = Output(false);
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("【North.docx】有字段未能填入：【B】【C】【D】"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("文件生成完毕"), std::string::npos) << run.out;
  EXPECT_NE(Python("read '" + (out / "North.docx").string() + "'").find("编号：n1\n"), std::string::npos);
}

// A template whose main part is word/document2.xml, as the web edition of the word processor saves
// it, is filled, and the report keeps its main part under that name.
TEST_F(WordReportInHostTest, ADocumentWhoseMainPartHasAnotherNameIsFilled) {
  Template("document2");
  Records("北一");
  const auto run = Output(false);
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("文件生成完毕"), std::string::npos) << run.out;
  const std::string north = Python("read '" + (out / "North.docx").string() + "'");
  EXPECT_EQ(north.rfind("ok\n备注：北一\n编号\nn1\nn2\n", 0), 0u) << north;
  const std::string parts = qortest::CommandOutput(
      "/usr/bin/python3 -c \"import sys,zipfile; print(' '.join(n for n in zipfile.ZipFile(sys.argv[1]).namelist() "
      "if n.startswith('word/') and n.endswith('.xml') or n.endswith('.rels')))\" '" + (out / "North.docx").string() + "'");
  EXPECT_NE(parts.find("word/document2.xml"), std::string::npos) << parts;
  EXPECT_NE(parts.find("word/_rels/document2.xml.rels"), std::string::npos) << parts;
  EXPECT_EQ(parts.find("word/document.xml"), std::string::npos) << parts;
}

}  // namespace
