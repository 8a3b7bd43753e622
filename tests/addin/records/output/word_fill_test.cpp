// Group documents filled from real .docx/.docm templates: item tables, record columns, letter
// placeholders in the body and in text frames, the record block with its region boxes, and saving
// as a document, a PDF or a print job. Templates are made and filled documents read with python-docx.
#include <gtest/gtest.h>

#include "addin/records/output/word_fill.h"
#include "addin/records/output/word_reports.h"
#include "addin/records/templates/record_file_list.h"
#include "platform/print/spool.h"
#include "platform/word/writer_process.h"
#include "tests/platform/hostapp/host_process.h"
#include "tests/addin/records/output/workbook_report_fixture.h"

namespace {

using qortest::CommandOutput;
using qortest::WorkbookReportTest;

// Runs python-docx code with d, a new Document, and saves d to the path.
void MakeDocxTemplate(const std::filesystem::path& file, const std::string& body) {
  const std::filesystem::path py = file.parent_path() / "make_template.py";
  {
    std::ofstream(py) << "import sys\nfrom docx import Document\nfrom docx.shared import Pt\nd=Document()\n"
                      << body << "\nd.save(sys.argv[1])\n";
  }
  ASSERT_EQ(std::system(("/usr/bin/python3 '" + py.string() + "' '" + file.string() + "'").c_str()), 0);
}

// A document as python-docx reads it: body paragraphs one a line, then each table's rows with its
// cells separated by "|".
std::string ReadBack(const std::filesystem::path& file) {
  const std::filesystem::path py = file.parent_path() / "read_back.py";
  {
    std::ofstream(py) << "import sys\nfrom docx import Document\nd=Document(sys.argv[1])\n"
                         "for p in d.paragraphs: print('P:'+p.text)\n"
                         "for t in d.tables:\n"
                         "  for r in t.rows: print('R:'+'|'.join(c.text for c in r.cells))\n";
  }
  return CommandOutput("/usr/bin/python3 '" + py.string() + "' '" + file.string() + "'");
}

class WordFillTest : public WorkbookReportTest {
 protected:
  void SetUp() override {
    WorkbookReportTest::SetUp();
    qor::SetWordGroupFill(&qor::FillWordGroup);
    std::filesystem::create_directories(machine.Program() / "输出模板");
  }
  void TearDown() override {
    qor::SetWordGroupFill(nullptr);
    word::SetWriterProgram({});
    WorkbookReportTest::TearDown();
  }
  std::filesystem::path Template(const std::string& body, const std::string& name = "报告.docx") {
    const auto file = machine.Program() / "输出模板" / name;
    MakeDocxTemplate(file, body);
    return file;
  }
  void Write(const vb::Variant& records, const std::string& name = "报告.docx", int kind = qor::KeyDirectRecordSheet) {
    qor::WriteWordReports(name, records, kind, "K", vb::Variant());
  }
  // Item B (长度) becomes a picture item, and p.png (96 × 48 pixels) a record picture.
  void PictureItemB() {
    Sql(SystemDb(), "UPDATE 项目明细规则 SET 备注='图片' WHERE 序号=10002", {});
    std::filesystem::create_directories(qor::RecordPictureFolder());
    const auto png = std::filesystem::path(qor::RecordPictureFolder()) / "p.png";
    ASSERT_EQ(std::system(("/usr/bin/python3 -c \"from PIL import Image; Image.new('RGB',(96,48)).save('" +
                           png.string() + "')\"").c_str()),
              0);
  }
  bool Finished() const {
    return std::find(captions.begin(), captions.end(), "文件生成完毕，请核对……") != captions.end();
  }
};

// A table of rows × columns with texts placed at (row, column) from 1.
std::string TableCode(int rows, int columns, const std::vector<std::tuple<int, int, std::string>>& texts) {
  std::string code = "t=d.add_table(rows=" + std::to_string(rows) + ",cols=" + std::to_string(columns) + ")\n";
  for (const auto& [r, c, text] : texts)
    code += "t.cell(" + std::to_string(r - 1) + "," + std::to_string(c - 1) + ").text='" + text + "'\n";
  return code;
}

TEST_F(WordFillTest, ItemTablesListTheMultiLineItemsOrRefuseATableTooShort) {
  Setting("dataallset", "checkvalue", "0100000");
  Setting("dataallset", "endtext", "以下空白");
  const vb::Variant records = Records({{"n1", "10.1", "合格", "50", "North"}});

  // 2 multi-line items from row 2 of a 3-row table: 2 + 2 > 3
  Template(TableCode(3, 2, {{2, 1, "【项目】"}, {2, 2, "【序号】"}}));
  Write(records);
  ASSERT_EQ(Prompts(), std::vector<std::string>{qor::kWordTableRefusal});
  EXPECT_EQ(driver.MessageBoxes()[0].request.title, "Morvel工具箱");
  EXPECT_EQ(driver.MessageBoxes()[0].request.buttons, forms::vbOKOnly);
  EXPECT_FALSE(qor::NoticeWindow().Loaded());
  EXPECT_FALSE(Finished());

  // an exact fit: the last row is no place for the end text
  Template(TableCode(4, 2, {{2, 1, "  【项目】"}, {2, 2, "【序号】"}}));
  Write(records);
  EXPECT_EQ(ReadBack(out / "North.docx"), "R:|\nR:外观|1\nR:硬度|2\nR:|\n");

  // one row more: the row below the names gets the end text
  Template(TableCode(5, 2, {{2, 1, "【项目】"}, {3, 2, "【项目】 "}}) + TableCode(5, 2, {{2, 1, "【项目】"}}));
  Write(records);
  EXPECT_EQ(ReadBack(out / "North.docx"),
            "R:|\nR:外观|\nR:硬度|【项目】 \nR:以下空白|\nR:|\n"
            "R:|\nR:外观|\nR:硬度|\nR:以下空白|\nR:|\n");
  EXPECT_TRUE(Finished());
}

TEST_F(WordFillTest, RecordColumnsTakeEveryRecordAndRefuseWhenTheyRunPastTheTable) {
  Template(TableCode(5, 2, {{3, 2, "【B】更多"}, {3, 1, "【A】更多"}}) + "d.add_paragraph('编号【A】，【A】')");
  Write(Records({{"n1", "10.1", "", "", "North"}, {"n2", "10.30", "", "", "North"}, {"n3", "9.9", "", "", "North"}}));
  EXPECT_EQ(ReadBack(out / "North.docx"), "P:编号n1，n1\nR:|\nR:|\nR:n1|10.1\nR:n2|10.30\nR:n3|9.9\n");

  captions.clear();
  Write(Records({{"n1", "1", "", "", "East"}, {"n2", "2", "", "", "East"}, {"n3", "3", "", "", "East"},
                 {"n4", "4", "", "", "East"}}));
  EXPECT_EQ(Prompts(), std::vector<std::string>{qor::kWordTableRefusal});
  EXPECT_FALSE(Finished());
}

TEST_F(WordFillTest, LetterPlaceholdersAreReplacedOnceEachInBodyTablesAndTextFrames) {
  // a value that holds its own placeholder is written once per occurrence
  Template("d.add_paragraph('【A】 和 【A】')\n" + TableCode(1, 1, {{1, 1, "值【A】"}}));
  Write(Records({{"x【A】", "1", "", "", "North"}}));
  EXPECT_EQ(ReadBack(out / "North.docx"), "P:x【A】 和 x【A】\nR:值x【A】\n");
  EXPECT_TRUE(Finished());
}

TEST_F(WordFillTest, TheRecordBlockFillsItsRegionOrGivesTheRegionBoxes) {
  // 外观 and 硬度 are items 3 and 4: two rows, one column per record
  Template(TableCode(3, 3, {{2, 2, "【记录更多】"}}));
  Write(Records({{"n1", "1", "良", "51", "North"}, {"n2", "1", "合格", "49", "North"}}));
  EXPECT_EQ(ReadBack(out / "North.docx"), "R:||\nR:|良|合格\nR:|51|49\n");

  captions.clear();
  Write(Records({{"n1", "1", "良", "51", "East"}, {"n2", "1", "合格", "49", "East"}, {"n3", "1", "良", "50", "East"}}));
  ASSERT_EQ(Prompts(), std::vector<std::string>{"录入区域：从2行到3行，共2行，从2到3列，共2列\r实际录入：3列\r"
                                                "超过范围，请重新设置模板或录入区域"});
  EXPECT_FALSE(Finished());
}

TEST_F(WordFillTest, SavingKeepsMacrosAndMakesAPdfOrAPrintJob) {
  const auto docx = Template(TableCode(2, 2, {{1, 1, "【A】"}, {1, 2, "【C】"}}) + "d.add_paragraph('编号：【A】')",
                             "base.docx");
  // a macro-enabled template: the same document with a macro part
  const auto docm = machine.Program() / "输出模板" / "宏.docm";
  std::filesystem::copy_file(docx, docm);
  ASSERT_EQ(std::system(("/usr/bin/python3 -c \"import zipfile,sys; z=zipfile.ZipFile(sys.argv[1],'a'); "
                         "z.writestr('word/vbaProject.bin', bytes(range(256))*4); z.close()\" '" + docm.string() + "'")
                            .c_str()),
            0);
  Write(Records({{"编号一", "1", "合格", "50", "North"}}), "宏.docm");
  EXPECT_EQ(CommandOutput("/usr/bin/python3 -c \"import zipfile,sys; "
                          "print(zipfile.ZipFile(sys.argv[1]).read('word/vbaProject.bin')==bytes(range(256))*4)\" '" +
                          (out / "North.docm").string() + "'"),
            "True\n");

  Setting("DataInputSet", "outputPDF", "1");
  Write(Records({{"编号二", "1", "合格", "50", "East"}}), "base.docx");
  EXPECT_FALSE(std::filesystem::exists(out / "East.docx"));
  ASSERT_TRUE(std::filesystem::exists(out / "East.pdf"));
  const std::string text = CommandOutput("pdftotext '" + (out / "East.pdf").string() + "' -");
  EXPECT_NE(text.find("编号：编号二"), std::string::npos) << text;
  EXPECT_NE(text.find("合格"), std::string::npos) << text;

  word::SetWriterProgram(machine.Root() / "no-writer");  // LibreOffice Writer missing
  Write(Records({{"编号三", "1", "合格", "50", "West"}}), "base.docx");
  EXPECT_TRUE(std::filesystem::exists(out / "West.docx"));
  EXPECT_FALSE(std::filesystem::exists(out / "West.pdf"));
  EXPECT_NE(std::find(captions.begin(), captions.end(), "生成PDF出错，本机无此功能"), captions.end());
}

TEST_F(WordFillTest, PictureItemsTakeTheFirstRecordsPictureAtTheCellsHeight) {
  PictureItemB();
  Template(TableCode(2, 2, {{1, 1, "【A】更多"}, {1, 2, "【B】更多"}, {2, 2, "【B】"}}) +
           "t.rows[0].height=Pt(40)\nt.rows[1].height=Pt(20)\nd.add_paragraph('正文【B】')");
  Write(Records({{"n1", "p.png", "", "", "North"}, {"n2", "../p.png", "", "", "North"}}));
  Write(Records({{"e1", "../p.png", "", "", "East"}}));
  const auto run = qortest::RunHostScript("doc \"" + (out / "North.docx").string() + "\"\ndoc \"" +
                                              (out / "East.docx").string() + "\"\n",
                                          machine.Machine(), machine.Program());
  EXPECT_EQ(run.status, 0) << run.err;
  // the cell's height, proportions kept; a picture placeholder in body text stays
  EXPECT_EQ(run.out,
            "n1\t[图片 80×40]\nn2\t[图片 40×20]\n正文【B】\n"
            "e1\t\n\t\n正文【B】\n");
}

// A paragraph holding a text box whose text is the given text.
std::string TextBoxCode(const std::string& text) {
  return "import zipfile\nd.save(sys.argv[1])\nz=zipfile.ZipFile(sys.argv[1]);parts={n:z.read(n) for n in z.namelist()};z.close()\n"
         "x=parts['word/document.xml'].decode();i=x.rfind('<w:sectPr')\n"
         "box='<w:p><w:r><mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
         "<mc:Choice Requires=\"wps\"><w:drawing><wp:anchor><wp:extent cx=\"1270000\" cy=\"381000\"/><a:graphic "
         "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:graphicData><wps:wsp "
         "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"><wps:txbx><w:txbxContent>"
         "<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p></w:txbxContent></wps:txbx></wps:wsp></a:graphicData>"
         "</a:graphic></wp:anchor></w:drawing></mc:Choice></mc:AlternateContent></w:r></w:p>'\n"
         "parts['word/document.xml']=(x[:i]+box+x[i:]).encode()\n"
         "z=zipfile.ZipFile(sys.argv[1],'w')\nfor n,b in parts.items(): z.writestr(n,b)\nz.close()\nimport docx\nd=docx.Document(sys.argv[1])";
}

TEST_F(WordFillTest, TextFramesTakeValuesAndPicturesAndPrintingSpoolsOneJob) {
  PictureItemB();
  Template("d.add_paragraph('【A】、【A】')\n" + TextBoxCode("号【A】与【A】") + "\n" + TextBoxCode("【B】图"));
  Setting("DataInputSet", "outPrint", "1");
  std::filesystem::create_directories(print::SpoolFolder());
  const auto jobsBefore = std::distance(std::filesystem::directory_iterator(print::SpoolFolder()),
                                        std::filesystem::directory_iterator());
  Write(Records({{"n1", "p.png", "", "", "North"}}));
  const std::string xml = CommandOutput("unzip -p '" + (out / "North.docx").string() + "' word/document.xml");
  const std::string text = CommandOutput("/usr/bin/python3 -c \"import re,sys,zipfile; "
                                         "print(re.sub('<[^>]+>','',zipfile.ZipFile(sys.argv[1]).read('word/document.xml').decode()))\" '" +
                                         (out / "North.docx").string() + "'");
  EXPECT_NE(text.find("号n1与n1"), std::string::npos) << text;
  EXPECT_NE(xml.find("cy=\"381000\"/><wp:docPr"), std::string::npos);  // the frame's 30 pt
  EXPECT_NE(xml.find(">图<"), std::string::npos);
  EXPECT_NE(ReadBack(out / "North.docx").find("P:n1、n1\n"), std::string::npos);
  const auto jobsAfter = std::distance(std::filesystem::directory_iterator(print::SpoolFolder()),
                                       std::filesystem::directory_iterator());
  EXPECT_EQ(jobsAfter - jobsBefore, 2);  // the pages and the description of one job
}

}  // namespace

namespace {

// The number of page breaks in a document's body.
long PageBreaks(const std::filesystem::path& file) {
  return std::stol(CommandOutput("/usr/bin/python3 -c \"import zipfile,sys; print(zipfile.ZipFile(sys.argv[1]).read("
                                 "'word/document.xml').decode().count('w:type=\\\"page\\\"'))\" '" +
                                 file.string() + "'"));
}

// Merging: North holds North, a page break, East, a page break, West, with their pictures; the
// further files are gone. With PDF on only North.pdf stays, covering every group.
TEST_F(WordFillTest, MergingAppendsEachFurtherGroupAfterAPageBreak) {
  PictureItemB();
  Template(TableCode(1, 2, {{1, 1, "【A】更多"}, {1, 2, "【B】更多"}}) + "t.rows[0].height=Pt(40)\n");
  Setting("DataInputSet", "outputcheck", "1");
  const vb::Variant records = Records({{"n1", "p.png", "", "", "North"}, {"e1", "p.png", "", "", "East"},
                                       {"w1", "p.png", "", "", "West"}});
  Write(records);
  EXPECT_EQ(FilesOut(), (std::vector<std::string>{"North.docx"}));
  EXPECT_EQ(PageBreaks(out / "North.docx"), 2);
  const auto run = qortest::RunHostScript("doc \"" + (out / "North.docx").string() + "\"\n", machine.Machine(),
                                          machine.Program());
  EXPECT_EQ(run.status, 0) << run.err;
  // each page break in a paragraph of its own (read as a blank), the documents' last paragraph empty
  EXPECT_EQ(run.out, "n1\t[图片 80×40]\n \ne1\t[图片 80×40]\n \nw1\t[图片 80×40]\n\n") << run.out;
  for (int i = 0; i < 3; ++i)
    EXPECT_NE(std::find(captions.begin(), captions.end(), "待合并3个文件，已完成" + std::to_string(i) + "个"),
              captions.end());
  EXPECT_TRUE(Finished());

  Setting("DataInputSet", "outputPDF", "1");
  Write(records);
  EXPECT_EQ(FilesOut(), (std::vector<std::string>{"North.pdf"}));
  EXPECT_EQ(CommandOutput("pdfinfo '" + (out / "North.pdf").string() + "' | sed -n 's/^Pages: *//p'"), "3\n");

  word::SetWriterProgram(machine.Root() / "no-writer");  // LibreOffice Writer missing
  Write(records);
  EXPECT_EQ(FilesOut(), (std::vector<std::string>{"North.docx", "North.pdf"}));
  EXPECT_NE(std::find(captions.begin(), captions.end(), "生成PDF出错，本机无此功能"), captions.end());
}

// The fill of a group whose file is replaced by a folder first, so that saving the document fails.
std::string& SaveBreaksFor() {
  static std::string name;
  return name;
}
bool FillWithBrokenSave(qor::WordGroupFill& fill) {
  if (fill.groupValue == SaveBreaksFor()) {
    std::filesystem::remove(fill.groupFile);
    std::filesystem::create_directories(std::filesystem::path(fill.groupFile) / "in the way");
  }
  return qor::FillWordGroup(fill);
}

// A document that cannot be saved is named in a timed box, stays out of the merge and keeps the run
// from saying it is done; the other groups are written and merged.
TEST_F(WordFillTest, ADocumentThatCannotBeSavedIsNamedAndLeftOutOfTheMerge) {
  Template(TableCode(1, 1, {{1, 1, "【A】更多"}}));
  qor::SetWordGroupFill(&FillWithBrokenSave);
  SaveBreaksFor() = "East";
  Setting("DataInputSet", "outputcheck", "1");
  Write(Records({{"n1", "1", "", "", "North"}, {"e1", "1", "", "", "East"}, {"w1", "1", "", "", "West"}}));
  ASSERT_EQ(driver.TimedBoxes().size(), 1u);
  EXPECT_EQ(driver.TimedBoxes()[0].text, "【East.docx】未能保存：无法保存文件：" + (out / "East.docx").string());
  EXPECT_EQ(driver.TimedBoxes()[0].style, forms::vbCritical);
  EXPECT_EQ(PageBreaks(out / "North.docx"), 1);
  const std::string merged = ReadBack(out / "North.docx");
  EXPECT_NE(merged.find("w1"), std::string::npos) << merged;
  EXPECT_EQ(merged.find("e1"), std::string::npos) << merged;
  EXPECT_FALSE(std::filesystem::exists(out / "West.docx"));
  EXPECT_FALSE(Finished());
}

}  // namespace
