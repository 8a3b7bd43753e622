/*
 * Checks how single settings are written to and read from the table colourset of the system
 * database. Each test changes a value through SetSettingsValue, then looks at the outcome from two
 * sides: through the program's own readers, and through a direct query on a chosen database file.
 * The direct query lets the tests count rows and tell the program folder's copy from the network
 * copy. Which copy a write reaches depends on the shared NetworkModeOn flag, so the tests set the
 * flag, the registry path and the files before they call the writer.
 */
#include "common/settings_rows.h"

#include "common/data_paths.h"
#include "common/registry_access.h"
#include "common/text_cipher.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "tests/common/db/seed_paths_fixture.h"

namespace {

namespace fs = std::filesystem;

class SettingsRows : public qortest::SeededMachine {
 protected:
  // Sorting by 序号 gives the array a fixed row order, so arrays read before and after a write can
  // be compared row by row.
  vb::Variant Rows(const std::string& path) {
    auto cn = db::Connection::OpenFile(path);
    return cn.Open("SELECT * FROM colourset ORDER BY 序号").GetRows();
  }
  long RowCount(const std::string& path) {
    // A result that is no array counts as zero rows. The second dimension of the array runs over
    // the rows, the first over the fields.
    auto rows = Rows(path);
    return rows.IsArray() ? rows.AsArray().Count(2) : 0;
  }
};

TEST_F(SettingsRows, RowSevenIsAddedInLocalModeThenUpdated) {
  const std::string path = qor::GetLocalSystemDatabasePath();
  ASSERT_EQ(RowCount(path), 6);
  EXPECT_TRUE(qor::SetSettingsValue(qor::NetworkRightsRow, 0, 3, "flags"));
  EXPECT_EQ(RowCount(path), 7);
  vb::Variant rows = Rows(path);
  EXPECT_EQ(qor::SettingsRowValue(rows, 7, 3), vb::Variant("flags"));
  // The insert filled just the field that was asked for; the others of the new row stay Null.
  EXPECT_TRUE(qor::SettingsRowValue(rows, 7, 1).IsNull());
  EXPECT_TRUE(qor::SetSettingsValue(qor::NetworkRightsRow, 0, 3, "again"));
  EXPECT_TRUE(qor::SetSettingsValue(qor::NetworkRightsRow, 0, 1, "test"));
  // Still seven: once row 7 exists, further writes update it and add no second one.
  EXPECT_EQ(RowCount(path), 7);
  EXPECT_EQ(qor::ReadSettingsValue(7, 3), "again");
  EXPECT_EQ(qor::ReadSettingsValue(7, 1), "test");
}

TEST_F(SettingsRows, WritingOneFieldLeavesTheOthers) {
  const std::string path = qor::GetLocalSystemDatabasePath();
  vb::Variant before = Rows(path);
  EXPECT_TRUE(qor::SetSettingsValue(qor::LoginRow, 0, 2, "0123456789ABCDEF0123456789ABCDEF"));
  vb::Variant after = Rows(path);
  // 29 of the 30 values are compared; the one left out is row 2, field 2, which was just written.
  for (int row = 1; row <= 6; ++row)
    for (int field = 0; field <= 4; ++field)
      if (!(row == 2 && field == 2)) {
        EXPECT_EQ(qor::SettingsRowValue(after, row, field), qor::SettingsRowValue(before, row, field)) << row << "," << field;
      }
  EXPECT_EQ(qor::ReadSettingsValue(2, 2), "0123456789ABCDEF0123456789ABCDEF");
  // A value with an apostrophe is stored as it is.
  EXPECT_TRUE(qor::SetSettingsValue(qor::MailOptionsRow, 0, 3, "O'Brien"));
  EXPECT_EQ(qor::ReadSettingsValue(5, 3), "O'Brien");
}

TEST_F(SettingsRows, RefusesMissingRowsTablesAndRowSevenInNetworkMode) {
  const std::string path = qor::GetLocalSystemDatabasePath();
  {
    // The block ends this connection before the setter opens the same file.
    auto cn = db::Connection::OpenFile(path);
    cn.Execute("DELETE FROM colourset WHERE 序号 = 4");
  }
  // MailSenderRow is the deleted row 4. A missing row among the first six is refused and not put
  // back, so the count stays at 5.
  EXPECT_FALSE(qor::SetSettingsValue(qor::MailSenderRow, 0, 1, "x"));
  EXPECT_EQ(RowCount(path), 5);
  EXPECT_FALSE(qor::SetSettingsValue(qor::LoginRow, 0, 5, "x"));  // no fifth value field

  // Network mode: the network copy is written, and row 7 is never added there.
  fs::path share = machine_.Root() / "share";
  fs::create_directories(share);
  // Copied after the deletion, so both copies start with five rows and an added row would show in
  // either.
  fs::copy_file(path, share / "QORBase.db");
  ASSERT_TRUE(qor::WriteSettingsRegistryValue(qor::settings_value::pathIntel, qor::CipherText(share.string(), "write"),
                                              qor::REG_SZ));
  qor::RuntimeState().NetworkModeOn = true;
  EXPECT_FALSE(qor::SetSettingsValue(qor::NetworkRightsRow, 0, 3, "x"));
  EXPECT_EQ(RowCount((share / "QORBase.db").string()), 5);
  EXPECT_EQ(RowCount(path), 5);
  EXPECT_TRUE(qor::SetSettingsValue(qor::LoginRow, 0, 3, "net"));
  EXPECT_EQ(qor::SettingsRowValue(Rows((share / "QORBase.db").string()), 2, 3), vb::Variant("net"));
  EXPECT_NE(qor::ReadSettingsValue(2, 3), "net");  // readers use the local copy
  {
    // Local mode holds for this scope alone: row 7 goes into the local copy (5 + 1 = 6 rows), and
    // the network flag is on again afterwards.
    qor::LocalModeScope local;
    EXPECT_TRUE(qor::SetSettingsValue(qor::NetworkRightsRow, 0, 3, "x"));
  }
  EXPECT_TRUE(qor::RuntimeState().NetworkModeOn);
  EXPECT_EQ(RowCount(path), 6);

  // No table colourset at all.
  qor::RuntimeState() = {};
  {
    auto cn = db::Connection::OpenFile(path);
    cn.Execute("DROP TABLE colourset");
  }
  EXPECT_FALSE(qor::SetSettingsValue(qor::LoginRow, 0, 1, "x"));
  EXPECT_TRUE(qor::ReadSettingsRows().IsEmpty());
}

}  // namespace
