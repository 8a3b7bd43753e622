// The machine a deliverable runs on: its machine folder and the program folder of the deliverable.
#pragma once

#include <filesystem>
#include <string_view>

namespace sys {

// Everything stored outside the program folder (registry hives, desktop, the host's own folder)
// lives under the machine folder: the one set by SetMachineFolder, else $QOR_MACHINE, else
// ~/.morvel/machine. It is created when first asked for.
std::filesystem::path MachineFolder();
void SetMachineFolder(const std::filesystem::path& folder);
// The machine folder a program is told on its command line: made absolute and created, and handed on
// through $QOR_MACHINE, so that every module of the process and every program it starts finds it.
void UseMachineFolderOfCommandLine(const std::filesystem::path& folder);

// The file this code was linked into: the shared library when it lives in one, else the executable.
std::filesystem::path OwnBinary();

// The folder of the running deliverable's own binary (the shared library for the add-in, the
// executable for the programs); $QOR_PROGRAM_DIR or SetProgramFolder override it (tests).
std::filesystem::path ProgramFolder();
void SetProgramFolder(const std::filesystem::path& folder);

// Special folders of the machine: "Desktop", "MyDocuments", "Temp", "AppData", and the shared
// folders of installed programs: "CommonFiles" (the common program files), "Windows" and "System"
// (the system folder inside it); created on demand.
std::filesystem::path SpecialFolder(std::string_view name);

}  // namespace sys
