/*
 * Turns a document's bytes into PDF pages by handing them to a child process over a socket pair,
 * one line per request and one per answer. Pdf is the way in: it starts the child when socket_ is
 * -1, puts the document in the private folder, sends its name and waits in Answer. Start, Stop and
 * Answer share pid_, socket_ and pending_, and Stop resets all three, so a child that was ended
 * leaves the object ready for another Start. Program path and time limit are process-wide settings
 * behind one mutex.
 */
#include "platform/word/writer_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/print/page_canvas.h"
#include "platform/system/machine.h"
#include "platform/system/temporary_file.h"
#include "platform/word/word_application.h"

extern char** environ;

namespace word {
namespace fs = std::filesystem;

namespace {

constexpr int kCommandFailed = 4198;
constexpr const char* kProgramName = "QORWriter";

struct Settings {
  std::mutex mutex;
  fs::path program;
  std::chrono::milliseconds limit{std::chrono::minutes(2)};
};

Settings& TheSettings() {
  static Settings settings;
  return settings;
}

// A path set by SetWriterProgram wins without a check. When neither the neighbouring file nor the
// variable gives a program, the neighbouring path is returned anyway, so that Start's message can
// name it.
fs::path WriterProgram() {
  {
    std::lock_guard lock(TheSettings().mutex);
    if (!TheSettings().program.empty()) return TheSettings().program;
  }
  std::error_code ec;
  const fs::path beside = sys::OwnBinary().parent_path() / kProgramName;
  if (fs::is_regular_file(beside, ec)) return beside;
  if (const char* built = std::getenv("QOR_PROGRAM_DIR"); built != nullptr && *built != '\0')
    return fs::path(built) / kProgramName;
  return beside;
}

// Returns a copy, so the mutex is not held while an answer is awaited.
std::chrono::milliseconds TimeLimit() {
  std::lock_guard lock(TheSettings().mutex);
  return TheSettings().limit;
}

// Start cuts this same prefix off again when it keeps the text of a failure; the two must stay
// equal.
[[noreturn]] void Fail(const std::string& why) { throw WordError(kCommandFailed, "LibreOffice Writer " + why); }

bool SendAll(int socket, std::string_view data) {
  while (!data.empty()) {
    // A send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a child that has
    // gone into an error return instead of a SIGPIPE that could end the host program.
    const ssize_t n = ::send(socket, data.data(), data.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A file made new in the process's own folder, written whole.
bool WriteNewFile(const fs::path& path, std::string_view data) {
  // O_EXCL refuses a name that exists, so a caller reusing a name must remove the old file first,
  // as Pdf does.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  // The close comes first in the condition so that the descriptor is released after a failed write
  // too; data left over marks the file as incomplete.
  return ::close(fd) == 0 && data.empty();
}

// The profile Writer starts with: the font faces of the program's drawing (宋体 in Noto Serif CJK
// SC, Calibri in Carlito, …) in its replacement table, always and in print too, and Chinese
// (China) the language of Asian text that names none, so that a character no named face has is
// drawn in the simplified Chinese forms.
std::string ProfileSettings() {
  std::string xcu =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
      "<item oor:path=\"/org.openoffice.Office.Linguistic/General\"><prop oor:name=\"DefaultLocale_CJK\" "
      "oor:op=\"fuse\"><value>zh-CN</value></prop></item>\n"
      "<item oor:path=\"/org.openoffice.Office.Common/Font/Substitution\"><prop oor:name=\"Replacement\" "
      "oor:op=\"fuse\"><value>true</value></prop></item>\n";
  // Numbers the pairs _0, _1 and so on, so that no two nodes share a name.
  int n = 0;
  for (const print::NamedFace& face : print::NamedFontFaces())
    xcu += "<item oor:path=\"/org.openoffice.Office.Common/Font/Substitution/FontPairs\"><node oor:name=\"_" +
           std::to_string(n++) +
           "\" oor:op=\"replace\"><prop oor:name=\"Always\" oor:op=\"fuse\"><value>true</value></prop>"
           "<prop oor:name=\"OnScreenOnly\" oor:op=\"fuse\"><value>false</value></prop>"
           "<prop oor:name=\"ReplaceFont\" oor:op=\"fuse\"><value>" + face.windows + "</value></prop>"
           "<prop oor:name=\"SubstituteFont\" oor:op=\"fuse\"><value>" + face.drawn + "</value></prop></node></item>\n";
  return xcu + "</oor:items>\n";
}

// The environment Writer runs in: the program's own, its temporary files in its own folder.
std::vector<std::string> WriterEnvironment(const fs::path& temporary) {
  std::vector<std::string> out;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    // rfind with position 0 tests only the start of the entry. The inherited values are dropped so
    // that each of the three names occurs once, with the new folder.
    if (entry.rfind("TMPDIR=", 0) != 0 && entry.rfind("TMP=", 0) != 0 && entry.rfind("TEMP=", 0) != 0)
      out.emplace_back(entry);
  }
  for (const char* name : {"TMPDIR=", "TMP=", "TEMP="}) out.push_back(name + temporary.string());
  return out;
}

}  // namespace

void SetWriterProgram(const fs::path& program) {
  std::lock_guard lock(TheSettings().mutex);
  TheSettings().program = program;
}

void SetWriterTimeLimit(std::chrono::milliseconds limit) {
  std::lock_guard lock(TheSettings().mutex);
  TheSettings().limit = limit;
}

WriterProcess::~WriterProcess() {
  // The child must be dead before its folder goes, or it could still write there during the
  // removal.
  Stop();
  std::error_code ec;
  if (!folder_.empty()) fs::remove_all(folder_, ec);  // the folder made here: remove_all follows no link
}

void WriterProcess::Start() {
  if (!startFailure_.empty()) Fail(startFailure_);
  std::error_code ec;
  // The folder and its profile are made once and serve later starts of the same object too.
  if (folder_.empty()) {
    const fs::path temporary = fs::temp_directory_path(ec);
    if (!ec) folder_ = sys::MakePrivateFolder(temporary, "qor-writer-", ec);
    if (!folder_.empty()) fs::create_directories(folder_ / "profile" / "user", ec);
    if (!folder_.empty() && !ec) fs::create_directory(folder_ / "tmp", ec);
    if (folder_.empty() || ec ||
        !WriteNewFile(folder_ / "profile" / "user" / "registrymodifications.xcu", ProfileSettings())) {
      startFailure_ = "未能启动：无法建立临时文件夹" + (ec ? "（" + ec.message() + "）" : std::string());
      Fail(startFailure_);
    }
  }
  const fs::path program = WriterProgram();
  if (!fs::is_regular_file(program, ec) || ::access(program.c_str(), X_OK) != 0) {
    startFailure_ = "未能启动：找不到 " + program.string();
    Fail(startFailure_);
  }
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) Fail("未能启动：无法建立连接");
  // The process reads its requests from and answers on its end of the pair; its own messages go
  // nowhere; it runs in a process group of its own, so that its end takes whatever it started.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pair[1], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pair[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // Must follow the two dup2 actions, as it also closes the child's copy of pair[1].
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGCHLD);
  // Blocked and ignored signals pass through exec, so the child is given an empty mask and default
  // handling whatever the host has set.
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // Group 0 makes the child's pid its group id, which the kill of -pid_ in Stop relies on.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::string programText = program.string(), folderText = folder_.string();
  char* argv[] = {programText.data(), folderText.data(), nullptr};
  std::vector<std::string> environment = WriterEnvironment(folder_ / "tmp");
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  const int spawned = ::posix_spawn(&pid_, programText.c_str(), &actions, &attributes, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(pair[1]);
  // With the parent's copy of the child's end closed, the child's exit shows as end of stream in
  // Answer instead of a wait for the whole limit.
  socket_ = pair[0];
  if (spawned != 0) {
    // After a failed spawn the value of pid_ is unspecified, and Stop must not signal it.
    pid_ = -1;
    Stop();
    startFailure_ = "未能启动：" + std::error_code(spawned, std::generic_category()).message();
    Fail(startFailure_);
  }
  std::string ready;
  try {
    ready = Answer();
  } catch (const WordError& e) {
    // Answer has already called Stop. Its text is kept without the prefix, because Fail adds that
    // again on the next call.
    startFailure_ = std::string(e.what()).substr(std::string_view("LibreOffice Writer ").size());
    throw;
  }
  if (ready != "ready") {
    Stop();
    startFailure_ = ready.rfind("failed ", 0) == 0 ? ready.substr(7) : "未能启动";
    Fail(startFailure_);
  }
}

void WriterProcess::Stop() {
  if (socket_ >= 0) ::close(socket_);
  socket_ = -1;
  // Left-over bytes of this child must not be read as the next one's answer.
  pending_.clear();
  // The guard matters: kill with -1 would signal every process the user may signal.
  if (pid_ > 0) {
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  pid_ = -1;
}

std::string WriterProcess::Answer() {
  // Fixed once for the whole line, so a child sending a few bytes at a time cannot stretch the
  // limit.
  const auto deadline = std::chrono::steady_clock::now() + TimeLimit();
  for (;;) {
    const std::size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      // With "ok\nre" pending, "ok" is returned and "re" stays for the next call.
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd wait{socket_, POLLIN, 0};
    // Time used up counts as a poll result of 0; a negative timeout would make poll wait for ever.
    const int ready = left.count() > 0 ? ::poll(&wait, 1, static_cast<int>(left.count())) : 0;
    if (ready < 0 && errno == EINTR) continue;
    char buffer[4096];
    const ssize_t n = ready > 0 ? ::recv(socket_, buffer, sizeof buffer, 0) : -1;
    if (n < 0 && ready > 0 && errno == EINTR) continue;
    // Reached on timeout (ready is 0), on a poll or recv error, and when the child closed its end
    // (n is 0).
    if (n <= 0) {
      Stop();
      Fail(ready == 0 ? "未在限定时间内完成" : "意外终止");
    }
    pending_.append(buffer, static_cast<std::size_t>(n));
  }
}

fs::path WriterProcess::Pdf(std::string_view package, const std::string& extension) {
  if (socket_ < 0) Start();
  const std::string name = "document" + extension;
  const fs::path document = folder_ / name, pages = folder_ / "document.pdf";
  std::error_code ec;
  fs::remove(document, ec);
  // Invalidates the path returned before, and keeps an old PDF from passing the check at the end.
  fs::remove(pages, ec);
  if (!WriteNewFile(document, package)) Fail("无法写入临时文件：" + document.string());
  if (!SendAll(socket_, name + "\n")) {
    Stop();
    Fail("意外终止");
  }
  const std::string answer = Answer();
  fs::remove(document, ec);
  // A refused document leaves the child running for the next one; only a lost or late connection
  // ends it.
  if (answer != "ok") Fail("未能生成 PDF：" + (answer.rfind("failed ", 0) == 0 ? answer.substr(7) : answer));
  // symlink_status does not follow links, so a link under this name is not accepted as the result.
  if (!fs::is_regular_file(fs::symlink_status(pages, ec))) Fail("未能生成 PDF");
  return pages;
}

}  // namespace word
