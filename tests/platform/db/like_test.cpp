// LIKE on every connection: "%" and "_" as wildcards, an ESCAPE character, letter case aside in every
// script, and numbers in the forms a person sees them in.
#include "platform/db/like.h"

#include "platform/vb/convert.h"
#include "tests/platform/db/db_fixture.h"

namespace {

TEST(Like, WildcardsAndCaseInEveryScript) {
  const struct { const char* pattern; const char* text; bool matches; } cases[] = {
      {"%émile%", "Émile Zola", true},  {"ΣΟΦΙΑ", "σοφια", true},   {"иван", "ИВАН", true},
      {"abc", "ABC", true},             {"a_c", "aXc", true},       {"a_c", "ac", false},
      {"a%c", "abbbc", true},           {"a%c", "abbbd", false},    {"%", "", true},
      {"_", "", false},                 {"%b%", "abc", true},       {"%%%x", "yyx", true},
      {"a*b?c", "a*b?c", true},         {"a*b?c", "axbyc", false},  {"O'B%", "o'brien", true},
      {"数据", "数据", true},           {"_据", "数据", true},       {"%😀", "x😀", true},
      {"abc", "abcd", false},           {"", "", true},             {"", "a", false},
  };
  for (const auto& c : cases) EXPECT_EQ(db::LikeMatches(c.pattern, c.text, 0), c.matches) << c.pattern << " " << c.text;
  EXPECT_TRUE(db::LikeMatches("100!%", "100%", U'!'));
  EXPECT_FALSE(db::LikeMatches("100!%", "1000", U'!'));
  EXPECT_TRUE(db::LikeMatches("a!_b", "a_B", U'!'));
  EXPECT_TRUE(db::LikeMatches("100!", "100!", U'!'));  // an escape at the end stands for itself
}

// Through SQL: numbers meet a pattern as the value lists write them and as a sheet shows them.
TEST_F(DbFile, LikeOfEveryConnectionFindsNumbersAsShown) {
  db::Connection cn(ConnectionString());
  cn.Execute("CREATE TABLE t (k TEXT, n SINGLE, s TEXT)");  // numeric affinity: 1e15 is kept as an integer
  cn.Execute("INSERT INTO t VALUES ('a', 0.00001, 'Émile'), ('b', 0.00005, 'x'), ('c', 1e15, 'y'), ('d', 100, NULL), "
             "('e', -0.5, 'z')");
  const struct { const char* where; const char* keys; } cases[] = {
      {"n LIKE '%1E-05%'", "a"},  {"n LIKE '%0.00005%'", "b"}, {"n LIKE '%5.0e-05%'", ""}, {"n LIKE '%1E+15%'", "c"},
      {"n LIKE '%100%'", "d"},    {"n LIKE '-0.5'", "e"},      {"s LIKE 'émile'", "a"},   {"s LIKE NULL", ""},
      {"s LIKE '%!_%' ESCAPE '!'", ""},
  };
  for (const auto& c : cases) {
    db::Recordset rs = cn.Open("SELECT group_concat(k, '') FROM (SELECT k FROM t WHERE " + std::string(c.where) + " ORDER BY k)");
    const vb::Variant v = rs.Value(0);
    EXPECT_EQ(v.IsNull() ? "" : vb::CStr(v), c.keys) << c.where;
  }
}

// LCASE on every connection: a key column of NOCASE (which folds A–Z alone, under its primary-key
// index) compared through LCASE finds a key in any letter case of any script; a number stays a number.
TEST_F(DbFile, LcaseOfEveryConnectionFoldsEveryScript) {
  db::Connection cn(ConnectionString());
  cn.Execute("CREATE TABLE k (主键0 VARCHAR(255) COLLATE NOCASE PRIMARY KEY, n SINGLE)");
  cn.Execute("INSERT INTO k VALUES ('ABC', 1), ('Émile', 2), ('ΣΟΦΙΑ', 3), ('ИВАН', 4), ('数据', 5)");
  const struct { const char* key; const char* found; } cases[] = {
      {"abc", "ABC"}, {"émile", "Émile"}, {"σοφια", "ΣΟΦΙΑ"}, {"иван", "ИВАН"}, {"数据", "数据"}, {"emile", ""},
  };
  for (const auto& c : cases) {
    db::Recordset rs = cn.Open("SELECT group_concat(主键0, '') FROM k WHERE LCASE(主键0) = LCASE(?)", {vb::Variant(c.key)});
    const vb::Variant v = rs.Value(0);
    EXPECT_EQ(v.IsNull() ? "" : vb::CStr(v), c.found) << c.key;
  }
  db::Recordset number = cn.Open("SELECT typeof(LCASE(n)) = typeof(n) AND LCASE(n) = n FROM k WHERE 主键0 = 'ABC'");
  EXPECT_EQ(vb::CStr(number.Value(0)), "1");
}

}  // namespace
