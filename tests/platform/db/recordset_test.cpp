/*
 * Checks what a table with seven column types takes in, refuses and gives back, through SQL with ?
 * parameters and through recordsets that write. SetUp opens cn_ and creates t before each test.
 * Tests put rows in with Execute, or with AddNew, SetValue and Update, and mostly read them back
 * with a new query, so that what counts is what was stored and not what a recordset still holds.
 * Refusals are checked by their db::ErrorKind, date handling also directly through db::DateText
 * and db::SerialOfDateText.
 */
#include "tests/platform/db/db_fixture.h"

#include "platform/db/values.h"
#include "platform/vb/dates.h"

using db::ErrorKind;
using vb::Variant;

class Typed : public DbFile {
 protected:
  void SetUp() override {
    DbFile::SetUp();
    cn_ = Open();
    // 序号 is left out of every INSERT into t below: the tests count on it numbering the rows from
    // 1, and sort by it to get them in the order they went in.
    db::Catalog(cn_).CreateTable("t", {{"序号", "COUNTER"}, {"名称", "VARCHAR(5)"}, {"数量", "INTEGER"},
                                        {"多行", "BIT"}, {"日期", "DATETIME"}, {"金额", "CURRENCY"}, {"比例", "DOUBLE"}});
  }
  db::Connection cn_;
};

TEST_F(Typed, ColumnsRefuseWhatJetRefuses) {
  // 3000000000 is a whole number but past 2147483647, the most 32 bits hold; an empty text is
  // neither 0 nor Null. 多行 refuses the number 1 but takes true below.
  struct Case { const char* sql; Variant value; ErrorKind kind; } cases[] = {
      {"INSERT INTO t (数量) VALUES (?)", "abc", ErrorKind::TypeMismatch},
      {"INSERT INTO t (数量) VALUES (?)", "", ErrorKind::TypeMismatch},
      {"INSERT INTO t (数量) VALUES (?)", 1.5, ErrorKind::TypeMismatch},
      {"INSERT INTO t (数量) VALUES (?)", 3000000000LL, ErrorKind::TypeMismatch},
      {"INSERT INTO t (名称) VALUES (?)", "长度六个字符", ErrorKind::FieldTooSmall},
      {"INSERT INTO t (多行) VALUES (?)", 1, ErrorKind::TypeMismatch},
      {"INSERT INTO t (日期) VALUES (?)", "no date", ErrorKind::TypeMismatch},
      {"INSERT INTO t (比例) VALUES (?)", "x", ErrorKind::TypeMismatch},
  };
  for (const Case& c : cases) EXPECT_DB_ERROR(cn_.Execute(c.sql, {c.value}), c.kind);
  // What Jet converts goes in: a number text into a number column, five characters into VARCHAR(5).
  cn_.Execute("INSERT INTO t (名称, 数量, 多行, 日期) VALUES (?, ?, ?, ?)", {"五个字符啊", "12", true, Variant::Date(45688.5)});
  // One row: the eight refused statements left nothing behind.
  EXPECT_EQ(cn_.Open("SELECT COUNT(*) FROM t").Value(0), Variant(1LL));
}

TEST_F(Typed, ValuesReadBackWithTheirTypes) {
  cn_.Execute("INSERT INTO t (名称, 数量, 多行, 日期, 金额, 比例) VALUES (?, ?, ?, ?, ?, ?)",
              {"a", 7, true, Variant::Date(45688.25), Variant::Currency(12.5), 0.25});
  // 名称 is given as Null and 多行 not at all, so this row shows what each column makes of having no
  // value.
  cn_.Execute("INSERT INTO t (名称) VALUES (NULL)");
  auto rs = cn_.Open("SELECT * FROM t ORDER BY 序号");
  EXPECT_EQ(rs.Value("序号"), Variant(1LL));
  EXPECT_EQ(rs.Value("名称"), Variant("a"));
  EXPECT_EQ(rs.Value("数量"), Variant(7LL));
  EXPECT_EQ(rs.Value("多行"), Variant(true));
  EXPECT_EQ(rs.Value("日期"), Variant::Date(45688.25));
  EXPECT_EQ(rs.Value("金额"), Variant::Currency(12.5));
  EXPECT_EQ(rs.Value("比例"), Variant(0.25));
  rs.MoveNext();
  EXPECT_TRUE(rs.Value("名称").IsNull());
  EXPECT_EQ(rs.Value("多行"), Variant(false));  // Yes/No is never Null
  rs.MoveNext();
  EXPECT_TRUE(rs.Eof());
  // Past the last row a read is an error; it does not give Null, which would look like an empty
  // field.
  EXPECT_DB_ERROR(rs.Value(0), ErrorKind::NoCurrentRecord);
  // Yes/No stores -1, as Jet does, so "= -1" finds True.
  EXPECT_EQ(cn_.Open("SELECT * FROM t WHERE 多行 = -1").RecordCount(), 1);
}

TEST_F(Typed, DatesOrderAndCompareAsDates) {
  // Put in out of order, so that ORDER BY has work to do; 3.5 is a day of January 1900 and must
  // fall below the limit.
  for (double serial : {45700.0, 45688.75, 45688.0, 3.5})
    cn_.Execute("INSERT INTO t (日期) VALUES (?)", {Variant::Date(serial)});
  auto rows = cn_.Open("SELECT 日期 FROM t WHERE 日期 >= ? ORDER BY 日期", {Variant::Date(45688.0)}).GetRows();
  ASSERT_TRUE(rows.IsArray());
  auto& a = rows.AsArray();
  // The first subscript is the field, the second the row: Count(2) counts rows, and a(0, 1) is the
  // first field of the second row.
  ASSERT_EQ(a.Count(2), 3);
  EXPECT_EQ(a(0, 0), Variant::Date(45688.0));
  EXPECT_EQ(a(0, 1), Variant::Date(45688.75));
  EXPECT_EQ(a(0, 2), Variant::Date(45700.0));
  // 0.75 of a day is 18 hours. A day the month does not have is no date; it does not run on into
  // March.
  EXPECT_EQ(db::DateText(45688.75), "2025-01-31 18:00:00");
  EXPECT_FALSE(db::SerialOfDateText("2025-02-30").has_value());
}

// A time of day alone (the same number in both date counts), midnight too, is the time, in a date
// column and in a text column, not a day of 1899; a day, even the first of the count, and a
// date-time keep their day.
TEST_F(Typed, ATimeOfDayAloneIsStoredAsTheTime) {
  // 文本 gets the same date variant as 日期, so it shows the text a date turns into outside a date
  // column.
  db::Catalog(cn_).CreateTable("times", {{"序号", "COUNTER"}, {"日期", "DATETIME"}, {"文本", "VARCHAR(255)"}});
  const double halfPastEight = vb::SerialOfTime(8, 30, 0);
  const struct {
    double serial;
    const char* text;
  } cases[] = {{0, "00:00:00"},
               {halfPastEight, "08:30:00"},
               {vb::SerialOfTime(23, 59, 59), "23:59:59"},
               {1, "1899-12-31"},
               {vb::CombineDateTime(45688, halfPastEight), "2025-01-31 08:30:00"}};
  auto rs = cn_.Open("SELECT * FROM times");
  for (const auto& c : cases) {
    rs.AddNew();
    rs.SetValue("日期", Variant::Date(c.serial));
    rs.SetValue("文本", Variant::Date(c.serial));
    rs.Update();
  }
  auto rows = cn_.Open("SELECT 日期, 文本 FROM times ORDER BY 序号").GetRows();
  ASSERT_TRUE(rows.IsArray());
  auto& a = rows.AsArray();
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    // Compared without tolerance: 8:30 is 8.5 / 24, which has no exact binary value, so storing
    // and parsing must arrive at the very same double.
    EXPECT_EQ(a(0, i), Variant::Date(cases[i].serial)) << cases[i].text;
    EXPECT_EQ(a(1, i), Variant(cases[i].text));
    EXPECT_EQ(db::SerialOfDateText(cases[i].text), std::optional<double>(cases[i].serial)) << cases[i].text;
  }
  // An hour of one digit and missing seconds are taken; 75 minutes are refused, not carried over
  // to 9:15.
  EXPECT_EQ(db::SerialOfDateText("8:30"), std::optional<double>(halfPastEight));
  EXPECT_FALSE(db::SerialOfDateText("8:75").has_value());
}

TEST_F(Typed, AddNewUpdateAndDeleteWriteThrough) {
  auto rs = cn_.Open("SELECT * FROM t");
  rs.AddNew();
  rs.SetValue("名称", "x");
  rs.SetValue("数量", "41.6");  // Jet converts and rounds
  rs.SetValue("多行", "True");
  rs.Update();
  // After Update the recordset stands on the row it added, so the reads and edits below need no
  // move.
  EXPECT_EQ(rs.Value("序号"), Variant(1LL));  // the counter is read back
  EXPECT_EQ(rs.Value("数量"), Variant(42LL));
  // The type is checked as soon as the value is set, the length only by Update: "toolong" passes
  // SetValue below with seven characters for a column of five.
  EXPECT_DB_ERROR(rs.SetValue("数量", "abc"), ErrorKind::TypeMismatch);
  rs.CancelUpdate();
  rs.SetValue("名称", "toolong");
  EXPECT_DB_ERROR(rs.Update(), ErrorKind::FieldTooSmall);
  rs.CancelUpdate();

  // 序号 stands only in the WHERE clause, not among the selected fields, and the recordset can still
  // be updated.
  auto again = cn_.Open("SELECT 名称, 数量 FROM t WHERE 序号 = ?", {1});
  ASSERT_TRUE(again.Updatable());
  again.SetValue(0, "y");
  again.Update();
  // 多行 was not among the fields of the updating recordset and must keep its True.
  EXPECT_EQ(cn_.Open("SELECT 名称, 多行 FROM t").Value(1), Variant(true));
  EXPECT_EQ(cn_.Open("SELECT 名称 FROM t").Value(0), Variant("y"));
  // A row deleted behind the recordset's back cannot be updated: Jet's missing-row error.
  cn_.Execute("DELETE FROM t");
  // The recordset still holds the row it read, so setting the value works; only Update finds that
  // the row is gone.
  again.SetValue(0, "z");
  EXPECT_DB_ERROR(again.Update(), ErrorKind::NoCurrentRecord);

  auto empty = cn_.Open("SELECT * FROM t");
  EXPECT_TRUE(empty.Eof());
  EXPECT_DB_ERROR(empty.SetValue("名称", "a"), ErrorKind::NoCurrentRecord);
  EXPECT_DB_ERROR(empty.Delete(), ErrorKind::NoCurrentRecord);
  // No rows give Empty, not an array without rows: test IsArray before AsArray.
  EXPECT_TRUE(empty.GetRows().IsEmpty());
}

TEST_F(Typed, DeleteRemovesTheCurrentRowOnly) {
  for (const char* n : {"a", "b", "c"}) cn_.Execute("INSERT INTO t (名称) VALUES (?)", {n});
  auto rs = cn_.Open("SELECT 名称 FROM t ORDER BY 序号");
  rs.MoveNext();
  rs.Delete();
  // Delete leaves the recordset on the place of the deleted row. It takes this MoveNext to reach
  // "c", so a loop that deletes moves on in the same way as one that does not.
  rs.MoveNext();
  EXPECT_EQ(rs.Value(0), Variant("c"));
  auto left = cn_.Open("SELECT 名称 FROM t ORDER BY 序号").GetRows();
  ASSERT_EQ(left.AsArray().Count(2), 2);
  EXPECT_EQ(left.AsArray()(0, 1), Variant("c"));
  // Expressions and joins are read-only.
  EXPECT_FALSE(cn_.Open("SELECT COUNT(*) FROM t").Updatable());
  EXPECT_FALSE(cn_.Open("SELECT DISTINCT 名称 FROM t").Updatable());
}
