/*
 * Starts built programs as child processes, waits for them and returns their exit status with what
 * they wrote to standard output and standard error. Every run ends in RunBuiltProgram, which
 * builds the arguments and environment and sends both streams to files that it reads back after
 * the exit. The script runners first write their text to a numbered file beside the machine folder
 * and pass its path with --script. The numbers come from static counters, so names differ between
 * calls within one test process.
 */
#include "tests/platform/hostapp/host_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>

#include "tests/support/file_bytes.h"

// POSIX leaves the declaration of environ to the program that uses it.
extern char** environ;

namespace qortest {
namespace fs = std::filesystem;

// QOR_PROGRAM_DIR here is fixed when the tests are built; the environment variable of the same
// name is set separately for each child.
fs::path QorhostPath() { return fs::path(QOR_PROGRAM_DIR) / "qorhost"; }
fs::path AddinLibraryPath() { return fs::path(QOR_PROGRAM_DIR) / "libQORTools.so"; }

HostRun RunQorhost(const std::vector<std::string>& args, const fs::path& programFolder,
                   const fs::path& workFolder, const fs::path& input) {
  return RunBuiltProgram(QorhostPath(), args, programFolder, workFolder, input);
}

fs::path QorRepairPath() { return fs::path(QOR_PROGRAM_DIR) / "QORRepair"; }

HostRun RunSetupScript(const std::string& script, const fs::path& machineFolder, const fs::path& programFolder) {
  static std::atomic<int> counter{0};
  // Kept apart from the scripts folder of RunHostScript: both counters start at 0, so both write a
  // script0.qor.
  fs::path work = machineFolder.parent_path() / "setup-scripts";
  fs::create_directories(work);
  fs::path file = work / ("script" + std::to_string(counter++) + ".qor");
  // The temporary stream closes at the end of this statement, so the script is fully written
  // before the program starts.
  std::ofstream(file, std::ios::binary) << script;
  return RunBuiltProgram(QorRepairPath(), {"--machine", machineFolder.string(), "--script", file.string()},
                         programFolder, work);
}

HostRun RunBuiltProgram(const fs::path& program, const std::vector<std::string>& args, const fs::path& programFolder,
                        const fs::path& workFolder, const fs::path& input) {
  static std::atomic<int> counter{0};
  int n = counter++;
  fs::create_directories(workFolder);
  fs::path outFile = workFolder / ("out" + std::to_string(n) + ".txt");
  fs::path errFile = workFolder / ("err" + std::to_string(n) + ".txt");

  std::vector<std::string> argv{program.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  // These pointers lead into the strings of argv, which must stay unchanged until the spawn.
  // posix_spawn finds the end of the list by the null pointer.
  std::vector<char*> cargv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);

  // The environment of the test, with the program folder of this run.
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    // Values inherited from the test's own environment would otherwise steer the child.
    // QOR_MACHINE is not put back; the script runners name the machine with --machine.
    if (entry.rfind("QOR_PROGRAM_DIR=", 0) == 0 || entry.rfind("QOR_MACHINE=", 0) == 0) continue;
    env.push_back(entry);
  }
  // Without a program folder each program finds its data beside its own file.
  if (!programFolder.empty()) env.push_back("QOR_PROGRAM_DIR=" + programFolder.string());
  std::vector<char*> cenv;
  for (auto& e : env) cenv.push_back(e.data());
  cenv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  // Output goes to files rather than pipes, so a child that prints a lot cannot block on a full
  // pipe while waitpid waits for it.
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  // The status stays -1 when the program could not be started.
  HostRun run;
  if (posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, cargv.data(), cenv.data()) == 0) {
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    // A normal exit gives its own code, and death by a signal gives 128 plus the signal number:
    // signal 11 becomes 139.
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = FileBytes(outFile);
  run.err = FileBytes(errFile);
  return run;
}

HostRun RunHostScript(const std::string& script, const fs::path& machineFolder,
                      const fs::path& programFolder, const std::vector<std::string>& options) {
  static std::atomic<int> counter{0};
  fs::path work = machineFolder.parent_path() / "scripts";
  fs::create_directories(work);
  fs::path file = work / ("script" + std::to_string(counter++) + ".qor");
  std::ofstream(file, std::ios::binary) << script;
  std::vector<std::string> args{"--machine", machineFolder.string()};
  // The extra options go in ahead of --script and its file.
  args.insert(args.end(), options.begin(), options.end());
  args.push_back("--script");
  args.push_back(file.string());
  return RunQorhost(args, programFolder, work);
}

HostRun InstallAddin(const fs::path& machineFolder, const fs::path& programFolder) {
  HostRun reg = RunQorhost({"--machine", machineFolder.string(), "--register", AddinLibraryPath().string()},
                           programFolder, machineFolder.parent_path() / "work");
  // Whichever run fails first is returned, with its own output to explain the failure; the switch
  // is not tried after a failed registration.
  if (reg.status != 0) return reg;
  HostRun on = RunHostScript("reg set HKEY_CURRENT_USER\\QORTools\\LoadBehavior 1 REG_DWORD\n", machineFolder,
                             programFolder);
  if (on.status != 0) return on;
  return reg;
}

}  // namespace qortest
