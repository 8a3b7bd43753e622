#include "platform/net/smtp.h"

#include <algorithm>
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

struct UploadSource {
  const std::string* text;
  std::size_t offset = 0;
};

std::size_t ReadUpload(char* buffer, std::size_t size, std::size_t count, void* user) {
  auto* source = static_cast<UploadSource*>(user);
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
  UploadSource upload{&composed.text};
  curl.Set(CURLOPT_URL, url.c_str());
  curl.Set(CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  curl.Set(CURLOPT_MAIL_FROM, from.c_str());
  curl.Set(CURLOPT_MAIL_RCPT, recipients.get());
  curl.Set(CURLOPT_UPLOAD, 1L);
  curl.Set(CURLOPT_READFUNCTION, ReadUpload);
  curl.Set(CURLOPT_READDATA, &upload);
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
  if (code == CURLE_OK) return SmtpResult{SmtpFailure::None, replyCode, {}};
  const std::string text = curl.ErrorText(code);
  return Failed(Classify(code, text, connectTime > 0), ScrubSecret(text, account.password), replyCode);
}

}  // namespace net
