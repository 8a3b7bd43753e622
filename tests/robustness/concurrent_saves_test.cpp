// Several computers saving into one shared data folder at once: each save waits for the others'
// locks and stores all its rows or, when a lock is held beyond the wait limit, none, with its own
// failure notice and never SQLite's words.
#include <sqlite3.h>


#include "tests/robustness/shared_folder.h"

namespace {

using qortest::HelperProcess;
using qortest::SharedFolderTest;
namespace fs = std::filesystem;

using ConcurrentSaves = SharedFolderTest;

constexpr const char* kSaved = "数据已保存";
constexpr const char* kNothingSaved = "没有保存任何数据";

// Starts the helpers, lets them begin together once all are ready, and waits for their ends.
void RunTogether(std::vector<std::unique_ptr<HelperProcess>>& helpers) {
  for (auto& h : helpers) ASSERT_TRUE(h->WaitForLine("ready")) << h->Output();
  for (auto& h : helpers) h->Send("go");
  for (auto& h : helpers) EXPECT_EQ(h->Wait(), 0) << h->Output();
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The output of each round ("done N" ends one).
std::vector<std::string> Rounds(const std::string& output) {
  std::vector<std::string> rounds;
  std::size_t from = 0;
  for (std::size_t at = output.find("\ndone "); at != std::string::npos; at = output.find("\ndone ", at + 1)) {
    rounds.push_back(output.substr(from, at - from));
    from = at + 1;
  }
  return rounds;
}

// How many rounds said this text.
std::size_t RoundsSaying(const std::string& output, const std::string& text) {
  std::size_t n = 0;
  for (const std::string& round : Rounds(output)) n += round.find(text) != std::string::npos;
  return n;
}

// A raw connection that holds a lock on a database until it goes.
class HeldLock {
 public:
  HeldLock(const fs::path& file, const char* begin) {
    sqlite3_open(file.c_str(), &db_);
    ok_ = sqlite3_exec(db_, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~HeldLock() {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
  }
  bool Held() const { return ok_; }

 private:
  sqlite3* db_ = nullptr;
  bool ok_ = false;
};

TEST_F(ConcurrentSaves, EightComputersSavingOneKeyStoreEveryRowOnce) {
  std::vector<std::unique_ptr<HelperProcess>> computers;
  for (int i = 0; i < 8; ++i)
    computers.push_back(Computer({"--wait-go", "save-records", kKey, std::to_string(i * 500), "500"}));
  RunTogether(computers);
  for (auto& c : computers) {
    EXPECT_EQ(Count(c->Output(), kSaved), 1u) << c->Output();
    EXPECT_EQ(c->Output().find(kNothingSaved), std::string::npos) << c->Output();
    EXPECT_FALSE(qortest::ShowsSqliteLockText(c->Output())) << c->Output();
  }
  EXPECT_EQ(qortest::Value(Share("Data.db"), "SELECT count(*), count(DISTINCT 主键0) FROM 零件A"), "4000|4000");
  EXPECT_EQ(qortest::Value(Share("Data.db"), "PRAGMA quick_check"), "ok");
}

TEST_F(ConcurrentSaves, ALockHeldBeyondTheLimitEndsTheSaveWithItsNoticeAndWritesNothing) {
  // Another program holds the write lock of Data.db for longer than the computer waits: its save
  // ends with the record save's failure notice and writes nothing. Holding even the read lock, it
  // keeps the file from being opened at all: the save names the file and writes nothing.
  const std::string named = "数据文件无法打开：" + Share("Data.db").string();
  for (const char* begin : {"BEGIN IMMEDIATE", "BEGIN EXCLUSIVE"}) {
    SCOPED_TRACE(begin);
    std::string output;
    {
      HeldLock lock(Share("Data.db"), begin);
      ASSERT_TRUE(lock.Held());
      auto computer = Computer({"--lock-wait-ms", "300", "save-records", kKey, "0", "500"});
      EXPECT_EQ(computer->Wait(), 0);
      output = computer->Output();
    }
    EXPECT_NE(output.find(begin == std::string("BEGIN IMMEDIATE") ? kNothingSaved : named), std::string::npos) << output;
    EXPECT_EQ(output.find(kSaved), std::string::npos) << output;
    EXPECT_FALSE(qortest::ShowsSqliteLockText(output)) << output;
    EXPECT_EQ(qortest::Value(Share("Data.db"), "SELECT count(*) FROM 零件A"), "0");
  }
  // Once the lock is gone the same save goes through.
  auto computer = Computer({"save-records", kKey, "0", "500"});
  EXPECT_EQ(computer->Wait(), 0);
  EXPECT_NE(computer->Output().find(kSaved), std::string::npos) << computer->Output();
  EXPECT_EQ(qortest::Value(Share("Data.db"), "SELECT count(*) FROM 零件A"), "500");
}

TEST_F(ConcurrentSaves, TwoComputersSavingOneSystemTableStoreEachRowOnce) {
  // Both sheets hold the same 300 rows, and a third computer saves 300 others meanwhile.
  std::vector<std::unique_ptr<HelperProcess>> computers;
  computers.push_back(Computer({"--wait-go", "save-base-data", "材料", "0", "300"}));
  computers.push_back(Computer({"--wait-go", "save-base-data", "材料", "0", "300"}));
  computers.push_back(Computer({"--wait-go", "save-base-data", "材料", "300", "300"}));
  RunTogether(computers);
  for (auto& c : computers) {
    EXPECT_NE(c->Output().find("notice          数据已保存"), std::string::npos) << c->Output();
    EXPECT_FALSE(qortest::ShowsSqliteLockText(c->Output())) << c->Output();
  }
  EXPECT_EQ(qortest::Value(Share("QORBase.db"), "SELECT count(*), count(DISTINCT 数据) FROM 单列录入基础数据 WHERE 字段名 = '材料'"),
            "600|600");

  // A lock held beyond the limit ends the save and writes nothing of it.
  HeldLock lock(Share("QORBase.db"), "BEGIN IMMEDIATE");
  ASSERT_TRUE(lock.Held());
  auto late = Computer({"--lock-wait-ms", "300", "save-base-data", "其他", "0", "50"});
  EXPECT_EQ(late->Wait(), 0);
  EXPECT_NE(late->Output().find("notice 设置不符要求出错，请重新设置"), std::string::npos) << late->Output();
  EXPECT_EQ(late->Output().find("数据已保存"), std::string::npos) << late->Output();
  EXPECT_FALSE(qortest::ShowsSqliteLockText(late->Output())) << late->Output();
  EXPECT_EQ(qortest::Value(Share("QORBase.db"), "SELECT count(*) FROM 单列录入基础数据 WHERE 字段名 = '其他'"), "0");
}

TEST_F(ConcurrentSaves, TwoComputersDefiningTheSameNewKeysStoreOneDefinitionOfEach) {
  // Both define the keys 新件0 … 新件39 in the same order, each with items of its own: of each key,
  // one definition is stored whole and the other computer is told the key exists.
  constexpr int kKeys = 40;
  const std::string count = std::to_string(kKeys);
  std::vector<std::unique_ptr<HelperProcess>> computers;
  computers.push_back(Computer({"--wait-go", "define-keys", "新件", "0", count, "编号", "长度", "宽度", "说明"}));
  computers.push_back(Computer({"--wait-go", "define-keys", "新件", "0", count, "编号", "重量", "颜色"}));
  RunTogether(computers);
  std::size_t saved = 0, refused = 0;
  for (auto& c : computers) {
    const std::size_t told = RoundsSaying(c->Output(), "数据已保存");
    const std::size_t exists = RoundsSaying(c->Output(), "已录入，请选择该项主键后再进行操作");
    EXPECT_EQ(told + exists, static_cast<std::size_t>(kKeys)) << c->Output();
    EXPECT_FALSE(qortest::ShowsSqliteLockText(c->Output())) << c->Output();
    saved += told;
    refused += exists;
  }
  EXPECT_EQ(saved, static_cast<std::size_t>(kKeys));
  EXPECT_EQ(refused, static_cast<std::size_t>(kKeys));
  for (int k = 0; k < kKeys; ++k) {
    const std::string key = "新件" + std::to_string(k);
    const std::string items = qortest::Value(
        Share("QORBase.db"), "SELECT group_concat(项目, '/') FROM (SELECT 项目 FROM 项目明细规则 WHERE 主键 = '" + key + "' ORDER BY 序号)");
    EXPECT_TRUE(items == "编号/长度/宽度/说明" || items == "编号/重量/颜色") << key << ": " << items;
    EXPECT_EQ(qortest::Value(Share("QORBase.db"), "SELECT count(*) FROM 目录清单 WHERE 主键 = '" + key + "'"), "1") << key;
  }
  EXPECT_EQ(qortest::Value(Share("QORBase.db"), "SELECT count(*) = count(DISTINCT 序号) FROM 项目明细规则"), "1");
}

TEST_F(ConcurrentSaves, ThreeComputersDefiningNewKeysAtOnceNumberEveryItemRowOnce) {
  constexpr int kKeys = 30;
  std::vector<std::unique_ptr<HelperProcess>> computers;
  for (const char* prefix : {"甲", "乙", "丙"})
    computers.push_back(Computer({"--wait-go", "define-keys", prefix, "0", std::to_string(kKeys), "编号", "长度", "宽度"}));
  RunTogether(computers);
  for (auto& c : computers) EXPECT_EQ(RoundsSaying(c->Output(), "数据已保存"), static_cast<std::size_t>(kKeys)) << c->Output();
  // Each key's rows are numbered by one key number of their own, 1 to 3.
  EXPECT_EQ(qortest::Value(Share("QORBase.db"),
                           "SELECT count(*), count(DISTINCT 序号), count(DISTINCT 序号 / 10000), count(DISTINCT 主键), "
                           "min(序号 % 10000), max(序号 % 10000) FROM 项目明细规则"),
            std::to_string(2 + 3 * 3 * kKeys) + "|" + std::to_string(2 + 3 * 3 * kKeys) + "|" + std::to_string(1 + 3 * kKeys) +
                "|" + std::to_string(1 + 3 * kKeys) + "|1|3");
}

TEST_F(ConcurrentSaves, ABackupTakenWhileAnotherComputerSavesIsWholeAndLosesNothing) {
  constexpr int kRounds = 10;
  // The saver rests a little between its saves, so that the backup finds the file free now and then
  // (while a save holds it, the backup is refused with "文件已打开不能操作") and then runs while the
  // next save starts.
  auto saver = Computer({"--wait-go", "--pause-ms", "150", "save-records", kKey, "0", "500", std::to_string(kRounds)});
  auto backup = Computer({"--wait-go", "--pause-ms", "200", "backup", Share("Data.db").string(), "30"});
  ASSERT_TRUE(saver->WaitForLine("ready"));
  ASSERT_TRUE(backup->WaitForLine("ready"));
  saver->Send("go");
  backup->Send("go");
  // Every dated copy the backup leaves is a whole database holding whole saves only.
  const fs::path dated = Share("backup") / "Data2025-12-09.db";
  int checked = 0;
  for (int round = 0; round < 30 && backup->WaitForLine("done"); ++round) {
    if (!fs::exists(dated)) continue;
    const fs::path copy = machine_.Root() / "copy.db";
    fs::copy_file(dated, copy, fs::copy_options::overwrite_existing);
    EXPECT_EQ(qortest::Value(copy, "PRAGMA quick_check"), "ok");
    const long rows = std::stol(qortest::Value(copy, "SELECT count(*) FROM 零件A"));
    EXPECT_EQ(rows % 500, 0) << rows;
    EXPECT_EQ(qortest::Value(copy, "SELECT count(*) FROM 零件A WHERE CAST(substr(主键0, 2) AS INTEGER) < " + std::to_string(rows)),
              std::to_string(rows));
    ++checked;
  }
  EXPECT_EQ(saver->Wait(), 0);
  EXPECT_EQ(backup->Wait(), 0);
  EXPECT_GT(checked, 0);
  EXPECT_EQ(Count(saver->Output(), kSaved), static_cast<std::size_t>(kRounds)) << saver->Output();
  EXPECT_EQ(backup->Output().find("不能完成数据备份"), std::string::npos) << backup->Output();
  EXPECT_FALSE(qortest::ShowsSqliteLockText(saver->Output() + backup->Output()));
  EXPECT_EQ(qortest::Value(Share("Data.db"), "SELECT count(*), count(DISTINCT 主键0) FROM 零件A"),
            std::to_string(kRounds * 500) + "|" + std::to_string(kRounds * 500));
  EXPECT_EQ(qortest::Value(Share("Data.db"), "PRAGMA quick_check"), "ok");
}

}  // namespace
