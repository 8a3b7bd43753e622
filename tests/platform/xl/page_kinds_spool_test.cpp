// A spooled job of three pages with its own first page and odd and even pages: each page prints the
// header and footer of its kind.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/xl/pages/fixed_format.h"
#include "platform/print/spool.h"
#include "platform/xl/model/page_setup.h"
#include "tests/platform/xl/model_fixture.h"

namespace xl {
namespace {

// Fills column A, prints the sheet through PrintOut and checks the outcome by one of two routes.
// Header and footer tests read the job's text file from the temporary machine's spool folder; the
// page range test collects jobs through a print observer instead.
class PageKindsSpoolTest : public xltest::HostTest {
 protected:
  // A4 portrait with the normal margins: 54 standard rows a page, so 150 rows make three pages.
  void ThreePages() {
    for (long r = 1; r <= 150; ++r) Sheet().Store().SetValue(r, 1, "行" + std::to_string(r));
  }
  // The text of the first job printed.
  std::string Spooled() {
    PrintOut(Sheet());
    // The job name is fixed, so this must follow the test's first print; a second call would read
    // the first job again.
    std::ifstream job(machine.Machine() / "spool" / "000001.txt");
    std::stringstream text;
    text << job.rdbuf();
    return text.str();
  }
};

TEST_F(PageKindsSpoolTest, FirstEvenAndOddPagesPrintTheirOwnHeadersAndFooters) {
  ThreePages();
  PageSetup& p = Sheet().PageSetup();
  p.SetDifferentFirstPageHeaderFooter(true);
  p.SetOddAndEvenPagesHeaderFooter(true);
  p.FirstPage().header.center = "首页";
  p.FirstPage().footer.right = "首 &P";
  p.EvenPage().header.left = "偶数页";
  p.EvenPage().footer.center = "偶 &P/&N";
  p.OddPage().header.right = "奇数页";
  p.OddPage().footer.left = "奇 &P/&N";
  const std::string text = Spooled();
  // Tabs separate the left, centre and right texts, so an empty field still holds its place. The
  // last page stops at row 150, after 42 rows.
  EXPECT_NE(text.find("pages\t3\n"
                      "page\t1\trows\t1:54\tcolumns\tA:A\theader\t\t首页\t\tfooter\t\t\t首 1\n"
                      "page\t2\trows\t55:108\tcolumns\tA:A\theader\t偶数页\t\t\tfooter\t\t偶 2/3\t\n"
                      "page\t3\trows\t109:150\tcolumns\tA:A\theader\t\t\t奇数页\tfooter\t奇 3/3\t\t\n"),
            std::string::npos)
      << text;
}

TEST_F(PageKindsSpoolTest, WithoutTheSwitchesEveryPagePrintsTheOddPagesTexts) {
  ThreePages();
  PageSetup& p = Sheet().PageSetup();
  p.FirstPage().header.center = "首页";
  p.EvenPage().header.center = "偶数页";
  p.OddPage().header.center = "每页";
  const std::string text = Spooled();
  for (int page = 1; page <= 3; ++page)
    EXPECT_NE(text.find("page\t" + std::to_string(page) + "\trows"), std::string::npos) << text;
  // The first and even texts are set but their switches are not, so neither may reach the job.
  EXPECT_EQ(text.find("首页"), std::string::npos) << text;
  EXPECT_EQ(text.find("偶数页"), std::string::npos) << text;
  std::size_t each = 0;
  for (std::size_t at = text.find("header\t\t每页\t"); at != std::string::npos;
       at = text.find("header\t\t每页\t", at + 1))
    ++each;
  EXPECT_EQ(each, 3u) << text;
}

TEST_F(PageKindsSpoolTest, FromAndToPrintThosePagesOnlyInTheCopiesAsked) {
  ThreePages();
  std::vector<std::string> jobs;
  print::SetPrintObserver([&jobs](int, const print::PrintJob& job) {
    std::string line = std::to_string(job.pages) + "x" + std::to_string(job.copies);
    // The number starts after the five characters of "page" and its tab and runs to the next tab:
    // "page\t2\trows" gives "2".
    for (const std::string& page : job.pageLines) line += " " + page.substr(5, page.find('\t', 5) - 5);
    jobs.push_back(line);
  });
  // From 0 starts at page 1 and to 99 stops at page 3. The ranges 1 to 0, 4 to 9 and 3 to 2 hold
  // no page and yield no job, so seven calls leave four entries.
  const struct {
    long from, to, copies;
  } calls[] = {{2, 3, 2}, {3, 3, 1}, {0, 1, 1}, {2, 99, 1}, {1, 0, 1}, {4, 9, 1}, {3, 2, 1}};
  for (const auto& c : calls) PrintOut(Sheet(), c.from, c.to, c.copies);
  // The observer holds a reference to the local jobs, so it must be replaced before the test
  // returns.
  print::SetPrintObserver({});
  EXPECT_EQ(jobs, (std::vector<std::string>{"2x2 2 3", "1x1 3", "1x1 1", "2x1 2 3"}));
}

}  // namespace
}  // namespace xl
