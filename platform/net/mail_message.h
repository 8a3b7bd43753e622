// An internet mail message as the senders hand it over, and its MIME text: UTF-8 throughout, header
// texts as RFC 2047 encoded words, the body and the attachments in base64.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace net {

struct MailMessage {
  std::string fromName;     // may be empty
  std::string fromAddress;  // plain address, also the envelope sender
  std::vector<std::string> to;
  std::vector<std::string> cc;
  std::string subject;
  std::string body;  // plain text; line breaks of any kind
  std::vector<std::filesystem::path> attachments;
};

// The message text ready for the DATA phase, or the reason it could not be made (an attachment
// that cannot be read). Date and Message-ID are made here.
struct ComposedMessage {
  bool ok = false;
  std::string text;
  std::string error;
};
ComposedMessage ComposeMessage(const MailMessage& message);

// True when the address can stand in the envelope and in a header as it is: printable ASCII
// without blanks, line breaks, angle brackets, quotes, commas, semicolons or parentheses.
bool IsPlainMailAddress(std::string_view address);

// Base64 of the bytes in lines of lineLength characters ending in CRLF (0: one line, no CRLF).
std::string Base64Encode(std::string_view bytes, std::size_t lineLength = 76);
// A header text: printable ASCII stays as it is, anything else becomes UTF-8 "B" encoded words
// folded onto continuation lines. CR and LF never survive: a header text is one line.
std::string EncodeHeaderText(std::string_view text);
// The RFC 5322 date of a moment in the machine's local time zone ("Sun, 13 Dec 2026 07:32:49 +0800").
std::string FormatMailDate(std::time_t moment);

}  // namespace net
