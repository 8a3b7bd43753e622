/*
 * Exercises the spreadsheet object model the way a macro would: cells are written through ranges
 * of a sheet, acted on, and read back, usually through a newly built range, so that the checks see
 * what the sheet holds. GoogleTest builds a new fixture object for each test, but within a test
 * the state accumulates. Inserted, deleted, hidden or merged cells change what later addresses
 * mean, so the steps cannot be reordered freely. Refusals by the model arrive as xl::HostError,
 * and where the user would read the message its exact text is compared. The conversion from
 * characters to points needs no sheet and is tested without the fixture.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/vb/color.h"
#include "platform/vb/convert.h"
#include "platform/xl/formula/worksheet_function.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/page_estimate.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/shape.h"
#include "tests/platform/xl/model_fixture.h"

namespace {

using xl::Range;
using xltest::HostTest;

using RangeTest = HostTest;

// A comma separates areas, and counts run over all of them: ten cells in A5:A14 plus C3 make 11.
// Areas are numbered from 1, so Areas(2) is C3.
TEST_F(RangeTest, AddressesInAbsoluteAndRelativeForms) {
  Range r = Sheet().Range("A5:A14,C3");
  EXPECT_EQ(r.AreasCount(), 2);
  EXPECT_EQ(r.Count(), 11);
  EXPECT_EQ(r.Address(), "$A$5:$A$14,$C$3");
  EXPECT_EQ(r.Address(false, false), "A5:A14,C3");
  EXPECT_EQ(r.Areas(2).Address(), "$C$3");
  EXPECT_EQ(Sheet().Range("ab3:xfd4").Address(false, false), "AB3:XFD4");
  EXPECT_EQ(Sheet().Range("C:C").Address(), "$C:$C");
  EXPECT_EQ(Sheet().Range("2:3").Rows().Count(), 2);
  // Column 28 is one full alphabet of 26 and two more, hence "AB".
  EXPECT_EQ(Sheet().Cells(1, 28).Address(false, false), "AB1");
  // Rows start at 1 and XFD is the last column, so both addresses lie just outside the grid. They
  // must raise, not be clamped to the nearest cell.
  EXPECT_THROW(Sheet().Range("A0"), xl::HostError);
  EXPECT_THROW(Sheet().Range("XFE1"), xl::HostError);
}

// Reading a block gives a two-dimensional array indexed by row, then column, relative to the block
// and not to the sheet: B2 is a(1, 1) and C3 is a(2, 2). Cells never written come back as Empty.
TEST_F(RangeTest, ValueOfSeveralCellsIsABaseOneArray) {
  Sheet().Range("B2").SetValue(vb::Variant(1));
  Sheet().Range("C3").SetValue(vb::Variant("x"));
  vb::Variant v = Sheet().Range("B2:C3").Value();
  ASSERT_TRUE(v.IsArray());
  vb::Array& a = v.AsArray();
  EXPECT_EQ(a.LBound(1), 1);
  EXPECT_EQ(a.UBound(1), 2);
  EXPECT_EQ(a.UBound(2), 2);
  EXPECT_EQ(a(1, 1).AsDouble(), 1);
  EXPECT_TRUE(a(1, 2).IsEmpty());
  EXPECT_EQ(a(2, 2).AsString(), "x");

  // The arguments are lower and upper bounds in pairs: rows 1 to 2, columns 1 to 3. Elements (1,
  // 3), (2, 1) and (2, 2) are left unset on purpose of the checks below, which expect Empty where
  // they land.
  vb::Array in(1, 2, 1, 3);
  in(1, 1) = vb::Variant(1), in(1, 2) = vb::Variant(2), in(2, 3) = vb::Variant("z");
  Sheet().Range("E1:G2").SetValue(vb::Variant(in));
  EXPECT_EQ(Sheet().Range("F1").Value().AsDouble(), 2);
  EXPECT_EQ(Sheet().Range("G2").Value().AsString(), "z");
  // Cells beyond the array get #N/A, as the host fills them.
  Sheet().Range("E4:H4").SetValue(vb::Variant(in));
  // E4:H4 is four columns wide and the array three, so H4 asks for a fourth column that does not
  // exist.
  EXPECT_EQ(Sheet().Range("H4").Text(), "#N/A");
  // Each area of a selection in pieces is filled from the array's top left.
  Sheet().Range("J1:J2,L5,N3:O3").SetValue(vb::Variant(in));
  EXPECT_EQ(Sheet().Range("J1").Value().AsDouble(), 1);
  // J2 takes element (2, 1), which was never set. It is inside the array, so it stays empty and
  // does not become #N/A.
  EXPECT_TRUE(Sheet().Range("J2").Value().IsEmpty());
  // The position in the array starts over with each area: L5 gets element (1, 1) again, and N3:O3
  // gets (1, 1) and (1, 2), which are 1 and 2.
  EXPECT_EQ(Sheet().Range("L5").Value().AsDouble(), 1);
  EXPECT_EQ(Sheet().Range("N3").Value().AsDouble(), 1);
  EXPECT_EQ(Sheet().Range("O3").Value().AsDouble(), 2);
}

// Each case is entered as a user would type it, and both the stored type and the displayed text
// are checked. The type is needed because 123 and '123 look alike in the cell: the apostrophe
// makes the entry text and is not shown.
TEST_F(RangeTest, WrittenTextIsReadAsTyped) {
  struct Case {
    const char* typed;
    vb::VarType type;
    const char* shown;
  } cases[] = {
      {"123", vb::VarType::Double, "123"},     {"'123", vb::VarType::String, "123"},
      {"2025-1-5", vb::VarType::Date, "2025/1/5"}, {"2025年1月5日", vb::VarType::Date, "2025年1月5日"},
      {"50%", vb::VarType::Double, "50%"},     {"TRUE", vb::VarType::Boolean, "TRUE"},
      {"1,234.5", vb::VarType::Double, "1,234.50"}, {"13:04", vb::VarType::Date, "13:04"},
      {"abc", vb::VarType::String, "abc"},     {"=1+2", vb::VarType::Double, "3"},
      {"-12.50", vb::VarType::Double, "-12.5"}, {"+.5", vb::VarType::Double, "0.5"},
      {"1.2.3", vb::VarType::String, "1.2.3"},
  };
  // Cases go down column A in table order, so the row of a cell is the place of its case. The
  // check on A10 after the loop relies on this.
  long row = 1;
  for (const Case& c : cases) {
    Range cell = Sheet().Cells(row++, 1);
    cell.Type(c.typed);
    EXPECT_EQ(cell.Value().Type(), c.type) << c.typed;
    EXPECT_EQ(cell.Text(), c.shown) << c.typed;
  }
  // "=1+2" is the tenth case. Its cell shows 3 while Formula still returns the text entered, so a
  // case inserted before it would break this line.
  EXPECT_EQ(Sheet().Range("A10").Formula().AsString(), "=1+2");
  // A cell formatted as text keeps what was typed.
  Sheet().Range("B1").SetNumberFormat("@");
  // The text format has to be set before typing, because it decides how the entry is read. As a
  // number the entry would lose its leading zeros.
  Sheet().Range("B1").Type("00123");
  EXPECT_EQ(Sheet().Range("B1").Value().AsString(), "00123");
}

// A cell shows its value through the section of its format that the format's conditions choose, as
// TEXT does: a condition in the second section alone leaves the first to the positive numbers.
TEST_F(RangeTest, TextFollowsTheSectionTheFormatsConditionsChoose) {
  // 10 fails the condition of the second section and, being positive, takes the first: "A-10". -11
  // meets [=-11] and shows as "B-11"; the dash comes from the quoted literal, and the number adds
  // no minus sign of its own.
  const char* const format = "\"A-\"0;[=-11]\"B-\"0;\"C-\"0";
  const std::pair<double, const char*> cases[] = {{10, "A-10"}, {-11, "B-11"}};
  long row = 1;
  for (const auto& [value, shown] : cases) {
    Range cell = Sheet().Cells(row++, 3);
    cell.SetNumberFormat(format);
    cell.SetValue(vb::Variant(value));
    EXPECT_EQ(cell.Text(), shown) << value;
  }
}

// Rows 1 to 3 and 7 to 8 form two blocks with a gap. From inside a block the move stops at the
// block's end, from the end it jumps to the start of the next block, and with nothing further on
// it runs to the edge of the sheet.
TEST_F(RangeTest, EndMovesLikeCtrlArrow) {
  for (long r : {1, 2, 3, 7, 8}) Sheet().Cells(r, 1).SetValue(vb::Variant(r));
  Range last = Sheet().Cells(xl::kMaxRows, 1);
  // Starting at the bottom row and moving up is the usual way to find the last filled row of a
  // column, here 8.
  EXPECT_EQ(last.End(xl::xlUp).Row(), 8);
  EXPECT_EQ(Sheet().Range("A1").End(xl::xlDown).Row(), 3);
  EXPECT_EQ(Sheet().Range("A3").End(xl::xlDown).Row(), 7);
  EXPECT_EQ(Sheet().Range("A8").End(xl::xlDown).Row(), xl::kMaxRows);
  EXPECT_EQ(Sheet().Range("B5").End(xl::xlUp).Row(), 1);  // empty column: the top
  Sheet().Range("D2").SetValue(vb::Variant(1));
  EXPECT_EQ(Sheet().Range("XFD2").End(xl::xlToLeft).Column(), 4);
  // B2 and C2 are empty, so the move from A2 crosses them and stops at the first filled cell, D2.
  EXPECT_EQ(Sheet().Range("A2").End(xl::xlToRight).Column(), 4);
  EXPECT_EQ(Sheet().Range("D2").End(xl::xlToRight).Column(), xl::kMaxColumns);
}

// The used range is the smallest rectangle around cells with content or formatting; an empty sheet
// still reports A1, not nothing.
TEST_F(RangeTest, UsedRangeOfEmptyAndSparseSheets) {
  EXPECT_EQ(Sheet().UsedRange().Address(), "$A$1");
  Sheet().Range("C5").SetValue(vb::Variant(1));
  Sheet().Range("F2").Interior().SetColor(vb::RGB(255, 0, 0));
  // C5 holds a value and F2 only a fill, so the rectangle spans rows 2 to 5 and columns C to F
  // although its corners $C$2 and $F$5 are both empty.
  EXPECT_EQ(Sheet().UsedRange().Address(), "$C$2:$F$5");
  // With the value gone, C5 no longer counts, and the fill of F2 alone keeps the range from
  // falling back to A1.
  Sheet().Range("C5").ClearContents();
  EXPECT_EQ(Sheet().UsedRange().Address(), "$F$2");
}

TEST_F(RangeTest, SpecialCellsFindsBlanksAndRaisesWhenThereAreNone) {
  Sheet().Range("A1:C2").SetValue(vb::Variant(1));
  Sheet().Range("B2").ClearContents();
  // A string starting with "=" becomes a formula even through SetValue; the formula and constant
  // searches below depend on that.
  Sheet().Range("A3").SetValue(vb::Variant("=1"));
  Range blanks = Sheet().Range("A1:C3").SpecialCells(xl::xlCellTypeBlanks);
  // Neighbouring blanks of one row are joined into an area, while B2 stays separate from B3:C3
  // because the rows differ in extent.
  EXPECT_EQ(blanks.Address(false, false), "B2,B3:C3");
  // Asked of a single cell, the search covers the used cells of the sheet, not that cell: A1
  // itself holds no formula, yet A3 is found.
  EXPECT_EQ(Sheet().Range("A1").SpecialCells(xl::xlCellTypeFormulas).Address(false, false), "A3");
  // The last cell combines the lowest used row (3, from A3) with the rightmost used column (C,
  // from row 1). C3 itself is blank.
  EXPECT_EQ(Sheet().Range("A1").SpecialCells(xl::xlCellTypeLastCell).Address(false, false), "C3");
  // A1:C2 had six numbers and B2 was cleared, leaving five. A3 is a formula and does not count as
  // a constant.
  EXPECT_EQ(Sheet().Range("A1").SpecialCells(xl::xlCellTypeConstants, xl::xlNumbers).Count(), 5);
  try {
    // An empty result is an error here, not an empty range, so callers must be ready to catch it.
    // A1:C1 is completely filled.
    Sheet().Range("A1:C1").SpecialCells(xl::xlCellTypeBlanks);
    FAIL() << "no blank cells must raise";
  } catch (const xl::HostError& e) {
    EXPECT_EQ(std::string(e.what()), "未找到单元格");
  }
  // Hiding row 2 cuts the visible part in two, so the result has one area above it and one below.
  Sheet().Rows(2).SetHidden(true);
  EXPECT_EQ(Sheet().Range("A1:C3").SpecialCells(xl::xlCellTypeVisible).Address(false, false), "A1:C1,A3:C3");
}

TEST_F(RangeTest, FindWholeAndPart) {
  Sheet().Range("B2").SetValue(vb::Variant("苹果汁"));
  Sheet().Range("C4").SetValue(vb::Variant("苹果"));
  Sheet().Range("A9").SetValue(vb::Variant(42));
  // A whole match needs the entire cell text to agree, so the longer text in B2 is passed over.
  // The partial search below stops at B2, which comes before C4.
  EXPECT_EQ(Sheet().Cells().Find(vb::Variant("苹果"), xl::xlValues, xl::xlWhole).Address(false, false), "C4");
  EXPECT_EQ(Sheet().Cells().Find(vb::Variant("苹果"), xl::xlValues, xl::xlPart).Address(false, false), "B2");
  EXPECT_EQ(Sheet().Range("A1:Z100").Find(vb::Variant(42)).Address(false, false), "A9");
  // Unlike SpecialCells, a search without a hit returns a range that is Nothing and raises no
  // error.
  EXPECT_TRUE(Sheet().Cells().Find(vb::Variant("梨")).IsNothing());
}

TEST_F(RangeTest, FindByOrderAndDirectionWithWildcards) {
  // On an empty sheet even "*" finds nothing, so code that looks for the last used cell this way
  // must test IsNothing first.
  EXPECT_TRUE(Sheet().Cells().Find(vb::Variant("*"), xl::xlValues, xl::xlPart, false, xl::xlByColumns,
                                   xl::xlPrevious).IsNothing());
  Sheet().Range("B5").SetValue(vb::Variant("x"));
  Sheet().Range("D2").SetValue(vb::Variant("ab*c"));
  Sheet().Range("C9").SetValue(vb::Variant(7));
  // The cells are B5, D2 and C9. By columns the order is B5, C9, D2, and by rows D2, B5, C9, which
  // is why the direction and order pick different cells for the same "*". An empty found means
  // that no cell may match: "a?c" has three characters and "ab*c" four.
  const struct {
    const char* what;
    int lookAt, order, direction;
    const char* found;
  } cases[] = {
      {"*", xl::xlPart, xl::xlByColumns, xl::xlPrevious, "D2"},  // the last column with content
      {"*", xl::xlPart, xl::xlByRows, xl::xlPrevious, "C9"},     // the last row with content
      {"*", xl::xlPart, xl::xlByRows, xl::xlNext, "D2"},
      {"*", xl::xlPart, xl::xlByColumns, xl::xlNext, "B5"},
      {"A?~*C", xl::xlWhole, xl::xlByRows, xl::xlNext, "D2"},    // "?" one character, "~*" a star
      {"a?c", xl::xlWhole, xl::xlByRows, xl::xlNext, ""},
  };
  for (const auto& c : cases) {
    Range found = Sheet().Cells().Find(vb::Variant(c.what), xl::xlValues, c.lookAt, false, c.order, c.direction);
    EXPECT_EQ(found.IsNothing() ? "" : found.Address(false, false), c.found) << c.what << c.order << c.direction;
  }
}

TEST_F(RangeTest, ProtectionRefusesWritesToLockedCells) {
  xl::Worksheet& ws = Sheet();
  // Cells are locked unless told otherwise, but the lock has no effect until the sheet is
  // protected. Column B has to be unlocked before Protect so that it stays writable.
  ws.Range("B:B").SetLocked(false);
  ws.Protect("pw");
  EXPECT_TRUE(ws.ProtectContents());
  ws.Range("B7").SetValue(vb::Variant("ok"));
  EXPECT_EQ(ws.Range("B7").Value().AsString(), "ok");
  try {
    ws.Range("A1").SetValue(vb::Variant(1));
    FAIL() << "a locked cell must refuse";
  } catch (const xl::HostError& e) {
    EXPECT_EQ(std::string(e.what()), "单元格或图表受保护");
  }
  // Protection covers formatting as well as values.
  EXPECT_THROW(ws.Range("A1:A3").Interior().SetColor(255), xl::HostError);
  // A wrong password raises and leaves the protection in place, as the next line confirms.
  EXPECT_THROW(ws.Unprotect("wrong"), xl::HostError);
  EXPECT_TRUE(ws.ProtectContents());
  // A sheet protected with a password cannot be protected anew without it.
  EXPECT_THROW(ws.Protect("", {.drawingObjects = false, .contents = false, .scenarios = false}), xl::HostError);
  ws.Unprotect("pw");
  ws.Range("A1").SetValue(vb::Variant(1));
  // Without a password protection is re-set with other options.
  ws.Protect();
  // With all three options off, protecting again amounts to removing the protection. That is why
  // the same call had to fail while a password was set.
  ws.Protect("", {.drawingObjects = false, .contents = false, .scenarios = false});
  EXPECT_FALSE(ws.ProtectContents());
  ws.Range("A2").SetValue(vb::Variant(2));
}

// Column A holds its row numbers, so a value tells where its row came from. Two rows inserted at
// row 2 move everything from there down by two: value 2 goes to A4, the merged area B3:C4 to B5:C6
// and the comment of D5 to D7.
TEST_F(RangeTest, InsertAndDeleteRowsShiftValuesMergesAndComments) {
  xl::Worksheet& ws = Sheet();
  for (long r = 1; r <= 6; ++r) ws.Cells(r, 1).SetValue(vb::Variant(r));
  ws.Range("B3:C4").Merge();
  ws.Range("D5").AddComment("note");
  ws.Rows("2:3").Insert();
  EXPECT_EQ(ws.Range("A4").Value().AsDouble(), 2);
  EXPECT_TRUE(ws.Range("A2").Value().IsEmpty());
  ASSERT_EQ(ws.MergedAreas().size(), 1u);
  EXPECT_EQ(ws.Range("B5").MergeArea().Address(false, false), "B5:C6");
  EXPECT_TRUE(ws.Range("D7").Comment().has_value());

  ws.Rows(5).Delete();  // cuts the merged area to one row
  // Row 5 held the value 3; once it is deleted, the 4 from row 6 moves up.
  EXPECT_EQ(ws.Range("A5").Value().AsDouble(), 4);
  EXPECT_EQ(ws.Range("B5").MergeArea().Address(false, false), "B5:C5");
  EXPECT_TRUE(ws.Range("D6").Comment().has_value());

  // Cells shifted up within their columns only.
  ws.Range("A1:A2").Delete(xl::xlShiftUp);
  // Before this deletion A4 held 2, and removing two cells of column A lifts it to A2. The comment
  // in D6 stays, as column D is not part of the shift.
  EXPECT_EQ(ws.Range("A2").Value().AsDouble(), 2);
  EXPECT_TRUE(ws.Range("D6").Comment().has_value());
  ws.Columns("A").Insert();
  EXPECT_EQ(ws.Range("B2").Value().AsDouble(), 2);
  EXPECT_EQ(ws.Range("C5").MergeArea().Address(false, false), "C5:D5");
}

// Whole inserted or deleted columns move comments and shapes together, while shifting cells in a
// single row moves comments and leaves shapes alone.
TEST_F(RangeTest, ColumnsCarryCommentsAndShapesOfTheirBandAndDropDeletedOnes) {
  xl::Worksheet& ws = Sheet();
  ws.Range("C2").AddComment("stays");
  ws.Range("E2").AddComment("deleted");
  // Places a shape of zero size at the top left corner of a cell. The sheet's list and the
  // returned pointer share one object, so the test can watch its anchor change.
  auto shape = [&](long row, long column) {
    auto s = std::make_shared<xl::Shape>();
    xl::PlaceShape(ws, *s, xl::ColumnLeftPoints(ws, column), xl::RowTopPoints(ws, row), 0, 0);
    ws.Shapes().push_back(s);
    return s;
  };
  const auto kept = shape(2, 3);
  shape(4, 5);

  // Everything from column B on moves right by one: the comments go from C2 to D2 and E2 to F2,
  // and the first shape from column 3 to 4.
  ws.Columns("B").Insert();
  EXPECT_TRUE(ws.Range("D2").Comment().has_value());
  EXPECT_TRUE(ws.Range("F2").Comment().has_value());
  EXPECT_FALSE(ws.Range("C2").Comment().has_value());
  EXPECT_EQ(kept->topLeftColumn, 4);
  EXPECT_EQ(kept->topLeftRow, 2);

  // The second shape, placed in column 5, now stands in column 6, which is F. It goes with the
  // column, and so does the comment in F2.
  ws.Columns("F").Delete();
  EXPECT_FALSE(ws.Range("F2").Comment().has_value());
  EXPECT_FALSE(ws.Range("E2").Comment().has_value());
  EXPECT_TRUE(ws.Range("D2").Comment().has_value());
  ASSERT_EQ(ws.Shapes().size(), 1u);
  // Comparing pointers shows that the survivor is the same object, not a copy made during the
  // shift.
  EXPECT_EQ(ws.Shapes().front(), kept);

  // Cells shifted right in one row move that row's comments only; shapes stay.
  ws.Range("D3").AddComment("other row");
  ws.Range("A2").Insert(xl::xlShiftToRight);
  EXPECT_TRUE(ws.Range("E2").Comment().has_value());
  EXPECT_TRUE(ws.Range("D3").Comment().has_value());
  EXPECT_EQ(kept->topLeftColumn, 4);
}

TEST_F(RangeTest, InsertedCellsTakeTheFormatOfTheOnesBefore) {
  xl::Worksheet& ws = Sheet();
  const long color = vb::RGB(1, 2, 3);
  ws.Rows(2).SetRowHeight(30);
  ws.Range("B2").Interior().SetColor(color);
  // The new row 3 copies row 2 cell by cell: the height of 30 and the fill of B, while C stays
  // without fill because C2 has none.
  ws.Rows(3).Insert();
  EXPECT_EQ(ws.Rows(3).RowHeight(), 30);
  EXPECT_EQ(ws.Range("B3").Interior().Color(), color);
  EXPECT_EQ(ws.Range("C3").Interior().ColorIndex(), xl::xlNone);

  ws.Columns("C").SetColumnWidth(20);
  ws.Range("C5").Font().SetBold(true);
  // Both new columns take after column C, the one before the insertion, including the bold of its
  // fifth cell.
  ws.Columns("D:E").Insert();
  for (const char* column : {"D", "E"}) EXPECT_EQ(ws.Columns(column).ColumnWidth(), 20) << column;
  EXPECT_TRUE(ws.Range("D5").Font().Bold());
  EXPECT_TRUE(ws.Range("E5").Font().Bold());
  EXPECT_FALSE(ws.Range("D4").Font().Bold());

  // Cells shifted within their band take the format of their neighbour in it.
  ws.Range("B8").Interior().SetColor(color);
  ws.Range("C8").Interior().SetColor(color);
  ws.Range("B9").Insert(xl::xlShiftDown);
  EXPECT_EQ(ws.Range("B9").Interior().Color(), color);
  // C8 is filled just like B8, but only column B was shifted, so C9 must not pick up a format.
  EXPECT_EQ(ws.Range("C9").Interior().ColorIndex(), xl::xlNone);
  ws.Range("G12").Interior().SetColor(color);
  ws.Range("H12").Insert(xl::xlShiftToRight);
  EXPECT_EQ(ws.Range("H12").Interior().Color(), color);
  EXPECT_EQ(ws.Range("H11").Interior().ColorIndex(), xl::xlNone);
}

TEST_F(RangeTest, CopyShiftsFormulasAndPastesValuesOrFormats) {
  xl::Worksheet& ws = Sheet();
  ws.Range("A1").SetValue(vb::Variant(2));
  ws.Range("B1").SetFormula(vb::Variant("=A1*10"));
  ws.Range("B1").Interior().SetColor(vb::RGB(0, 255, 0));
  // The destination names the top left cell alone. The copy lands two rows lower, so the relative
  // reference in =A1*10 becomes A3.
  ws.Range("A1:B1").Copy(ws.Range("A3"));
  EXPECT_EQ(ws.Range("B3").Formula().AsString(), "=A3*10");
  EXPECT_EQ(ws.Range("B3").Interior().Color(), vb::RGB(0, 255, 0));
  // Without a destination the copy is kept for later pastes. Both PasteSpecial calls below draw on
  // it, so no other copy may come between them.
  ws.Range("B1").Copy();
  ws.Range("D1").PasteSpecial(xl::xlPasteValues);
  EXPECT_FALSE(ws.Range("D1").HasFormula());
  // A1 holds 2, so the formula's result is 20, and that result arrives as a constant without the
  // green fill.
  EXPECT_EQ(ws.Range("D1").Value().AsDouble(), 20);
  EXPECT_EQ(ws.Range("D1").Interior().ColorIndex(), xl::xlNone);
  ws.Range("E1").PasteSpecial(xl::xlPasteFormats);
  EXPECT_TRUE(ws.Range("E1").Value().IsEmpty());
  EXPECT_EQ(ws.Range("E1").Interior().Color(), vb::RGB(0, 255, 0));
}

TEST_F(RangeTest, FormatsAreSharedRecords) {
  xl::Worksheet& ws = Sheet();
  std::size_t before = ws.Styles().Size();
  ws.Range("A1:C100").Interior().SetColor(vb::RGB(1, 2, 3));
  ws.Range("A1:C100").Font().SetBold(true);
  // Each of the two calls touches 300 cells but adds one record, since cells with equal formatting
  // share it. A change must therefore give a cell another record and not alter the shared one in
  // place.
  EXPECT_EQ(ws.Styles().Size(), before + 2);
  EXPECT_TRUE(ws.Range("B50").Font().Bold());
  ws.Range("A1").Interior().SetPattern(xl::xlNone);
  // Without a pattern the fill colour reads as white.
  EXPECT_EQ(ws.Range("A1").Interior().Color(), 0xFFFFFF);
  ws.Range("A1:B2").Borders().SetLineStyle(xl::xlContinuous);
  // Borders without an index cover the inner edges too: the left edge of B2 lies inside A1:B2.
  EXPECT_EQ(ws.Range("B2").Borders(xl::xlEdgeLeft).LineStyle(), xl::xlContinuous);
  EXPECT_EQ(ws.Range("B2").Borders(xl::xlEdgeRight).LineStyle(), xl::xlContinuous);
  EXPECT_EQ(ws.Range("C2").Borders(xl::xlEdgeRight).LineStyle(), xl::xlNone);
  ws.Columns(3).SetColumnWidth(20);
  EXPECT_EQ(ws.Range("C9").ColumnWidth(), 20);
}



TEST_F(RangeTest, FormulasFollowTheCellsTheyReadUnlessCalculationIsManual) {
  xl::Worksheet& ws = Sheet();
  ws.Range("A1").SetValue(vb::Variant(2));
  ws.Range("A2").SetValue(vb::Variant("=A1*3"));
  EXPECT_EQ(ws.Range("A2").Value().AsDouble(), 6);
  ws.Range("A1").SetValue(vb::Variant(5));
  EXPECT_EQ(ws.Range("A2").Text(), "15");
  app.SetCalculation(xl::xlCalculationManual);
  ws.Range("A1").SetValue(vb::Variant(1));
  EXPECT_EQ(ws.Range("A2").Value().AsDouble(), 15);
  // Switching back to automatic catches up on the change made meanwhile: A1 is 1, so A2 goes from
  // the outdated 15 to 3 without another write.
  app.SetCalculation(xl::xlCalculationAutomatic);
  EXPECT_EQ(ws.Range("A2").Value().AsDouble(), 3);
}

}  // namespace


namespace {

TEST(ColumnWidthPoints, AWidthInCharactersIsSevenPixelsEachPlusFiveAtThreeQuartersOfAPoint) {
  // For 20 characters: 20 * 7 + 5 = 145 pixels, times 0.75 gives 108.75 points. Zero and negative
  // widths give 0 without the five extra pixels, and fractions of a pixel are not rounded away.
  struct Case { double characters, points; } cases[] = {
      {0, 0}, {-2, 0}, {1, 9}, {2, 14.25}, {xl::kStandardColumnWidth, 47.745}, {20, 108.75}, {255, 1342.5}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(xl::ColumnWidthPoints(c.characters), c.points) << c.characters;
}

TEST_F(RangeTest, PositionsCountWidthsHeightsAndHiddenParts) {
  xl::Worksheet& ws = Sheet();
  double col = xl::ColumnWidthPoints(xl::kStandardColumnWidth);
  EXPECT_DOUBLE_EQ(ws.Range("C5").Left(), 2 * col);
  EXPECT_DOUBLE_EQ(ws.Range("C5").Top(), 4 * xl::kStandardRowHeight);
  ws.Rows(2).SetRowHeight(30);
  ws.Rows(3).SetHidden(true);
  ws.Columns("A").SetColumnWidth(20);
  // Four rows lie above C5: rows 1 and 4 at standard height, row 2 at 30, and row 3 hidden and so
  // counting nothing.
  EXPECT_DOUBLE_EQ(ws.Range("C5").Top(), 2 * xl::kStandardRowHeight + 30);
  EXPECT_DOUBLE_EQ(ws.Range("C5").Left(), xl::ColumnWidthPoints(20) + col);
  EXPECT_DOUBLE_EQ(ws.Range("A2:A4").Height(), 30 + xl::kStandardRowHeight);
}

TEST_F(RangeTest, HidingAndShowingRowsKeepsTheirOtherFormats) {
  xl::Worksheet& ws = Sheet();
  const double std = xl::kStandardRowHeight;
  ws.Rows(2).SetRowHeight(30);
  ws.Rows(7).SetHidden(true);
  ws.Rows("1:5").SetHidden(true);
  // Entry i of the list is row i + 1, and hidden rows report 0. Rows 6 and 8 are the ones left
  // visible.
  EXPECT_EQ(ws.RowHeightsOf(1, 8), (std::vector<double>{0, 0, 0, 0, 0, std, 0, std}));
  ws.Rows("2:3").SetHidden(false);
  // Row 2 comes back at 30, so hiding must not overwrite the stored height with 0.
  EXPECT_EQ(ws.RowHeightsOf(1, 8), (std::vector<double>{0, 30, std, 0, 0, std, 0, std}));
  ws.Rows("1:8").SetHidden(false);
  EXPECT_EQ(ws.RowHeightsOf(1, 8), (std::vector<double>{std, 30, std, std, std, std, std, std}));
  // Shown again, the rows leave no formats of their own behind; row 2 keeps its height.
  ASSERT_EQ(ws.RowInfos().size(), 1u);
  EXPECT_EQ(ws.RowInfos().begin()->first, 2);
  // A first row beyond the last gives an empty list, not an error.
  EXPECT_TRUE(ws.RowHeightsOf(5, 4).empty());
}

TEST_F(RangeTest, WorksheetFunctionsOverCells) {
  xl::Worksheet& ws = Sheet();
  ws.Range("C2").SetValue(vb::Variant(3));
  ws.Range("C3").SetValue(vb::Variant("x"));
  ws.Range("C4").SetValue(vb::Variant(-2.5));
  ws.Range("C5").SetValue(vb::Variant("X"));
  EXPECT_EQ(xl::WorksheetFunction::Max(ws.Range("C2:C9")), 3);
  EXPECT_EQ(xl::WorksheetFunction::Min(ws.Range("C2:C9")), -2.5);
  // Texts are skipped: 3 - 2.5 = 0.5. CountA below counts all four filled cells, Count the two
  // numbers, and CountIf ignores case, so "x" and "X" both match.
  EXPECT_EQ(xl::WorksheetFunction::Sum(ws.Range("C:C")), 0.5);
  EXPECT_EQ(xl::WorksheetFunction::CountA(ws.Cells()), 4);
  EXPECT_EQ(xl::WorksheetFunction::Count(ws.Cells()), 2);
  EXPECT_EQ(xl::WorksheetFunction::CountIf(ws.Range("C:C"), vb::Variant("x")), 2);
}

}  // namespace

namespace {

TEST_F(RangeTest, CommentsKeepTextAuthorVisibilityAndBoxSize) {
  xl::Worksheet& ws = Sheet();
  app.SetUserName("张三");
  xl::Comment c = ws.Range("B2").AddComment("第一行");
  EXPECT_THROW(ws.Range("B2").AddComment("again"), xl::HostError);
  // Positions count characters from 1, not bytes: the text has three characters, so 4 is just past
  // its end and the new text is appended.
  c.SetText("补充", 4, false);
  EXPECT_EQ(ws.Range("B2").Comment()->Text(), "第一行补充");
  EXPECT_EQ(c.Author(), "张三");
  c.SetVisible(true);
  c.Shape().ScaleWidth(2);
  c.Shape().SetHeight(100);
  EXPECT_TRUE(ws.CommentAt(2, 2)->visible);
  // The handle writes through to the comment held by the sheet. Doubling gives 216, so the box
  // started at 108 points.
  EXPECT_DOUBLE_EQ(ws.CommentAt(2, 2)->width, 216);
  EXPECT_EQ(ws.Comments().size(), 1u);
  EXPECT_EQ(ws.Range("A1").SpecialCells(xl::xlCellTypeComments).Address(false, false), "B2");
  ws.Range("B2").Copy(ws.Range("D4"));
  EXPECT_EQ(ws.Range("D4").Comment()->Text(), "第一行补充");
  c.Delete();
  EXPECT_FALSE(ws.Range("B2").Comment().has_value());
  ws.Cells().ClearComments();
  EXPECT_TRUE(ws.Comments().empty());
}

// Comments on every cell of A1:E5 and of a whole row and column beyond: the comments of an area
// are those of its own cells, whatever stands beside it in its rows and above and below it, as
// ClearComments, a copy and a paste of comments take them.
TEST_F(RangeTest, TheCommentsOfAnAreaAreThoseOfItsCells) {
  xl::Worksheet& ws = Sheet();
  // Resets the sheet to the same comments each time. Every text is the address of its own cell, so
  // after a paste the text reveals where the comment came from.
  auto fill = [&] {
    ws.Cells().ClearComments();
    for (long r = 1; r <= 5; ++r)
      for (long c = 1; c <= 5; ++c) ws.Cells(r, c).AddComment(ws.Cells(r, c).Address(false, false));
    ws.Range("H3").AddComment("H3");
    ws.Range("C9").AddComment("C9");
  };
  // Lists the cells with comments in the order the sheet returns them, row by row and left to
  // right; the expected strings depend on that order.
  auto cells = [&](const std::string& address) {
    std::string out;
    for (const auto& [row, col] : ws.CommentCellsIn(ws.Range(address).FirstArea()))
      out += (out.empty() ? "" : ",") + ws.Cells(row, col).Address(false, false);
    return out;
  };
  fill();
  const struct {
    const char* area;
    const char* comments;
  } cases[] = {{"B2:C3", "B2,C2,B3,C3"}, {"D4", "D4"}, {"F1:G9", ""}, {"C:C", "C1,C2,C3,C4,C5,C9"},
               {"3:3", "A3,B3,C3,D3,E3,H3"}, {"E5:H5", "E5"}, {"A1:A1", "A1"}};
  for (const auto& c : cases) EXPECT_EQ(cells(c.area), c.comments) << c.area;

  ws.Range("B2:C3,E4").ClearComments();
  EXPECT_EQ(cells("A1:E5"), "A1,B1,C1,D1,E1,A2,D2,E2,A3,D3,E3,A4,B4,C4,D4,A5,B5,C5,D5,E5");
  // Restores the comments just cleared, since B2:C3 is the source of the next copy.
  fill();
  ws.Range("B2:C3").Copy();
  ws.Range("D4").PasteSpecial(xl::xlPasteComments);
  // The 2 by 2 block lands on D4:E5, two rows and two columns on, so E5 gets the text from C3 and
  // D5 that from B3. E3 and C5 lie just outside and keep their own.
  EXPECT_EQ(cells("C3:F6"), "C3,D3,E3,C4,D4,E4,C5,D5,E5");
  EXPECT_EQ(ws.Range("E5").Comment()->Text(), "C3");
  EXPECT_EQ(ws.Range("D5").Comment()->Text(), "B3");
  EXPECT_EQ(ws.Range("E3").Comment()->Text(), "E3");
  EXPECT_EQ(ws.Range("C5").Comment()->Text(), "C5");
}

TEST_F(RangeTest, MergeKeepsTheTopLeftValue) {
  xl::Worksheet& ws = Sheet();
  ws.Range("A1").SetValue(vb::Variant("top"));
  ws.Range("B2").SetValue(vb::Variant("gone"));
  ws.Range("A1:B2").Merge();
  EXPECT_TRUE(ws.Range("B2").MergeCells());
  EXPECT_EQ(ws.Range("B2").MergeArea().Address(false, false), "A1:B2");
  EXPECT_TRUE(ws.Range("B2").Value().IsEmpty());
  ws.Range("A1:B2").SetValue(vb::Variant(5));  // a merged area takes the value in its first cell
  EXPECT_TRUE(ws.Range("B1").Value().IsEmpty());
  // Merging across makes one area per row, A4:C4 and A5:C5. With A1:B2 that makes three.
  ws.Range("A4:C5").Merge(true);
  EXPECT_EQ(ws.MergedAreas().size(), 3u);
  // Any cell of a merged area is enough to undo it as a whole.
  ws.Range("B1").UnMerge();
  EXPECT_FALSE(ws.Range("A1").MergeCells());
  ws.Range("A4:C5").Clear();
  EXPECT_EQ(ws.MergedAreas().size(), 0u);
}

// Every cell of a merged area but the top left one is cleared, whether the area lies low or far
// right, is one row or one column; merged across, each row keeps its own first value.
TEST_F(RangeTest, MergeClearsEveryOtherCellWhereverTheAreaLies) {
  // The areas do not overlap, because all of them are merged on the same sheet in turn.
  const std::pair<const char*, bool> merges[] = {
      {"B7:D8", false}, {"F2:H2", false}, {"J3:J6", false}, {"B12:C13", true}, {"K20:L20", false}};
  for (const auto& [address, across] : merges) {
    xl::Worksheet& ws = Sheet();
    const xl::Range area = ws.Range(address);
    const xl::Area a = area.FirstArea();
    for (long r = a.row1; r <= a.row2; ++r)
      for (long c = a.col1; c <= a.col2; ++c) ws.Cells(r, c).SetValue(vb::Variant(std::to_string(r * 100 + c)));
    area.Merge(across);
    for (long r = a.row1; r <= a.row2; ++r)
      for (long c = a.col1; c <= a.col2; ++c) {
        // Merged across, B12 and B13 keep 1202 and 1302; otherwise just the top left cell
        // survives. Cleared cells read as an empty string through CStr.
        const bool kept = c == a.col1 && (r == a.row1 || across);
        EXPECT_EQ(vb::CStr(ws.Cells(r, c).Value()), kept ? std::to_string(r * 100 + c) : "")
            << address << " row " << r << " column " << c;
      }
  }
}

}  // namespace
