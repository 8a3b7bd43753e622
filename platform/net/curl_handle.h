// One libcurl easy handle. libcurl (with the TLS, name and login libraries it brings) is opened and
// initialised the first time a transfer needs it, not at a program's start.
#pragma once

#include <curl/curl.h>

#include <string>

namespace net {

// The functions of libcurl the transfers use, found in the library once it is opened.
struct CurlLibrary {
  decltype(&curl_global_init) global_init;
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_perform) easy_perform;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_easy_strerror) easy_strerror;
  decltype(&curl_slist_append) slist_append;
  decltype(&curl_slist_free_all) slist_free_all;
};

// libcurl, opened and initialised on the first call; null when it cannot be opened.
const CurlLibrary* Curl();

class CurlHandle {
 public:
  CurlHandle();
  ~CurlHandle();
  CurlHandle(const CurlHandle&) = delete;
  CurlHandle& operator=(const CurlHandle&) = delete;

  // Null when libcurl could not make a handle.
  CURL* get() const { return handle_; }
  // Sets an option of the transfer (curl_easy_setopt).
  template <class T>
  void Set(CURLoption option, T value) {
    curl_->easy_setopt(handle_, option, value);
  }
  // Reads what the transfer left (curl_easy_getinfo).
  template <class T>
  void Info(CURLINFO info, T* value) const {
    curl_->easy_getinfo(handle_, info, value);
  }
  CURLcode Perform() { return curl_->easy_perform(handle_); }
  // The text libcurl left for the last failed transfer, or its general text for the code.
  std::string ErrorText(CURLcode code) const;

 private:
  const CurlLibrary* curl_ = nullptr;
  CURL* handle_ = nullptr;
  char errorBuffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace net
