/*
 * Turns a file of drawn pages into a numbered job of the spool folder. SpoolPrintJob settles the
 * printer, takes the next number, moves the pages in, writes the description under the same number
 * and then tells the observer. A JobBatch alive on the calling thread is found through a
 * thread-local pointer and joins in from the first job spooled under it.
 */
#include "platform/print/spool.h"

#include <cstdio>
#include <stdexcept>
#include <system_error>

#include "platform/print/printers.h"
#include "platform/system/file_beside.h"
#include "platform/system/files.h"
#include "platform/system/machine.h"

namespace print {
namespace fs = std::filesystem;
namespace {

std::function<void(int, const PrintJob&)>& Observer() {
  static std::function<void(int, const PrintJob&)> observer;
  return observer;
}

std::string JobName(int number, const char* extension) {
  char name[32];
  std::snprintf(name, sizeof name, "%06d.%s", number, extension);
  return name;
}

// The next free job number of the spool folder.
int NextJobNumber(const fs::path& folder) {
  // The highest number in use counts, so gaps are not filled: with 000003.pdf and 000007.txt the
  // next job is 8. A folder that cannot be opened gives 1.
  int last = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string stem = entry.path().stem().string();
    if (stem.size() == 6 && stem.find_first_not_of("0123456789") == std::string::npos)
      last = std::max(last, std::stoi(stem));
  }
  return last + 1;
}

thread_local JobBatch* liveBatch = nullptr;

}  // namespace

// Batches nest: the newest on the thread is the live one, and its end makes the one around it live
// again, so they must end in reverse order.
JobBatch::JobBatch() : outer_(liveBatch) { liveBatch = this; }

JobBatch::~JobBatch() { liveBatch = outer_; }

fs::path SpoolFolder() { return sys::MachineFolder() / "spool"; }

int SpoolPrintJob(PrintJob job, const fs::path& drawnPages) {
  if (job.printer.empty()) {
    const auto printer = DefaultPrinter();
    if (!printer) throw std::runtime_error("没有安装打印机");
    job.printer = printer->name;
  }
  const fs::path folder = SpoolFolder();
  std::error_code ec;
  fs::create_directories(folder, ec);
  // Only the first job of a batch covers the folder, which has been created by then.
  if (liveBatch != nullptr && !liveBatch->covering_) {
    liveBatch->flush_.Cover(folder);
    liveBatch->covering_ = true;
  }
  const int number = NextJobNumber(folder);
  const fs::path pdf = folder / JobName(number, "pdf");
  // On the spool's file system the drawn file is renamed into place; elsewhere it is copied into a
  // new file beside its final name and renamed.
  fs::rename(drawnPages, pdf, ec);
  if (ec) {
    if (!sys::CopyFileBeside(drawnPages, pdf, ec)) throw std::runtime_error("打印作业无法写入：" + ec.message());
    fs::remove(drawnPages, ec);
  }
  std::string text = "printer\t" + job.printer + "\nkind\t" + job.kind + "\nsource\t" + job.source + "\nwhat\t" +
                           job.what + "\ncopies\t" + std::to_string(job.copies) + "\npages\t" +
                           std::to_string(job.pages) + "\n";
  for (const std::string& line : job.pageLines) text += line + "\n";
  if (!sys::WriteFileAtomically(folder / JobName(number, "txt"), text, ec))
    throw std::runtime_error("打印作业无法写入：" + ec.message());
  // job.printer is filled in by now, so the observer gets the name actually used.
  if (Observer()) Observer()(number, job);
  return number;
}

void SetPrintObserver(std::function<void(int, const PrintJob&)> observer) { Observer() = std::move(observer); }

}  // namespace print
