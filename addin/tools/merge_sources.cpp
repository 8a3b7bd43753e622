/*
 * Opens the source files of a merge one by one and collects the items that were not merged, so
 * that one message at the end names them together.
 */
#include "addin/tools/merge_sources.h"

#include <filesystem>

#include "addin/tools/dialog_idioms.h"
#include "common/resume_next.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/workbook.h"

namespace qor::tools {

xl::Workbook* MergeSources::Open(const std::string& path, const std::string& item) {
  const std::string name = vb::LCase(std::filesystem::path(path).filename().string());
  // Compares file names without their folders, so a workbook open from another folder blocks a
  // file of the same name.
  for (const auto& open : host_.Workbooks().All())
    if (vb::LCase(open->Name()) == name) {
      NotMerged(item);
      return nullptr;
    }
  try {
    return &host_.Workbooks().Open(path);
  } catch (...) {
    NotMerged(item);
    return nullptr;
  }
}

void MergeSources::Close(xl::Workbook* source) {
  // A null from Open can be passed straight in.
  if (source != nullptr) ResumeNext([source] { source->Close(false); });
}

void MergeSources::TellNotMerged() const {
  if (notMerged_.empty()) return;
  forms::MsgBox("以下文件未合并：\n" + vb::Join(notMerged_, "\n"), forms::vbOKOnly, kAppTitle);
}

}  // namespace qor::tools
