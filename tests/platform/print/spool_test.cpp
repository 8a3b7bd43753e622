// Print jobs in the spool folder: the drawn pages moved in, whether they lie on the spool's file
// system or another, numbered in turn with their description, nothing left half-written beside.
#include "platform/print/spool.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/print/page_canvas.h"
#include "platform/print/print_verb.h"
#include "tests/support/command_output.h"
#include "tests/support/open_file.h"
#include "tests/support/planted_links.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(SpoolTest, JobsTakeTheDrawnPagesInTurnFromAnyFolder) {
  qortest::TempMachine machine;
  // The machine's own folder shares the spool's file system; shared memory is another one.
  const fs::path folders[] = {machine.Root(), "/dev/shm"};
  const print::JobBatch batch;
  int expected = 1;
  for (const fs::path& folder : folders) {
    if (!fs::is_directory(folder)) continue;
    const fs::path drawn = folder / ("qor-spool-test-" + std::to_string(expected) + ".pdf");
    std::ofstream(drawn, std::ios::binary) << "pages " << expected;
    print::PrintJob job;
    job.printer = "Printer A", job.kind = "sheet", job.source = "book.xlsx", job.what = "Sheet1", job.pages = 1;
    job.pageLines = {"page\t1"};
    EXPECT_EQ(print::SpoolPrintJob(job, drawn), expected);
    EXPECT_FALSE(fs::exists(drawn)) << drawn;
    char name[16];
    std::snprintf(name, sizeof name, "%06d", expected);
    const fs::path spooled = print::SpoolFolder() / name;
    EXPECT_EQ(Read(spooled.string() + ".pdf"), "pages " + std::to_string(expected));
    EXPECT_EQ(Read(spooled.string() + ".txt"),
              "printer\tPrinter A\nkind\tsheet\nsource\tbook.xlsx\nwhat\tSheet1\ncopies\t1\npages\t1\npage\t1\n");
    ++expected;
  }
  for (const auto& entry : fs::directory_iterator(print::SpoolFolder()))
    EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
}

// The print verb draws a job's pages in a folder of its own: a link left in the temporary folder at
// the name it once used is never written through, for a PDF or a picture alike.
TEST(SpoolTest, ThePrintVerbWritesThroughNoLinkInTheTemporaryFolder) {
  qortest::TempMachine machine;
  const fs::path pdf = machine.Root() / "two.pdf", png = machine.Root() / "one.png";
  {
    const qortest::OpenFile out(pdf);
    print::PageCanvas canvas(out.Fd(), 200, 200);
    canvas.EndPage();
    canvas.EndPage();
    canvas.Finish();
  }
  {
    const qortest::OpenFile out(png);
    print::PageCanvas canvas(out.Fd(), 20, 20, print::PageCanvas::Target::Png);
    canvas.EndPage();
    canvas.Finish();
  }
  // The pages each job spools: the document's two, or the picture on one page.
  const struct {
    fs::path file;
    const char* pagesAndPictures;
  } jobs[] = {{pdf, "2 0\n"}, {png, "1 1\n"}};
  int job = 0;
  for (const auto& [file, pagesAndPictures] : jobs) {
    SCOPED_TRACE(file.string());
    qortest::PlantedLinks links(machine.Root() / ("links" + std::to_string(++job)));
    links.Plant({qortest::PlantedLinks::WithPid("qor-verb-", ".pdf")});
    EXPECT_EQ(print::PrintByVerb(file), 42);
    EXPECT_TRUE(links.TargetKept());
    char name[16];
    std::snprintf(name, sizeof name, "%06d.txt", job);
    EXPECT_NE(Read(print::SpoolFolder() / name).find(file.filename().string()), std::string::npos);
    std::snprintf(name, sizeof name, "%06d.pdf", job);
    const std::string spooled = (print::SpoolFolder() / name).string();
    EXPECT_EQ(qortest::CommandOutput("echo $(pdfinfo '" + spooled + "' | sed -n 's/^Pages: *//p') $(pdfimages -list '" +
                                     spooled + "' | tail -n +3 | wc -l)"),
              pagesAndPictures);
    // Nothing of the job is left behind in the shared folder.
    for (const auto& entry : fs::directory_iterator(links.Shared())) EXPECT_TRUE(entry.is_symlink()) << entry.path();
  }
}

}  // namespace
