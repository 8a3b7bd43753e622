// The mail providers whose SMTP server the sender settings guess from the sender's mailbox.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qor {

struct SmtpProvider {
  std::string_view word;  // first label of the provider's mail domain, lower case
  std::string_view host;  // its SMTP server
};

// Eleven providers in a fixed order; row 10 (kSslProviderRow) is reached with SSL on port 465.
inline constexpr SmtpProvider SmtpProviderTable[] = {
    {"163", "smtp.163.com"},      {"126", "smtp.126.com"},       {"yeah", "smtp.yeah.net"},
    {"sina", "smtp.sina.com"},    {"sohu", "smtp.sohu.com"},     {"139", "smtp.139.com"},
    {"189", "smtp.189.cn"},       {"aliyun", "smtp.aliyun.com"}, {"outlook", "smtp-mail.outlook.com"},
    {"qq", "smtp.qq.com"},        {"gmail", "smtp.gmail.com"},
};
inline constexpr int kSslProviderRow = 10;
inline constexpr const char* kSslProviderPort = "465";

// The row (from 1) of the provider whose word is the first label of the mailbox's domain, lower
// cased; nullopt when the mailbox has no "@" or ".", its domain has no second label, or no word
// matches.
std::optional<int> GuessSmtpProviderRow(std::string_view mailbox);

}  // namespace qor
