// The word processor layer on real .docx files made by python-docx and read back by it: the story,
// the selection's find and information, cells, shading, pictures, text frames and saving.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/word/document_model.h"
#include "platform/word/word_application.h"
#include "tests/support/command_output.h"
#include "tests/support/planted_links.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;

using qortest::CommandOutput;

class WordDocumentTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("qor-word-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    app = word::Application::Create();
  }
  void TearDown() override {
    app->Quit();
    fs::remove_all(dir);
  }
  // python code run with d (a Document) and saved to name; extra XML placed before the section.
  fs::path Make(const std::string& code, const std::string& bodyXml = "") {
    const fs::path file = dir / "t.docx";
    { std::ofstream(dir / "m.py") << "import sys,zipfile\nfrom docx import Document\nd=Document()\n" << code
                                   << "\nd.save(sys.argv[1])\nextra=sys.argv[2]\n"
                                      "if extra:\n"
                                      "  z=zipfile.ZipFile(sys.argv[1]); parts={n:z.read(n) for n in z.namelist()}; z.close()\n"
                                      "  x=parts['word/document.xml'].decode(); i=x.rfind('<w:sectPr')\n"
                                      "  parts['word/document.xml']=(x[:i]+extra+x[i:]).encode()\n"
                                      "  z=zipfile.ZipFile(sys.argv[1],'w')\n"
                                      "  for n,b in parts.items(): z.writestr(n,b)\n"
                                      "  z.close()\n"; }
    std::ofstream(dir / "extra.txt") << bodyXml;
    EXPECT_EQ(std::system(("/usr/bin/python3 '" + (dir / "m.py").string() + "' '" + file.string() + "' \"$(cat '" +
                           (dir / "extra.txt").string() + "')\"")
                              .c_str()),
              0);
    return file;
  }
  fs::path dir;
  std::unique_ptr<word::Application> app;
};

TEST_F(WordDocumentTest, StoryFindAndInformationAgreeOnPositions) {
  word::Document& doc = app->Open(Make("d.add_paragraph('甲【A】乙')\nt=d.add_table(rows=3,cols=2)\n"
                                       "t.cell(1,1).text='【B】'\nd.add_paragraph('尾')").string());
  const auto paragraphs = doc.Paragraphs();
  ASSERT_EQ(paragraphs.size(), 8u);  // a paragraph, six cells, a paragraph
  EXPECT_EQ(paragraphs[0].text, "甲【A】乙\r");
  word::Selection& sel = app->Selection();
  sel.HomeKey();
  ASSERT_TRUE(sel.FindExecute("【B】"));
  EXPECT_EQ(sel.Text(), "【B】");
  EXPECT_EQ(sel.Information(word::wdWithInTable), -1);
  EXPECT_EQ(sel.Information(word::wdEndOfRangeRowNumber), 2);
  EXPECT_EQ(sel.Information(word::wdEndOfRangeColumnNumber), 2);
  EXPECT_EQ(sel.Information(word::wdMaximumNumberOfRows), 3);
  EXPECT_EQ(sel.Information(word::wdMaximumNumberOfColumns), 2);
  EXPECT_FALSE(sel.FindExecute("【B】"));  // forward only, no wrap
  sel.HomeKey();
  ASSERT_TRUE(sel.FindExecute("【A】"));
  sel.SetText("一\n二");
  sel.SetBackgroundPatternColor(255);
  EXPECT_EQ(doc.Paragraphs()[0].text, "甲一\v二乙\r");
  EXPECT_EQ(doc.Tables(1).CellAt(2, 2).Text(), "【B】\r\a");
  EXPECT_THROW(doc.Tables(1).CellAt(4, 1), word::WordError);
  doc.Tables(1).CellAt(1, 1).SetBackgroundPatternColor(255);
  doc.Tables(1).CellAt(2, 2).SetText("值");
  doc.Save();
  const std::string xml = CommandOutput("unzip -p '" + doc.FullName() + "' word/document.xml");
  EXPECT_NE(xml.find("w:fill=\"FF0000\""), std::string::npos);
  EXPECT_EQ(CommandOutput("/usr/bin/python3 -c \"import sys;from docx import Document;d=Document(sys.argv[1]);"
                   "print(d.paragraphs[0].text);print(d.tables[0].cell(1,1).text)\" '" + doc.FullName() + "'"),
            "甲一\n二乙\n值\n");
}

// A long report changes one cell after another and reads the document between the changes: what it
// reads after a change within one paragraph (a cell's text written longer or shorter, a picture
// placed and sized in a cell, a cell shaded, found text written over) is what a fresh reading of the document gives, in the
// main story and in a text frame; so it is after a change of the paragraphs themselves.
TEST_F(WordDocumentTest, ReadingsKeptBetweenChangesAgreeWithAFreshReading) {
  const std::string frame =
      "<w:p><w:r><w:pict><v:shape xmlns:v=\"urn:schemas-microsoft-com:vml\" style=\"width:80pt;height:40pt\">"
      "<v:textbox><w:txbxContent><w:p><w:r><w:t>框【F】</w:t></w:r></w:p></w:txbxContent></v:textbox>"
      "</v:shape></w:pict></w:r></w:p>";
  const fs::path png = dir / "p.png";
  ASSERT_EQ(std::system(("/usr/bin/python3 -c \"from PIL import Image; Image.new('RGB',(96,48)).save('" + png.string() +
                         "')\"").c_str()), 0);
  word::Document& doc = app->Open(Make("d.add_paragraph('首')\nt=d.add_table(rows=3,cols=2)\n"
                                       "t.cell(0,0).text='【A】'\nt.cell(1,1).text='【B】'\nt.cell(2,0).text='一'\n"
                                       "t.cell(2,0).add_paragraph('二')\nd.add_paragraph('尾【Z】')",
                                       frame).string());
  word::DocumentModel& model = doc.Model();
  word::Selection& sel = app->Selection();
  const auto agrees = [&](const std::string& after) {
    SCOPED_TRACE(after);
    for (int story : {0, 1}) {
      const auto& kept = model.ReadStory(story);
      const auto fresh = model.Story(story);
      ASSERT_EQ(kept.size(), fresh.size());
      for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].start, fresh[i].start) << i;
        EXPECT_EQ(kept[i].text, fresh[i].text) << i;
        EXPECT_EQ(kept[i].pieces.size(), fresh[i].pieces.size()) << i;
      }
    }
    sel.HomeKey();
    ASSERT_TRUE(sel.FindExecute("【Z】"));
    EXPECT_EQ(sel.Text(), "【Z】");
    EXPECT_EQ(sel.Information(word::wdWithInTable), 0);
    EXPECT_EQ(doc.Shapes()[0].TextFrameText(), "框【F】\r");
  };
  agrees("reading");
  doc.Tables(1).CellAt(1, 1).SetText("一段长得多的文字");
  agrees("a longer text");
  word::InlineShape picture = doc.Tables(1).CellAt(2, 2).AddPicture(png.string());
  agrees("a picture");
  picture.SetHeight(20);
  doc.Tables(1).CellAt(2, 2).SetText("");
  agrees("a shorter text");
  doc.Tables(1).CellAt(2, 1).SetBackgroundPatternColor(255);
  doc.Tables(1).CellAt(3, 1).SetText("合");  // two paragraphs become one
  agrees("a cell of two paragraphs");
  sel.HomeKey();
  ASSERT_TRUE(sel.FindExecute("首"));
  sel.SetText("开头\n第二行");
  agrees("found text written over");
  EXPECT_EQ(doc.Tables(1).CellAt(3, 1).Text(), "合\r\a");
  EXPECT_EQ(doc.Paragraphs(1).text, "开头\v第二行\r");
  EXPECT_EQ(doc.ParagraphsCount(), 9);  // the frame's anchor paragraph too
  EXPECT_THROW(doc.Paragraphs(10), word::WordError);
  sel.HomeKey();
  ASSERT_TRUE(sel.FindExecute("文字"));
  EXPECT_EQ(sel.Information(word::wdEndOfRangeRowNumber), 1);
  EXPECT_EQ(sel.Information(word::wdEndOfRangeColumnNumber), 1);
  EXPECT_EQ(sel.Information(word::wdMaximumNumberOfRows), 3);
  EXPECT_EQ(sel.Information(word::wdMaximumNumberOfColumns), 2);
}

// Every wrapper a document may hold around runs, rows and cells is read through by every reader (the
// story and Find, the cells and Information, the readable text); what the word processor does not show
// (a tracked deletion of text or of a row, the place text was moved from) is read by none.
TEST_F(WordDocumentTest, EveryReaderGoesThroughWrappersAndLeavesOutWhatIsNotShown) {
  const auto run = [](const std::string& text) { return "<w:r><w:t>" + text + "</w:t></w:r>"; };
  const auto cell = [&](const std::string& text) { return "<w:tc><w:p>" + run(text) + "</w:p></w:tc>"; };
  const std::string body =
      "<w:p>" + run("甲") + "<w:ins w:id=\"1\" w:author=\"a\">" + run("插") + "</w:ins><w:del w:id=\"2\" w:author=\"a\">"
      "<w:r><w:delText>删</w:delText></w:r></w:del><w:moveFrom w:id=\"3\" w:author=\"a\">" + run("旧") +
      "</w:moveFrom><w:moveTo w:id=\"4\" w:author=\"a\">" + run("移") + "</w:moveTo><w:smartTag w:element=\"x\">" +
      run("标") + "</w:smartTag><w:customXml w:element=\"y\">" + run("定") + "</w:customXml><w:hyperlink>" + run("链") +
      "</w:hyperlink><w:fldSimple w:instr=\"AUTHOR\">" + run("域") + "</w:fldSimple><w:sdt><w:sdtContent>" + run("控") +
      "</w:sdtContent></w:sdt></w:p>"
      "<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr>" + cell("表头") + cell("二") +
      "</w:tr><w:tr><w:trPr><w:del w:id=\"5\" w:author=\"a\"/></w:trPr>" + cell("删行") + cell("") + "</w:tr><w:sdt><w:sdtContent><w:tr>" + cell("【A】") + "<w:sdt><w:sdtContent>" + cell("【B】") +
      "</w:sdtContent></w:sdt></w:tr></w:sdtContent></w:sdt><w:customXml w:element=\"z\"><w:tr>" + cell("三") + cell("") +
      "</w:tr></w:customXml></w:tbl>";
  word::Document& doc = app->Open(Make("", body).string());
  const auto paragraphs = doc.Paragraphs();
  ASSERT_FALSE(paragraphs.empty());
  EXPECT_EQ(paragraphs[0].text, "甲插移标定链域控\r");
  word::Selection& sel = app->Selection();
  for (const char* hidden : {"删", "旧", "删行"}) {
    sel.HomeKey();
    EXPECT_FALSE(sel.FindExecute(hidden)) << hidden;
  }
  sel.HomeKey();
  ASSERT_TRUE(sel.FindExecute("【B】"));
  EXPECT_EQ(sel.Information(word::wdWithInTable), -1);
  EXPECT_EQ(sel.Information(word::wdEndOfRangeRowNumber), 2);
  EXPECT_EQ(sel.Information(word::wdEndOfRangeColumnNumber), 2);
  EXPECT_EQ(sel.Information(word::wdMaximumNumberOfRows), 3);
  EXPECT_EQ(sel.Information(word::wdMaximumNumberOfColumns), 2);
  EXPECT_EQ(doc.Tables(1).RowCount(), 3);
  EXPECT_EQ(doc.Tables(1).CellAt(2, 1).Text(), "【A】\r\a");
  EXPECT_EQ(doc.Tables(1).CellAt(3, 1).Text(), "三\r\a");
  doc.Tables(1).CellAt(2, 2).SetText("值");
  doc.Tables(1).CellAt(3, 2).SetText("末");
  doc.Save();
  const std::string text = word::ReadableText(doc.FullName());
  EXPECT_NE(text.find("甲插移标定链域控\n"), std::string::npos) << text;
  EXPECT_NE(text.find("表头\t二\n【A】\t值\n三\t末\n"), std::string::npos) << text;
  // the cell's content control stays around the text written into it
  const std::string xml = CommandOutput("unzip -p '" + doc.FullName() + "' word/document.xml");
  EXPECT_NE(xml.find("<w:sdtContent><w:tc><w:p><w:r><w:t xml:space=\"preserve\">值</w:t>"), std::string::npos) << xml;
}

// Whatever reaches a part, a saved part holds only characters XML 1.0 allows: control characters in
// a text or an attribute are left out, not written as character references no reader takes.
TEST(DocumentPartTest, ASavedPartHoldsOnlyCharactersXmlAllows) {
  pugi::xml_document doc;
  pugi::xml_node t = doc.append_child("w:t");
  t.append_attribute("name") = "名\x01字";
  t.text().set("甲\x07乙\x0B丙\tok\xEF\xBF\xBF");
  const std::string xml = word::SerializePart(doc);
  EXPECT_NE(xml.find("<w:t name=\"名字\">甲乙丙\tok</w:t>"), std::string::npos) << xml;
}

// Relationship targets name parts beside the main part, wherever the package keeps it: relative to
// its folder with "." and ".." steps resolved, or from the package's root; a part is named back the
// same way.
TEST(DocumentPartTest, TargetsNamePartsBesideTheMainPart) {
  word::DocumentModel model;
  model.mainPart = "word/document2.xml";
  EXPECT_EQ(model.RelationshipsPart(), "word/_rels/document2.xml.rels");
  const struct {
    const char* target;
    const char* part;
  } cases[] = {{"header1.xml", "word/header1.xml"},       {"media/image1.png", "word/media/image1.png"},
               {"./styles.xml", "word/styles.xml"},        {"../customXml/item1.xml", "customXml/item1.xml"},
               {"media/../footer1.xml", "word/footer1.xml"}, {"/word/footnotes.xml", "word/footnotes.xml"}};
  for (const auto& c : cases) EXPECT_EQ(model.PartOfTarget(c.target), c.part) << c.target;
  EXPECT_EQ(model.TargetOfPart("word/media/qorimage1.png"), "media/qorimage1.png");
  EXPECT_EQ(model.TargetOfPart("customXml/item1.xml"), "/customXml/item1.xml");
  model.mainPart = "document.xml";  // a main part at the package's root
  EXPECT_EQ(model.RelationshipsPart(), "_rels/document.xml.rels");
  EXPECT_EQ(model.PartOfTarget("header1.xml"), "header1.xml");
}

TEST_F(WordDocumentTest, PicturesAreSizedInPointsAndTextFramesAreStories) {
  const std::string frame =
      "<w:p><w:r><mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
      "<mc:Choice Requires=\"wps\"><w:drawing><wp:anchor><wp:extent cx=\"1270000\" cy=\"635000\"/>"
      "<a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:graphicData>"
      "<wps:wsp xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"><wps:txbx>"
      "<w:txbxContent><w:p><w:r><w:t>【A】框</w:t></w:r></w:p></w:txbxContent></wps:txbx></wps:wsp>"
      "</a:graphicData></a:graphic></wp:anchor></w:drawing></mc:Choice><mc:Fallback><w:pict><v:shape "
      "xmlns:v=\"urn:schemas-microsoft-com:vml\"><v:textbox><w:txbxContent><w:p><w:r><w:t>【A】框</w:t></w:r></w:p>"
      "</w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback></mc:AlternateContent></w:r></w:p>";
  const fs::path png = dir / "p.png";
  ASSERT_EQ(std::system(("/usr/bin/python3 -c \"from PIL import Image; Image.new('RGB',(96,48)).save('" + png.string() +
                         "')\"").c_str()), 0);
  word::Document& doc = app->Open(Make("t=d.add_table(rows=1,cols=1)\nt.rows[0].height=254000*2", frame).string());
  EXPECT_DOUBLE_EQ(doc.Tables(1).CellAt(1, 1).Height(), 40);  // 508000 EMU as the row's w:trHeight
  word::InlineShape picture = doc.Tables(1).CellAt(1, 1).AddPicture(png.string());
  EXPECT_DOUBLE_EQ(picture.Width(), 72);
  EXPECT_DOUBLE_EQ(picture.Height(), 36);
  picture.SetHeight(20);
  auto shapes = doc.Shapes();
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].TextFrameText(), "【A】框\r");
  EXPECT_DOUBLE_EQ(shapes[0].Height(), 50);
  shapes[0].SelectTextFrame();
  word::Selection& sel = app->Selection();
  ASSERT_TRUE(sel.FindExecute("【A】"));
  sel.SetText("值");
  EXPECT_EQ(shapes[0].TextFrameText(), "值框\r");
  app->Close(doc, true);
  EXPECT_EQ(CommandOutput("/usr/bin/python3 -c \"import sys;from docx import Document;d=Document(sys.argv[1]);"
                   "s=d.inline_shapes[0];print(s.width, s.height)\" '" + (dir / "t.docx").string() + "'"),
            "914400 254000\n");
}

// A picture named by a record may be anything a colleague left in the picture folder: a named pipe
// is not waited on and a link to a device is not read to its end; each is refused as a file that is
// no picture. A link left beside the document under the name its save once wrote aside is never
// written through.
TEST_F(WordDocumentTest, OnlyRegularFilesAreReadAsPicturesAndTheSaveWritesThroughNoLink) {
  const fs::path pipe = dir / "pipe.png", zero = dir / "zero.png", mine = dir / "mine.txt";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", zero);
  std::ofstream(mine) << "a person's own file";
  word::Document& doc = app->Open(Make("t=d.add_table(rows=1,cols=1)").string());
  for (const fs::path& picture : {pipe, zero})
    EXPECT_THROW(doc.Tables(1).CellAt(1, 1).AddPicture(picture.string()), word::WordError) << picture;
  fs::create_symlink(mine, dir / "t.docx.saving~");
  doc.Tables(1).CellAt(1, 1).SetText("保存");
  app->Close(doc, true);
  std::ifstream in(mine);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a person's own file");
  EXPECT_TRUE(fs::is_symlink(dir / "t.docx.saving~"));
  EXPECT_EQ(CommandOutput("/usr/bin/python3 -c \"import sys;from docx import Document;"
                          "print(Document(sys.argv[1]).tables[0].cell(0,0).text)\" '" + (dir / "t.docx").string() + "'"),
            "保存\n");
}

// A printed document's pages are drawn in a folder of their own: a link another user left in the
// temporary folder at the name they once took is never written through, and the job prints.
TEST_F(WordDocumentTest, PrintingWritesThroughNoLinkInTheTemporaryFolder) {
  const qortest::TempMachine machine;
  word::Document& doc = app->Open(Make("d.add_paragraph('打印的正文')").string());
  qortest::PlantedLinks links(dir / "links");
  links.Plant({qortest::PlantedLinks::WithPid("qor-doc-print-", ".pdf")});
  doc.PrintOut();
  EXPECT_TRUE(links.TargetKept());
  EXPECT_NE(CommandOutput("pdftotext '" + (machine.Machine() / "spool" / "000001.pdf").string() + "' -")
                .find("打印的正文"),
            std::string::npos);
  // nothing is left behind once the word processor is gone, LibreOffice's own files neither
  app->Close(doc, false);
  app->Quit();
  for (const auto& entry : fs::directory_iterator(links.Shared())) EXPECT_TRUE(entry.is_symlink()) << entry.path();
}

// Text boxes given only as VML, or as alternate content whose drawing markup has no text box, are
// read from their VML: one shape each, its text a story, its height from the VML style.
TEST_F(WordDocumentTest, VmlTextBoxesAreTextFrames) {
  const std::string vml =
      "<w:pict><v:shape xmlns:v=\"urn:schemas-microsoft-com:vml\" style=\"position:absolute;width:2in;height:HEIGHT\">"
      "<v:textbox><w:txbxContent><w:p><w:r><w:t>框【A】</w:t></w:r></w:p></w:txbxContent></v:textbox></v:shape></w:pict>";
  const std::string mc = "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"";
  const std::string noBox =
      "<w:drawing><wp:anchor><wp:extent cx=\"1270000\" cy=\"635000\"/><a:graphic "
      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:graphicData/></a:graphic></wp:anchor></w:drawing>";
  const struct {
    const char* what;
    std::string run;
    const char* height;
    double points;
    bool drawn;  // LibreOffice Writer, as the word processor, draws the drawing markup where it has some
  } cases[] = {
      {"VML alone", vml, "50pt", 50, true},
      {"a drawing without a text box", "<mc:AlternateContent " + mc + "><mc:Choice Requires=\"wpg\">" + noBox +
                                           "</mc:Choice><mc:Fallback>" + vml + "</mc:Fallback></mc:AlternateContent>",
       "1in", 72, false},
      {"a fallback alone", "<mc:AlternateContent " + mc + "><mc:Fallback>" + vml + "</mc:Fallback></mc:AlternateContent>",
       "40", 30, true},
  };
  for (const auto& c : cases) {
    std::string run = c.run;
    run.replace(run.find("HEIGHT"), 6, c.height);
    word::Document& doc = app->Open(Make("d.add_paragraph('正文')", "<w:p><w:r>" + run + "</w:r></w:p>").string());
    auto shapes = doc.Shapes();
    ASSERT_EQ(shapes.size(), 1u) << c.what;
    EXPECT_EQ(shapes[0].TextFrameText(), "框【A】\r") << c.what;
    EXPECT_NEAR(shapes[0].Height(), c.points, 1e-9) << c.what;
    shapes[0].SelectTextFrame();
    word::Selection& sel = app->Selection();
    ASSERT_TRUE(sel.FindExecute("【A】")) << c.what;
    sel.SetText("甲值");
    EXPECT_EQ(shapes[0].TextFrameText(), "框甲值\r") << c.what;
    if (c.drawn) {
      doc.ExportAsFixedFormat((dir / "v.pdf").string(), word::wdExportFormatPDF);
      const std::string text = CommandOutput("pdftotext '" + (dir / "v.pdf").string() + "' -");
      EXPECT_NE(text.find("框甲值"), std::string::npos) << c.what << text;
      EXPECT_EQ(text.find("框【A】"), std::string::npos) << c.what << text;
    }
    app->Close(doc, false);
  }
}

}  // namespace

namespace {

// InsertFile after a page break: the other document's paragraphs, tables and picture come after the
// break; its picture part and relationship are renumbered, a style this document lacks gives way to
// the default, its list becomes a new list of this document; python-docx reads the result.
TEST_F(WordDocumentTest, InsertFileBringsTheOtherBodyWithItsPicturesStylesAndLists) {
  const fs::path png = dir / "p.png";
  ASSERT_EQ(std::system(("/usr/bin/python3 -c \"from PIL import Image; Image.new('RGB',(96,48)).save('" +
                         png.string() + "')\"").c_str()),
            0);
  const fs::path other = dir / "other.docx";
  fs::rename(Make("d.add_paragraph('乙', style='Heading 1')\nd.add_picture('" + png.string() +
                      "')\nt=d.add_table(rows=1,cols=2)\nt.cell(0,1).text='格'",
                  "<w:p><w:pPr><w:pStyle w:val=\"NoSuchStyle\"/><w:numPr><w:ilvl w:val=\"0\"/><w:numId "
                  "w:val=\"1\"/></w:numPr></w:pPr><w:r><w:t>条目</w:t></w:r></w:p>"),
             other);
  const fs::path target = Make("d.add_paragraph('甲')\nd.add_picture('" + png.string() + "')");
  word::Document& doc = app->Open(target.string());
  word::Selection& sel = app->Selection();
  sel.EndKey(word::wdStory);
  sel.InsertBreak(word::wdPageBreak);
  sel.InsertFile(other.string(), "", false, false, false);
  EXPECT_EQ(sel.Start(), static_cast<long>(doc.Paragraphs().back().end - 1));
  EXPECT_THROW(sel.InsertFile((dir / "missing.docx").string()), word::WordError);
  doc.Save();

  const std::string check =
      "import sys\nfrom docx import Document\nd=Document(sys.argv[1])\n"
      "print([p.text for p in d.paragraphs])\n"
      "print([p.style.name for p in d.paragraphs])\n"
      "print(len(d.inline_shapes), [len(s._inline.graphic.graphicData.pic.blipFill.blip.embed) > 0 for s in d.inline_shapes])\n"
      "rids=[s._inline.graphic.graphicData.pic.blipFill.blip.embed for s in d.inline_shapes]\n"
      "print(rids[0]!=rids[1], [len(d.part.related_parts[r].blob) > 0 for r in rids])\n"
      "print(d.tables[0].cell(0,1).text)\n"
      "n=d.paragraphs[-1]._p.pPr.numPr.numId.val\n"
      "num=[x for x in d.part.numbering_part.element.num_lst if x.numId==n]\n"
      "print(n>1, len(num))\n"
      "print(d.element.body.xml.count('w:type=\"page\"'))\n";
  { std::ofstream(dir / "check.py") << check; }
  EXPECT_EQ(CommandOutput("/usr/bin/python3 '" + (dir / "check.py").string() + "' '" + target.string() + "'"),
            "['甲', '\\n', '乙', '', '条目']\n"  // python-docx reads the page break as a line break
            "['Normal', 'Normal', 'Heading 1', 'Normal', 'Normal']\n"
            "2 [True, True]\n"
            "True [True, True]\n"
            "格\n"
            "True 1\n"
            "1\n");
}

}  // namespace
