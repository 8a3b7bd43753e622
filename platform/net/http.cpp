/*
 * Runs one GET through a CurlHandle and gathers the body in the response. libcurl passes decoded
 * pieces to AppendBody, which applies the byte limit as they arrive. The status is read after
 * success and failure alike, and a finished transfer is ok even with status 404, since no option
 * here turns a status into an error.
 */
#include "platform/net/http.h"

#include <algorithm>

#include "platform/net/curl_handle.h"
#include "platform/vb/cp936.h"
#include "platform/vb/strings.h"

namespace net {

namespace {

struct Body {
  std::string* text;
  std::size_t most;
  bool tooLarge = false;
};

// Takes a piece of the decoded body; one that would carry it past its limit ends the transfer.
std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* body = static_cast<Body*>(user);
  const std::size_t bytes = size * count;
  // Subtracting avoids the overflow that adding could cause with a limit of SIZE_MAX. The text
  // never grows past most, so the difference cannot wrap: with 90 of 100 bytes held, a piece of 10
  // fits and one of 11 does not.
  if (bytes > body->most - body->text->size()) {
    body->tooLarge = true;
    // A count short of bytes makes libcurl end the transfer with a write error; the flag tells
    // HttpGet why.
    return 0;
  }
  body->text->append(data, bytes);
  return bytes;
}

// A body declared as GB2312, GBK or GB18030 is turned into UTF-8, as a response text is read.
bool IsGbkContentType(const char* contentType) {
  if (!contentType) return false;
  const std::string type = vb::AsciiLower(contentType);
  return type.find("charset=gb2312") != std::string::npos || type.find("charset=gbk") != std::string::npos ||
         type.find("charset=gb18030") != std::string::npos || type.find("charset=\"gb") != std::string::npos;
}

}  // namespace

HttpResponse HttpGet(std::string_view url, long timeoutMs, std::size_t mostBytes) {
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
  // libcurl takes 0 as no time limit, so zero and negative values become 1 ms.
  curl.Set(CURLOPT_TIMEOUT_MS, std::max(timeoutMs, 1L));
  curl.Set(CURLOPT_ACCEPT_ENCODING, "");
  curl.Set(CURLOPT_WRITEFUNCTION, AppendBody);
  Body body{&response.text, mostBytes};
  curl.Set(CURLOPT_WRITEDATA, &body);

  const CURLcode code = curl.Perform();
  curl.Info(CURLINFO_RESPONSE_CODE, &response.status);
  if (code != CURLE_OK) {
    response.tooLarge = body.tooLarge;
    response.error = body.tooLarge ? "the response is larger than " + std::to_string(mostBytes) + " bytes"
                                   : curl.ErrorText(code);
    // A failed request hands back no partial body.
    response.text.clear();
    response.text.shrink_to_fit();
    return response;
  }
  char* contentType = nullptr;
  curl.Info(CURLINFO_CONTENT_TYPE, &contentType);
  if (IsGbkContentType(contentType)) response.text = vb::FromCp936(response.text);
  response.ok = true;
  return response;
}

}  // namespace net
