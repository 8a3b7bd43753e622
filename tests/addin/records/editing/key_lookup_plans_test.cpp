// Every statement the record operations send for one record (保存 with its key check, the key check of
// a changed cell, 修改 and 删除 of a record sheet's row) finds the record through an index: each is
// run through EXPLAIN QUERY PLAN on the real record table and may not read the table through. Keys
// of other scripts and long keys of many cased letters take the same index.
#include <sqlite3.h>

#include <mutex>
#include <string>
#include <vector>

#include "addin/records/editing/cell_field_check.h"
#include "addin/records/editing/record_deletion.h"
#include "addin/records/editing/record_modification.h"
#include "addin/records/store/record_rows.h"
#include "addin/records/store/record_tables.h"
#include "addin/records/store/sheet_kind.h"
#include "addin/records/store/table_creation.h"
#include "platform/forms/constants.h"
#include "tests/addin/records/editing/record_edit_fixture.h"

namespace {

using V = vb::Variant;

// The statements every connection of the process runs while a Recorder lives, with their values.
class Recorder {
 public:
  Recorder() {
    std::lock_guard lock(Mutex());
    Sent().clear();
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&Install));
  }
  ~Recorder() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&Install)); }
  std::vector<std::string> Take() {
    std::lock_guard lock(Mutex());
    return std::exchange(Sent(), {});
  }

 private:
  static std::mutex& Mutex() {
    static std::mutex m;
    return m;
  }
  static std::vector<std::string>& Sent() {
    static std::vector<std::string> sent;
    return sent;
  }
  static int Trace(unsigned, void*, void* stmt, void* text) {
    // A statement of a trigger comes as "-- ..."; the statement itself is what was sent.
    if (std::string_view(static_cast<const char*>(text)).starts_with("--")) return 0;
    char* expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(stmt));
    if (expanded == nullptr) return 0;
    std::lock_guard lock(Mutex());
    Sent().push_back(expanded);
    sqlite3_free(expanded);
    return 0;
  }
  static int Install(sqlite3* db, const char**, const struct sqlite3_api_routines*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &Trace, nullptr);
    return SQLITE_OK;
  }
};

class KeyLookupPlansTest : public qortest::RecordEditTest {
 protected:
  static constexpr const char* kTable = "量具";
  void SetUp() override {
    RecordEditTest::SetUp();
    CreateItemDetailTable();
    long n = 40001;
    for (const char* type : {"主键", "文本", "数字"}) AddItem(n++, "检验", kTable, type);
    AddTemplateRow(kTable, V::Null());
    const auto layout = qor::RecordTableLayoutOf(qor::ReadItemRows(SystemDb(), kTable));
    ASSERT_TRUE(qor::CreateTableInTransaction(RecordDb(), kTable, layout.columns, layout.primaryKey, false));
    db::Connection cn(qor::ConnectionString(RecordDb()));
    db::Transaction t(cn);
    for (int i = 1; i <= 500; ++i)
      cn.Execute("INSERT INTO 量具 VALUES (?, '旧', ?)", {V("Q-" + std::to_string(i)), V(static_cast<double>(i))});
    for (const std::string& k : kKeys) cn.Execute("INSERT INTO 量具 VALUES (?, '旧', 0)", {V(k)});
    t.Commit();
  }
  // The key's own sheet holding one stored record, the record's row selected.
  void SheetOf(const std::string& key, const std::string& text) {
    CloseSheet(kTable);
    xl::Worksheet& sheet = Sheet(kTable, {{"编号", "名称", "长度"}, {key, text, V(7.0)}});
    Select(sheet, "A2:C2");
  }
  // The details of the plan of a statement the operations sent.
  std::vector<std::string> Plan(const std::string& sql) {
    db::Connection cn(qor::ConnectionString(RecordDb()));
    std::vector<std::string> details;
    for (db::Recordset rs = cn.Open("EXPLAIN QUERY PLAN " + sql); !rs.Eof(); rs.MoveNext())
      details.push_back(vb::CStr(rs.Value("detail")));
    return details;
  }
  // Keys stored in one case and worked on in another: ASCII, Latin, Greek and Cyrillic letters, and
  // one long enough that its spellings are many.
  const std::vector<std::string> kKeys = {"émile-7", "σοφια", "k-ilo", "ивановa-мария-петровна-12"};
  const std::vector<std::string> kTyped = {"ÉMILE-7", "ΣΟΦΙΑ", "K-ILO", "ИВАНОВA-МАРИЯ-ПЕТРОВНА-12"};
};

TEST_F(KeyLookupPlansTest, EveryStatementOfOneRecordSearchesTheKeyIndex) {
  std::vector<std::string> sent;
  {
    Recorder recorder;
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
      const std::string& typed = kTyped[i];
      // 保存: a key stored in another case is not stored again; a new key is.
      vb::Array rows(1, 2, 1, 3);
      rows(1, 1) = V(typed), rows(1, 2) = V("新"), rows(1, 3) = V(1.0);
      rows(2, 1) = V("N-" + typed), rows(2, 2) = V("新"), rows(2, 3) = V(1.0);
      vb::Variant values(std::move(rows));
      EXPECT_TRUE(qor::WriteRecordRows(values, kTable, false, qor::KeyRecordSheet));
      // The check of a changed key cell.
      {
        qor::FieldCheckRun run;
        EXPECT_FALSE(run.IsNewKey(kTable, "主键0", typed));
      }
      // 修改 and 删除 of the record's row.
      SheetOf(typed, "改");
      std::int16_t code = 4;
      std::string name = kTable;
      qor::ModifyRecords(code, name);
      EXPECT_EQ(LastNotice(), "数据修改完成") << typed;
      EXPECT_EQ(Count(RecordDb(), "SELECT COUNT(*) FROM 量具 WHERE 主键0 = '" + kKeys[i] + "' AND 文本1 = '改'"), 1) << typed;
      SheetOf("n-" + kKeys[i], "新");
      driver.QueueAnswer(forms::vbYes);
      qor::DeleteRecords(code, name);
      EXPECT_EQ(Count(RecordDb(), "SELECT COUNT(*) FROM 量具 WHERE 主键0 = 'N-" + typed + "'"), 0) << typed;
    }
    sent = recorder.Take();
  }
  int onTable = 0, updates = 0, deletes = 0;
  for (const std::string& sql : sent) {
    // The add-in names the record table as the catalog quotes it; the system database's statements
    // name the key as a value.
    if (sql.find(std::string("\"") + kTable + "\"") == std::string::npos || sql.find("pragma_") != std::string::npos)
      continue;
    if (!sql.starts_with("SELECT") && !sql.starts_with("UPDATE") && !sql.starts_with("DELETE")) continue;
    ++onTable;
    updates += sql.starts_with("UPDATE");
    deletes += sql.starts_with("DELETE");
    for (const std::string& detail : Plan(sql))
      EXPECT_FALSE(detail.starts_with(std::string("SCAN ") + kTable)) << detail << "\n  of: " << sql;
  }
  // The operations did send their statements: one update and one deletion for each key.
  EXPECT_EQ(updates, static_cast<int>(kKeys.size()));
  EXPECT_EQ(deletes, static_cast<int>(kKeys.size()));
  EXPECT_GT(onTable, updates + deletes);
}

// A key column without an index under NOCASE (a table made by another program, or before) gets one at
// the first 修改, keeps its rows, and other programs, which know no LCASE, still write the file.
TEST_F(KeyLookupPlansTest, AnOlderTableGetsItsIndexAndOtherProgramsStillWriteIt) {
  Sql(RecordDb(), "DROP TABLE 量具");
  Sql(RecordDb(), "CREATE TABLE 量具 (主键0 VARCHAR(255), 文本1 VARCHAR(255), 数字2 DOUBLE)");
  Sql(RecordDb(), "INSERT INTO 量具 VALUES ('Émile', '旧', 1), ('b', '旧', 2)");
  SheetOf("émile", "改");
  std::int16_t code = 4;
  std::string name = kTable;
  qor::ModifyRecords(code, name);
  EXPECT_EQ(LastNotice(), "数据修改完成");
  EXPECT_EQ(RowsOf(RecordDb(), "SELECT * FROM 量具 ORDER BY rowid"), (std::vector<std::string>{"Émile|改|7", "b|旧|2"}));
  EXPECT_EQ(Plan("SELECT 1 FROM 量具 WHERE 主键0 COLLATE NOCASE IN ('x')").front().starts_with("SEARCH 量具 USING"), true);

  // A bare SQLite connection, without the add-in's functions.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(RecordDb().c_str(), &other), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(other, "INSERT INTO 量具 VALUES ('Zoë', '他', 3); UPDATE 量具 SET 主键0 = 'B' WHERE 主键0 = 'b'",
                         nullptr, nullptr, nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(other);
  EXPECT_EQ(sqlite3_exec(other, "PRAGMA integrity_check", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  SheetOf("ZOË", "改");
  qor::ModifyRecords(code, name);
  EXPECT_EQ(RowsOf(RecordDb(), "SELECT 文本1 FROM 量具 WHERE 主键0 = 'Zoë'"), (std::vector<std::string>{"改"}));
}

}  // namespace
