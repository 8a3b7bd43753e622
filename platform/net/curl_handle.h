// One libcurl easy handle, with the library initialised once per process before the first.
#pragma once

#include <curl/curl.h>

#include <string>

namespace net {

class CurlHandle {
 public:
  CurlHandle();
  ~CurlHandle();
  CurlHandle(const CurlHandle&) = delete;
  CurlHandle& operator=(const CurlHandle&) = delete;

  // Null when libcurl could not make a handle.
  CURL* get() const { return handle_; }
  // The text libcurl left for the last failed transfer, or its general text for the code.
  std::string ErrorText(CURLcode code) const;

 private:
  CURL* handle_ = nullptr;
  char errorBuffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace net
