// The desktop shell: opening a file, a folder or a web address with the program the desktop
// associates with it (ShellExecute), and starting a program (the shell's run command).
// Programs are always started with an argument list, never through a command interpreter, so
// that no part of a path or address can become a command.
// In recording mode (tests, scripted host runs) nothing is started: every call is recorded and
// answered as if the start had worked.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sys {

// Window styles of a started program (SW_… / vbNormalFocus …); kept for the record only, the
// desktop decides how the window appears.
enum class WindowStyle { Hidden = 0, NormalFocus = 1, MinimizedFocus = 2, MaximizedFocus = 3,
                         NormalNoFocus = 4, MinimizedNoFocus = 6 };

// ShellExecute's results: above 32 is success.
inline constexpr int kShellFileNotFound = 2;   // the file or folder does not exist
inline constexpr int kShellNoAssociation = 31; // nothing can open it (no opener, unknown verb)
inline constexpr int kShellStarted = 42;

// Opens target with the verb "open" (an empty verb is the default action, also "open").
// A target that is a web address (scheme such as http:, https:, mailto:, file:) is handed on as it
// is; any other target must be an existing file or folder. The opener is xdg-open.
int ShellExecute(std::string_view verb, std::string_view target,
                 WindowStyle style = WindowStyle::NormalFocus);

// The verb "print": an existing target is handed to the print handler (the print spool installs
// one, print::ServeShellPrintVerb), whose result is the call's; without a handler the verb has no
// association (31). Recording mode does not change this: printing only spools a job.
void SetPrintVerbHandler(std::function<int(const std::string& target)> handler);

// Starts a program with its arguments (argv[0] is the program: a path, or a name looked up in
// PATH) without waiting for it. Returns the task id (the process id), 0 when it could not start.
int RunProgram(const std::vector<std::string>& argv, WindowStyle style = WindowStyle::NormalFocus);

// One recorded call: verb is the ShellExecute verb ("" for the default action) or "run";
// target is the file, folder or address opened, or the program run; argv the program's arguments.
struct ShellCall {
  std::string verb;
  std::string target;
  std::vector<std::string> argv;
  WindowStyle style = WindowStyle::NormalFocus;
  int result = 0;
};

// Called after every open and run, in recording mode or not (the host program prints them).
// An empty function removes the observer.
void SetShellObserver(std::function<void(const ShellCall&)> observer);

// Recording mode: on, nothing is started; missing files still fail as they would.
void SetShellRecording(bool on);
bool IsShellRecording();
std::vector<ShellCall> RecordedShellCalls();
void ClearRecordedShellCalls();

}  // namespace sys
