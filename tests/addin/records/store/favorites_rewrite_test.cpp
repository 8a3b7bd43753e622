// The rewrite of table 收藏夹 from its sheet, on a real system database: what the sheet was shown
// decides what the person changed; entries stored that the sheet never showed stay, entries removed
// elsewhere are not stored again, and a sheet never shown the table is the whole list.
#include "addin/records/store/favorites_rewrite.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/db_access.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/temp_machine.h"

namespace {

using Titles = std::vector<std::string>;

class FavoritesRewriteTest : public ::testing::Test {
 protected:
  std::string Database() { return (machine.Program() / "QORBase.db").string(); }
  void Store(const Titles& titles) {
    db::Connection cn(qor::ConnectionString(Database()));
    cn.Execute("DELETE FROM 收藏夹");
    for (const std::string& t : titles) cn.Execute("INSERT INTO 收藏夹 VALUES ('', ?, ?)", {t, "/" + t});
  }
  Titles Stored() {
    db::Connection cn(qor::ConnectionString(Database()));
    Titles titles;
    for (db::Recordset rs = cn.Open("SELECT 标题 FROM 收藏夹 ORDER BY rowid"); !rs.Eof(); rs.MoveNext())
      titles.push_back(vb::CStr(rs.Value(0)));
    return titles;
  }
  // The sheet's data rows: the titles with their targets, as a (row, column) array from 1.
  static vb::Variant Rows(const Titles& titles) {
    if (titles.empty()) return {};
    vb::Array a(1, static_cast<long>(titles.size()), 1, 3);
    for (std::size_t r = 0; r < titles.size(); ++r) {
      a(static_cast<long>(r) + 1, 1) = vb::Variant("");
      a(static_cast<long>(r) + 1, 2) = vb::Variant(titles[r]);
      a(static_cast<long>(r) + 1, 3) = vb::Variant("/" + titles[r]);
    }
    return vb::Variant(std::move(a));
  }
  static vb::Variant TableRows(const Titles& titles) {
    if (titles.empty()) return {};
    vb::Array a(0, 2, 0, static_cast<long>(titles.size()) - 1);
    for (std::size_t r = 0; r < titles.size(); ++r) {
      a(0, static_cast<long>(r)) = vb::Variant("");
      a(1, static_cast<long>(r)) = vb::Variant(titles[r]);
      a(2, static_cast<long>(r)) = vb::Variant("/" + titles[r]);
    }
    return vb::Variant(std::move(a));
  }

  qortest::TempMachine machine{true};
  xl::Application app;
};

TEST_F(FavoritesRewriteTest, TheSheetGivesOnlyWhatThePersonChanged) {
  struct Case {
    const char* what;
    std::optional<Titles> shown;  // nothing: the sheet was never shown the table
    Titles storedSince, sheet, stored;
    std::vector<long> dropped;  // sheet rows not stored again
  } cases[] = {
      {"added elsewhere", Titles{"甲"}, {"甲", "丙"}, {"甲", "丁"}, {"甲", "丁", "丙"}, {}},
      {"removed elsewhere", Titles{"甲", "乙"}, {"甲"}, {"甲", "乙"}, {"甲"}, {3}},
      {"removed on the sheet", Titles{"甲", "乙"}, {"甲", "乙"}, {"乙"}, {"乙"}, {}},
      {"added here and elsewhere", Titles{}, {"丙"}, {"丙"}, {"丙"}, {}},
      {"one of two removed", Titles{"甲", "甲"}, {"甲"}, {"甲", "甲"}, {"甲"}, {2}},
      {"never shown", std::nullopt, {"甲", "丙"}, {"丁"}, {"丁"}, {}},
  };
  for (const Case& c : cases) {
    xl::Worksheet& sheet = app.Workbooks().Add().WorksheetAt(1);
    if (c.shown) qor::NoteFavoritesShown(sheet, TableRows(*c.shown));
    Store(c.storedSince);
    db::Connection cn(qor::ConnectionString(Database()));
    long failed = -1;
    const qor::FavoritesRewrite rewrite = qor::RewriteFavorites(cn, "收藏夹", sheet, Rows(c.sheet), failed);
    EXPECT_EQ(Stored(), c.stored) << c.what;
    EXPECT_EQ(rewrite.droppedRows, c.dropped) << c.what;
    EXPECT_EQ(failed, 0) << c.what;
  }
}

// After a rewrite the sheet shows the table as stored, and the next save starts from that.
TEST_F(FavoritesRewriteTest, TheSheetShowsTheTableAsStoredAndTheNextSaveStartsFromIt) {
  xl::Worksheet& sheet = app.Workbooks().Add().WorksheetAt(1);
  const Titles shown{"甲", "乙"};
  for (std::size_t r = 0; r < shown.size(); ++r) {
    sheet.Cells(static_cast<long>(r) + 2, 2).SetValue(vb::Variant(shown[r]));
    sheet.Cells(static_cast<long>(r) + 2, 3).SetValue(vb::Variant("/" + shown[r]));
  }
  qor::NoteFavoritesShown(sheet, TableRows(shown));
  Store({"乙", "丙"});  // 甲 removed elsewhere, 丙 added
  {
    db::Connection cn(qor::ConnectionString(Database()));
    long failed = 0;
    qor::ShowFavoritesRewrite(sheet, qor::RewriteFavorites(cn, "收藏夹", sheet, Rows(shown), failed));
  }
  EXPECT_EQ(Stored(), (Titles{"乙", "丙"}));
  EXPECT_EQ(vb::CStr(sheet.Range("B2").Value()) + vb::CStr(sheet.Range("B3").Value()) + vb::CStr(sheet.Range("B4").Value()),
            "乙丙");
  // 丙, shown now, deleted from the sheet: it goes.
  db::Connection cn(qor::ConnectionString(Database()));
  long failed = 0;
  const qor::FavoritesRewrite again = qor::RewriteFavorites(cn, "收藏夹", sheet, Rows({"乙"}), failed);
  EXPECT_TRUE(again.droppedRows.empty() && again.keptRows.empty());
  EXPECT_EQ(Stored(), (Titles{"乙"}));
}

// Several entries removed elsewhere, all still on the person's sheet: each of their rows goes, and
// no other row with them.
TEST_F(FavoritesRewriteTest, EveryRowRemovedElsewhereLeavesTheSheetAndNoOther) {
  const struct {
    const char* what;
    Titles storedSince, shownAfter;
  } cases[] = {
      {"two apart", {"乙", "丁"}, {"乙", "丁"}},
      {"two together", {"甲", "丁"}, {"甲", "丁"}},
      {"the first and the last", {"乙", "丙"}, {"乙", "丙"}},
  };
  const Titles shown{"甲", "乙", "丙", "丁"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    xl::Worksheet& sheet = app.Workbooks().Add().WorksheetAt(1);
    for (std::size_t r = 0; r < shown.size(); ++r) {
      sheet.Cells(static_cast<long>(r) + 2, 2).SetValue(vb::Variant(shown[r]));
      sheet.Cells(static_cast<long>(r) + 2, 3).SetValue(vb::Variant("/" + shown[r]));
    }
    qor::NoteFavoritesShown(sheet, TableRows(shown));
    Store(c.storedSince);
    {
      db::Connection cn(qor::ConnectionString(Database()));
      long failed = 0;
      qor::ShowFavoritesRewrite(sheet, qor::RewriteFavorites(cn, "收藏夹", sheet, Rows(shown), failed));
    }
    Titles onSheet;
    for (long r = 2; r <= 5; ++r) onSheet.push_back(vb::CStr(sheet.Cells(r, 2).Value()));
    Titles expected = c.shownAfter;
    expected.resize(4);
    EXPECT_EQ(onSheet, expected);
    EXPECT_EQ(Stored(), c.storedSince);
  }
}

}  // namespace
