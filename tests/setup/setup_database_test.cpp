// The set-up program's settings-row routines and its key deletion on a real database and registry.
#include <filesystem>
#include <fstream>

#include "common/settings_rows.h"
#include "platform/db/connection.h"
#include "platform/registry/registry.h"
#include "setup/registry_keys.h"
#include "tests/setup/setup_fixture.h"

namespace setuptest {
namespace {

namespace fs = std::filesystem;
using namespace qor::setup;

TEST_F(SetupTest, TheDatabaseMustBeWhole) {
  EXPECT_EQ(GetSetupDatabasePath(), (machine_.Program() / "QORBase.db").string());
  // The file still exists and is large, but none of it is a database, so its path comes back as
  // "".
  std::ofstream(machine_.Program() / "QORBase.db", std::ios::binary | std::ios::trunc) << std::string(3000000, 'x');
  EXPECT_EQ(GetSetupDatabasePath(), "");
  // The empty path goes straight into the read, which gives the empty value; the write below
  // reports false.
  EXPECT_TRUE(ReadSetupTableRows(GetSetupDatabasePath(), "colourset").IsEmpty());
  EXPECT_FALSE(SetSetupSettingsValue(2, 0, 4, "x"));
}

TEST_F(SetupTest, RowsComeInOrderAndAreNeverAdded) {
  const std::string path = GetSetupDatabasePath();
  {
    db::Connection cn = db::Connection::OpenFile(path);
    // Row 9 goes in before row 2, so insertion order and number order differ.
    cn.ExecuteScript("DELETE FROM colourset WHERE 序号 = 2; INSERT INTO colourset VALUES (9, 'nine', '', '', '');"
                     "INSERT INTO colourset VALUES (2, 'two', '', '', '');");
  }
  vb::Variant rows = ReadSetupTableRows(path, "colourset");
  ASSERT_TRUE(rows.IsArray());
  EXPECT_EQ(SetupRowText(rows, 2, 1), "two");
  // The array is indexed field first, then row: UBound(2) is the last row, and 9 stands there
  // although it was inserted before 2.
  EXPECT_EQ(vb::CStr(rows.AsArray()(0, rows.AsArray().UBound(2))), "9");
  // An unknown table is no table; a table without rows gives the empty value.
  EXPECT_TRUE(ReadSetupTableRows(path, "colourset; DROP TABLE colourset").IsEmpty());
  {
    db::Connection cn = db::Connection::OpenFile(path);
    cn.ExecuteScript("DELETE FROM colourset WHERE 序号 = 2");
  }
  // A write changes an existing row only; with row 2 deleted it reports false.
  EXPECT_FALSE(SetSetupSettingsValue(2, 0, 4, "x"));
  EXPECT_EQ(SetupRowText(ReadSetupTableRows(path, "colourset"), 2, 1, "<none>"), "");
  {
    db::Connection cn = db::Connection::OpenFile(path);
    cn.ExecuteScript("DELETE FROM colourset");
  }
  EXPECT_TRUE(ReadSetupTableRows(path, "colourset").IsEmpty());
}

TEST_F(SetupTest, SeveralFieldsAreWrittenTogetherOrNotAtAll) {
  const std::string path = GetSetupDatabasePath();
  EXPECT_TRUE(qor::SetSettingsValuesAt(path, {{2, 2, "digest"}, {2, 3, "mailbox"}, {4, 1, "sender"}}));
  EXPECT_EQ(Row(2, 2), "digest");
  EXPECT_EQ(Row(2, 3), "mailbox");
  EXPECT_EQ(Row(4, 1), "sender");
  // A field that does not exist, or a row that is missing: the others stay as they were.
  EXPECT_FALSE(qor::SetSettingsValuesAt(path, {{2, 2, "other"}, {2, 7, "x"}}));
  // The good entry comes first, so "sender" survives below only if the failure on row 9 also keeps
  // or takes back the change to row 4.
  EXPECT_FALSE(qor::SetSettingsValuesAt(path, {{4, 1, "other"}, {9, 1, "x"}}));
  EXPECT_EQ(Row(2, 2), "digest");
  EXPECT_EQ(Row(4, 1), "sender");
}

TEST_F(SetupTest, OnlyAKeyWithoutSubkeysIsDeleted) {
  reg::Key key;
  // Creating B makes its parent A too, which gives A the subkey that must keep it from being
  // deleted.
  ASSERT_EQ(reg::CreateKey(reg::HKEY_CURRENT_USER, "Software\\A\\B", key), 0);
  reg::CloseKey(key);
  DeleteRegistryKey(reg::HKEY_CURRENT_USER, "Software\\A");
  EXPECT_EQ(reg::OpenKey(reg::HKEY_CURRENT_USER, "Software\\A", key), 0);
  reg::CloseKey(key);
  // The trailing backslash is accepted: B, which has no subkeys, is gone afterwards.
  DeleteRegistryKey(reg::HKEY_CURRENT_USER, "Software\\A\\B\\");
  EXPECT_NE(reg::OpenKey(reg::HKEY_CURRENT_USER, "Software\\A\\B", key), 0);
  // Nothing is checked after this; deleting a missing key just has to return without throwing.
  DeleteRegistryKey(reg::HKEY_CURRENT_USER, "Software\\Missing");
}

}  // namespace
}  // namespace setuptest
