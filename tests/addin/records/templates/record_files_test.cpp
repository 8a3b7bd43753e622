// The command "文件浏览" over real picture and PDF files: which viewer it opens, what it refuses,
// and the PDF viewer loading its document.
#include "addin/records/templates/record_files.h"
#include "platform/forms/desktop.h"
#include "tests/addin/records/record_files_fixture.h"

namespace {

using qor::Frm_size_pdf;
using qor::Frm_size_picture;

// The tests run qor::BrowseRecordFiles over files written into the fixture's picture folder. Each
// one stores a list of names joined by ";" under a key, makes a sheet active and runs the command.
// The outcome is read from the two viewer forms, the recorded shell calls and the driver's timed
// boxes. The viewers are default instances that outlive a single command, so a later run in the
// same test also has to deal with the viewer the earlier run left open.
class RecordFilesCommandTest : public qortest::RecordFilesTest {
 protected:
  Frm_size_picture& Pictures() { return forms::DefaultInstance<Frm_size_picture>(); }
  Frm_size_pdf& Pdf() { return forms::DefaultInstance<Frm_size_pdf>(); }
  // Keeps only the targets, in call order, so that comparing the whole list catches an extra call
  // as well as a missing one.
  std::vector<std::string> ShellTargets() {
    std::vector<std::string> targets;
    for (const auto& call : sys::RecordedShellCalls()) targets.push_back(call.target);
    return targets;
  }
};

TEST_F(RecordFilesCommandTest, PicturesOpenThePictureViewer) {
  MakePicture("a.jpg", 40, 20);
  MakePicture("b.png", 30, 10);
  SetFiles("垫片", "a.jpg;b.png");
  OpenOnly({"垫片"});
  qor::BrowseRecordFiles();
  EXPECT_TRUE(TimedTexts().empty());
  ASSERT_TRUE(Pictures().Visible());
  // The label holds the stored list as it stands, while the picture box holds only the first
  // entry, resolved to its full path in the folder.
  EXPECT_EQ(Pictures().Lab_all.Caption(), "a.jpg;b.png");
  EXPECT_EQ(Pictures().Picture4.Picture(), InFolder("a.jpg"));
  EXPECT_FALSE(Pdf().Loaded());
}

TEST_F(RecordFilesCommandTest, OnePdfOpensThePdfViewerAndClosesThePictureViewer) {
  MakePicture("a.jpg", 40, 20);
  // The upper-case extension checks that the choice of viewer does not depend on letter case.
  WriteFile("plan.PDF", qortest::kMinimalPdf);
  SetFiles("垫片", "a.jpg");
  OpenOnly({"垫片"});
  qor::BrowseRecordFiles();
  ASSERT_TRUE(Pictures().Visible());
  // The group's first key names the document; its record sheet is active.
  SetFiles("轴", "plan.PDF");
  OpenOnly({"组A", "组A记录"});
  qor::BrowseRecordFiles();
  // Loaded, not Visible: the picture viewer has to be unloaded, and hiding it would not be enough.
  EXPECT_FALSE(Pictures().Loaded());
  ASSERT_TRUE(Pdf().Visible());
  EXPECT_EQ(Pdf().Caption(), "PDF浏览");
  EXPECT_EQ(Pdf().AcroPDF1.File(), InFolder("plan.PDF"));
  EXPECT_EQ(ShellTargets(), std::vector<std::string>{InFolder("plan.PDF")});
  EXPECT_TRUE(Pdf().Topmost());
  // Screen width minus window width puts the right edge of the window on the right edge of the
  // screen; with Top at 0 it sits in the top right corner.
  EXPECT_EQ(Pdf().Left(), forms::ScreenWidthTwips() - Pdf().Width());
  EXPECT_EQ(Pdf().Top(), 0);
  // The view fills the window: all of its client area.
  EXPECT_EQ(Pdf().AcroPDF1.Width(), Pdf().ScaleWidth());
  EXPECT_EQ(Pdf().AcroPDF1.Height(), Pdf().ScaleHeight());
}

TEST_F(RecordFilesCommandTest, TheViewControlLoadsOnlyPdfDocuments) {
  WriteFile("fake.pdf", "not a document");
  WriteFile("real.pdf", qortest::kMinimalPdf);
  // One file has the extension but plain text inside, the other does not exist. Both must give
  // false, so the name alone never makes a PDF document.
  EXPECT_FALSE(qor::IsPdfFile(InFolder("fake.pdf")));
  EXPECT_FALSE(qor::IsPdfFile(InFolder("none.pdf")));
  EXPECT_TRUE(qor::IsPdfFile(InFolder("real.pdf")));
  // A file that only bears the extension is not handed to the desktop.
  SetFiles("垫片", "fake.pdf");
  OpenOnly({"垫片"});
  qor::BrowseRecordFiles();
  // The viewer still opens for the single .pdf name; it is the loading into the control and the
  // shell call that depend on the content.
  ASSERT_TRUE(Pdf().Visible());
  EXPECT_TRUE(Pdf().AcroPDF1.File().empty());
  EXPECT_TRUE(ShellTargets().empty());
  // Several files, one of them a PDF document: the picture viewer takes the list.
  MakePicture("a.jpg", 40, 20);
  SetFiles("垫片", "a.jpg;real.pdf");
  // The sheet is still active from the run before, so only the stored list has changed. The PDF
  // viewer is open at this point and must be gone afterwards.
  qor::BrowseRecordFiles();
  EXPECT_FALSE(Pdf().Loaded());
  EXPECT_TRUE(Pictures().Visible());
  EXPECT_TRUE(ShellTargets().empty());
}

TEST_F(RecordFilesCommandTest, RefusalsOpenNoViewer) {
  MakePicture("a.jpg", 40, 20);
  struct Case {
    std::vector<std::string> sheets;  // the last one active
    const char* key;
    // A Variant, so that a row can store Null as well as text; for 垫片 both Null and the empty
    // string must give the same message.
    vb::Variant list;
    std::string text, title;
    int style;
  };
  // One bad name refuses the whole list: "a.jpg;缺.jpg" fails although a.jpg exists, and "a.jpg;"
  // fails because of the empty name after the separator. An empty list is reported as not set,
  // except for 物料, where it is reported as a file not found.
  const std::vector<Case> cases = {
      {{"别的表"}, "垫片", "a.jpg", "【别的表】不支持设置浏览文件", "提示", 0},
      {{"轴"}, "轴", "a.jpg", "轴不支持设置浏览文件", "提示", 0},
      {{"垫片"}, "垫片", "", "【垫片】没有设置浏览文件", "提示", 0},
      {{"垫片"}, "垫片", vb::Variant::Null(), "【垫片】没有设置浏览文件", "提示", 0},
      {{"组A", "组A记录"}, "轴", "", "【组A】分组主键需全部设置相同浏览文件", "提示", 0},
      {{"垫片"}, "垫片", "a.jpg;缺.jpg", "垫片没有查到设定的文件", "不加载提示", 48},
      {{"垫片"}, "垫片", "a.jpg;", "垫片没有查到设定的文件", "不加载提示", 48},
      {{"组A", "组A记录"}, "轴", "缺.pdf", "组A记录没有查到设定的文件", "不加载提示", 48},
      {{"物料"}, "物料", "", "物料没有查到设定的文件", "不加载提示", 48},
      // Names that leave the picture folder name no file there, though the files they reach exist.
      {{"垫片"}, "垫片", "../outside.jpg", "垫片没有查到设定的文件", "不加载提示", 48},
      {{"垫片"}, "垫片", InFolder("a.jpg"), "垫片没有查到设定的文件", "不加载提示", 48},
  };
  // Has to exist before the loop, or the "../outside.jpg" row would pass merely because the file
  // is missing.
  MakePicture("../outside.jpg", 10, 10);
  for (const Case& c : cases) {
    SetFiles(c.key, c.list);
    OpenOnly(c.sheets);
    // The boxes of all cases pile up in one driver, so each case counts from the number already
    // there.
    const std::size_t before = driver.TimedBoxes().size();
    qor::BrowseRecordFiles();
    // Fatal, because without a new box the back() calls below would read the box of the previous
    // case, or an empty list.
    ASSERT_EQ(driver.TimedBoxes().size(), before + 1) << c.text;
    EXPECT_EQ(driver.TimedBoxes().back().text, c.text);
    EXPECT_EQ(driver.TimedBoxes().back().title, c.title) << c.text;
    EXPECT_EQ(driver.TimedBoxes().back().style, c.style) << c.text;
    EXPECT_EQ(driver.TimedBoxes().back().milliseconds, 2500) << c.text;
    EXPECT_FALSE(Pictures().Loaded()) << c.text;
    EXPECT_FALSE(Pdf().Loaded()) << c.text;
  }
}

// An apostrophe ends a string literal in SQL, so a sheet name pasted unescaped into a query would
// break the lookup.
TEST_F(RecordFilesCommandTest, AQuoteInASheetNameIsLookedUpAsText) {
  // A key whose name carries a quote finds its own row and nothing else.
  AddItem(90001, "检验", "O'Neil", "主键");
  AddTemplateRow("O'Neil", vb::Variant::Null());
  MakePicture("o.jpg", 40, 20);
  SetFiles("O'Neil", "o.jpg");
  OpenOnly({"O'Neil"});
  qor::BrowseRecordFiles();
  EXPECT_TRUE(TimedTexts().empty());
  ASSERT_TRUE(Pictures().Visible());
  EXPECT_EQ(Pictures().Lab_all.Caption(), "o.jpg");
}

TEST_F(RecordFilesCommandTest, WithoutTheItemTableTheStructureSetUpOpens) {
  Sql(SystemDb(), "DROP TABLE 项目明细规则");
  OpenOnly({"垫片"});
  qor::BrowseRecordFiles();
  // Fatal, because front() on an empty list is undefined. Only the first message is fixed; others
  // may follow it.
  ASSERT_FALSE(TimedTexts().empty());
  EXPECT_EQ(TimedTexts().front(), "请设置【项目明细规则】字段名称");
  bool setupShown = false;
  // The form may be logged anywhere among the driver's lines, so all are searched and one hit is
  // kept.
  for (const std::string& line : driver.Lines()) setupShown |= line.find("Frm_Title_name_set shown") != std::string::npos;
  EXPECT_TRUE(setupShown);
  EXPECT_FALSE(Pictures().Loaded());
}

TEST_F(RecordFilesCommandTest, ThePdfViewersOwnRefusals) {
  struct Case {
    std::vector<std::string> sheets;
    vb::Variant list;
    std::string text;
  };
  const std::vector<Case> cases = {
      {{"别的表"}, "plan.pdf", "【别的表】不支持浏览功能"},
      {{"轴"}, "plan.pdf", "轴没有设置文件"},
      {{"垫片"}, "", "【垫片】没有设置文件"},
  };
  for (const Case& c : cases) {
    // The list is stored under 垫片 in every case, so the sheet 轴 is expected to report that no file
    // is set even while plan.pdf is stored.
    SetFiles("垫片", c.list);
    OpenOnly(c.sheets);
    const std::size_t before = driver.TimedBoxes().size();
    // Shows the form directly instead of through the command, so the message comes from the
    // viewer's own checks.
    Pdf().Show();
    // A refusal leaves the window open with an empty control.
    EXPECT_TRUE(Pdf().Visible()) << c.text;
    ASSERT_EQ(driver.TimedBoxes().size(), before + 1) << c.text;
    EXPECT_EQ(driver.TimedBoxes().back().text, c.text);
    EXPECT_TRUE(Pdf().AcroPDF1.File().empty());
    // Unloads the default instance so that the next case starts with a freshly loaded form.
    Pdf().Unload();
  }
}

}  // namespace
