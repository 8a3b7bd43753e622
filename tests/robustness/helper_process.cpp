/*
 * Runs a program as a child process and talks to it through two pipes, one into its standard input
 * and one from its standard output. Both ways of creating a child end in Start, which forks and
 * keeps the parent's pipe ends. Output gathers in one buffer that line waits search from a moving
 * position, while ending the child, by waiting or by force, also drains what it still wrote.
 */
#include "tests/robustness/helper_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/platform/hostapp/host_process.h"

extern char** environ;

namespace qortest {

HelperProcess::HelperProcess(const std::filesystem::path& machine, const std::filesystem::path& program,
                             const std::vector<std::string>& args) {
  std::vector<std::string> all = {QOR_ROBUSTNESS_HELPER, "--machine", machine.string(), "--program", program.string()};
  all.insert(all.end(), args.begin(), args.end());
  Start(std::move(all), {});
}

std::unique_ptr<HelperProcess> HelperProcess::Qorhost(const std::filesystem::path& machine,
                                                      const std::filesystem::path& program) {
  std::unique_ptr<HelperProcess> host(new HelperProcess());
  host->Start({QorhostPath().string(), "--machine", machine.string(), "--script", "-"}, program);
  return host;
}

void HelperProcess::Start(std::vector<std::string> all, const std::filesystem::path& program) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    // With a program folder given, inherited values of both variables are dropped, so the child
    // sees only the QOR_PROGRAM_DIR added below.
    if (!program.empty() && (entry.starts_with("QOR_PROGRAM_DIR=") || entry.starts_with("QOR_MACHINE="))) continue;
    env.push_back(entry);
  }
  if (!program.empty()) env.push_back("QOR_PROGRAM_DIR=" + program.string());
  int toChild[2], fromChild[2];
  // Close-on-exec keeps these ends out of children started later, whose copies would delay end of
  // file; the dup2 copies lack the flag.
  if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) return;
  std::vector<char*> argv, envp;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    dup2(toChild[0], 0);
    dup2(fromChild[1], 1);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  // Were the parent to keep the child's write end open, reading would never reach end of file and
  // Wait would hang.
  close(toChild[0]);
  close(fromChild[1]);
  in_ = toChild[1];
  outFd_ = fromChild[0];
}

HelperProcess::~HelperProcess() {
  if (pid_ > 0) Kill();
  if (in_ >= 0) close(in_);
  if (outFd_ >= 0) close(outFd_);
}

bool HelperProcess::ReadSome(int timeoutMs) {
  pollfd p{outFd_, POLLIN, 0};
  if (poll(&p, 1, timeoutMs) <= 0) return false;
  char buffer[4096];
  const ssize_t n = read(outFd_, buffer, sizeof buffer);
  if (n <= 0) return false;
  out_.append(buffer, static_cast<std::size_t>(n));
  return true;
}

bool HelperProcess::WaitForLine(const std::string& prefix, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // The position outlives the call and passes lines that don't match too, so a second wait for
    // "done" finds the next round's line.
    for (std::size_t end; (end = out_.find('\n', scanned_)) != std::string::npos; scanned_ = end + 1)
      if (out_.compare(scanned_, prefix.size(), prefix) == 0) {
        scanned_ = end + 1;
        return true;
      }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return false;
  }
}

void HelperProcess::Send(const std::string& line) {
  const std::string text = line + "\n";
  if (write(in_, text.data(), text.size()) < 0) return;
}

void HelperProcess::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
  while (ReadSome(0)) {
  }
}

int HelperProcess::Wait() {
  if (pid_ > 0) {
    // Reading to end of file comes before waitpid, since a child blocked on a full pipe would
    // never exit.
    while (ReadSome(-1)) {
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return status_;
}

}  // namespace qortest
