#include "platform/net/http.h"

#include <algorithm>

#include "platform/net/curl_handle.h"
#include "platform/vb/cp936.h"
#include "platform/vb/strings.h"

namespace net {

namespace {

std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

// A body declared as GB2312, GBK or GB18030 is turned into UTF-8, as a response text is read.
bool IsGbkContentType(const char* contentType) {
  if (!contentType) return false;
  const std::string type = vb::AsciiLower(contentType);
  return type.find("charset=gb2312") != std::string::npos || type.find("charset=gbk") != std::string::npos ||
         type.find("charset=gb18030") != std::string::npos || type.find("charset=\"gb") != std::string::npos;
}

}  // namespace

HttpResponse HttpGet(std::string_view url, long timeoutMs) {
  HttpResponse response;
  CurlHandle curl;
  if (!curl.get()) {
    response.error = "the network library could not start";
    return response;
  }
  const std::string address(url);
  curl.Set(CURLOPT_URL, address.c_str());
  curl.Set(CURLOPT_PROTOCOLS_STR, "http,https");
  curl.Set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl.Set(CURLOPT_FOLLOWLOCATION, 1L);
  curl.Set(CURLOPT_MAXREDIRS, 10L);
  curl.Set(CURLOPT_TIMEOUT_MS, std::max(timeoutMs, 1L));
  curl.Set(CURLOPT_ACCEPT_ENCODING, "");
  curl.Set(CURLOPT_WRITEFUNCTION, AppendBody);
  curl.Set(CURLOPT_WRITEDATA, &response.text);

  const CURLcode code = curl.Perform();
  curl.Info(CURLINFO_RESPONSE_CODE, &response.status);
  if (code != CURLE_OK) {
    response.error = curl.ErrorText(code);
    response.text.clear();
    return response;
  }
  char* contentType = nullptr;
  curl.Info(CURLINFO_CONTENT_TYPE, &contentType);
  if (IsGbkContentType(contentType)) response.text = vb::FromCp936(response.text);
  response.ok = true;
  return response;
}

}  // namespace net
