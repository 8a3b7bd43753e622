#include "common/backup.h"

#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <fstream>

#include "common/data_files_reach.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "platform/db/compact.h"
#include "platform/db/connection.h"
#include "platform/forms/constants.h"
#include "platform/forms/script_driver.h"
#include "platform/system/filelock.h"
#include "tests/common/db/seed_paths_fixture.h"
#include "tests/support/record_database.h"

namespace {

namespace fs = std::filesystem;

// The virtual clock of the test machine stands on 2025-12-09.
constexpr const char* kDay = "2025-12-09";

class Backup : public qortest::SeededMachine {
 protected:
  // A data folder in use: the record database written beside the system database.
  Backup() : scoped_(driver_) { qortest::MakeRecordDatabase(machine_); }

  fs::path Data(const std::string& name) const { return machine_.Program() / name; }
  fs::path Dated(const std::string& base) const { return machine_.Program() / "backup" / (base + kDay + ".db"); }
  std::string LastNotice() const {
    return driver_.TimedBoxes().empty() ? std::string() : driver_.TimedBoxes().back().text;
  }
  std::string BackUp(const fs::path& chosen) {
    driver_.QueuePick({chosen.string()});
    qor::BackupDataFile();
    return LastNotice();
  }
  // A backup's or a restore's failure, naming the file chosen and the one it was to write.
  static std::string BackupFailed(const fs::path& from, const fs::path& to) {
    return "不能完成数据备份！\r" + from.string() + " → " + to.string();
  }
  static std::string RestoreFailed(const fs::path& from, const fs::path& to) {
    return "不能完成数据还原，请进入系统后未做任何操作时进行！\r" + from.string() + " → " + to.string();
  }
  std::string Restore(const fs::path& chosen, int answer) {
    driver_.QueuePick({chosen.string()});
    driver_.QueueAnswer(answer);
    qor::RestoreDataFile();
    return LastNotice();
  }
  void AddTable(const fs::path& file, const char* table) {
    auto cn = db::Connection::OpenFile(file);
    cn.Execute(std::string("CREATE TABLE ") + table + " (x INTEGER)");
  }
  std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The files the data folder holds beside the three system files and the backup folder.
  std::vector<std::string> Leftovers() {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(machine_.Program()))
      if (e.path().extension() == ".db" || e.path().extension() == ".writing")
        if (auto n = e.path().filename().string(); n != "QORBase.db" && n != "Data.db" && n != "TimeData.db")
          names.push_back(n);
    return names;
  }

  forms::ScriptDriver driver_;
  forms::ScopedUiDriver scoped_;
};

TEST_F(Backup, DatabasesAreCompactedAndCopiedOncePerDay) {
  const std::string done = "数据已备份到  " + qor::ProgramFolder() + "backup/";
  AddTable(Data("QORBase.db"), "临时");
  EXPECT_EQ(BackUp(Data("QORBase.db")), done);
  EXPECT_TRUE(db::IsWholeDatabase(Dated("QORBase")));
  EXPECT_TRUE(qor::TableExists(Dated("QORBase").string(), "临时"));
  EXPECT_TRUE(qor::TableExists(Data("QORBase.db").string(), "colourset"));  // the live file, compacted
  // A second backup on the same day replaces the first.
  AddTable(Data("QORBase.db"), "后来");
  EXPECT_EQ(BackUp(Data("QORBase.db")), done);
  EXPECT_TRUE(qor::TableExists(Dated("QORBase").string(), "后来"));
  EXPECT_EQ(BackUp(Data("Data.db")), done);
  EXPECT_TRUE(db::IsWholeDatabase(Dated("Data")));
  EXPECT_EQ(std::distance(fs::directory_iterator(machine_.Program() / "backup"), fs::directory_iterator()), 2);
  EXPECT_TRUE(Leftovers().empty());
  // The settings file is copied as it is.
  std::ofstream(Data("TimeData.db")) << "[MainField]\n主键=编号\n";
  EXPECT_EQ(BackUp(Data("TimeData.db")), done);
  EXPECT_EQ(Bytes(Dated("TimeData")), Bytes(Data("TimeData.db")));
}

TEST_F(Backup, RefusalsChangeNothing) {
  std::ofstream(machine_.Program() / "notes.txt") << "x";
  fs::copy_file(Data("Data.db"), machine_.Program() / "other.db");
  fs::copy_file(Data("Data.db"), machine_.Program() / "qorbase.db");
  struct Case { std::vector<std::string> pick; const char* notice; } cases[] = {
      {{}, "没有选择文件"},
      {{Data("QORBase.db").string(), Data("Data.db").string()}, "请只选择一个文件"},
      {{(machine_.Program() / "notes.txt").string()}, "仅支持对系统文件进行操作"},
      {{(machine_.Program() / "other.db").string()}, "仅支持对系统文件进行操作"},
      {{(machine_.Program() / "qorbase.db").string()}, "仅支持对系统文件进行操作"},
  };
  for (const Case& c : cases) {
    if (c.pick.empty()) driver_.QueuePickCancel();
    else driver_.QueuePick(c.pick);
    qor::BackupDataFile();
    EXPECT_EQ(LastNotice(), c.notice);
  }
  {
    sys::FileLock held(Data("Data.db"));
    ASSERT_TRUE(held.Held());
    EXPECT_EQ(BackUp(Data("Data.db")), "文件已打开不能操作");
  }
  EXPECT_FALSE(fs::exists(Dated("Data")));
  EXPECT_TRUE(Leftovers().size() == 2);  // other.db and qorbase.db, nothing new

  // In network mode without the delete right nothing is asked.
  qor::RuntimeState().NetworkModeOn = true;
  qor::RuntimeState().NetworkRights = "111110";
  const auto boxes = driver_.Lines().size();
  qor::BackupDataFile();
  qor::RestoreDataFile();
  EXPECT_EQ(LastNotice(), "权限限制，联网电脑无操作权限");
  for (auto i = boxes; i < driver_.Lines().size(); ++i) EXPECT_EQ(driver_.Lines()[i].find("picker"), std::string::npos);
}

TEST_F(Backup, FailedCompactionLeavesTheDatabaseAndReportsTheFailure) {
  // The compaction itself fails after the dated copy was written: the disk takes files as large as
  // the database but not its compaction's journal. The dated copy goes again and the database stays
  // as it was.
  AddTable(Data("QORBase.db"), "临时");
  const std::string before = Bytes(Data("QORBase.db"));
  {
    const auto size = static_cast<rlim_t>(before.size());
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = old;
    limit.rlim_cur = size + 100;
    setrlimit(RLIMIT_FSIZE, &limit);
    EXPECT_EQ(BackUp(Data("QORBase.db")), BackupFailed(Data("QORBase.db"), Dated("QORBase")));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
  }
  EXPECT_TRUE(Bytes(Data("QORBase.db")) == before);
  EXPECT_FALSE(fs::exists(Dated("QORBase")));
  EXPECT_TRUE(db::IsWholeDatabase(Data("QORBase.db")));

  // A damaged database cannot be compacted: it stays as it is, byte for byte.
  {
    std::fstream f(Data("Data.db"), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(20);
    f.write("\x7f\x7f\x7f\x7f", 4);
  }
  const std::string damaged = Bytes(Data("Data.db"));
  EXPECT_EQ(BackUp(Data("Data.db")), BackupFailed(Data("Data.db"), Dated("Data")));
  EXPECT_TRUE(Bytes(Data("Data.db")) == damaged);
  EXPECT_FALSE(fs::exists(Dated("Data")));
  EXPECT_TRUE(Leftovers().empty());
}

TEST_F(Backup, ABackupFolderThatCannotBeMadeEndsEveryBackupWithTheFailureNotice) {
  // A file stands where the backup folder belongs.
  std::ofstream(machine_.Program() / "backup") << "not a folder";
  const std::string database = Bytes(Data("QORBase.db"));
  std::ofstream(Data("TimeData.db")) << "[MainField]\n";
  for (const char* name : {"QORBase.db", "Data.db", "TimeData.db"}) {
    const std::size_t boxes = driver_.TimedBoxes().size();
    BackUp(Data(name));
    ASSERT_EQ(driver_.TimedBoxes().size(), boxes + 1) << name;
    const forms::TimedBoxRequest& box = driver_.TimedBoxes().back();
    EXPECT_TRUE(box.text.starts_with(BackupFailed(Data(name), ""))) << name << ": " << box.text;
    EXPECT_EQ(box.title, "运行错误") << name;
  }
  EXPECT_EQ(Bytes(Data("QORBase.db")), database);
  EXPECT_TRUE(fs::is_regular_file(machine_.Program() / "backup"));
  EXPECT_TRUE(Leftovers().empty());
}

TEST_F(Backup, RestoreReplacesTheLiveFileOnlyWhenConfirmedAndWhole) {
  ASSERT_EQ(BackUp(Data("Data.db")), "数据已备份到  " + qor::ProgramFolder() + "backup/");
  AddTable(Data("Data.db"), "新表");
  EXPECT_EQ(Restore(Dated("Data"), forms::vbNo), "数据已备份到  " + qor::ProgramFolder() + "backup/");
  EXPECT_TRUE(qor::TableExists(Data("Data.db").string(), "新表"));
  EXPECT_EQ(Restore(Dated("Data"), forms::vbYes), "数据已经成功还原");
  EXPECT_FALSE(qor::TableExists(Data("Data.db").string(), "新表"));

  // A damaged dated copy never replaces the live database.
  fs::resize_file(Dated("Data"), 100);
  const std::string live = Bytes(Data("Data.db"));
  EXPECT_EQ(Restore(Dated("Data"), forms::vbYes), RestoreFailed(Dated("Data"), Data("Data.db")));
  EXPECT_TRUE(Bytes(Data("Data.db")) == live);
  EXPECT_TRUE(Leftovers().empty());

  fs::copy_file(Data("Data.db"), machine_.Program() / "backup" / "QORBase-copy.db");
  driver_.QueuePick({(machine_.Program() / "backup" / "QORBase-copy.db").string()});
  qor::RestoreDataFile();
  EXPECT_EQ(LastNotice(), "仅支持对系统文件进行操作");
}

TEST_F(Backup, AFilePickedFromAnotherFolderIsBackedUpBesideItself) {
  const std::string done = "数据已备份到  " + qor::ProgramFolder() + "backup/";
  ASSERT_EQ(BackUp(Data("Data.db")), done);
  const std::string dated = Bytes(Dated("Data"));
  // A record database of another folder (a stick), picked in the same dialog.
  const fs::path stick = machine_.Root() / "stick";
  fs::create_directories(stick);
  qortest::MakeRecordDatabase(stick / "Data.db");
  AddTable(stick / "Data.db", "别处");
  EXPECT_EQ(BackUp(stick / "Data.db"), "数据已备份到  " + (stick / "backup/").string());
  EXPECT_TRUE(qor::TableExists((stick / "backup" / (std::string("Data") + kDay + ".db")).string(), "别处"));
  // The data folder's dated copy and its database are as they were.
  EXPECT_TRUE(Bytes(Dated("Data")) == dated);
  EXPECT_FALSE(qor::TableExists(Data("Data.db").string(), "别处"));
  EXPECT_TRUE(qor::TableExists((stick / "Data.db").string(), "别处"));
}

TEST_F(Backup, RestoreTakesOnlyACopyOfTheDatabaseItReplaces) {
  AddTable(Data("Data.db"), "记录");
  fs::create_directories(machine_.Program() / "backup");
  // A record database under the system database's dated name, and the reverse.
  const fs::path recordsAsSystem = machine_.Program() / "backup" / (std::string("QORBase") + kDay + ".db");
  const fs::path systemAsRecords = Dated("Data");
  fs::copy_file(Data("Data.db"), recordsAsSystem);
  fs::copy_file(Data("QORBase.db"), systemAsRecords);
  const std::string system = Bytes(Data("QORBase.db")), records = Bytes(Data("Data.db"));
  for (const auto& [chosen, notice] : {std::pair{recordsAsSystem, "所选文件不是QORBase.db的备份，不能还原"},
                                      std::pair{systemAsRecords, "所选文件不是Data.db的备份，不能还原"}}) {
    const std::size_t asked = driver_.Lines().size();
    driver_.QueuePick({chosen.string()});
    qor::RestoreDataFile();
    EXPECT_EQ(LastNotice(), notice);
    for (auto i = asked; i < driver_.Lines().size(); ++i) EXPECT_EQ(driver_.Lines()[i].find("还原后将覆盖原有数据"), std::string::npos);
  }
  EXPECT_TRUE(Bytes(Data("QORBase.db")) == system);
  EXPECT_TRUE(Bytes(Data("Data.db")) == records);

  // A copy of the right kind is restored; the replaced file is not left behind once it opened.
  fs::remove(systemAsRecords);
  fs::remove(recordsAsSystem);
  ASSERT_EQ(BackUp(Data("Data.db")), "数据已备份到  " + qor::ProgramFolder() + "backup/");
  AddTable(Data("Data.db"), "后来");
  EXPECT_EQ(Restore(Dated("Data"), forms::vbYes), "数据已经成功还原");
  EXPECT_TRUE(qor::TableExists(Data("Data.db").string(), "记录"));
  EXPECT_FALSE(qor::TableExists(Data("Data.db").string(), "后来"));
  EXPECT_TRUE(Leftovers().empty());
}

TEST_F(Backup, ARestoreThatCannotCompleteLeavesTheLiveDatabaseAndNothingBeside) {
  ASSERT_EQ(BackUp(Data("Data.db")), "数据已备份到  " + qor::ProgramFolder() + "backup/");
  // The dated copy grows past what the disk takes of one file; the live database stays small.
  {
    auto cn = db::Connection::OpenFile(Dated("Data"));
    cn.Execute("CREATE TABLE 大表 (x TEXT)");
    cn.Execute("INSERT INTO 大表 WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
               "SELECT hex(randomblob(200)) FROM n");
  }
  AddTable(Data("Data.db"), "现有");
  const std::string live = Bytes(Data("Data.db"));
  {
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = old;
    limit.rlim_cur = static_cast<rlim_t>(live.size()) * 4;
    setrlimit(RLIMIT_FSIZE, &limit);
    EXPECT_EQ(Restore(Dated("Data"), forms::vbYes), RestoreFailed(Dated("Data"), Data("Data.db")));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
  }
  EXPECT_TRUE(qor::TableExists(Data("Data.db").string(), "现有"));
  EXPECT_FALSE(qor::TableExists(Data("Data.db").string(), "大表"));
  EXPECT_TRUE(Leftovers().empty());

  // A data folder without its record database takes the copy.
  fs::remove(Data("Data.db"));
  EXPECT_EQ(Restore(Dated("Data"), forms::vbYes), "数据已经成功还原");
  EXPECT_TRUE(qor::TableExists(Data("Data.db").string(), "大表"));
  EXPECT_TRUE(Leftovers().empty());
}

// The live database chosen as its own copy, by its name or through a link to it, is not put back
// over itself: the failure is told at once, before the question, and the file keeps its bytes.
TEST_F(Backup, TheLiveFileChosenAsItsOwnCopyIsRefusedAtOnce) {
  AddTable(Data("Data.db"), "现有");
  const std::string live = Bytes(Data("Data.db"));
  fs::create_directories(Data("backup"));
  fs::create_symlink(Data("Data.db"), Data("backup") / "Data.db");
  for (const fs::path& chosen : {Data("Data.db"), Data("backup") / "Data.db"}) {
    SCOPED_TRACE(chosen.string());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Restore(chosen, forms::vbYes), RestoreFailed(chosen, Data("Data.db")));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(Bytes(Data("Data.db")) == live) << "Data.db changed";
    EXPECT_TRUE(Leftovers().empty());
  }
  EXPECT_TRUE(driver_.MessageBoxes().empty());
}

// The settings file takes only a settings file of this system, told before the question: a database,
// a file of bytes, a text of other lines and another program's settings are refused and change
// nothing. A backup of the settings file is restored, and nothing is left beside it.
TEST_F(Backup, TheSettingsFileTakesOnlyASettingsFileOfThisSystem) {
  // Written as a person's editor leaves it: a comment, blank and indented lines, CR LF.
  std::ofstream(Data("TimeData.db")) << "; Morvel\r\n\r\n[menuset]\r\n  optvalue=111110010\r\n \t\r\n[MainField]\r\n主键=编号\r\n";
  ASSERT_EQ(BackUp(Data("TimeData.db")), "数据已备份到  " + qor::ProgramFolder() + "backup/");
  const std::string kept = Bytes(Dated("TimeData"));
  const std::pair<const char*, std::string> others[] = {
      {"a database", Bytes(Data("Data.db"))},
      {"bytes", std::string("[menuset]\noptvalue=1\n") + '\0' + "\x01\x02"},
      {"a list", "[menuset]\n编号,名称\nA-1,甲板\n"},
      {"another program's settings", "[Window]\nwidth=800\n"},
      {"sections named like the system's", "[menu]\nx=1\n[menusets]\ny=2\n"},
      {"nothing", ""},
  };
  std::ofstream(Data("TimeData.db")) << "[MainField]\n主键=零件号\n";
  const std::string live = Bytes(Data("TimeData.db"));
  for (const auto& [what, bytes] : others) {
    SCOPED_TRACE(what);
    std::ofstream(Dated("TimeData"), std::ios::binary | std::ios::trunc) << bytes;
    const std::size_t asked = driver_.Lines().size();
    EXPECT_EQ(Restore(Dated("TimeData"), forms::vbYes), "所选文件不是TimeData.db的备份，不能还原");
    for (auto i = asked; i < driver_.Lines().size(); ++i) EXPECT_EQ(driver_.Lines()[i].find("还原后将覆盖原有数据"), std::string::npos);
    EXPECT_TRUE(Bytes(Data("TimeData.db")) == live);
  }
  std::ofstream(Dated("TimeData"), std::ios::binary | std::ios::trunc) << kept;
  EXPECT_EQ(Restore(Dated("TimeData"), forms::vbYes), "数据已经成功还原");
  EXPECT_EQ(Bytes(Data("TimeData.db")), kept);
  EXPECT_TRUE(Leftovers().empty());
}

// A system file marked read-only is never replaced: a restore names it before its question and
// leaves nothing beside it; a backup takes a read-only database as it stands, uncompacted.
TEST_F(Backup, AFileMarkedReadOnlyIsNamedByTheRestoreAndBackedUpAsItStands) {
  std::ofstream(Data("TimeData.db")) << "[MainField]\n主键=编号\n";
  for (const char* base : {"QORBase", "Data", "TimeData"}) {
    SCOPED_TRACE(base);
    const fs::path live = Data(std::string(base) + ".db");
    ASSERT_EQ(BackUp(live), "数据已备份到  " + qor::ProgramFolder() + "backup/");
    fs::permissions(live, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string before = Bytes(live);
    const std::size_t boxes = driver_.MessageBoxes().size();
    driver_.QueuePick({Dated(base).string()});
    qor::RestoreDataFile();
    ASSERT_EQ(driver_.MessageBoxes().size(), boxes + 1);
    EXPECT_EQ(driver_.MessageBoxes().back().request.prompt, qor::ReadOnlyDataText(live.string()));
    EXPECT_TRUE(Bytes(live) == before);
    EXPECT_TRUE(Leftovers().empty());
    // The backup of the read-only file is its copy, the file itself untouched.
    fs::remove(Dated(base));
    EXPECT_EQ(BackUp(live), "数据已备份到  " + qor::ProgramFolder() + "backup/");
    EXPECT_TRUE(std::string(base) == "TimeData" ? Bytes(Dated(base)) == before : db::IsWholeDatabase(Dated(base)));
    EXPECT_TRUE(Bytes(live) == before);
    fs::permissions(live, fs::perms::owner_write, fs::perm_options::add);
  }
}

// In network mode a data folder that is not there is named by both commands before any picker.
TEST_F(Backup, AMissingNetworkDataFolderIsNamedBeforeAnyPicker) {
  const fs::path gone = machine_.Root() / "share";
  qor::RuntimeState().NetworkModeOn = true;
  qor::RuntimeState().NetworkRights = "111111";
  qor::RuntimeState().DataFolderPath = gone.string();
  const std::size_t lines = driver_.Lines().size();
  qor::BackupDataFile();
  qor::RestoreDataFile();
  ASSERT_EQ(driver_.MessageBoxes().size(), 2u);
  for (const auto& box : driver_.MessageBoxes())
    EXPECT_EQ(box.request.prompt, qor::UnreachableDataText(gone.string(), true));
  for (auto i = lines; i < driver_.Lines().size(); ++i) EXPECT_EQ(driver_.Lines()[i].find("picker"), std::string::npos);
  EXPECT_TRUE(driver_.TimedBoxes().empty());
  EXPECT_FALSE(fs::exists(gone));
}

TEST(BackupNames, DatedAndRestoredNames) {
  EXPECT_EQ(qor::BackupFileName("QORBase.db", 45688.0), "QORBase2025-01-31.db");
  struct Case { const char* chosen; const char* target; } cases[] = {
      {"Data2025-01-31.db", "Data.db"}, {"QORBase2025-01-31.db", "QORBase.db"},
      {"TimeData2025-01-31.DB", "TimeData.db"}, {"short.db", "short.db"},
      {"QORBase-copy.db", "QO.db"}, {"Data2025-01-31.mdb", "Data.mdb"}};
  for (const Case& c : cases) EXPECT_EQ(qor::RestoreFileName(c.chosen), c.target) << c.chosen;
}

}  // namespace
