// A table's columns kept true to its cells through the edits of its cells, rows and columns.
#include "platform/xl/model/table_columns.h"

#include <algorithm>

#include "platform/vb/compare.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/calculation.h"
#include "platform/xl/model/date_system.h"
#include "platform/xl/model/structure_change.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace xl {
namespace {

// Compared as text without regard to case, so "Qty" and "qty" count as the same name.
bool Taken(const std::vector<std::string>& names, const std::string& name) {
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& n) { return vb::StrComp(n, name, vb::CompareMethod::Text) == 0; });
}

// A column name no other column has: the one wanted, else the one wanted with 2, 3… after it; an
// empty one is the first free of "Column1", "Column2"…
std::string UniqueName(const std::vector<std::string>& others, const std::string& wanted) {
  if (wanted.empty()) {
    // The loop ends because others is finite, so some number is free.
    for (long n = 1;; ++n)
      if (std::string name = "Column" + std::to_string(n); !Taken(others, name)) return name;
  }
  if (!Taken(others, wanted)) return wanted;
  for (long n = 2;; ++n)
    if (std::string name = wanted + std::to_string(n); !Taken(others, name)) return name;
}

// The text of a header cell: a text as it is, another value as the cell shows it.
std::string HeaderText(const Worksheet& ws, long row, long col) {
  const vb::Variant value = ws.Store().Value(row, col);
  if (value.IsEmpty()) return "";
  if (value.IsString()) return value.AsString();
  return ShownText(ws, row, col, value);
}

std::vector<std::string> NamesOf(const ListObjectData& table) {
  std::vector<std::string> names;
  for (const TableColumnData& c : table.columns) names.push_back(c.name);
  return names;
}

// The pointer leads into the sheet's own list, so look the table up again after anything that may
// change that list.
ListObjectData* TableNamed(Worksheet& ws, const std::string& name) {
  for (ListObjectData& t : ws.ListObjectList())
    if (t.name == name) return &t;
  return nullptr;
}

// Under a calculation mode other than automatic nothing is marked. A sheet without an application
// counts as automatic, and one without a workbook has nothing to mark.
void MarkForCalculation(Worksheet& ws) {
  const Application* app = ws.App();
  if (ws.Parent() && (!app || app->Calculation() == xlCalculationAutomatic)) ws.Parent()->MarkCalculationDirty();
}

// The structured references to renamed or deleted columns of a table follow them.
void MoveColumnReferences(Worksheet& ws, const ListObjectData& table, std::vector<std::string> before,
                          std::vector<std::pair<std::string, std::string>> columns) {
  // Without a renamed or deleted column, the pass over the workbook's formulas is spared.
  if (columns.empty()) return;
  StructureChange change;
  change.kind = StructureChange::Kind::TableColumns;
  change.sheet = table.name;
  change.columns = std::move(columns);
  change.tableColumns = std::move(before);
  change.tableSheet = ws.Name();
  change.tableRange = table.range;
  MoveWorkbookReferences(ws, change);
}

// Fills the empty cells of rows r1…r2 of a table's calculated columns (but the column col) with the
// column's formula: that of the data row next to them, moved to each row, else the one its part
// gives.
void FillCalculatedColumns(Worksheet& ws, ListObjectData& table, long r1, long r2, long skipCol = 0) {
  // The loop below takes column j to stand at col1 + j, which holds only once the list is as long
  // as the table is wide.
  EnsureTableColumns(ws, table);
  CellStore& store = ws.Store();
  // A table over rows 1…6 with a header and a totals row has its data in rows 2…5.
  const long firstData = table.range.row1 + (table.headerRow ? 1 : 0);
  const long lastData = table.range.row2 - (table.totalsRow ? 1 : 0);
  for (std::size_t j = 0; j < table.columns.size(); ++j) {
    const TableColumnData& column = table.columns[j];
    const long col = table.range.col1 + static_cast<long>(j);
    if (column.calculatedFormula.empty() || col == skipCol) continue;
    long source = 0;
    // The row above is preferred to the one below. Both are tested against the data rows, so that
    // a formula in the header or totals row is not copied; source stays 0 when neither has one.
    if (r1 - 1 >= firstData && store.Formula(r1 - 1, col)) source = r1 - 1;
    else if (r2 + 1 <= lastData && store.Formula(r2 + 1, col)) source = r2 + 1;
    for (long row = r1; row <= r2; ++row) {
      if (store.HasValue(row, col)) continue;
      // A formula taken from row 4 for row 6 is shifted by 2 rows and no columns; the column's own
      // formula is used unshifted.
      std::string formula = source ? ShiftFormulaText(*store.Formula(source, col), row - source, 0)
                                   : column.calculatedFormula;
      if (!formula.starts_with("=")) formula.insert(0, "=");
      // The formula is stored with an empty value; the mark set after the loops asks for its
      // calculation.
      store.SetFormula(row, col, formula, vb::Variant());
    }
  }
  MarkForCalculation(ws);
}

}  // namespace

// Columns too many are dropped from the right, and missing ones are appended with names from their
// header cells. Names already in the list are not compared with the cells.
void EnsureTableColumns(const Worksheet& ws, ListObjectData& table) {
  const std::size_t width = static_cast<std::size_t>(std::max(1L, table.range.Columns()));
  if (table.columns.size() > width) table.columns.resize(width);
  while (table.columns.size() < width) {
    const long col = table.range.col1 + static_cast<long>(table.columns.size());
    const std::string wanted = table.headerRow ? HeaderText(ws, table.range.row1, col) : "";
    table.columns.push_back({0, UniqueName(NamesOf(table), wanted), ""});
  }
}

// Works on a copy, so the table itself is not changed. A header cell's text goes before the stored
// name, and repeats are numbered from left to right: "Qty", "Qty" gives "Qty", "Qty2".
std::vector<std::string> TableColumnNames(const Worksheet& ws, const ListObjectData& table) {
  ListObjectData copy = table;
  EnsureTableColumns(ws, copy);
  std::vector<std::string> names;
  for (std::size_t j = 0; j < copy.columns.size(); ++j) {
    std::string wanted = copy.columns[j].name;
    if (copy.headerRow)
      if (std::string text = HeaderText(ws, copy.range.row1, copy.range.col1 + static_cast<long>(j)); !text.empty())
        wanted = std::move(text);
    names.push_back(UniqueName(names, wanted));
  }
  return names;
}

void KeepTableHeaders(Worksheet& ws, const std::vector<Area>& areas) {
  for (std::size_t i = 0; i < ws.ListObjectList().size(); ++i) {
    ListObjectData& table = ws.ListObjectList()[i];
    if (!table.headerRow) continue;
    const long row = table.range.row1;
    auto written = [&](long col) {
      return std::any_of(areas.begin(), areas.end(), [&](const Area& a) { return a.Contains(row, col); });
    };
    std::vector<long> changed;
    for (long col = table.range.col1; col <= table.range.col2; ++col)
      if (written(col)) changed.push_back(col);
    // A table whose header cells were not touched is left alone.
    if (changed.empty()) continue;
    EnsureTableColumns(ws, table);
    // Each written header is made unique among the columns left as they were and those named
    // before it.
    std::vector<std::string> taken;
    for (long col = table.range.col1; col <= table.range.col2; ++col)
      if (!written(col)) taken.push_back(table.columns[static_cast<std::size_t>(col - table.range.col1)].name);
    // Taken before the loop renames anything, because the references are still written with these
    // names.
    const std::vector<std::string> before = NamesOf(table);
    std::vector<std::pair<std::string, std::string>> renamed;
    for (long col : changed) {
      TableColumnData& column = table.columns[static_cast<std::size_t>(col - table.range.col1)];
      // In a table with columns "Qty" and "Price", typing "Price" over "Qty" gives "Price2"; a
      // header that was emptied gets a free "Column1", "Column2"…
      const std::string name = UniqueName(taken, HeaderText(ws, row, col));
      taken.push_back(name);
      const vb::Variant value = ws.Store().Value(row, col);
      // The cell must hold the column's name as plain text, so a formula, a number such as 2024 or
      // a name that had to be numbered is overwritten with the text.
      if (ws.Store().Formula(row, col) || !value.IsString() || value.AsString() != name)
        ws.Store().SetValue(row, col, vb::Variant(name));
      // This comparison is exact, so a change of case alone is a rename too.
      if (name != column.name) {
        renamed.push_back({column.name, name});
        column.name = name;
      }
    }
    MoveColumnReferences(ws, table, before, std::move(renamed));
  }
}

void ExtendTableUnder(Worksheet& ws, long row, long col) {
  if (!ws.Store().HasValue(row, col)) return;
  // A cell already inside a table extends none, not even another table that ends just above it.
  for (const ListObjectData& t : ws.ListObjectList())
    if (t.range.Contains(row, col)) return;
  for (ListObjectData& table : ws.ListObjectList()) {
    // Only the row directly below counts: a table over rows 1…5 grows for a value in row 6, within
    // its columns and without a totals row.
    if (table.totalsRow || row != table.range.row2 + 1 || col < table.range.col1 || col > table.range.col2) continue;
    // The range grows first, so that the new row counts as a data row when the formulas are filled
    // in.
    table.range.row2 = row;
    FillCalculatedColumns(ws, table, row, row, col);
    return;
  }
}

// Call this before the lines move, while the header cells still stand where the ranges say. The
// result is a copy with complete column lists, which FollowTableLines indexes by column position.
std::vector<ListObjectData> TablesBeforeLines(Worksheet& ws) {
  for (ListObjectData& table : ws.ListObjectList()) EnsureTableColumns(ws, table);
  return ws.ListObjectList();
}

void FollowTableLines(Worksheet& ws, const StructureChange& change, const std::vector<ListObjectData>& before) {
  const bool rows = change.kind == StructureChange::Kind::Rows;
  const long at = change.at, n = change.count, last = change.at + change.count - 1;
  std::vector<std::string> keepOneRow;
  for (const ListObjectData& was : before) {
    // A table that the change removed is not found by name and is passed over.
    ListObjectData* table = TableNamed(ws, was.name);
    if (!table) continue;
    // The old range is the one to compare with the change, whose positions are also those before
    // it.
    const Area& b = was.range;
    const bool inBand = rows ? b.col1 >= change.bandLo && b.col2 <= change.bandHi
                             : b.row1 >= change.bandLo && b.row2 <= change.bandHi;
    if (!inBand) continue;
    // For a table over columns 3…5, an insertion at 4 or 5 falls inside; one at 3 or 6 adds no
    // column to it.
    if (!rows && change.insert && at > b.col1 && at <= b.col2) {
      // Columns inserted inside the table are columns of it, named as the program names them.
      const std::size_t j0 = static_cast<std::size_t>(at - b.col1);
      for (long k = 0; k < n; ++k) {
        // The names are read again for each column, so that several inserted at once get different
        // ones.
        const std::string name = UniqueName(NamesOf(*table), "");
        table->columns.insert(table->columns.begin() + static_cast<std::ptrdiff_t>(j0) + k, TableColumnData{0, name, ""});
        if (table->headerRow) ws.Store().SetValue(table->range.row1, at + k, vb::Variant(name));
      }
    } else if (!rows && !change.insert) {
      // Only the overlap concerns the table: with columns 3…6 and a deletion of 5…8, d1 and d2 are
      // 5 and 6, and entries 2 and 3 are erased.
      const long d1 = std::max(at, b.col1), d2 = std::min(last, b.col2);
      if (d1 > d2) continue;
      std::vector<std::pair<std::string, std::string>> gone;
      for (long col = d1; col <= d2; ++col) gone.push_back({was.columns[static_cast<std::size_t>(col - b.col1)].name, ""});
      table->columns.erase(table->columns.begin() + (d1 - b.col1), table->columns.begin() + (d2 - b.col1) + 1);
      // The old names come from the copy, since the table's own list has just lost the deleted
      // ones.
      MoveColumnReferences(ws, *table, NamesOf(was), std::move(gone));
    } else if (rows && change.insert && at > b.row1 && at <= b.row2) {
      FillCalculatedColumns(ws, *table, at, last);
    } else if (rows && !change.insert) {
      // The totals row deleted turns the totals off; the table keeps one data row at least.
      if (was.totalsRow && change.RunHolding(b.row2) >= 0) table->totalsRow = false;
      // Counted after the totals flag is settled, so that a deleted totals row is not subtracted.
      // A range of the header alone gives 1 - 1 - 0 = 0.
      const long data = table->range.Rows() - (table->headerRow ? 1 : 0) - (table->totalsRow ? 1 : 0);
      // Only noted here: inserting a row now would shift tables that the loop has still to compare
      // with the change.
      if (data <= 0 && table->headerRow && change.RunHolding(b.row1) < 0) keepOneRow.push_back(table->name);
    }
  }
  for (const std::string& name : keepOneRow) {
    const ListObjectData* table = TableNamed(ws, name);
    if (!table) continue;
    const long row = table->range.row1 + 1;
    // Uses the band of the deletion, so that cells beside it stay where they are.
    ws.InsertRowsAt(row, 1, change.bandLo, change.bandHi);
    // Looked up again, because the earlier pointer may not outlast the insertion.
    if (ListObjectData* grown = TableNamed(ws, name)) {
      // Set outright to the header, one data row and any totals row: a header in row 4 with totals
      // gives 4…6.
      grown->range.row2 = grown->range.row1 + 1 + (grown->totalsRow ? 1 : 0);
      // With no other data row to copy from, the new row takes each column's own
      // calculatedFormula.
      FillCalculatedColumns(ws, *grown, row, row);
    }
  }
}

}  // namespace xl
