// The merge of a run's group files into the first group's file. The merge itself comes with its own
// routines; until they are handed over (SetOutputMerges) the group files stay as they were written.
#pragma once

#include "addin/records/output/output_run.h"

namespace qor {

struct OutputMerges {
  void (*workbooks)(const OutputRun& run) = nullptr;
  void (*documents)(const OutputRun& run, const std::string& templateExtension) = nullptr;
};
void SetOutputMerges(const OutputMerges& merges);

void MergeWorkbookReports(const OutputRun& run);
void MergeWordReports(const OutputRun& run, const std::string& templateExtension);

}  // namespace qor
