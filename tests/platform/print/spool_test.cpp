// Print jobs in the spool folder: the drawn pages moved in, whether they lie on the spool's file
// system or another, numbered in turn with their description, nothing left half-written beside.
#include "platform/print/spool.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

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

}  // namespace
