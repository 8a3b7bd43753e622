/*
 * Carries out commands that reach beyond the cells: local help, the support page with its update
 * check, the set-up program, the comment manager, protection of the active sheet and installation
 * of the helper add-in. Those that work on the host take it from State() and return quietly when
 * there is none. Missing help is reported to the user, while the update check, sheet protection
 * and helper installation swallow their exceptions, so their callers cannot tell that they failed.
 */
#include "addin/frame/shell_commands.h"

#include <filesystem>

#include "addin/frame/addin_state.h"
#include "addin/frame/command_gate.h"
#include "common/open_in_shell.h"
#include "addin/frame/pending_calls.h"
#include "addin/frame/system_calls.h"
#include "common/web_addresses.h"
#include "common/data_paths.h"
#include "common/file_helpers.h"
#include "common/program_version.h"
#include "common/reachability.h"
#include "common/registry_access.h"
#include "common/settings_file.h"
#include "common/timed_msgbox.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "platform/net/http.h"
#include "platform/system/shell.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace fs = std::filesystem;
namespace {

// The help viewer for compiled help files, in place of hh.exe.
constexpr const char* kHelpViewer = "xchm";
// The line of the update notice that says where the new version is offered.
constexpr const char* kUpdateOfferLine = "Morvel工具箱已发布新版本，可在产品主页和公众号获取";

fs::path InProgramFolder(const char* name) { return fs::path(ProgramFolder()) / name; }

}  // namespace

void OpenLocalHelp() {
  fs::path file = InProgramFolder(kHelpFileName);
  if (!FileExists(file)) {
    forms::MsgBox("help.chm不存在，请保证文件完整", forms::vbOKOnly | forms::vbQuestion, "Morvel工具箱");
    return;
  }
  // A nonzero result means the viewer has started and ends the work here; zero leads on to
  // ShellExecute, which reports failure by a value of 32 or less.
  if (sys::RunProgram({kHelpViewer, file.string()}, sys::WindowStyle::MaximizedFocus) != 0) return;
  // No help viewer: the desktop's opener for the file.
  if (sys::ShellExecute("Open", file.string(), sys::WindowStyle::MaximizedFocus) <= 32)
    forms::MsgBox("无法打开帮助文件！", forms::vbOKOnly);
}

void OpenOnlineSupport() {
  // The check catches its own exceptions, so the support page is still opened after a failed
  // check.
  CheckForNewVersion();
  OpenInShell(WebAddress(web_address::OnlineSupportPage));
}

void CheckForNewVersion() {
  try {
    double current = ProgramVersionNumber();
    if (!IsHostReachable(WebAddress(web_address::ReachabilityHost))) return;
    net::HttpResponse response = ReadProductPage();
    if (!response.ok) return;
    double newest = NewestVersionOnPage(response.text);
    // An equal version ends here too: 2.5 on the page against a current 2.5 shows no notice.
    if (newest <= current) return;
    TimedMsgBox(std::string(kUpdateOfferLine) + "\r\r" + "按提示下载最新版本", "程序更新提醒", 0, 2500);
    ShowContactWindow();
  } catch (...) {
    // The update check never bothers the user with its own failures.
  }
}

void ShowAboutBox() { pending::CallIfSet(pending::System().showAboutWindow); }

bool LaunchSetupCentre(int& requestId) {
  fs::path program = InProgramFolder(kSetupProgramName);
  try {
    // When the program's file is locked, a request of 0 becomes 100, while a request of 7 stays 7.
    // The caller sees the change, since requestId is a reference.
    if (FileExists(program) && IsFileLocked(program.string()) && requestId == 0) requestId = 100;
  } catch (...) {
  }
  try {
    // The number is stored in the registry and in the settings file before the start, which passes
    // no arguments. Each store has its own try, so a failure in one stops neither the other nor
    // the start.
    WriteSettingsRegistryValue(settings_value::QORid, vb::Variant(requestId), REG_DWORD);
  } catch (...) {
  }
  try {
    AccessIniFile("write", InProgramFolder(kSettingsFileName), "QORTools", "QORid", std::to_string(requestId));
  } catch (...) {
  }
  // The set-up program is started as a program, without a command line.
  try {
    return sys::RunProgram({program.string()}, sys::WindowStyle::NormalFocus) != 0;
  } catch (...) {
    return false;
  }
}

void ShowCommentManager() {
  xl::Application* host = State().HostApplication;
  if (host == nullptr || host->ActiveSheet() == nullptr) return;
  xl::Worksheet* sheet = host->ActiveWorksheet();
  if (sheet != nullptr && sheet->ProtectContents()) {
    forms::MsgBox("工作表已保护,本命令不能执行！", forms::vbInformation, "Morvel工具箱");
    return;
  }
  // The active sheet can be of another kind, such as a chart sheet; no window opens then.
  if (host->ActiveSheet()->TypeName() == "Worksheet") pending::ShowCommentManagerWindow();
}

void ProtectSheetColumnB(bool locked) {
  try {
    xl::Application* host = State().HostApplication;
    if (host == nullptr) return;
    xl::Worksheet* sheet = host->ActiveWorksheet();
    if (sheet == nullptr) return;
    // Excel refuses to change Locked on a protected sheet, and the setting takes effect only under
    // protection, so it comes before Protect.
    sheet->Range("B:B").SetLocked(locked);
    xl::ProtectOptions options;
    options.drawingObjects = true;
    options.contents = true;
    options.scenarios = true;
    options.allowFormattingColumns = true;
    // Row formatting goes against the lock: barred when column B is locked, allowed when it is
    // not.
    options.allowFormattingRows = !locked;
    sheet->Protect("", options);
  } catch (...) {
  }
}

namespace {

// Whether the host lists the helper add-in as installed.
bool HostAddinInstalled(xl::Application& host) {
  // An add-in that is listed but not installed does not count; a match of file name or title is
  // enough.
  for (const xl::AddIn& addin : host.AddIns().All())
    if (addin.Installed() && (addin.name == kHelperAddinFileName || addin.title == kHelperAddinName)) return true;
  return false;
}

}  // namespace

void EnsureHelperAddinInstalled() {
  try {
    xl::Application* host = State().HostApplication;
    if (host == nullptr) return;
    fs::path libraryFolder = fs::path(host->Path()) / "library";
    fs::path libraryFile = libraryFolder / kHelperAddinFileName;
    fs::path localFile = InProgramFolder(kHelperAddinFileName);
    if (FileExists(libraryFile)) {
      // A copy already in the library folder is used as it stands, not replaced from the program
      // folder.
      if (!HostAddinInstalled(*host)) host->AddIns().Add(libraryFile).SetInstalled(true);
      return;
    }
    if (!FileExists(localFile)) return;
    // copy_file does not create missing folders, so the library folder is made first.
    fs::create_directories(libraryFolder);
    fs::copy_file(localFile, libraryFile, fs::copy_options::overwrite_existing);
    host->AddIns().Add(localFile).SetInstalled(true);
  } catch (...) {
  }
}

}  // namespace qor
