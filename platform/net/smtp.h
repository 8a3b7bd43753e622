// Sending one mail over SMTP through libcurl. Every failure comes back as a result; the password
// of the account never appears in a result text.
#pragma once

#include <string>

#include "platform/net/mail_message.h"

namespace net {

enum class SmtpSecurity {
  None,      // plain connection
  StartTls,  // plain connection upgraded with STARTTLS; refused when the server cannot
  Tls,       // TLS from the first byte (smtps, port 465)
};

struct SmtpAccount {
  std::string host;
  int port = 25;
  SmtpSecurity security = SmtpSecurity::None;
  bool authenticate = false;  // log in with user and password when the server offers it
  std::string user;
  std::string password;
  long timeoutSeconds = 60;  // for the connection and for every wait on the server
};

enum class SmtpFailure {
  None,
  Unavailable,       // the mail library could not be started
  NoSender,          // the message has no usable sender address
  NoRecipient,       // neither To nor Cc holds an address
  BadAddress,        // an address that cannot be sent as it stands (blanks, line breaks, brackets)
  Attachment,        // an attachment could not be read
  ConnectFailed,     // no connection to the server (name lookup, refused, timed out)
  Tls,               // the secure connection failed (certificate, handshake, no STARTTLS)
  LoginRefused,      // the server refused the user and password
  SenderRefused,     // the server refused the sender address
  RecipientRefused,  // the server refused a recipient address
  TooLarge,          // the message is larger than the server takes (refused with 552, or above its SIZE)
  Unconfirmed,       // the message's data went out and the server's answer to it never came
  Other,             // anything else (the server broke off, refused the message, …)
};

struct SmtpResult {
  SmtpFailure failure = SmtpFailure::None;
  long replyCode = 0;      // the server's last reply code (0 when it never answered)
  std::string message;     // what went wrong, for the user; empty on success
  std::string serverReply; // the server's last reply line (code and text) when it refused
  long long sizeLimit = 0; // the largest message the server announced it takes (SIZE), 0 when none
  // Whether the message's data went to the server: a failure after that may still have delivered
  // the mail, so a sender must not send it again on its own.
  bool dataSent = false;
  bool ok() const { return failure == SmtpFailure::None; }
};

// Hands the message to the server. Nothing is sent when the message cannot be made.
SmtpResult SendMail(const SmtpAccount& account, const MailMessage& message);

}  // namespace net
