// A web server on 127.0.0.1 for the tests: python's http.server serving one folder on the port the
// kernel gives it when it binds, which it reports back. A file named "….gz" is sent gzip-encoded.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace qortest {

class LocalWebServer {
 public:
  // Serves folder; the server listens before the constructor returns (Port() 0: it did not start).
  explicit LocalWebServer(const std::filesystem::path& folder);
  ~LocalWebServer();
  LocalWebServer(const LocalWebServer&) = delete;
  LocalWebServer& operator=(const LocalWebServer&) = delete;

  int Port() const { return port_; }
  // http://127.0.0.1:PORT/name
  std::string Address(const std::string& name) const;

  // A port on 127.0.0.1 where nothing listens.
  static int UnusedPort();

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

// Writes file (a name ending in ".gz") as a gzip-encoded page: head, then blanks enough that the
// page inflates to padMiB MiB more; false when it could not be written.
bool WriteInflatingPage(const std::filesystem::path& file, const std::string& head, int padMiB);

}  // namespace qortest
