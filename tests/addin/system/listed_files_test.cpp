// Opening the target named in the active cell, and listing the temporary folder on the sheet.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/frame/command_dispatch.h"
#include "addin/system/listed_files.h"
#include "common/registry_access.h"
#include "platform/system/shell.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "platform/xl/model/worksheet.h"
#include "tests/addin/system/system_fixture.h"

namespace {

namespace fs = std::filesystem;

// Each test drives the code as a user would, by a cell's text and a button command or a queued
// folder pick, then reads what came out: recorded shell calls, timed boxes, the host's workbooks
// and the sheet's own cells.
class ListedFilesTest : public qortest::SystemTest {
 protected:
  xl::Worksheet& Active() { return *host.ActiveWorksheet(); }
  // Button6103 on a cell holding text.
  void OpenFromCell(const std::string& text) {
    // F1 lies outside columns A and B, which Listing reads, so opening a name leaves a listing on
    // the same sheet intact. The cell must be selected because the command takes its target from
    // the active cell.
    Active().Cells(1, 6).SetValue(vb::Variant(text));
    Active().Cells(1, 6).Select();
    qor::RunButtonCommand("Button6103");
  }
  static void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
  }
  std::vector<std::string> Opened() const {
    std::vector<std::string> out;
    for (const auto& call : sys::RecordedShellCalls()) out.push_back(call.target);
    return out;
  }
  std::string LastTimedBox() const { return driver.TimedBoxes().empty() ? "" : driver.TimedBoxes().back().text; }
  std::vector<std::string> Listing() {
    std::vector<std::string> rows;
    // Reading stops at the first empty cell in column B. The header counts as a row, so two listed
    // files give three entries.
    for (long r = 1; !Active().Cells(r, 2).Text().empty(); ++r)
      rows.push_back(Active().Cells(r, 1).Text() + "|" + Active().Cells(r, 2).Text());
    return rows;
  }
  // The workbook is closed again so that the file exists on disk but is neither open nor part of a
  // workbook count taken afterwards.
  void SaveWorkbook(const fs::path& file) {
    xl::Workbook& book = host.Workbooks().Add();
    book.SaveAs(file);
    book.Close(false);
  }
};

TEST_F(ListedFilesTest, MissingTargetsAreNamedAndNothingOpens) {
  const std::string folder = (machine.Root() / "nowhere").string();
  OpenFromCell(folder);
  EXPECT_EQ(LastTimedBox(), "【" + folder + "】不存在");
  EXPECT_EQ(driver.TimedBoxes().back().milliseconds, 3000);
  EXPECT_EQ(driver.TimedBoxes().back().style, 32);
  // A folder with a dot in its name is looked for as a file.
  fs::create_directories(machine.Root() / "old.docs");
  OpenFromCell((machine.Root() / "old.docs").string());
  // A search limited to position 0 tests how the text starts: the folder exists, yet the message
  // speaks of a file.
  EXPECT_EQ(LastTimedBox().rfind("文件【", 0), 0u);
  EXPECT_TRUE(Opened().empty());
  OpenFromCell("");
  EXPECT_TRUE(Opened().empty());
}

TEST_F(ListedFilesTest, ANameIsLookedForInTheSheetsSecondPlace) {
  Active().SetName("项目明细规则");
  OpenFromCell("a.jpg");
  // On a sheet of this name a bare file name is sought in the program folder's picture folder. The
  // first attempt shows that path in its message; once the file is there, the same cell opens it.
  const std::string picture = machine.Program().string() + "/picture/a.jpg";
  EXPECT_EQ(LastTimedBox(), "文件【" + picture + "】不存在");
  Touch(picture);
  OpenFromCell("a.jpg");
  EXPECT_EQ(Opened(), std::vector<std::string>{picture});
}

TEST_F(ListedFilesTest, WorkbooksOpenInTheHostAndTemplatesAsNewWorkbooks) {
  const fs::path book = machine.Root() / "books" / "data.xlsx";
  const fs::path model = machine.Root() / "books" / "model.xltx";
  fs::create_directories(book.parent_path());
  SaveWorkbook(book);
  SaveWorkbook(model);
  const long before = host.Workbooks().Count();
  OpenFromCell(book.string());
  EXPECT_EQ(host.Workbooks().Count(), before + 1);
  EXPECT_EQ(host.ActiveWorkbook()->Name(), "data.xlsx");
  // Another workbook is made active first, so the checks below show that opening a file already
  // open brings its workbook forward instead of adding a second one.
  host.Workbooks().Item(1).Activate();
  qor::OpenListedFile(book.string());
  EXPECT_EQ(host.Workbooks().Count(), before + 1);
  EXPECT_EQ(host.ActiveWorkbook()->Name(), "data.xlsx");
  qor::OpenListedFile(model.string());
  EXPECT_EQ(host.Workbooks().Count(), before + 2);
  // A workbook made from a template has no file of its own yet, so saving it cannot overwrite the
  // template.
  EXPECT_TRUE(host.ActiveWorkbook()->File().empty());
  EXPECT_NE(host.ActiveWorkbook()->Name(), "model.xltx");
  EXPECT_TRUE(Opened().empty());
}

TEST_F(ListedFilesTest, AWebAddressReachesTheOpenerAsOneArgument) {
  // The text holds spaces and a semicolon, at which a command line would split it. The recorded
  // target must be the whole text, with no separate arguments.
  const std::string address = "http://example.com/a; rm -rf ~";
  OpenFromCell(address);
  ASSERT_EQ(sys::RecordedShellCalls().size(), 1u);
  EXPECT_EQ(sys::RecordedShellCalls()[0].target, address);
  EXPECT_TRUE(sys::RecordedShellCalls()[0].argv.empty());
}

TEST_F(ListedFilesTest, TheTemporaryFolderIsRememberedAndListedBelowWhatIsThere) {
  const fs::path docs = machine.Root() / "Docs";
  Touch(docs / "x.xlsx");
  Touch(docs / "sub" / "y.pdf");
  Touch(docs / ".hidden");
  driver.QueuePick({docs.string()});
  qor::RunButtonCommand("Button6102");
  EXPECT_EQ(vb::CStr(qor::ReadSettingsRegistryValue(qor::settings_value::favoritespath)), docs.string());
  EXPECT_EQ(Listing(), (std::vector<std::string>{"序号|文件名", "1|x.xlsx", "2|sub/y.pdf"}));
  EXPECT_FALSE(qor::State().EventsSuspended);
  EXPECT_TRUE(host.ScreenUpdating());
  driver.QueuePick({docs.string()});
  qor::RunButtonCommand("Button6102");
  // One header and two runs of two files make five rows; the second run adds no header and goes on
  // numbering at 3.
  EXPECT_EQ(Listing().size(), 5u);
  EXPECT_EQ(Listing()[4], "4|sub/y.pdf");
  // A listed name opens from the temporary folder on any other sheet.
  OpenFromCell("sub/y.pdf");
  EXPECT_EQ(Opened().back(), docs.string() + "/sub/y.pdf");
  // Cancelled: nothing.
  driver.QueuePickCancel();
  qor::RunButtonCommand("Button6102");
  EXPECT_EQ(Listing().size(), 5u);
}

// The root is taken out of each path wherever it stands, not only in front.
TEST_F(ListedFilesTest, TheRootIsTakenOutWhereverItStands) {
  const fs::path reports = machine.Root() / "报告";
  Touch(reports / "季度" / "告" / "a.txt");
  Touch(reports / "表.xlsx");
  // Only B1 is filled, so row 1 reads back with an empty first part, and the numbers start at 1 in
  // row 2.
  Active().Cells(1, 2).SetValue(vb::Variant(std::string("文件名")));
  // Each occurrence of the given root is cut: 报告/季度/告/a.txt loses 告/ twice and becomes 报季度/a.txt,
  // while 报告/表.xlsx becomes 报表.xlsx.
  qor::ListFolderTreeOnSheet(Active(), reports.string(), "告/");
  const std::string base = machine.Root().string() + "/报";
  EXPECT_EQ(Listing(), (std::vector<std::string>{"|文件名", "1|" + base + "表.xlsx", "2|" + base + "季度/a.txt"}));
}

}  // namespace
