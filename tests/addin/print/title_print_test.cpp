// Printing a sheet with its top and bottom title rows through the dialog "标题打印": the bands of
// data rows each printout shows (read from the temporary copy while it is printed), the footers
// that continue the page numbers, the picks and their refusals, the page-by-page preview and what
// a run leaves behind when it ends, is cancelled or cannot copy the sheet.
#include "addin/print/frm_print_title.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "addin/print/title_row_print_run.h"
#include "platform/forms/constants.h"
#include "platform/print/spool.h"
#include "platform/system/machine.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/form_controls.h"
#include "platform/xl/model/page_setup.h"
#include "platform/xl/model/shape.h"
#include "platform/xl/model/window.h"
#include "platform/xl/pages/fixed_format.h"
#include "platform/xl/pages/pagination.h"
#include "tests/addin/print/print_fixture.h"

namespace {

// One spooled job: its kind, its page count, the rows the printed sheet showed and the footer of
// its first page (left|centre|right).
struct Job {
  std::string kind;
  long pages = 0;
  std::string rows;
  std::string footer;
  bool operator==(const Job&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Job& j) {
  return out << j.kind << " " << j.pages << " " << j.rows << " [" << j.footer << "]";
}

// The visible rows of a sheet up to its last used row, as "1:2,19:36".
std::string VisibleRows(const xl::Worksheet& sheet, long last) {
  std::string text;
  for (long r = 1; r <= last; ++r) {
    if (sheet.IsRowHidden(r)) continue;
    long end = r;
    while (end < last && !sheet.IsRowHidden(end + 1)) ++end;
    text += (text.empty() ? "" : ",") + std::to_string(r) + ":" + std::to_string(end);
    r = end;
  }
  return text;
}

// The left, centre and right footer fields of a page line.
std::string FooterOf(const std::string& pageLine) {
  const std::size_t at = pageLine.find("\tfooter\t");
  if (at == std::string::npos) return "?";
  std::string footer = pageLine.substr(at + 8);
  for (char& ch : footer)
    if (ch == '\t') ch = '|';
  return footer;
}

class TitlePrintTest : public qortest::PrintTest {
 protected:
  TitlePrintTest() {
    sheet = book->Worksheets().front().get();
    print::SetPrintObserver([this](int, const print::PrintJob& job) {
      const xl::Worksheet* printed = host.ActiveWorksheet();
      jobs.push_back({job.kind, job.pages, printed ? VisibleRows(*printed, lastRow) : "?",
                      job.pageLines.empty() ? "?" : FooterOf(job.pageLines.front())});
    });
    host.SetInputBoxHook([this](const xl::InputBoxRequest& request) -> std::optional<std::string> {
      asked.push_back(request);
      if (dialog != nullptr) seen.push_back(Snapshot());
      if (answers.empty()) return std::nullopt;
      std::optional<std::string> answer = answers.front();
      answers.pop_front();
      return answer;
    });
  }
  ~TitlePrintTest() override { print::SetPrintObserver({}); }

  // Rows 1 to last with a value in column `column`, 36 points high: twenty rows fill a page.
  void Fill(long last, int column = 1) {
    lastRow = last;
    for (long r = 1; r <= last; ++r) sheet->Cells(r, column).SetValue(vb::Variant("行" + std::to_string(r)));
    sheet->Rows("1:" + std::to_string(last)).SetRowHeight(36);
  }
  // The dialog shown modally with the actions queued, the range boxes answered in turn.
  void Show(const std::string& actions, std::vector<std::optional<std::string>> picks) {
    answers.assign(picks.begin(), picks.end());
    std::string error;
    ASSERT_TRUE(driver.Queue("form Frm_print_title " + actions, &error)) << error;
    qor::Frm_print_title form;
    dialog = &form;
    form.Show(forms::vbModal);
    dialog = nullptr;
    EXPECT_TRUE(driver.TakeFailures().empty()) << actions;
    EXPECT_FALSE(driver.HasQueued()) << actions;
  }
  // The dialog's boxes and run buttons when a range box is asked for.
  std::string Snapshot() const {
    return dialog->Text2[0].Text() + "|" + dialog->Text2[3].Text() + "|" +
           (dialog->Command1[1].Enabled() && dialog->Command1[2].Enabled() ? "on" : "off");
  }
  std::vector<std::string> SheetNames() const {
    std::vector<std::string> names;
    for (const auto& s : book->Sheets()) names.push_back(s->Name());
    return names;
  }
  // What every run leaves: the source sheet alone and active, the host's switches on.
  void ExpectCleanEnd() {
    EXPECT_EQ(SheetNames(), std::vector<std::string>{"Sheet1"});
    EXPECT_EQ(host.ActiveWorksheet(), sheet);
    EXPECT_TRUE(host.DisplayAlerts());
    EXPECT_TRUE(host.ScreenUpdating());
    EXPECT_TRUE(host.EnableEvents());
    EXPECT_FALSE(qor::State().EventsSuspended);
    ASSERT_FALSE(driver.Lines().empty());
    EXPECT_EQ(driver.Lines().back(), "form Frm_print_title closed");
  }

  xl::Worksheet* sheet = nullptr;
  long lastRow = 0;
  std::vector<Job> jobs;
  std::deque<std::optional<std::string>> answers;
  std::vector<xl::InputBoxRequest> asked;
  std::vector<std::string> seen;
  qor::Frm_print_title* dialog = nullptr;
};

Job Sheet(const char* rows) { return {"sheet", 1, rows, "||"}; }

TEST_F(TitlePrintTest, EachPrintoutShowsBothTitleBlocksAndOneBandOfData) {
  Fill(62);
  sheet->Rows("30:31").SetHidden(true);
  ASSERT_EQ(xl::HPageBreaks(*sheet).front().at, 21);
  Show("click Text2(0); click Text2(3); click Command1(2)", {"$1:$2", "$61:$62"});

  // Sixteen 36-point data rows fill the 720 points of the first page beside the four title rows
  // exactly, and stay on it; the rows hidden on the sheet never print.
  EXPECT_EQ(jobs, (std::vector<Job>{Sheet("1:18,61:62"), Sheet("1:2,19:29,32:36,61:62"), Sheet("1:2,37:52,61:62"),
                                    Sheet("1:2,53:62")}));
  ExpectCleanEnd();
  EXPECT_EQ(VisibleRows(*sheet, 62), "1:29,32:62");
  for (long r : {1L, 30L, 62L}) EXPECT_EQ(sheet->Cells(r, 1).Text(), "行" + std::to_string(r));
  // The view and the page order set at opening stay.
  EXPECT_EQ(sheet->PageSetup().Order(), xl::xlOverThenDown);
  EXPECT_EQ(host.ActiveWindow().View(), xl::xlPageBreakPreview);
}

// Rows below the bottom title rows print on no printout: each printout is one page of its titles and
// its band, and the footers count those pages.
TEST_F(TitlePrintTest, RowsBelowTheBottomTitlesPrintOnNoPrintout) {
  Fill(100);
  Show("choose Combo1 中; choose Combo2 第1页，共？页; click Text2(0); click Text2(3); click Command1(2)",
       {"$1:$2", "$61:$62"});
  const std::vector<Job> expected = {{"sheet", 1, "1:18,61:62", "|第 1 页，共 4 页|"},
                                     {"sheet", 1, "1:2,19:34,61:62", "|第 2 页，共 4 页|"},
                                     {"sheet", 1, "1:2,35:50,61:62", "|第 3 页，共 4 页|"},
                                     {"sheet", 1, "1:2,51:62", "|第 4 页，共 4 页|"}};
  EXPECT_EQ(jobs, expected);
  ExpectCleanEnd();
  EXPECT_EQ(VisibleRows(*sheet, 100), "1:100");
}

// The footer's total is the number of printouts the run makes, also where a hidden row makes the
// sheet's own page estimate fall short of it.
TEST_F(TitlePrintTest, TheFooterTotalIsTheNumberOfPrintouts) {
  lastRow = 130;
  for (long r = 1; r <= lastRow; ++r) sheet->Cells(r, 1).SetValue(vb::Variant("行" + std::to_string(r)));
  sheet->Rows("40:40").SetHidden(true);
  Show("choose Combo1 中; choose Combo2 第1页，共？页; click Text2(0); click Text2(3); click Command1(2)",
       {"$1:$1", "$130:$130"});
  ASSERT_GE(jobs.size(), 2u);
  const std::string total = std::to_string(jobs.size());
  for (std::size_t k = 0; k < jobs.size(); ++k)
    EXPECT_EQ(jobs[k].footer, "|第 " + std::to_string(k + 1) + " 页，共 " + total + " 页|") << k;
  ExpectCleanEnd();
}

TEST_F(TitlePrintTest, TheFooterContinuesThePageNumbersOfThePrintoutsBefore) {
  struct Case {
    long ordinal;
    int place;
    bool withTotal;
    int order;
    std::string footer;  // left|centre|right
  };
  const Case cases[] = {
      {3, 2, true, xl::xlOverThenDown, "|第 &P+4 页，共 6 页|"},
      {3, 3, false, xl::xlDownThenOver, "||第 &P+6 页"},
      {1, 1, false, xl::xlOverThenDown, "第 &P+0 页||"},
      {2, 0, true, xl::xlOverThenDown, "||"},
  };
  for (const Case& c : cases) {
    xl::PageSetup& setup = sheet->PageSetup();
    setup.SetLeftFooter("旧");
    setup.SetCenterFooter("旧");
    setup.SetRightFooter("旧");
    setup.SetOrder(c.order);
    qor::TitleRowSettings settings;
    settings.footerPlace = c.place;
    settings.footerWithTotal = c.withTotal;
    long total = 0;
    qor::WritePageFooter(*sheet, qor::PageGrid{3, 2}, c.ordinal, settings, total);
    EXPECT_EQ(setup.LeftFooter() + "|" + setup.CenterFooter() + "|" + setup.RightFooter(), c.footer) << c.ordinal;
    EXPECT_EQ(total, 6);
  }
  // Without a grid the footers stay as they are.
  long total = 9;
  sheet->PageSetup().SetLeftFooter("旧");
  qor::WritePageFooter(*sheet, std::nullopt, 2, {}, total);
  EXPECT_EQ(sheet->PageSetup().LeftFooter(), "旧");
  EXPECT_EQ(total, 9);

  sheet->PageSetup().SetCenterFooter("第 &P+4 页，共 6 页");
  sheet->Cells(1, 1).SetValue(vb::Variant(std::string("x")));
  xl::PrintOut(*sheet);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].footer, "旧|第 5 页，共 6 页|");
}

// A sheet two pages wide: each printout is two pages, and the footer of every page, as the spool
// describes the jobs, numbers it within the whole run and counts all the run's pages.
TEST_F(TitlePrintTest, OnASheetTwoPagesWideEveryFooterCountsThePagesOfTheRun) {
  Fill(62);
  for (long r = 1; r <= 62; ++r) sheet->Cells(r, 14).SetValue(vb::Variant("右" + std::to_string(r)));
  ASSERT_EQ(xl::VPageBreaks(*sheet).size(), 1u);
  Show("choose Combo1 右; choose Combo2 第1页，共？页; click Text2(0); click Text2(3); click Command1(2)",
       {"$1:$2", "$61:$62"});
  std::vector<std::filesystem::path> descriptions;
  for (const auto& entry : std::filesystem::directory_iterator(sys::MachineFolder() / "spool"))
    if (entry.path().extension() == ".txt") descriptions.push_back(entry.path());
  std::sort(descriptions.begin(), descriptions.end());
  std::vector<std::string> footers;
  for (const std::filesystem::path& file : descriptions) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
      if (line.find("\tfooter\t") != std::string::npos) footers.push_back(FooterOf(line));
  }
  EXPECT_EQ(descriptions.size(), 4u);
  std::vector<std::string> expected;
  for (int page = 1; page <= 8; ++page) expected.push_back("||第 " + std::to_string(page) + " 页，共 8 页");
  EXPECT_EQ(footers, expected);
  ExpectCleanEnd();
}

TEST_F(TitlePrintTest, PicksTakeRowsFromRowOneAndRefuseSeveralAreas) {
  Fill(62);
  Show("click Text2(0); click Text2(0); click Text2(0); click Text2(3); click Text2(3); click Text2(3); "
       "click Text2(0)",
       {"A1:C3", "$2:$2", "A1:A2,C5", "A10:B11,D12", "$61:$62", "A10:B11,D12", std::nullopt});
  ASSERT_EQ(asked.size(), 7u);
  EXPECT_EQ(asked[0].prompt, "选择顶端标题行，如$1:$1或者$1:$2等");
  EXPECT_EQ(asked[0].title, "选择顶端标题");
  EXPECT_EQ(asked[0].defaultText, "$A$1");
  EXPECT_EQ(asked[0].type, 8);
  EXPECT_EQ(asked[3].prompt, "选择底端标题行，如$1:$1或者$1:$2等");
  EXPECT_EQ(asked[3].title, "选择底端标题");
  // The state after each pick, seen when the next range box comes.
  EXPECT_EQ(seen, (std::vector<std::string>{"||off", "$1:$3||off", "$1:$3||off", "$1:$3||off",
                                            "$1:$3|Sheet1!$A$10:$B$11,$D$12|off", "$1:$3|$61:$62|on",
                                            "$1:$3|Sheet1!$A$10:$B$11,$D$12|on"}));
  EXPECT_EQ(driver.TimedBoxes(), (std::vector<forms::TimedBoxRequest>{
                                     {"顶端标题行须从第一行开始", "提示", forms::vbOKOnly, 2000},
                                     {"请只选择一个区域", "提示", forms::vbOKOnly, 2000},
                                     {"请只选择一个区域", "提示", forms::vbOKOnly, 2000},
                                     {"请只选择一个区域", "提示", forms::vbOKOnly, 2000}}));
  EXPECT_TRUE(jobs.empty());
}

TEST_F(TitlePrintTest, NoPageBreakOrAPictureSelectedLeavesTheRunButtonsOff) {
  Fill(5);
  auto picture = std::make_shared<xl::Shape>();
  picture->name = "图片 1";
  picture->width = picture->height = 20;
  sheet->Shapes().push_back(picture);
  ASSERT_TRUE(xl::SelectShape(*sheet, "图片 1"));
  Show("click Text2(0); click Text2(3)", {});
  EXPECT_TRUE(asked.empty()) << "a picture offers no address";

  sheet->Range("A1").Select();
  Show("click Text2(0); click Text2(3); click Text2(0)", {"$1:$1", "$5:$5", std::nullopt});
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[2], "$1:$1|$5:$5|off");
}

TEST_F(TitlePrintTest, APreviewAsksAfterEachPageAndCanJumpToTheLast) {
  Fill(92);  // data 3 to 90: six printouts
  driver.QueueAnswer(forms::vbNo);
  driver.QueueAnswer(forms::vbNo);
  driver.QueueAnswer(forms::vbYes);
  Show("choose Combo1 中; click Text2(0); click Text2(3); click Command1(1)", {"$1:$2", "$91:$92"});
  auto preview = [](const char* rows, const char* page) { return Job{"preview", 1, rows, std::string("|") + page + "|"}; };
  EXPECT_EQ(jobs, (std::vector<Job>{preview("1:18,91:92", "第 1 页"), preview("1:2,19:34,91:92", "第 2 页"),
                                    preview("1:2,35:50,91:92", "第 3 页"), preview("1:2,83:92", "第 6 页")}));
  ASSERT_EQ(driver.MessageBoxes().size(), 3u);
  const forms::MsgBoxRequest& asked = driver.MessageBoxes()[0].request;
  EXPECT_EQ(asked.prompt,
            "是否继续直接跳到预览最后一页？\r   选择 是 直接预览最后一页。 \r   选择 否 继续预览下一页\r"
            "   选择 取消 返回到原表继续编辑");
  EXPECT_EQ(asked.title, "提示");
  EXPECT_EQ(asked.buttons, forms::vbYesNoCancel + forms::vbQuestion);
  ExpectCleanEnd();

  jobs.clear();
  driver.QueueAnswer(forms::vbCancel);
  Show("click Text2(0); click Text2(3); click Command1(1)", {"$1:$2", "$91:$92"});
  EXPECT_EQ(jobs.size(), 1u);
  ExpectCleanEnd();
  EXPECT_EQ(VisibleRows(*sheet, 92), "1:92");
}

TEST_F(TitlePrintTest, ARunThatCannotGoOnAsPlannedLosesNothing) {
  // The first cell of the copy lies outside the printed area: said, and printed without new footers.
  Fill(62, 8);
  for (int c = 1; c <= 7; ++c) sheet->Columns(c).SetColumnWidth(30);
  sheet->PageSetup().SetCenterFooter("原页脚");
  Show("choose Combo1 中; click Text2(0); click Text2(3); click Command1(2)", {"$1:$2", "$61:$62"});
  ASSERT_FALSE(driver.MessageBoxes().empty());
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt, "你选择的单元格不在打印区");
  EXPECT_EQ(driver.MessageBoxes()[0].request.title, "Morvel工具箱");
  ASSERT_EQ(jobs.size(), 4u);
  for (const Job& j : jobs) EXPECT_EQ(j.footer, "|原页脚|");
  ExpectCleanEnd();

  // A bottom pick of two areas after a good top pick enables the run, which then refuses.
  jobs.clear();
  Show("click Text2(3); click Text2(0); click Command1(2)", {"A10:B11,D12", "$1:$2"});
  EXPECT_EQ(driver.MessageBoxes().back().request.prompt, "请正确、完整填写所需的信息。");
  EXPECT_EQ(driver.MessageBoxes().back().request.title, "设置提示");
  EXPECT_TRUE(jobs.empty());
  ExpectCleanEnd();

  // A workbook whose structure is protected takes no copy: nothing hidden, printed or deleted.
  book->SetProtectStructure(true);
  Show("click Text2(0); click Text2(3); click Command1(2)", {"$1:$2", "$61:$62"});
  EXPECT_TRUE(jobs.empty());
  EXPECT_EQ(VisibleRows(*sheet, 62), "1:62");
  ExpectCleanEnd();
}

TEST_F(TitlePrintTest, ARefusedPrinterCheckShowsNoDialog) {
  std::ofstream(sys::MachineFolder() / "printers.txt") << "";
  EXPECT_FALSE(qor::ShowPrintTitle());
  for (const std::string& line : driver.Lines()) EXPECT_EQ(line.find("Frm_print_title"), std::string::npos);
}

}  // namespace
