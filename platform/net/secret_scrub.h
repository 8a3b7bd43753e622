// Keeps secrets out of texts that reach a message, a log or a caller.
#pragma once

#include <string>
#include <string_view>

namespace net {

// The text with every occurrence of the secret replaced by "****"; an empty secret changes nothing.
std::string ScrubSecret(std::string text, std::string_view secret);

}  // namespace net
