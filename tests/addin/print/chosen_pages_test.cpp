// Printing chosen pages of a five-page sheet through the dialog "打印指定页": the page choices in
// both orders and in copies, typed ranges and copies, the overlay print from a copy (also of a
// protected sheet), the current page and the preview, each page a job of the spool.
#include "addin/print/chosen_pages.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "addin/print/frm_print_both.h"
#include "common/settings_file.h"
#include "platform/print/spool.h"
#include "platform/system/machine.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/page_estimate.h"
#include "platform/xl/model/page_setup.h"
#include "platform/xl/model/range_format.h"
#include "tests/addin/print/print_fixture.h"
#include "tests/support/suspended_at_changes.h"

namespace {

namespace fs = std::filesystem;

// Runs the dialog for printing chosen pages against a sheet of five one-row pages and checks what
// reaches the spool. The print observer turns each job into an entry such as "sheet 3" in jobs and
// keeps its number, from which the job's PDF can be found again. Most tests hand Run a script of
// clicks and typed values; others load the form themselves and read its controls directly. The
// sheet names taken at the start serve to show that temporary copies are gone afterwards.
class ChosenPagesTest : public qortest::PrintTest {
 protected:
  ChosenPagesTest() {
    sheet = book->Worksheets().front().get();
    names = SheetNames();
    // One row a page: five pages.
    for (long r = 1; r <= 5; ++r) sheet->Cells(r, 1).SetValue(vb::Variant("page" + std::to_string(r)));
    // Four breaks, before rows 2 to 5, split the five filled rows into five pages.
    for (long r = 2; r <= 5; ++r) sheet->PageSetup().AddRowBreak(r);
    print::SetPrintObserver([this](int number, const print::PrintJob& job) {
      std::string page = job.pageLines.empty() ? "?" : job.pageLines.front();
      // The number starts after the five characters "page\t" and ends at the next tab: in
      // "page\t3\t…" that tab is at index 6, so one character, "3", is taken.
      page = page.substr(5, page.find('\t', 5) - 5);  // "page\tN\t…"
      jobs.push_back(job.kind + " " + page);
      lastNumber = number;
    });
  }
  // The observer holds this, so it is taken away while jobs and lastNumber still exist.
  ~ChosenPagesTest() override { print::SetPrintObserver({}); }

  // Queues the script first, because the dialog plays it while ShowPrintChosenPages runs.
  // Afterwards no action may have failed or be left over, and events and screen updating must be
  // back on, whatever the script did. A refused script ends only Run, not the calling test, since
  // ASSERT_TRUE returns from the function it stands in.
  void Run(const std::string& actions) {
    std::string error;
    ASSERT_TRUE(driver.Queue("form Frm_print_both " + actions, &error)) << error;
    qor::ShowPrintChosenPages();
    EXPECT_TRUE(driver.TakeFailures().empty()) << actions;
    EXPECT_FALSE(driver.HasQueued()) << actions;
    EXPECT_FALSE(qor::State().EventsSuspended);
    EXPECT_TRUE(host.ScreenUpdating());
  }
  // Reads the text out of the latest job's PDF with pdftotext. The spool names its files by job
  // number in six digits, so job 3 is 000003.pdf; at least one job must have been observed before.
  std::string LastJobText() const {
    char name[16];
    std::snprintf(name, sizeof name, "%06d.pdf", lastNumber);
    const fs::path text = fs::temp_directory_path() / "chosen-pages-job.txt";
    const std::string command = "pdftotext '" + (print::SpoolFolder() / name).string() + "' '" + text.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(text);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Gives the setting as text, so that numbers too are compared as strings, for example "4".
  static std::string Stored(const char* key) {
    return vb::CStr(qor::AccessIniFile("readpart", qor::SettingsFile(), "printboth", key, "(none)"));
  }
  // The local list hides the member of the same name, which changes only where the constructor
  // assigns the result.
  std::vector<std::string> SheetNames() const {
    std::vector<std::string> names;
    for (const auto& s : book->Sheets()) names.push_back(s->Name());
    return names;
  }

  xl::Worksheet* sheet = nullptr;
  std::vector<std::string> names;
  std::vector<std::string> jobs;
  int lastNumber = 0;
};

// Builds the expected entries in the order given: {5, 3} becomes "sheet 5", "sheet 3".
std::vector<std::string> SheetJobs(std::initializer_list<int> pages) {
  std::vector<std::string> out;
  for (int p : pages) out.push_back("sheet " + std::to_string(p));
  return out;
}

TEST_F(ChosenPagesTest, EachChoicePrintsItsPagesOneJobAPage) {
  struct Case {
    const char* actions;
    std::vector<std::string> pages;
  };
  // Check2 picks odd pages (0), even pages (1), all pages (2) or the typed ranges (4), and Check1
  // reverses the order. With two copies each range is repeated as a set before the next one
  // starts: "1,3-4" gives 1, 1, 3, 4, 3, 4. "5-3" is read as 3-5 and then printed backwards as 5,
  // 4, 3.
  const Case cases[] = {
      {"click Check2(0); tick Check1", SheetJobs({5, 3, 1})},
      {"click Check2(0)", SheetJobs({1, 3, 5})},
      {"click Check2(1); tick Check1", SheetJobs({4, 2})},
      {"click Check2(2); tick Check1", SheetJobs({5, 4, 3, 2, 1})},
      {"click Check2(4); set Text1 1,3-4; set Text2 2", SheetJobs({1, 1, 3, 4, 3, 4})},
      {"click Check2(4); set Text1 5-3; tick Check1", SheetJobs({5, 4, 3})},
  };
  for (const Case& c : cases) {
    jobs.clear();
    // Command1(0) prints and leaves the dialog open, so Command1(1) has to close it.
    Run(std::string(c.actions) + "; click Command1(0); click Command1(1)");
    EXPECT_EQ(jobs, c.pages) << c.actions;
  }
  // The index of the last case's choice, Check2(4), is what remains stored.
  EXPECT_EQ(Stored("printArea"), "4");
}

TEST_F(ChosenPagesTest, TypedRangesAreTidiedAndBadOnesPrintNothing) {
  // Reversed ends are swapped (12-5 becomes 5-12) and a range with one end missing becomes that
  // single page. 0-0, 1-2-3 and the empty piece are dropped, yet only two boxes appear, so a
  // dropped piece does not always bring one.
  EXPECT_EQ(qor::TidyPageRanges("12-5,-7,5-,0-0,1-2-3,,9"), "5-12,7,5,9");
  ASSERT_EQ(driver.TimedBoxes().size(), 2u);
  EXPECT_EQ(driver.TimedBoxes()[0], (forms::TimedBoxRequest{"1-2-3设置范围无效", "错误提示", 0, 2000}));
  EXPECT_EQ(driver.TimedBoxes()[1], (forms::TimedBoxRequest{"设置范围无效", "错误提示", 0, 2000}));

  // 2-6 runs past the fifth page and is refused whole, not cut down to 2-5.
  Run("click Check2(4); set Text1 2-6; click Command1(0); set Text1 \"\"; click Command1(0); click Command1(1)");
  EXPECT_TRUE(jobs.empty());
  EXPECT_EQ(driver.TimedBoxes().back(), (forms::TimedBoxRequest{"打印范围无效", "Morvel工具箱", 0, 2000}));

  // Numbers beyond any whole number are beyond the last page too.
  for (const char* typed : {"99999999999999999999", "2-99999999999999999999", "3000000000"}) {
    // Counted before the run, to show that each typed value raises exactly one box. 3000000000 is
    // too large for a signed 32-bit number, the twenty nines even for a 64-bit one.
    const std::size_t boxes = driver.TimedBoxes().size();
    Run(std::string("click Check2(4); set Text1 ") + typed + "; click Command1(0); click Command1(1)");
    EXPECT_TRUE(jobs.empty()) << typed;
    ASSERT_EQ(driver.TimedBoxes().size(), boxes + 1) << typed;
    EXPECT_EQ(driver.TimedBoxes().back().text, "打印范围无效") << typed;
  }
}

TEST_F(ChosenPagesTest, TheTextBoxesAreBorderlessInTheirFrames) {
  qor::Frm_print_both dialog;
  dialog.Load();
  for (const forms::TextBox* box : {&dialog.Text1, &dialog.Text2, &dialog.Text3}) EXPECT_EQ(box->BorderStyle(), 0);
  EXPECT_EQ(dialog.Shape2.Left(), dialog.Text2.Left() - 15);
  dialog.Unload();
}

// Stored values beyond the range of a whole number read as the defaults.
TEST_F(ChosenPagesTest, StoredNumbersBeyondTheirRangeReadAsTheDefaults) {
  // Both values are written before Load, so that the form meets them while it sets itself up.
  qor::AccessIniFile("write", qor::SettingsFile(), "printboth", "printArea", "99999999999999999999");
  qor::AccessIniFile("write", qor::SettingsFile(), "printboth", "BackColor", "99999999999999999999");
  qor::Frm_print_both dialog;
  dialog.Load();
  EXPECT_EQ(dialog.Check2[2].Value(), forms::vbChecked);
  EXPECT_EQ(dialog.Text3.BackColor(), 5296274);
  dialog.Unload();
}

TEST_F(ChosenPagesTest, CopiesOutsideOneTo999FallBackToOne) {
  qor::Frm_print_both dialog;
  dialog.Load();
  for (const char* typed : {"", "0", "1000"}) {
    // Starts from a valid count other than 1, so that the "1" found afterwards can only come from
    // the fallback.
    dialog.Text2.Text = "7";
    const std::size_t before = driver.TimedBoxes().size();
    dialog.Text2.Text = typed;
    EXPECT_EQ(dialog.Text2.Text(), "1") << typed;
    // One box only: putting the "1" back raises no second one.
    ASSERT_EQ(driver.TimedBoxes().size(), before + 1) << typed;
    EXPECT_EQ(driver.TimedBoxes().back(), (forms::TimedBoxRequest{"取值范围1-999", "", 0, 1000}));
    // The scroll bar runs against the count, its value being 999 minus the copies: 1 copy is 998,
    // 999 copies are 0, and 994 gives 5.
    EXPECT_EQ(dialog.VScroll1.Value(), 998);
  }
  dialog.Text2.Text = "0999";
  EXPECT_EQ(dialog.Text2.Text(), "999");
  EXPECT_EQ(dialog.VScroll1.Value(), 0);
  dialog.VScroll1.Value = 994;
  EXPECT_EQ(dialog.Text2.Text(), "5");
  dialog.Unload();
}

TEST_F(ChosenPagesTest, OverlayClearsMarkedCellsOnACopyOfAProtectedSheetOnly) {
  sheet->Cells(2, 1).Interior().SetColor(5296274);
  sheet->Protect("pw");
  host.SetInputBoxHook([](const xl::InputBoxRequest&) { return std::optional<std::string>("pw"); });
  Run("tick Check3(0); click Check2(2); click Command1(0); click Command1(1)");
  EXPECT_EQ(Stored("checkvalue"), "10");
  EXPECT_EQ(Stored("BackColor"), "5296274");
  // The page whose only cell was cleared still counts: five jobs, not four.
  EXPECT_EQ(jobs, SheetJobs({1, 2, 3, 4, 5}));
  EXPECT_EQ(SheetNames(), names);
  EXPECT_EQ(host.ActiveWorksheet(), sheet);
  EXPECT_EQ(sheet->Cells(2, 1).Text(), "page2");
  EXPECT_EQ(sheet->Cells(2, 1).Interior().Color(), 5296274);
  EXPECT_TRUE(sheet->ProtectContents());
}

TEST_F(ChosenPagesTest, OverlayJobLeavesTheMarkedTextOut) {
  // Without the breaks all rows share one page, so a single job must show page1 and lack page2.
  sheet->PageSetup().ResetAllPageBreaks();
  sheet->Cells(2, 1).Interior().SetColor(5296274);
  Run("tick Check3(0); click Check2(2); click Command1(0); click Command1(1)");
  ASSERT_EQ(jobs.size(), 1u);
  const std::string text = LastJobText();
  EXPECT_NE(text.find("page1"), std::string::npos);
  EXPECT_EQ(text.find("page2"), std::string::npos);
  EXPECT_EQ(sheet->Cells(2, 1).Text(), "page2");
}

TEST_F(ChosenPagesTest, AProtectedSheetWithoutItsPasswordPrintsNothingAndLeavesNoCopy) {
  struct Case {
    std::optional<std::string> answer;
    const char* box;
  };
  // No answer stands for a cancelled input box; each case has its own message.
  const Case cases[] = {{std::nullopt, "当前工作表已保护，没有输入密码"}, {"wrong", "当前工作表已保护，输入密码不正确"}};
  sheet->Protect("pw");
  for (const Case& c : cases) {
    host.SetInputBoxHook([&c](const xl::InputBoxRequest&) { return c.answer; });
    Run("tick Check3(0); click Command1(0); click Command1(1)");
    EXPECT_TRUE(jobs.empty());
    ASSERT_FALSE(driver.MessageBoxes().empty());
    EXPECT_EQ(driver.MessageBoxes().back().request.prompt, c.box);
    EXPECT_EQ(driver.MessageBoxes().back().request.title, "提示");
    EXPECT_EQ(driver.MessageBoxes().back().request.buttons, forms::vbOKOnly + forms::vbCritical);
    EXPECT_EQ(SheetNames(), names);
    EXPECT_TRUE(sheet->ProtectContents());
  }
}

TEST_F(ChosenPagesTest, AnOverlayWithNothingLeftPrintsAndPreviewsNothing) {
  // Marks every filled cell, so that clearing the marked ones leaves the copy empty.
  for (long r = 1; r <= 5; ++r) sheet->Cells(r, 1).Interior().SetColor(255);
  qor::AccessIniFile("write", qor::SettingsFile(), "printboth", "BackColor", "255");
  // 打印 and 预览 alike; the dialog stays open after either.
  for (const char* button : {"Command1(0)", "Command1(2)"}) {
    const std::size_t before = driver.TimedBoxes().size();
    Run(std::string("tick Check3(0); click ") + button + "; click Command1(1)");
    EXPECT_TRUE(jobs.empty()) << button;
    ASSERT_EQ(driver.TimedBoxes().size(), before + 1) << button;
    EXPECT_EQ(driver.TimedBoxes().back(),
              (forms::TimedBoxRequest{"当前工作表进行套打后，没有内容，不需要打印", "Morvel工具箱", forms::vbInformation,
                                      2500}));
    EXPECT_EQ(SheetNames(), names);
  }
}

TEST_F(ChosenPagesTest, TheCurrentPageIsThePageOfTheSelectedCell) {
  sheet->Cells(2, 1).Select();
  Run("click Check2(3); click Command1(0); click Command1(1)");
  EXPECT_EQ(jobs, SheetJobs({2}));
  EXPECT_EQ(driver.TimedBoxes().back(), (forms::TimedBoxRequest{"打印的页码为：第2页", "Morvel工具箱", 0, 2000}));

  jobs.clear();
  sheet->Cells(300, 3).Select();
  Run("click Check2(3); click Command1(0); click Command1(1)");
  EXPECT_TRUE(jobs.empty());
  EXPECT_EQ(driver.TimedBoxes().back(),
            (forms::TimedBoxRequest{"当前区域不在打印范围", "Morvel工具箱", forms::vbInformation, 2000}));
  // The blank written as a probe must be gone again; left in C300 it could stretch the printed
  // area beyond five pages.
  EXPECT_TRUE(sheet->Cells(300, 3).Value().IsEmpty());
  EXPECT_EQ(xl::EstimatePageCount(*sheet), 5);
}

// The blank written to probe an empty current cell and the clearing of the overlay copy are
// writes the add-in's own handlers must not see.
TEST_F(ChosenPagesTest, TheProbeAndTheOverlayCopyWriteWithEventsSuspended) {
  sheet->Cells(2, 1).Interior().SetColor(5296274);
  qor::AccessIniFile("write", qor::SettingsFile(), "printboth", "BackColor", "5296274");
  const struct {
    const char* select;
    const char* actions;
  } cases[] = {
      {"C300", "click Check2(3); click Command1(0); click Command1(1)"},
      {"A1", "tick Check3(0); click Check2(2); click Command1(0); click Command1(1)"},
  };
  for (const auto& c : cases) {
    sheet->Range(c.select).Select();
    // A new watcher for each case, set up after the selection so that it covers only the dialog's
    // run.
    qortest::SuspendedAtChanges changes(host);
    Run(c.actions);
    EXPECT_TRUE(changes.AllSuspended()) << c.actions << " " << changes.seen.size();
  }
}

// A sheet that has become empty while the dialog is open: 打印 refuses with its box, and the page of
// a cell is not found.
TEST_F(ChosenPagesTest, ASheetWithNoPagesLeftIsRefused) {
  qor::Frm_print_both dialog;
  dialog.Load();
  // Cleared only after Load, because ShowPrintChosenPages would not open the dialog for an empty
  // sheet.
  sheet->UsedRange().Clear();
  // Setting a button's Value to true clicks it, as in classic VB.
  dialog.Command1[0].Value = true;
  EXPECT_TRUE(jobs.empty());
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt, "填写页码范围或份数必须大于或等于1的数字)");
  EXPECT_EQ(driver.MessageBoxes()[0].request.title, "Morvel工具箱");
  EXPECT_EQ(driver.MessageBoxes()[0].request.buttons, forms::vbOKOnly);
  dialog.Unload();

  const xl::Range cell = sheet->Cells(2, 1);
  EXPECT_EQ(qor::GetCellPageNumber(sheet, &cell), -1);
  ASSERT_FALSE(driver.TimedBoxes().empty());
  EXPECT_EQ(driver.TimedBoxes().back(), (forms::TimedBoxRequest{"工作表没有数据", "Morvel工具箱", 0, 2000}));
}

TEST_F(ChosenPagesTest, PageOrderDecidesTheNumberOfACell) {
  // F1 widens the used area past the column break, which makes two columns of five pages. E2 lies
  // in the second column and second row of pages: counted down first it is 5 + 2 = 7, counted
  // across first 2 + 2 = 4.
  sheet->Cells(1, 6).SetValue(vb::Variant(std::string("right")));
  sheet->PageSetup().AddColumnBreak(5);
  const xl::Range cell = sheet->Cells(2, 5);
  sheet->PageSetup().SetOrder(xl::xlDownThenOver);
  EXPECT_EQ(qor::GetCellPageNumber(sheet, &cell), 7);
  sheet->PageSetup().SetOrder(2);
  EXPECT_EQ(qor::GetCellPageNumber(sheet, &cell), 4);
}

TEST_F(ChosenPagesTest, PreviewIsSpooledAndTheCopyRemoved) {
  // Nothing is stored in this test, so the default marking colour, 5296274, applies.
  sheet->Cells(1, 1).Interior().SetColor(5296274);
  Run("tick Check3(0); click Command1(2)");
  ASSERT_FALSE(jobs.empty());
  EXPECT_EQ(jobs.front().substr(0, 7), "preview");
  EXPECT_EQ(SheetNames(), names);
  EXPECT_EQ(sheet->Cells(1, 1).Text(), "page1");
}

TEST_F(ChosenPagesTest, AnEmptySheetOpensNoDialog) {
  xl::Worksheet& empty = book->AddWorksheet();
  empty.Activate();
  // No script is queued: the call has to return without showing the dialog.
  qor::ShowPrintChosenPages();
  EXPECT_EQ(driver.TimedBoxes().back(), (forms::TimedBoxRequest{"未发现可以打印的内容", "Morvel工具箱", 0, 2500}));
  EXPECT_TRUE(jobs.empty());
}

}  // namespace

namespace {

TEST_F(ChosenPagesTest, TheMarkingColourIsPickedFromACell) {
  sheet->Cells(3, 1).Interior().SetColor(255);
  host.SetInputBoxHook([](const xl::InputBoxRequest& request) {
    EXPECT_EQ(request.prompt, "选择单元格");
    return std::optional<std::string>("A3");
  });
  Run("tick Check3(0); click Command2; click Command1(1)");
  EXPECT_EQ(Stored("BackColor"), "255");
  EXPECT_EQ(Stored("checkvalue"), "10");
}

TEST_F(ChosenPagesTest, NoPrinterStopsBeforeTheDialog) {
  std::ofstream(sys::MachineFolder() / "printers.txt") << "";
  xl::Application fresh;
  qor::State().HostApplication = &fresh;
  fresh.Workbooks().Add();
  qor::ShowPrintChosenPages();
  // Restored before the first ASSERT, which could leave the test early while State still pointed
  // at the local application.
  qor::State().HostApplication = &host;
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt, "不能运行打印程序\r\n你的系统没有安装打印机");
  // The new workbook is empty, yet the box for nothing to print is absent: the printer is checked
  // first.
  EXPECT_TRUE(driver.TimedBoxes().empty());
}

}  // namespace

namespace {

TEST_F(ChosenPagesTest, AnEmptyRangeIsMarkedRedOnlyInForwardOrderUntilTyped) {
  qor::Frm_print_both dialog;
  dialog.Load();
  dialog.Check2[4].Value = forms::vbChecked;
  const long normal = dialog.Text1.BackColor();
  // Reverse order comes first, while the box still has its normal colour; the same click in
  // forward order then turns it red.
  dialog.Check1.Value = forms::vbChecked;
  dialog.Command1[0].Value = true;
  EXPECT_EQ(dialog.Text1.BackColor(), normal);
  dialog.Check1.Value = forms::vbUnchecked;
  dialog.Command1[0].Value = true;
  EXPECT_EQ(dialog.Text1.BackColor(), 255);
  dialog.Text1.Text = "2";
  EXPECT_EQ(dialog.Text1.BackColor(), dialog.Text2.BackColor());
  EXPECT_TRUE(jobs.empty());
  dialog.Unload();
}

}  // namespace
