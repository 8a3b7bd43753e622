#include "platform/xl/model/cell_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using xl::CellStore;

TEST(CellStore, KeepsValuesAsTheHostDoes) {
  CellStore s;
  s.SetValue(2, 3, vb::Variant(5));  // whole numbers are Doubles in a cell
  s.SetValue(2, 1, vb::Variant("text"));
  s.SetValue(1, 7, vb::Variant::Date(45662));
  s.SetValue(9, 9, vb::Variant(true));
  EXPECT_TRUE(s.Value(2, 3).IsDouble());
  EXPECT_EQ(s.Value(2, 3).AsDouble(), 5);
  EXPECT_EQ(s.Value(2, 1).AsString(), "text");
  EXPECT_TRUE(s.Value(1, 7).IsDate());
  EXPECT_TRUE(s.Value(9, 9).AsBool());
  EXPECT_TRUE(s.Value(4, 4).IsEmpty());
  s.SetValue(2, 1, vb::Variant(1.5));  // a text slot is given back
  s.SetValue(3, 1, vb::Variant("again"));
  EXPECT_EQ(s.Value(3, 1).AsString(), "again");
  EXPECT_EQ(s.CellCount(), 5u);
}

TEST(CellStore, EmptyValueKeepsStyledCellAndDropsPlainOne) {
  CellStore s;
  s.SetValue(1, 1, vb::Variant(1.0));
  s.SetValue(1, 2, vb::Variant(2.0));
  s.SetStyle(1, 2, 7);
  s.SetValue(1, 1, vb::Variant());
  s.SetValue(1, 2, vb::Variant());
  EXPECT_FALSE(s.HasCell(1, 1));
  EXPECT_TRUE(s.HasCell(1, 2));
  EXPECT_EQ(s.Style(1, 2), 7u);
}

TEST(CellStore, FormulaLivesBesideItsValue) {
  CellStore s;
  s.SetFormula(3, 2, "=A1+1", vb::Variant(2.0));
  ASSERT_NE(s.Formula(3, 2), nullptr);
  EXPECT_EQ(*s.Formula(3, 2), "=A1+1");
  EXPECT_EQ(s.Value(3, 2).AsDouble(), 2);
  s.SetValue(3, 2, vb::Variant(4.0));
  EXPECT_EQ(s.Formula(3, 2), nullptr);
  // A text set by moving it in drops the formula and keeps the style, as SetValue does.
  s.SetFormula(3, 2, "=A1+1", vb::Variant(2.0));
  s.SetStyle(3, 2, 5);
  s.SetText(3, 2, "文本");
  EXPECT_EQ(s.Formula(3, 2), nullptr);
  EXPECT_EQ(s.Value(3, 2).AsString(), "文本");
  EXPECT_EQ(s.Style(3, 2), 5u);
  s.SetText(3, 2, "again");
  EXPECT_EQ(s.Value(3, 2).AsString(), "again");
}

// Cells made row by row and column by column (as a file is read) and out of that order end up
// in the same places.
TEST(CellStore, CellsMadeInAnyOrderAreFound) {
  CellStore s;
  for (long row : {2, 2, 5, 3, 1, 5})
    for (long col : {4, 1, 6, 2}) s.SetValue(row, col, vb::Variant(static_cast<double>(row * 10 + col)));
  s.SetStyle(5, 7, 3);
  s.SetStyle(4, 3, 0);  // no cell: nothing made
  EXPECT_EQ(s.CellCount(), 4u * 4 + 1);
  for (long row : {1, 2, 3, 5})
    for (long col : {1, 2, 4, 6}) EXPECT_EQ(s.Value(row, col).AsDouble(), row * 10 + col) << row << "," << col;
  EXPECT_FALSE(s.HasCell(4, 3));
  EXPECT_FALSE(s.HasCell(5, 8));
  EXPECT_FALSE(s.HasCell(6, 1));
  EXPECT_EQ(s.Style(5, 7), 3u);
  std::vector<std::pair<long, long>> order;
  s.ForEach([&](const xl::CellEntry& e) { order.emplace_back(e.row, e.col); });
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
}

// Room made ahead for a row's cells (as a reader that knows its length asks) changes nothing of
// what the row holds, whether it then gets fewer, as many or more cells than expected.
TEST(CellStore, RowsMadeWithRoomAheadHoldTheirCells) {
  for (std::size_t expected : {0u, 1u, 2u, 3u, 20u}) {
    CellStore s;
    s.SetValue(1, 1, vb::Variant(1.0));
    s.ExpectRowCells(expected);
    for (long col : {5, 2, 9}) s.SetValue(2, col, vb::Variant(static_cast<double>(col)));
    s.ExpectRowCells(expected);
    s.SetValue(3, 4, vb::Variant(4.0));
    s.SetValue(3, 1, vb::Variant(1.0));
    for (long col = 10; col < 30; ++col) s.SetValue(3, col, vb::Variant(static_cast<double>(col)));
    ASSERT_EQ(s.CellCount(), 1u + 3 + 22) << expected;
    for (long col : {2, 5, 9}) EXPECT_EQ(s.Value(2, col).AsDouble(), col) << expected;
    EXPECT_EQ(s.Value(3, 1).AsDouble(), 1);
    EXPECT_EQ(s.Value(3, 29).AsDouble(), 29);
    CellStore copy = s;  // a row with spare room copies whole
    EXPECT_EQ(copy.Value(3, 4).AsDouble(), 4);
  }
}

TEST(CellStore, InsertAndDeleteRowsMoveCellsAndFormulas) {
  CellStore s;
  for (long r = 1; r <= 5; ++r) s.SetValue(r, 1, vb::Variant(static_cast<double>(r)));
  s.SetFormula(5, 2, "=A5", vb::Variant(5.0));
  s.InsertRows(3, 2);
  EXPECT_EQ(s.Value(2, 1).AsDouble(), 2);
  EXPECT_TRUE(s.Value(3, 1).IsEmpty());
  EXPECT_EQ(s.Value(5, 1).AsDouble(), 3);
  ASSERT_NE(s.Formula(7, 2), nullptr);
  s.DeleteRows(1, 3);  // rows 1, 2 and the empty row 3
  EXPECT_TRUE(s.Value(1, 1).IsEmpty());
  EXPECT_EQ(s.Value(2, 1).AsDouble(), 3);
  ASSERT_NE(s.Formula(4, 2), nullptr);
  EXPECT_EQ(*s.Formula(4, 2), "=A5");
  // Texts and formulas of deleted whole rows go with them; those below move up with their rows.
  s.SetValue(1, 3, vb::Variant("去"));
  s.SetFormula(1, 4, "=A1", vb::Variant(1.0));
  s.SetValue(6, 3, vb::Variant("留"));
  s.DeleteRows(1, 1);
  EXPECT_EQ(s.Formula(1, 4), nullptr);
  EXPECT_EQ(s.Value(5, 3).AsString(), "留");
  EXPECT_EQ(*s.Formula(3, 2), "=A5");
  s.SetValue(9, 3, vb::Variant("新"));
  EXPECT_EQ(s.Value(5, 3).AsString(), "留");
}

TEST(CellStore, ShiftWithinAColumnBandLeavesOtherColumns) {
  CellStore s;
  s.SetValue(1, 1, vb::Variant("a1"));
  s.SetValue(1, 2, vb::Variant("b1"));
  s.InsertRows(1, 1, 2, 2);
  EXPECT_EQ(s.Value(1, 1).AsString(), "a1");
  EXPECT_EQ(s.Value(2, 2).AsString(), "b1");
  s.InsertColumns(1, 2, 2, 2);
  EXPECT_EQ(s.Value(2, 4).AsString(), "b1");
  s.DeleteColumns(1, 3);
  EXPECT_EQ(s.Value(2, 1).AsString(), "b1");
  EXPECT_TRUE(s.Value(1, 1).IsEmpty());
}

TEST(CellStore, WalksInRowThenColumnOrderWithinAnArea) {
  CellStore s;
  s.SetValue(3, 2, vb::Variant(32.0));
  s.SetValue(1, 5, vb::Variant(15.0));
  s.SetValue(1, 1, vb::Variant(11.0));
  s.SetValue(3, 1, vb::Variant(31.0));
  std::vector<double> seen;
  s.ForEachIn(xl::Area{1, 1, 3, 2}, [&](const xl::CellEntry& e) { seen.push_back(e.value.AsDouble()); });
  EXPECT_EQ(seen, (std::vector<double>{11, 31, 32}));
  xl::Area b;
  ASSERT_TRUE(s.Bounds(b));
  EXPECT_EQ(b, (xl::Area{1, 1, 3, 5}));
}

}  // namespace

namespace {

// Clearing an area in one pass: the values, formulas and texts of its cells go, a styled cell stays
// empty with its style, cells outside the area stay, and the rows left empty go with every change
// noted; clearing the styles too drops the cells and rows left bare.
TEST(CellStore, ClearingAnAreaLeavesStylesAndCellsOutsideAndDropsEmptiedRows) {
  CellStore s;
  for (long r = 1; r <= 6; ++r)
    for (long c = 1; c <= 4; ++c) s.SetValue(r, c, vb::Variant("t" + std::to_string(r) + std::to_string(c)));
  s.SetFormula(3, 2, "=A1", vb::Variant(1.0));
  s.SetStyle(4, 3, 7);
  s.SetValue(8, 2, vb::Variant(2.0));
  s.StartChangeNotes();
  s.ClearContentsIn(xl::Area{2, 1, 8, 3});
  EXPECT_EQ(s.TakeChanges().cells.size(), 16u);  // rows 2 to 6 of three columns, and B8
  std::vector<std::string> left;
  for (const xl::CellRow& row : s.Rows())
    for (const xl::Cell& cell : row) left.push_back(std::to_string(row.Row()) + ":" + std::to_string(cell.col));
  EXPECT_EQ(left, (std::vector<std::string>{"1:1", "1:2", "1:3", "1:4", "2:4", "3:4", "4:3", "4:4", "5:4", "6:4"}));
  EXPECT_EQ(s.Formula(3, 2), nullptr);
  EXPECT_FALSE(s.HasFormulas());
  EXPECT_TRUE(s.Value(4, 3).IsEmpty());
  EXPECT_EQ(s.Style(4, 3), 7);
  EXPECT_EQ(s.Value(5, 4).AsString(), "t54");
  s.SetValue(2, 2, vb::Variant("new"));  // the slots given back are taken again
  EXPECT_EQ(s.Value(2, 2).AsString(), "new");

  s.RestyleIn(xl::Area{1, 3, 6, 4}, [](xl::StyleId) { return xl::kDefaultStyle; });
  s.ClearContentsIn(xl::Area{1, 4, 6, 4});
  left.clear();
  for (const xl::CellRow& row : s.Rows())
    for (const xl::Cell& cell : row) left.push_back(std::to_string(row.Row()) + ":" + std::to_string(cell.col));
  EXPECT_EQ(left, (std::vector<std::string>{"1:1", "1:2", "1:3", "2:2"}));
}

}  // namespace
