// Ribbon commands with the add-in loaded by qorhost: the sheet checks of the plain buttons, the
// printer set-up, the help article on a Ctrl-click, the record-operation drop-down and the
// favourite entries, as a person sees them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/xl/model/application.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/addin/frame/seen_in_host.h"
#include "tests/platform/hostapp/host_process.h"
#include "tests/support/addin_in_host.h"

namespace {

namespace fs = std::filesystem;
using qortest::RunHostScript;

// A machine with the add-in registered and the toolbox switched on.
class CommandsInHostTest : public qortest::AddinInHostFixture {
 protected:
  // What the person saw, less the hidden work-area window and the ribbon (but for the record
  // button's line).
  std::string Run(const std::string& script) { return qortest::SeenInHost(m, script, "Button512"); }
  // Every file under the program folder (the data folder of the local mode).
  std::set<fs::path> ProgramFiles() const {
    std::set<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(m.Program()))
      if (entry.is_regular_file()) files.insert(entry.path());
    return files;
  }
};

TEST_F(CommandsInHostTest, SheetChecksRefuseWithTheirNotices) {
  const fs::path locked = m.Root() / "locked.xlsx";
  {
    xl::Application app;
    xl::Workbook& book = app.Workbooks().Add();
    book.WorksheetAt(1).Protect();
    book.SaveAs(locked);
  }
  EXPECT_EQ(Run("new\nclick Button437\nclick Button564\nopen \"" + locked.string() + "\"\nclick Button482\n"),
            "timedbox [导出提示] 当前工作表不包含图表/图片/形状\n"
            "timedbox [打开提示] 所选工作薄必须包含一个数据源工作表和一个模板工作表\n"
            "timedbox [提示] 工作表保护，取消本次操作\n");
}

TEST_F(CommandsInHostTest, CtrlClickOnBackupOpensItsArticleAndCopiesNothing) {
  // The file to back up is waiting to be picked: with Ctrl held the picker never comes.
  const std::string pickData = "pick \"" + MakeRecordDatabase().string() + "\"\n";
  const std::set<fs::path> before = ProgramFiles();
  EXPECT_EQ(Run("new\n" + pickData + "key ctrl down\nclick Button13\n"),
            "shell open https://www.example.com/morvel/help/article1.html\n");
  std::set<fs::path> after = ProgramFiles();
  EXPECT_EQ(after, before);
  // Without Ctrl the same pick makes the dated copy.
  Run("new\n" + pickData + "click Button13\n");
  after = ProgramFiles();
  EXPECT_EQ(after.size(), before.size() + 1);
}

// The template picker of the template lists writes the file's name as it is, whatever it looks like.
TEST_F(CommandsInHostTest, APickedTemplateIsWrittenUnderItsOwnName) {
  for (const char* name : {"=1+1.xltx", "'0012.xltx", "月报 [1].xltx"}) {
    SCOPED_TRACE(name);
    const fs::path file = m.Root() / name;
    std::ofstream(file) << "x";
    const std::string seen = Run("new\naddsheet 录入模板清单\npick \"" + file.string() + "\"\nselect B2\ndump B2\n");
    EXPECT_NE(seen.find(std::string("\n") + name + "\n"), std::string::npos) << seen;
  }
}

TEST_F(CommandsInHostTest, RecordOperationDropDownRelabelsTheRecordButton) {
  EXPECT_EQ(Run("new\nclick chk17\nribbon\nchoose rxddSelectSheet 删除\nribbon\n"),
            "    button Button512 \"保存数据\"\n"
            "    button Button512 \"删除数据\"\n");
}

TEST_F(CommandsInHostTest, PrinterSetUpNamesThePrinterInUse) {
  std::ofstream(m.Machine() / "printers.txt") << "Office Laser\tUSB001:\tdefault\n财务 打印机\tNe02:\n";
  // The host writes a printer as "NAME 在 PORT": the name keeps the blank before "在". A cancelled
  // dialog leaves the printer chosen before.
  EXPECT_EQ(Run("new\nclick Button334\npick \"财务 打印机\"\nclick Button334\nclick Button334\n"),
            "picker [打印机设置] -> cancel\n"
            "timedbox [Morvel工具箱] 活动打印机为：Office Laser \n"
            "picker [打印机设置] -> 财务 打印机\n"
            "timedbox [Morvel工具箱] 活动打印机为：财务 打印机 \n"
            "picker [打印机设置] -> cancel\n"
            "timedbox [Morvel工具箱] 活动打印机为：财务 打印机 \n");
  // A printer that is not installed cannot be picked: the script line fails.
  auto run = RunHostScript("new\npick \"No Such Printer\"\nclick Button334\n", m.Machine(), m.Program());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("no printer named No Such Printer"), std::string::npos) << run.err;
}

TEST_F(CommandsInHostTest, FavouriteEntriesReportMissingFoldersAndFiles) {
  const std::string folder = (m.Root() / "no-such-folder").string();
  const std::string file = folder + "/report.xlsx";
  Run("sql QORBase.db \"INSERT INTO 收藏夹 (分组, 标题, 路径) VALUES ('', '缺目录', '" + folder + "')\"\n"
      "sql QORBase.db \"INSERT INTO 收藏夹 (分组, 标题, 路径) VALUES ('', '缺文件', '" + file + "')\"\n");
  // The next start of the host builds the entries from the table: Button612 and Button613.
  EXPECT_EQ(Run("new\nclick Button612\nclick Button613\n"),
            "timedbox [提示] 【" + folder + "】不存在\n"
            "timedbox [提示] 文件【" + file + "】不存在\n");
}

}  // namespace
