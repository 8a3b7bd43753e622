/*
 * Matches the first label of a mailbox's domain against the provider table and returns its row
 * counted from 1, or nothing.
 */
#include "addin/mail/smtp_providers.h"

#include "platform/vb/strings.h"

namespace qor {

std::optional<int> GuessSmtpProviderRow(std::string_view mailbox) {
  const std::string text(mailbox);
  if (vb::InStr(text, "@") == 0 || vb::InStr(text, ".") == 0) return std::nullopt;
  // The domain: after the first "@", up to the next one.
  const std::vector<std::string> atParts = vb::Split(text, "@");
  if (atParts.size() < 2) return std::nullopt;
  const std::vector<std::string> labels = vb::Split(atParts[1], ".");
  // "a.b@163" passes the "." test above with a dot before the "@", yet its domain has no second
  // label.
  if (labels.size() < 2 || labels[1].empty()) return std::nullopt;
  const std::string word = vb::LCase(labels[0]);
  for (int row = 1; row <= static_cast<int>(std::size(SmtpProviderTable)); ++row)
    if (SmtpProviderTable[row - 1].word == word) return row;
  return std::nullopt;
}

}  // namespace qor
