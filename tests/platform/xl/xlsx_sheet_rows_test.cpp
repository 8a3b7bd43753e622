// The rows of a sheet read two ways: the plain ones straight into the cells, and every one as
// events. Both ways give the sheet the same cells, rows and refusals, whatever the rows hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/xl/files/parts/xlsx_read.h"
#include "tests/support/sheet_rows_read.h"

namespace {

using qortest::ReadSheetPartAs;
using xl::xlsx::RowReading;

// Wraps handwritten rows in a complete sheet part and reads that part once per RowReading. The
// first two tests compare the text that ReadSheetPartAs gives for the two ways, which is either a
// listing of the sheet's content or a line starting with "refused: ". Since two readings could
// agree and both be wrong, they also look for a known line in the direct one. The last test goes
// below that helper to ReadSheetPart, because it needs the row storage itself and its capacity.
std::string Part(const std::string& rows) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
         "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\">"
         "<sheetFormatPr defaultRowHeight=\"15\"/><sheetData>" +
         rows + "</sheetData><pageMargins left=\"0.7\"/></worksheet>";
}

// One set of rows for the comparison. The text in what names the case in a failure message, and an
// empty holds switches the check from a content line to a refusal.
struct Case {
  const char* what;
  std::string rows;
  const char* holds;  // a line the sheet's content holds ("" where the sheet is refused)
};

TEST(SheetRowsTest, PlainRowsFillTheSheetAsTheirEventsDo) {
  // A content line begins with row and column, and its style is the model's id, not the file's
  // index: B1 with s="1" is listed as "1,2 type 3 style 3". The awkward cases pin down a choice. A
  // cell with rr="D1" has no reference, so after B1 it lands in column 3. Of two values in A4, 4
  // and 5, the first one stays. A7 listed after C7 still goes to column 1.
  const std::vector<Case> cases = {
      {"numbers, a date format, formats outside the table, blanks with a format",
       "<row r=\"1\" spans=\"1:5\" x14ac:dyDescent=\"0.25\"><c r=\"A1\"><v>1.5</v></c><c r=\"B1\" s=\"1\"><v>45000.5</v></c>"
       "<c r=\"C1\" s=\"9\"><v>-2e-3</v></c><c r=\"D1\" s=\"2\"/><c r=\"E1\" s=\"0\"/></row>",
       "1,2 type 3 style 3 45000.5"},
      {"numbers the fast way refuses: blanks ahead, a plus, hexadecimal, none at all",
       "<row r=\"1\"><c r=\"A1\"><v> 12</v></c><c r=\"B1\"><v>+3</v></c><c r=\"C1\"><v>0x1A</v></c><c r=\"D1\"><v>x</v></c>"
       "<c r=\"E1\"><v></v></c><c r=\"F1\"><v/></c></row>",
       "1,1 type 1 style 0 12"},
      {"shared strings, with runs, escapes, outside the table, without an index",
       "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>2</v></c><c r=\"C1\" t=\"s\"><v>7</v></c>"
       "<c r=\"D1\" t=\"s\"><v>1</v></c><c r=\"E1\" t=\"s\"/><c r=\"F1\" t=\"s\" s=\"1\"><v></v></c></row>",
       "1,2 type 5 style 0 '粗体' run 0+1 bold"},
      {"inline strings: entities, line ends, escapes, preserved blanks, empty ones",
       "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t xml:space=\"preserve\"> a&amp;b\r\nc&#x4E2D; </t></is></c>"
       "<c r=\"B1\" t=\"inlineStr\"><is><t>_x0041__x000D_</t></is></c><c r=\"C1\" t=\"inlineStr\"><is/></c>"
       "<c r=\"D1\" t=\"inlineStr\"><is>\r\n <t/> </is></c><c r=\"E1\" t=\"inlineStr\" s=\"2\"></c>"
       "<c r=\"F1\" t=\"inlineStr\"><is></is></c></row>",
       "1,1 type 5 style 0 ' a&b\nc中 '"},
      {"other types: booleans, errors, ISO dates, formula texts, an inline string in a cell of another type",
       "<row r=\"1\"><c r=\"A1\" t=\"b\"><v>1</v></c><c r=\"B1\" t=\"b\"><v>true</v></c><c r=\"C1\" t=\"e\"><v>#N/A</v></c>"
       "<c r=\"D1\" t=\"e\"><v>#WHAT</v></c><c r=\"E1\" t=\"d\"><v>2024-03-01T12:30:00</v></c><c r=\"F1\" t=\"d\"><v>10:10</v></c>"
       "<c r=\"G1\" t=\"str\"><v>text</v></c><c r=\"H1\" t=\"n\"><is><t>x</t></is><v>4</v></c>"
       "<c r=\"I1\" t=\"str\"><is><t>y</t></is><v>z</v></c></row>",
       "1,9 type 5 style 0 'z'"},
      {"cells and rows without references, out of the sheet, in the wrong row, out of order",
       "<row><c><v>1</v></c><c><v>2</v></c><c r=\"E1\"><v>5</v></c><c><v>6</v></c></row><row><c r=\"A9\"><v>9</v></c>"
       "<c r=\"XFE2\"><v>0</v></c><c r=\"B2\"><v>3</v></c></row><row r=\"0\"><c r=\"A0\"><v>1</v></c></row>"
       "<row r=\"1048577\"><c><v>1</v></c></row><row r=\"7\"><c r=\"C7\"><v>7</v></c><c r=\"A7\"><v>8</v></c></row>"
       "<row r=\"5\"><c r=\"a5\"><v>1</v></c></row><row r=\"1048576\"><c r=\"XFD1048576\"><v>4</v></c></row>",
       "7,1 type 1 style 0 8"},
      {"row heights, hidden and grouped rows, row formats",
       "<row r=\"1\" ht=\"20\" customHeight=\"1\"/><row r=\"2\" ht=\"15\"/><row r=\"3\" ht=\"30.75\" hidden=\"true\" "
       "outlineLevel=\"2\" collapsed=\"1\"/><row r=\"4\" s=\"1\" customFormat=\"1\" thickTop=\"1\" thickBot=\"0\" ph=\"1\"/>"
       "<row r=\"5\" s=\"2\"><c r=\"A5\"><v>1</v></c></row><row r=\"6\" ht=\"-1\" hidden=\"0\" outlineLevel=\"x\"/>",
       "row 3 height 30.75 fitted 30.75 hidden 1 style 0 level 2"},
      {"blanks everywhere blanks may stand, either quote, blanks around =",
       "\r\n <row  r = '1'\t>\r\n <c  t = 's'\n r=\"A1\" ><v >0</v ></c >\n<c r='B1'>\t<v>2</v>\r\n</c></row >\r\n",
       "1,1 type 5 style 0 '共享'"},
      {"rows with what a plain row does not hold: formulas, runs, other elements and attributes, twice a value",
       "<row r=\"1\"><c r=\"A1\"><f>1+1</f><v>2</v></c></row><row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><r><rPr><b/></rPr>"
       "<t>粗</t></r><r><t>体</t></r></is></c></row><row r=\"3\"><c r=\"A3\" vm=\"1\" x=\"1\"><v>3</v></c></row>"
       "<row r=\"4\"><c r=\"A4\"><v>4</v><v>5</v></c><c r=\"B4\" t=\"inlineStr\"><is><t>a</t><t>b</t></is><is><t>c</t></is></c>"
       "</row><row r=\"5\"><c r=\"A5\"><v>5</v><extLst/></c>text<c r=\"B5\" t=\"inlineStr\"><is>x<t>y</t></is></c></row>"
       "<row r=\"6\"><c r=\"A6\" t=\"inlineStr\"><is><t>a</t><rPh sb=\"0\" eb=\"1\"><t>b</t></rPh></is></c></row>"
       "<row r=\"7\"><c r=\"A7\"><f t=\"array\" ref=\"A7:A8\">1</f><v>1</v></c><c r=\"B7\" cm=\"1\"><f t=\"array\" ref=\"B7\">"
       "2</f></c></row><row r=\"8\"><x:c r=\"A8\"><v>1</v></x:c><c r=\"B8\"><![CDATA[1]]><v>2</v></c><!-- a note --></row>",
       "4,1 type 1 style 0 4"},
      {"names that only begin as the plain ones do",
       "<row r=\"1\"><cell/><c r=\"A1\"><vv/><v>1</v></c><c r=\"B1\" t=\"inlineStr\"><is><tt>x</tt><t>y</t></is></c>"
       "<c r=\"C1\" t=\"inlineStr\"><iss/><is><t>z</t></is></c></row><rows/><row r=\"2\"><c r=\"A2\"><v>2</v></c></row>",
       "2,1 type 1 style 0 2"},
      {"attributes whose names begin with a known one, each alone on its cell or row",
       "<row r=\"1\"><c r=\"A1\" sx=\"1\"><v>1</v></c><c r=\"B1\" tx=\"s\"><v>0</v></c><c rr=\"D1\"><v>3</v></c>"
       "<c r=\"E1\" sx=\"2\" tx=\"b\"><v>0</v></c></row><row r=\"2\" htx=\"30\"><c r=\"A2\"><v>2</v></c></row>"
       "<row rx=\"9\" sx=\"1\" hiddenx=\"1\" outlineLevelx=\"2\"><c cmx=\"1\"><v>3</v></c></row>",
       "1,3 type 1 style 0 3"},
      // Rows the parser refuses refuse the sheet either way.
      {"an attribute twice", "<row r=\"1\"><c r=\"A1\" r=\"B1\"><v>1</v></c></row>", ""},
      {"a row attribute twice", "<row r=\"1\" ht=\"2\" ht=\"3\"/>", ""},
      {"mismatched end tags", "<row r=\"1\"><c r=\"A1\"><v>1</c></v></row>", ""},
      {"an undefined entity", "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a&nbsp;</t></is></c></row>", ""},
      {"a control character", "<row r=\"1\"><c r=\"A1\"><v>1\x01</v></c></row>", ""},
      {"no UTF-8", "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>\xC3\x28</t></is></c></row>", ""},
      {"attributes run together", "<row r=\"1\"><c r=\"A1\"s=\"1\"><v>1</v></c></row>", ""},
      {"]]> in a value", "<row r=\"1\"><c r=\"A1\"><v>1]]></v></c></row>", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string part = Part(c.rows);
    const std::string direct = ReadSheetPartAs(part, RowReading::kDirect);
    // For refused sheets this compares the messages too, so both ways must refuse with the same
    // words.
    EXPECT_EQ(direct, ReadSheetPartAs(part, RowReading::kEvents));
    // The added line break ties the match to the end of the line: a cell holding 12 is not
    // satisfied by one holding 123. In the other branch, checking the direct text is enough, as
    // the comparison above has already set it against the events.
    if (*c.holds) EXPECT_NE(direct.find(std::string(c.holds) + "\n"), std::string::npos) << direct;
    else EXPECT_TRUE(direct.starts_with("refused: ")) << direct;
  }
}

// A sheet of many rows arrives in many pieces, which cut rows anywhere; the plain rows among the
// others fill it as their events do.
TEST(SheetRowsTest, ALargeSheetOfMixedRowsFillsAlikeBothWays) {
  // The rows come to roughly 3 MB of XML, so that the part is far larger than one piece of input.
  std::string rows;
  for (int r = 1; r <= 20000; ++r) {
    const std::string n = std::to_string(r);
    // The format index runs through 0, 1 and 2, and to_string writes six decimals, so row 1 holds
    // 0.250000. The &lt; makes the inline text need decoding on every row.
    rows += "<row r=\"" + n + "\" spans=\"1:4\"><c r=\"A" + n + "\" s=\"" + std::to_string(r % 3) + "\"><v>" +
            std::to_string(r * 0.25) + "</v></c><c r=\"B" + n + "\" t=\"inlineStr\"><is><t>文本&lt;" + n + "</t></is></c>";
    // A formula is something a plain row does not hold, so rows 100, 200 and so on, 200 in all,
    // interrupt the plain ones and make the direct reading change over and back.
    if (r % 100 == 0) rows += "<c r=\"C" + n + "\"><f>B" + n + "</f><v>1</v></c>";
    rows += "<c r=\"D" + n + "\" t=\"s\"><v>" + std::to_string(r % 4) + "</v></c></row>";
  }
  const std::string part = Part(rows);
  const std::string direct = ReadSheetPartAs(part, RowReading::kDirect);
  EXPECT_EQ(direct, ReadSheetPartAs(part, RowReading::kEvents));
  // Row 20000 is the last one and, being a multiple of 100, also holds a formula. Finding its text
  // shows that the reading got to the end and that the entity became a single character.
  EXPECT_NE(direct.find("20000,2 type 5 style 0 '文本<20000'\n"), std::string::npos);
}

// A row keeps room for the cells it holds, not for every cell it lists: rows of 16,384 listed
// cells without a value (bare, of the default format, of a format that is the default) hold a few
// cells each and keep room for those alone.
TEST(SheetRowsTest, ARowKeepsRoomForTheCellsItHoldsNotForThoseItLists) {
  std::string rows;
  // One form for each of the three rows, picked below by r - 1. The third names format 2, which
  // differs from 0 in the file but maps to the same default style.
  const char* listed[] = {"<c/>", "<c s=\"0\"/>", "<c s=\"2\"/>"};
  for (int r = 1; r <= 3; ++r) {
    // These are the two cells a row must hold: one for its value, the other without a value but
    // with a format that is not the default.
    rows += "<row r=\"" + std::to_string(r) + "\"><c><v>1</v></c><c s=\"1\"/>";
    // The remaining columns, from 3 to the last, are listed but leave nothing to store.
    for (int i = 3; i <= xl::kMaxColumns; ++i) rows += listed[r - 1];
    rows += "</row>";
  }
  const std::string archive = qortest::ZipArchive({qortest::StoredEntry("sheet.xml", Part(rows))});
  for (RowReading reading : {RowReading::kDirect, RowReading::kEvents}) {
    // A fresh package and sheet for each reading keep the first pass from leaving cells or
    // capacity behind for the second.
    xl::xlsx::ZipPackage zip;
    std::string error;
    ASSERT_TRUE(zip.OpenBytes(archive, error)) << error;
    xl::xlsx::ReadStyles styles;
    // The position is the s index in the file and the entry is the model's style: s="1" becomes
    // style 3, while 0 and 2 both become the default. The dateXf flags below run parallel to it
    // and need an entry for the same three formats.
    styles.ids = {xl::kDefaultStyle, 3, xl::kDefaultStyle};
    styles.dateXf = {false, false, false};
    styles.colors.theme = xl::xlsx::ReadThemeColors("");
    xl::Worksheet sheet;
    // An empty shared string table will do, as none of these cells has the type "s".
    ASSERT_TRUE(xl::xlsx::ReadSheetPart(zip, "sheet.xml", xl::xlsx::SharedStrings(), styles, sheet, error, nullptr, reading))
        << error;
    // The count is asserted first, since the loop below would pass without checking anything on a
    // sheet with no rows.
    ASSERT_EQ(sheet.Store().Rows().size(), 3u);
    for (const xl::CellRow& row : sheet.Store().Rows()) {
      EXPECT_EQ(row.Size(), 2u) << row.Row();
      // Size alone would not notice room set aside for the listed cells. A row that reserved by
      // what it lists would show a capacity of 16,384 here, with the same size of 2.
      EXPECT_EQ(row.Capacity(), 2u) << row.Row();
    }
  }
}

}  // namespace
