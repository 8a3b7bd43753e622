// The rewrite of table 收藏夹 from its sheet. 添加文件 and 查询 write the table's rows onto the sheet
// 收藏夹; the person edits the sheet, and 保存 writes the table anew from it. Meanwhile another
// computer, or another window, may have stored entries of its own, and a 查询 may have shown only
// some. What the sheet was shown is remembered for that sheet, so that the rewrite takes from the
// sheet only what the person changed there:
// - an entry stored that the sheet was never shown (stored since, or left out by the query) is kept,
//   and added to the sheet below its rows, so that the sheet shows the table as stored;
// - an entry the sheet was shown that is no longer stored (removed elsewhere since) is not stored
//   again: its row, unchanged on the sheet, goes from the sheet;
// - every other row with a title and a target is stored as the sheet shows it, in sheet order.
// A sheet that was never shown the table in this session (a sheet of a workbook saved earlier) is
// taken for the whole list as it stands.
#pragma once

#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/vb/variant.h"

namespace xl {
class Worksheet;
}

namespace qor {

// Remembers what the sheet was shown: the table's rows as the reader gives them ((field, row);
// Empty when the table held none).
void NoteFavoritesShown(const xl::Worksheet& sheet, const vb::Variant& rows);

// What a rewrite stored, for the sheet to show it.
struct FavoritesRewrite {
  std::vector<vb::Variant> keptRows;  // stored entries kept that the sheet does not show, each (0 to 2)
  std::vector<long> droppedRows;      // sheet rows not stored again: entries removed elsewhere
  vb::Variant storedRows;             // the table as written, (field, row); Empty when none
};

// Rewrites the table in one transaction that holds the file's write lock from the start (the stored
// entries are read inside it): every row of values (the sheet's data rows, (row, column) from 1,
// row r being sheet row r + 1; Empty for none) whose title and target are given, as the sheet shows
// it, then the entries kept. A row the table refuses leaves the old rows in place: failedRow is then
// its row of values and the error passes to the caller.
FavoritesRewrite RewriteFavorites(db::Connection& cn, const std::string& table, const xl::Worksheet& sheet,
                                  const vb::Variant& values, long& failedRow);

// The sheet after a rewrite: the rows dropped go, the entries kept are added below the last row, and
// the table as written is what the sheet was shown.
void ShowFavoritesRewrite(xl::Worksheet& sheet, const FavoritesRewrite& rewrite);

}  // namespace qor
