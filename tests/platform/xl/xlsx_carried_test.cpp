// A person's workbook made by another program keeps everything through open and save: charts,
// chart sheets, tables, autofilters, hyperlinks, every kind of conditional format, pictures and the
// rest, as openpyxl reads them back; formulas without results are calculated as the file opens;
// macro projects stay; damaged parts the model only carries never stop the file from opening.
#include <gtest/gtest.h>

#include <zip.h>

#include "platform/xl/carried_parts.h"
#include "platform/xl/format_conditions.h"
#include "platform/xl/formula.h"
#include "platform/xl/host_error.h"
#include "platform/xl/hyperlinks.h"
#include "platform/xl/list_objects.h"
#include "platform/xl/range.h"
#include "platform/xl/xlsx_io.h"
#include "tests/platform/xl/model_fixture.h"
#include "tests/platform/xl/xlsx_test_support.h"

namespace xl {
namespace {

class XlsxCarriedTest : public xltest::HostTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(xltest::HaveOpenpyxl()) << "python3-openpyxl is missing (scripts/deps.sh installs it)";
  }
  std::filesystem::path Make(const std::string& mode, const std::string& name) {
    const auto file = machine.Root() / name;
    std::string out;
    EXPECT_TRUE(xltest::RunFixture("openpyxl_carried.py", mode, file, out)) << out;
    return file;
  }
  std::string Describe(const std::filesystem::path& file) {
    std::string out;
    EXPECT_TRUE(xltest::RunFixture("openpyxl_carried.py", "describe", file, out)) << out;
    return out;
  }
  static std::string Part(const std::filesystem::path& file, const std::string& name) {
    int err = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_RDONLY, &err);
    if (!z) return "";
    std::string out;
    zip_stat_t st;
    if (zip_stat(z, name.c_str(), 0, &st) == 0) {
      if (zip_file_t* f = zip_fopen(z, name.c_str(), 0)) {
        out.resize(st.size);
        out.resize(static_cast<std::size_t>(std::max<zip_int64_t>(0, zip_fread(f, out.data(), st.size))));
        zip_fclose(f);
      }
    }
    zip_close(z);
    return out;
  }
};

TEST_F(XlsxCarriedTest, OpenAndSaveChangesNothing) {
  const auto original = Make("full", "full.xlsx");
  const std::string before = Describe(original);
  Workbook& opened = app.Workbooks().Open(original);
  const auto saved = machine.Root() / "saved.xlsx";
  opened.SaveAs(saved);
  EXPECT_EQ(Describe(saved), before);
  // Saved again from the saved file: nothing doubles up or goes.
  Workbook& again = app.Workbooks().Open(saved);
  const auto twice = machine.Root() / "twice.xlsx";
  again.SaveAs(twice);
  EXPECT_EQ(Describe(twice), before);
}

TEST_F(XlsxCarriedTest, TypedCellsKeepTheRestAndACopiedSheetTakesItsCharts) {
  Workbook& opened = app.Workbooks().Open(Make("full", "typed.xlsx"));
  for (const auto& ws : opened.Worksheets()) ws->Store().SetValue(1, 26, vb::Variant("typed"));
  // A row inserted above the table and the autofilter moves both down, with the hyperlinks.
  opened.WorksheetNamed("Data").InsertRowsAt(1, 1);
  opened.WorksheetNamed("Lists").InsertRowsAt(1, 1);
  const auto saved = machine.Root() / "typed-saved.xlsx";
  opened.SaveAs(saved);
  const std::string seen = Describe(saved);
  for (const char* fact : {"chart BarChart [\"'Data'!$B$2:$B$7\"]", "chart LineChart", "table Sales A2:D8",
                           "autofilter A2:B6 [(0, ['east', 'north'])]", "hyperlink D2 https://example.com/page",
                           "hyperlink D3 None Data!A1", "cf C3:C8 colorScale", "cf D3:D8 dataBar",
                           "cf C3:C8 iconSet", "cf B3:B8 cellIs greaterThan ['5'] 00FFC7CE", "images 1",
                           "sheet Chart visible", "columns [('J', True, 1)]", "'typed'", "hidden rows [4]"})
    EXPECT_NE(seen.find(fact), std::string::npos) << fact << "\n" << seen;

  // The sheet with the charts, copied into a new workbook and into its own: each copy's charts
  // point at the copy.
  opened.WorksheetNamed("Data").Copy();
  Workbook& fresh = *app.ActiveWorkbook();
  const auto copied = machine.Root() / "copied.xlsx";
  fresh.SaveAs(copied);
  const std::string copy = Describe(copied);
  EXPECT_NE(copy.find("chart BarChart [\"'Data'!$B$2:$B$7\"]"), std::string::npos) << copy;
  EXPECT_NE(copy.find("chart LineChart"), std::string::npos) << copy;
  Worksheet& data = opened.WorksheetNamed("Data");
  data.Copy(nullptr, &data);
  opened.Save();
  const std::string both = Describe(opened.File());
  EXPECT_NE(both.find("chart BarChart [\"'Data (2)'!$B$2:$B$7\"]"), std::string::npos) << both;
  EXPECT_NE(both.find("chart BarChart [\"'Data'!$B$2:$B$7\"]"), std::string::npos) << both;
}

TEST_F(XlsxCarriedTest, DeletedSheetTakesItsPartsAlong) {
  Workbook& opened = app.Workbooks().Open(Make("full", "deleted.xlsx"));
  app.SetDisplayAlerts(false);
  opened.WorksheetNamed("Data").Delete();
  const auto saved = machine.Root() / "deleted-saved.xlsx";
  opened.SaveAs(saved);
  const std::string seen = Describe(saved);
  EXPECT_EQ(seen.find("table Sales"), std::string::npos) << seen;
  EXPECT_EQ(Part(saved, "xl/tables/table1.xml"), "");
  EXPECT_NE(seen.find("sheet Chart visible"), std::string::npos) << seen;
}

TEST_F(XlsxCarriedTest, FormulasWithoutResultsAreCalculatedOnOpen) {
  Workbook& made = app.Workbooks().Open(Make("formulas", "formulas.xlsx"));
  Worksheet& ws = made.WorksheetAt(1);
  EXPECT_EQ(ws.Store().Value(2, 4).AsDouble(), 12);
  EXPECT_EQ(ws.Store().Value(4, 4).AsDouble(), 13);
  ASSERT_TRUE(ws.Store().Value(3, 4).IsError());
  EXPECT_EQ(ws.Store().Value(3, 4).AsErrorCode(), kErrName);
  // Stored results of a workbook that does not ask for calculation stay as they are.
  Workbook& stored = app.Workbooks().Open(Make("stored", "stored.xlsx"));
  EXPECT_EQ(stored.WorksheetAt(1).Store().Value(2, 4).AsDouble(), 99);
}

TEST_F(XlsxCarriedTest, MacroWorkbookKeepsItsProject) {
  const auto file = Make("macro", "book.xlsm");
  const std::string project = Part(file, "xl/vbaProject.bin");
  ASSERT_EQ(project.size(), 2048u);
  Workbook& opened = app.Workbooks().Open(file);
  EXPECT_EQ(opened.FileFormat(), xlOpenXMLWorkbookMacroEnabled);
  opened.WorksheetAt(1).Range("B1").SetValue(vb::Variant(1.0));
  opened.Save();
  EXPECT_EQ(Part(file, "xl/vbaProject.bin"), project);
  EXPECT_NE(Part(file, "[Content_Types].xml").find("macroEnabled.main+xml"), std::string::npos);
  EXPECT_NE(Part(file, "xl/_rels/workbook.xml.rels").find("vbaProject.bin"), std::string::npos);
  // Saved as a workbook without macros, the project stays out.
  const auto plain = machine.Root() / "plain.xlsx";
  opened.SaveCopyAs(plain);
  Workbook& reopened = app.Workbooks().Open(plain);
  reopened.SaveAs(machine.Root() / "plain2.xlsx", xlOpenXMLWorkbook);
  EXPECT_EQ(Part(machine.Root() / "plain2.xlsx", "xl/vbaProject.bin"), "");
}

TEST_F(XlsxCarriedTest, DamagedCarriedPartsAreDroppedAndTheRestKept) {
  Workbook& opened = app.Workbooks().Open(Make("damaged", "damaged.xlsx"));
  const auto saved = machine.Root() / "damaged-saved.xlsx";
  opened.SaveAs(saved);
  const std::string seen = Describe(saved);
  EXPECT_EQ(seen.find("chart BarChart [\"'Data'!$B$2:$B$7\"]\nchart LineChart"), std::string::npos) << seen;
  EXPECT_NE(seen.find("chart LineChart"), std::string::npos) << seen;
  EXPECT_NE(seen.find("table Sales A1:D7"), std::string::npos) << seen;
  EXPECT_EQ(Part(saved, "xl/_rels/workbook.xml.rels").find("pivot"), std::string::npos);
}

// A carried part that is empty (a chart the other program left blank) is written as an empty
// entry, read back as damaged and dropped; the table beside it stays.
TEST_F(XlsxCarriedTest, AnEmptyCarriedPartIsWrittenAndDroppedOnOpen) {
  Workbook made;
  auto ws = std::make_shared<Worksheet>(made.StyleTablePtr());
  ws->SetNameUnchecked("Data");
  made.AppendSheet(ws);
  for (long r = 1; r <= 3; ++r) ws->Store().SetValue(r, 1, static_cast<double>(r));
  ListObjectData table;
  table.name = "Sales";
  table.range = Area{1, 1, 3, 1};
  ws->ListObjectList().push_back(table);
  auto carried = std::make_shared<CarriedSheet>();
  carried->sourceName = "Data";
  carried->drawingAnchors.push_back(
      "<xdr:twoCellAnchor xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
      "<xdr:from><xdr:col>3</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>"
      "<xdr:to><xdr:col>9</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>15</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>"
      "<xdr:graphicFrame macro=\"\"><xdr:nvGraphicFramePr><xdr:cNvPr id=\"2\" name=\"Chart 1\"/>"
      "<xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr><xdr:xfrm/><a:graphic>"
      "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">"
      "<c:chart xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" r:id=\"rId1\"/>"
      "</a:graphicData></a:graphic></xdr:graphicFrame><xdr:clientData/></xdr:twoCellAnchor>");
  carried->drawingRelationships.push_back(
      {"rId1", "http://schemas.openxmlformats.org/officeDocument/2006/relationships/chart", "xl/charts/chart1.xml", false});
  auto empty = std::make_shared<CarriedPart>();
  empty->contentType = "application/vnd.openxmlformats-officedocument.drawingml.chart+xml";
  carried->parts["xl/charts/chart1.xml"] = empty;
  ws->SetCarried(carried);

  const auto file = machine.Root() / "empty-part.xlsx";
  std::string error;
  ASSERT_TRUE(WriteXlsx(made, file, 51, error)) << error;
  Workbook read;
  ASSERT_TRUE(ReadXlsx(file, read, error)) << error;
  EXPECT_EQ(read.WorksheetAt(1).ListObjectList().size(), 1u);
  EXPECT_EQ(read.WorksheetAt(1).Range("A3").Value().AsDouble(), 3.0);
}

TEST_F(XlsxCarriedTest, ConditionalFormatsShowTheirFills) {
  Workbook& opened = app.Workbooks().Open(Make("full", "fills.xlsx"));
  Worksheet& ws = opened.WorksheetNamed("Data");
  // B2:B7 > 5 (cellIs): prices 1.5 … 9; A2:A7: $C2>4 (expression) before duplicates.
  EXPECT_EQ(DisplayedFillColor(ws, 2, 2), xlNone);
  EXPECT_EQ(DisplayedFillColor(ws, 5, 2), 0xCEC7FF);
  EXPECT_EQ(DisplayedFillColor(ws, 6, 1), 0xCEEFC6);
  ws.Range("A3").SetValue(vb::Variant("item1"));
  EXPECT_EQ(DisplayedFillColor(ws, 2, 1), 0x9CEBFF);
  EXPECT_EQ(DisplayedFillColor(ws, 4, 1), xlNone);
  ws.Range("B2:B3").FormatConditions().Add(xlCellValue, xlLess, "=2").Interior().SetColor(255);
  const auto saved = machine.Root() / "fills-saved.xlsx";
  opened.SaveAs(saved);
  EXPECT_NE(Describe(saved).find("cf B2:B3 cellIs lessThan ['2'] FFFF0000"), std::string::npos) << Describe(saved);
}

TEST_F(XlsxCarriedTest, HyperlinksAreAddedMovedAndWritten) {
  Worksheet& ws = *wb->Worksheets().front();
  ws.Hyperlinks().Add(ws.Range("B2"), "https://example.org/a", "", "tip", "go");
  ws.Hyperlinks().Add(ws.Range("C5"), "", "Sheet1!A1");
  EXPECT_EQ(ws.Range("B2").Value().AsString(), "go");
  EXPECT_EQ(ws.Range("C5").Value().AsString(), "Sheet1!A1");
  EXPECT_EQ(ws.Range("A1:B3").Hyperlinks().Count(), 1);
  EXPECT_EQ(ws.Range("A1:B3").Hyperlinks()(1).ScreenTip(), "tip");
  EXPECT_THROW(ws.Range("A1").Hyperlinks()(1), HostError);
  ws.InsertRowsAt(1, 2);
  ws.DeleteRowsAt(7, 1);
  EXPECT_EQ(ws.Hyperlinks().Count(), 1);
  EXPECT_EQ(ws.Hyperlinks()(1).RangeAddress(), "B4");
  const auto saved = machine.Root() / "links.xlsx";
  wb->SaveAs(saved);
  EXPECT_NE(Describe(saved).find("hyperlink B4 https://example.org/a None tip"), std::string::npos) << Describe(saved);
  ws.Protect();
  EXPECT_THROW(ws.Hyperlinks().Add(ws.Range("A1"), "https://example.org"), HostError);
}

TEST_F(XlsxCarriedTest, TablesAreNamedResizedAndWritten) {
  Workbook& opened = app.Workbooks().Open(Make("full", "tables.xlsx"));
  Worksheet& data = opened.WorksheetNamed("Data");
  ASSERT_EQ(data.ListObjects().Count(), 1);
  ListObject sales = data.ListObjects()("sales");
  EXPECT_EQ(sales.Name(), "Sales");
  EXPECT_EQ(sales.RangeAddress(), "$A$1:$D$7");
  EXPECT_TRUE(sales.ShowHeaders());
  EXPECT_EQ(sales.TableStyle(), "TableStyleMedium9");
  sales.SetShowTotals(true);
  EXPECT_EQ(sales.RangeAddress(), "$A$1:$D$8");
  data.Copy(nullptr, &data);
  EXPECT_THROW(opened.WorksheetNamed("Data (2)").ListObjects()(1).SetName("SALES"), HostError);
  EXPECT_THROW(data.ListObjects()(2), HostError);
  data.DeleteRowsAt(1, 8);
  EXPECT_EQ(data.ListObjects().Count(), 0);
  const auto saved = machine.Root() / "tables-saved.xlsx";
  opened.SaveAs(saved);
  const std::string seen = Describe(saved);
  EXPECT_NE(seen.find("table Sales A1:D8 TableStyleMedium9 1"), std::string::npos) << seen;
  EXPECT_EQ(seen.find("table Sales2"), std::string::npos) << seen;
}

TEST_F(XlsxCarriedTest, ShowAllDataClearsTheCriteriaAndShowsTheRows) {
  Workbook& opened = app.Workbooks().Open(Make("full", "filter.xlsx"));
  Worksheet& lists = opened.WorksheetNamed("Lists");
  ASSERT_TRUE(lists.AutoFilterMode());
  EXPECT_TRUE(lists.IsRowHidden(3));
  lists.ShowAllData();
  EXPECT_FALSE(lists.IsRowHidden(3));
  EXPECT_TRUE(lists.AutoFilterMode());
  EXPECT_THROW(opened.WorksheetNamed("Data").ShowAllData(), HostError);
  const auto saved = machine.Root() / "filter-saved.xlsx";
  opened.SaveAs(saved);
  EXPECT_NE(Describe(saved).find("autofilter A1:B5 []"), std::string::npos) << Describe(saved);
}

}  // namespace
}  // namespace xl
