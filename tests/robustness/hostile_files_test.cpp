// Hostile files met where the system expects its own: each is refused with the system's message or
// a clear error, without the process running out of memory, and it and the files beside it stay as
// they were. Big fixtures are made at run time in the test's temporary folders.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>

#include "common/registry_access.h"
#include "common/settings_file.h"
#include "platform/db/connection.h"
#include "platform/registry/hive.h"
#include "platform/registry/hive_file.h"
#include "platform/registry/registry.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "platform/xl/model/worksheet.h"
#include "tests/robustness/shared_folder.h"
#include "tests/robustness/workbook_package.h"

namespace {

namespace fs = std::filesystem;
using qortest::HelperProcess;

constexpr std::uint64_t kMiB = 1 << 20;

// Every file and folder below a folder with a digest of its content.
std::map<std::string, std::uint64_t> Snapshot(const fs::path& folder) {
  std::map<std::string, std::uint64_t> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    std::uint64_t digest = 1469598103934665603ull;  // FNV-1a
    if (entry.is_regular_file()) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::string chunk(kMiB, '\0');
      while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0)
        for (std::streamsize i = 0; i < in.gcount(); ++i) digest = (digest ^ static_cast<unsigned char>(chunk[static_cast<std::size_t>(i)])) * 1099511628211ull;
    }
    files[entry.path().lexically_relative(folder).string()] = digest;
  }
  return files;
}

// The names of the entries that differ between two snapshots.
std::string Changes(const std::map<std::string, std::uint64_t>& before, const std::map<std::string, std::uint64_t>& after) {
  std::string names;
  for (const auto& [name, digest] : after)
    if (auto it = before.find(name); it == before.end() || it->second != digest) names += name + " ";
  for (const auto& [name, digest] : before)
    if (!after.contains(name)) names += name + " (gone) ";
  return names;
}

// The address space a process holds now.
std::uint64_t AddressSpace() {
  std::ifstream statm("/proc/self/statm");
  std::uint64_t pages = 0;
  statm >> pages;
  return pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

// Opens a workbook in a child process, so that a reader that inflated the file would not take the
// test with it; gives the host's message and how far the child's peak memory grew meanwhile. With
// a memory limit the child may take no more than that beyond what it holds when it starts.
struct OpenResult {
  std::string message;
  long peakGrowthMiB = -1;
};
OpenResult OpenInChild(const fs::path& file, std::uint64_t memoryLimit = 0) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipeFds[0]);
    if (memoryLimit) {
      const rlimit limit{AddressSpace() + memoryLimit, AddressSpace() + memoryLimit};
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
    }
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    std::string message = "opened";
    try {
      xl::Application app;
      message += " " + app.Workbooks().Open(file).WorksheetAt(1).UsedRange().Address();
    } catch (const std::exception& e) {
      message = e.what();
    }
    getrusage(RUSAGE_SELF, &after);
    const std::string report = std::to_string((after.ru_maxrss - before.ru_maxrss) / 1024) + "\n" + message;
    if (write(pipeFds[1], report.data(), report.size()) < 0) _exit(2);
    _exit(0);
  }
  close(pipeFds[1]);
  std::string report;
  char buffer[4096];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<std::size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  OpenResult result;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || report.find('\n') == std::string::npos) return result;
  result.peakGrowthMiB = std::stol(report.substr(0, report.find('\n')));
  result.message = report.substr(report.find('\n') + 1);
  return result;
}

// A sheet of a few megabytes that inflates to mebibytes MiB of blanks.
qortest::SheetPart BlankSheet(std::uint64_t mebibytes, std::uint64_t declaredSize) {
  return {qortest::SheetHead() + "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>", std::string(kMiB, ' '), mebibytes,
          qortest::SheetTail(), declaredSize};
}

// A sheet that inflates to mebibytes MiB of blanks compressed some 600 times: below the ratio a
// bomb has, so it is read through, as a sheet with much empty space in it would be.
qortest::SheetPart LooseBlankSheet(std::uint64_t mebibytes) {
  std::string filler(kMiB, ' ');
  std::string noise = "<!--";
  std::uint32_t x = 2463534242u;
  while (noise.size() < 1024) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;  // xorshift: text that does not compress
    noise += "0123456789abcdef"[x & 0xF];
  }
  noise += "-->";
  filler.replace(0, noise.size(), noise);
  return {qortest::SheetHead() + "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>", filler, mebibytes,
          "<row r=\"2\"><c r=\"B2\"><v>2</v></c></row>" + qortest::SheetTail(), 0};
}

// Opens the workbook in a child and expects it refused without its sheet inflated; gives the message.
std::string OpenRefused(const fs::path& file) {
  const OpenResult r = OpenInChild(file);
  EXPECT_GE(r.peakGrowthMiB, 0);
  EXPECT_LT(r.peakGrowthMiB, 256) << "the sheet was inflated";
  return r.message;
}

// The system database with the table names it expects, each with columns of another table.
void LaySystemDatabaseWithForeignColumns(const fs::path& file) {
  db::Connection cn = db::Connection::OpenFile(file);
  std::vector<std::string> tables;
  for (db::Recordset rs = cn.Open("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"); !rs.Eof(); rs.MoveNext())
    tables.push_back(vb::CStr(rs.Value(0)));
  tables.push_back("项目明细规则");
  for (const std::string& t : tables)
    cn.ExecuteScript("DROP TABLE IF EXISTS \"" + t + "\"; CREATE TABLE \"" + t + "\" (甲 VARCHAR(50), 乙 VARCHAR(50)); "
                     "INSERT INTO \"" + t + "\" VALUES ('零件A', '材料');");
}

class HostileFiles : public qortest::SharedFolderTest {
 protected:
  // Runs a helper in network mode on the shared folder share and gives what it showed.
  std::string RunOnShare(const fs::path& share, const std::vector<std::string>& args) {
    const fs::path machine = machine_.Root() / ("computer" + std::to_string(++computers_));
    fs::create_directories(machine);
    std::vector<std::string> all = {"--share", share.string()};
    all.insert(all.end(), args.begin(), args.end());
    HelperProcess helper(machine, machine_.Program(), all);
    EXPECT_EQ(helper.Wait(), 0) << helper.Output();
    return helper.Output();
  }
  // A shared folder with the seed databases and key 零件A, as the fixture lays its own.
  fs::path CopyOfShare(const fs::path& folder) {
    const fs::path copy = folder / "share";
    fs::create_directories(copy);
    for (const char* file : {"QORBase.db", "Data.db"}) fs::copy_file(Share(file), copy / file);
    return copy;
  }
};

TEST_F(HostileFiles, AreRefusedWithAMessageAndLeaveEveryFileAsItWas) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& folder)> lay;
    // Runs the system on the file; gives what a person (or the error stream) is shown.
    std::function<std::string(const fs::path& folder)> act;
    std::string shown;
    fs::path watched;  // the folder whose files must stay as they were (the case's folder when empty)
  };
  const fs::path hive = reg::HiveFilePath(reg::HKEY_CURRENT_USER);
  const std::vector<Case> cases = {
      {"a workbook whose sheet inflates to 3 GiB of blanks",
       [](const fs::path& f) { qortest::WriteWorkbookPackage(f / "bomb.xlsx", BlankSheet(3072, 0)); },
       [](const fs::path& f) { return OpenRefused(f / "bomb.xlsx"); }, "无法打开文件\"bomb.xlsx\"", {}},
      {"the same sheet declaring 1 MiB",
       [](const fs::path& f) { qortest::WriteWorkbookPackage(f / "bomb.xlsx", BlankSheet(3072, kMiB)); },
       [](const fs::path& f) { return OpenRefused(f / "bomb.xlsx"); }, "无法打开文件\"bomb.xlsx\"", {}},
      {"a sheet of 512 MiB of blanks, compressed a thousand times",
       [](const fs::path& f) { qortest::WriteWorkbookPackage(f / "bomb.xlsx", BlankSheet(512, 0)); },
       [](const fs::path& f) { return OpenRefused(f / "bomb.xlsx"); }, "无法打开文件\"bomb.xlsx\"", {}},
      {"a settings file of 100 MB",
       [](const fs::path& f) {
         std::ofstream out(f / "TimeData.db", std::ios::binary);
         out << "[MainField]\r\n主键=编号\r\n[robust]\r\n";
         const std::string line = "key=" + std::string(90, 'v') + "\r\n";
         for (std::uint64_t written = 0; written < 100 * kMiB; written += line.size()) out << line;
       },
       [](const fs::path& f) {
         testing::internal::CaptureStderr();
         EXPECT_EQ(vb::CStr(qor::AccessIniFile("readpart", f / "TimeData.db", "MainField", "主键", "主键")), "主键");
         qor::AccessIniFile("write", f / "TimeData.db", "MainField", "主键", "新");
         qor::AccessIniFile("delall", f / "TimeData.db", "robust", "", "");
         return testing::internal::GetCapturedStderr();
       },
       "is larger than 16 MB; it reads as empty and is not written", {}},
      {"a registry hive of 100 MB",
       [&](const fs::path&) {
         reg::Key written;  // the hive has been written before (its writers' lock file is there)
         ASSERT_EQ(reg::CreateKey(reg::HKEY_CURRENT_USER, "QORTools", written), reg::ERROR_SUCCESS);
         reg::Hive big;
         reg::HiveKey& key = big.CreateKey("QORTools");
         key.values.push_back({"LoadBehavior", reg::REG_DWORD, std::string("\x03\0\0\0", 4)});
         for (long i = 0; i < 480000; ++i) key.values.push_back({"v" + std::to_string(i), reg::REG_SZ, std::string(100, 'v')});
         std::ofstream(hive, std::ios::binary) << big.Serialize();
       },
       [](const fs::path&) {
         testing::internal::CaptureStderr();
         EXPECT_TRUE(qor::ReadSettingsRegistryValue(qor::settings_value::LoadBehavior).IsEmpty());
         EXPECT_FALSE(qor::WriteSettingsRegistryValue(qor::settings_value::LoadBehavior, 1L, qor::REG_DWORD));
         reg::Key key;
         EXPECT_EQ(reg::CreateKey(reg::HKEY_CURRENT_USER, "Other", key), reg::ERROR_REGISTRY_CORRUPT);
         return testing::internal::GetCapturedStderr();
       },
       "is larger than 16 MB; it reads as empty and is not written", hive.parent_path()},
      {"a system database with the right tables and foreign columns",
       [&](const fs::path& f) { LaySystemDatabaseWithForeignColumns(CopyOfShare(f) / "QORBase.db"); },
       [&](const fs::path& f) {
         return RunOnShare(f / "share", {"save-records", kKey, "0", "5"}) +
                RunOnShare(f / "share", {"save-base-data", "材料", "0", "5"});
       },
       "1.没有设置规则", {}},
      {"a record database that is a folder",
       [&](const fs::path& f) {
         const fs::path share = CopyOfShare(f);
         fs::remove(share / "Data.db");
         fs::create_directories(share / "Data.db");
         fs::create_directories(share / "backup");
         std::ofstream(share / "Data.db" / "note.txt") << "kept";
       },
       [&](const fs::path& f) {
         // The record save ends without a notice, as it does for a missing record database; the
         // backup tells that the file cannot be used.
         return RunOnShare(f / "share", {"save-records", kKey, "0", "5"}) +
                RunOnShare(f / "share", {"backup", (f / "share" / "Data.db").string()}) +
                RunOnShare(f / "share", {"compact", (f / "share" / "Data.db").string(), "1"});
       },
       "文件已打开不能操作", {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = machine_.Root() / ("case" + std::to_string(++n));
    fs::create_directories(folder);
    std::ofstream(folder / "neighbour.txt") << "beside the hostile file";
    c.lay(folder);
    const fs::path watched = c.watched.empty() ? folder : c.watched;
    const auto before = Snapshot(watched);
    const std::string shown = c.act(folder);
    EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
    EXPECT_FALSE(qortest::ShowsSqliteLockText(shown)) << shown;
    EXPECT_EQ(Changes(before, Snapshot(watched)), "");
    fs::remove_all(folder);
  }
}

TEST_F(HostileFiles, LargeSheetsAndBombsTakeBoundedMemory) {
  // Each is opened in a child that may take 512 MiB more than it starts with.
  constexpr std::uint64_t kLimit = 512 * kMiB;
  struct Case {
    const char* what;
    qortest::SheetPart sheet;
    const char* shown;
  };
  const Case cases[] = {
      {"3 GiB of blanks compressed a thousand times", BlankSheet(3072, 0), "无法打开文件\"big.xlsx\""},
      {"a bomb of 1,000 to 1 declaring its size", BlankSheet(200, 0), "无法打开文件\"big.xlsx\""},
      {"3 GiB of blanks that compress less, read through", LooseBlankSheet(3072), "opened $A$1:$B$2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = machine_.Root() / "big.xlsx";
    qortest::WriteWorkbookPackage(file, c.sheet);
    const OpenResult r = OpenInChild(file, kLimit);
    EXPECT_NE(r.message.find(c.shown), std::string::npos) << r.message;
    EXPECT_GE(r.peakGrowthMiB, 0);
    EXPECT_LT(r.peakGrowthMiB, 64) << "the sheet was held in memory";
    fs::remove(file);
  }
}

TEST_F(HostileFiles, ALargeRealWorkbookStillOpens) {
  // 400,000 rows of 5 numbers: over 100 MB of sheet, compressed about ten times.
  constexpr long kRows = 400000;
  std::string rows;
  rows.reserve(110 * kMiB);
  for (long r = 1; r <= kRows; ++r) {
    rows += "<row r=\"" + std::to_string(r) + "\" spans=\"1:5\">";
    for (char c = 'A'; c <= 'E'; ++c)
      rows += std::string("<c r=\"") + c + std::to_string(r) + "\" t=\"n\"><v>" + std::to_string(r * 10 + (c - 'A')) + ".0312500</v></c>";
    rows += "</row>";
  }
  ASSERT_GT(rows.size(), 100 * kMiB);
  const fs::path file = machine_.Root() / "large.xlsx";
  qortest::WriteWorkbookPackage(file, {qortest::SheetHead() + rows + qortest::SheetTail(), "", 0, "", 0});
  std::string().swap(rows);

  xl::Application app;
  xl::Worksheet& sheet = app.Workbooks().Open(file).WorksheetAt(1);
  EXPECT_EQ(sheet.UsedRange().Rows().Count(), kRows);
  EXPECT_EQ(vb::CDbl(sheet.Range("A1").Value()), 10.03125);
  EXPECT_EQ(vb::CDbl(sheet.Range("E400000").Value()), 4000004.03125);
}

}  // namespace
