/*
 * Binds libcurl's functions at run time and wraps one transfer handle around them. The first
 * CurlHandle calls Curl(), which opens the library and fills one table that later handles share; a
 * failure is kept too and not tried again in this process. The handle then stays null, so a caller
 * must test get() before Set, Info or Perform, which use the table unchecked.
 */
#include "platform/net/curl_handle.h"

#include "platform/system/program_library.h"

namespace net {

namespace {

// The soname of libcurl's ABI.
constexpr const char* kCurlLibraryFile = "libcurl.so.4";

template <class F>
bool Find(void* library, const char* name, F& function) {
  function = reinterpret_cast<F>(sys::LibrarySymbol(library, name));
  return function != nullptr;
}

const CurlLibrary* OpenCurl() {
  std::string error;
  void* library = sys::OpenSystemLibrary(kCurlLibraryFile, error);
  if (library == nullptr) return nullptr;
  static CurlLibrary curl;
  // The chain stops at the first name not found, and a partly filled table is not handed out.
  const bool found = Find(library, "curl_global_init", curl.global_init) &&
                     Find(library, "curl_easy_init", curl.easy_init) &&
                     Find(library, "curl_easy_setopt", curl.easy_setopt) &&
                     Find(library, "curl_easy_perform", curl.easy_perform) &&
                     Find(library, "curl_easy_getinfo", curl.easy_getinfo) &&
                     Find(library, "curl_easy_cleanup", curl.easy_cleanup) &&
                     Find(library, "curl_easy_strerror", curl.easy_strerror) &&
                     Find(library, "curl_slist_append", curl.slist_append) &&
                     Find(library, "curl_slist_free_all", curl.slist_free_all);
  if (!found || curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
  return &curl;
}

}  // namespace

const CurlLibrary* Curl() {
  // Opened and initialised once per process, before the first handle (thread-safe static).
  static const CurlLibrary* const curl = OpenCurl();
  return curl;
}

CurlHandle::CurlHandle() : curl_(Curl()) {
  if (curl_ == nullptr) return;
  handle_ = curl_->easy_init();
  if (handle_) {
    // libcurl keeps this pointer, so the buffer must live as long as the handle; both belong to
    // this object, which cannot be copied.
    Set(CURLOPT_ERRORBUFFER, errorBuffer_);
    // No signals: the programs have their own handlers and a name lookup must not raise SIGALRM.
    Set(CURLOPT_NOSIGNAL, 1L);
  }
}

CurlHandle::~CurlHandle() {
  if (handle_) curl_->easy_cleanup(handle_);
}

std::string CurlHandle::ErrorText(CURLcode code) const {
  if (errorBuffer_[0] != '\0') return errorBuffer_;
  return curl_ != nullptr ? curl_->easy_strerror(code) : "the network library could not start";
}

}  // namespace net
