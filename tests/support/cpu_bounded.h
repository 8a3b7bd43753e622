// Work run in a child process under bounds of its own: processor time, and where asked memory.
// Tests of readers whose time must follow the size of what they read weigh the work against a peer
// of the same size that any sound reader takes in its stride (the same elements side by side instead
// of nested, say), run in the same test: a reader whose time grew with the square of its input is
// stopped at many times its peer's time instead of holding the tests up, and a busy or slow machine
// slows both alike. Tests of hostile files read them under fixed bounds: a reader that loops or piles
// up memory on one fails its test within seconds instead of taking the machine with it.
#pragma once

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

namespace qortest {

// What work gave (by the tests' convention, "" for success) or why its child did not finish, and the
// processor time the child took.
struct ChildRun {
  std::string result;
  double cpuSeconds = 0;
};

// The resident memory of a process ("self" for this one), in bytes; 0 once it has ended.
inline std::uint64_t ResidentBytes(const std::string& process) {
  std::ifstream statm("/proc/" + process + "/statm");
  std::uint64_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

// Runs work in a child limited to seconds of processor time and, with mebibytes, to that much
// resident memory beyond what this process holds: the child is stopped once it holds more. The bound
// is on resident memory, watched from here, not on the address space: AddressSanitizer reserves
// terabytes of address space when a program starts, so that a limit on it would bound nothing there.
inline ChildRun RunInChild(unsigned seconds, const std::function<std::string()>& work, std::uint64_t mebibytes = 0) {
  const std::uint64_t room = ResidentBytes("self") + mebibytes * 1024 * 1024;
  int fds[2];
  if (pipe(fds) != 0) return {"no pipe"};
  const pid_t pid = fork();
  if (pid < 0) return {"no child"};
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
  ChildRun run;
  bool tooLarge = false;
  // What the child writes is read until it ends; meanwhile, with a bound on it, its memory is
  // weighed every few milliseconds.
  for (pollfd ready{fds[0], POLLIN, 0};;) {
    const int events = poll(&ready, 1, mebibytes != 0 ? 5 : -1);
    if (events < 0 && errno != EINTR) break;
    if (events > 0) {
      char buffer[4096];
      const ssize_t n = read(fds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      run.result.append(buffer, static_cast<std::size_t>(n));
    }
    if (mebibytes != 0 && !tooLarge && ResidentBytes(std::to_string(pid)) > room) {
      kill(pid, SIGKILL);
      tooLarge = true;
    }
  }
  close(fds[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  if (tooLarge)
    run.result = "took more than " + std::to_string(mebibytes) + " MiB of memory";
  else if (WIFSIGNALED(status))
    run.result = WTERMSIG(status) == SIGXCPU ? "took more than " + std::to_string(seconds) + " s of processor time"
                                             : "ended by signal " + std::to_string(WTERMSIG(status));
  else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    run.result = "failed with status " + std::to_string(WEXITSTATUS(status));
  return run;
}

// Runs peer, then work limited to kTimes the peer's processor time (and never less than kFloor
// seconds, so that a peer too quick to weigh does not make the bound a matter of chance). Gives
// what work gave, or why the peer or the work did not finish.
inline std::string RunWithinTimesItsPeer(const std::function<std::string()>& peer,
                                         const std::function<std::string()>& work) {
  constexpr double kTimes = 10, kFloor = 10;
  const ChildRun measured = RunInChild(600, peer);
  if (!measured.result.empty()) return "the peer: " + measured.result;
  const auto bound = static_cast<unsigned>(std::ceil(std::max(kFloor, kTimes * measured.cpuSeconds)));
  const ChildRun run = RunInChild(bound, work);
  if (run.result.rfind("took more than", 0) == 0)
    return run.result + ", more than " + std::to_string(static_cast<int>(kTimes)) + " times its peer's " +
           std::to_string(measured.cpuSeconds) + " s";
  return run.result;
}

// Runs a check of a hostile file in a child bounded to seconds of processor time and a quarter of a
// gigabyte of memory, far beyond what reading a hostile file soundly takes; gives what the check gave
// (by the tests' convention, "" for success) or why its child did not finish.
inline std::string WithinHostileFileBounds(const std::function<std::string()>& check) {
  constexpr unsigned kSeconds = 10;
  constexpr std::uint64_t kMebibytes = 256;
  return RunInChild(kSeconds, check, kMebibytes).result;
}

}  // namespace qortest
