/*
 * Exercises db::Connection and the whole-file operations around it on real files: opening by
 * string or path, bound values, transactions, compaction and the check for a whole database. Tests
 * that measure, cut or write-protect a file fill it in an inner block first, so that the
 * connection is gone by then. Failures are expected as db::Error, with the kind compared where the
 * test names one.
 */
#include "tests/platform/db/db_fixture.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

using db::ErrorKind;
using vb::Variant;

TEST_F(DbFile, BothConnectionStringFormsOpenTheFile) {
  // The fixture creates the file without a password, and a string that carries one must open it
  // all the same, with or without further settings and a closing semicolon.
  for (std::string extra : {"", ";Jet OLEDB:Database Password=secret", ";Jet OLEDB:Database Password=x;Persist Security Info=False;"}) {
    db::Connection cn(ConnectionString() + extra);
    EXPECT_TRUE(cn.IsOpen());
    EXPECT_EQ(cn.Path(), file_.string());
  }
  EXPECT_EQ(db::ParseConnectionString("Provider=microsoft.jet.oledb.4.0;Data Source=/a b/c.db;Jet OLEDB:Database Password=pw").password, "pw");
}

TEST_F(DbFile, MissingOrForeignFilesDoNotOpenAndAreNotCreated) {
  auto missing = machine_.Root() / "missing.db";
  EXPECT_DB_ERROR(db::Connection::OpenFile(missing), ErrorKind::CannotOpen);
  EXPECT_FALSE(std::filesystem::exists(missing));
  auto text = machine_.Root() / "text.db";
  // The temporary stream is destroyed at the end of this statement, so the text is on disk before
  // OpenFile reads it.
  std::ofstream(text) << "this is no database, only some text that is long enough to be read as a header";
  EXPECT_DB_ERROR(db::Connection::OpenFile(text), ErrorKind::CannotOpen);
  EXPECT_FALSE(db::IsWholeDatabase(text));
  auto empty = machine_.Root() / "empty.db";
  // Braces are needed: with parentheses this would declare a second variable named empty instead
  // of creating the file.
  std::ofstream{empty};
  EXPECT_DB_ERROR(db::Connection::OpenFile(empty), ErrorKind::CannotOpen);
  EXPECT_FALSE(db::IsWholeDatabase(empty));
}

TEST_F(DbFile, ExecuteBindsValuesAndTransactionsRollBack) {
  auto cn = Open();
  db::Catalog(cn).CreateTable("t", {{"序号", "INTEGER"}, {"名称", "VARCHAR(20)"}});
  EXPECT_EQ(cn.Execute("INSERT INTO t VALUES (?, ?)", {1, "a'b"}), 1);
  {
    // Leaving the block without Commit drops row 2 and ends this transaction before the next one
    // begins on the same connection.
    db::Transaction tr(cn);
    cn.Execute("INSERT INTO t VALUES (?, ?)", {2, "x"});
  }  // not committed
  db::Transaction tr(cn);
  cn.Execute("INSERT INTO t VALUES (?, ?)", {3, "y"});
  tr.Commit();
  // Rows 1 and 3 remain, so the count is 2 and the first value is the text with the apostrophe,
  // stored unchanged by binding.
  auto rs = cn.Open("SELECT 名称 FROM t ORDER BY 序号");
  ASSERT_EQ(rs.RecordCount(), 2);
  EXPECT_EQ(rs.Value(0), Variant("a'b"));
  // A value is never part of the statement: an injection attempt is just a text that matches nothing.
  EXPECT_EQ(cn.Open("SELECT * FROM t WHERE 名称 = ?", {"' or '1'='1"}).RecordCount(), 0);
  // One value for two placeholders is an error; the second is not filled with Null.
  EXPECT_DB_ERROR(cn.Execute("INSERT INTO t VALUES (?, ?)", {1}), ErrorKind::Sql);
}

TEST_F(DbFile, UpdateOfAMissingRowIsReportedAsNoCurrentRecord) {
  auto cn = Open();
  db::Catalog(cn).CreateTable("t", {{"序号", "INTEGER"}});
  // The table is still empty, so the update changes no row, which this method raises as an error.
  // With the row in place it returns the count 1.
  EXPECT_DB_ERROR(cn.ExecuteOnExistingRow("UPDATE t SET 序号 = 2 WHERE 序号 = ?", {1}), ErrorKind::NoCurrentRecord);
  cn.Execute("INSERT INTO t VALUES (1)");
  EXPECT_EQ(cn.ExecuteOnExistingRow("UPDATE t SET 序号 = 2 WHERE 序号 = ?", {1}), 1);
}

TEST_F(DbFile, CompactionWritesAVerifiedCopyAndNeverTouchesTheSource) {
  {
    auto cn = Open();
    db::Catalog(cn).CreateTable("t", {{"v", "MEMO"}});
    for (int i = 0; i < 200; ++i) cn.Execute("INSERT INTO t VALUES (?)", {std::string(500, 'x')});
    // Keeps the first of the 200 rows, so the compacted copy has far less to hold and must come
    // out smaller than the source.
    cn.Execute("DELETE FROM t WHERE rowid > 1");
  }
  auto before = std::filesystem::file_size(file_);
  auto target = machine_.Root() / "compact.db";
  db::CompactDatabase(file_, target);
  EXPECT_TRUE(db::IsWholeDatabase(target));
  EXPECT_LT(std::filesystem::file_size(target), before);
  EXPECT_EQ(std::filesystem::file_size(file_), before);
  // An existing target is refused, a failing compaction leaves no half-written file.
  EXPECT_THROW(db::CompactDatabase(file_, target), db::Error);
  // The parent folder does not exist, so the target cannot be created.
  auto bad = machine_.Root() / "no-such-folder" / "x.db";
  EXPECT_THROW(db::CompactDatabase(file_, bad), db::Error);
  EXPECT_FALSE(std::filesystem::exists(bad));
}

TEST_F(DbFile, TruncatedFileIsNotWhole) {
  {
    auto cn = Open();
    db::Catalog(cn).CreateTable("t", {{"v", "MEMO"}});
    for (int i = 0; i < 100; ++i) cn.Execute("INSERT INTO t VALUES (?)", {std::string(1000, 'x')});
  }
  EXPECT_TRUE(db::IsWholeDatabase(file_));
  // Half of a file holding 100 texts of 1000 characters still has its header, so the check has to
  // look further than the header to notice the loss.
  std::filesystem::resize_file(file_, std::filesystem::file_size(file_) / 2);
  EXPECT_FALSE(db::IsWholeDatabase(file_));
}

// A database file marked read-only (chmod 444) is left as it was whoever runs the program, root
// included: its writes, its compaction in place and a restore into it fail as for a person who may
// not write it, and its reads go on. The mode decides, not whether a write would succeed.
TEST_F(DbFile, AFileMarkedReadOnlyIsNeverWritten) {
  {
    db::Connection cn = Open();
    cn.Execute("CREATE TABLE t (a TEXT)");
    cn.Execute("INSERT INTO t VALUES (?)", {vb::Variant("kept")});
  }
  const std::filesystem::path other = machine_.Root() / "other.db";
  db::CreateDatabase(other);
  // The mode changes only after the table and row are in place, and ASSERT stops the test if it
  // could not be set, as the rest would prove nothing.
  ASSERT_EQ(::chmod(file_.c_str(), 0444), 0);
  std::ifstream in(file_, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::string before((std::istreambuf_iterator<char>(in)), {});
  {
    db::Connection cn = Open();
    EXPECT_THROW(cn.Execute("INSERT INTO t VALUES ('new')"), db::Error);
    EXPECT_THROW(cn.Execute("CREATE TABLE u (b TEXT)"), db::Error);
    EXPECT_EQ(cn.Open("SELECT a FROM t").Value(0).AsString(), "kept");
  }
  EXPECT_THROW(db::CompactInPlace(file_), db::Error);
  EXPECT_THROW(db::ReplaceDatabaseContent(file_, other), db::Error);
  EXPECT_TRUE(db::IsWholeDatabase(file_));
  // A new stream is needed because the first one was read to its end. Comparing the bytes also
  // catches a change that keeps the size.
  std::ifstream after(file_, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), before);
  struct stat st {};
  ASSERT_EQ(::stat(file_.c_str(), &st), 0);
  // The mask removes the file type bits from st_mode and leaves the permissions, which must still
  // be 0444 after the refused writes.
  EXPECT_EQ(st.st_mode & 07777, 0444u);
}
