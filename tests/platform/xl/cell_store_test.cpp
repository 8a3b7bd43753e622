#include "platform/xl/cell_store.h"

#include <gtest/gtest.h>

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
