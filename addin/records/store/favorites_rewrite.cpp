#include "addin/records/store/favorites_rewrite.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>

#include "addin/frame/addin_state.h"
#include "addin/records/store/item_cell_values.h"
#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/sheet_rows.h"
#include "addin/records/store/sheet_values.h"
#include "platform/db/catalog.h"
#include "platform/db/recordset.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/paste_values.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

constexpr long kFields = 3;  // 分组, 标题, 路径
using Entry = std::array<std::string, kFields>;
using EntryCounts = std::map<Entry, long>;

// What one sheet was shown. The sheet is held weakly: a sheet that is gone takes its record along,
// and no later sheet is taken for it.
struct Shown {
  std::weak_ptr<const xl::Sheet> sheet;
  std::vector<Entry> entries;
};

std::vector<Shown>& ShownSheets() {
  static std::vector<Shown> shown;
  return shown;
}

Entry EntryOfFields(const vb::Variant& rows, long row) {
  Entry e;
  for (long f = 0; f < kFields; ++f) e[static_cast<std::size_t>(f)] = FieldText(FieldAt(rows, f, row));
  return e;
}

std::vector<Entry> EntriesOf(const vb::Variant& rows) {
  std::vector<Entry> entries;
  for (long r = 0; r < RowCount(rows); ++r) entries.push_back(EntryOfFields(rows, r));
  return entries;
}

EntryCounts Counts(const std::vector<Entry>& entries) {
  EntryCounts counts;
  for (const Entry& e : entries) ++counts[e];
  return counts;
}

long CountOf(const EntryCounts& counts, const Entry& e) {
  const auto at = counts.find(e);
  return at == counts.end() ? 0 : at->second;
}

// What the sheet was shown; nothing when it was not shown the table in this session.
const std::vector<Entry>* ShownTo(const xl::Worksheet& sheet) {
  auto& shown = ShownSheets();
  std::erase_if(shown, [](const Shown& s) { return s.sheet.expired(); });
  for (const Shown& s : shown)
    if (s.sheet.lock().get() == &sheet) return &s.entries;
  return nullptr;
}

// The table's rows as stored now, in the order they were written.
vb::Variant StoredRows(db::Connection& cn, const std::string& table) {
  db::Recordset rs = cn.Open("SELECT * FROM " + db::Catalog(cn).CheckedTable(table) + " ORDER BY rowid");
  return rs.Eof() ? vb::Variant() : rs.GetRows();
}

// The last row of the sheet that holds an entry's cell (1: only the header).
long LastEntryRow(xl::Worksheet& sheet) {
  long last = 1;
  for (long c = 1; c <= kFields; ++c) last = std::max(last, sheet.Cells(xl::kMaxRows, c).End(xl::xlUp).Row());
  return last;
}

}  // namespace

void NoteFavoritesShown(const xl::Worksheet& sheet, const vb::Variant& rows) {
  std::weak_ptr<const xl::Sheet> held = sheet.weak_from_this();
  auto& shown = ShownSheets();
  std::erase_if(shown, [&](const Shown& s) { return s.sheet.expired() || s.sheet.lock().get() == &sheet; });
  shown.push_back({std::move(held), EntriesOf(rows)});
}

FavoritesRewrite RewriteFavorites(db::Connection& cn, const std::string& table, const xl::Worksheet& sheet,
                                  const vb::Variant& values, long& failedRow) {
  failedRow = 0;
  db::Transaction tx(cn);
  const vb::Variant before = StoredRows(cn, table);
  const std::vector<Entry> stored = EntriesOf(before);

  // The rows the sheet offers: those with a title and a target, in sheet order.
  std::vector<long> offered;
  std::vector<Entry> mine;
  for (long r = 1; r <= ValueRows(values); ++r) {
    if (ValueText(values, r, 2).empty() || ValueText(values, r, 3).empty()) continue;
    offered.push_back(r);
    mine.push_back({ValueText(values, r, 1), ValueText(values, r, 2), ValueText(values, r, 3)});
  }

  FavoritesRewrite rewrite;
  std::vector<long> written = offered;
  if (const std::vector<Entry>* shown = ShownTo(sheet)) {
    const EntryCounts base = Counts(*shown), now = Counts(stored), sheetCounts = Counts(mine);
    // Entries the sheet was shown that are stored no more: their unchanged rows are not stored again.
    EntryCounts removed;
    for (const auto& [e, n] : base) removed[e] = std::max(0L, n - CountOf(now, e));
    written.clear();
    for (std::size_t i = 0; i < offered.size(); ++i) {
      long& left = removed[mine[i]];
      if (left > 0) {
        --left;
        rewrite.droppedRows.push_back(offered[i] + 1);
      } else {
        written.push_back(offered[i]);
      }
    }
    // Entries stored that the sheet was not shown, beyond those the sheet holds itself.
    EntryCounts kept;
    for (const auto& [e, n] : now) kept[e] = std::max(0L, n - std::max(CountOf(base, e), CountOf(sheetCounts, e)));
    for (long r = 0; r < RowCount(before); ++r) {
      long& left = kept[stored[static_cast<std::size_t>(r)]];
      if (left <= 0) continue;
      --left;
      vb::Array row(0, kFields - 1);
      for (long f = 0; f < kFields; ++f) row(f) = FieldAt(before, f, r);
      rewrite.keptRows.emplace_back(std::move(row));
    }
  }

  const std::string checked = db::Catalog(cn).CheckedTable(table);
  cn.Execute("DELETE FROM " + checked);
  db::Recordset rs = cn.Open("SELECT * FROM " + checked + " WHERE 1 = 0");
  auto add = [&](auto&& valueOf) {
    rs.AddNew();
    for (long f = 0; f < kFields && f < rs.FieldCount(); ++f) rs.SetValue(static_cast<int>(f), valueOf(f));
    rs.Update();
  };
  for (long r : written) {
    failedRow = r;
    add([&](long f) { return ValueAt(values, r, f + 1); });
  }
  failedRow = 0;
  for (const vb::Variant& row : rewrite.keptRows) add([&](long f) { return row.AsArray()(f); });
  rewrite.storedRows = StoredRows(cn, table);
  tx.Commit();
  return rewrite;
}

void ShowFavoritesRewrite(xl::Worksheet& sheet, const FavoritesRewrite& rewrite) {
  AddinState& state = State();
  state.EventsSuspended = true;
  std::vector<long> dropped = rewrite.droppedRows;
  std::sort(dropped.rbegin(), dropped.rend());
  for (long row : dropped) SkipOnError([&] { sheet.Rows(row).Delete(); });
  if (!rewrite.keptRows.empty()) {
    SkipOnError([&] {
      const long first = LastEntryRow(sheet) + 1;
      vb::Array block(1, static_cast<long>(rewrite.keptRows.size()), 1, kFields);
      for (std::size_t i = 0; i < rewrite.keptRows.size(); ++i)
        for (long f = 0; f < kFields; ++f)
          block(static_cast<long>(i) + 1, f + 1) = FieldCellValue(rewrite.keptRows[i].AsArray()(f));
      xl::PutValues(sheet.Range(sheet.Cells(first, 1), sheet.Cells(first + block.Count(1) - 1, kFields)),
                    vb::Variant(std::move(block)));
    });
  }
  state.EventsSuspended = false;
  NoteFavoritesShown(sheet, rewrite.storedRows);
}

}  // namespace qor
