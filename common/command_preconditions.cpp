#include "common/command_preconditions.h"

#include "common/version_stamp.h"
#include "platform/forms/msgbox.h"
#include "platform/xl/model/application.h"

namespace qor {
namespace {

constexpr const char* kProductTitle = "Morvel工具箱";

}  // namespace

bool CheckCommandPreconditions(const xl::Application* host, const std::function<void()>& showContactWindow) {
  try {
    if (host == nullptr) return false;
    if (host->ActiveWorkbook() == nullptr) {
      forms::MsgBox("请先打开一个工作簿，再执行本命令", forms::vbOKOnly, kProductTitle);
      return false;
    }
    if (!CheckVersionStamp()) {
      if (showContactWindow) showContactWindow();
      return false;
    }
    // While a cell is edited the host refuses the format painter, and the add-in its commands.
    if (host->EditMode()) {
      forms::MsgBox("请先退出单元格编辑状态，再执行本命令", forms::vbOKOnly, kProductTitle);
      return false;
    }
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace qor
