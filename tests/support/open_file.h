// A file of the test's own, made (or emptied) and open for writing, for a canvas to draw its pages
// into; closed when it goes.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

namespace qortest {

class OpenFile {
 public:
  explicit OpenFile(const std::filesystem::path& file)
      : fd_(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int Fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace qortest
