// qorhost as a process: its command line, its script lines and its exit status, without add-ins.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/platform/hostapp/host_process.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;
using qortest::RunHostScript;
using qortest::RunQorhost;

TEST(QorhostTest, BadCommandLinesEndWithStatusTwo) {
  qortest::TempMachine m;
  const std::vector<std::vector<std::string>> lines = {
      {"--host", "lotus"}, {"--version"}, {"--version", "x"}, {"--frobnicate"},
      {"--script", (m.Root() / "missing.qor").string()}};
  for (const auto& args : lines) {
    auto run = RunQorhost(args, m.Program(), m.Root() / "work");
    EXPECT_EQ(run.status, 2) << args[0];
    EXPECT_NE(run.err.find("qorhost:"), std::string::npos) << run.err;
  }
}

TEST(QorhostTest, RunsWorkbookLinesAndStopsAtTheFirstFailingLine) {
  qortest::TempMachine m;
  std::string book = (m.Root() / "book.xlsx").string();
  auto run = RunHostScript(
      "new\n"
      "type A1 12\n"
      "type B1 \"两 个\"\n"
      "dump A1:B1\n"
      "expect B1 两 个\n"
      "saveas \"" + book + "\"\n"
      "close\n"
      "open \"" + book + "\"\n"
      "expect A1 12\n"
      "expect A1 13\n"
      "dump A1\n",
      m.Machine(), m.Program());
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.out, "12\t两 个\n");
  EXPECT_NE(run.err.find("line 10: expect A1 13"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("A1 shows \"12\", not \"13\""), std::string::npos) << run.err;
}

TEST(QorhostTest, ReadsTheSameLinesFromStandardInput) {
  qortest::TempMachine m;
  fs::path script = m.Root() / "typed.qor";
  std::ofstream(script) << "new\ntype A1 \"a b\"\ndump A1\nexpect A1 c\ndump A1\n";
  auto run = RunQorhost({"--machine", m.Machine().string(), "-"}, m.Program(), m.Root() / "work", script);
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.out, "a b\n");
  EXPECT_NE(run.err.find("line 4: expect A1 c"), std::string::npos) << run.err;
}

TEST(QorhostTest, ReportsLinesItCannotRun) {
  qortest::TempMachine m;
  const char* lines[] = {"frobnicate", "dump A1", "click Button10", "wait soon",
                         "reg set HKEY_CURRENT_USER\\QORTools\\x 1 REG_BINARY",
                         "sql Other.db \"select 1\"", "type A1 \"unclosed"};
  for (const char* line : lines) {
    auto run = RunHostScript(std::string(line) + "\n", m.Machine(), m.Program());
    EXPECT_EQ(run.status, 1) << line;
    EXPECT_NE(run.err.find("line 1:"), std::string::npos) << line << ": " << run.err;
  }
}

TEST(QorhostTest, RegistryAndDatabaseLines) {
  qortest::TempMachine m;
  // An empty database file beside the program stands for Data.db.
  auto run = RunHostScript(
      "reg set HKEY_CURRENT_USER\\QORTools\\wpsmbopen 1 REG_DWORD\n"
      "reg set HKEY_CURRENT_USER\\QORTools\\pathget \"/a b\" REG_SZ\n"
      "reg get HKEY_CURRENT_USER\\QORTools\\wpsmbopen\n"
      "reg get HKEY_CURRENT_USER\\QORTools\\pathget\n"
      "reg delete HKEY_CURRENT_USER\\QORTools\\pathget\n",
      m.Machine(), m.Program());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "1\n/a b\n");
  run = RunHostScript("reg get HKEY_CURRENT_USER\\QORTools\\pathget\n", m.Machine(), m.Program());
  EXPECT_EQ(run.status, 1);

  std::string create = "sql Data.db \"create table t (序号 integer, 名称 text); insert into t values (1, '甲'), "
                       "(2, NULL)\"\n";
  { std::ofstream(m.Program() / "Data.db"); }
  run = RunHostScript(create + "sql data.db \"select * from t order by 序号\"\n", m.Machine(), m.Program());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "1\t甲\n2\t\n");
  run = RunHostScript("sql Data.db \"select * from nowhere\"\n", m.Machine(), m.Program());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("no such table"), std::string::npos) << run.err;
}

}  // namespace
