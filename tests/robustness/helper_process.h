// Runs the robustness helper, or qorhost reading its script line by line, as a process of its own:
// its arguments, a line on its standard input, the lines it writes, and an end by its own exit or
// by SIGKILL.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qortest {

class HelperProcess {
 public:
  // Starts the helper with the machine and program folders and the further arguments.
  HelperProcess(const std::filesystem::path& machine, const std::filesystem::path& program,
                const std::vector<std::string>& args);
  // qorhost with the add-in of the program folder, on the machine, taking its script lines from
  // Send: a person at one computer who acts, looks and acts again.
  static std::unique_ptr<HelperProcess> Qorhost(const std::filesystem::path& machine,
                                                const std::filesystem::path& program);
  ~HelperProcess();
  HelperProcess(const HelperProcess&) = delete;
  HelperProcess& operator=(const HelperProcess&) = delete;

  // Reads what the helper writes until a line starting with prefix; false when it ended or the time
  // ran out first.
  bool WaitForLine(const std::string& prefix, std::chrono::milliseconds timeout = std::chrono::seconds(60));
  void Send(const std::string& line);
  // Kills the helper with SIGKILL at once, reaps it and takes what it had written.
  void Kill();
  // Waits for the helper to end; its exit status (-1 when it did not exit by itself).
  int Wait();
  // The helper's process number.
  pid_t Pid() const { return pid_; }
  // Everything the helper wrote to standard output so far.
  const std::string& Output() const { return out_; }

 private:
  HelperProcess() = default;
  // Starts the program of argv[0] with the environment of the test, QOR_PROGRAM_DIR set to program
  // when it is given.
  void Start(std::vector<std::string> argv, const std::filesystem::path& program);
  bool ReadSome(int timeoutMs);

  pid_t pid_ = -1;
  int in_ = -1, outFd_ = -1;
  std::string out_;
  std::size_t scanned_ = 0;
  int status_ = -1;
};

}  // namespace qortest
