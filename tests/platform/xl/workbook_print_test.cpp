// Printing a whole workbook: the visible sheets in tab order, chart sheets among them; hidden and
// very hidden sheets are not printed; the pages of every print drawn where no one else can leave a link.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/print/spool.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/pages/fixed_format.h"
#include "tests/platform/xl/model_fixture.h"
#include "tests/support/planted_links.h"

namespace xl {
namespace {

namespace fs = std::filesystem;

class WorkbookPrintTest : public xltest::HostTest {
 protected:
  WorkbookPrintTest() {
    print::SetPrintObserver([this](int, const print::PrintJob& job) { jobs.push_back(job); });
  }
  ~WorkbookPrintTest() override { print::SetPrintObserver({}); }
  // The text of the first job's pages, as pdftotext reads it.
  std::string PrintedText() {
    const auto pdf = machine.Machine() / "spool" / "000001.pdf", text = machine.Root() / "job.txt";
    const std::string command = "pdftotext '" + pdf.string() + "' '" + text.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(text);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<print::PrintJob> jobs;
};

TEST_F(WorkbookPrintTest, VisibleSheetsAndChartSheetsPrintInTabOrder) {
  Sheet().Range("A1").SetValue(vb::Variant(std::string("看得见的表")));
  Worksheet& hidden = wb->AddWorksheet(nullptr, &Sheet());
  hidden.Range("A1").SetValue(vb::Variant(std::string("藏起来的表")));
  hidden.SetVisible(xlSheetHidden);
  ChartSheet& chart = wb->AddChartSheet(nullptr, &hidden);
  Worksheet& veryHidden = wb->AddWorksheet(nullptr, &chart);
  veryHidden.Range("A1").SetValue(vb::Variant(std::string("深藏的表")));
  veryHidden.SetVisible(xlSheetVeryHidden);
  Worksheet& last = wb->AddWorksheet(nullptr, &veryHidden);
  last.Range("A1").SetValue(vb::Variant(std::string("最后的表")));

  PrintOut(*wb);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].kind, "workbook");
  EXPECT_EQ(jobs[0].what, wb->Sheets().front()->Name() + "," + chart.Name() + "," + last.Name());
  EXPECT_EQ(jobs[0].pages, 3);
  ASSERT_EQ(jobs[0].pageLines.size(), 3u);
  EXPECT_EQ(jobs[0].pageLines[1], "chart " + chart.Name());
  const std::string text = PrintedText();
  for (const std::string& shown : {std::string("看得见的表"), chart.Name(), std::string("最后的表")})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
  for (const char* left : {"藏起来的表", "深藏的表"}) EXPECT_EQ(text.find(left), std::string::npos) << left;
}

// Every road that draws a job's pages draws them in a folder of its own: links another user left in
// the temporary folder at the names the pages once took are never written through, and each job
// still prints.
TEST_F(WorkbookPrintTest, PagesAreNeverDrawnThroughLinksInTheTemporaryFolder) {
  Worksheet& sheet = Sheet();
  sheet.Range("A1").SetValue(vb::Variant(std::string("表中的字")));
  ChartSheet& chart = wb->AddChartSheet(nullptr, &sheet);
  const std::pair<const char*, std::function<void()>> roads[] = {
      {"workbook", [&] { PrintOut(*wb); }},
      {"chart", [&] { PrintOut(chart); }},
      {"sheet", [&] { PrintOut(sheet); }},
      {"pages from to", [&] { PrintOut(sheet, 1, 1, 1); }},
  };
  int road = 0;
  for (const auto& [name, print] : roads) {
    SCOPED_TRACE(name);
    qortest::PlantedLinks links(machine.Root() / ("links" + std::to_string(++road)));
    links.Plant({qortest::PlantedLinks::WithPid("qor-print-", ".pdf"),
                 qortest::PlantedLinks::WithPid(".qor-print-", ".pdf.part")});
    print();
    ASSERT_EQ(jobs.size(), static_cast<std::size_t>(road));
    EXPECT_GE(jobs.back().pages, 1);
    EXPECT_TRUE(links.TargetKept());
    for (const auto& entry : fs::directory_iterator(links.Shared())) EXPECT_TRUE(entry.is_symlink()) << entry.path();
  }
}

}  // namespace
}  // namespace xl
