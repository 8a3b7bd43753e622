// The merge of a run's group files into the first group's file, which is then saved, printed and
// exported to PDF once for the whole run. Runs after the last group's file was written and closed.
#pragma once

#include <string>

#include "addin/records/output/output_run.h"

namespace word {
class Application;
}

namespace qor {

// The workbooks: the sheet of each further group copied to the end of the first group's workbook.
void MergeWorkbookReports(const OutputRun& run);
// The documents: each further group's document inserted at the end of the first group's, after a
// page break. The merged document stays open in the word processor unless it was exported.
void MergeWordReports(const OutputRun& run, word::Application& application, const std::string& templateExtension);

}  // namespace qor
