// Commands that take a range from a person, with the add-in loaded by qorhost and the range picked on
// another sheet than the active one: the picked sheet is read, written, looked at for data and named
// in the files made from it, the active sheet's cells stay as they were, a protected picked sheet is
// said once and keeps its cells, and a command that serves the active sheet alone refuses the range.
// The attachment choice on a protected outbox tells the host's refusal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/xl/model/application.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "platform/vb/variant.h"
#include "tests/addin/frame/seen_in_host.h"
#include "tests/addin/records/item_detail_table_sql.h"
#include "tests/support/addin_in_host.h"

namespace {

namespace fs = std::filesystem;

// The person's own cells on the active sheet, which no command here may change, and their fills.
constexpr const char* kActiveCells = "编号\t备注\n1\t重要\n2\t勿删\n3\t\n";
constexpr const char* kActiveFills = "-\t-\n-\t-\n-\t-\n-\t-\n";
// The host's message when it refuses a change of a locked cell.
constexpr const char* kHostRefusal = "msgbox [Microsoft Excel] 您试图更改的单元格或图表位于受保护的工作表中。";

class PickedSheetInHostTest : public qortest::AddinInHostFixture {
 protected:
  enum class Locked { None, Active, Picked };

  // Sheet1 (active) holds the person's 编号/备注 in A1:B4; sheet 名单 holds four names in A1:A4, the
  // first again in A4. Either sheet may be protected.
  fs::path Book(Locked locked) {
    static int n = 0;
    return MakeWorkbook("books/b" + std::to_string(++n) + ".xlsx", [locked](xl::Workbook& book) {
      xl::Worksheet& active = book.WorksheetAt(1);
      const char* cells[4][2] = {{"编号", "备注"}, {"1", "重要"}, {"2", "勿删"}, {"3", ""}};
      for (long r = 0; r < 4; ++r)
        for (long c = 0; c < 2; ++c)
          if (*cells[r][c] != '\0') active.Cells(r + 1, c + 1).Type(cells[r][c], false);
      xl::Worksheet& names = book.AddWorksheet(nullptr, &active);
      names.SetName("名单");
      const char* people[] = {"张三", "李四", "王五", "张三"};
      for (long r = 0; r < 4; ++r) names.Cells(r + 1, 1).Type(people[r], false);
      if (locked == Locked::Active) active.Protect();
      if (locked == Locked::Picked) names.Protect();
      active.Activate();
    });
  }
  std::string Run(const fs::path& book, const std::string& script) {
    return qortest::SeenInHost(m, "open " + book.string() + "\n" + script, "none");
  }
};

// The commands that write the picked range, one shape for all: the range picked on 名单 while
// Sheet1 is active. Unprotected (and with only the active sheet protected) 名单 takes the result and
// Sheet1 keeps its cells and fills; with 名单 protected nothing changes and the refusal is said once.
TEST_F(PickedSheetInHostTest, WritingCommandsWriteThePickedSheetOrSayItsRefusal) {
  const struct {
    const char* command;
    std::string script;  // the answers, the form's actions and the ribbon click
    std::string look;    // the line that shows the result on 名单
    std::string written, untouched;  // what it shows after a run, and of a refused one
    std::string refusal;             // the start of the line said when 名单 is protected
  } cases[] = {
      {"录入辅助",
       "input 名单!$A$1:$A$3\ninput 名单!$B$1\n"
       "form frm_input_singlemany_set click Text1(0); click Text1(1); click Command1; click Command2\n"
       "click Button462\n",
       "dump 名单!B1:B3", "ZS\nLS\nWW\n", "\n\n\n", kHostRefusal},
      {"填充自定义列表", "input 名单!$C$1:$C$3\nform Frm_input_CustomList click Command2\nclick Button4505\n",
       "dump 名单!C1:C3", "Sun\nMon\nTue\n", "\n\n\n", kHostRefusal},
      {"重复值",
       "input 名单!$A$1:$A$4\nform Frm_cell_replace untick Check4; click Text2; click Command1(0); click Command1(1)\n"
       "click Button4033\n",
       "dump 名单!A1:A4", "张三\n李四\n王五\n\n", "张三\n李四\n王五\n张三\n", "msgbox [退出提示] 工作表【名单】已保护"},
      {"唯一值",
       "input 名单!$A$1:$A$4\nform Frm_cell_single click Text1(0); click Command2(0); click Command2(2)\n"
       "click Button4032\n",
       "fills 名单!A1:A4", "-\n8453888\n8453888\n-\n", "-\n-\n-\n-\n", "msgbox [退出提示] 工作表【名单】已保护"},
      {"隔行换色",
       "input 名单!$A$1:$A$4\nform Frm_light_cellcol_color click Text1; click Check2(1); click Check1(0); "
       "click Command3(0)\nclick Button4034\n",
       "fills 名单!A1:A4", "16711808\n-\n16711808\n-\n", "-\n-\n-\n-\n", "msgbox [退出提示] 工作表【名单】已保护"},
      {"显示关键字",
       "input 名单!$A$1:$A$4\nform Frm_light_high set Combo1 张; click Command1\nclick Button4035\n", "",
       "timedbox [Morvel工具箱] 共找到2条记录\n", "", "msgbox [退出提示] 工作表【名单】已保护"},
  };
  for (const auto& c : cases) {
    for (const Locked locked : {Locked::None, Locked::Active, Locked::Picked}) {
      SCOPED_TRACE(std::string(c.command) + (locked == Locked::None     ? " unprotected"
                                             : locked == Locked::Active ? " active sheet protected"
                                                                        : " picked sheet protected"));
      const std::string seen =
          Run(Book(locked), c.script + (c.look.empty() ? "" : c.look + "\n") + "dump Sheet1!A1:B4\nfills Sheet1!A1:B4\n");
      const std::string result = locked == Locked::Picked ? c.untouched : c.written;
      EXPECT_NE(seen.find(result + kActiveCells + kActiveFills), std::string::npos) << seen;
      const std::size_t refusal = seen.find(c.refusal);
      EXPECT_EQ(refusal != std::string::npos, locked == Locked::Picked) << seen;
      EXPECT_EQ(refusal, seen.rfind(c.refusal)) << "said once\n" << seen;
    }
  }
}

// Commands whose range stands for rows or cells of the active sheet alone (the title rows printed
// with it, the grading areas of a record sheet kept as addresses) refuse a range on another sheet.
TEST_F(PickedSheetInHostTest, CommandsOfTheActiveSheetAloneRefuseARangeElsewhere) {
  const struct {
    const char* command;
    std::string script;
  } cases[] = {
      {"打印标题行", "input 名单!$1:$1\nform Frm_print_title click Text2(0); click Command1(0)\nclick Button34\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const std::string seen = Run(Book(Locked::None), c.script + "dump Sheet1!A1:B4\n");
    EXPECT_NE(seen.find("timedbox [Morvel工具箱] 请在当前工作表中选择区域\n"), std::string::npos) << seen;
    EXPECT_NE(seen.find(kActiveCells), std::string::npos) << seen;
  }
}

// The grading areas of the colour statistics are kept as addresses of the record sheet it grades:
// an area picked on another sheet is refused and its box left empty.
TEST_F(PickedSheetInHostTest, TheGradingAreaOfARecordSheetRefusesARangeElsewhere) {
  Sql(std::string(qortest::kCreateItemDetailTable));
  Sql("INSERT INTO 项目明细规则 (序号, 分组, 主键, 多行, 按分组) VALUES (40001, '检验', '垫片', 0, 0)");
  Sql("INSERT INTO 录入模板清单 (序号, 模板, 主键) VALUES (1, NULL, '垫片')");
  const fs::path book = MakeWorkbook("record.xlsx", [](xl::Workbook& wb) {
    xl::Worksheet& sheet = wb.WorksheetAt(1);
    sheet.SetName("垫片");
    sheet.Range("B2:D4").SetValue(vb::Variant(1.0));
    wb.AddWorksheet(nullptr, &sheet).SetName("名单");
    sheet.Activate();
  });
  const std::string seen = qortest::SeenInHost(
      m,
      "open " + book.string() + "\nselect 垫片!B2:D4\ninput 名单!$F$2\ninput 垫片!$G$2\n"
      "form frm_Colorcount down Text3(0) 1 5 5; look Text3(0); down Text3(1) 1 5 5; look Text3(1); click Command2\n"
      "click Button573\n",
      "none");
  EXPECT_NE(seen.find("timedbox [Morvel工具箱] 请在当前工作表中选择区域\n"), std::string::npos) << seen;
  EXPECT_NE(seen.find("look frm_Colorcount Text3(0) visible 76 10 160 18 \n"), std::string::npos) << seen;
  EXPECT_NE(seen.find("look frm_Colorcount Text3(1) visible 76 34 160 18 $G$2\n"), std::string::npos) << seen;
}

// 颜色统计 looks for data on the sheet its data range was picked on, whichever sheet is active: a
// range on a filled sheet is counted while an empty sheet is active, and a range on an empty sheet is
// refused with "工作表无数据" while a filled sheet is active.
TEST_F(PickedSheetInHostTest, ColourStatisticsLooksForDataOnThePickedSheet) {
  const fs::path book = MakeWorkbook("colours.xlsx", [](xl::Workbook& wb) {
    xl::Worksheet& first = wb.WorksheetAt(1);
    xl::Worksheet& names = wb.AddWorksheet(nullptr, &first);
    names.SetName("名单");
    const char* people[] = {"张三", "李四", "王五", "张三"};
    for (long r = 0; r < 4; ++r) names.Cells(r + 1, 1).Type(people[r], false);
    wb.AddWorksheet(nullptr, &names).SetName("空表");
    first.Activate();
  });
  const struct {
    const char* active;
    const char* data;
    bool refused;
  } cases[] = {{"Sheet1", "名单", false}, {"名单", "空表", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.data) + " picked while " + c.active + " is active");
    const std::string seen =
        Run(book, std::string("sheet ") + c.active + "\ninput " + c.data + "!$A$1:$A$4\ninput 名单!$C$1\n" +
                      "form frm_Colorcount down Text1 1 5 5; down Text2 1 5 5; click Command1" +
                      (c.refused ? "; look Label6; click Command2" : "") + "\nclick Button573\ndump 名单!C1\n");
    EXPECT_EQ(seen.find("工作表无数据") != std::string::npos, c.refused) << seen;
    // The statistics' table starts at the target; a refused run writes nothing.
    const std::string closed = "form frm_Colorcount closed\n";
    EXPECT_TRUE(seen.ends_with(closed + (c.refused ? "\n" : "颜色\n"))) << seen;
  }
}

// The exports of a range picked on 名单 while Sheet1 is active: 导出区域至文件 names its file after
// 名单, 导出选区至图片 takes its picture there; Sheet1 stays the active sheet with its cells.
TEST_F(PickedSheetInHostTest, ExportsTakeTheRangeOnThePickedSheet) {
  const fs::path out = m.Root() / "out";
  const struct {
    const char* command;
    std::string script;
    const char* file;
  } cases[] = {
      {"导出区域至文件", "form Frm_celltofile click Text1; click Text2; click Command1(0)\npick {out}\ninput part\n"
                        "click Button428\n", "名单!part.xlsx"},
      {"导出选区至图片", "form Frm_CelltoPicture click Command3; click Text1; click Command1\npick {out}\nclick Button436\n",
       "MyPic.JPG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    fs::remove_all(out);
    fs::create_directories(out);
    std::string script = c.script;
    script.replace(script.find("{out}"), 5, out.string());
    const std::string seen = Run(Book(Locked::None), "input 名单!$A$1:$A$4\n" + script + "dump A1:B4\n");
    EXPECT_TRUE(fs::exists(out / c.file)) << seen;
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1) << seen;
    EXPECT_EQ(seen.find("msgbox"), std::string::npos) << seen;
    EXPECT_TRUE(seen.ends_with(kActiveCells)) << seen;
  }
}

// The attachment choice on an outbox whose attachment cells are locked: the host refuses the write,
// and the person hears so in the host's words; the cell stays empty.
TEST_F(PickedSheetInHostTest, AttachmentsOnAProtectedOutboxSayTheHostsRefusal) {
  const fs::path file = m.Root() / "报告.pdf";
  std::ofstream(file) << "%PDF-1.4\n";
  const fs::path book = MakeWorkbook("outbox.xlsx", [](xl::Workbook& wb) {
    xl::Worksheet& sheet = wb.WorksheetAt(1);
    sheet.SetName("发件箱");
    const char* titles[] = {"序号", "收件人", "抄送", "主题", "内容", "附件", "发送状态", "日期"};
    for (long c = 0; c < 8; ++c) sheet.Cells(1, c + 1).Type(titles[c], false);
    sheet.Cells(2, 2).Type("a@example.com", false);
    sheet.Protect();
  });
  const std::string seen = Run(book, "select 发件箱!F2\npick " + file.string() + "\nclick Button222\ndump 发件箱!F2\n");
  EXPECT_NE(seen.find(kHostRefusal), std::string::npos) << seen;
  EXPECT_EQ(seen.find(kHostRefusal), seen.rfind(kHostRefusal)) << seen;
  EXPECT_EQ(seen.substr(seen.size() - 2), "\n\n") << seen;  // F2 stays empty
}

}  // namespace
