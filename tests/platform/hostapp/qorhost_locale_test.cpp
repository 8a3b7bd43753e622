// qorhost --locale: the computer's regional format for a run, which the worksheet functions follow.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/system/regional_settings.h"
#include "tests/platform/hostapp/host_process.h"
#include "tests/support/temp_machine.h"

namespace {

// The same formulas on a computer of the host's own format and on a Russian one (the locale name
// read with an underscore too, as workbook names write it).
TEST(QorhostLocaleTest, WorksheetFunctionsFollowTheChosenRegion) {
  qortest::TempMachine m;
  const std::string script =
      "new\n"
      "type A1 =FIXED(1234.3456)\n"
      "type A2 \"=VALUE(\"\"1 234,5\"\")\"\n"
      "type A3 =DOLLAR(-1234.567)\n"
      "type A4 \"=CODE(\"\"ф\"\")\"\n"
      "dump A1:A4\n";
  const auto own = qortest::RunHostScript(script, m.Machine(), m.Program());
  EXPECT_EQ(own.status, 0) << own.err;
  EXPECT_EQ(own.out, "1,234.35\n#VALUE!\n($1,234.57)\n42982\n");
  for (const char* name : {"ru-RU", "ru_RU"}) {
    const auto russian = qortest::RunHostScript(script, m.Machine(), m.Program(), {"--locale", name});
    EXPECT_EQ(russian.status, 0) << russian.err;
    EXPECT_EQ(russian.out, "1 234,35\n1234.5\n-1 234,57р.\n244\n") << name;
  }
}

// A workbook made in New Zealand sums by a day written with the day first: under en-NZ the criterion
// is that day, as the spreadsheet program computed it there; in the host's own format it is no day.
TEST(QorhostLocaleTest, ADayFirstCriterionSumsUnderNewZealandsFormat) {
  qortest::TempMachine m;
  const std::string script =
      "new\n"
      "type A1 2023-12-31\ntype B1 10\ntype A2 2024-01-01\ntype B2 5\ntype A3 2023-12-31\ntype B3 7\n"
      "type C1 \"=SUMIFS(B1:B3,A1:A3,\"\"31/12/2023\"\")\"\n"
      "type C2 \"=SUMIFS(B1:B3,A1:A3,\"\">=1/1/2024\"\")\"\n"
      "type C3 \"=DATEVALUE(\"\"31 Dec 2023\"\")\"\n"
      "dump C1:C3\n";
  const auto nz = qortest::RunHostScript(script, m.Machine(), m.Program(), {"--locale", "en-NZ"});
  EXPECT_EQ(nz.status, 0) << nz.err;
  EXPECT_EQ(nz.out, "17\n5\n2023/12/31\n");
  const auto own = qortest::RunHostScript(script, m.Machine(), m.Program());
  EXPECT_EQ(own.out, "0\n5\n2023/12/31\n");
}

// Every region --locale takes is named in the reference of the command line and in the README.
TEST(QorhostLocaleTest, TheDocsNameEveryRegion) {
  for (const char* doc : {"docs/host-script.md", "README.md"}) {
    std::ifstream in(qortest::SourceFolder() / doc);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty()) << doc;
    for (const std::string& name : sys::RegionalNames())
      EXPECT_NE(text.find("`" + name + "`"), std::string::npos) << doc << " " << name;
  }
}

TEST(QorhostLocaleTest, UnknownRegionIsABadCommandLine) {
  qortest::TempMachine m;
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--locale", "xx-YY"},
                                               std::vector<std::string>{"--locale"}}) {
    const auto run = qortest::RunQorhost(args, m.Program(), m.Root() / "work");
    EXPECT_EQ(run.status, 2) << args.size();
    EXPECT_NE(run.err.find("qorhost: --locale"), std::string::npos) << run.err;
  }
  const auto run = qortest::RunQorhost({"--locale", "xx-YY"}, m.Program(), m.Root() / "work");
  EXPECT_NE(run.err.find("en-US, de-CH, de-DE, ru-RU"), std::string::npos) << run.err;
}

}  // namespace
