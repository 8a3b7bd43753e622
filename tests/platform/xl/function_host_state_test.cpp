// The worksheet functions that read what the table cases cannot set up: the phonetic readings a file
// gave a text (PHONETIC), the host's own state (INFO), the formulas of cells as the program shows
// them (FORMULATEXT) and the sheets of the workbook (SHEETS).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/xl/formula/formula.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/range.h"
#include "tests/platform/xl/hand_package.h"
#include "tests/platform/xl/xlsx_test_support.h"

namespace {

namespace fs = std::filesystem;

class FunctionHostStateTest : public xltest::HostTest {
 protected:
  std::string Text(xl::Worksheet& ws, const std::string& formula) {
    const vb::Variant v = xl::EvaluateFormula(ws, 20, 1, formula);
    return v.IsString() ? v.AsString() : "not a text: " + xl::ErrorLiteral(v.IsError() ? v.AsErrorCode() : 0);
  }
};

// Each reading stands for the characters it covers; the characters no reading covers, and a text
// typed over the one the readings were of, read as themselves.
TEST_F(FunctionHostStateTest, PhoneticReadsTheReadingsTheFileGave) {
  xltest::HandBook book;
  book.strings =
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="2" uniqueCount="2">)"
      R"(<si><t>漢字</t><rPh sb="0" eb="2"><t>カンジ</t></rPh><phoneticPr fontId="1" type="Hiragana"/></si>)"
      R"(<si><r><rPr><b/></rPr><t>山田</t></r><r><t>太郎</t></r><rPh sb="0" eb="2"><t>ヤマダ</t></rPh>)"
      R"(<rPh sb="2" eb="4"><t>タ&amp;ロウ</t></rPh></si></sst>)";
  book.sheet =
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1">)"
      R"(<c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>)"
      R"(<c r="C1" t="inlineStr"><is><t>東京都庁</t><rPh sb="0" eb="2"><t>トウキョウ</t></rPh></is></c>)"
      R"(<c r="D1" t="inlineStr"><is><t>大阪</t><rPh sb="0" eb="2"><t>オオサカ</t></rPh></is></c>)"
      R"(</row></sheetData></worksheet>)";
  const fs::path file = machine.Root() / "readings.xlsx";
  std::ofstream(file, std::ios::binary) << book.Zip();
  xl::Workbook& opened = app.Workbooks().Open(file);
  xl::Worksheet& ws = opened.WorksheetAt(1);
  ws.Range("D1").SetValue(vb::Variant("京都"));
  const std::pair<const char*, const char*> cases[] = {
      {"=PHONETIC(A1)", "カンジ"},        {"=PHONETIC(B1)", "ヤマダタ&ロウ"}, {"=PHONETIC(C1)", "トウキョウ都庁"},
      {"=PHONETIC(D1)", "京都"},          {"=PHONETIC(A1:D1)", "カンジ"},    {"=PHONETIC(\"かな\")", "かな"}};
  for (const auto& [formula, expected] : cases) EXPECT_EQ(Text(ws, formula), expected) << formula;
}

// INFO tells the host's own state: its calculation mode, the worksheets of every open workbook, the
// top left cell of the active window, its version and its current folder.
TEST_F(FunctionHostStateTest, InfoReportsTheHostsState) {
  EXPECT_EQ(Text(Sheet(), "=INFO(\"recalc\")"), "Automatic");
  app.SetCalculation(xl::xlCalculationManual);
  EXPECT_EQ(Text(Sheet(), "=INFO(\"recalc\")"), "Manual");
  app.SetCalculation(xl::xlCalculationAutomatic);

  xl::Workbook& other = app.Workbooks().Add();
  other.AddWorksheet(nullptr, nullptr, 2);
  const long sheets = static_cast<long>(wb->Worksheets().size() + other.Worksheets().size());
  EXPECT_EQ(xl::EvaluateFormula(wb->WorksheetAt(1), 20, 1, "=INFO(\"numfile\")").NumberOrZero(), sheets);

  app.SetActiveWorkbook(wb);
  app.ActiveWindow().SetScrollRow(5);
  app.ActiveWindow().SetScrollColumn(28);
  EXPECT_EQ(Text(Sheet(), "=INFO(\"origin\")"), "$A:$AB$5");
  EXPECT_EQ(Text(Sheet(), "=INFO(\"release\")"), app.Version());
  std::string folder = fs::current_path().string();
  if (!folder.ends_with('/')) folder += '/';
  EXPECT_EQ(Text(Sheet(), "=INFO(\"directory\")"), folder);
}

// FORMULATEXT shows a later function without the prefix its file gives it (a text that holds one
// stays as it is); SHEETS counts the workbook's sheets.
TEST_F(FunctionHostStateTest, FormulaTextAndSheetsReadTheWorkbook) {
  Sheet().Range("A1").SetFormula("=_xlfn.IFNA(_xlfn._xlws.SORT(B1:B2),\"_xlfn.x\")");
  EXPECT_EQ(Text(Sheet(), "=FORMULATEXT(A1)"), "=IFNA(SORT(B1:B2),\"_xlfn.x\")");
  EXPECT_TRUE(xl::EvaluateFormula(Sheet(), 20, 1, "=ISFORMULA(A1)").AsBool());
  wb->AddWorksheet(nullptr, nullptr, 2);
  EXPECT_EQ(xl::EvaluateFormula(Sheet(), 20, 1, "=SHEETS()").NumberOrZero(), 3);
  EXPECT_EQ(xl::EvaluateFormula(Sheet(), 20, 1, "=SHEETS(A1:B5)").NumberOrZero(), 1);
}

}  // namespace
