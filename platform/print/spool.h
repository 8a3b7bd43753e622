// Print jobs: a job becomes two files of the spool folder <machine folder>/spool/: NNNNNN.pdf, the
// printed pages, and NNNNNN.txt, what was printed (printer, kind, source, what, copies, pages and a
// line for each page), both written beside their final name and renamed, so that a reader never
// sees half a job.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/system/files.h"

namespace print {

struct PrintJob {
  std::string printer;
  std::string kind;    // "workbook", "sheet", "document", …
  std::string source;  // the file (or name) printed
  std::string what;    // the sheets or parts printed
  int copies = 1;
  long pages = 0;
  // A line for each page, as the printed kind describes its pages (a sheet's rows, columns and
  // header and footer texts); none when the kind has no such description.
  std::vector<std::string> pageLines;
};

std::filesystem::path SpoolFolder();

// Moves the drawn pages into the spool as the next job (the drawn file is gone afterwards) and
// writes its description; the job's number. Raises std::runtime_error when the machine has no printer or the spool cannot be written.
int SpoolPrintJob(PrintJob job, const std::filesystem::path& drawnPages);

// While one lives, the jobs spooled on this thread are not flushed to disk one by one: the spool
// folder's file system is flushed once, when it ends. For a run that prints many small jobs (a
// sheet printed band by band); each job is in the spool, whole, as soon as it is spooled.
class JobBatch {
 public:
  JobBatch();
  ~JobBatch();
  JobBatch(const JobBatch&) = delete;
  JobBatch& operator=(const JobBatch&) = delete;

 private:
  friend int SpoolPrintJob(PrintJob job, const std::filesystem::path& drawnPages);
  JobBatch* outer_;
  bool covering_ = false;
  sys::DeferredFlush flush_;
};

// Called after every spooled job (the host program prints it). An empty function removes it.
void SetPrintObserver(std::function<void(int number, const PrintJob& job)> observer);

}  // namespace print
