// The sheet-data scanner against the general parser: the same worksheet parts, awkward ones
// above all, read both ways give the handler the same events (and fail alike), however the part
// is cut into pieces; the rows the scanner does not expect go to the parser.
#include <gtest/gtest.h>

#include <string>

#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "platform/xl/files/parts/xlsx_io.h"
#include "platform/xl/files/read/xlsx_sheet_scanner.h"
#include "platform/xl/files/package/xlsx_zip.h"
#include "platform/xl/files/package/xlsx_xml_stream.h"
#include "tests/platform/xl/xlsx_test_support.h"
#include "tests/support/xml_event_log.h"

namespace {

using qortest::ReadPartIntoLog;
using qortest::XmlEventLog;
using xl::xlsx::SheetPartStream;
using xl::xlsx::XmlStream;

// Builds worksheet parts as strings, reads them once with XmlStream and again with
// SheetPartStream, and compares the two results and event logs. A table of small parts is read
// whole and in pieces of 1, 7 and 64 bytes, and a count of scanned rows tells whether the scanner
// did the work or left it to the parser. A generated sheet of 3000 rows then repeats the
// comparison at length, first well formed and then with one wrong end tag. The last test puts rows
// into a written workbook and checks the cells ReadXlsx gives.
const std::string kRoot =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\">"
    "<dimension ref=\"A1:C9\"/><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>";

// kRoot stops just before sheetData, so a case that needs another head or another sheetData tag
// puts its string together itself. The default tail places an element after the rows, so the logs
// also show how reading goes on once sheetData has ended.
std::string Part(const std::string& rows, const std::string& tail = "<pageMargins left=\"0.7\"/>") {
  return kRoot + "<sheetData>" + rows + "</sheetData>" + tail + "</worksheet>";
}

struct Case {
  const char* what;
  std::string part;
  // Checked only when the part is given in one piece. It does not say that the part reads well:
  // the part cut after its rows has true here, though its worksheet element is never closed.
  bool scanned;  // the scanner reads at least the first row
};

// A new case needs no list of expected events, since the general parser's log is the expectation;
// only scanned has to be worked out by hand. In the literals a hex escape takes up every hex digit
// after it, so the next character must not be one.
std::vector<Case> Cases() {
  // With their enclosing element these columns come to 14197 bytes, so in pieces of 64 bytes more
  // than 200 pieces pass before sheetData begins.
  std::string columns = "<cols>";
  for (int c = 1; c <= 400; ++c) columns += "<col min=\"" + std::to_string(c) + "\" max=\"" + std::to_string(c) + "\" width=\"9\"/>";
  columns += "</cols>";
  // CDATA, a comment or stray text after a plain first row leaves scanned true. An undeclared
  // prefix inside a row is true as well, while a declared prefix for the spreadsheet namespace
  // makes it false. The refused bytes fail for different reasons: C3 needs a continuation byte and
  // 28 is none, ED A0 80 would be the surrogate U+D800, and EF BF BF is well-formed UTF-8 for
  // U+FFFF, which XML excludes.
  return {
      {"a long head before the rows",
       kRoot + columns + "<sheetData ><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData></worksheet>", true},
      {"plain cells", Part("<row r=\"1\" spans=\"1:3\" x14ac:dyDescent=\"0.25\"><c r=\"A1\"><v>1.5</v></c>"
                           "<c r=\"B1\" t=\"s\"><v>0</v></c><c r=\"C1\" s=\"1\"/></row>"), true},
      {"entities and character references",
       Part("<row r=\"1\"><c r=\"A1\" t=\"str\"><f>IF(B1&lt;&gt;\"\",B1&amp;\"&apos;&quot;\",0)</f>"
            "<v>&#20013;&#x6587;&#x1F600;&#13;&#9;x</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>a&amp;b &gt; c</t></is></c></row>"),
       true},
      {"attributes in any order, either quote, blanks around =",
       Part("<row  spans = '1:2'\tr='1' ><c  t = 's'\n r=\"B1\"  s='0' ><v>1</v></c ></row >"), true},
      {"blanks and line ends: CR LF, a lone CR, tabs, in texts and attribute values",
       Part("\r\n  <row r=\"1\">\r\n\t<c r=\"A1\" t=\"inlineStr\"><is><t xml:space=\"preserve\"> a\r\nb\rc\t</t></is></c>\r\n"
            "<c r=\"B1\" t=\"str\" cm=\"x\r\ny\tz\"><f>1</f><v>a\r</v></c></row>\r\n<row r=\"2\"/>\n"),
       true},
      {"self-closing rows and cells, rows and cells without references",
       Part("<row r=\"1\"/><row><c/><c><v>2</v></c><c s=\"1\"/></row><row r=\"4\"></row><row r=\"5\"><c r=\"E5\"/></row>"), true},
      {"formulas: shared, array, with texts",
       Part("<row r=\"1\"><c r=\"A1\"><f t=\"shared\" ref=\"A1:A3\" si=\"0\">B1*2</f><v>4</v></c></row>"
            "<row r=\"2\"><c r=\"A2\"><f t=\"shared\" si=\"0\"/><v>6</v></c><c r=\"B2\"><f t=\"array\" ref=\"B2\">SUM(\"]]\")</f></c></row>"),
       true},
      {"inline rich text with runs and phonetic runs",
       Part("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><r><rPr><b/><sz val=\"12\"/><color rgb=\"FFFF0000\"/>"
            "<rFont val=\"宋体\"/></rPr><t xml:space=\"preserve\"> 红 </t></r><r><t>字</t></r>"
            "<rPh sb=\"0\" eb=\"1\"><t>ホン</t></rPh><phoneticPr fontId=\"1\"/></is></c></row>"),
       true},
      {"prefixed names inside a row", Part("<row r=\"1\"><x:c r=\"A1\"><x:v>1</x:v></x:c><c r=\"B1\"><v>2</v></c></row>"), true},
      {"UTF-8 of every length", Part("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>é中😀\u00a0</t></is></c></row>"), true},
      {"CDATA in a later row",
       Part("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"2\"><c r=\"A2\"><v><![CDATA[12]]></v></c></row>"
            "<row r=\"3\"><c r=\"A3\"><v>3</v></c></row>"),
       true},
      {"comments and processing instructions",
       Part("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><!-- a note --><row r=\"2\"><c r=\"A2\"><?pi x?><v>2</v></c></row>"), true},
      {"text between rows", Part("<row r=\"1\"/>stray<row r=\"2\"><c r=\"A2\"><v>2</v></c></row>"), true},
      {"a start tag of sheetData in a comment before the real one",
       kRoot + "<!-- <sheetData> --><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData></worksheet>", true},
      {"no rows", Part(""), false},
      {"empty sheetData", kRoot + "<sheetData/><pageMargins left=\"0.7\"/></worksheet>", false},
      {"a byte-order mark", "\xEF\xBB\xBF" + Part("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"), true},
      {"another encoding",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\">"
       "<is><t>caf\xE9</t></is></c></row></sheetData></worksheet>",
       false},
      {"a document type that gives cells attributes",
       "<?xml version=\"1.0\"?><!DOCTYPE worksheet [<!ATTLIST c t CDATA \"str\">]><worksheet><sheetData>"
       "<row r=\"1\"><c r=\"A1\"><v>x</v></c></row></sheetData></worksheet>",
       false},
      {"a namespace prefix on every element",
       "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><x:sheetData><x:row r=\"1\">"
       "<x:c r=\"A1\"><x:v>1</x:v></x:c></x:row></x:sheetData></x:worksheet>",
       false},
      {"a prefix of the spreadsheet namespace declared beside the default one",
       "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
       "xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData><row r=\"1\">"
       "<x:c r=\"A1\"><x:v>1</x:v></x:c></row></sheetData></worksheet>",
       false},
      {"a prefix of the spreadsheet namespace declared inside a row",
       Part("<row r=\"1\" xmlns:y=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><y:c r=\"A1\">"
            "<y:v>1</y:v></y:c></row><row r=\"2\"><y:c r=\"A2\"><v>2</v></y:c></row>"),
       false},
      // Parts the parser refuses: the scanner must not read them as rows either.
      {"mismatched end tag", Part("<row r=\"1\"><c r=\"A1\"><v>1</c></row>"), false},
      {"undefined entity", Part("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a&nbsp;b</t></is></c></row>"), false},
      {"reference to a character XML does not allow", Part("<row r=\"1\"><c r=\"A1\"><v>&#1;</v></c></row>"), false},
      {"a control character", Part("<row r=\"1\"><c r=\"A1\"><v>\x01</v></c></row>"), false},
      {"bytes that are no UTF-8", Part("<row r=\"1\"><c r=\"A1\"><v>\xC3\x28</v></c></row>"), false},
      {"a surrogate in UTF-8", Part("<row r=\"1\"><c r=\"A1\"><v>\xED\xA0\x80</v></c></row>"), false},
      {"U+FFFF", Part("<row r=\"1\"><c r=\"A1\"><v>\xEF\xBF\xBF</v></c></row>"), false},
      {"]]> in text", Part("<row r=\"1\"><c r=\"A1\"><v>a]]>b</v></c></row>"), false},
      {"an attribute twice", Part("<row r=\"1\"><c r=\"A1\" r=\"B1\"><v>1</v></c></row>"), false},
      {"attributes run together", Part("<row r=\"1\"><c r=\"A1\"s=\"1\"><v>1</v></c></row>"), false},
      {"< in an attribute value", Part("<row r=\"1\"><c r=\"A<1\"><v>1</v></c></row>"), false},
      {"an unquoted attribute value", Part("<row r=1><c r=\"A1\"><v>1</v></c></row>"), false},
      {"a part cut inside a row", kRoot + "<sheetData><row r=\"1\"><c r=\"A1\"><v>1", false},
      {"a part cut after the rows", kRoot + "<sheetData><row r=\"1\"/>", true},
  };
}

TEST(SheetDataScannerTest, ReadsEveryPartAsTheParserDoesInAnyPieces) {
  for (const Case& c : Cases()) {
    XmlEventLog general;
    // The parser gets the part in one piece, once; this log and result are the measure for the
    // four readings by the scanner below.
    const bool generalRead = ReadPartIntoLog<XmlStream>(c.part, c.part.size(), general);
    // Pieces of one byte end inside tags, references and multi-byte characters, so whatever is
    // half read has to survive from one piece to the next.
    for (std::size_t piece : {c.part.size(), std::size_t{1}, std::size_t{7}, std::size_t{64}}) {
      SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece));
      XmlEventLog scanned;
      std::size_t rows = 0;
      const bool scannedRead = ReadPartIntoLog<SheetPartStream>(c.part, piece, scanned, &rows);
      EXPECT_EQ(scannedRead, generalRead);
      // Where the parser refuses the part, only the failure has to match here; the events before a
      // fault are compared in the large-sheet test.
      if (generalRead) EXPECT_EQ(scanned.log, general.log);
      // Equal logs alone would also come from a scanner that left everything to the parser, so the
      // row count is held to the table. Smaller pieces are exempt: there the count may differ as
      // long as the events agree.
      if (piece == c.part.size()) EXPECT_EQ(rows > 0, c.scanned) << rows << " rows scanned";
    }
  }
}

TEST(SheetDataScannerTest, ALargeSheetIsReadByTheScannerAndFailsWhereTheParserFails) {
  std::string rows;
  // std::to_string writes six decimals, so row 5 holds 2.500000 in A5 and 文本5 in B5. A row takes
  // at least 97 bytes, which spreads the part over more than 70 pieces of 4096 bytes.
  for (int r = 1; r <= 3000; ++r)
    rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\"><v>" + std::to_string(r * 0.5) +
            "</v></c><c r=\"B" + std::to_string(r) + "\" t=\"inlineStr\"><is><t>文本" + std::to_string(r) + "</t></is></c></row>";
  const std::string part = Part(rows);
  XmlEventLog general, scanned;
  std::size_t scannedRows = 0;
  ASSERT_TRUE(ReadPartIntoLog<XmlStream>(part, 4096, general));
  ASSERT_TRUE(ReadPartIntoLog<SheetPartStream>(part, 4096, scanned, &scannedRows));
  EXPECT_EQ(scanned.log, general.log);
  // The full count shows that no row was handed to the parser, which the equal logs could not
  // tell.
  EXPECT_EQ(scannedRows, 3000u);

  // A fault far into the rows: the part fails both ways, the rows before it were read alike.
  std::string broken = part;
  // The inner find goes to the cell A2000 and the outer one to the first end tag of a value after
  // it. Four characters replace four, so the part keeps its length and the pieces end where they
  // did before.
  broken.replace(broken.find("</v>", broken.find("<c r=\"A2000\">")), 4, "</x>");
  XmlEventLog generalBroken, scannedBroken;
  EXPECT_FALSE(ReadPartIntoLog<XmlStream>(broken, 4096, generalBroken));
  EXPECT_FALSE(ReadPartIntoLog<SheetPartStream>(broken, 4096, scannedBroken, &scannedRows));
  // Rows 1 to 1999 are complete and row 2000 holds the fault, so it does not count. The variable
  // still has 3000 from the first reading, so the helper must set it anew and not add to it.
  EXPECT_EQ(scannedRows, 1999u);
  // Both readings use pieces of 4096 bytes, and the logs must agree up to the fault although both
  // fail.
  EXPECT_EQ(scannedBroken.log, generalBroken.log);
}

// Through the whole reader: a workbook whose sheet holds the awkward rows opens with the cells the
// rows say.
TEST(SheetDataScannerTest, AWorkbookOfAwkwardRowsOpensWithItsCells) {
  qortest::TempMachine machine;
  xl::Workbook made;
  // This gives the writer a sheet to write. Its 1 in A1 goes when the sheet part is replaced, so
  // the checks below cannot pass on the old cells.
  xltest::AddSheet(made, "Sheet1").Store().SetValue(1, 1, 1.0);
  const std::filesystem::path file = machine.Root() / "awkward.xlsx";
  std::string error;
  ASSERT_TRUE(xl::WriteXlsx(made, file, xl::xlOpenXMLWorkbook, error)) << error;
  // Row 1 mixes quote styles, blanks around the equals sign and t before r; row 2 has CDATA and
  // stands between rows without it, so a change of reader there must lose no cell on either side.
  const std::string rows =
      "\r\n<row r='1'><c t = 'inlineStr' r='A1'><is><t xml:space='preserve'> a&amp;b\r\nc </t></is></c>"
      "<c r=\"B1\"><f>A1&amp;\"&#x4E2D;\"</f><v> a&amp;b\nc 中</v></c><c r=\"C1\" t=\"str\"><v>x</v></c></row>\r\n"
      "<row r=\"2\"><c r=\"A2\"><v><![CDATA[2.5]]></v></c><c r='B2'><v>3</v></c></row>"
      "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><r><rPr><b/></rPr><t>粗</t></r><r><t>体</t></r></is></c></row>";
  // The whole part is exchanged, head and tail included, while the rest of the package stays as
  // the host wrote it.
  ASSERT_TRUE(xl::xlsx::ReplacePart(file, "xl/worksheets/sheet1.xml", Part(rows), error)) << error;
  xl::Workbook wb;
  ASSERT_TRUE(xl::ReadXlsx(file, wb, error)) << error;
  const xl::CellStore& cells = xltest::At(wb, 1).Store();
  // XML reads CR LF as a single LF, and the blanks at both ends stay because the text asks for
  // xml:space preserve.
  EXPECT_EQ(cells.Value(1, 1).AsString(), " a&b\nc ");
  // The part holds the formula without an equals sign and with references; the store gives it with
  // the sign, the ampersand and 中 resolved.
  EXPECT_EQ(*cells.Formula(1, 2), "=A1&\"中\"");
  EXPECT_EQ(cells.Value(1, 3).AsString(), "x");
  EXPECT_EQ(cells.Value(2, 1).NumberOrZero(), 2.5);
  // B2 comes after the CDATA cell in the same row, so it shows that the rest of such a row is read
  // too.
  EXPECT_EQ(cells.Value(2, 2).NumberOrZero(), 3);
  // The two runs 粗 and 体 are joined into one value, and the runs themselves must still be there
  // beside it.
  EXPECT_EQ(cells.Value(3, 1).AsString(), "粗体");
  ASSERT_NE(cells.Runs(3, 1), nullptr);
}

}  // namespace
