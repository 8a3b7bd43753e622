// The six-digit code of the password reset.
#pragma once

#include <cstdint>

namespace qor {

// A number from 100000 to 999999, drawn from the system's cryptographic random source, so that
// the code mailed to the safety mailbox cannot be foreseen.
std::int32_t MakeRandomCode();

}  // namespace qor
