// A key found in any letter case of any script through the key column's NOCASE index: every key that
// LCASE folds alike is found, no other, and the statement searches the index whatever the key.
#include "platform/db/key_match.h"

#include "platform/vb/convert.h"
#include "tests/platform/db/db_fixture.h"

namespace {

std::string Found(db::Connection& cn, const std::string& key) {
  const db::KeyMatch m = db::CaseBlindKeyMatch("主键0", key);
  db::Recordset rs = cn.Open("SELECT group_concat(主键0, ',') FROM (SELECT 主键0 FROM k WHERE " + m.condition +
                                 " ORDER BY rowid)",
                             m.params);
  return rs.Value(0).IsNull() ? "" : vb::CStr(rs.Value(0));
}

TEST_F(DbFile, AKeyIsFoundInEveryCaseOfEveryScriptThroughTheIndex) {
  db::Connection cn(ConnectionString());
  cn.Execute("CREATE TABLE k (主键0 VARCHAR(255) COLLATE NOCASE PRIMARY KEY, n SINGLE)");
  // "\u212A" is the Kelvin sign and "\u0130" the capital I with a dot: LCASE takes them to "k" and "i".
  const char* stored[] = {"ABC",  "Émile", "ΣΟΦΙΑ", "ИВАН", "数据", "\u212Ag", "\u0130stanbul", "emile",
                          "ПЕТРОВ-ИВАН-СЕРГЕЕВИЧ-МОСКВА", "ПЕТРОВ-ИВАН-СЕРГЕЕВИЧ-МОСКВЫ", "12", ("a\xFF\xFF" "b"), "ＡＢ"};
  for (const char* k : stored) cn.Execute("INSERT INTO k (主键0) VALUES (?)", {vb::Variant(std::string(k))});
  cn.Execute("INSERT INTO k VALUES (7, 1)");
  const struct {
    const char* key;
    const char* found;
  } cases[] = {
      {"abc", "ABC"},
      {"émile", "Émile"},
      {"ÉMILE", "Émile"},
      {"EMILE", "emile"},
      {"σοφια", "ΣΟΦΙΑ"},
      {"ΣΟΦΊΑ", ""},
      {"иван", "ИВАН"},
      {"数据", "数据"},
      {"KG", "\u212Ag"},
      {"istanbul", "\u0130stanbul"},
      {"İSTANBUL", "\u0130stanbul"},
      {"петров-иван-сергеевич-москва", "ПЕТРОВ-ИВАН-СЕРГЕЕВИЧ-МОСКВА"},
      {"Петров-Иван-Сергеевич-Москвы", "ПЕТРОВ-ИВАН-СЕРГЕЕВИЧ-МОСКВЫ"},
      {"петров-иван-сергеевич-моск", ""},
      {"12", "12"},
      {"7", "7"},
      {"A\xFF\xFF" "B", "a\xFF\xFF" "b"},
      {"", ""},
      {"ａｂ", "ＡＢ"},  // letters beyond the surrogates' code points
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Found(cn, c.key), c.found) << c.key;
    const db::KeyMatch m = db::CaseBlindKeyMatch("主键0", c.key);
    for (db::Recordset plan = cn.Open("EXPLAIN QUERY PLAN SELECT 1 FROM k WHERE " + m.condition, m.params); !plan.Eof();
         plan.MoveNext())
      EXPECT_FALSE(vb::CStr(plan.Value("detail")).starts_with("SCAN")) << c.key << ": " << vb::CStr(plan.Value("detail"));
  }
}

// A key column without an index under NOCASE gets one, once, and keeps its rows; one that has one
// (the primary key of a NOCASE column) gets no second.
TEST_F(DbFile, AKeyColumnGetsItsIndexOnce) {
  {
    db::Connection cn(ConnectionString());
    cn.Execute("CREATE TABLE old (主键0 VARCHAR(255), n SINGLE)");
    cn.Execute("CREATE TABLE made (主键0 VARCHAR(255) COLLATE NOCASE NOT NULL, CONSTRAINT \"PrimaryKey\" PRIMARY KEY (主键0))");
    cn.Execute("INSERT INTO old VALUES ('Émile', 1)");
    cn.Execute("CREATE INDEX plain ON old (主键0)");  // an index of another collation serves no match
    for (int i = 0; i < 2; ++i) {
      db::EnsureKeyIndex(cn, "old", "主键0");
      db::EnsureKeyIndex(cn, "made", "主键0");
    }
    EXPECT_EQ(vb::CStr(cn.Open("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'old'").Value(0)), "2");
    EXPECT_EQ(vb::CStr(cn.Open("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'made'").Value(0)), "1");
    EXPECT_EQ(vb::CStr(cn.Open("SELECT group_concat(主键0) FROM old").Value(0)), "Émile");
  }
}

}  // namespace
