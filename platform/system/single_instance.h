// One running instance of a program per machine: the first instance holds a lock file in the
// machine folder for as long as it runs; a second one finds it held.
#pragma once

#include <filesystem>
#include <string_view>

namespace sys {

enum class InstanceLock {
  Taken,          // this process holds it (now or already)
  HeldElsewhere,  // another instance runs
  CannotCreate,   // the lock file cannot be made: its folder (SingleInstanceLockFolder) is not writable
};

// Takes the machine's lock of the named program (kept until released or the process ends).
InstanceLock TakeSingleInstanceLock(std::string_view program);
// Lets the lock go (tests end their instance with it).
void ReleaseSingleInstanceLock(std::string_view program);
// The folder the lock files lie in.
std::filesystem::path SingleInstanceLockFolder();

}  // namespace sys
