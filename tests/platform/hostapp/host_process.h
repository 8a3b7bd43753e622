// Runs qorhost as a real process for a test: a machine folder and a program folder of the test's
// own, a script file, and what the process printed and returned.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qortest {

struct HostRun {
  int status = -1;
  std::string out;
  std::string err;
};

// The built qorhost and add-in library.
std::filesystem::path QorhostPath();
std::filesystem::path AddinLibraryPath();

// Runs qorhost with the arguments; the program folder of the run (where the add-in finds its data
// files) is programFolder (empty: the folder of each program file). Standard input comes from the
// file input.
HostRun RunQorhost(const std::vector<std::string>& args, const std::filesystem::path& programFolder,
                   const std::filesystem::path& workFolder,
                   const std::filesystem::path& input = "/dev/null");

// Runs a built program (qorhost, QORRepair) the same way.
HostRun RunBuiltProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                        const std::filesystem::path& programFolder, const std::filesystem::path& workFolder,
                        const std::filesystem::path& input = "/dev/null");

// The built set-up program, and a run of it with a script on the machine.
std::filesystem::path QorRepairPath();
HostRun RunSetupScript(const std::string& script, const std::filesystem::path& machineFolder,
                       const std::filesystem::path& programFolder);

// Writes the script into workFolder and runs it with --machine machineFolder and the extra options.
HostRun RunHostScript(const std::string& script, const std::filesystem::path& machineFolder,
                      const std::filesystem::path& programFolder,
                      const std::vector<std::string>& options = {});

// Registers the built add-in on the machine and switches the toolbox on (LoadBehavior 1), as the
// set-up program leaves it. The registration's run; a failing switch makes its status non-zero.
HostRun InstallAddin(const std::filesystem::path& machineFolder, const std::filesystem::path& programFolder);

}  // namespace qortest
