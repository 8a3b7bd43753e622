#include "platform/net/curl_handle.h"

#include <mutex>

namespace net {

namespace {

void InitialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

CurlHandle::CurlHandle() {
  InitialiseCurlOnce();
  handle_ = curl_easy_init();
  if (handle_) {
    curl_easy_setopt(handle_, CURLOPT_ERRORBUFFER, errorBuffer_);
    // No signals: the programs have their own handlers and a name lookup must not raise SIGALRM.
    curl_easy_setopt(handle_, CURLOPT_NOSIGNAL, 1L);
  }
}

CurlHandle::~CurlHandle() {
  if (handle_) curl_easy_cleanup(handle_);
}

std::string CurlHandle::ErrorText(CURLcode code) const {
  if (errorBuffer_[0] != '\0') return errorBuffer_;
  return curl_easy_strerror(code);
}

}  // namespace net
