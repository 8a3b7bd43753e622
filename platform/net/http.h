// A small HTTP GET for the update check: the response text, its status and a time limit.
#pragma once

#include <string>
#include <string_view>

namespace net {

struct HttpResponse {
  bool ok = false;    // a response came back (whatever its status)
  long status = 0;    // the HTTP status of the last response, 0 when there was none
  std::string text;   // the body as UTF-8 text (a GBK body declared so is converted)
  std::string error;  // why no response came back; empty when ok
};

// GET of an http or https address, following redirects to http or https only; timeoutMs bounds
// the whole request.
HttpResponse HttpGet(std::string_view url, long timeoutMs);

}  // namespace net
