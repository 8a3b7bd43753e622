/*
 * Masks a secret in a text, searching on behind each mask so that a secret of asterisks cannot
 * match it endlessly.
 */
#include "platform/net/secret_scrub.h"

namespace net {

std::string ScrubSecret(std::string text, std::string_view secret) {
  if (secret.empty()) return text;
  static constexpr std::string_view kMask = "****";
  for (std::size_t pos = text.find(secret); pos != std::string::npos;
       pos = text.find(secret, pos + kMask.size())) {
    text.replace(pos, secret.size(), kMask);
  }
  return text;
}

}  // namespace net
