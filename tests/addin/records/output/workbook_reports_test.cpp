// The workbook report run: groups by the classification column, one workbook per group from the
// template, the run's checks and its end.
#include "platform/xl/picture.h"
#include "tests/addin/records/output/workbook_report_fixture.h"

namespace {

using qortest::WorkbookReportTest;

TEST_F(WorkbookReportTest, OneWorkbookPerGroupInTheOrderOfTheirFirstRecord) {
  MakeTemplate([](xl::Worksheet&) {});
  // A file of an earlier run is replaced; a link left in the folder is replaced, never written through.
  { std::ofstream(out / "North.xlsx") << "stale"; }
  std::filesystem::create_symlink(out.parent_path() / "outside.xlsx", out / "East.xlsx");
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
  EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(WorkbookReportTest, RefusalsOfTheClassificationColumnTheTemplateAndTheFileNames) {
  const vb::Variant rules = Rules({{"编号", "A3:A8", "记录1"}});
  Run(rules, Records({{"n1", "1", "", "", "North"}}));
  EXPECT_EQ(Prompts(), (std::vector<std::string>{"模板文件【T.xlsx】不存在，请检查！"}));
  EXPECT_EQ(driver.MessageBoxes()[0].request.buttons, forms::vbExclamation);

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
  Run(rules, records);
  EXPECT_TRUE(std::filesystem::exists(out / "North.xlsx"));
  EXPECT_FALSE(std::filesystem::exists(out / "East.xlsx"));
  EXPECT_EQ(captions.back(), "文件生成完毕，请核对……");
  EXPECT_NE(std::find(captions.begin(), captions.end(), "生成PDF出错，本机无此功能"), captions.end());
}

}  // namespace
