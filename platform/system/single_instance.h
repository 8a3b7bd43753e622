// One running instance of a program per machine: the first instance holds a lock file in the
// machine folder for as long as it runs; a second one finds it held.
#pragma once

#include <string_view>

namespace sys {

// Takes the machine's lock of the named program (kept until released or the process ends); false
// when another instance holds it. A process that holds it already gets true again.
bool TakeSingleInstanceLock(std::string_view program);
// Lets the lock go (tests end their instance with it).
void ReleaseSingleInstanceLock(std::string_view program);

}  // namespace sys
