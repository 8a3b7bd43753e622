// The add-in's ribbon as qorhost shows it: when the tab is there at all, its groups and controls,
// the favourites entries, the group check boxes, the record button and the two combo boxes.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "common/settings_file.h"
#include "common/text_cipher.h"
#include "platform/db/connection.h"
#include "platform/vb/convert.h"
#include "tests/platform/hostapp/host_process.h"
#include "tests/support/temp_machine.h"

namespace {
namespace fs = std::filesystem;

using qortest::HostRun;
using qortest::RunHostScript;

const std::string kSettingsKey = "HKEY_CURRENT_USER\\QORTools\\";

// A machine with the add-in registered and LoadBehavior 1, and a program folder with the seed
// system database (its toolbox switch on).
class RibbonInHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto reg = qortest::InstallAddin(m.Machine(), m.Program());
    ASSERT_EQ(reg.status, 0) << reg.err;
  }
  HostRun Run(const std::string& script, const std::vector<std::string>& options = {}) {
    HostRun run = RunHostScript(script, m.Machine(), m.Program(), options);
    EXPECT_EQ(run.status, 0) << script << "\n" << run.err;
    return run;
  }
  // Runs statements on the program folder's QORBase.db before the host starts.
  void Sql(const std::string& script) {
    db::Connection cn = db::Connection::OpenFile(m.Program() / "QORBase.db");
    cn.ExecuteScript(script);
  }
  void ShowAllGroups() {
    qor::AccessIniFile("write", m.Program() / "TimeData.db", "menuset", "optvalue", "111111111");
  }
  // The printed line of a control ("  button Button10 \"初始设置\"" without its indentation).
  static std::string LineOf(const std::string& out, const std::string& id) {
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
      std::size_t start = line.find_first_not_of(' ');
      std::string text = line.substr(start == std::string::npos ? 0 : start);
      std::size_t blank = text.find(' ');
      if (blank != std::string::npos && text.compare(blank + 1, id.size() + 1, id + " ") == 0) return text;
      if (blank != std::string::npos && text.substr(blank + 1) == id) return text;
    }
    return {};
  }
  // The n-th print of the tab (from 0) in a run's output.
  static std::string Print(const std::string& out, int n) {
    std::size_t at = out.find("tab QORTab");
    for (int i = 0; i < n && at != std::string::npos; ++i) at = out.find("tab QORTab", at + 1);
    if (at == std::string::npos) return {};
    return out.substr(at, out.find("tab QORTab", at + 1) - at);
  }
  qortest::TempMachine m{true};
};

TEST_F(RibbonInHostTest, TabShowsEveryGroupInOrderWithEveryControl) {
  ShowAllGroups();
  HostRun run = Run("ribbon\n");
  const std::string& out = run.out;
  ASSERT_NE(out.find("tab QORTab \"Morvel工具箱\"\n  group SampleGroup1"), std::string::npos) << out;
  // Groups in document order; the record group is labelled with the weekday and today's date.
  std::size_t at = 0;
  for (const char* group : {"group SampleGroup1 \"系统\"", "group SampleGroup2 \"邮件\"", "group SampleGroup3 \"打印\"",
                            "group SampleGroup4 \"工具\"", "group SampleGroup5 \"", "group SampleGroup8 \"数据\"",
                            "group SampleGroup9 \"AI工具\"", "group SampleGroup6 \"收藏夹\"", "group SampleGroup7 \"帮助\""}) {
    std::size_t next = out.find(group, at);
    ASSERT_NE(next, std::string::npos) << group << "\n" << out;
    at = next;
  }
  EXPECT_TRUE(std::regex_search(out, std::regex("group SampleGroup5 \"星期[^ ]+   \\d{4}-\\d{2}-\\d{2}\"\n"))) << out;
  const char* ids[] = {
      "Button09", "Button10", "custMenu11", "Button12", "Button13", "Button14", "custMenu12", "chk11", "chk12",
      "chk13", "chk17", "chk14", "chk19", "chk15", "chk16", "SplitButton15", "Button15", "menuinSplitButton151",
      "Button161", "Button211", "Button212", "Button213", "Button221", "Button222", "sepSpace21", "Button231",
      "Button31", "Button32", "Button34", "SplitButton331", "Button333", "custMenu331", "rxmSepAuthors331",
      "Button331", "Button332", "Button330", "Button334", "Button401", "Button402", "custMenu403", "Button4031",
      "Button4032", "Button4033", "Button4034", "Button4035", "custMenu41", "rxmSepAuthors411", "Button4101",
      "Button4102", "Button4104", "Button4106", "Button4108", "Button4107", "custMenu42", "rxmSepAuthors421",
      "Button421", "Button422", "rxmSepAuthors422", "Button425", "Button426", "rxmSepAuthors424", "Button428",
      "custMenu43", "rxmSepAuthors431", "Button431", "Button436", "Button437", "Button438", "rxmSepAuthors413",
      "Button439", "custMenu45", "rxmSepAuthors451", "Button4501", "Button4503", "Button4504", "Button4505",
      "Button4506", "Button4507", "rxmSepAuthors452", "Button4508", "SplitButton46", "Button460",
      "menuinSplitButton461", "rxmSepAuthors461", "Button461", "Button462", "rxmSepAuthors462", "Button463",
      "Button464", "rxmSepAuthors463", "Button465", "Button466", "rxmSepAuthors464", "Button467",
      "rxmSepAuthors465", "Button481", "Button482", "Button483", "Button510", "LabelContro51", "Button511",
      "sepSpace51", "Combo510", "Combo511", "rxddSelectSheet", "Button512", "custMenu51", "rxmSepAuthors52",
      "Button521", "Button522", "rxmSepAuthors53", "Button531", "Button532", "Button533", "rxmSepAuthors55",
      "Button551", "Button552", "chk55", "Button553", "Button554", "Button555", "custMenu560",
      "rxmSepAuthors561", "Button561", "Button562", "Button563", "Button564", "rxmSepAuthors562", "Button5621",
      "Button5622", "Button5623", "Button573", "Button58", "Button91", "Button92", "Button93", "Button94",
      "Button6101", "Button6102", "Button6103", "sepSpace61", "custMenu710", "rxmSepAuthors71", "Button71",
      "Button72", "Button73", "menuSeparator72", "rxmSepAuthors73", "Button75"};
  for (const char* id : ids) EXPECT_NE(LineOf(out, id), "") << id;
  // Labels the callbacks answer.
  EXPECT_EQ(LineOf(out, "rxmSepAuthors71"), "menuSeparator rxmSepAuthors71 \"当前版本：V4.0\"");
  EXPECT_EQ(LineOf(out, "Button512"), "button Button512 \"保存数据\"");
  EXPECT_EQ(LineOf(out, "rxddSelectSheet").rfind("dropDown rxddSelectSheet \"操作\" selected \"保存\"", 0), 0u);
  // The favourites group of a seed database ends with its separator.
  EXPECT_NE(out.find("separator sepSpace61\n  group SampleGroup7"), std::string::npos) << out;
}

TEST_F(RibbonInHostTest, DefaultGroupSwitchesHideTheRecordAndAiGroups) {
  HostRun run = Run("ribbon\n");
  EXPECT_EQ(LineOf(run.out, "SampleGroup5").find(" hidden"), LineOf(run.out, "SampleGroup5").size() - 7);
  EXPECT_EQ(LineOf(run.out, "SampleGroup9"), "group SampleGroup9 \"AI工具\" hidden");
  EXPECT_EQ(LineOf(run.out, "SampleGroup2"), "group SampleGroup2 \"邮件\"");
}

TEST_F(RibbonInHostTest, NoTabUnlessTheToolboxIsSwitchedOnInBothPlaces) {
  struct Case {
    const char* name;
    std::string registry;  // script run before the host run that prints the ribbon
    std::string sql;       // statements on QORBase.db
    bool removeDatabase;
  };
  const Case cases[] = {
      {"LoadBehavior 0", "reg set " + kSettingsKey + "LoadBehavior 0 REG_DWORD\n", "", false},
      {"LoadBehavior 2", "reg set " + kSettingsKey + "LoadBehavior 2 REG_DWORD\n", "", false},
      {"switch not enciphered", "", "UPDATE colourset SET 值4 = '1' WHERE 序号 = 2;", false},
      {"switch off", "", "UPDATE colourset SET 值4 = '" + qor::CipherText("0", "write") + "' WHERE 序号 = 2;", false},
      {"four columns", "",
       "CREATE TABLE c4 AS SELECT 序号, 值1, 值2, 值3 FROM colourset; DROP TABLE colourset;"
       " ALTER TABLE c4 RENAME TO colourset;",
       false},
      {"one row", "", "DELETE FROM colourset WHERE 序号 > 1;", false},
      {"no database", "", "", true},
  };
  fs::path seed = m.Root() / "seed.db";
  fs::copy_file(m.Program() / "QORBase.db", seed);
  for (const Case& c : cases) {
    fs::copy_file(seed, m.Program() / "QORBase.db", fs::copy_options::overwrite_existing);
    Run("reg set " + kSettingsKey + "LoadBehavior 1 REG_DWORD\n" + c.registry);
    if (!c.sql.empty()) Sql(c.sql);
    if (c.removeDatabase) fs::remove(m.Program() / "QORBase.db");
    HostRun run = Run("ribbon\n");
    EXPECT_EQ(run.out, "") << c.name;
  }
  // A switch whose deciphered value reads as 1 counts as on.
  fs::copy_file(seed, m.Program() / "QORBase.db", fs::copy_options::overwrite_existing);
  Run("reg set " + kSettingsKey + "LoadBehavior 1 REG_DWORD\n");
  Sql("UPDATE colourset SET 值4 = '" + qor::CipherText("01", "write") + "' WHERE 序号 = 2;");
  EXPECT_NE(Run("ribbon\n").out, "");
}

TEST_F(RibbonInHostTest, FavouritesBecomeMenusByGroupAndLargeButtonsWithout) {
  Sql("INSERT INTO 收藏夹 VALUES ('A', '周报', '/docs/周报.xlsx'), ('A', 'second', '/docs/b.pdf'),"
      " (NULL, 'site', 'https://example.com/a.pdf'), ('B', 'bin', '/opt/tool.exe'),"
      " ('A', 'a & b', '/x&y'), ('C', 'say \"hi\" <now> & >', '/p'), ('C', 'q \"<x>\"', '/a\"b<c>.txt');");
  HostRun run = Run("ribbon\n");
  const std::string& out = run.out;
  EXPECT_NE(out.find("  separator sepSpace61\n"
                     "    menu custMenu612 \"A\"\n"
                     "      button Button612 \"周报 \"\n"
                     "      button Button613 \"second\"\n"
                     "    button Button614 \"site\"\n"
                     "    menu custMenu615 \"B\"\n"
                     "      button Button615 \"bin\"\n"
                     "    menu custMenu616 \"A\"\n"
                     "      button Button616 \" \"\n"
                     "    menu custMenu617 \"C\"\n"
                     "      button Button617 \" \"\n"
                     "      button Button618 \"q \"<x>\"\"\n"
                     "  group SampleGroup7"),
            std::string::npos)
      << out;
}

TEST_F(RibbonInHostTest, GroupCheckBoxesHideAndShowGroupsAndStoreTheSwitches) {
  HostRun run = Run(
      "click chk11\n"
      "ribbon\n"
      "click chk11\n"
      "click chk19\n"
      "click chk55\n"
      "ribbon\n"
      "reg get " + kSettingsKey + "Excelopencheck\n");
  EXPECT_EQ(LineOf(Print(run.out, 0), "SampleGroup2"), "group SampleGroup2 \"邮件\" hidden") << run.out;
  std::string after = Print(run.out, 1);
  EXPECT_EQ(LineOf(after, "SampleGroup2"), "group SampleGroup2 \"邮件\"");
  EXPECT_EQ(LineOf(after, "SampleGroup9"), "group SampleGroup9 \"AI工具\"");
  EXPECT_EQ(LineOf(after, "chk55"), "checkBox chk55 \"校验开关\" pressed");
  EXPECT_NE(after.find("\n1\nform Frm_workarea closed\n"), std::string::npos) << after;
  EXPECT_EQ(vb::CStr(qor::AccessIniFile("readpart", m.Program() / "TimeData.db", "menuset", "optvalue", "")),
            "111110111");
  // The next start shows the groups as stored and takes the validation switch from the registry.
  run = Run("ribbon\n");
  EXPECT_EQ(LineOf(run.out, "SampleGroup9"), "group SampleGroup9 \"AI工具\"");
  EXPECT_EQ(LineOf(run.out, "chk55"), "checkBox chk55 \"校验开关\" pressed");
}

TEST_F(RibbonInHostTest, RecordButtonLabelFollowsTheChosenOperation) {
  ShowAllGroups();
  HostRun run = Run("new\nchoose rxddSelectSheet 删除\nribbon\nchoose rxddSelectSheet 修改\nribbon\n");
  EXPECT_EQ(LineOf(Print(run.out, 0), "Button512"), "button Button512 \"删除数据\"") << run.out;
  EXPECT_EQ(LineOf(Print(run.out, 1), "Button512"), "button Button512 \"修改数据\"") << run.out;
}

// 项目明细规则 as the table-structure command creates it, with three keys in two groups.
const char* kItemRules =
    "CREATE TABLE 项目明细规则 (序号 VARCHAR(50), 分组 VARCHAR(100), 主键 VARCHAR(100), 项目名称 VARCHAR(255),"
    " 按分组 BIT);"
    "INSERT INTO 项目明细规则 VALUES ('10001', '车间', '冲压', '长度', 0), ('10002', '车间', '冲压', '宽度', 0),"
    " ('20001', '车间', '焊接', '温度', 0), ('30001', '仓库', '入库', '数量', 0);";

TEST_F(RibbonInHostTest, KeyComboListsTheKeysOfTheChosenGroupUnderTheCaptionOfTheKeyField) {
  ShowAllGroups();
  Sql(kItemRules);
  qor::AccessIniFile("write", m.Program() / "TimeData.db", "MainField", "主键", "编号");
  HostRun run = Run("new\nribbon\nchoose Combo510 仓库\nclick chk11\nclick chk11\nribbon\n");
  std::string before = Print(run.out, 0), after = Print(run.out, 1);
  EXPECT_EQ(LineOf(before, "Combo510"), "comboBox Combo510 \"分组\" text \"请选择\" items \"车间\" \"仓库\"");
  EXPECT_EQ(LineOf(before, "Combo511"), "comboBox Combo511 \"编号\" text \"请选择\" items \"冲压\" \"焊接\" \"入库\"");
  EXPECT_EQ(LineOf(after, "Combo510"), "comboBox Combo510 \"分组\" text \"仓库\" items \"车间\" \"仓库\"");
  EXPECT_EQ(LineOf(after, "Combo511"), "comboBox Combo511 \"编号\" text \"请选择\" items \"入库\"");
}

// Data files that can be reached without any key defined yet: both boxes list nothing, no entry
// that says they could not be read.
TEST_F(RibbonInHostTest, GroupAndKeyCombosListNothingBeforeAnyKeyIsDefined) {
  ShowAllGroups();
  HostRun run = Run("new\nribbon\n");
  const std::string shown = Print(run.out, 0);
  EXPECT_EQ(LineOf(shown, "Combo510"), "comboBox Combo510 \"分组\" text \"请选择\" items") << run.out;
  EXPECT_EQ(LineOf(shown, "Combo511"), "comboBox Combo511 \"主键\" text \"请选择\" items") << run.out;
}

TEST_F(RibbonInHostTest, KeyComboInWpsAnswersNoItemsOnceAfterEveryFullReading) {
  ShowAllGroups();
  Sql(kItemRules);
  // WPS lists the add-in under its own key, which the set-up program writes.
  Run("reg set HKEY_CURRENT_USER\\Software\\Kingsoft\\Office\\ET\\Addins\\QORTools.QORTool\\LoadBehavior"
      " 3 REG_DWORD\n");
  HostRun run = Run("ribbon\nclick chk11\nribbon\nclick chk11\nribbon\nclick chk11\nribbon\n", {"--host", "wps"});
  std::vector<std::string> lists;
  for (std::size_t at = run.out.find("comboBox Combo511"); at != std::string::npos;
       at = run.out.find("comboBox Combo511", at + 1))
    lists.push_back(run.out.substr(at, run.out.find('\n', at) - at));
  ASSERT_EQ(lists.size(), 4u) << run.out;
  // The add-in marks the list to be read afresh once its last label is read, so the host reads it at
  // every drawing. The tab drawn at load had the first full reading; the first printed reading is
  // the empty answer after it, and from then on each full reading is followed by one empty answer.
  const std::string wholeList = "items \"冲压\" \"焊接\" \"入库\"";
  for (std::size_t i = 0; i < lists.size(); ++i)
    EXPECT_EQ(lists[i].find(wholeList) != std::string::npos, i % 2 == 1) << i << ": " << lists[i];

  // Excel reads the list every time.
  run = Run("ribbon\nribbon\n");
  std::size_t full = 0;
  for (std::size_t at = run.out.find("items \"冲压\" \"焊接\" \"入库\""); at != std::string::npos;
       at = run.out.find("items \"冲压\" \"焊接\" \"入库\"", at + 1))
    ++full;
  EXPECT_EQ(full, 2u) << run.out;
}

}  // namespace
