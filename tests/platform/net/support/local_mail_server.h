// A local SMTP and HTTP server for the mail tests, started once per test program. Messages that
// arrive are decoded by an independent decoder (Python's e-mail package) and read back here.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace qortest {

struct ReceivedAttachment {
  std::string name;
  std::string data;
};

struct ReceivedMail {
  std::string envelopeFrom;
  std::vector<std::string> envelopeTo;
  std::string authenticatedAs;  // empty when the client did not log in
  std::string from, to, cc, subject, date, messageId, body, raw;
  std::vector<ReceivedAttachment> attachments;
};

class LocalMailServer {
 public:
  static constexpr const char* kUser = "sender@example.com";
  static constexpr const char* kPassword = "Right-Pass#7";

  // The server of this test program, started at the first call.
  static LocalMailServer& Shared();

  bool Started() const { return smtpPort_ > 0; }
  int SmtpPort() const { return smtpPort_; }
  int HttpPort() const { return httpPort_; }
  // The server that takes messages of at most kSmallServerLimit bytes (and says so with SIZE).
  int SmallSmtpPort() const { return smallSmtpPort_; }
  static constexpr long kSmallServerLimit = 1024 * 1024;
  // Every message received so far, in order of arrival.
  std::vector<ReceivedMail> Received() const;
  // Forgets the messages received so far.
  void Clear();

  ~LocalMailServer();

 private:
  LocalMailServer();
  std::filesystem::path folder_;
  int pid_ = -1;
  int smtpPort_ = 0;
  int httpPort_ = 0;
  int smallSmtpPort_ = 0;
};

// A port on 127.0.0.1 that nothing listens on.
int ClosedLocalPort();

}  // namespace qortest
