// Writing a workbook to .xlsx and reading it back; content types, safe saving, damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/vb/color.h"
#include "platform/xl/files/parts/xlsx_io.h"
#include "platform/xl/files/parts/xlsx_style_map.h"
#include "platform/xl/files/package/xlsx_zip.h"
#include "platform/xl/formula/formula.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/platform/xl/xlsx_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_machine.h"

namespace xl {
namespace {

using xltest::AddSheet;
using xltest::At;

using qortest::FileBytes;

// A workbook with every kind of value, formulas, formats, sizes, merges, comments, protection, view,
// names (one hidden), hidden and very hidden sheets, structure protection and an active sheet
// other than the first.
void BuildRichBook(Workbook& wb) {
  // The order in which the sheets are added matters: the tests reach them by position, with this
  // one first, then Hidden, my data and Secret.
  Worksheet& ws = AddSheet(wb, "数据");
  CellStore& s = ws.Store();
  s.SetValue(1, 1, 1.5);
  // The blank at the end is part of the test: a reader or writer that trims text would lose it.
  s.SetValue(2, 1, "中文文本 with spaces ");
  s.SetValue(7, 1, "控制\x10字符\r\n");  // saved with its control characters escaped
  s.SetValue(3, 1, true);
  s.SetValue(4, 1, vb::Variant::Error(kErrNA));
  s.SetValue(5, 1, vb::Variant::Date(45352.5));
  s.SetValue(6, 1, -42.0);
  // The third argument is the value stored with the formula, given here by hand: 1.5 + 10 is 11.5.
  // The formulas below cover a text, a boolean and an error result as well.
  s.SetFormula(1, 2, "=SUM(A1,10)", 11.5);
  s.SetFormula(2, 2, "=A2&\"!\"", "中文文本 with spaces !");
  s.SetFormula(3, 2, "=A1>1", true);
  s.SetFormula(4, 2, "=1/0", vb::Variant::Error(kErrDiv0));
  // Names a sheet that is added only further down; 14 is twice the 7 put in its A1 there.
  s.SetFormula(5, 2, "='my data'!A1*2", 14.0);

  CellStyle fancy;
  fancy.font.name = "黑体";
  fancy.font.size = 14;
  fancy.font.bold = fancy.font.italic = fancy.font.strikethrough = true;
  fancy.font.underline = xlUnderlineStyleDouble;
  fancy.font.color = 0xFF0000;  // blue
  fancy.fill.pattern = xlSolid;
  fancy.fill.color = 0x00FFFF;  // yellow
  // The edges differ in line, weight and colour, so that an edge written in another's place is
  // noticed.
  fancy.borders[kBorderLeft] = {xlContinuous, xlThin, 0};
  fancy.borders[kBorderTop] = {xlContinuous, xlMedium, 0x0000FF};
  fancy.borders[kBorderRight] = {xlDouble, xlThick, 0};
  fancy.borders[kBorderBottom] = {xlDash, xlThin, 0x00FF00};
  fancy.borders[kBorderDiagDown] = {xlContinuous, xlThin, 0};
  fancy.numberFormat = "0.00%";
  fancy.horizontal = xlCenter;
  fancy.vertical = xlTop;
  fancy.wrapText = true;
  fancy.indent = 0;
  fancy.orientation = 45;
  fancy.locked = false;
  fancy.formulaHidden = true;
  s.SetValue(1, 3, 0.25);
  // Cells hold a handle into the workbook's style table, so a format is interned there before it
  // is set.
  s.SetStyle(1, 3, wb.Styles().Intern(fancy));

  CellStyle dated;
  dated.numberFormat = "yyyy-mm-dd hh:mm";
  s.SetStyle(5, 1, wb.Styles().Intern(dated));
  CellStyle pattern;
  pattern.fill = {14, 0xCCFFCC, 0x0000FF};  // light up-diagonal stripes
  s.SetStyle(2, 3, wb.Styles().Intern(pattern));  // a formatted empty cell

  // The fields are size, hidden and style. Columns 4 and 5 carry -1 in place of a width, and the
  // round trip expects that -1 back unchanged.
  ws.SetColumnInfo(3, {20, false, kDefaultStyle});
  ws.SetColumnInfo(4, {-1, true, kDefaultStyle});
  CellStyle red;
  red.font.color = 0x0000FF;
  ws.SetColumnInfo(5, {-1, false, wb.Styles().Intern(red)});
  s.SetValue(1, 5, "in a red column");
  // The cell is given the column's own handle, so cell and column both carry the red format
  // through the file.
  s.SetStyle(1, 5, ws.GetColumnInfo(5).style);
  ws.SetRowInfo(3, {30, false, kDefaultStyle});
  ws.SetRowInfo(5, {-1, true, kDefaultStyle});
  s.SetValue(6, 4, "合并");
  ws.AddMergedArea(Area{6, 4, 8, 6});
  ws.AddMergedArea(CellArea(10, 10));  // a one-cell merge, which the file keeps too
  ws.SetComment(1, 1, {"备注\n第二行", "张三", true, 144, 72, false, {}, {}});
  ws.SetComment(3, 2, {"hidden note", "", false, 108, 59.25, false, {}, {}});
  SheetProtection prot;
  prot.on = true;
  // Only the hash of the password is kept with the sheet, and the round trip compares hashes.
  prot.passwordHash = PasswordHash("pw");
  prot.options.allowFormattingCells = true;
  prot.options.allowSorting = true;
  ws.SetProtection(prot);
  ws.View().displayGridlines = false;
  ws.View().zoom = 85;
  ws.View().freezePanes = true;
  ws.View().splitRow = 1;
  // B2:C4, an area of several cells, so that a view saved with its active cell alone would not
  // pass.
  ws.View().selection = {Area{2, 2, 4, 3}};
  ws.SetTabColor(0x0000FF);

  Worksheet& hidden = AddSheet(wb, "Hidden");
  hidden.Store().SetValue(1, 1, 7.0);
  hidden.SetVisibleUnchecked(xlSheetHidden);
  Worksheet& other = AddSheet(wb, "my data");
  other.Store().SetValue(1, 1, 7.0);
  AddSheet(wb, "Secret").SetVisibleUnchecked(xlSheetVeryHidden);
  // Counted from 0, so 2 is the third sheet, my data; SheetAt and the tests' At count from 1.
  wb.SetActiveSheetIndex(2);
  wb.SetProtectStructure(true);
  // The fourth field tells whether the name is shown; it is false for Internal, the hidden one.
  wb.Names().push_back({"Total", "=数据!$A$1:$A$3", 0, true, ""});
  wb.Names().push_back({"Local", "=数据!$B$1", 1, true, ""});
  wb.Names().push_back({"Internal", "=数据!$C$1", 0, false, ""});
}

// Fixture for the tests that touch files: each works in the folder of its own temporary machine,
// so the same file name may be used by several tests.
class XlsxIoTest : public ::testing::Test {
 protected:
  // Only builds the path; nothing is created, and the file need not exist.
  std::filesystem::path File(const std::string& name) const { return machine_.Root() / name; }
  qortest::TempMachine machine_;
};

// Writes the rich book, reads it into a fresh workbook and compares the two. The expected side is
// mostly the written book itself, so a new feature added to BuildRichBook still needs a comparison
// here unless it belongs to the cells, lines, names or comments compared as a whole.
TEST_F(XlsxIoTest, ARoundTripKeepsTheWorkbook) {
  Workbook out;
  BuildRichBook(out);
  std::string error;
  ASSERT_TRUE(WriteXlsx(out, File("book.xlsx"), xlOpenXMLWorkbook, error)) << error;
  Workbook in;
  ASSERT_TRUE(ReadXlsx(File("book.xlsx"), in, error)) << error;

  // Fatal, since sheets up to the fourth are read below.
  ASSERT_EQ(in.SheetCount(), 4);
  EXPECT_EQ(in.SheetAt(2).Name(), "Hidden");
  EXPECT_EQ(in.SheetAt(2).Visible(), xlSheetHidden);
  EXPECT_EQ(in.SheetAt(4).Visible(), xlSheetVeryHidden);
  EXPECT_TRUE(in.ProtectStructure());
  EXPECT_EQ(in.ActiveSheet()->Name(), "my data");
  EXPECT_EQ(in.FileFormat(), xlOpenXMLWorkbook);
  // Takes the list by value and sorts the copy, so the workbooks stay as they are and the order in
  // which the file lists its names does not matter. The names differ from each other, so the
  // sorted order is definite.
  auto byName = [](std::vector<DefinedName> names) {
    std::sort(names.begin(), names.end(), [](auto& x, auto& y) { return x.name < y.name; });
    return names;
  };
  EXPECT_EQ(byName(in.Names()), byName(out.Names()));

  const Worksheet& a = At(out, 1);
  const Worksheet& b = At(in, 1);
  // Every cell: value, formula and format.
  std::size_t cells = 0;
  // Walks the written cells and looks each one up in the book read back. This alone would miss
  // cells the reader had added; the comparison of CellCount after the loop catches those.
  a.Store().ForEach([&](const CellEntry& e) {
    ++cells;
    SCOPED_TRACE(ColumnLetters(e.col) + std::to_string(e.row));
    EXPECT_EQ(b.Store().Value(e.row, e.col), e.value);
    const std::string* f = b.Store().Formula(e.row, e.col);
    // No formula is a null pointer on both sides and is compared as an empty text, so a plain
    // value that came back with a formula fails.
    EXPECT_EQ(f ? *f : "", e.formula ? *e.formula : "");
    // Formats are compared by content: each workbook has its own style table, and equal formats
    // may have different handles in them.
    EXPECT_TRUE(b.EffectiveFormat(e.row, e.col) == a.EffectiveFormat(e.row, e.col));
  });
  EXPECT_EQ(b.Store().CellCount(), cells);
  // Rows and columns: size, hidden state and format (the file numbers formats its own way).
  auto sameLines = [&](const auto& want, const auto& got, auto size) {
    // With equal sizes, finding every wanted index below proves that the indexes are the same. A
    // fatal check inside a lambda leaves only the lambda, so the rest of the test still runs.
    ASSERT_EQ(got.size(), want.size());
    for (const auto& [i, info] : want) {
      ASSERT_TRUE(got.count(i)) << i;
      const auto& g = got.at(i);
      // size is a pointer to a member, width for columns and height for rows, which lets one
      // lambda compare both maps.
      EXPECT_EQ(g.*size, info.*size) << i;
      EXPECT_EQ(g.hidden, info.hidden) << i;
      EXPECT_TRUE(b.Styles().Get(g.style) == a.Styles().Get(info.style)) << i;
    }
  };
  sameLines(a.ColumnInfos(), b.ColumnInfos(), &ColumnInfo::width);
  sameLines(a.RowInfos(), b.RowInfos(), &RowInfo::height);
  // D6:F8 and the one-cell merge J10, in the order in which they were added.
  EXPECT_EQ(b.MergedAreas(), (std::vector<Area>{Area{6, 4, 8, 6}, CellArea(10, 10)}));
  EXPECT_EQ(b.CommentMap(), a.CommentMap());
  EXPECT_TRUE(b.Protection().on);
  EXPECT_EQ(b.Protection().passwordHash, a.Protection().passwordHash);
  EXPECT_EQ(b.Protection().options, a.Protection().options);
  EXPECT_EQ(At(in, 3).Store().Value(1, 1), vb::Variant(7.0));
  EXPECT_FALSE(b.View().displayGridlines);
  EXPECT_EQ(b.View().zoom, 85);
  EXPECT_TRUE(b.View().freezePanes);
  EXPECT_EQ(b.View().splitRow, 1);
  EXPECT_EQ(b.View().splitColumn, 0);
  EXPECT_EQ(b.View().selection, a.View().selection);
  EXPECT_EQ(b.TabColor(), 0x0000FF);
}

TEST_F(XlsxIoTest, FormulasWhoseValueIsNotKnownAreSavedWithTheirValue) {
  // A file whose formulas carry no value (as openpyxl writes them) read and saved again: the saved
  // values are those of the formulas, not 0.
  Workbook out;
  CellStore& s = AddSheet(out, "数据").Store();
  s.SetValue(1, 1, 1.5);
  // An empty variant marks the value as not known. The four formulas give a number, a text, a
  // boolean and an error. A3 also builds on A2, itself without a value: 1.5 + 2 is 3.5, and joined
  // with x that is 3.5x.
  s.SetFormula(2, 1, "=SUM(A1,2)", vb::Variant());
  s.SetFormula(3, 1, "=A2&\"x\"", vb::Variant());
  s.SetFormula(4, 1, "=A1>1", vb::Variant());
  s.SetFormula(5, 1, "=1/0", vb::Variant());
  std::string error;
  ASSERT_TRUE(WriteXlsx(out, File("unknown.xlsx"), xlOpenXMLWorkbook, error)) << error;
  Workbook in;
  ASSERT_TRUE(ReadXlsx(File("unknown.xlsx"), in, error)) << error;
  const CellStore& t = At(in, 1).Store();
  EXPECT_EQ(t.Value(2, 1), vb::Variant(3.5));
  EXPECT_EQ(t.Value(3, 1), vb::Variant("3.5x"));
  EXPECT_EQ(t.Value(4, 1), vb::Variant(true));
  EXPECT_EQ(t.Value(5, 1), vb::Variant::Error(kErrDiv0));
  EXPECT_EQ(*t.Formula(3, 1), "=A2&\"x\"");
}

TEST_F(XlsxIoTest, TheFileFormatSetsTheContentType) {
  // All three are saved under the extension .xlsx, so the format read back cannot come from the
  // file's name.
  for (int format : {xlOpenXMLWorkbook, xlOpenXMLWorkbookMacroEnabled, xlOpenXMLTemplate}) {
    Workbook out;
    AddSheet(out, "Sheet1").Store().SetValue(1, 1, "x");
    std::string error;
    auto file = File("kind" + std::to_string(format) + ".xlsx");
    ASSERT_TRUE(WriteXlsx(out, file, format, error)) << error;
    Workbook in;
    ASSERT_TRUE(ReadXlsx(file, in, error)) << error;
    EXPECT_EQ(in.FileFormat(), format);
  }
  Workbook out;
  AddSheet(out, "Sheet1");
  std::string error;
  // A format that is none of the three above makes WriteXlsx return false.
  EXPECT_FALSE(WriteXlsx(out, File("old.xls"), 56, error));
}

TEST_F(XlsxIoTest, AFailedSaveLeavesTheOldFile) {
  Workbook good;
  AddSheet(good, "Sheet1").Store().SetValue(1, 1, "old");
  std::string error;
  ASSERT_TRUE(WriteXlsx(good, File("keep.xlsx"), xlOpenXMLWorkbook, error)) << error;
  // Taken before the failing save, so that the old file can be compared byte for byte afterwards.
  std::string before = FileBytes(File("keep.xlsx"));

  Workbook bad;  // a sheet name the file format refuses
  // The book is built without complaint; the brackets in the name are refused only when it is
  // written.
  AddSheet(bad, "a[b]").Store().SetValue(1, 1, "new");
  EXPECT_FALSE(WriteXlsx(bad, File("keep.xlsx"), xlOpenXMLWorkbook, error));
  EXPECT_FALSE(error.empty());
  // The refused save went to the same path, so equal bytes show that the old file was neither
  // replaced nor cut short.
  EXPECT_EQ(FileBytes(File("keep.xlsx")), before);
  // Nothing is left beside it.
  std::size_t files = 0;
  // Looks at the top folder only and counts regular files, not folders. keep.xlsx is the one
  // expected; a temporary file left by the failed save would make it two.
  for (const auto& e : std::filesystem::directory_iterator(machine_.Root()))
    files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1u);
  // The workbook is sound here and the folder does not exist: this too comes back as false.
  EXPECT_FALSE(WriteXlsx(good, File("no/such/folder/x.xlsx"), xlOpenXMLWorkbook, error));
}

// Each bad file is made from a sound workbook or from plain bytes, and each must give both a
// refusal and a message.
TEST_F(XlsxIoTest, ReadingRefusesWhatIsNoWorkbook) {
  Workbook good;
  AddSheet(good, "Sheet1").Store().SetValue(1, 1, 1.0);
  std::string error;
  ASSERT_TRUE(WriteXlsx(good, File("good.xlsx"), xlOpenXMLWorkbook, error)) << error;
  std::string bytes = FileBytes(File("good.xlsx"));
  // The stream is a temporary that ends with its statement, so the file is flushed and closed
  // before its path is handed on.
  auto write = [&](const std::string& name, const std::string& content) {
    std::ofstream(File(name), std::ios::binary) << content;
    return File(name);
  };
  std::filesystem::path docx = File("doc.xlsx");
  std::filesystem::copy_file(File("good.xlsx"), docx);
  // Only the content type of the main part is changed, to that of a word-processing document. The
  // zip and the other parts stay sound, so the refusal has to come from the type.
  ASSERT_TRUE(xlsx::ReplacePart(docx, "[Content_Types].xml",
                                "<Types xmlns='http://schemas.openxmlformats.org/package/2006/content-types'>"
                                "<Override PartName='/xl/workbook.xml' ContentType="
                                "'application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml'/>"
                                "</Types>",
                                error));
  // An empty sheet part (the replacement of a part by nothing once leaked its buffer).
  std::filesystem::path emptySheet = File("empty-sheet.xlsx");
  // Works on a copy, as with the document above: ReplacePart changes the file it is given, and
  // good.xlsx is the source of both.
  std::filesystem::copy_file(File("good.xlsx"), emptySheet);
  ASSERT_TRUE(xlsx::ReplacePart(emptySheet, "xl/worksheets/sheet1.xml", "", error)) << error;
  std::filesystem::path bad[] = {
      write("truncated.xlsx", bytes.substr(0, bytes.size() / 2)),
      write("text.xlsx", "just some text, no zip\n"),
      write("old.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0')),
      write("empty.xlsx", ""),
      docx,
      emptySheet,
  };
  for (const auto& file : bad) {
    Workbook wb;
    // Cleared for every file, so that the message of an earlier one cannot pass for this one's.
    error.clear();
    EXPECT_FALSE(ReadXlsx(file, wb, error)) << file;
    EXPECT_FALSE(error.empty()) << file;
  }
}

// A package larger than the pieces the reader takes of a file at a time (texts that hardly
// compress), read whole; the same package cut short is refused.
TEST_F(XlsxIoTest, APackageOfManyPiecesIsReadWholeAndACutOneIsRefused) {
  Workbook out;
  Worksheet& ws = AddSheet(out, "Sheet1");
  // A fixed seed, so every run builds the same texts. It must not be 0: the shifts and exclusive
  // ors below would then yield 0 forever.
  std::uint64_t x = 88172645463325252ull;
  auto text = [&] {
    std::string t;
    // Three numbers of up to 20 digits each are joined, and x carries on from one call to the
    // next, so the texts have little in common for deflate to use.
    for (int i = 0; i < 3; ++i) {
      x ^= x << 13, x ^= x >> 7, x ^= x << 17;
      t += std::to_string(x);
    }
    return t;
  };
  constexpr long kRows = 17000;
  std::vector<std::string> texts;
  // emplace_back returns the text it has just stored, so the same text goes into the cell and
  // stays in the list for the comparison below.
  for (long r = 1; r <= kRows; ++r) ws.Store().SetValue(r, 1, texts.emplace_back(text()));
  std::string error;
  ASSERT_TRUE(WriteXlsx(out, File("big.xlsx"), xlOpenXMLWorkbook, error)) << error;
  const std::string bytes = FileBytes(File("big.xlsx"));
  // Checks what the test rests on: if the texts packed better than expected, the file could be too
  // small to be read in many pieces. It also keeps the cut at 300000 bytes inside the file, as 600
  // * 1024 is 614400.
  ASSERT_GT(bytes.size(), 600u * 1024);
  Workbook in;
  ASSERT_TRUE(ReadXlsx(File("big.xlsx"), in, error)) << error;
  // Samples the first row, two in between and the last. Rows count from 1 and the list from 0,
  // hence r - 1.
  for (long r : {1L, 4321L, 9999L, kRows})
    EXPECT_EQ(At(in, 1).Store().Value(r, 1), vb::Variant(texts[static_cast<std::size_t>(r - 1)])) << r;
  // The first cut takes the last 30 bytes, and with them the zip's end record, which is 22 bytes
  // long when it has no comment. The other two end the file much earlier, near its middle and at a
  // fixed length.
  for (std::size_t cut : {bytes.size() - 30, bytes.size() / 2 + 7, std::size_t{300000}}) {
    std::ofstream(File("cut.xlsx"), std::ios::binary | std::ios::trunc) << bytes.substr(0, cut);
    Workbook damaged;
    EXPECT_FALSE(ReadXlsx(File("cut.xlsx"), damaged, error)) << cut;
  }
}

// Parts other writers produce: shared formulas, inline and rich strings, cached errors, cells
// without references, ISO dates, theme colours with tints, palette colours and built-in date formats.
TEST(XlsxStyleMapTest, DateFormatsAreToldByTheirCodes) {
  // The false cases include letters that look like date codes but are not: the d of [Red] stands
  // in a colour and the d in quotes is literal text. Brackets alone do not settle it, though,
  // since [h]:mm:ss counts hours and is a date format.
  struct Case {
    const char* code;
    bool date;
  } cases[] = {
      {"General", false},        {"0.00%", false},          {"0.00E+00", false},
      {"[Red]#,##0.00", false},  {"\"d\"0", false},        {"#,##0;[Red]-#,##0", false},
      {"yyyy/m/d", true},        {"[$-804]yyyy\"年\"m\"月\"", true}, {"h:mm AM/PM", true},
      {"[h]:mm:ss", true},       {"mm:ss.0", true},         {"d-mmm-yy", true},
  };
  for (const Case& c : cases) EXPECT_EQ(xlsx::IsDateFormat(c.code), c.date) << c.code;
}

TEST(XlsxStyleMapTest, IndexedColoursAreTheLegacyPalette) {
  // Entries 0 to 7 hold the same colours as 8 to 15, which the pairs 0 and 8 (black) and 2 and 10
  // (red) show.
  const std::pair<int, long> cases[] = {
      {0, vb::RGB(0, 0, 0)},     {2, vb::RGB(255, 0, 0)},       {7, vb::RGB(0, 255, 255)},
      {8, vb::RGB(0, 0, 0)},     {10, vb::RGB(255, 0, 0)},      {22, vb::RGB(192, 192, 192)},
      {24, vb::RGB(153, 153, 255)}, {40, vb::RGB(0, 204, 255)}, {63, vb::RGB(51, 51, 51)},
      {65, vb::RGB(255, 255, 255)},  // the system's window colour
  };
  for (const auto& [index, expected] : cases) {
    // Set to -1, which is no colour, so that an entry reported as found but never filled in fails
    // the comparison.
    long color = -1;
    ASSERT_TRUE(xlsx::IndexedColor(index, {}, color)) << index;
    EXPECT_EQ(color, expected) << index;
  }
  long color = -1;
  // An index below the table is refused, and so is 64, although 65 just after it has a colour: a
  // plain test against an upper bound would not do.
  EXPECT_FALSE(xlsx::IndexedColor(-1, {}, color));
  EXPECT_FALSE(xlsx::IndexedColor(64, {}, color));
}

TEST_F(XlsxIoTest, TextsAndLongSheetsComeBackAsTheyWere) {
  Workbook out;
  // The sheet is made on the workbook's own style table, so its style handles mean the same in
  // both. AppendSheet shares the pointer, and the sheet is filled through ws after it has joined
  // the workbook.
  auto ws = std::make_shared<Worksheet>(out.StyleTablePtr());
  ws->SetNameUnchecked("Sheet1");
  out.AppendSheet(ws);
  // Texts a part cannot hold as they are, texts that look like its escapes, blanks at the ends.
  const std::vector<std::string> texts = {"a\rb\x13" "c", "_x0041_ stays", "_x005F_", " lead and trail ",
                                          "<&>\"'", "两行\n文本", "\t"};
  // One text to a row in column A, from row 1; the reading loop below uses the same offset.
  for (std::size_t i = 0; i < texts.size(); ++i) ws->Store().SetValue(static_cast<long>(i) + 1, 1, texts[i]);
  // Numbers that need all 17 digits to come back exactly.
  const double sum = 0.1 + 0.2, third = 1.0 / 3;
  ws->Store().SetValue(1, 4, sum);
  ws->Store().SetValue(2, 4, third);
  // Rows enough to be written and read in many pieces, with gaps, formulas and a custom height.
  constexpr long kRows = 30000;
  // Fills rows 20, 23, 26 and so on up to 29999, two empty rows after each. Eighths and quarters
  // are exact in binary, so these values do not depend on rounding.
  for (long r = 20; r <= kRows; r += 3) {
    ws->Store().SetValue(r, 2, static_cast<double>(r) / 8);
    ws->Store().SetFormula(r, 3, "=B" + std::to_string(r) + "*2", vb::Variant(static_cast<double>(r) / 4));
  }
  RowInfo tall;
  tall.height = 30;
  // Row 25000 is not one the loop fills (24980 is no multiple of 3), so its height must be saved
  // for a row without cells.
  ws->SetRowInfo(25000, tall);
  std::string error;
  ASSERT_TRUE(WriteXlsx(out, File("texts.xlsx"), xlOpenXMLWorkbook, error)) << error;
  Workbook in;
  ASSERT_TRUE(ReadXlsx(File("texts.xlsx"), in, error)) << error;
  const Worksheet& b = At(in, 1);
  for (std::size_t i = 0; i < texts.size(); ++i)
    EXPECT_EQ(b.Store().Value(static_cast<long>(i) + 1, 1), vb::Variant(texts[i])) << i;
  EXPECT_EQ(b.Store().Value(1, 4), vb::Variant(sum));
  EXPECT_EQ(b.Store().Value(2, 4), vb::Variant(third));
  // Equal counts show that no cells were made up for the gaps.
  EXPECT_EQ(b.Store().CellCount(), ws->Store().CellCount());
  EXPECT_EQ(b.Store().Value(29999, 2), vb::Variant(29999.0 / 8));
  EXPECT_EQ(*b.Store().Formula(29999, 3), "=B29999*2");
  EXPECT_EQ(b.Store().Value(29999, 3), vb::Variant(29999.0 / 4));
  EXPECT_EQ(b.RowHeightOf(25000), 30);
  // The row just before the last filled one lies in a gap and must stay without a cell.
  EXPECT_FALSE(b.Store().HasCell(29998, 2));
}

TEST_F(XlsxIoTest, ReadsSharedFormulasAndForeignCellKinds) {
  Workbook out;
  // The layer writes a sound package first; then the sheet and the styles are replaced by hand, so
  // the remaining parts are known to fit.
  AddSheet(out, "Sheet1");
  std::string error;
  ASSERT_TRUE(WriteXlsx(out, File("foreign.xlsx"), xlOpenXMLWorkbook, error)) << error;
  // B1 and D1 hold the text of a shared formula, and the cells below name it only by its si
  // number. The s numbers of the cells count into the cellXfs list put in further down.
  ASSERT_TRUE(xlsx::ReplacePart(
      File("foreign.xlsx"), "xl/worksheets/sheet1.xml",
      R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="1"><c r="A1" s="1"><v>1</v></c><c r="B1"><f t="shared" ref="B1:B3" si="0">A1*2+$A$1</f><v>3</v></c><c r="D1"><f t="shared" ref="D1:D2" si="1">LOOKUP(A1,{1,5},{"低","高"})&amp;SUM(T[V],Jan:Mar!A1)</f></c></row>
<row r="2"><c r="A2"><v>2</v></c><c r="B2"><f t="shared" si="0"/><v>5</v></c><c r="D2"><f t="shared" si="1"/></c></row>
<row r="3"><c r="A3" t="inlineStr"><is><t xml:space="preserve"> 行内 </t></is></c><c r="B3"><f t="shared" si="0"/><v>7</v></c><c r="C3" t="inlineStr"><is><t>a_x000D_b_x0013_c_x005F_x0041_</t></is></c></row>
<row r="4"><c r="A4" t="inlineStr"><is><r><t>富</t></r><r><rPr><b/></rPr><t>文本</t></r></is></c>
<c r="B4" t="e"><f>1/0</f><v>#DIV/0!</v></c><c t="b"><v>1</v></c></row>
<row r="5"><c r="A5" s="2"><v>45352</v></c><c r="B5" s="3"><v>45352.75</v></c><c r="C5" t="d"><v>2024-03-01T18:00:00</v></c></row>
</sheetData></worksheet>)",
      error));
  // Theme colours with a tint, legacy palette colours, built-in date formats.
  ASSERT_TRUE(xlsx::ReplacePart(
      File("foreign.xlsx"), "xl/styles.xml",
      R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<fonts count="2"><font><sz val="11"/><name val="宋体"/></font><font><sz val="11"/><color indexed="10"/><name val="宋体"/></font></fonts>
<fills count="3"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill>
<fill><patternFill patternType="solid"><fgColor theme="4" tint="0.3999755851924192"/><bgColor indexed="64"/></patternFill></fill></fills>
<borders count="1"><border/></borders>
<cellXfs count="4"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/><xf numFmtId="0" fontId="1" fillId="2" borderId="0"/>
<xf numFmtId="14" fontId="0" fillId="0" borderId="0"/><xf numFmtId="22" fontId="0" fillId="0" borderId="0"/></cellXfs>
</styleSheet>)",
      error));
  // Read only after both parts are in place, since the cells name formats that exist only in the
  // replaced styles.
  Workbook in;
  ASSERT_TRUE(ReadXlsx(File("foreign.xlsx"), in, error)) << error;
  const CellStore& s = At(in, 1).Store();
  // One row below B1 the relative A1 becomes A2, while $A$1 stays as it is.
  EXPECT_EQ(*s.Formula(2, 2), "=A2*2+$A$1");
  EXPECT_EQ(*s.Formula(3, 2), "=A3*2+$A$1");
  // Array constants, table references and runs of sheets are read, and only the references move.
  EXPECT_EQ(*s.Formula(2, 4), "=LOOKUP(A2,{1,5},{\"低\",\"高\"})&SUM(T[V],Jan:Mar!A2)");
  // A3 holds a text that is no number, so 7 cannot come from working out A3*2+$A$1: it is the
  // value stored in the file.
  EXPECT_EQ(s.Value(3, 2), vb::Variant(7.0));
  EXPECT_EQ(s.Value(3, 1), vb::Variant(" 行内 "));
  // _x000D_ becomes a carriage return and _x0013_ the character 13 hex. _x005F_ is an escaped
  // underscore, so what follows it stays the literal _x0041_ and does not turn into A. The literal
  // is split before c because C++ would otherwise read the c as part of the hex escape.
  EXPECT_EQ(s.Value(3, 3), vb::Variant("a\rb\x13" "c_x0041_"));  // escaped characters
  // The runs of a rich text are joined into one plain text.
  EXPECT_EQ(s.Value(4, 1), vb::Variant("富文本"));
  EXPECT_EQ(s.Value(4, 2), vb::Variant::Error(kErrDiv0));
  EXPECT_EQ(s.Value(4, 3), vb::Variant(true));  // a cell without r follows its neighbour
  // A1 has s="1", the second xf, which names the red font and the tinted fill.
  const CellStyle& tinted = in.Styles().Get(s.Style(1, 1));
  EXPECT_EQ(tinted.fill.pattern, xlSolid);
  EXPECT_EQ(tinted.fill.color, 0xD7B395);  // accent 1 (4F81BD) 40 % lighter: 95B3D7
  EXPECT_EQ(tinted.font.color, 0x0000FF);  // palette entry 10: red
  // The file stores plain numbers in A5 and B5; only their formats, 14 and 22, make them dates. C5
  // has no format and is a date by its cell type, with 18:00 as 18/24 = 0.75 of a day.
  EXPECT_EQ(s.Value(5, 1), vb::Variant::Date(45352));
  EXPECT_EQ(s.Value(5, 2), vb::Variant::Date(45352.75));
  EXPECT_EQ(s.Value(5, 3), vb::Variant::Date(45352.75));
  // The styles part gives no code for format 14, so this text is supplied by the reader.
  EXPECT_EQ(in.Styles().Get(s.Style(5, 1)).numberFormat, "yyyy/m/d");
}

}  // namespace
}  // namespace xl
