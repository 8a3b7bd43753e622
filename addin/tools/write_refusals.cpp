/*
 * Filters the exceptions caught around a tool's writes down to the first host refusal with one of
 * three known texts, and shows that text on request.
 */
#include "addin/tools/write_refusals.h"

#include "addin/tools/dialog_idioms.h"
#include "common/resume_next.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/range_edit_arrays.h"

namespace qor::tools {

void WriteRefusals::Keep(const std::exception& e) {
  const auto* host = dynamic_cast<const xl::HostError*>(&e);
  if (host == nullptr || !refusal_.empty()) return;
  const std::string text = host->Description();
  // The description must match exactly; after any other host error refusal_ stays empty and
  // telling shows nothing.
  if (text == xl::kProtectedCellText || text == xl::kArrayPartText || text == xl::kMergeCutText) refusal_ = text;
}

void WriteRefusals::Tell() const {
  if (refusal_.empty()) return;
  ResumeNext([this] { Host().ShowMessage(refusal_); });
}

void WriteRefusals::TellWhenNothingWritten() const {
  if (!wrote_) Tell();
}

}  // namespace qor::tools
