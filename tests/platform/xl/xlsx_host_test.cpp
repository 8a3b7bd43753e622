// The file layer as the host uses it: formulas typed into cells, copies, SaveAs and Open.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/xl/model/application.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/range.h"
#include "tests/support/temp_machine.h"

namespace xl {
namespace {

// Each test runs on a fresh Application that already holds one new workbook, because the
// constructor adds it before the body starts. Tests write through the model, save into the
// temporary folder, and check what Open gives back. Sheet() looks up the active worksheet on every
// call, so its result follows whichever workbook is active at that moment.
class XlsxHostTest : public ::testing::Test {
 protected:
  XlsxHostTest() { app_.Workbooks().Add(); }
  Worksheet& Sheet() { return *app_.ActiveWorksheet(); }
  // Declared before app_, so it is destroyed after it: the folder outlives the application that
  // has files there.
  qortest::TempMachine machine_;
  Application app_;
};

TEST_F(XlsxHostTest, ATypedSumShowsItsValueAndShiftsWhenCopied) {
  Worksheet& ws = Sheet();
  for (int r = 1; r <= 4; ++r) ws.Cells(r, 1).SetValue(static_cast<double>(r));
  ws.Range("B1").SetFormula("=SUM(A1:A3)");
  EXPECT_EQ(ws.Range("B1").Value(), vb::Variant(6.0));
  // The copy lands one row lower, so the relative A1:A3 becomes A2:A4 and the sum goes from
  // 1+2+3=6 to 2+3+4=9.
  ws.Range("B1").Copy(ws.Range("B2"));
  EXPECT_EQ(ws.Range("B2").Formula(), vb::Variant("=SUM(A2:A4)"));
  EXPECT_EQ(ws.Range("B2").Value(), vb::Variant(9.0));

  // Saved and opened again, formulas keep their text and their value.
  auto file = machine_.Root() / "sums.xlsx";
  app_.ActiveWorkbook()->SaveAs(file);
  // Closed before opening, so the checks below read what the file holds and not the workbook still
  // in memory.
  app_.ActiveWorkbook()->Close(false);
  Workbook& again = app_.Workbooks().Open(file);
  Worksheet& ws2 = dynamic_cast<Worksheet&>(again.SheetAt(1));
  EXPECT_EQ(ws2.Range("B2").Formula(), vb::Variant("=SUM(A2:A4)"));
  EXPECT_EQ(ws2.Range("B2").Value(), vb::Variant(9.0));
}

// A date is a number with a date format: once its format is no date format, the cell holds, shows
// and saves the serial number, whether the format was cleared or set to General or a number format.
TEST_F(XlsxHostTest, ADateWhoseFormatGoesKeepsItsSerialNumber) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*unformat)(const Range&);
    const char* format;
    const char* text;
  } cases[] = {
      {"ClearFormats", [](const Range& r) { r.ClearFormats(); }, "General", "45413"},
      {"NumberFormat General", [](const Range& r) { r.SetNumberFormat("General"); }, "General", "45413"},
      {"NumberFormat empty", [](const Range& r) { r.SetNumberFormat(""); }, "General", "45413"},
      {"NumberFormat 0.00", [](const Range& r) { r.SetNumberFormat("0.00"); }, "0.00", "45413.00"},
  };
  for (const Case& c : cases) {
    Workbook& wb = app_.Workbooks().Add();
    Worksheet& ws = *app_.ActiveWorksheet();
    ws.Range("A1").SetValue("2024/5/1");  // typed: a date
    ws.Range("A2").SetFormula("=A1+1");
    ASSERT_TRUE(ws.Range("A1").Value().IsDate()) << c.name;
    // Covers both the typed date and the formula that takes its date from A1, as each must stop
    // being a date.
    c.unformat(ws.Range("A1:A2"));
    EXPECT_EQ(ws.Range("A1").Value(), vb::Variant(45413.0)) << c.name;
    EXPECT_FALSE(ws.Range("A1").Value().IsDate()) << c.name;
    EXPECT_EQ(ws.Range("A1").NumberFormat(), c.format) << c.name;
    EXPECT_EQ(ws.Range("A1").Text(), c.text) << c.name;
    EXPECT_FALSE(ws.Range("A2").Value().IsDate()) << c.name;

    const auto file = machine_.Root() / (std::string(c.name) + ".xlsx");
    wb.SaveAs(file);
    wb.Close(false);
    Worksheet& back = dynamic_cast<Worksheet&>(app_.Workbooks().Open(file).SheetAt(1));
    EXPECT_EQ(back.Range("A1").Value(), vb::Variant(45413.0)) << c.name;
    EXPECT_EQ(back.Range("A1").NumberFormat(), c.format) << c.name;
    EXPECT_EQ(back.Range("A1").Text(), c.text) << c.name;
    // Closes the reopened workbook, which has to be the active one here; Sheet() after the loop
    // then finds a workbook that is still open.
    app_.ActiveWorkbook()->Close(false);
  }
  // A date format keeps the date.
  Worksheet& ws = Sheet();
  ws.Range("B1").SetValue("2024/5/1");
  ws.Range("B1").SetNumberFormat("yyyy-mm-dd");
  EXPECT_TRUE(ws.Range("B1").Value().IsDate());
  EXPECT_EQ(ws.Range("B1").Text(), "2024-05-01");
}

TEST_F(XlsxHostTest, ASavedTemplateMakesNewWorkbooks) {
  Sheet().Range("A1").SetValue("模板");
  auto file = machine_.Root() / "report.xltx";
  app_.ActiveWorkbook()->SaveAs(file, xlOpenXMLTemplate);
  Workbook& made = app_.Workbooks().Add(file);
  // A workbook made from a template has no file of its own yet, and takes the ordinary workbook
  // format, not the template's.
  EXPECT_TRUE(made.File().empty());
  EXPECT_EQ(made.FileFormat(), xlOpenXMLWorkbook);
  EXPECT_EQ(dynamic_cast<Worksheet&>(made.SheetAt(1)).Range("A1").Value(), vb::Variant("模板"));
}

TEST_F(XlsxHostTest, ADamagedFileFailsAndOpensNothing) {
  auto good = machine_.Root() / "good.xlsx";
  Sheet().Range("A1").SetValue("x");
  app_.ActiveWorkbook()->SaveCopyAs(good);
  std::ifstream in(good, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  struct Case {
    const char* name;
    // For binary.xlsb these are the intact bytes of good.xlsx, so that case must fail although the
    // same content opens under its own extension.
    std::string content;
  } cases[] = {
      {"truncated.xlsx", bytes.substr(0, bytes.size() - 200)},
      {"notes.xlsx", "plain text renamed\n"},
      {"legacy.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(1024, '\0')},
      {"binary.xlsb", bytes},
  };
  long before = app_.Workbooks().Count();
  for (const Case& c : cases) {
    auto file = machine_.Root() / c.name;
    // The temporary stream is destroyed at the end of this statement, so the bytes are flushed and
    // the file closed before Open reads it.
    std::ofstream(file, std::ios::binary) << c.content;
    try {
      app_.Workbooks().Open(file);
      ADD_FAILURE() << c.name << " opened";
    } catch (const HostError& e) {
      EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
    }
    // A failed open must leave no half-loaded workbook in the collection.
    EXPECT_EQ(app_.Workbooks().Count(), before) << c.name;
  }
}

}  // namespace
}  // namespace xl
