// The demo of ./run, run whole on a temporary machine from the built program folder: it must reach
// its end and show what a person walking the record road sees.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/platform/hostapp/host_process.h"
#include "tests/support/temp_machine.h"

namespace {
namespace fs = std::filesystem;

TEST(DemoTest, TheRecordRoadEndsWithTheStoredRowsReadBack) {
  qortest::TempMachine m;
  const fs::path demo = m.Root() / "demo";
  auto run = qortest::RunBuiltProgram(
      "/bin/bash",
      {(qortest::SourceFolder() / "examples" / "run-demo.sh").string(), demo.string(),
       qortest::BuiltProgramFolder().string(), qortest::BuiltProgramDataFolder().string()},
      {}, m.Root() / "work");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  const std::string& out = run.out;
  // The lines a person must see, in this order.
  const std::string seen[] = {
      // the example workbook at work
      "1\t钢板\t12\t85.5\t1026\n",
      // the item table saved as pasted
      "10002\t质检\t钢板\t长度\t\t100\t0.5\t0.3\t-0.3\t-0.5\t\t长度\t\t0\t0\t数字\n",
      // the template's list entry, and the three rules added through the rule dialog
      "1\t钢板.xltx\t质检\t钢板\tFALSE\t\n",
      "3\t钢板.xltx\t钢板\t宽度\t$B$4\t\t记录3\n",
      // the record table made when the key is chosen, the alert of the typed width
      "确定生成吗？ -> yes (default)\n",
      // the measured cells restricted to digits and the point: a length typed with a letter refused
      "msgbox [限制输入] 仅允许输入指定字符：\\n0,1,2,3,4,5,6,7,8,9,. -> retry (default)\n",
      "timedbox [超上偏差提示] 实际值：50.5，超上偏差\\n",
      // the query on the record sheet, then the database tool
      "编号\t长度\t宽度\nA-001-1\t100.2\t50.5\nA-002-1\t99.9\t50.1\n",
      "A-001-1\t100.2\t50.5\nA-002-1\t99.9\t50.05\n",
      "钢板超差数据(",
      "编号：A-001-1，序号(3)要求：宽度，实际：50.5\n",
      // the odd pages of a four-page sheet printed by 打印指定, a job a page
      "form Frm_print_both shown\nprint 1 sheet 工作簿1 pages 1 copies 1\nprint 2 sheet 工作簿1 pages 1 copies 1\n"
      "form Frm_print_both closed\n",
      // two ranges printed by 选区打印, stacked on a temporary sheet as one job
      "form Frm_print_selectArea shown\nprint ",
      " sheet 工作簿1 pages 1 copies 1\nform Frm_print_selectArea closed\n",
      // a long sheet printed by 标题打印, a job a band, each with both title blocks; the sheet kept
      "inputbox [选择底端标题] 选择底端标题行，如$1:$1或者$1:$2等 -> $119:$120\nprint 4 sheet 工作簿2 pages 1 copies 1\n"
      "print 5 sheet 工作簿2 pages 1 copies 1\nprint 6 sheet 工作簿2 pages 1 copies 1\nform Frm_print_title closed\n"
      "报表标题\n名称\n",
      // the record output's reports listed from their folder and printed by 批打, each row marked
      " document examples/报告/North.docx pages 2 copies 1\n",
      "notice   打印完毕，共成功打印文件3份\n",
      "examples/报告/East.xlsx\t已打印\t1\nexamples/报告/North.docx\t已打印\t1\n",
      // an address book entry stored, picked as the recipient of the alert mail, which goes from the
      // outbox to the demo's mail server and is marked sent
      "质检\t质检部\tquality@example.com\n",
      "form Frm_mail_man shown\nform Frm_mail_man closed\n",
      "msgbox [提示] 将发送【1】封邮件，继续发送吗？ -> yes\n",
      "notice 成功发送【1】封邮件……\n",
      "质检部<quality@example.com>\tTRUE\n",
      "The mail server received:\n钢板超差数据(",
      // a favourite stored, and shown in the ribbon at the next load
      "报告\t周报\thttps://www.example.com/weekly\n",
      "    menu custMenu612 \"报告 \"\n      button Button612 \"周报 \"\n",
      // the network data folder connected, then released
      "notice  连网成功，可进行：查询操作\n",
      "notice    停止连接，可进行本机操作\n",
      // the cell tools: the lookup rows filled by two keys, a miss marked, the dialog gone
      "form Frm_data_Lookup_input closed\n",
      "A1\t蓝\t螺母\t0.8\nB2\t红\t垫片\t0.2\nC3\t绿\t【未匹配到结果】\t【未匹配到结果】\n",
      // the amounts by fill colour, and the swatches beside them
      "颜色\t颜 色\t求和\t计数\t平均值\t最大值\t最小值\n\t白色\t40\t2\t40\t40\t40\n"
      "\t黄色\t40\t2\t20\t30\t10\n\t红色\t25\t2\t12.5\t20\t5\n",
      "-\n16777215\n65535\n255\n",
      // a block numbered row by row, a column of texts split at their blanks, the block as a picture
      "1\t2\t3\n4\t5\t6\n",
      "a b\t\ta\tb\nc d\t\tc\td\ne f\t\te\tf\n",
      "MyPic.PNG\n",
      // the picture tools: pictures matched to their names, again after saving and opening
      "shape 图片 1 picture B2 47.75x13.5\n",
      "shape 图片 3 picture B4 47.75x13.5\n",
      "shape 图片 1 picture B2 47.75x13.5\n",
      "shape 图片 3 picture B4 47.75x13.5\n",
      // a comment added from D6 and edited in the manager
      "comment B6 [Administrator] 已检验合格 | 108x59.25\n",
      // the rows of A9:B12 found in D9:E10 coloured
      "8453888\t8453888\n-\t-\n8453888\t8453888\n8453888\t8453888\n",
      // the kanban board: the top bar and the bottom bar across the screen, the bottom bar's page box
      // before and after a step
      "window Frm_ScrollBar_up 0 0 1920 60\n",
      "window Frm_ScrollBar 0 1013 1920 67\n",
      "look Frm_ScrollBar Label1(4) visible 0 0 36 24 1/5\n",
      // the top bar with title 1
      "look Frm_ScrollBar_up Label1(4) visible 0 0 96 24 生产看板\n",
      "look Frm_ScrollBar Label1(4) visible 0 0 36 24 2/5\n",
      // loop play: both sheets' page rows set up in the dialog "设置" and stored into table 看板, the
      // two sheets shown in turn, then the LOGO window's menu jumps back to the first
      "1\t10\t2\tloop.xlsx\t甲页\n2\t10\t2\tloop.xlsx\t乙页\n",
      "\n甲页\n", "\n乙页\n", "menu [显示模式] -> menu_often1(0)\n甲页\n",
  };
  std::size_t at = 0;
  for (const std::string& line : seen) {
    const std::size_t found = out.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing after position " << at << ": " << line << "\n" << out;
    at = found + line.size();
  }
  // The second plate lies within its limits: no alert mail for it.
  EXPECT_EQ(out.find("编号：A-002-1"), std::string::npos) << out;
  // The demo works in its own copy; the built program folder keeps no record table.
  EXPECT_FALSE(fs::exists(qortest::BuiltProgramFolder() / "录入模板"));
}

}  // namespace
