// The settings dialog with the add-in loaded by qorhost: a page row set up for a sheet of a real
// workbook, stored from the sheet 看板 into table 看板, and loaded back by a double-click.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/xl/model/constants.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/addin_in_host.h"
#include "tests/support/cell_kinds.h"
#include "tests/support/immutable_file.h"

namespace {

class SettingsInHostTest : public qortest::AddinInHostFixture {};

TEST_F(SettingsInHostTest, APageRowIsSetUpStoredAndLoadedBack) {
  Ini("menuset", "optvalue", "111111111");  // the record operations on the ribbon
  const auto book = MakeWorkbook("plan.xlsx", [](xl::Workbook& wb) {
    wb.WorksheetAt(1).Range("A1:C45").SetValue(vb::Variant(std::string("x")));
  });
  const qortest::HostRun run = RunScript(
      "open \"" + book.string() + "\"\n"
      "wait 200\n"
      "form Frm_workarea_set tick Check2; choose List1 Sheet1; set Text4(2) 10; set Text4(3) 5; set Text4(11) 1; "
      "set Text4(13) 甲; set Text4(14) 乙; set Text4(8) 丙; set Text4(5) 5000; set Text4(6) 3; set Text4(10) 跑马灯; "
      "set Text4(4) 1000; set Text4(12) 300; click Command1; click Command3\n"
      "click Button161\n"
      "dump 看板!T2:U2\n"
      "choose rxddSelectSheet 保存\n"
      "click Button512\n"
      "sql QORBase.db \"SELECT 序号, 滚动行, 间隔秒, 工作薄, 工作表 FROM 看板\"\n"
      "ini set workarea Clo_display2 3\n"
      "answer no\n"
      "form Frm_workarea_set tick Check2; choose List1 Sheet1; dblclick List1; click Command1; click Command3\n"
      "click Button161\n"
      "ini get workarea Clo_display2\n"
      "ini get workarea checkvalue_dowm\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("plan.xlsx\tSheet1"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("1\t10\t5\tplan.xlsx\tSheet1"), std::string::npos) << run.out;
  // The double-click put the stored 10 rows back in place of the 3 written meanwhile.
  EXPECT_NE(run.out.find("ini workarea Clo_display2 10\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("ini workarea checkvalue_dowm 1111\n"), std::string::npos) << run.out;
}

// A page row of a sheet named 0012 with the titles 1-2, 0012 and 3/4 and the marquee 007: the sheet
// 看板 and table 看板 hold those texts as typed (the scrolled rows 10 a number), and the stored row
// loads back for the sheet 0012.
TEST_F(SettingsInHostTest, APageRowKeepsTheTextsAsTypedAndLoadsBackForItsSheet) {
  Ini("menuset", "optvalue", "111111111");
  const auto book = MakeWorkbook("plan.xlsx", [](xl::Workbook& wb) {
    wb.WorksheetAt(1).SetName("0012");
    wb.WorksheetAt(1).Range("A1:C45").SetValue(vb::Variant(std::string("x")));
  });
  const std::filesystem::path saved = m.Root() / "saved.xlsx";
  const qortest::HostRun run = RunScript(
      "open \"" + book.string() + "\"\n"
      "wait 200\n"
      "form Frm_workarea_set tick Check2; choose List1 0012; set Text4(2) 10; set Text4(3) 5; set Text4(11) 1; "
      "set Text4(13) 1-2; set Text4(14) 0012; set Text4(8) 3/4; set Text4(5) 5000; set Text4(6) 3; set Text4(10) 007; "
      "set Text4(4) 1000; set Text4(12) 300; click Command1; click Command3\n"
      "click Button161\n"
      "choose rxddSelectSheet 保存\n"
      "click Button512\n"
      "sql QORBase.db \"SELECT 'stored', * FROM 看板\"\n"
      "ini set workarea Clo_display2 3\n"
      "answer no\n"
      "form Frm_workarea_set tick Check2; choose List1 0012; dblclick List1; click Command1; click Command3\n"
      "click Button161\n"
      "ini get workarea Clo_display2\n"
      "saveas \"" + saved.string() + "\"\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_EQ(qortest::CellKinds(saved, "看板", {"B2", "E2", "F2", "G2", "P2", "U2"}),
            (std::vector<std::string>{"number 10", "text 1-2", "text 0012", "text 3/4", "text 007", "text 0012"}));
  EXPECT_NE(run.out.find("stored\t1\t10\t1\t5\t1-2\t0012\t3/4\t"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\t007\t"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\tplan.xlsx\t0012\t"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("还没有设置参数"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("ini workarea Clo_display2 10\n"), std::string::npos) << run.out;
}

TEST_F(SettingsInHostTest, TheSheetShowsTheStoredPageRowsAndANewRowTakesTheNextSerialNumber) {
  Ini("menuset", "optvalue", "111111111");  // the record operations on the ribbon
  const auto book = MakeWorkbook("plan.xlsx", [](xl::Workbook& wb) {
    wb.WorksheetAt(1).Range("A1:C45").SetValue(vb::Variant(std::string("x")));
  });
  const std::string stored = "('1', '5', '0', '10', '', '', '', '', '', '', '', '11000010', '2', '5000', '3', '', "
                             "'1000', '300', '0\\', 'a.xlsx', '甲', '/a.xlsx'), "
                             "('2', '6', '0', '10', '', '', '', '', '', '', '', '11000010', '2', '5000', '3', '', "
                             "'1000', '300', '0\\', 'a.xlsx', '乙', '/a.xlsx')";
  const qortest::HostRun run = RunScript(
      "open \"" + book.string() + "\"\n"
      "wait 200\n"
      "form Frm_workarea_set click Command3\n"
      "click Button161\n"
      "sql QORBase.db \"INSERT INTO 看板 VALUES " + stored + "\"\n"
      "answer yes\n"
      "form Frm_workarea_set tick Check2; choose List1 Sheet1; set Text4(2) 10; set Text4(3) 5; set Text4(11) 1; "
      "set Text4(5) 5000; set Text4(6) 3; set Text4(4) 1000; set Text4(12) 300; click Command1; click Command3\n"
      "click Button161\n"
      "dump 看板!A2:A4\n"
      "dump 看板!U2:U4\n"
      "choose rxddSelectSheet 保存\n"
      "click Button512\n"
      "sql QORBase.db \"SELECT 序号, 工作表 FROM 看板 ORDER BY CAST(序号 AS REAL)\"\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("1\n2\n3\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("甲\n乙\nSheet1\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("1\t甲\n2\t乙\n3\tSheet1\n"), std::string::npos) << run.out;
}

// 设置 saved while the settings file is immutable (chattr +i): a message, the dialog still open with
// the new title typed, the old title stored; with the mark off, 保存 stores the new title.
TEST_F(SettingsInHostTest, ASaveTheSettingsFileDoesNotTakeIsToldAndKeepsTheTitleTyped) {
  const auto book = MakeWorkbook("plan.xlsx", [](xl::Workbook& wb) {
    wb.WorksheetAt(1).Range("A1").SetValue(vb::Variant(std::string("x")));
  });
  auto save = [&](const std::string& title) {
    return RunLines("open \"" + book.string() + "\"\n"
                    "form Frm_workarea_set set Text4(0) 400; set Text4(1) 300; set Text4(2) 10; set Text4(3) 5; "
                    "set Text4(4) 1000; set Text4(5) 5000; set Text4(6) 3; set Text4(11) 1; set Text4(12) 300; "
                    "set Text4(13) " + title + "; click Command1; look Text4(13); click Command3\n"
                    "click Button161\n"
                    "ini get workarea Clo_display13\n",
                    {"msgbox", "look", "ini", "form Frm_workarea_set"});
  };
  const std::string first = save("旧标题");
  EXPECT_NE(first.find("ini workarea Clo_display13 旧标题\n"), std::string::npos) << first;
  qortest::ImmutableFile immutable(m.Program() / "TimeData.db");
  if (!immutable.Marked()) GTEST_SKIP() << qortest::ImmutableFile::kNoImmutableFiles;
  const std::string refused = save("新标题");
  const std::string message = "msgbox [Morvel工具箱] 设置没有保存：设置文件 " + (m.Program() / "TimeData.db").string() + " 不能写入";
  EXPECT_NE(refused.find(message), std::string::npos) << refused;
  // The dialog stayed open over its title: 关闭 is what closed it.
  const std::size_t look = refused.find("look Frm_workarea_set Text4(13) visible");
  ASSERT_NE(look, std::string::npos) << refused;
  EXPECT_GT(look, refused.find(message));
  EXPECT_NE(refused.find("新标题", look), std::string::npos) << refused;
  EXPECT_NE(refused.find("ini workarea Clo_display13 旧标题\n"), std::string::npos) << refused;
  immutable.Release();
  const std::string stored = save("新标题");
  EXPECT_EQ(stored.find("msgbox"), std::string::npos) << stored;
  EXPECT_NE(stored.find("ini workarea Clo_display13 新标题\n"), std::string::npos) << stored;
}

TEST_F(SettingsInHostTest, TheScreenLineSetsHostAndAddinAlike) {
  const auto book = MakeWorkbook("plan.xlsx", [](xl::Workbook& wb) {
    wb.WorksheetAt(1).Range("A1:C45").SetValue(vb::Variant(std::string("x")));
  });
  const std::string out = RunLines("screen 1280 1024 980 second 1920 1080\n"
                                   "open \"" + book.string() + "\"\n"
                                   "wait 200\n"
                                   "ini set workarea checkvalue_top 11000010\n"
                                   "click Button15\n"
                                   "wait 200\n"
                                   "windows\n",
                                   {"window Frm_ScrollBar "});
  EXPECT_EQ(out, "window Frm_ScrollBar 0 957 1280 67\n");
  for (const char* line : {"screen 0 768", "screen 1024", "screen 1024 768 second 800"}) {
    EXPECT_EQ(RunScript(std::string("new\n") + line + "\n").status, 1) << line;
  }
}

// A page row saved onto a sheet 看板 that refuses it: the person is told why, nothing leaves the
// handler, the dialog stays with what was typed, and the settings keys are stored all the same. A
// protection without a password is lifted for the row and given back as it was.
class RefusedPageRowTest : public SettingsInHostTest {
 protected:
  // A workbook whose sheet 看板 holds a header row, prepared by prepare.
  std::string SaveRow(const std::function<void(xl::Worksheet&)>& prepare) {
    const auto book = MakeWorkbook("plan.xlsx", [&](xl::Workbook& wb) {
      wb.WorksheetAt(1).Range("A1").SetValue(vb::Variant(std::string("x")));
      xl::Worksheet& pages = wb.AddWorksheet();
      pages.SetName("看板");
      pages.Range("A1").SetValue(vb::Variant(std::string("序号")));
      prepare(pages);
    });
    return RunLines("open \"" + book.string() + "\"\n"
                    "answer no 重新加载\n"
                    "form Frm_workarea_set tick Check2; choose List1 Sheet1; set Text4(2) 10; set Text4(3) 5; "
                    "set Text4(13) 新标题; click Command1; look Text4(13); click Command3\n"
                    "click Button161\n"
                    "dump 看板!A2:B2\n"
                    "type 看板!C3 y\n"
                    "ini get workarea Clo_display13\n",
                    {"msgbox", "look", "ini", "error", "1\t10", "\t"});
  }
  static constexpr const char* kTold = "msgbox [Morvel工具箱] 参数没有写入【看板】工作表：";
};

TEST_F(RefusedPageRowTest, AProtectedSheetIsWrittenBehindItsOwnProtectionOrNamedWhenItHasAPassword) {
  const std::string open = SaveRow([](xl::Worksheet& pages) { pages.Protect(); });
  EXPECT_EQ(open.find(kTold), std::string::npos) << open;
  EXPECT_NE(open.find("1\t10\n"), std::string::npos) << open;
  // The protection is back: a person's typing is refused.
  EXPECT_NE(open.find("位于受保护的工作表中"), std::string::npos) << open;

  const std::string locked = SaveRow([](xl::Worksheet& pages) { pages.Protect("秘密"); });
  EXPECT_NE(locked.find(std::string(kTold) + xl::kProtectedCellText), std::string::npos) << locked;
  EXPECT_EQ(locked.find("1\t10"), std::string::npos) << locked;
  EXPECT_EQ(locked.find("error"), std::string::npos) << locked;
  const std::size_t look = locked.find("look Frm_workarea_set Text4(13) visible");
  ASSERT_NE(look, std::string::npos) << locked;
  EXPECT_GT(look, locked.find(kTold));
  EXPECT_NE(locked.find("新标题", look), std::string::npos) << locked;
  EXPECT_NE(locked.find("ini workarea Clo_display13 新标题\n"), std::string::npos) << locked;
  EXPECT_NE(locked.find("位于受保护的工作表中"), std::string::npos) << locked;
}

TEST_F(RefusedPageRowTest, AValueInTheSheetsLastRowLeavesNoRoomAndIsNamed) {
  const std::string out = SaveRow([](xl::Worksheet& pages) {
    pages.Cells(xl::kMaxRows, 15).SetValue(vb::Variant(std::string("?")));
  });
  EXPECT_NE(out.find(std::string(kTold) + "工作表的最后一行（第1048576行）已有内容，其下没有空行"), std::string::npos) << out;
  EXPECT_EQ(out.find("error"), std::string::npos) << out;
  EXPECT_NE(out.find("look Frm_workarea_set Text4(13) visible"), std::string::npos) << out;
  EXPECT_NE(out.find("ini workarea Clo_display13 新标题\n"), std::string::npos) << out;
}

}  // namespace
