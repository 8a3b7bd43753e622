// Every part the writer emits is one other programs read: no attribute twice, and every string,
// whoever gave it (a cell, a sheet or defined name, a number format, a font name), well-formed UTF-8,
// a byte sequence that is none saved as U+FFFD.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/xl/model/page_setup.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/range_format.h"
#include "tests/platform/xl/hand_package.h"
#include "tests/platform/xl/xlsx_test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kReplacement = "\xEF\xBF\xBD";

class XlsxWellFormedTest : public xltest::HostTest {
 protected:
  void SetUp() override { ASSERT_TRUE(xltest::HaveOpenpyxl()) << "python3-openpyxl is missing"; }
  // What openpyxl reads of every cell of a file (sheet, cell, kind, value, …), failing the test when
  // it cannot read the file.
  std::string OpenpyxlCells(const fs::path& file) {
    std::string out;
    EXPECT_TRUE(xltest::RunOpenpyxl("read", file, out)) << file << "\n" << out;
    return out;
  }
};

// A custom view of the sheet holds a page setup of its own (with its own comments setting) before the
// sheet's: the sheet's settings go into the sheet's page setup, the view's stays as it came.
TEST_F(XlsxWellFormedTest, TheSheetsPageSetupIsWrittenBesideACustomViewsOwn) {
  xltest::HandBook book;
  book.sheet =
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheetData>)"
      R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>42</v></c></row></sheetData>)"
      R"(<customSheetViews><customSheetView guid="{6F1D7B0C-3D51-4A0B-9C57-0A1F2B3C4D5E}" scale="85">)"
      R"(<pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/>)"
      R"(<pageSetup paperSize="9" orientation="landscape" cellComments="asDisplayed"/></customSheetView>)"
      R"(</customSheetViews>)"
      R"(<pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/>)"
      R"(<pageSetup paperSize="9" cellComments="atEnd"/></worksheet>)";
  const fs::path file = machine.Root() / "views.xlsx";
  std::ofstream(file, std::ios::binary) << book.Zip();
  xl::Workbook& opened = app.Workbooks().Open(file);
  EXPECT_EQ(opened.WorksheetAt(1).PageSetup().PrintComments(), xl::xlPrintSheetEnd);
  opened.WorksheetAt(1).PageSetup().SetPrintComments(xl::xlPrintInPlace);
  const fs::path saved = machine.Root() / "saved-views.xlsx";
  opened.SaveAs(saved);
  opened.Close(false);

  const std::string sheet = xltest::Part(saved, "xl/worksheets/sheet1.xml");
  EXPECT_NE(sheet.find(R"(cellComments="asDisplayed"/></customSheetView>)"), std::string::npos) << sheet;
  EXPECT_EQ(sheet.find("cellComments", sheet.find("cellComments") + 1),
            sheet.find("cellComments", sheet.find("</customSheetViews>")))
      << sheet;
  EXPECT_NE(OpenpyxlCells(saved).find("Sheet1\tB1\tn\t42"), std::string::npos);
  EXPECT_EQ(app.Workbooks().Open(saved).WorksheetAt(1).PageSetup().PrintComments(), xl::xlPrintInPlace);
}

// Bytes typed into cells that make no UTF-8 character: each ill-formed piece is saved as U+FFFD (one
// for the longest start of a sequence, as Unicode recommends and Python reads it), in a file that
// openpyxl, LibreOffice and the host open again.
TEST_F(XlsxWellFormedTest, IllFormedBytesTypedIntoCellsAreSavedAsReplacementCharacters) {
  const std::string r = kReplacement;
  const struct {
    const char* what;
    std::string typed, saved;
  } cases[] = {
      {"an encoded surrogate", "a\xED\xA0\x80z", "a" + r + r + r + "z"},
      {"an overlong NUL of two bytes", "a\xC0\x80z", "a" + r + r + "z"},
      {"an overlong NUL of three bytes", "a\xE0\x80\x80z", "a" + r + r + r + "z"},
      {"an overlong NUL of four bytes", "a\xF0\x80\x80\x80z", "a" + r + r + r + r + "z"},
      {"beyond U+10FFFF", "a\xF4\x90\x80\x80z", "a" + r + r + r + r + "z"},
      {"a sequence cut at the end", "a\xE4\xB8", "a" + r},
      {"a sequence cut before a letter", "\xE4\xB8z", r + "z"},
  };
  xl::Worksheet& ws = Sheet();
  long row = 1;
  for (const auto& c : cases) ws.Cells(row++, 1).SetValue(vb::Variant(c.typed));
  ws.Cells(1, 2).SetFormula(vb::Variant("=A1&\"\""));
  const fs::path saved = machine.Root() / "typed.xlsx";
  wb->SaveAs(saved);
  wb->Close(false);

  const std::string cells = OpenpyxlCells(saved);
  row = 1;
  for (const auto& c : cases)
    EXPECT_NE(cells.find("Sheet1\tA" + std::to_string(row++) + "\ts\t" + c.saved + "\t"), std::string::npos)
        << c.what << "\n" << cells;
  xl::Workbook& again = app.Workbooks().Open(saved);
  row = 1;
  for (const auto& c : cases) EXPECT_EQ(again.WorksheetAt(1).Cells(row++, 1).Value().AsString(), c.saved) << c.what;
  EXPECT_EQ(again.WorksheetAt(1).Range("B1").Value().AsString(), cases[0].saved);
  ASSERT_TRUE(xltest::ConvertWithLibreOffice(machine.Root() / "libreoffice", xltest::kCsvAsShown,
                                             machine.Root() / "csv", {saved}));
}

// Names and texts the writer library writes as it is given them: a sheet renamed with the bytes of
// another code page (GBK), a defined name, a number format and a font name of such bytes. The file
// opens in openpyxl and LibreOffice, and in the host again with U+FFFD where the bytes were.
TEST_F(XlsxWellFormedTest, NamesAndFormatsOfAnotherCodePageAreSavedAsReplacementCharacters) {
  const std::string gbk = "\xB9\xA4\xD7\xF7";  // 工作 in GBK: no UTF-8
  const std::string shown = std::string(kReplacement) + kReplacement + kReplacement + kReplacement;
  xl::Worksheet& ws = Sheet();
  ws.SetName(gbk + "1");
  ws.Range("A1").SetValue(vb::Variant(12.5));
  ws.Range("A1").SetNumberFormat("0.0\"" + gbk + "\"");
  ws.Range("A2").SetValue(vb::Variant("text"));
  ws.Range("A2").Font().SetName(gbk);
  wb->Names().push_back({"Total" + gbk, "='" + gbk + "1'!$A$1", 0, true, ""});
  const fs::path saved = machine.Root() / "gbk.xlsx";
  wb->SaveAs(saved);
  wb->Close(false);

  std::string out;
  ASSERT_TRUE(xltest::RunFixture("openpyxl_book.py", "read", saved, out)) << out;
  EXPECT_NE(out.find(shown + "1\tA1\tn\t12.5"), std::string::npos) << out;
  xl::Workbook& again = app.Workbooks().Open(saved);
  EXPECT_EQ(again.SheetAt(1).Name(), shown + "1");
  EXPECT_EQ(again.WorksheetAt(1).Range("A1").NumberFormat(), "0.0\"" + shown + "\"");
  EXPECT_EQ(again.WorksheetAt(1).Range("A2").Font().Name(), shown);
  ASSERT_EQ(again.Names().size(), 1u);
  EXPECT_EQ(again.Names()[0].refersTo, "='" + shown + "1'!$A$1");
  ASSERT_TRUE(xltest::ConvertWithLibreOffice(machine.Root() / "libreoffice", xltest::kCsvAsShown,
                                             machine.Root() / "csv", {saved}));
}

}  // namespace
