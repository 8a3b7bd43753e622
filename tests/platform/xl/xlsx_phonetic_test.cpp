// Phonetic readings (furigana) of Japanese texts, in shared and inline strings: kept through open and
// save while the cell holds the text they read, and read back by openpyxl and LibreOffice.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/xl/model/range.h"
#include "tests/platform/xl/hand_package.h"
#include "tests/platform/xl/xlsx_test_support.h"
#include "tests/support/file_bytes.h"

namespace {

namespace fs = std::filesystem;

// Builds a small package by hand, opens it in the host, changes one cell and saves twice, checking
// the sheet XML of both saved files. The order matters: the second save starts from the file the
// first one wrote, so the readings must also be understood in the form the host itself writes. Two
// other programs then read the second file, where a reading mixed into a cell's text would show.
class XlsxPhoneticTest : public xltest::HostTest {};

TEST_F(XlsxPhoneticTest, ReadingsStayWithTheTextsTheyRead) {
  // A missing openpyxl fails the test here instead of skipping the part that needs it.
  ASSERT_TRUE(xltest::HaveOpenpyxl()) << "python3-openpyxl is missing";
  xltest::HandBook book;
  // The sb and eb offsets count over the joined runs: 山田 and 太郎 make 山田太郎, so タロウ with sb 2 and eb
  // 4 reads the second run.
  book.strings =
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="2" uniqueCount="2">)"
      R"(<si><t>漢字</t><rPh sb="0" eb="2"><t>カンジ</t></rPh><phoneticPr fontId="1" type="Hiragana"/></si>)"
      R"(<si><r><rPr><b/></rPr><t>山田</t></r><r><t>太郎</t></r><rPh sb="0" eb="2"><t>ヤマダ</t></rPh>)"
      R"(<rPh sb="2" eb="4"><t>タロウ</t></rPh></si></sst>)";
  book.sheet =
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1">)"
      R"(<c r="A1" t="s" ph="1"><v>0</v></c><c r="B1" t="s"><v>1</v></c>)"
      R"(<c r="C1" t="inlineStr"><is><t>東京</t><rPh sb="0" eb="2"><t>トウキョウ</t></rPh></is></c>)"
      R"(<c r="D1" t="inlineStr"><is><t>大阪</t><rPh sb="0" eb="2"><t>オオサカ</t></rPh></is></c>)"
      R"(</row></sheetData></worksheet>)";
  const fs::path file = machine.Root() / "readings.xlsx";
  // The temporary stream is closed at the end of this statement, so the package is complete on
  // disk before Open reads it.
  std::ofstream(file, std::ios::binary) << book.Zip();
  xl::Workbook& opened = app.Workbooks().Open(file);
  xl::Worksheet& ws = opened.WorksheetAt(1);
  EXPECT_EQ(ws.Range("A1").Value().AsString(), "漢字");
  EXPECT_EQ(ws.Range("B1").Value().AsString(), "山田太郎");
  // A text typed over another goes without the readings of the old one.
  ws.Range("D1").SetValue(vb::Variant("京都"));
  const fs::path saved = machine.Root() / "saved-readings.xlsx";
  opened.SaveAs(saved);
  opened.Close(false);

  const std::string sheet = xltest::Part(saved, "xl/worksheets/sheet1.xml");
  // A1 and B1 came from the shared strings but are looked for in the sheet part, since the save
  // writes them as inline strings. The phoneticPr keeps its type, while its fontId goes from 1 to
  // 0.
  for (const char* kept : {R"(<t>漢字</t><rPh sb="0" eb="2"><t>カンジ</t></rPh><phoneticPr fontId="0" type="Hiragana"></phoneticPr></is>)",
                           R"(<rPh sb="0" eb="2"><t>ヤマダ</t></rPh><rPh sb="2" eb="4"><t>タロウ</t></rPh></is>)",
                           R"(<t>東京</t><rPh sb="0" eb="2"><t>トウキョウ</t></rPh></is>)", R"(r="A1" t="inlineStr" ph="1")"})
    EXPECT_NE(sheet.find(kept), std::string::npos) << kept << "\n" << sheet;
  EXPECT_EQ(sheet.find("オオサカ"), std::string::npos) << sheet;

  // Saved again by the host, read by openpyxl and LibreOffice: the texts as they were.
  xl::Workbook& again = app.Workbooks().Open(saved);
  const fs::path twice = machine.Root() / "twice.xlsx";
  again.SaveAs(twice);
  EXPECT_NE(xltest::Part(twice, "xl/worksheets/sheet1.xml").find("<rPh sb=\"2\" eb=\"4\"><t>タロウ</t></rPh>"),
            std::string::npos);
  std::string out;
  ASSERT_TRUE(xltest::RunOpenpyxl("read", twice, out)) << out;
  // The tab after the text closes the field, so 漢字カンジ would not pass for 漢字.
  for (const char* cell : {"Sheet1\tA1\ts\t漢字\t", "Sheet1\tB1\ts\t山田太郎\t", "Sheet1\tC1\ts\t東京\t", "Sheet1\tD1\ts\t京都\t"})
    EXPECT_NE(out.find(cell), std::string::npos) << cell << "\n" << out;
  const fs::path csv = machine.Root() / "csv";
  ASSERT_TRUE(xltest::ConvertWithLibreOffice(machine.Root() / "libreoffice", xltest::kCsvAsShown, csv, {twice}));
  EXPECT_EQ(qortest::FileBytes(csv / "twice.csv"), "漢字,山田太郎,東京,京都\n");
}

}  // namespace
