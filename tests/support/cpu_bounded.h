// Work run in a child process that may take no more than a given processor time, for tests of
// readers whose time must follow the size of what they read: one whose time grew with the square of
// its input would be stopped there, many times over its due, instead of holding the tests up.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>

namespace qortest {

// Runs work in a child limited to seconds of processor time; gives what work gave (by the test's
// own convention, "" for success), or why the child did not finish.
inline std::string RunWithinCpuSeconds(unsigned seconds, const std::function<std::string()>& work) {
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  const pid_t pid = fork();
  if (pid < 0) return "no child";
  if (pid == 0) {
    close(fds[0]);
    const rlimit limit{seconds, seconds + 1};
    if (setrlimit(RLIMIT_CPU, &limit) != 0) _exit(3);
    std::string result;
    try {
      result = work();
    } catch (const std::exception& e) {
      result = std::string("threw: ") + e.what();
    }
    if (!result.empty() && write(fds[1], result.data(), result.size()) < 0) _exit(2);
    _exit(0);
  }
  close(fds[1]);
  std::string result;
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) result.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFSIGNALED(status))
    return WTERMSIG(status) == SIGXCPU ? "took more than " + std::to_string(seconds) + " s of processor time"
                                       : "ended by signal " + std::to_string(WTERMSIG(status));
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "failed with status " + std::to_string(WEXITSTATUS(status));
  return result;
}

}  // namespace qortest
