/*
 * Runs db::Catalog against a real database file and compares its answers with what statements and
 * recordsets show of the same tables. Each test opens a connection through the fixture, builds a
 * catalog on it, creates its tables and then checks names, types, keys or the effect of writes.
 * Catalog calls and plain statements go through one connection, so a transaction on it covers
 * both.
 */
#include "tests/platform/db/db_fixture.h"
#include "platform/vb/convert.h"

using db::DataType;
using db::ErrorKind;
using vb::Variant;

TEST_F(DbFile, CatalogReportsTypesSizesAndKeys) {
  auto cn = Open();
  db::Catalog cat(cn);
  // No key list is passed here, so the primary key checked at the end comes from the COUNTER
  // column alone.
  cat.CreateTable("全部类型",
                  {{"编号", "COUNTER"}, {"文本", "VARCHAR(50)"}, {"短文本", "TEXT(10)"}, {"默认文本", "TEXT"},
                   {"整数", "INTEGER"}, {"短整数", "SMALLINT"}, {"是否", "BIT"}, {"日期", "DATETIME"},
                   {"小数", "DOUBLE"}, {"金额", "CURRENCY"}, {"备注", "MEMO"}});
  // The rows stand in the order of the columns above, because the loop pairs them by index. For
  // text the size is the declared length, 50 for VARCHAR(50), and 255 where TEXT gives none.
  struct Expect { const char* name; DataType type; long size; } expected[] = {
      {"编号", DataType::Integer, 4}, {"文本", DataType::VarWChar, 50}, {"短文本", DataType::VarWChar, 10},
      {"默认文本", DataType::VarWChar, 255}, {"整数", DataType::Integer, 4}, {"短整数", DataType::SmallInt, 2},
      {"是否", DataType::Boolean, 2}, {"日期", DataType::Date, 8}, {"小数", DataType::Double, 8},
      {"金额", DataType::Currency, 8}, {"备注", DataType::LongVarWChar, 536870910}};
  auto cols = cat.Columns("全部类型");
  // Stops the test on a different count, since the loop indexes expected by the positions of cols.
  ASSERT_EQ(cols.size(), std::size(expected));
  // The same through a query's fields.
  auto rs = cn.Open("SELECT * FROM 全部类型");
  for (std::size_t i = 0; i < cols.size(); ++i) {
    EXPECT_EQ(cols[i].name, expected[i].name);
    EXPECT_EQ(cols[i].Type(), expected[i].type) << expected[i].name;
    EXPECT_EQ(cols[i].DefinedSize(), expected[i].size) << expected[i].name;
    EXPECT_EQ(rs.Fields(static_cast<int>(i)).Type(), expected[i].type) << expected[i].name;
    EXPECT_EQ(rs.Fields(static_cast<int>(i)).DefinedSize(), expected[i].size) << expected[i].name;
  }
  EXPECT_EQ(cat.PrimaryKey("全部类型"), std::vector<std::string>{"编号"});
}

TEST_F(DbFile, AKeyColumnIsRequiredAndTheOthersTakeNull) {
  auto cn = Open();
  db::Catalog cat(cn);
  cat.CreateTable("零件", {{"编号", "VARCHAR(20)"}, {"名称", "VARCHAR(50)"}}, {"编号"});
  const auto cols = cat.Columns("零件");
  EXPECT_FALSE(cols[0].nullable);
  EXPECT_TRUE(cols[1].nullable);
  cn.Execute("INSERT INTO 零件 VALUES (?, ?)", {Variant("A-1"), Variant::Null()});
  EXPECT_THROW(cn.Execute("INSERT INTO 零件 VALUES (?, ?)", {Variant::Null(), Variant("板")}), db::Error);
  auto rs = cn.Open("SELECT * FROM 零件");
  // Field 1, the name, is the one value set, so the new row has no key and Update must refuse it.
  rs.AddNew();
  rs.SetValue(1, Variant("无编号"));
  EXPECT_THROW(rs.Update(), db::Error);
  // Just the row 'A-1' is left: neither refused insert stored anything.
  EXPECT_EQ(cn.Open("SELECT COUNT(*) FROM 零件").Value(0), Variant(1));
}

TEST_F(DbFile, NamesCompareWithoutCaseAndAreCheckedAndQuoted) {
  auto cn = Open();
  db::Catalog cat(cn);
  cat.CreateTable("Data", {{"Name", "VARCHAR(10)"}}, {"Name"});
  EXPECT_EQ(cat.FindTable("data"), std::optional<std::string>("Data"));
  // The lookup ignores case, but the answer carries the spelling the table was created with, in
  // quotes.
  EXPECT_EQ(cat.CheckedTable("DATA"), "\"Data\"");
  EXPECT_EQ(cat.CheckedColumn("data", "NAME"), "\"Name\"");
  // The whole text is looked up as one table name, so anything appended to a real name makes it
  // unknown.
  EXPECT_DB_ERROR(cat.CheckedTable("Data; DROP TABLE Data"), ErrorKind::NoSuchTable);
  EXPECT_DB_ERROR(cat.CheckedColumn("Data", "x"), ErrorKind::NoSuchColumn);
  EXPECT_DB_ERROR(cat.CreateTable("a]b", {{"x", "INTEGER"}}), ErrorKind::BadName);
  EXPECT_DB_ERROR(cat.CreateTable("ok", {{"x.y", "INTEGER"}}), ErrorKind::BadName);
  EXPECT_EQ(db::QuoteIdentifier("a\"b"), "\"a\"\"b\"");
  // Text keys compare without case, as in Jet.
  cn.Execute("INSERT INTO Data VALUES ('Abc')");
  EXPECT_DB_ERROR(cn.Execute("INSERT INTO Data VALUES ('aBC')"), ErrorKind::DuplicateKey);
  EXPECT_EQ(cn.Open("SELECT * FROM Data WHERE Name = ?", {"ABC"}).RecordCount(), 1);
  cat.DropTable("DATA");
  EXPECT_FALSE(cat.HasTable("Data"));
  EXPECT_TRUE(cat.Tables().empty());
}

TEST_F(DbFile, AnAttachedFileJoinsOneTransactionWithCheckedQualifiedNames) {
  const auto second = machine_.Root() / "second.db";
  db::CreateDatabase(second);
  {
    // This connection lives in its own block, so it is gone before the main connection attaches
    // the second file.
    auto cn = db::Connection::OpenFile(second);
    db::Catalog(cn).CreateTable("记录", {{"主键0", "VARCHAR(20)"}});
  }
  auto cn = Open();
  db::Catalog(cn).CreateTable("规则", {{"主键", "VARCHAR(20)"}});
  cn.Execute("INSERT INTO 规则 VALUES ('K')");
  EXPECT_DB_ERROR(cn.Attach(machine_.Root() / "missing.db", "rec"), ErrorKind::CannotOpen);
  EXPECT_FALSE(std::filesystem::exists(machine_.Root() / "missing.db"));
  cn.Attach(second, "rec");
  // A catalog built with the attached name sees that file's tables alone and puts the name before
  // the table, while a column stays unqualified. Each catalog refuses the other file's table.
  db::Catalog rec(cn, "rec");
  EXPECT_EQ(rec.Tables(), std::vector<std::string>{"记录"});
  EXPECT_EQ(rec.CheckedTable("记录"), "\"rec\".\"记录\"");
  EXPECT_EQ(rec.CheckedColumn("记录", "主键0"), "\"主键0\"");
  EXPECT_DB_ERROR(rec.CheckedTable("规则"), ErrorKind::NoSuchTable);
  EXPECT_DB_ERROR(db::Catalog(cn).CheckedTable("记录"), ErrorKind::NoSuchTable);

  // A failure after the drop in the second file and a delete in the first undoes both.
  {
    // The macro catches the error inside the block, so the exception does not end the transaction.
    // It is tx going out of scope without Commit that brings back both the table and the row.
    db::Transaction tx(cn);
    rec.DropTable("记录");
    cn.Execute("DELETE FROM 规则");
    EXPECT_DB_ERROR(cn.Execute("DELETE FROM 没有"), ErrorKind::NoSuchTable);
  }
  EXPECT_TRUE(rec.HasTable("记录"));
  EXPECT_EQ(vb::CStr(cn.Open("SELECT count(*) FROM 规则").Value(0)), "1");
  {
    // The same drop and delete, now with Commit, last in both files.
    db::Transaction tx(cn);
    rec.DropTable("记录");
    cn.Execute("DELETE FROM 规则");
    tx.Commit();
  }
  EXPECT_FALSE(rec.HasTable("记录"));
  EXPECT_EQ(vb::CStr(cn.Open("SELECT count(*) FROM 规则").Value(0)), "0");
}
