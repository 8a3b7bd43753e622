// The workbook report run: groups by the classification column, one workbook per group from the
// template, the run's checks and its end.
#include "addin/records/output/output_merge.h"
#include "addin/records/output/output_run.h"
#include "platform/xl/model/events.h"
#include "platform/xl/model/picture.h"
#include "tests/support/file_bytes.h"
#include "tests/addin/records/output/workbook_report_fixture.h"

namespace {

using qortest::WorkbookReportTest;

TEST_F(WorkbookReportTest, OneWorkbookPerGroupInTheOrderOfTheirFirstRecord) {
  MakeTemplate([](xl::Worksheet&) {});
  // A file of an earlier run is replaced without a word; a link left in the folder is named in the
  // question, replaced when the person says so, never written through.
  { std::ofstream(out / "North.xlsx") << "stale"; }
  qor::MarkAsReport((out / "North.xlsx").string());
  std::filesystem::create_symlink(out.parent_path() / "outside.xlsx", out / "East.xlsx");
  ReplaceWhenAsked();
  Run(Rules({{"编号", "A3:A8", "记录1"}, {"长度", "B3:B8", "记录2"}}),
      Records({{"n1", "10.1", "", "", "North"}, {"e1", "10.2", "", "", "East"}, {"n3", "10.3", "", "", "North"},
               {"x", "1", "", "", vb::Variant()}}));
  EXPECT_EQ(FilesOut(), (std::vector<std::string>{"East.xlsx", "North.xlsx"}));
  EXPECT_EQ(written, (std::vector<std::string>{"North.xlsx", "North.xlsx", "East.xlsx", "East.xlsx"}));
  EXPECT_FALSE(std::filesystem::exists(out.parent_path() / "outside.xlsx"));
  EXPECT_FALSE(std::filesystem::is_symlink(out / "East.xlsx"));
  xl::Worksheet& north = Written("North.xlsx");
  EXPECT_EQ(north.Name(), "North");
  EXPECT_EQ(vb::CStr(north.Range("A1").Value()), "检验报告");
  EXPECT_EQ(vb::CStr(north.Range("A3").Value()) + "," + vb::CStr(north.Range("A4").Value()) + "," +
                vb::CStr(north.Range("A5").Value()),
            "n1,n3,");
  EXPECT_EQ(captions, (std::vector<std::string>{"待生成2个文件，已完成0个", "待生成2个文件，已完成1个",
                                                "文件生成完毕，请核对……"}));
  EXPECT_FALSE(qor::NoticeWindow().Loaded());
  EXPECT_TRUE(app.ScreenUpdating());
  EXPECT_TRUE(sys::RecordedShellCalls().empty());  // "0000000": the folder is not opened
  ASSERT_EQ(Prompts().size(), 1u);
  EXPECT_EQ(Prompts()[0].find("North.xlsx"), std::string::npos) << Prompts()[0];
  EXPECT_NE(Prompts()[0].find("East.xlsx"), std::string::npos) << Prompts()[0];
}

TEST_F(WorkbookReportTest, RefusalsOfTheClassificationColumnTheTemplateAndTheFileNames) {
  const vb::Variant rules = Rules({{"编号", "A3:A8", "记录1"}});
  Run(rules, Records({{"n1", "1", "", "", "North"}}));
  EXPECT_EQ(Prompts(), (std::vector<std::string>{"模板文件【T.xlsx】不存在，请检查！"}));
  EXPECT_EQ(driver.MessageBoxes()[0].request.buttons, forms::vbExclamation);

  // A listed template name that leaves the template folder (a colleague may store one in the shared
  // list) names no file there, though the workbook it reaches exists: nothing is written.
  MakeTemplate([](xl::Worksheet&) {}, "../secret.xlsx");
  const std::string absolute = (machine.Program() / "secret.xlsx").string();
  for (const std::string& name : {std::string("../secret.xlsx"), absolute}) {
    Run(Rules({{"编号", "A3:A8", "记录1"}}, name), Records({{"n1", "1", "", "", "North"}}));
    EXPECT_EQ(Prompts().back(), "模板文件【" + name + "】不存在，请检查！");
  }
  EXPECT_TRUE(FilesOut().empty());

  MakeTemplate([](xl::Worksheet&) {});
  for (const char* sort : {"-1", "5"}) {
    Setting("DataInputSet", "outputsort", sort);
    Run(rules, Records({{"n1", "1", "", "", "North"}}));
    ASSERT_FALSE(driver.TimedBoxes().empty());
    EXPECT_EQ(driver.TimedBoxes().back(),
              (forms::TimedBoxRequest{"请正确定义【输出设置→分类字段】", "Morvel工具箱", forms::vbCritical, 2000}));
  }
  EXPECT_TRUE(FilesOut().empty());

  // Names that cannot be files of the output folder end the run after the groups before them.
  Setting("DataInputSet", "outputsort", "4");
  for (const char* bad : {"a?b", "../x", "CON", "b.", "a/b"}) {
    Run(rules, Records({{"n1", "1", "", "", "North"}, {"n2", "1", "", "", bad}, {"n3", "1", "", "", "West"}}));
    EXPECT_EQ(Prompts().back(), std::string(bad) + ".xlsx命名有误，请重新选择分类字段");
  }
  EXPECT_EQ(FilesOut(), (std::vector<std::string>{"North.xlsx"}));
  EXPECT_FALSE(std::filesystem::exists(out.parent_path() / "x.xlsx"));
  EXPECT_TRUE(app.ScreenUpdating());
}

TEST_F(WorkbookReportTest, EmptyClassificationCellsWriteNothingAndTheOptionsAskAndOpen) {
  MakeTemplate([](xl::Worksheet&) {});
  const vb::Variant rules = Rules({{"编号", "A3:A8", "记录1"}});
  Setting("dataallset", "checkvalue", "000101");
  driver.QueueAnswer(forms::vbNo);
  Run(rules, Records({{"n1", "1", "", "", ""}, {"n2", "1", "", "", vb::Variant()}}));
  EXPECT_TRUE(FilesOut().empty());
  EXPECT_EQ(captions.back(), "文件生成完毕，请核对……");
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt, "已启用导出数据自动修正，确认修正数据吗？");
  EXPECT_EQ(driver.MessageBoxes()[0].request.title, "修正提醒");
  ASSERT_EQ(sys::RecordedShellCalls().size(), 1u);
  EXPECT_EQ(sys::RecordedShellCalls()[0].target, out.string() + "/");

  // Yes: values beyond a deviation limit are pulled back onto it.
  driver.QueueAnswer(forms::vbYes);
  Run(Rules({{"长度", "B3:B8", "记录2"}}), Records({{"n1", "10.9", "", "", "North"}, {"n1", "10.1", "", "", "North"}}));
  xl::Worksheet& north = Written("North.xlsx");
  EXPECT_EQ(vb::CStr(north.Range("B3").Value()), "10.5");
  EXPECT_EQ(vb::CStr(north.Range("B4").Value()), "10.1");
}

}  // namespace

namespace {

using qortest::WorkbookReportTest;

// Merging: the first group's workbook gains one sheet per further group at its end, pictures
// included; the further files go, and a group whose sheet cannot be copied keeps its file.
TEST_F(WorkbookReportTest, MergingGathersTheGroupSheetsIntoTheFirstGroupsWorkbook) {
  const std::filesystem::path png = machine.Root() / "logo.png";
  ASSERT_EQ(std::system(("/usr/bin/python3 -c \"from PIL import Image; Image.new('RGB',(40,20)).save('" + png.string() +
                         "')\"").c_str()),
            0);
  MakeTemplate([&](xl::Worksheet& sheet) {
    sheet.Parent()->AddWorksheet(nullptr, &sheet).SetName("说明");
    sheet.Activate();
    xl::AddPicture(sheet, png.string(), 0, -1, 10, 10, -1, -1);
  });
  Setting("DataInputSet", "outputcheck", "1");
  const vb::Variant rules = Rules({{"编号", "A3:A8", "记录1"}});
  Run(rules, Records({{"n1", "1", "", "", "North"}, {"e1", "1", "", "", "East"}, {"w1", "1", "", "", "West"}}));
  EXPECT_EQ(FilesOut(), (std::vector<std::string>{"North.xlsx"}));
  reader = std::make_unique<xl::Application>();
  xl::Workbook& merged = reader->Workbooks().Open(out / "North.xlsx");
  std::vector<std::string> names;
  for (const auto& s : merged.Sheets()) names.push_back(s->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"North", "说明", "East", "West"}));
  EXPECT_EQ(vb::CStr(merged.WorksheetNamed("West").Range("A3").Value()), "w1");
  EXPECT_EQ(merged.WorksheetNamed("East").Shapes().size(), 1u);
  EXPECT_NE(std::find(captions.begin(), captions.end(), "待合并3个文件，已完成2个"), captions.end());
  EXPECT_EQ(app.Workbooks().Count(), 1);  // only the test's own workbook stays open
  EXPECT_TRUE(app.DisplayAlerts());

  // "[x]" names a file but no sheet: the group's sheet keeps the template's name and is not copied.
  std::filesystem::remove_all(out);
  std::filesystem::create_directories(out);
  captions.clear();
  Run(rules, Records({{"n1", "1", "", "", "North"}, {"x1", "1", "", "", "[x]"}, {"e1", "1", "", "", "East"}}));
  EXPECT_EQ(FilesOut(), (std::vector<std::string>{"North.xlsx", "[x].xlsx"}));
  EXPECT_NE(std::find(captions.begin(), captions.end(), "【[x].xlsx】未能合并，文件已保留"), captions.end());
  reader = std::make_unique<xl::Application>();
  names.clear();
  for (const auto& s : reader->Workbooks().Open(out / "North.xlsx").Sheets()) names.push_back(s->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"North", "说明", "East"}));
}

// With PDF on, the merged workbook becomes one PDF of every group; a failing export keeps it.
TEST_F(WorkbookReportTest, MergedPdfCoversEveryGroupOrTheWorkbookStays) {
  MakeTemplate([](xl::Worksheet&) {});
  Setting("DataInputSet", "outputcheck", "1");
  Setting("DataInputSet", "outputPDF", "1");
  const vb::Variant rules = Rules({{"编号", "A3:A8", "记录1"}});
  const vb::Variant records = Records({{"n1", "1", "", "", "North"}, {"e1", "1", "", "", "East"}});
  Run(rules, records);
  EXPECT_EQ(FilesOut(), (std::vector<std::string>{"North.pdf"}));
  EXPECT_EQ(qortest::CommandOutput("pdfinfo '" + (out / "North.pdf").string() + "' | sed -n 's/^Pages: *//p'"), "2\n");
  const std::string text = qortest::CommandOutput("pdftotext '" + (out / "North.pdf").string() + "' -");
  EXPECT_NE(text.find("e1"), std::string::npos) << text;

  std::filesystem::remove(out / "North.pdf");
  std::filesystem::create_directories(out / "North.pdf");  // the export cannot write there
  ReplaceWhenAsked();
  Run(rules, records);
  EXPECT_TRUE(std::filesystem::exists(out / "North.xlsx"));
  EXPECT_FALSE(std::filesystem::exists(out / "East.xlsx"));
  EXPECT_EQ(captions.back(), "文件生成完毕，请核对……");
  EXPECT_NE(std::find(captions.begin(), captions.end(), "生成PDF出错，本机无此功能"), captions.end());
}

}  // namespace

namespace {

using qortest::WorkbookReportTest;

// A person's own North.xlsx from another folder, open in the host.
class SameNamedWorkbookTest : public WorkbookReportTest {
 protected:
  void SetUp() override {
    WorkbookReportTest::SetUp();
    MakeTemplate([](xl::Worksheet&) {});
    std::filesystem::create_directories(machine.Root() / "mine");
    mine = machine.Root() / "mine" / "North.xlsx";
    {
      xl::Application other;
      xl::Workbook& wb = other.Workbooks().Add();
      wb.WorksheetAt(1).Range("A1").SetValue("my own figures");
      wb.SaveAs(mine);
    }
    minesBytes = qortest::FileBytes(mine);
    app.Workbooks().Open(mine);
  }
  // The person's workbook as it was, on disk and in the host.
  void ExpectMineUntouched() {
    EXPECT_TRUE(qortest::FileBytes(mine) == minesBytes) << "the person's workbook changed on disk";
    xl::Workbook& open = app.Workbooks().Item("North.xlsx");
    EXPECT_EQ(open.File(), mine);
    EXPECT_EQ(open.SheetCount(), 1);
    EXPECT_TRUE(open.Saved());
  }
  std::filesystem::path mine;
  std::string minesBytes;
};

// The merge holds the workbook it opened from the output folder: when the first group's file cannot
// be opened there, nothing is copied, saved or deleted, and every group file stays.
TEST_F(SameNamedWorkbookTest, TheMergeNeverWritesIntoAWorkbookOfAnotherFolder) {
  for (const char* value : {"North", "East"}) {
    xl::Application other;
    xl::Workbook& wb = other.Workbooks().Add();
    wb.WorksheetAt(1).SetName(value);
    wb.WorksheetAt(1).Range("A3").SetValue(std::string(value) + " record");
    wb.SaveAs(out / (std::string(value) + ".xlsx"));
  }
  qor::OutputRun run;
  run.groupValues = {"North", "East"};
  run.outputFolder = out.string() + "/";
  run.mergeOutput = 1;
  qor::MergeWorkbookReports(run);
  ExpectMineUntouched();
  EXPECT_EQ(FilesOut(), (std::vector<std::string>{"East.xlsx", "North.xlsx"}));
  EXPECT_TRUE(run.unmerged);
  EXPECT_FALSE(run.Complete());
  for (const char* kept : {"【North.xlsx】未能合并，文件已保留", "【East.xlsx】未能合并，文件已保留"})
    EXPECT_NE(std::find(captions.begin(), captions.end(), kept), captions.end()) << kept;
  EXPECT_EQ(app.Workbooks().Count(), 2);  // the test's own workbook and the person's
}

// The group whose file the host cannot open is named with the host's reason, leaves no blank copy
// and keeps the run from saying it is done; the other groups are written, merged or not.
TEST_F(SameNamedWorkbookTest, AGroupTheHostCannotOpenIsNamedAndTheOthersAreWritten) {
  const vb::Variant rules = Rules({{"编号", "A3:A8", "记录1"}});
  const vb::Variant records =
      Records({{"n1", "1", "", "", "North"}, {"e1", "1", "", "", "East"}, {"w1", "1", "", "", "West"}});
  for (const char* merge : {"0", "1"}) {
    SCOPED_TRACE(std::string("merging ") + merge);
    Setting("DataInputSet", "outputcheck", merge);
    captions.clear();
    Run(rules, records);
    ASSERT_FALSE(driver.TimedBoxes().empty());
    EXPECT_EQ(driver.TimedBoxes().back(),
              (forms::TimedBoxRequest{"【North.xlsx】无法打开：不能同时打开两个同名的工作簿", "Morvel工具箱",
                                      forms::vbCritical, 2000}));
    EXPECT_EQ(FilesOut(), (std::vector<std::string>{"East.xlsx", "West.xlsx"}));
    EXPECT_EQ(vb::CStr(Written("West.xlsx").Range("A3").Value()), "w1");
    EXPECT_EQ(std::find(captions.begin(), captions.end(), "文件生成完毕，请核对……"), captions.end());
    ExpectMineUntouched();
    EXPECT_FALSE(qor::NoticeWindow().Loaded());
    EXPECT_TRUE(app.ScreenUpdating());
  }
  EXPECT_NE(std::find(captions.begin(), captions.end(), "【West.xlsx】未能合并，文件已保留"), captions.end());
}

// A refused run leaves its group's workbook open; the next run starts that group from a fresh copy
// of the template. A workbook of the file that holds a person's unsaved changes is left alone.
TEST_F(WorkbookReportTest, TheNextRunStartsFromAFreshCopyAfterARefusal) {
  MakeTemplate([](xl::Worksheet&) {});
  const vb::Variant twoRecords = Records({{"n1", "1", "合格", "50", "North"}, {"n2", "1", "合格", "51", "North"}});
  Run(Rules({{"编号", "A3:A8", "记录1"}, {"外观", "B3:B3", "记录更多"}}), twoRecords);
  ASSERT_FALSE(Prompts().empty());
  EXPECT_NE(Prompts().back().find("超过范围"), std::string::npos);
  ASSERT_NE(app.Workbooks().Find("North.xlsx"), nullptr);  // left open, unsaved

  const vb::Variant fixed = Rules({{"编号", "A3:A8", "记录1"}, {"外观", "B3:C4", "记录更多"}});
  Run(fixed, Records({{"n1", "1", "合格", "50", "North"}}));
  xl::Worksheet& north = Written("North.xlsx");
  EXPECT_EQ(vb::CStr(north.Range("A3").Value()) + "," + vb::CStr(north.Range("A4").Value()), "n1,");
  EXPECT_EQ(vb::CStr(north.Range("B4").Value()), "50");
  EXPECT_EQ(captions.back(), "文件生成完毕，请核对……");
  EXPECT_EQ(app.Workbooks().Count(), 1);

  // The person opens the report and changes it without saving: that group is named, not written.
  xl::Workbook& opened = app.Workbooks().Open(out / "North.xlsx");
  opened.WorksheetAt(1).Range("D1").SetValue("my note");
  const std::string before = qortest::FileBytes(out / "North.xlsx");
  captions.clear();
  Run(fixed, Records({{"n2", "1", "合格", "51", "North"}, {"e1", "1", "合格", "52", "East"}}));
  ASSERT_FALSE(driver.TimedBoxes().empty());
  EXPECT_EQ(driver.TimedBoxes().back().text, "【North.xlsx】已打开且有未保存的修改：请保存或关闭后再输出");
  EXPECT_TRUE(qortest::FileBytes(out / "North.xlsx") == before) << "the report changed on disk";
  EXPECT_EQ(vb::CStr(app.Workbooks().Item("North.xlsx").WorksheetAt(1).Range("D1").Value()), "my note");
  EXPECT_EQ(vb::CStr(Written("East.xlsx").Range("A3").Value()), "e1");
  EXPECT_EQ(std::find(captions.begin(), captions.end(), "文件生成完毕，请核对……"), captions.end());
}

// Replaces a group's file by a folder as soon as the host opened it, so that its save fails.
struct SaveBreaker : xl::AppEvents {
  std::string name;
  void WorkbookOpen(xl::Workbook& wb) override {
    if (wb.File().filename() != name) return;
    std::filesystem::remove(wb.File());
    std::filesystem::create_directories(wb.File() / "in the way");
  }
};

TEST_F(WorkbookReportTest, AGroupWorkbookThatCannotBeSavedIsNamedAndNotAnnouncedAsDone) {
  MakeTemplate([](xl::Worksheet&) {});
  SaveBreaker breaker;
  breaker.name = "North.xlsx";
  app.AddEventSink(&breaker);
  Run(Rules({{"编号", "A3:A8", "记录1"}}), Records({{"n1", "1", "", "", "North"}, {"e1", "1", "", "", "East"}}));
  app.RemoveEventSink(&breaker);
  ASSERT_EQ(driver.TimedBoxes().size(), 1u);
  EXPECT_EQ(driver.TimedBoxes()[0].text.rfind("【North.xlsx】未能保存：无法保存文件\"North.xlsx\"", 0), 0u)
      << driver.TimedBoxes()[0].text;
  EXPECT_EQ(driver.TimedBoxes()[0].style, forms::vbCritical);
  EXPECT_EQ(vb::CStr(Written("East.xlsx").Range("A3").Value()), "e1");
  EXPECT_EQ(std::find(captions.begin(), captions.end(), "文件生成完毕，请核对……"), captions.end());
  EXPECT_EQ(app.Workbooks().Count(), 1);  // the unsaved workbook is not left open
  EXPECT_TRUE(app.ScreenUpdating());
}

}  // namespace
