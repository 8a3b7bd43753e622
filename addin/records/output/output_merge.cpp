#include "addin/records/output/output_merge.h"

namespace qor {
namespace {

OutputMerges& Merges() {
  static OutputMerges merges;
  return merges;
}

}  // namespace

void SetOutputMerges(const OutputMerges& merges) { Merges() = merges; }

void MergeWorkbookReports(const OutputRun& run) {
  if (Merges().workbooks) Merges().workbooks(run);
}

void MergeWordReports(const OutputRun& run, const std::string& templateExtension) {
  if (Merges().documents) Merges().documents(run, templateExtension);
}

}  // namespace qor
