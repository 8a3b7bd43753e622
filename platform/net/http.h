// A small HTTP GET for the update check: the response text, its status, a time limit and a limit of
// the bytes read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace net {

struct HttpResponse {
  bool ok = false;    // a response came back (whatever its status)
  long status = 0;    // the HTTP status of the last response, 0 when there was none
  std::string text;   // the body as UTF-8 text (a GBK body declared so is converted)
  std::string error;  // why no response came back; empty when ok
  bool tooLarge = false;  // the body ran past the limit: reading stopped there (not ok)
};

// GET of an http or https address, following redirects to http or https only; timeoutMs bounds
// the whole request, mostBytes the body as it arrives after decoding (a compressed body is counted
// as it inflates): a body that runs past it is read no further, and the request fails.
HttpResponse HttpGet(std::string_view url, long timeoutMs, std::size_t mostBytes = SIZE_MAX);

}  // namespace net
