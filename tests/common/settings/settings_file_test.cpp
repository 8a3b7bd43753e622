#include "common/settings_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <functional>

#include <filesystem>
#include <fstream>

#include "common/profile_file.h"
#include "common/settings_sections.h"
#include "platform/vb/convert.h"
#include "tests/support/file_bytes.h"
#include "tests/support/immutable_file.h"
#include "tests/support/temp_machine.h"

namespace {
namespace fs = std::filesystem;
using qor::AccessIniFile;

using qortest::FileBytes;

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadPart(const fs::path& file, std::string_view section, std::string_view key,
                     std::string_view fallback = "<default>") {
  vb::Variant v = AccessIniFile("readpart", file, section, key, fallback);
  return v.IsString() ? v.AsString() : "<not a string>";
}

class SettingsFileTest : public ::testing::Test {
 protected:
  qortest::TempMachine machine;
  fs::path file = qor::SettingsFile();
};

TEST_F(SettingsFileTest, LivesInTheProgramFolder) {
  EXPECT_EQ(file, machine.Program() / "TimeData.db");
}

TEST_F(SettingsFileTest, ReadsAsThePrivateProfileFunctionsDo) {
  WriteBytes(file,
             "[menuset]\r\n"
             "optvalue=111110010\r\n"
             "empty=\r\n"
             "blanks =   \t padded value \t \r\n"
             "dquoted=\"  in quotes  \"\r\n"
             "squoted='x'\r\n"
             "onequote=\"x\r\n"
             "twopairs=\"\"x\"\"\r\n"
             "eq=a=b\r\n"
             "[ MenuSet2 ]\n"
             "Key=second\n");
  struct Case { const char* section; const char* key; std::string expected; };
  const Case cases[] = {
      {"menuset", "optvalue", "111110010"},
      {"MENUSET", "OptValue", "111110010"},       // names match without regard to case
      {"menuset", "empty", "<default>"},          // an empty value reads as the default
      {"menuset", "blanks", "padded value"},
      {"menuset", "dquoted", "  in quotes  "},    // one pair of quotes removed, nothing else
      {"menuset", "squoted", "x"},
      {"menuset", "onequote", "\"x"},
      {"menuset", "twopairs", "\"x\""},
      {"menuset", "eq", "a=b"},
      {"menuset2", "key", "second"},
      {"menuset", "missing", "<default>"},
      {"nosection", "optvalue", "<default>"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadPart(file, c.section, c.key), c.expected) << c.section << "/" << c.key;
  EXPECT_EQ(ReadPart(machine.Program() / "missing.db", "menuset", "optvalue", "111110010"), "111110010");
}

TEST_F(SettingsFileTest, AStoredValueComesBackCutTo9999Bytes) {
  struct Case { const char* what; std::string value; std::string expected; };
  const std::string ascii(10000, 'a');
  std::string chinese;
  for (int i = 0; i < 5000; ++i) chinese += "数";
  const Case cases[] = {
      {"10,000 bytes", ascii, ascii.substr(0, 9999)},
      {"9,999 bytes", ascii.substr(0, 9999), ascii.substr(0, 9999)},
      {"12,000 bytes", std::string(12000, 'b'), std::string(9999, 'b')},
      // 10,000 bytes of double-byte text: the half character at byte 9,999 is dropped.
      {"double-byte", chinese, chinese.substr(0, 4999 * 3)},
  };
  for (const auto& c : cases) {
    AccessIniFile("write", file, "big", "value", c.value);
    EXPECT_EQ(ReadPart(file, "big", "value"), c.expected) << c.what;
  }
}

TEST_F(SettingsFileTest, TheFirstWriteCreatesTheFileAndLaterWritesKeepTheRest) {
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(AccessIniFile("write", file, "QORTools", "QORid", "0").IsEmpty());
  EXPECT_EQ(FileBytes(file), "[QORTools]\r\nQORid=0\r\n");
  AccessIniFile("write", file, "Serial", "manifest", "no");
  AccessIniFile("write", file, "qortools", "qorid", "100");
  AccessIniFile("write", file, "QORTools", "other", "");
  EXPECT_EQ(FileBytes(file), "[QORTools]\r\nQORid=100\r\nother=\r\n[Serial]\r\nmanifest=no\r\n");
  EXPECT_EQ(ReadPart(file, "QORTools", "other"), "<default>");

  // A file written elsewhere keeps its own lines and line ends; a new key goes to the end of its
  // section, before the blank lines that separate it from the next.
  WriteBytes(file, "; comment\n[a]\nx=1\n\n[b]\ny=2");
  AccessIniFile("write", file, "a", "z", "3");
  AccessIniFile("write", file, "b", "w", "4");
  EXPECT_EQ(FileBytes(file), "; comment\n[a]\nx=1\nz=3\n\n[b]\ny=2\nw=4\n");
  // Without a line end after its last line, a new section still starts on a line of its own.
  WriteBytes(file, "[a]\nx=1");
  AccessIniFile("write", file, "b", "y", "2");
  EXPECT_EQ(FileBytes(file), "[a]\nx=1\n[b]\ny=2\n");

  // No folder, no file: the write is skipped without a word.
  EXPECT_TRUE(AccessIniFile("write", machine.Root() / "no" / "TimeData.db", "a", "b", "c").IsEmpty());
  EXPECT_FALSE(fs::exists(machine.Root() / "no"));
}

TEST_F(SettingsFileTest, AFileThatCannotBeReadReadsAsMissingAndIsNotWritten) {
  // A folder in the file's place: every read gives its default, a write changes nothing.
  fs::create_directories(file / "inside");
  EXPECT_EQ(ReadPart(file, "workarea", "Clo_display2"), "<default>");
  EXPECT_EQ(vb::CStr(AccessIniFile("readall", file, "workarea", "", "<none>")), "<none>");
  EXPECT_TRUE(AccessIniFile("write", file, "workarea", "Clo_display2", "5").IsEmpty());
  EXPECT_TRUE(fs::is_directory(file / "inside"));
  fs::remove_all(file);

  // A file marked read-only keeps its bytes, whoever runs the program.
  WriteBytes(file, "[workarea]\r\nClo_display2=3\r\n");
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  AccessIniFile("write", file, "workarea", "Clo_display2", "5");
  AccessIniFile("delall", file, "workarea", "", "");
  EXPECT_EQ(FileBytes(file), "[workarea]\r\nClo_display2=3\r\n");
  EXPECT_EQ(ReadPart(file, "workarea", "Clo_display2"), "3");
}

// The writer of a dialog's save tells whether its keys reached the file, where AccessIniFile's
// writes say nothing; a file that does not take them keeps every byte.
TEST_F(SettingsFileTest, KeysStoredTogetherTellWhetherTheFileTookThem) {
  const std::string before = "[workarea]\r\nClo_display2=3\r\n";
  auto store = [&] { return qor::WriteIniKeys(file, "workarea", {{"Clo_display13", "标题"}, {"Clo_display2", "5"}}); };
  const struct {
    const char* what;
    std::function<void()> refuse, allow;
  } refusals[] = {
      {"read-only", [&] { fs::permissions(file, fs::perms::owner_read); },
       [&] { fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write); }},
      // A write the disk refuses, as a full disk refuses it: the size limit of the process.
      {"write refused",
       [] {
         std::signal(SIGXFSZ, SIG_IGN);
         rlimit limit{};
         getrlimit(RLIMIT_FSIZE, &limit);
         limit.rlim_cur = 8;
         setrlimit(RLIMIT_FSIZE, &limit);
       },
       [] {
         rlimit limit{};
         getrlimit(RLIMIT_FSIZE, &limit);
         limit.rlim_cur = limit.rlim_max;
         setrlimit(RLIMIT_FSIZE, &limit);
         std::signal(SIGXFSZ, SIG_DFL);
       }},
  };
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.what);
    WriteBytes(file, before);
    r.refuse();
    const bool stored = store();
    r.allow();
    EXPECT_FALSE(stored);
    EXPECT_EQ(FileBytes(file), before);
  }
  // Taken: both keys are there, and storing them again changes nothing and says so.
  EXPECT_TRUE(store());
  EXPECT_EQ(ReadPart(file, "workarea", "Clo_display13"), "标题");
  EXPECT_EQ(ReadPart(file, "workarea", "Clo_display2"), "5");
  const std::string after = FileBytes(file);
  EXPECT_TRUE(store());
  EXPECT_EQ(FileBytes(file), after);
  // No folder for the file: nothing taken.
  EXPECT_FALSE(qor::WriteIniKeys(machine.Root() / "no" / "TimeData.db", "a", {{"b", "c"}}));
}

// An immutable file (chattr +i) cannot be replaced, root or not: the save is told so, the file
// keeps its bytes, and AccessIniFile's write stays silent about it.
TEST_F(SettingsFileTest, AnImmutableFileTakesNoKeys) {
  const std::string before = "[workarea]\r\nClo_display2=3\r\n";
  WriteBytes(file, before);
  qortest::ImmutableFile immutable(file);
  if (!immutable.Marked()) GTEST_SKIP() << qortest::ImmutableFile::kNoImmutableFiles;
  EXPECT_FALSE(qor::WriteIniKeys(file, "workarea", {{"Clo_display2", "5"}}));
  EXPECT_TRUE(AccessIniFile("write", file, "workarea", "Clo_display2", "6").IsEmpty());
  // A value that is there already is stored.
  EXPECT_TRUE(qor::WriteIniKeys(file, "workarea", {{"Clo_display2", "3"}}));
  immutable.Release();
  EXPECT_EQ(FileBytes(file), before);
  EXPECT_TRUE(qor::WriteIniKeys(file, "workarea", {{"Clo_display2", "5"}}));
  EXPECT_EQ(ReadPart(file, "workarea", "Clo_display2"), "5");
}

TEST_F(SettingsFileTest, OnlyTheFiveModesInTheirOwnCaseDoAnything) {
  WriteBytes(file, "[a]\r\nk=1\r\n");
  const std::string before = FileBytes(file);
  const char* modes[] = {"ReadPart", "READALL", "Write", "DelPart", "delAll", "", "read", "delpart "};
  for (const char* mode : modes) {
    EXPECT_TRUE(AccessIniFile(mode, file, "a", "k", "2").IsEmpty()) << mode;
    EXPECT_EQ(FileBytes(file), before) << mode;
  }
}

TEST_F(SettingsFileTest, ReadAllJoinsTheEntriesOfASection) {
  WriteBytes(file, "[s]\r\na=1\r\nb=2\r\n[t]\r\n[u]\r\n  c = 3 \r\n\r\nlonely\r\n");
  struct Case { const char* section; const char* expected; };
  const Case cases[] = {
      {"s", "a=1,b=2"},
      {"S", "a=1,b=2"},
      {"t", "<default>"},  // empty section
      {"missing", "<default>"},
      {"u", "c=3,lonely"},
  };
  for (const auto& c : cases) {
    vb::Variant v = AccessIniFile("readall", file, c.section, "ignored", "<default>");
    EXPECT_EQ(v, vb::Variant(c.expected)) << c.section;
  }
}

TEST(JoinSectionEntries, FollowsTheSectionBufferRules) {
  struct Case { std::string text, expected; };
  const Case cases[] = {
      {std::string("a=1\0b=2\0", 8), "a=1,b=2"},
      {std::string("x=1,\0y=2\0", 9), "x=1,y=2"},  // no second comma after one in the value
      {std::string(" a=1 \0", 6), "a=1"},
      {std::string("a=,\0", 4), "a="},
      {std::string("\0", 1), ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(qor::JoinSectionEntries(c.text), c.expected);
}

TEST_F(SettingsFileTest, DeletesLeaveEverythingElseByteForByte) {
  const std::string original = "[a]\r\nk=1\r\nK2=2\r\n[b]\r\nk=3\r\n";
  WriteBytes(file, original);
  AccessIniFile("delpart", file, "a", "missing", "");
  AccessIniFile("delpart", file, "missing", "k", "");
  AccessIniFile("delall", file, "missing", "", "");
  AccessIniFile("write", file, "a", "k", "1");  // same value: nothing to write
  EXPECT_EQ(FileBytes(file), original);

  AccessIniFile("delpart", file, "A", "k", "ignored");
  EXPECT_EQ(FileBytes(file), "[a]\r\nK2=2\r\n[b]\r\nk=3\r\n");
  AccessIniFile("delall", file, "a", "K2", "");
  EXPECT_EQ(FileBytes(file), "[b]\r\nk=3\r\n");

  AccessIniFile("delpart", machine.Program() / "none.db", "b", "k", "");
  EXPECT_FALSE(fs::exists(machine.Program() / "none.db"));
}

TEST_F(SettingsFileTest, ChineseNamesAndValuesAreStoredInCodePage936) {
  AccessIniFile("write", file, "MainField", "主键", "项目编号");
  // 主键 = D6 F7 BC FC, 项目编号 = CF EE C4 BF B1 E0 BA C5
  EXPECT_EQ(FileBytes(file), "[MainField]\r\n\xD6\xF7\xBC\xFC=\xCF\xEE\xC4\xBF\xB1\xE0\xBA\xC5\r\n");
  EXPECT_EQ(ReadPart(file, "mainfield", "主键", "主键"), "项目编号");
  EXPECT_EQ(ReadPart(file, "MainField", "别名", "别名"), "别名");
}

TEST_F(SettingsFileTest, ADoubleByteCharacterIsNotMatchedByFoldingItsTrailByte) {
  // 丄 is 81 41 and 乤 is 81 61 in code page 936: their trail bytes are "A" and "a".
  WriteBytes(file, "[s]\r\n\x81\x41=upper\r\n");
  EXPECT_EQ(ReadPart(file, "s", "丄"), "upper");
  EXPECT_EQ(ReadPart(file, "s", "乤"), "<default>");
}

// A key is read straight from the file without keeping its lines; it must find what the whole
// file's lines give: the first matching section only, the first matching key, nothing outside it.
TEST_F(SettingsFileTest, AKeyReadStraightFromTheFileMatchesTheFilesLines) {
  WriteBytes(file,
             "early=outside\r\n"
             "[a]\n"
             "k=first\n"
             "K=second\n"
             "  spaced  =  v  \r\n"
             "noequals\n"
             "[b]\r\n"
             "only=b\r\n"
             "[A]\r\n"
             "later=hidden\r\n"
             "[c]\r\n"
             "last=no line end");
  const qor::ProfileFile lines = qor::ProfileFile::Load(file);
  const std::pair<const char*, const char*> reads[] = {
      {"a", "k"},    {"a", "spaced"}, {"a", "early"}, {"", "early"},    {"a", "noequals"},
      {"b", "only"}, {"a", "only"},   {"a", "later"}, {"c", "last"},    {"d", "k"},
  };
  for (const auto& [section, key] : reads)
    EXPECT_EQ(qor::ProfileFile::ReadString(file, section, key), lines.GetString(section, key)) << section << "/" << key;
  EXPECT_EQ(qor::ProfileFile::ReadString(file, "a", "k"), "first");
  EXPECT_EQ(qor::ProfileFile::ReadString(file, "c", "last"), "no line end");
  EXPECT_EQ(qor::ProfileFile::ReadString(file, "a", "later"), std::nullopt);
  EXPECT_EQ(qor::ProfileFile::ReadString(machine.Program() / "missing.db", "a", "k"), std::nullopt);
}

TEST_F(SettingsFileTest, AValueWithLineBreaksStaysOneKeyAndReadsBackAsWritten) {
  const std::string value = "first line\r\nsecond=line\nthird\r[fake]";
  AccessIniFile("write", file, "s", "text", value);
  AccessIniFile("write", file, "s", "next", "1");
  EXPECT_EQ(ReadPart(file, "s", "text"), value);
  EXPECT_EQ(ReadPart(file, "s", "next"), "1");
  EXPECT_EQ(ReadPart(file, "fake", "x"), "<default>");
  EXPECT_EQ(AccessIniFile("readall", file, "s", "", ""), vb::Variant("text=" + value + ",next=1"));
  EXPECT_EQ(FileBytes(file), "[s]\r\ntext=first line\xFFr\xFFnsecond=line\xFFnthird\xFFr[fake]\r\nnext=1\r\n");
}

// Texts the code page lacks come back as written, in names and values: Latin letters beyond it,
// symbols, an emoji, a character of a CJK extension, a text whose first letter is the "r" or "n" of
// the line-break pairs. A text of the code page keeps its bytes, and a file written before (code
// page 936 bytes, a "?" stored for a character it lacked) reads as it did.
TEST_F(SettingsFileTest, TextsOutsideCodePage936ComeBackAsWritten) {
  const std::string texts[] = {"äöüßabc", "•µ", "µm²", "Qualität-Größe", "Jörg-한글/", "r•", "nö", "😀𠮷", "ΣΟΦΙΑ ИВАН 中"};
  for (const std::string& text : texts) {
    AccessIniFile("write", file, "rejectinput", "text", text);
    EXPECT_EQ(ReadPart(file, "rejectinput", "text"), text);
    AccessIniFile("write", file, "Sheet " + text, "键" + text, "v");
    EXPECT_EQ(ReadPart(file, "sheet " + text, "键" + text), "v") << text;
  }
  // Greek, Cyrillic and Chinese are in the code page: their bytes are those of code page 936.
  EXPECT_NE(FileBytes(file).find("text=\xA6\xB2\xA6\xAF\xA6\xB5\xA6\xA9\xA6\xA1 \xA7\xAA\xA7\xA3\xA7\xA1\xA7\xAF \xD6\xD0\r\n"),
            std::string::npos);
  EXPECT_EQ(AccessIniFile("readall", file, "rejectinput", "", ""), vb::Variant("text=ΣΟΦΙΑ ИВАН 中"));
  WriteBytes(file, "[dataallset]\r\nendtext=?m?\r\nSplittext=\xA1\xA4\r\n");
  EXPECT_EQ(ReadPart(file, "dataallset", "endtext"), "?m?");
  EXPECT_EQ(ReadPart(file, "dataallset", "Splittext"), "·");
  // A long value is cut on a whole character.
  AccessIniFile("write", file, "s", "long", std::string(9996, 'a') + "ßß");
  EXPECT_EQ(ReadPart(file, "s", "long"), std::string(9996, 'a') + "ß");
  // A text ends at a NUL, whatever bytes follow it.
  AccessIniFile("write", file, "s", "nul", std::string("Größe\0\x86\x86", 9));
  EXPECT_EQ(ReadPart(file, "s", "nul"), "Größe");
}

}  // namespace

namespace {

TEST(SettingsFileConcurrency, TwoProgramsWritingAtOnceLoseNoKey) {
  qortest::TempMachine machine;
  const fs::path file = qor::SettingsFile();
  constexpr int kKeys = 40;
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  const char* who = pid == 0 ? "child" : "parent";
  for (int i = 0; i < kKeys; ++i) AccessIniFile("write", file, "s", who + std::to_string(i), "v");
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  vb::Variant all = AccessIniFile("readall", file, "s", "", "");
  ASSERT_TRUE(all.IsString());
  std::size_t entries = std::count(all.AsString().begin(), all.AsString().end(), '=');
  EXPECT_EQ(entries, 2u * kKeys);
}

}  // namespace
