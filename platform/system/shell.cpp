/*
 * Opens targets through xdg-open, starts programs, and reports each such call to an observer and,
 * in recording mode, to a list. ShellExecute and RunProgram both fill a ShellCall, settle its
 * result and pass it to Finish, which returns that result. They read the recording flag once, so a
 * switch made during a call does not split it between the two modes. The globals are shared by all
 * threads under g_mutex, which is not recursive: the print handler and the observer are copied out
 * under the lock and called after it is released.
 */
#include "platform/system/shell.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

extern char** environ;

namespace sys {
namespace fs = std::filesystem;
namespace {

std::mutex g_mutex;
bool g_recording = false;
std::vector<ShellCall> g_calls;
int g_nextRecordedTask = 10000;

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// A web address: a scheme of two or more letters before ":" (one letter is a Windows drive).
bool IsWebAddress(std::string_view target) {
  // The colon must stand at index 2 or later: "C:\a.txt" has it at 1 and counts as a file,
  // "mailto:x" has it at 6 and passes.
  std::size_t colon = target.find(':');
  if (colon == std::string_view::npos || colon < 2) return false;
  if (!std::isalpha(static_cast<unsigned char>(target[0]))) return false;
  for (std::size_t i = 1; i < colon; ++i) {
    char c = target[i];
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

// The program file argv[0] names: a path when it holds "/", else the first match in PATH.
std::string FindProgram(const std::string& name) {
  if (name.empty()) return {};
  // access with X_OK also succeeds for a folder that may be searched, so folders are ruled out
  // separately.
  if (name.find('/') != std::string::npos)
    return access(name.c_str(), X_OK) == 0 && !fs::is_directory(name) ? name : std::string();
  const char* path = std::getenv("PATH");
  std::string_view dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  while (!dirs.empty()) {
    std::size_t sep = dirs.find(':');
    std::string dir(dirs.substr(0, sep));
    dirs = sep == std::string_view::npos ? std::string_view() : dirs.substr(sep + 1);
    // An empty entry, as between the colons of "/a::/b", is skipped and does not stand for the
    // current folder.
    if (dir.empty()) continue;
    std::string candidate = dir + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0 && !fs::is_directory(candidate)) return candidate;
  }
  return {};
}

// Starts the program without waiting; a thread reaps it when it ends. 0 when it did not start.
int Spawn(const std::string& program, const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child finds end of file on its standard input and cannot take input meant for this
  // process.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return 0;
  // Until waitpid collects it, an ended child stays a zombie; the detached thread waits for it so
  // that the caller need not.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return static_cast<int>(pid);
}

std::function<void(const ShellCall&)> g_observer;
std::function<int(const std::string&)> g_printVerb;

// Tells the observer and, in recording mode, keeps the call; returns its result.
int Finish(ShellCall call, bool recording) {
  std::function<void(const ShellCall&)> observer;
  {
    std::lock_guard lock(g_mutex);
    observer = g_observer;
  }
  if (observer) observer(call);
  int result = call.result;
  if (recording) {
    std::lock_guard lock(g_mutex);
    g_calls.push_back(std::move(call));
  }
  return result;
}

}  // namespace

int ShellExecute(std::string_view verb, std::string_view target, WindowStyle style) {
  ShellCall call{std::string(verb), std::string(target), {}, style, kShellStarted};
  bool recording = IsShellRecording();
  if (EqualsNoCase(verb, "print")) {
    std::function<int(const std::string&)> handler;
    {
      std::lock_guard lock(g_mutex);
      handler = g_printVerb;
    }
    std::error_code ec;
    if (target.empty() || !fs::is_regular_file(fs::path(std::string(target)), ec))
      call.result = kShellFileNotFound;
    else
      call.result = handler ? handler(call.target) : kShellNoAssociation;
    return Finish(std::move(call), recording);
  }
  // An unknown verb is settled before the target is looked at: "edit" on a missing file gives 31,
  // not 2.
  if (!verb.empty() && !EqualsNoCase(verb, "open")) {
    call.result = kShellNoAssociation;
  } else if (!IsWebAddress(target)) {
    std::error_code ec;
    if (target.empty() || !fs::exists(fs::path(std::string(target)), ec)) call.result = kShellFileNotFound;
  }
  if (call.result == kShellStarted && !recording) {
    std::string opener = FindProgram("xdg-open");
    // A path that starts with "-" is passed as "./-…" so that the opener cannot take it for an option.
    std::string argument(target);
    // front() has a character to read here: an empty target was given kShellFileNotFound above and
    // does not reach this block.
    if (argument.front() == '-') argument = "./" + argument;
    call.argv = {"xdg-open", argument};
    if (opener.empty() || Spawn(opener, call.argv) == 0) call.result = kShellNoAssociation;
  }
  return Finish(std::move(call), recording);
}

int RunProgram(const std::vector<std::string>& argv, WindowStyle style) {
  ShellCall call{"run", argv.empty() ? std::string() : argv[0], argv, style, 0};
  // The program is looked up in recording mode too, so an unknown name gives 0 there as well; a
  // found one gets 10000, then 10001 and so on.
  std::string program = argv.empty() ? std::string() : FindProgram(argv[0]);
  bool recording = IsShellRecording();
  if (program.empty()) {
    call.result = 0;
  } else if (recording) {
    std::lock_guard lock(g_mutex);
    call.result = g_nextRecordedTask++;
  } else {
    call.result = Spawn(program, argv);
  }
  return Finish(std::move(call), recording);
}

void SetShellObserver(std::function<void(const ShellCall&)> observer) {
  std::lock_guard lock(g_mutex);
  g_observer = std::move(observer);
}

void SetPrintVerbHandler(std::function<int(const std::string& target)> handler) {
  std::lock_guard lock(g_mutex);
  g_printVerb = std::move(handler);
}

void SetShellRecording(bool on) {
  std::lock_guard lock(g_mutex);
  g_recording = on;
}

bool IsShellRecording() {
  std::lock_guard lock(g_mutex);
  return g_recording;
}

std::vector<ShellCall> RecordedShellCalls() {
  std::lock_guard lock(g_mutex);
  return g_calls;
}

// Empties the list only: recorded task ids go on from the last one given.
void ClearRecordedShellCalls() {
  std::lock_guard lock(g_mutex);
  g_calls.clear();
}

}  // namespace sys
