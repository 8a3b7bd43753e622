/*
 * Opens the help file beside the program in the help viewer, and falls back on the system's opener
 * when the viewer does not start.
 */
#include "setup/help.h"

#include "common/data_paths.h"
#include "common/file_helpers.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "platform/system/shell.h"

namespace qor::setup {
namespace {

// The help viewer for compiled help files, in place of hh.exe.
constexpr const char* kHelpViewer = "xchm";

}  // namespace

void OpenSetupHelp() {
  const std::string file = ProgramFolder() + "help.chm";
  if (!FileExists(file)) {
    forms::MsgBox("help.chm不存在，请保证文件完整", forms::vbOKOnly | forms::vbQuestion, "Morvel工具箱");
    return;
  }
  // A result other than 0 means the viewer runs; for ShellExecute, values up to 32 are errors.
  if (sys::RunProgram({kHelpViewer, file}, sys::WindowStyle::MaximizedFocus) != 0) return;
  if (sys::ShellExecute("Open", file, sys::WindowStyle::MaximizedFocus) <= 32)
    forms::MsgBox("无法打开帮助文件！", forms::vbOKOnly);
}

}  // namespace qor::setup
