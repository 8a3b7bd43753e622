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
// Nothing is copied, saved or deleted when that workbook cannot be opened from the output folder
// (run.unmerged then); a group file goes only once the merged file holding it is saved.
void MergeWorkbookReports(OutputRun& run);
// The documents: each further group's document inserted at the end of the first group's, after a
// page break. The merged document stays open in the word processor unless it was exported.
void MergeWordReports(OutputRun& run, word::Application& application, const std::string& templateExtension);

}  // namespace qor
