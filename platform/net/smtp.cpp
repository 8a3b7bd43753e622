#include "platform/net/smtp.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/net/curl_handle.h"
#include "platform/net/secret_scrub.h"

namespace net {

namespace {

SmtpResult Failed(SmtpFailure failure, std::string message, long replyCode = 0) {
  return SmtpResult{failure, replyCode, std::move(message)};
}

class RecipientList {
 public:
  ~RecipientList() {
    if (list_) Curl()->slist_free_all(list_);
  }
  // Nothing is added without libcurl: the transfer then refuses to start.
  void Add(const std::string& address) {
    if (const CurlLibrary* curl = Curl()) list_ = curl->slist_append(list_, ("<" + address + ">").c_str());
  }
  curl_slist* get() const { return list_; }

 private:
  curl_slist* list_ = nullptr;
};

// What the server said during the transfer: its reply lines as libcurl reports them.
struct ServerTalk {
  std::string lastRefusal;   // the last reply line with a code of 400 or more
  long long sizeLimit = 0;   // SIZE of its EHLO answer
};

// The reply lines that come in ("250-SIZE 10485760", "552 5.3.4 Message too big"); what goes out
// (which holds the login) is not looked at.
int TraceServer(CURL*, curl_infotype type, char* data, std::size_t size, void* user) {
  if (type != CURLINFO_HEADER_IN) return 0;
  auto* talk = static_cast<ServerTalk*>(user);
  std::string line(data, size);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (line.size() >= 4 && line.compare(0, 3, "250") == 0 && (line[3] == '-' || line[3] == ' ')) {
    std::string keyword = line.substr(4, 5);
    for (char& c : keyword) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (keyword == "SIZE " && line.size() > 9) {
      talk->sizeLimit = std::strtoll(line.c_str() + 9, nullptr, 10);
    }
  }
  if (line.size() >= 3 && (line[0] == '4' || line[0] == '5') && std::isdigit(static_cast<unsigned char>(line[1])) &&
      std::isdigit(static_cast<unsigned char>(line[2])))
    talk->lastRefusal = line;
  return 0;
}

struct UploadSource {
  const std::string* text;
  const ServerTalk* talk;
  std::size_t offset = 0;
  bool started = false;    // the server asked for the data
  bool overLimit = false;  // the data was held back: larger than the server's SIZE
};

std::size_t ReadUpload(char* buffer, std::size_t size, std::size_t count, void* user) {
  auto* source = static_cast<UploadSource*>(user);
  // A message above the size the server announced is not sent at all: the server would refuse it
  // only after taking every byte.
  if (!source->started && source->talk->sizeLimit > 0 &&
      static_cast<long long>(source->text->size()) > source->talk->sizeLimit) {
    source->overLimit = true;
    return CURL_READFUNC_ABORT;
  }
  source->started = true;
  const std::size_t n = std::min(size * count, source->text->size() - source->offset);
  std::memcpy(buffer, source->text->data() + source->offset, n);
  source->offset += n;
  return n;
}

// Which step the server refused, told by libcurl's own error text ("RCPT failed: 550").
bool ErrorTextStartsWith(const std::string& text, std::string_view word) {
  return text.rfind(word, 0) == 0;
}

SmtpFailure Classify(CURLcode code, const std::string& text, bool connected) {
  switch (code) {
    case CURLE_OK:
      return SmtpFailure::None;
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
      return SmtpFailure::ConnectFailed;
    case CURLE_OPERATION_TIMEDOUT:
      return connected ? SmtpFailure::Other : SmtpFailure::ConnectFailed;
    case CURLE_LOGIN_DENIED:
      return SmtpFailure::LoginRefused;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
      return SmtpFailure::Tls;
    default:
      break;
  }
  if (ErrorTextStartsWith(text, "RCPT failed")) return SmtpFailure::RecipientRefused;
  if (ErrorTextStartsWith(text, "MAIL failed")) return SmtpFailure::SenderRefused;
  return SmtpFailure::Other;
}

std::string ServerUrl(const SmtpAccount& account) {
  const bool tls = account.security == SmtpSecurity::Tls;
  std::string host = account.host;
  // A bare IPv6 address needs its brackets inside a URL.
  if (host.find(':') != std::string::npos && host.front() != '[') host = "[" + host + "]";
  return std::string(tls ? "smtps://" : "smtp://") + host + ":" + std::to_string(account.port);
}

// A host name that would change what the URL means (a path, credentials, a second host).
bool IsPlainHostName(std::string_view host) {
  if (host.empty()) return false;
  for (unsigned char c : host) {
    if (c <= 0x20 || c >= 0x7F || std::string_view("/?#@\\").find(static_cast<char>(c)) != std::string_view::npos) {
      return false;
    }
  }
  return true;
}

}  // namespace

SmtpResult SendMail(const SmtpAccount& account, const MailMessage& message) {
  if (!IsPlainMailAddress(message.fromAddress)) {
    return Failed(message.fromAddress.empty() ? SmtpFailure::NoSender : SmtpFailure::BadAddress,
                  "the sender address is missing or not a plain address");
  }
  if (message.to.empty() && message.cc.empty()) return Failed(SmtpFailure::NoRecipient, "no recipient");
  RecipientList recipients;
  for (const auto* list : {&message.to, &message.cc}) {
    for (const std::string& address : *list) {
      if (!IsPlainMailAddress(address)) {
        return Failed(SmtpFailure::BadAddress, "a recipient address is not a plain address");
      }
      recipients.Add(address);
    }
  }
  if (!IsPlainHostName(account.host) || account.port <= 0 || account.port > 65535) {
    return Failed(SmtpFailure::ConnectFailed, "no usable server name or port");
  }

  const ComposedMessage composed = ComposeMessage(message);
  if (!composed.ok) return Failed(SmtpFailure::Attachment, composed.error);

  CurlHandle curl;
  if (!curl.get()) return Failed(SmtpFailure::Unavailable, "the mail library could not start");
  const std::string url = ServerUrl(account);
  const std::string from = "<" + message.fromAddress + ">";
  ServerTalk talk;
  UploadSource upload{&composed.text, &talk};
  curl.Set(CURLOPT_URL, url.c_str());
  curl.Set(CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  curl.Set(CURLOPT_MAIL_FROM, from.c_str());
  curl.Set(CURLOPT_MAIL_RCPT, recipients.get());
  curl.Set(CURLOPT_UPLOAD, 1L);
  curl.Set(CURLOPT_READFUNCTION, ReadUpload);
  curl.Set(CURLOPT_READDATA, &upload);
  curl.Set(CURLOPT_VERBOSE, 1L);
  curl.Set(CURLOPT_DEBUGFUNCTION, TraceServer);
  curl.Set(CURLOPT_DEBUGDATA, &talk);
  curl.Set(CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(composed.text.size()));
  curl.Set(CURLOPT_CONNECTTIMEOUT, account.timeoutSeconds);
  curl.Set(CURLOPT_SERVER_RESPONSE_TIMEOUT, account.timeoutSeconds);
  curl.Set(CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl.Set(CURLOPT_LOW_SPEED_TIME, account.timeoutSeconds);
  if (account.security == SmtpSecurity::StartTls) curl.Set(CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  if (account.authenticate) {
    curl.Set(CURLOPT_USERNAME, account.user.c_str());
    curl.Set(CURLOPT_PASSWORD, account.password.c_str());
  }

  const CURLcode code = curl.Perform();
  long replyCode = 0;
  curl.Info(CURLINFO_RESPONSE_CODE, &replyCode);
  curl_off_t connectTime = 0;
  curl.Info(CURLINFO_CONNECT_TIME_T, &connectTime);
  SmtpResult result{SmtpFailure::None, replyCode, {}};
  result.sizeLimit = talk.sizeLimit;
  result.dataSent = upload.started;
  if (code == CURLE_OK) return result;
  result.message = ScrubSecret(curl.ErrorText(code), account.password);
  result.serverReply = replyCode >= 400 ? ScrubSecret(talk.lastRefusal, account.password) : std::string();
  if (upload.overLimit || replyCode == 552) {
    result.failure = SmtpFailure::TooLarge;
  } else if (upload.started && replyCode < 400) {
    // the data went out and no answer to it came (the last reply is still the one asking for it)
    result.failure = SmtpFailure::Unconfirmed;
  } else {
    result.failure = Classify(code, result.message, connectTime > 0);
  }
  return result;
}

}  // namespace net
