// The favourites and the file listing in qorhost keep what a person stored and had: titles, groups
// and file names stay the texts they are (007, 3-4, =1+2, 0012, 1.50.txt, 'q'.txt), 打开文件 opens
// each listed file, the listing never writes over the person's own cells, and 保存 of a favourites
// sheet shown before another program changed the table keeps that program's entries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/addin_in_host.h"

namespace {

namespace fs = std::filesystem;

class FavoritesTextsInHostTest : public qortest::AddinInHostFixture {
 protected:
  void SetUp() override {
    AddinInHostFixture::SetUp();
    Ini("menuset", "optvalue", "111111111");
  }
  fs::path Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
    return file;
  }
  static std::string Save() { return Operation("保存"); }
  static std::string Stored() { return "sql QORBase.db \"SELECT 分组, 标题, 路径 FROM 收藏夹 ORDER BY rowid\"\n"; }
};

TEST_F(FavoritesTextsInHostTest, TitlesAndGroupsAreWrittenAndStoredAsTheirTexts) {
  const fs::path folder = m.Root() / "0012";
  for (const char* name : {"007.txt", "3-4.pdf", "=1+2.docx"}) Touch(folder / name);
  const std::string seen = RunLines(
      "new\nmenu flie(2)\npick " + folder.string() + "\n"
      "form Form_favorites click Command3; set Combo1 0012; set Text1 3-4; set Text2 /x/3-4.pdf; click Command2; "
      "click Command1\nclick Button6101\n" + Mark("sheet") + "dump A2:B5\n" + Save() + Stored() + Mark("end"),
      {"sheet", "end", "0012\t"});
  const std::string f = folder.string() + "/";
  EXPECT_EQ(seen, "sheet\n0012\t007\n0012\t3-4\n0012\t=1+2\n0012\t3-4\n"
                  "0012\t007\t" + f + "007.txt\n0012\t3-4\t" + f + "3-4.pdf\n0012\t=1+2\t" + f + "=1+2.docx\n"
                  "0012\t3-4\t/x/3-4.pdf\nend\n");
}

TEST_F(FavoritesTextsInHostTest, TheTemporaryFolderListsItsNamesAsTheyAreAndOpensEach) {
  const fs::path folder = m.Root() / "临时";
  const char* names[] = {"'q'.txt", "0012.5", "1.50.txt", "=1+2.txt"};
  for (const char* name : names) Touch(folder / name);
  std::string script = "new\npick " + folder.string() + "\nclick Button6102\n" + Mark("listed") + "dump A1:B5\n";
  for (int row = 2; row <= 5; ++row) script += "select B" + std::to_string(row) + "\nclick Button6103\n";
  const std::string seen = RunLines(script, {"listed", "序号", "shell", "timedbox", "1\t", "2\t", "3\t", "4\t"});
  std::string opened;
  for (const char* name : names) opened += "shell open " + (folder / name).string() + "\n";
  EXPECT_EQ(seen, "timedbox [提示] 选中相应单元格，点击打开文件\\n\\n支持打开选中【\\n" + folder.string() +
                      "\\n】中对应文件\nlisted\n序号\t文件名\n1\t'q'.txt\n2\t0012.5\n3\t1.50.txt\n4\t=1+2.txt\n" + opened);
}

// A sheet of the person's own (编号, 名称 filled in two rows only, numbers in column A below them)
// keeps every cell: the listing goes onto a sheet of its own. An empty sheet takes it as before.
TEST_F(FavoritesTextsInHostTest, TheListingNeverWritesOverThePersonsCells) {
  const fs::path folder = m.Root() / "临时";
  Touch(folder / "a.txt");
  const std::string own = "编号\t名称\t数量\n101\t甲\t1\n102\t乙\t2\n103\t\t3\n104\t\t4\n105\t\t5\n";
  std::string script = "new\ntype A1 编号\ntype B1 名称\ntype C1 数量\ntype B2 甲\ntype B3 乙\n";
  for (int row = 2; row <= 6; ++row)
    script += "type A" + std::to_string(row) + " " + std::to_string(99 + row) + "\ntype C" + std::to_string(row) + " " +
              std::to_string(row - 1) + "\n";
  script += "pick " + folder.string() + "\nclick Button6102\n" + Mark("listing") + "dump A1:B2\n" + Mark("persons") +
            "sheet Sheet1\ndump A1:C6\n" + Mark("headers");
  // A header of the person's own alone, a formula that shows nothing and one that shows the
  // listing's header are kept as well.
  script += "addsheet 表头\ntype A1 编号\ntype B1 名称\npick " + folder.string() + "\nclick Button6102\n"
            "addsheet 年份\ntype A1 2024\npick " + folder.string() + "\nclick Button6102\ndump A1:B2\ndump 年份!A1:A2\n";
  int sheet = 0;
  for (const char* formula : {"\"=\"\"\"\"\"", "\"=\"\"序号\"\"\""}) {
    const std::string name = "公式" + std::to_string(++sheet);
    script += "addsheet " + name + "\ntype A1 " + formula + "\npick " + folder.string() + "\nclick Button6102\nexpect " +
              name + "!A2 \"\"\n";
  }
  // A cell holding an empty text (an apostrophe typed alone) shows nothing and is written over.
  script += "dump 表头!A1:B2\n" + Mark("emptysheet") +
            "addsheet 空表\ntype A1 '\npick " + folder.string() + "\nclick Button6102\ndump 空表!A1:B2\n" + Mark("end");
  const qortest::HostRun run = RunScript(script);
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_EQ(Between(run.out, "listing", "persons"), "序号\t文件名\n1\ta.txt\n");
  EXPECT_EQ(Between(run.out, "persons", "headers"), own);
  EXPECT_NE(Between(run.out, "headers", "emptysheet").find("序号\t文件名\n1\ta.txt\n"), std::string::npos) << run.out;
  EXPECT_NE(Between(run.out, "headers", "emptysheet").find("2024\n\n"), std::string::npos) << run.out;
  EXPECT_NE(Between(run.out, "headers", "emptysheet").find("编号\t名称\n\t\n"), std::string::npos) << run.out;
  EXPECT_NE(Between(run.out, "emptysheet", "end").find("序号\t文件名\n1\ta.txt\n"), std::string::npos) << run.out;
}

// Another program adds 丙B to the table while this sheet shows it; 丁A typed on the sheet and saved
// is stored beside it, and the sheet shows the table as stored.
TEST_F(FavoritesTextsInHostTest, ASaveKeepsAnEntryStoredAfterTheSheetWasShown) {
  Sql("INSERT INTO 收藏夹 VALUES ('', '甲', '/a');");
  const std::string seen = RunLines("new\nform Form_favorites click Command1\nclick Button6101\n"
                                    "sql QORBase.db \"INSERT INTO 收藏夹 VALUES ('组', '丙B', '/c')\"\n"
                                    "type B3 丁A\ntype C3 /d\n" + Save() + Mark("stored") + Stored() + "dump A2:C4\n" +
                                    Mark("end"),
                                    {"stored", "end", "\t", "组"});
  EXPECT_EQ(seen, "stored\n\t甲\t/a\n\t丁A\t/d\n组\t丙B\t/c\n\t甲\t/a\n\t丁A\t/d\n组\t丙B\t/c\nend\n");
}

// An entry removed elsewhere is not stored again from the sheet that still shows it, an entry the
// person deleted from the sheet goes, and a sheet emptied to its header keeps what it never showed.
TEST_F(FavoritesTextsInHostTest, ASaveTakesOnlyWhatThePersonChangedOnTheSheet) {
  Sql("INSERT INTO 收藏夹 VALUES ('', '甲', '/a'); INSERT INTO 收藏夹 VALUES ('', '乙', '/b');");
  const qortest::HostRun run = RunScript(
      "new\nform Form_favorites click Command1\nclick Button6101\n"
      "sql QORBase.db \"DELETE FROM 收藏夹 WHERE 标题 = '乙'\"\n"
      "sql QORBase.db \"INSERT INTO 收藏夹 VALUES ('', '丙', '/c')\"\n"
      "deleterows 2:2\n" + Save() + Mark("first") + Stored() + "dump A2:C3\n" + Mark("second") +
      "sql QORBase.db \"INSERT INTO 收藏夹 VALUES ('', '丁', '/d')\"\n"
      "deleterows 2:2\n" + Save() + Stored() + "dump A2:C3\n" + Mark("end"));
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_EQ(Between(run.out, "first", "second"), "\t丙\t/c\n\t丙\t/c\n\t\t\n") << run.out;
  EXPECT_NE(Between(run.out, "second", "end").find("\t丁\t/d\n\t丁\t/d\n\t\t\n"), std::string::npos) << run.out;
}

// A 查询 that shows only the group 常用 leaves 甲 off the sheet: 保存 stores the sheet's rows and keeps 甲.
TEST_F(FavoritesTextsInHostTest, ASaveAfterAQueryKeepsTheEntriesTheQueryLeftOut) {
  Sql("INSERT INTO 收藏夹 VALUES ('', '甲', '/a'); INSERT INTO 收藏夹 VALUES ('常用', '乙', '/b');");
  const std::string seen = RunLines("new\nform Form_favorites click Command1\nclick Button6101\n"
                                    "form Frm_Query choose Combo1(0) 分组; set Text1(0) 常用; click Command1; click Command2\n"
                                    "choose rxddSelectSheet 查询\n" + Mark("shown") + "dump A2:C3\n" + Save() +
                                    Mark("stored") + Stored() + Mark("end"),
                                    {"shown", "stored", "end", "\t", "常用"});
  EXPECT_EQ(seen, "shown\n常用\t乙\t/b\n\t\t\nstored\n常用\t乙\t/b\n\t甲\t/a\nend\n");
}

}  // namespace
