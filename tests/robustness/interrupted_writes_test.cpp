// A process killed (SIGKILL) at a random moment while it rewrites a file: afterwards every file is
// the old one or the new one, whole, and a record save is all or nothing.
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "common/settings_file.h"
#include "platform/db/compact.h"
#include "platform/db/connection.h"
#include "platform/registry/hive_file.h"
#include "platform/registry/registry.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "platform/xl/model/worksheet.h"
#include "tests/robustness/shared_folder.h"

namespace {

using qortest::HelperProcess;
namespace fs = std::filesystem;

constexpr int kTries = 8;
constexpr long kKeys = 2000;

class InterruptedWrites : public qortest::SharedFolderTest {
 protected:
  // Starts the helper tries times and kills it at a random moment of its work, somewhere in the
  // first windowMs milliseconds after it is ready; after each kill the files must pass check.
  void KillAtRandom(const std::function<std::unique_ptr<HelperProcess>()>& start, int windowMs,
                    const std::function<void()>& check) {
    std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < kTries; ++attempt) {
      const int delay = std::uniform_int_distribution<int>(0, windowMs)(random);
      SCOPED_TRACE("killed " + std::to_string(delay) + " ms after it was ready");
      auto helper = start();
      ASSERT_TRUE(helper->WaitForLine("ready")) << helper->Output();
      std::this_thread::sleep_for(std::chrono::milliseconds(delay));
      helper->Kill();
      check();
      if (HasFatalFailure() || HasNonfatalFailure()) return;
    }
  }

  fs::path Program(const std::string& name) const { return machine_.Program() / name; }
};

// A whole database whose single table t holds count rows, all of one mark.
void ExpectMarkedRows(const fs::path& database, const std::vector<std::pair<std::string, long>>& allowed) {
  ASSERT_EQ(qortest::Value(database, "PRAGMA quick_check"), "ok");
  const std::string found = qortest::Value(database, "SELECT min(mark) || '|' || max(mark) || '|' || count(*) FROM t");
  bool one = false;
  for (const auto& [mark, count] : allowed) one = one || found == mark + "|" + mark + "|" + std::to_string(count);
  EXPECT_TRUE(one) << found;
}

void FillMarkedTable(const fs::path& database, const std::string& mark, long count) {
  db::Connection cn = db::Connection::OpenFile(database);
  cn.ExecuteScript("DROP TABLE IF EXISTS t; CREATE TABLE t (n INTEGER, mark VARCHAR(10), pad MEMO);");
  db::Transaction tx(cn);
  for (long i = 0; i < count; ++i) cn.Execute("INSERT INTO t VALUES (?, ?, ?)", {i, mark, std::string(200, 'x')});
  tx.Commit();
}

TEST_F(InterruptedWrites, AWorkbookSavedOverItsFileIsTheOldOrTheNewOne) {
  const fs::path file = machine_.Root() / "book.xlsx";
  {
    xl::Application app;
    xl::Workbook& book = app.Workbooks().Add();
    xl::Worksheet& sheet = book.WorksheetAt(1);
    sheet.Range("A1").SetValue(vb::Variant(-1));
    for (long r = 1; r <= 5000; ++r) sheet.Cells(r, 2).SetValue(vb::Variant(-100000 + r));
    book.SaveAs(file, xl::xlOpenXMLWorkbook);
  }
  KillAtRandom([&] { return ThisComputer({"save-workbook", file.string(), "1000"}); }, 500, [&] {
    xl::Application app;
    xl::Workbook& book = app.Workbooks().Open(file);
    xl::Worksheet& sheet = book.WorksheetAt(1);
    const long round = static_cast<long>(vb::CDbl(sheet.Range("A1").Value()));
    for (long r : {1L, 2L, 2500L, 4999L, 5000L})
      EXPECT_EQ(vb::CDbl(sheet.Cells(r, 2).Value()), round * 100000 + r) << "row " << r << " of round " << round;
    EXPECT_EQ(sheet.UsedRange().Rows().Count(), 5000);
  });
}

TEST_F(InterruptedWrites, ARecordSaveIsAllOrNothing) {
  KillAtRandom([&] { return Computer({"save-records", kKey, "0", "100", "1000"}); }, 600, [&] {
    // Whole saves only: the keys R0 … R(n - 1), n a multiple of 100.
    ASSERT_EQ(qortest::Value(Share("Data.db"), "PRAGMA quick_check"), "ok");
    const long rows = std::stol(qortest::Value(Share("Data.db"), "SELECT count(*) FROM 零件A"));
    EXPECT_EQ(rows % 100, 0) << rows;
    EXPECT_EQ(qortest::Value(Share("Data.db"), "SELECT count(*) FROM 零件A WHERE CAST(substr(主键0, 2) AS INTEGER) < " + std::to_string(rows)),
              std::to_string(rows));
    // The next save starts after the rows stored so far (the helper numbers from 0 again).
    db::Connection::OpenFile(Share("Data.db")).Execute("DELETE FROM 零件A");
  });
}

TEST_F(InterruptedWrites, TheSettingsFileIsTheOldOrTheNewOne) {
  const fs::path file = machine_.Root() / "settings" / "TimeData.db";
  fs::create_directories(file.parent_path());
  {
    std::ofstream out(file, std::ios::binary);
    out << "[robust]\r\nmarker=-1\r\n";
    for (long k = 0; k < kKeys; ++k) out << "key" << k << "=value" << k << "\r\n";
  }
  KillAtRandom([&] { return ThisComputer({"write-settings", file.string(), "100000"}); }, 300, [&] {
    const std::string marker = vb::CStr(qor::AccessIniFile("readpart", file, "robust", "marker", "missing"));
    EXPECT_NE(marker, "missing");
    for (long k : {0L, 1L, kKeys / 2, kKeys - 1})
      EXPECT_EQ(vb::CStr(qor::AccessIniFile("readpart", file, "robust", "key" + std::to_string(k), "")), "value" + std::to_string(k));
  });
}

TEST_F(InterruptedWrites, ARegistryHiveIsTheOldOrTheNewOne) {
  reg::Key key;
  ASSERT_EQ(reg::CreateKey(reg::HKEY_CURRENT_USER, "Robust", key), reg::ERROR_SUCCESS);
  reg::UpdateHive(reg::HKEY_CURRENT_USER, [](reg::Hive& hive) {
    reg::HiveKey& robust = hive.CreateKey("Robust");
    for (long k = 0; k < kKeys; ++k)
      robust.values.push_back({"value" + std::to_string(k), reg::REG_SZ, std::string(40, 'v')});
    return reg::ERROR_SUCCESS;
  });
  KillAtRandom([&] { return ThisComputer({"write-hive", "100000"}); }, 500, [&] {
    const reg::LoadedHive loaded = reg::LoadHive(reg::HKEY_CURRENT_USER);
    EXPECT_FALSE(loaded.damaged);
    std::vector<std::string> names;
    EXPECT_EQ(reg::EnumValues(key, names), reg::ERROR_SUCCESS);
    EXPECT_GE(names.size(), static_cast<std::size_t>(kKeys));
  });
}

TEST_F(InterruptedWrites, ACompactedDatabaseIsTheOldOrTheNewOne) {
  // Half the rows deleted: each compaction has pages to give back.
  FillMarkedTable(Program("Data.db"), "A", 8000);
  db::Connection::OpenFile(Program("Data.db")).Execute("DELETE FROM t WHERE n % 2 = 1");
  const fs::path dated = Program("backup") / "Data2025-12-09.db";
  KillAtRandom([&] { return ThisComputer({"compact", Program("Data.db").string(), "1000"}); }, 600, [&] {
    ExpectMarkedRows(Program("Data.db"), {{"A", 4000}});
    if (fs::exists(dated)) ExpectMarkedRows(dated, {{"A", 4000}});
  });
}

TEST_F(InterruptedWrites, ARestoredDatabaseIsTheOldOrTheNewOne) {
  // Two dated copies of different content restored in turn over the live file.
  const fs::path first = Program("backup") / "Data2025-12-01.db", second = Program("backup") / "Data2025-12-02.db";
  fs::create_directories(first.parent_path());
  for (const auto& [file, mark, count] : {std::tuple{first, "A", 8000L}, std::tuple{second, "B", 6000L}}) {
    db::CreateDatabase(file);
    FillMarkedTable(file, mark, count);
  }
  fs::copy_file(first, Program("Data.db"), fs::copy_options::overwrite_existing);
  KillAtRandom([&] { return ThisComputer({"restore", first.string(), second.string(), "1000"}); }, 800, [&] {
    ExpectMarkedRows(Program("Data.db"), {{"A", 8000}, {"B", 6000}});
  });
  // The dated copies themselves are never written.
  ExpectMarkedRows(first, {{"A", 8000}});
  ExpectMarkedRows(second, {{"B", 6000}});
}

}  // namespace
