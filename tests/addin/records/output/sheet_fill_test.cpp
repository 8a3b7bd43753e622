// The fill of a group's workbook: rule tags, title values, record values with their colours, the
// end text, the record block with its region boxes, and the finishing (save, print, PDF, close).
#include <Magick++.h>

#include "addin/records/output/record_block.h"
#include "addin/records/output/sheet_fill.h"
#include "platform/print/spool.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/range_format.h"
#include "tests/addin/records/output/workbook_report_fixture.h"
#include "tests/support/page_pixels.h"
#include "tests/support/printed_cells.h"

namespace {

using qortest::WorkbookReportTest;

TEST(RuleTags, KindAndNumber) {
  struct Case {
    const char* tag;
    bool used;
    const char* kind;
    int number;
  };
  const Case cases[] = {{"标题4", true, "标题", 4},   {"记录12", true, "记录", 12}, {"记录更多", true, "记录", 0},
                        {"标题", false, "", 0},       {"标题0", true, "标题", 0},   {"标题x", true, "标题", 0},
                        {"记", false, "", 0},         {"记录abc", true, "记录", 0}, {"记录2.5", true, "记录", 2},
                        {"记录3.5", true, "记录", 4}, {"ab", false, "", 0},
                        // Read as Val reads it: blanks skipped, a sign, decimals, halves to even.
                        {"记录-1", true, "记录", -1}, {"记录 2", true, "记录", 2},   {"记录 1 2", true, "记录", 12},
                        {"记录+3", true, "记录", 3},  {"标题.5", true, "标题", 0},   {"记录1e1", true, "记录", 10},
                        {"记录99999", false, "", 0},  {"记录-99999", false, "", 0}};
  for (const Case& c : cases) {
    std::string kind;
    int number = -1;
    EXPECT_EQ(qor::SplitRuleTag(c.tag, kind, number), c.used) << c.tag;
    if (!c.used) continue;
    EXPECT_EQ(kind, c.kind) << c.tag;
    EXPECT_EQ(number, c.number) << c.tag;
  }
}

TEST_F(WorkbookReportTest, TitlesGoDownOrAcrossWithTheEndTextBelowWhenThereIsRoom) {
  MakeTemplate([](xl::Worksheet& s) {
    s.Range("A20").SetValue("模板");
    s.Range("A31").SetValue("占用");
  });
  Setting("dataallset", "checkvalue", "0100000");
  Setting("dataallset", "endtext", "以下空白");
  // Two multi-row items (外观, 硬度): m = 2.
  Run(Rules({{"项目", "A3:A4", "标题4"},      // m rows: no end text
             {"项目", "A6:A8", "标题4"},      // m + 1 rows: none
             {"项目", "A10:A13", "标题4"},    // m + 2 rows: in row 12
             {"序号", "C3:C6", "标题1"},      // positions, column C: no end text
             {"基准", "A20:C20", "标题6"},    // across; A21 empty gets the end text
             {"项目", "E3", "标题4"},         // a single cell: the first item
             {"项目", "A30:B30", "标题4"},    // across, A31 taken
             {"项目", "F3:G4", "标题4"},      // a block: nothing
             {"项目", "H3", "标题"},          // no number: nothing
             {"项目", "H4", "标题x"}}),
      Records({{"n1", "10", "合格", "50", "North"}}));
  xl::Worksheet& s = Written("North.xlsx");
  auto v = [&](const char* a) { return vb::CStr(s.Range(a).Value()); };
  EXPECT_EQ(v("A3") + "," + v("A4") + "," + v("A5"), "外观,硬度,");
  EXPECT_EQ(v("A6") + "," + v("A7") + "," + v("A8"), "外观,硬度,");
  EXPECT_EQ(v("A10") + "," + v("A11") + "," + v("A12") + "," + v("A13"), "外观,硬度,以下空白,");
  EXPECT_EQ(v("C3") + "," + v("C4") + "," + v("C5"), "1,2,");
  EXPECT_EQ(v("A20") + "," + v("B20") + "," + v("C20") + "," + v("A21"), "合格,50,,以下空白");
  EXPECT_EQ(v("E3"), "外观");
  EXPECT_EQ(v("A31"), "占用");
  EXPECT_EQ(v("F3") + v("H3") + v("H4"), "");
}

TEST_F(WorkbookReportTest, RecordValuesAreColouredOnlyWhileTheRunsValidationCopyIsOn) {
  MakeTemplate([](xl::Worksheet& s) { s.Range("A7").SetValue("模板"); });
  Setting("dataallset", "checkvalue", "0100000");
  Setting("dataallset", "endtext", "完");
  const vb::Variant rules = Rules({{"长度", "A3:A7", "记录2"}, {"编号", "C3:E3", "记录1"}, {"长度", "G3", "记录2"},
                                   {"长度", "A10:B12", "记录2"}});
  const vb::Variant records = Records({{"n1", "10.3", "", "", "North"}, {"n2", "9.40", "", "", "North"},
                                       {"n3", "10", "", "", "North"}});
  app.SetScreenUpdating(true);
  qor::State().ValidationOn = true;
  Run(rules, records);
  {
    xl::Worksheet& s = Written("North.xlsx");
    EXPECT_EQ(vb::CStr(s.Range("A3").Value()) + "," + vb::CStr(s.Range("A4").Value()) + "," +
                  vb::CStr(s.Range("A5").Value()) + "," + vb::CStr(s.Range("A6").Value()) + "," +
                  vb::CStr(s.Range("A7").Value()),
              "10.3,9.40,10,完,模板");  // each value as the record holds it: 9.40 of an item of no number type stays that text
    EXPECT_EQ(s.Range("A3").Interior().Color(), 49407);
    EXPECT_EQ(s.Range("A4").Interior().Color(), 12611584);
    EXPECT_EQ(s.Range("A5").Interior().Color(), 16777215);
    EXPECT_EQ(vb::CStr(s.Range("C3").Value()) + vb::CStr(s.Range("D3").Value()) + vb::CStr(s.Range("E3").Value()),
              "n1n2n3");
    EXPECT_EQ(vb::CStr(s.Range("G3").Value()), "10.3");
    EXPECT_EQ(s.Range("G3").Interior().Color(), 49407);
    EXPECT_EQ(vb::CStr(s.Range("A10").Value()) + vb::CStr(s.Range("A13").Value()), "完");  // block: end text only
  }
  qor::State().ValidationOn = false;
  Run(rules, records);
  xl::Worksheet& s = Written("North.xlsx");
  EXPECT_EQ(s.Range("A3").Interior().Color(), 16777215);
  EXPECT_EQ(s.Range("G3").Interior().Color(), 16777215);
}

// On a group record sheet each record is formatted by the rules of its own key, group after group.
TEST_F(WorkbookReportTest, OnAGroupSheetEachRecordTakesTheRulesOfItsOwnKey) {
  Sql(SystemDb(),
      "INSERT INTO 项目明细规则 (序号, 分组, 主键, 项目, 基准值, 上偏差, 上内控, 下内控, 下偏差, 别名, 多行, 按分组, 备注) "
      "VALUES (20001, '质检', 'K2', '编号', '', '/', '/', '/', '/', '编号', 0, 0, ''), "
      "(20002, '质检', 'K2', '长度', '20', '0.5', '0.2', '-0.2', '-0.5', '长度', 0, 0, '')",
      {});
  MakeTemplate([](xl::Worksheet&) {});
  Setting("dataallset", "checkvalue", "0100000");
  qor::State().ValidationOn = true;
  Run(Rules({{"编号", "A3:A7", "记录1"}, {"长度", "B3:B7", "记录2"}}),
      Records({{"K", "10.3", "", "", "North"}, {"K2", "10.3", "", "", "North"}, {"K2", "20.3", "", "", "East"},
               {"K", "10", "", "", "East"}}),
      qor::GroupDirectRecordSheet);
  xl::Worksheet& north = Written("North.xlsx");
  EXPECT_EQ(north.Range("B3").Interior().Color(), 49407);     // K: above the upper internal limit
  EXPECT_EQ(north.Range("B4").Interior().Color(), 12611584);  // K2: far below 20
  xl::Worksheet& east = Written("East.xlsx");
  EXPECT_EQ(east.Range("B3").Interior().Color(), 49407);
  EXPECT_EQ(east.Range("B4").Interior().Color(), 16777215);
}

// The item's type decides: a text of a 数字 item that reads as a number goes in as that number, on a
// key sheet by the key's items and on a group sheet by each record's key's; the texts of other items
// stay the texts they are.
TEST_F(WorkbookReportTest, ATextOfANumberItemIsANumberByTheItemsType) {
  Sql(SystemDb(), "UPDATE 项目明细规则 SET 备注 = '数字' WHERE 项目 = '长度'", {});
  // Below the last record the column area keeps the template's cell.
  MakeTemplate([](xl::Worksheet& s) { s.Range("C5").SetValue("模板"); });
  for (int kind : {qor::KeyDirectRecordSheet, qor::GroupDirectRecordSheet, qor::GroupRecordSheet}) {
    Run(Rules({{"编号", "A3:A4", "记录1"}, {"长度", "B3:B4", "记录2"}, {"长度", "G3", "记录2"}, {"外观", "C3:C6", "记录3"}}),
        Records({{"K", "9.40", "0099", "", "North"}, {"K", "1E5", "=1+1", "", "North"}}), kind);
    xl::Worksheet& s = Written("North.xlsx");
    for (const char* cell : {"B3", "B4", "G3"})
      EXPECT_TRUE(s.Range(cell).Value().IsNumber()) << kind << " " << cell << " " << vb::CStr(s.Range(cell).Value());
    EXPECT_EQ(vb::CStr(s.Range("B3").Value()) + "," + vb::CStr(s.Range("B4").Value()), "9.4,100000") << kind;
    for (const char* cell : {"C3", "C4"})
      EXPECT_TRUE(s.Range(cell).Value().IsString() && !s.Range(cell).HasFormula()) << kind << " " << cell;
    EXPECT_EQ(vb::CStr(s.Range("C3").Value()) + "," + vb::CStr(s.Range("C4").Value()) + "," + vb::CStr(s.Range("C5").Value()),
              "0099,=1+1,模板")
        << kind;
    ReplaceWhenAsked();
  }
}

// A title rule of the item 序号 numbers the rows only for the title 序号 itself (标题1); of another
// title it shows that title's values.
TEST_F(WorkbookReportTest, ATitleRuleNamed序号NumbersOnlyTheFirstTitle) {
  MakeTemplate([](xl::Worksheet&) {});
  Run(Rules({{"序号", "A3:A4", "标题1"}, {"序号", "B3:B4", "标题4"}}), Records({{"n1", "10", "", "", "North"}}));
  xl::Worksheet& s = Written("North.xlsx");
  EXPECT_EQ(vb::CStr(s.Range("A3").Value()) + "," + vb::CStr(s.Range("A4").Value()) + "," + vb::CStr(s.Range("B3").Value()) +
                "," + vb::CStr(s.Range("B4").Value()),
            "1,2,外观,硬度");
}

TEST_F(WorkbookReportTest, AreasTooSmallAreRefusedAndTheWorkbookStaysOpenUnsaved) {
  MakeTemplate([](xl::Worksheet&) {});
  Run(Rules({{"编号", "B1", "记录1"}, {"编号", "A3:A4", "记录1"}}),
      Records({{"n1", "1", "", "", "North"}, {"n2", "2", "", "", "North"}, {"n3", "2", "", "", "North"}}));
  Run(Rules({{"编号", "A3:B3", "标题4"}, {"编号", "C3:D3", "记录1"}, {"编号", "E3:E9", "记录1"}}),
      Records({{"n1", "1", "", "", "West"}, {"n2", "2", "", "", "West"}, {"n3", "2", "", "", "West"}}));
  EXPECT_EQ(Prompts(), (std::vector<std::string>{"待录数据个数超过录入区域行数，请重新设置模板录入区域行数",
                                                 "待录数据个数超过录入区域列数，请重新设置模板录入区域列数"}));
  // The refused group's workbooks are still open in the host, unsaved.
  EXPECT_NE(app.Workbooks().Find("West.xlsx"), nullptr);
  EXPECT_EQ(vb::CStr(app.Workbooks().Find("West.xlsx")->WorksheetAt(1).Range("B3").Value()), "硬度");
  EXPECT_EQ(vb::CStr(Written("West.xlsx").Range("A3").Value()), "");
  EXPECT_TRUE(app.ScreenUpdating());
}

TEST(RecordBlockBoxes, RowsColumnsOrBoth) {
  EXPECT_EQ(qor::RegionBoxes({5, 10, 1, 6}, 8, 3),
            (std::vector<std::string>{"录入区域：从5行到10行，共6行，从1到6列，共6列\r实际录入：8行\r超过范围，请重新设置模板或录入区域"}));
  EXPECT_EQ(qor::RegionBoxes({5, 6, 2, 3}, 3, 4),
            (std::vector<std::string>{
                "录入区域：从5行到6行，共2行，从2到3列，共2列\r实际录入：3行\r实际录入：4列\r超过范围，请重新设置模板或录入区域",
                "录入区域：从5行到6行，共2行，从2到3列，共2列\r实际录入：3行\r超过范围，请重新设置模板或录入区域",
                "录入区域：从5行到6行，共2行，从2到3列，共2列\r实际录入：4列\r超过范围，请重新设置模板或录入区域"}));
  EXPECT_TRUE(qor::RegionBoxes({5, 12, 2, 5}, 3, 2).empty());
}

TEST_F(WorkbookReportTest, TheBlockLaysEachItemInItsRowAndEachRecordInItsColumn) {
  // Multi-row items 3 (外观), 4 (硬度) and 6 (备注): the rows show items 3, 4 and 6.
  Item(10006, "备注", "", "/", "/", "/", "/", true);
  MakeTemplate([](xl::Worksheet& s) {
    for (const char* a : {"D5", "B8", "E12"}) s.Range(a).SetValue("原样");
  });
  Setting("dataallset", "checkvalue", "0100000");
  Setting("dataallset", "endtext", "完");
  qor::State().ValidationOn = true;
  vb::Array a(1, 2, 1, 6);
  const char* rows[2][6] = {{"n1", "1", "合格", "58", "North", "甲"}, {"n2", "2", "不合格", "50", "North", "乙"}};
  for (long r = 0; r < 2; ++r)
    for (long c = 0; c < 6; ++c) a(r + 1, c + 1) = vb::Variant(rows[r][c]);
  qor::WriteWorkbookReports(Rules({{"", "B5:E12", "记录更多"}, {"", "A20:C22", "记录更多"}}), vb::Variant(std::move(a)),
                            qor::KeyDirectRecordSheet, "K");
  xl::Worksheet& s = Written("North.xlsx");
  auto v = [&](const char* a) { return vb::CStr(s.Range(a).Value()); };
  EXPECT_EQ(v("B5") + "," + v("B6") + "," + v("B7") + "|" + v("C5") + "," + v("C6") + "," + v("C7"),
            "合格,58,甲|不合格,50,乙");
  EXPECT_EQ(v("D5") + v("B8") + v("E12"), "原样原样原样");
  EXPECT_EQ(s.Range("B6").Interior().Color(), 255);       // 58 is beyond 50 + 5
  EXPECT_EQ(s.Range("C5").Interior().Color(), 65535);     // 不合格 differs from 合格
  EXPECT_EQ(s.Range("B5").Interior().Color(), 16777215);
  EXPECT_EQ(v("A23"), "完");
}

TEST_F(WorkbookReportTest, ABlockTooSmallShowsItsBoxAndABlockWithoutMultiRowItemsNothing) {
  MakeTemplate([](xl::Worksheet&) {});
  const vb::Variant records = Records({{"n1", "1", "合格", "50", "North"}});
  Run(Rules({{"", "A5:A5", "记录更多"}}), records);
  EXPECT_EQ(Prompts(), (std::vector<std::string>{"录入区域：从5行到5行，共1行，从1到1列，共1列\r实际录入：2行\r超过范围，请重新设置模板或录入区域"}));
  Sql(SystemDb(), "UPDATE 项目明细规则 SET 多行 = 0");
  Run(Rules({{"", "A5:A5", "记录更多"}, {"", "B5", "记录0"}}), records);
  EXPECT_EQ(Prompts().size(), 1u);
  EXPECT_EQ(vb::CStr(Written("North.xlsx").Range("A5").Value()), "");
}

TEST_F(WorkbookReportTest, PrintAndPdfLeaveOneJobAndOnlyThePdf) {
  MakeTemplate([](xl::Worksheet&) {});
  Setting("DataInputSet", "outputPDF", "1");
  Setting("DataInputSet", "outPrint", "1");
  Run(Rules({{"编号", "A3:A8", "记录1"}}), Records({{"北区一号", "1", "", "", "北区"}}));
  EXPECT_EQ(FilesOut(), (std::vector<std::string>{"北区.pdf"}));
  const auto spool = print::SpoolFolder();
  EXPECT_TRUE(std::filesystem::exists(spool / "000001.pdf"));
  EXPECT_TRUE(std::filesystem::exists(spool / "000001.txt"));
  EXPECT_FALSE(std::filesystem::exists(spool / "000002.pdf"));
  const std::string text = qortest::CommandOutput("pdftotext '" + (out / "北区.pdf").string() + "' -");
  EXPECT_NE(text.find("北区一号"), std::string::npos) << text;
  EXPECT_NE(text.find("检验报告"), std::string::npos) << text;

  // An export that fails leaves the workbook and says so.
  std::filesystem::create_directories(out / "南区.pdf");
  ReplaceWhenAsked();
  Run(Rules({{"编号", "A3:A8", "记录1"}}), Records({{"n", "1", "", "", "南区"}}));
  EXPECT_TRUE(std::filesystem::exists(out / "南区.xlsx"));
  EXPECT_NE(std::find(captions.begin(), captions.end(), "生成PDF出错，本机无此功能"), captions.end());

  // Merging a single group: its file is the merged file, printed and exported once by the merge.
  Setting("DataInputSet", "outputcheck", "1");
  Run(Rules({{"编号", "A3:A8", "记录1"}}), Records({{"w", "1", "", "", "西区"}}));
  EXPECT_FALSE(std::filesystem::exists(out / "西区.xlsx"));
  EXPECT_TRUE(std::filesystem::exists(out / "西区.pdf"));
  EXPECT_TRUE(std::filesystem::exists(spool / "000003.pdf"));
  EXPECT_FALSE(std::filesystem::exists(spool / "000004.pdf"));
  EXPECT_EQ(app.Workbooks().Find("西区.xlsx"), nullptr);
}

TEST_F(WorkbookReportTest, ThePdfShowsATitleWiderThanItsCellWhole) {
  MakeTemplate([](xl::Worksheet& s) {
    s.Range("A1").SetValue("镀锌板抽检报告");
    s.Range("A1").Font().SetSize(14);
    s.Range("A1").SetRowHeight(20);
    s.Range("A2:E2").SetValue(vb::Variant("栏目"));  // the report's columns, below the title
  });
  Setting("DataInputSet", "outputPDF", "1");
  Run(Rules({{"编号", "A3:A8", "记录1"}}), Records({{"北区一号", "1", "", "", "北区"}}));
  const qortest::GreyPixels page = qortest::PdfPagePixels(out / "北区.pdf");
  ASSERT_GT(page.width, 0);
  xl::Application other;
  const xl::Worksheet& report = other.Workbooks().Open(machine.Program() / "输出模板" / "T.xlsx").WorksheetAt(1);
  // The seven characters at 14 points reach well into column B.
  EXPECT_GT(page.InkIn(qortest::PrintedCellBox(report, 1, 2)), 0);
}

}  // namespace

namespace {

TEST_F(WorkbookReportTest, APictureRuleShowsTheFirstRecordsPictureAndNothingForAPath) {
  MakeTemplate([](xl::Worksheet&) {});
  const std::filesystem::path pictures = machine.Root() / "图片";
  std::filesystem::create_directories(pictures);
  Magick::InitializeMagick(nullptr);
  Magick::Image image(Magick::Geometry(40, 20), Magick::Color("blue"));
  image.magick("PNG");
  image.write((pictures / "p1.png").string());
  image.write((machine.Root() / "outside.png").string());
  const vb::Variant rules = Rules({{"图片", "B3:C6", "记录1", pictures.string()}});
  Run(rules, Records({{"p1.png", "", "", "", "North"}, {"p2.png", "", "", "", "North"}}));
  Run(rules, Records({{"../outside.png", "", "", "", "East"}}));
  Run(rules, Records({{"missing.png", "", "", "", "West"}}));
  const xl::ShapeList& north = Written("North.xlsx").Shapes();
  ASSERT_EQ(north.size(), 1u);
  EXPECT_EQ(dynamic_cast<const xl::Picture&>(*north[0]).pixelWidth, 40);
  EXPECT_TRUE(Written("East.xlsx").Shapes().empty());
  EXPECT_TRUE(Written("West.xlsx").Shapes().empty());
}

}  // namespace
