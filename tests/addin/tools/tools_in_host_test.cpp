// The tools with the add-in loaded by qorhost: the ribbon opens their dialogs, and what a person sees
// of a split and a merge on real workbook files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "common/settings_file.h"
#include "platform/vb/convert.h"
#include "platform/vb/cp936.h"
#include "platform/vb/dates.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range_format.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/addin/frame/seen_in_host.h"
#include "tests/addin/records/item_detail_table_sql.h"
#include "tests/platform/xl/hand_package.h"
#include "tests/platform/xl/xlsx_test_support.h"
#include "tests/support/addin_in_host.h"
#include "tests/support/file_bytes.h"

namespace {

namespace fs = std::filesystem;

class ToolsInHostTest : public qortest::AddinInHostFixture {
 protected:
  std::string Run(const std::string& script) { return qortest::SeenInHost(m, script, "none"); }
  // A workbook of one sheet "Data" with the given rows typed from A1.
  fs::path Book(const fs::path& file, const std::vector<std::vector<std::string>>& rows) {
    xl::Application app;
    xl::Workbook& book = app.Workbooks().Add();
    xl::Worksheet& sheet = book.WorksheetAt(1);
    sheet.SetName("Data");
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        sheet.Cells(long(r) + 1, long(c) + 1).Type(rows[r][c], false);
    if (rows.size() > 5) sheet.Cells(6, 2).SetNumberFormat("0.00");
    fs::create_directories(file.parent_path());
    book.SaveAs(file);
    return file;
  }
  // The template fill in the workbook style into the folder out: sheet Data of a new workbook holds
  // rows, sheet 模板 a title; the pairs (the pair 名称(A)→$B$2 unless given) are loaded and 类别(B) is
  // the category. The answers are queued before the run, the script lines then follow it.
  std::string FillTemplate(const std::vector<std::vector<std::string>>& rows, const fs::path& out,
                           const std::string& then = "", const std::string& answers = "",
                           const std::string& pairs = "名称(A)→$B$2\r\n") {
    const fs::path source = m.Root() / "src" / "fill.xlsx";
    {
      xl::Application app;
      xl::Workbook& book = app.Workbooks().Add();
      xl::Worksheet& data = book.WorksheetAt(1);
      data.SetName("Data");
      for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) data.Cells(long(r) + 1, long(c) + 1).Type(rows[r][c], false);
      book.AddWorksheet(nullptr, &data).SetName("模板");
      book.WorksheetNamed("模板").Cells(1, 1).Type("标题", false);
      data.Activate();
      fs::create_directories(source.parent_path());
      book.SaveAs(source);
    }
    std::ofstream(m.Program() / "MailMerges.txt", std::ios::binary) << vb::ToCp936(pairs);
    return Run("open " + source.string() +
               "\nform Frm_DataMail_Merges choose Combo7 类别(B); click Text1(0); click Lab_Tab(1); click Command1; "
               "click Command6; click Command8\n"
               "pick " + out.string() + "\n" + answers + "click Button564\n" + then);
  }
  fs::path SplitSource() {
    return Book(m.Root() / "src" / "split.xlsx",
                {{"序号", "类别"}, {"1", "A"}, {"2", "b"}, {"3", "a"}, {"4", "B"}, {"5", "1.5"}});
  }
};

TEST_F(ToolsInHostTest, SplitIntoSheetsAfterTheLastSheet) {
  const std::string seen = Run("open " + SplitSource().string() +
                               "\nform Frm_sheet_split choose Combo1 B; pick List1 A; pick List1 b; "
                               "click Command2(0); click Command1(0)\n"
                               "click Button421\ndump A!A1:B4\ndump b!A1:B4\n");
  EXPECT_EQ(seen,
            "form Frm_sheet_split shown\nform Frm_sheet_split closed\n"
            "timedbox [Morvel工具箱] 工作表拆分完毕！\n"
            "序号\t类别\n1\tA\n3\ta\n\t\n"
            "序号\t类别\n2\tb\n4\tB\n\t\n");
}

TEST_F(ToolsInHostTest, SplitIntoWorkbooksOfAMissingFolderWritesTheFilesAndOpensTheFolder) {
  const fs::path out = m.Root() / "out" / "deep";
  const std::string seen = Run("open " + SplitSource().string() +
                               "\nform Frm_sheet_split choose Combo1 B; choose Combo4 工作薄; click Command3; "
                               "pick List1 A; pick List1 b; click Command2(0); untick Check1; click Command1(0)\n"
                               "pick " + out.string() + "\nclick Button421\n");
  EXPECT_EQ(seen,
            "form Frm_sheet_split shown\n"
            "picker [] -> " + out.string() + "\n"
            "file written " + (out / "A.xlsx").string() + "\n"
            "file written " + (out / "b.xlsx").string() + "\n"
            "form Frm_sheet_split closed\n"
            "timedbox [Morvel工具箱] 工作表拆分完毕！\n"
            "shell open " + out.string() + "/\n");
  xl::Application app;
  xl::Workbook& a = app.Workbooks().Open(out / "A.xlsx");
  EXPECT_EQ(a.SheetCount(), 2);
  EXPECT_EQ(a.WorksheetNamed("A").Cells(3, 2).Text(), "a");
}

TEST_F(ToolsInHostTest, MergeTwoFilesOntoOneSheetWithTheirLabels) {
  const fs::path folder = m.Root() / "merge";
  Book(folder / "a.xlsx", {{"H1", "H2", "H3"}, {"a2", "b2", "c2"}, {"a3", "b3", "c3"}, {"a4", "b4", "c4"}});
  std::ofstream(folder / "c.csv") << "H1,H2,H3\nx2,y2,z2\nx3,y3,z3\nx4,y4,z4\n";
  const fs::path target = Book(folder / "target.xlsx", {{"own"}});
  const std::string seen = Run("open " + target.string() +
                               "\nform Frm_book_Merges choose Combo3 同路径工作薄合并成工作表; pick List1 a.xlsx; "
                               "pick List1 c.csv; click Command2(0); click Command1(2)\n"
                               "click Button426\ndump A1:G8\n");
  EXPECT_EQ(seen,
            "form Frm_book_Merges shown\nform Frm_book_Merges closed\n"
            "timedbox [Morvel工具箱] 工作薄合并完毕！\n"
            "H1\tH2\tH3\t\t\t\ta.xlsx/Data\n"
            "a2\tb2\tc2\t\t\t\ta.xlsx/Data\n"
            "a3\tb3\tc3\t\t\t\ta.xlsx/Data\n"
            "a4\tb4\tc4\t\t\t\ta.xlsx/Data\n"
            "x2\ty2\tz2\t\t\t\tc.csv/c\n"
            "x3\ty3\tz3\t\t\t\tc.csv/c\n"
            "x4\ty4\tz4\t\t\t\tc.csv/c\n"
            "\t\t\t\t\t\t\n");
}

TEST_F(ToolsInHostTest, TheRibbonOpensDuplicateValuesAndSheetMerge) {
  const fs::path book = SplitSource();
  EXPECT_EQ(Run("open " + book.string() + "\nclick Button4033\nclick Button425\n"),
            "form Frm_cell_replace shown\nform Frm_cell_replace closed\n"
            "form Frm_sheet_Merges shown\nform Frm_sheet_Merges closed\n");
}

TEST_F(ToolsInHostTest, WorkbookSplitWritesEachChosenSheetAndOpensTheFolder) {
  const fs::path source = MakeWorkbook("src/book.xlsx", [](xl::Workbook& book) {
    xl::Worksheet& s1 = book.WorksheetAt(1);
    s1.SetName("S1");
    s1.Cells(1, 1).Type("4", false);
    s1.Cells(2, 1).Type("=A1+1", false);
    book.AddWorksheet(nullptr, &s1).SetName("S2");
    book.WorksheetNamed("S2").Cells(1, 1).Type("x", false);
  });
  const fs::path out = m.Root() / "parts";
  const std::string seen = Run("open " + source.string() +
                               "\nform Frm_book_split pick List1 S1; pick List1 S2; "
                               "click Command2(0); untick Check1; click Command3; click Command1(0)\n"
                               "pick " + out.string() + "\nclick Button422\ndump S1!A1:A2\n");
  EXPECT_EQ(seen.substr(seen.find("form Frm_book_split shown")),
            "form Frm_book_split shown\n"
            "picker [] -> " + out.string() + "\n"
            "file written " + (out / "S1.xlsx").string() + "\n"
            "file written " + (out / "S2.xlsx").string() + "\n"
            "form Frm_book_split closed\n"
            "timedbox [Morvel工具箱] 工作薄拆分完毕！\n"
            "shell open " + out.string() + "/\n"
            "4\n5\n");
  xl::Application app;
  xl::Workbook& s1 = app.Workbooks().Open(out / "S1.xlsx");
  EXPECT_EQ(s1.SheetCount(), 1);
  EXPECT_FALSE(s1.WorksheetAt(1).Cells(2, 1).HasFormula());
  EXPECT_EQ(app.Workbooks().Open(out / "S2.xlsx").WorksheetAt(1).Cells(1, 1).Text(), "x");
}

// The folder holds the person's own Y.xlsx (a contract): the fill asks once, and No keeps it and
// skips its category. Under umask 077 the files written are the person's own (0600).
TEST_F(ToolsInHostTest, TemplateFillIntoWorkbooksAsksBeforeReplacingThePersonsWorkbookAndOpensTheFolder) {
  const fs::path out = m.Root() / "filled";
  const fs::path contract = Book(out / "Y.xlsx", {{"合同", "华联超市"}});
  const std::string before = qortest::FileBytes(contract);
  const mode_t mask = ::umask(077);
  const std::string seen = FillTemplate({{"名称", "类别"}, {"a", "X"}, {"b", "Y"}, {"c", "X"}, {"d", "a/b"}}, out,
                                        "", "answer no 同名文件\n");
  ::umask(mask);
  EXPECT_EQ(seen.substr(seen.find("picker")),
            "picker [请选择一个目录] -> " + out.string() + "\n"
            "form Frm_DataMail_Merges shown\n"
            "msgbox [Morvel工具箱] 保存路径中已有以下同名文件：\\nY.xlsx\\n\\n是否替换这些文件？\\n选“否”跳过这些分类，"
            "原文件保留。 -> no\n"
            "file written " + (out / "X.xlsx").string() + "\n"
            "msgbox [Morvel工具箱] 以下分类不能用作工作表或文件名，未生成：a/b -> ok (default)\n"
            "form Frm_DataMail_Merges closed\n"
            "shell open " + out.string() + "/\n");
  xl::Application app;
  EXPECT_EQ(app.Workbooks().Open(out / "X.xlsx").WorksheetAt(1).Cells(2, 2).Text(), "a");
  EXPECT_TRUE(qortest::FileBytes(contract) == before) << "the person's workbook changed";
  struct stat st {};
  ASSERT_EQ(::stat((out / "X.xlsx").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(fs::exists(m.Root() / "filled" / "a"));
}

// Texts a person typed after an apostrophe are filled into the template as those texts, into a single
// cell and down a range alike, and a number stays a number.
TEST_F(ToolsInHostTest, TemplateFillPutsTextsInAsTheTextsTheyAre) {
  const fs::path out = m.Root() / "texts";
  fs::create_directories(out);
  FillTemplate({{"名称", "类别"}, {"'0012", "X"}, {"'007", "X"}, {"'3-5", "X"}, {"'1-2", "Y"}, {"'=1+1", "Y"},
                {"'1E5", "Y"}, {"12.5", "Y"}},
               out, "", "", "名称(A)→$B$2\r\n名称(A)→$C$2:$C$3\r\n");
  const auto shown = [](const vb::Variant& v) { return (v.IsString() ? "text " : "number ") + vb::CStr(v); };
  const struct {
    std::string category;
    std::vector<std::string> column;  // B2, then C2 down
  } cases[] = {{"X", {"text 0012", "text 0012", "text 007", "text 3-5"}},
               {"Y", {"text 1-2", "text 1-2", "text =1+1", "text 1E5", "number 12.5"}}};
  xl::Application app;
  for (const auto& c : cases) {
    xl::Worksheet& sheet = app.Workbooks().Open(out / (c.category + ".xlsx")).WorksheetAt(1);
    std::vector<std::string> seen{shown(sheet.Range("B2").Value())};
    for (long r = 2; r < 2 + static_cast<long>(c.column.size()) - 1; ++r) seen.push_back(shown(sheet.Cells(r, 3).Value()));
    EXPECT_EQ(seen, c.column) << c.category;
    EXPECT_FALSE(sheet.Range("C2").HasFormula());
  }
}

// Categories that are the data source's or the template's name, and one that differs from another
// of the run only in letter case: the workbook style neither fills nor deletes those sheets, and no
// copy of the template is left behind.
TEST_F(ToolsInHostTest, TemplateFillLeavesTheSourceAndTemplateSheetsAndSkipsALetterCaseClash) {
  const fs::path out = m.Root() / "filled", kept = m.Root() / "kept.xlsx";
  fs::create_directories(out);
  const std::string seen =
      FillTemplate({{"名称", "类别"}, {"a", "Data"}, {"b", "模板"}, {"c", "A"}, {"d", "a"}}, out,
                   "saveas " + kept.string() + "\ndump Data!A1:B5\ndump 模板!A1:B2\n");
  EXPECT_EQ(seen.substr(seen.rfind("form Frm_DataMail_Merges shown")),
            "form Frm_DataMail_Merges shown\n"
            "file written " + (out / "A.xlsx").string() + "\n"
            "msgbox [Morvel工具箱] 以下分类不能用作工作表或文件名，未生成：Data、模板、a -> ok (default)\n"
            "form Frm_DataMail_Merges closed\n"
            "shell open " + out.string() + "/\n"
            "名称\t类别\na\tData\nb\t模板\nc\tA\nd\ta\n"
            "标题\t\n\t\n");
  xl::Application app;
  std::vector<std::string> names;
  for (const auto& sheet : app.Workbooks().Open(kept).Sheets()) names.push_back(sheet->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Data", "模板"}));
  EXPECT_EQ(app.Workbooks().Open(out / "A.xlsx").WorksheetAt(1).Cells(2, 2).Text(), "c");
}

TEST_F(ToolsInHostTest, DateEntryWritesPressedDaysIntoTheWorkbookAndASecondClickKeepsTheDialog) {
  const fs::path book = Book(m.Root() / "src" / "dates.xlsx", {{"日期"}});
  const fs::path saved = m.Root() / "out" / "dates.xlsx";
  fs::create_directories(saved.parent_path());
  // March 2024 through the spinners; March 1 is a Friday, so day 5 lies in column 2 of row 1 and
  // day 6 beside it (cells of 333/7 × 27 pixels below a header band of 18). The second click only
  // brings the open dialog forward: it still shows March 2024.
  const std::string seen = Run("open " + book.string() +
                               "\nform Frm_Calendar set VScroll1(0) 1925; set VScroll1(1) 10; tick Check1; "
                               "choose List1 yyyy-mm-dd; choose Combo1 向下\n"
                               "click Button4503\nselect B5\npress Frm_Calendar picMain 116 57\ndump B5:B6\n"
                               "click Button4503\npress Frm_Calendar picMain 164 57\ndump B5:B7\n"
                               "saveas " + saved.string() + "\n");
  EXPECT_EQ(seen,
            "form Frm_Calendar shown\n"
            "2024-03-05\n\n"
            "2024-03-05\n2024-03-06\n\n");
  xl::Application app;
  xl::Worksheet& sheet = app.Workbooks().Open(saved).WorksheetAt(1);
  EXPECT_EQ(sheet.Range("B6").Value(), vb::Variant::Date(vb::SerialOfDay(2024, 3, 6)));
  EXPECT_EQ(sheet.Range("B6").NumberFormatLocal(), "yyyy-mm-dd");
  EXPECT_EQ(sheet.Range("B5").Text(), "2024-03-05");
}

// A workbook of the 1904 date system: A1 a date, A2 a date and time, B1 an ISO date of the file, C1
// empty, D1 =A1*1, E1 =A2-A1 (the time of A2), a rule over A1:A2 for values above A1's number, and B5:D5
// formatted as text, as a number and General.
std::string Book1904() {
  xltest::HandBook book;
  book.workbook.replace(book.workbook.find("<sheets>"), 0, R"(<workbookPr date1904="1"/>)");
  book.sheet =
      R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
      R"(<row r="1"><c r="A1" s="1"><v>43890</v></c><c r="B1" t="d"><v>2024-03-01</v></c>)"
      R"(<c r="D1"><f>A1*1</f></c><c r="E1"><f>A2-A1</f></c></row>)"
      R"(<row r="2"><c r="A2" s="4"><v>43890.520833333336</v></c></row>)"
      R"(<row r="5"><c r="B5" s="2"/><c r="C5" s="3"/><c r="D5"/></row></sheetData>)"
      R"(<conditionalFormatting sqref="A1:A2"><cfRule type="cellIs" dxfId="0" priority="1" operator="greaterThan">)"
      R"(<formula>43890</formula></cfRule></conditionalFormatting></worksheet>)";
  book.workbookRels.replace(book.workbookRels.find("</Relationships>"), 0,
                            R"(<Relationship Id="rId3" Type=")" + std::string(xltest::kRelationshipTypes) +
                                R"(styles" Target="styles.xml"/>)");
  book.extra.push_back(
      {"xl/styles.xml",
       R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
       R"(<numFmts count="2"><numFmt numFmtId="164" formatCode="yyyy\-mm\-dd"/><numFmt numFmtId="165" formatCode="yyyy\-mm\-dd\ hh:mm"/></numFmts>)"
       R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>)"
       R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
       R"(<borders count="1"><border/></borders><cellXfs count="5"><xf numFmtId="0" fontId="0"/>)"
       R"(<xf numFmtId="164" fontId="0" applyNumberFormat="1"/><xf numFmtId="49" fontId="0" applyNumberFormat="1"/>)"
       R"(<xf numFmtId="2" fontId="0" applyNumberFormat="1"/><xf numFmtId="165" fontId="0" applyNumberFormat="1"/></cellXfs>)"
       R"(<dxfs count="1"><dxf><fill><patternFill><bgColor rgb="FFFFC7CE"/></patternFill></fill></dxf></dxfs></styleSheet>)"});
  return book.Zip();
}

// What LibreOffice shows of the first sheet of a workbook, each row a line and its cells parted by
// tabs.
std::string ShownByLibreOffice(const fs::path& folder, const fs::path& book) {
  if (!xltest::ConvertWithLibreOffice(folder / "libreoffice", xltest::kCsvAsShown, folder / "shown", {book})) return "";
  std::ifstream in(folder / "shown" / (book.stem().string() + ".csv"), std::ios::binary);
  std::string shown;
  for (char c; in.get(c);)
    if (c != '\r') shown += c == ',' ? '\t' : c;
  return shown;
}

// In a 1904 workbook a number never moves: days written by the date entry into text-, number- and
// General-formatted cells, a date pasted as a value and an ISO date of the file each given a date
// format, a time of day computed in General, =A1*1 and a rule over dates show in qorhost, in the
// model and in LibreOffice what the spreadsheet program shows, before and after saving, and the file
// holds the 1904 numbers.
TEST_F(ToolsInHostTest, DatesOfA1904WorkbookKeepTheirDaysWhereverAFormatIsSet) {
  const fs::path given = m.Root() / "src" / "book1904.xlsx", saved = m.Root() / "out" / "book1904.xlsx";
  fs::create_directories(given.parent_path());
  fs::create_directories(saved.parent_path());
  std::ofstream(given, std::ios::binary) << Book1904();
  const std::string look = "dump A1:E2\ndump B5:D5\nfills A1:A2\n";
  const std::string seen = Run("open " + given.string() +
                               "\nform Frm_Calendar set VScroll1(0) 1925; set VScroll1(1) 10; tick Check1; "
                               "choose List1 yyyy-mm-dd\nclick Button4503\n"
                               "select B5\npress Frm_Calendar picMain 116 57\nselect C5\npress Frm_Calendar picMain 116 57\n"
                               "select D5\npress Frm_Calendar picMain 116 57\n" + look + "saveas " + saved.string() +
                               "\nclose\nopen " + saved.string() + "\n" + look);
  const std::string shown = "2024-03-01\t2024/3/1\t\t43890\t0.520833333\n2024-03-01 12:30\t\t\t\t\n"
                            "2024-03-05\t2024-03-05\t2024-03-05\n-\n13551615\n";
  EXPECT_EQ(seen, "form Frm_Calendar shown\n" + shown + shown);

  // A date pasted as a value into a General cell, then given a date format; the file's ISO date too.
  const fs::path formatted = m.Root() / "out" / "formatted1904.xlsx";
  {
    xl::Application app;
    xl::Workbook& wb = app.Workbooks().Open(saved);
    xl::Worksheet& sheet = wb.WorksheetAt(1);
    sheet.Range("A1").Copy();
    sheet.Range("C1").PasteSpecial(xl::xlPasteValues);
    for (const char* cell : {"B1", "C1"}) sheet.Range(cell).SetNumberFormat("yyyy-mm-dd");
    for (const char* cell : {"B1", "C1"}) {
      EXPECT_EQ(sheet.Range(cell).Text(), "2024-03-01") << cell;
      EXPECT_EQ(sheet.Range(cell).Value2(), vb::Variant(43890.0)) << cell;
      EXPECT_EQ(sheet.Range(cell).Value(), vb::Variant::Date(vb::SerialOfDay(2024, 3, 1))) << cell;
    }
    EXPECT_EQ(sheet.Range("B5").Value(), vb::Variant::Date(vb::SerialOfDay(2024, 3, 5)));
    wb.SaveAs(formatted);
  }
  xl::Application app;
  xl::Worksheet& back = app.Workbooks().Open(formatted).WorksheetAt(1);
  for (const char* cell : {"B1", "C1"}) EXPECT_EQ(back.Range(cell).Text(), "2024-03-01") << cell;
  const std::string sheetXml = xltest::Part(formatted, "xl/worksheets/sheet1.xml");
  // A1, B1, C1 and the value of =A1*1 hold 2024-03-01 and B5:D5 2024-03-05 in the 1904 count; the time
  // of day is its fraction alone.
  auto count = [&](const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = sheetXml.find(what, at)) != std::string::npos; at += what.size()) ++n;
    return n;
  };
  EXPECT_EQ(count("<v>43890</v>"), 4u) << sheetXml;
  EXPECT_EQ(count("<v>0.52083333333"), 1u) << sheetXml;
  EXPECT_EQ(count("<v>43894</v>"), 3u) << sheetXml;
  EXPECT_EQ(ShownByLibreOffice(m.Root(), formatted),
            "2024-03-01\t2024-03-01\t2024-03-01\t43890\t0.520833333335759\n2024-03-01 12:30\t\t\t\t\n\t\t\t\t\n\t\t\t\t\n"
            "\t2024-03-05\t2024-03-05\t2024-03-05\t\n");
}

TEST_F(ToolsInHostTest, CustomListFillAndTheCustomListPage) {
  const fs::path book = Book(m.Root() / "src" / "lists.xlsx", {{"title"}});
  const std::string seen = Run("open " + book.string() +
                               "\nform Frm_input_CustomList choose Combo1 先行后列; click Command2\ninput B2:E4\n"
                               "click Button4505\ndump B2:E4\n"
                               "form Frm_input_CustomList click Command1\nclick Button4505\n");
  EXPECT_EQ(seen,
            "form Frm_input_CustomList shown\n"
            "inputbox [在Excel中选取] 选择单元格 -> B2:E4\n"
            "form Frm_input_CustomList shown\nform Frm_input_CustomList closed\n"
            "Sun\tMon\tTue\tWed\nThu\tFri\tSat\tSun\nMon\tTue\tWed\tThu\n"
            "form Frm_input_CustomList shown\nform Frm_input_CustomList closed\n"
            "dialog 458\n");
}

// One picked cell takes the list once from that cell: to the right along the rows first, downwards
// along the columns first.
TEST_F(ToolsInHostTest, CustomListFillOfOneCellWritesTheListOnceFromIt) {
  const fs::path book = Book(m.Root() / "src" / "one.xlsx", {{"title"}});
  const std::string seen = Run("open " + book.string() +
                               "\nform Frm_input_CustomList choose Combo1 先行后列; click Command2\ninput C2\n"
                               "click Button4505\n"
                               "form Frm_input_CustomList choose Combo1 先列后行; click Command2\ninput B4\n"
                               "click Button4505\ndump B2:J3\ndump B4:C11\n");
  EXPECT_NE(seen.find("\tSun\tMon\tTue\tWed\tThu\tFri\tSat\t\n\t\t\t\t\t\t\t\t\n"
                      "Sun\t\nMon\t\nTue\t\nWed\t\nThu\t\nFri\t\nSat\t\n\t\n"),
            std::string::npos)
      << seen;
}

TEST_F(ToolsInHostTest, CheckBoxesAddedNumberedTickedAndDeleted) {
  const fs::path book = Book(m.Root() / "src" / "boxes.xlsx", {{"", "", "", "", ""}, {"", "", "", "", "keep"}});
  const std::string seen = Run(
      "open " + book.string() +
      // Twelve boxes down column A, then all but 复选框7 and 复选框12 deleted again.
      "\nselect A1:A12\ninput box\nform Frm_CheckTool click Command1\nclick Button4508\n"
      "select A1:A6\nform Frm_CheckTool click Option1(1); click Command1\n"
      "select A8:A11\nform Frm_CheckTool click Command1\n"
      // Six ticked boxes over B2:C4, numbered on from 12.
      "select B2:C4\ninput OK\nform Frm_CheckTool click Option1(0); tick Check1(2); click Command1\n"
      "dump B2:C4\nselect shape 复选框7\nselect shape 复选框12\nselect shape 复选框18\n"
      // A box selected in place of cells, then a whole column.
      "input x\nform Frm_CheckTool click Command1\n"
      "select D:D\ninput x\nform Frm_CheckTool click Command1\n"
      // An unlinked box over a value: deleting keeps the value and clears the linked cells.
      "select E2\ninput x\nform Frm_CheckTool untick Check1(1); click Command1\n"
      "select B2:E2\nform Frm_CheckTool click Option1(1); click Command1\ndump B2:E3\n"
      "form Frm_CheckTool click Command3\n");
  const std::string prompt = "inputbox [提示] 请输入复选框需要显示的文字： -> ";
  EXPECT_EQ(seen,
            "form Frm_CheckTool shown\n" + prompt + "box\nform Frm_CheckTool shown\n" +
            prompt + "OK\nform Frm_CheckTool shown\n"
            "TRUE\tTRUE\nTRUE\tTRUE\nTRUE\tTRUE\n" +
            prompt + "x\nmsgbox [提示] 请选择单元格！ -> ok (default)\nform Frm_CheckTool shown\n" +
            prompt + "x\nmsgbox [提示] 不要整行整列操作，选择目标区域即可！ -> ok (default)\nform Frm_CheckTool shown\n" +
            prompt + "x\nform Frm_CheckTool shown\n"
            "\t\t\tkeep\nTRUE\tTRUE\t\t\n"
            "form Frm_CheckTool closed\n");
}

TEST_F(ToolsInHostTest, BandingThroughTheRibbonIsKeptInTheSavedWorkbook) {
  const fs::path source = m.Root() / "src" / "bands.xlsx";
  {
    xl::Application app;
    xl::Workbook& book = app.Workbooks().Add();
    xl::Worksheet& data = book.WorksheetAt(1);
    data.SetName("Data");
    for (long r = 3; r <= 10; ++r) data.Cells(r, 2).Type(std::to_string(r), false);
    data.Cells(4, 3).Interior().SetColor(255);
    fs::create_directories(source.parent_path());
    book.SaveAs(source);
  }
  const std::string band = "16711808";
  const std::string seen = Run("open " + source.string() +
                               "\nselect B3:E10\nform Frm_light_cellcol_color click Command3(0)\nclick Button4034\n"
                               "save\nclose\nopen " + source.string() + "\nconditions B3:E10\nfills B2:C11\n"
                               // columns
                               "select B3:E10\nform Frm_light_cellcol_color click Check1(1); click Command3(0)\n"
                               "click Button4034\nconditions B3:E10\n"
                               // direct fill of rows beside the conditions, every second and then every row
                               "form Frm_light_cellcol_color click Check2(1); click Check1(0); click Command3(0)\n"
                               "click Button4034\nfills C2:C11\n"
                               "form Frm_light_cellcol_color set VScroll1 100; click Command3(0)\n"
                               "click Button4034\nconditions B3:E10\nfills C2:C11\n"
                               // clearing
                               "form Frm_light_cellcol_color click Check2(2); click Command3(0)\n"
                               "click Button4034\nconditions B3:E10\nfills B3:D3\n");
  const std::string shown = "form Frm_light_cellcol_color shown\nform Frm_light_cellcol_color closed\n";
  const std::string rowsBanded = band + "\n-\n" + band + "\n-\n" + band + "\n-\n" + band + "\n";
  std::string everyRow;
  for (int r = 3; r <= 10; ++r) everyRow += band + "\n";
  EXPECT_EQ(seen.substr(seen.find("conditions")),
            "conditions B3:E10 1\n"
            "condition 1 $B$3:$E$10|2|=MOD(ROW()-3,2)+1<=1|" + band + "\n"
            "-\t-\n" + band + "\t" + band + "\n-\t255\n" + band + "\t" + band + "\n-\t-\n" + band + "\t" + band +
            "\n-\t-\n" + band + "\t" + band + "\n-\t-\n-\t-\n" +
            shown +
            "conditions B3:E10 1\n"
            "condition 1 $B$3:$E$10|2|=MOD(COLUMN()-2,2)+1<=1|" + band + "\n" +
            shown +
            "-\n" + rowsBanded + "-\n-\n" +
            shown +
            "conditions B3:E10 1\n"
            "condition 1 $B$3:$E$10|2|=MOD(COLUMN()-2,2)+1<=1|" + band + "\n"
            "-\n" + everyRow + "-\n" +
            shown +
            "conditions B3:E10 0\n"
            "-\t-\t-\n");
}

// Stored intervals the scroll bar cannot show (below 0, beyond 100, no number) are read as the default
// 1: 确定 with 标准格式化 ends and fills every second row, and 1 is stored back.
TEST_F(ToolsInHostTest, StoredIntervalsOutOfRangeBandEverySecondRow) {
  const fs::path source = Book(m.Root() / "src" / "interval.xlsx", {{"a"}, {"b"}});
  for (const std::string stored : {"-1", "101", "abc"}) {
    SCOPED_TRACE(stored);
    Ini("light_cellcol", "icount", stored);
    Ini("light_cellcol", "optvalue", "01010");
    // The range chosen through its box, as a person does when the box is empty.
    const std::string seen = Run("open " + source.string() + "\nselect B3:C8\ninput Data!$B$3:$C$8\n"
                                 "form Frm_light_cellcol_color click Text1; click Check2(1); click Check1(0); click Command3(0)\n"
                                 "click Button4034\n"
                                 "fills B2:B9\n");
    EXPECT_NE(seen.find("form Frm_light_cellcol_color closed\n-\n16711808\n-\n16711808\n-\n16711808\n-\n-\n"),
              std::string::npos)
        << seen;
    EXPECT_EQ(vb::CStr(qor::AccessIniFile("readpart", m.Program() / "TimeData.db", "light_cellcol", "icount", "")), "1");
  }
}

// Stored colours that are no colour (beyond white, below black), fill or font, end the load of 重复值
// and of 隔行/列换色 before they reach a swatch: the run marks with the default colours, and those,
// not the stored values, are written back.
TEST_F(ToolsInHostTest, StoredColoursOutsideTheColourRangeAreNeitherDrawnNorStoredAgain) {
  const fs::path source = Book(m.Root() / "src" / "colours.xlsx", {{"A"}, {"A"}, {"B"}});
  for (const std::string stored : {"16777216", "-5"}) {
    SCOPED_TRACE(stored);
    Ini("cellreplace", "checkvalue", "001110");
    Ini("cellreplace", "colourBackground", stored);
    Ini("light_cellcol", "colourvalue", stored);
    const std::string seen = Run("open " + source.string() + "\nselect A1:A3\n"
                                 "input Data!$A$1:$A$3\nform Frm_cell_replace click Text2; click Command1(0)\n"
                                 "click Button4033\nfills A1:A3\n"
                                 "input Data!$C$1:$C$4\n"
                                 "form Frm_light_cellcol_color click Text1; click Command3(0)\nclick Button4034\n"
                                 "conditions C1:C4\n");
    EXPECT_NE(seen.find("-\n8453888\n-\n"), std::string::npos) << seen;
    EXPECT_NE(seen.find("|16711808\n"), std::string::npos) << seen;
    const auto setting = [&](const char* section, const char* key) {
      return vb::CStr(qor::AccessIniFile("readpart", m.Program() / "TimeData.db", section, key, ""));
    };
    EXPECT_EQ(setting("cellreplace", "colourBackground"), "8453888");
    EXPECT_EQ(setting("light_cellcol", "colourvalue"), "16711808");

    // The font colour's box is read after the fill colour's, which is a colour now: the duplicate's
    // font takes the default red, and red is stored again.
    Ini("cellreplace", "colourfont", stored);
    const fs::path marked = m.Root() / "marked.xlsx";
    Run("open " + source.string() + "\nselect A1:A3\ninput Data!$A$1:$A$3\n"
        "form Frm_cell_replace click Text2; click Command1(0)\nclick Button4033\nsaveas " + marked.string() + "\n");
    xl::Application app;
    EXPECT_EQ(app.Workbooks().Open(marked).WorksheetAt(1).Range("A2").Font().Color(), 255);
    EXPECT_EQ(setting("cellreplace", "colourfont"), "255");
  }
}

// Boxes and targets on a sheet protected with its cells locked, the active sheet open: 相同/不同项
// with its area A there, 唯一值 with its list there and the split fill into it each show the host's
// refusal, come back and leave that sheet as it was; the unique values' marks stay on Data.
TEST_F(ToolsInHostTest, ToolsAimedAtAnotherProtectedSheetSayWhyAndComeBack) {
  const fs::path source = MakeWorkbook("src/locked.xlsx", [](xl::Workbook& book) {
    xl::Worksheet& data = book.WorksheetAt(1);
    data.SetName("Data");
    xl::Worksheet& locked = book.AddWorksheet(nullptr, &data);
    locked.SetName("Locked");
    for (xl::Worksheet* sheet : {&data, &locked}) {
      sheet->Cells(1, 1).Type("a", false);
      sheet->Cells(2, 1).Type("b", false);
    }
    data.Cells(1, 2).Type("x;y", false);
    locked.Protect();
    data.Activate();
  });
  const std::string seen = Run(
      "open " + source.string() +
      "\ninput Locked!$A$1:$A$2\ninput Data!$A$1:$A$2\n"
      "form Frm_cell_same click Text1(0); click Text1(1); click Command2(0); click Command2(2)\nclick Button4031\n"
      "select Data!A1:A2\ninput Locked!$C$1\n"
      "form Frm_cell_single click Text1(1); click Command2(0); click Command2(2)\nclick Button4032\n"
      "select Data!B1\ninput Locked!C1\nform Frm_cell_splittofill choose Combo2 分号; click Command1; click Command2\n"
      "click Button4506\n"
      "dump Locked!A1:D2\nfills Locked!A1:A2\nfills Data!A1:A2\n");
  EXPECT_EQ(seen,
            "form Frm_cell_same shown\n"
            "inputbox [在Excel中选取] 选择单元格 -> Locked!$A$1:$A$2\n"
            "form Frm_cell_same shown\n"
            "inputbox [在Excel中选取] 选择单元格 -> Data!$A$1:$A$2\n"
            "form Frm_cell_same shown\n"
            "msgbox [退出提示] 工作表【Locked】已保护 -> ok (default)\n"
            "form Frm_cell_same closed\n"
            "form Frm_cell_single shown\n"
            "inputbox [在Excel中选取] 选择一个单元格区域 -> Locked!$C$1\n"
            "form Frm_cell_single shown\n"
            "timedbox [Morvel工具箱] 单元格或图表受保护\n"
            "form Frm_cell_single shown\n"
            "form Frm_cell_single closed\n"
            "form Frm_cell_splittofill shown\n"
            "inputbox [分割单元格] 粘贴至(选择单个单元格) -> Locked!C1\n"
            "timedbox [Morvel工具箱] 有2个单元格无法写入：\\n单元格或图表受保护\n"
            "form Frm_cell_splittofill shown\n"
            "form Frm_cell_splittofill closed\n"
            "a\t\t\t\nb\t\t\t\n"
            "-\n-\n"
            "8453888\n8453888\n");
}

// Tools that clear comments on a record sheet: the value-class grading clears its two areas, the
// comment manager's range delete (started on another sheet) a range picked there. On a protected
// sheet the host refuses, as it refuses a new comment: the comments stay, the grading writes
// nothing, and each says the refusal; unprotected, they go.
TEST_F(ToolsInHostTest, ToolsClearingCommentsLeaveThoseOfAProtectedSheet) {
  Sql(std::string(qortest::kCreateItemDetailTable));
  Sql("INSERT INTO 项目明细规则 (序号, 分组, 主键, 多行, 按分组) VALUES (40001, '检验', '垫片', 0, 0)");
  Sql("INSERT INTO 录入模板清单 (序号, 模板, 主键) VALUES (1, NULL, '垫片')");
  for (const bool locked : {true, false}) {
    SCOPED_TRACE(locked ? "protected" : "unprotected");
    const fs::path book = MakeWorkbook(locked ? "locked.xlsx" : "open.xlsx", [locked](xl::Workbook& wb) {
      xl::Worksheet& sheet = wb.WorksheetAt(1);
      sheet.SetName("垫片");
      xl::Worksheet& notes = wb.AddWorksheet(nullptr, &sheet);
      notes.SetName("说明");
      notes.Range("A1").AddComment("说明");  // the manager deletes only where its sheet has comments
      sheet.Range("B2:D4").SetValue(vb::Variant(1.0));
      sheet.Range("C2").Interior().SetColor(255);  // 超上偏差
      for (const char* cell : {"F2", "G2", "B6"}) sheet.Range(cell).AddComment(std::string("注") + cell);
      if (locked) sheet.Protect();
      sheet.Activate();
    });
    const std::string seen = Run(
        "open " + book.string() + "\nselect 垫片!B2:D4\n"
        "input 垫片!$H$1\ninput 垫片!$F$2\ninput 垫片!$G$2\n"
        "form frm_Colorcount down Text2 1 5 5; down Text3(0) 1 5 5; down Text3(1) 1 5 5; set Text4(0) 合格; "
        "set Text4(1) 超差; click Command1; click Command2\nclick Button573\n"
        "sheet 说明\ninput 垫片!$B$5:$B$6\n"
        "form Frm_Comment_set click Command2; look Label2(1); click Command3\nclick Button439\n"
        "sheet 垫片\ncomments\ndump 垫片!F2:G4\n");
    EXPECT_NE(seen.find("inputbox [删除批注] 批注单元格区域 -> 垫片!$B$5:$B$6\n"), std::string::npos) << seen;
    EXPECT_NE(seen.find("当前表共1条批注"), std::string::npos) << seen;  // the manager's own sheet
    // The grading and the range delete each say the host's refusal once.
    const std::string refusal = "msgbox [Microsoft Excel] 您试图更改的单元格或图表位于受保护的工作表中。";
    std::size_t said = 0;
    for (std::size_t at = seen.find(refusal); at != std::string::npos; at = seen.find(refusal, at + 1)) ++said;
    EXPECT_EQ(said, locked ? 2u : 0u) << seen;
    EXPECT_EQ(seen.find("msgbox [Morvel"), std::string::npos) << seen;
    if (locked) {
      for (const char* cell : {"F2", "G2", "B6"})
        EXPECT_NE(seen.find(std::string("comment ") + cell + " [Administrator] 注" + cell), std::string::npos) << seen;
      EXPECT_NE(seen.find("\t\n\t\n\t\n"), std::string::npos) << seen;  // no grade written
    } else {
      EXPECT_EQ(seen.find("comment "), std::string::npos) << seen;
      EXPECT_NE(seen.find("\t超差\n合格\t\n合格\t\n"), std::string::npos) << seen;
    }
  }
}

// The blank fill on a record sheet while the record check is on: the blanks of the picked area take
// the text in one change of the area, so the check of a single changed cell does not take them for a
// typed number, however many there are (one alone included).
TEST_F(ToolsInHostTest, BlankFillOnARecordSheetIsOneChangeWithoutNotices) {
  Sql(std::string(qortest::kCreateItemDetailTable));
  for (long item = 1; item <= 2; ++item)
    Sql("INSERT INTO 项目明细规则 (序号, 分组, 主键, 项目, 基准值, 上偏差, 上内控, 下内控, 下偏差, 多行, 按分组, 备注) "
        "VALUES (?, '检验', '垫片', ?, '10', '0.5', '0.3', '-0.3', '-0.5', 0, 0, '数字')",
        {40000 + item, "项目" + std::to_string(item)});
  const fs::path book = MakeWorkbook("check.xlsx", [](xl::Workbook& wb) {
    xl::Worksheet& sheet = wb.WorksheetAt(1);
    sheet.SetName("垫片");
    sheet.Cells(3, 2).Type("10", false);
  });
  // The check's switch is kept in the registry: ticked in the first run, it is on in the second.
  for (const std::string area : {"B3:B4", "B3:B5"}) {
    const std::string seen = Run("open " + book.string() + (area == "B3:B4" ? "\nclick chk55" : "") +
                                 "\nselect 垫片!B3\ninput 垫片!" + area +
                                 "\ninput abc\nclick Button4504\ndump 垫片!B3:B5\nfills 垫片!B3:B5\ntype 垫片!B6 abc\n");
    const std::string filled = area == "B3:B5" ? "10\nabc\nabc\n" : "10\nabc\n\n";
    // Only the typed B6 is checked: the fill shows no notice and leaves no fill.
    EXPECT_EQ(seen.substr(seen.find("10\n")), filled + "-\n-\n-\ntimedbox [提示] 要求录入数字，录入出错\n") << area << seen;
    EXPECT_EQ(seen.find("要求录入数字"), seen.rfind("要求录入数字")) << area << seen;
  }
}

}  // namespace
