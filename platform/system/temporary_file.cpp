/*
 * Makes a private folder with mkdtemp and, for TemporaryFile, one exclusively created file in it.
 * The constructor sets path_ last, so Ok() holds only when both folder and file were made; if the
 * open fails, it removes the folder again and keeps the error in ec_. The destructor closes the
 * file, then deletes the folder with its contents.
 */
#include "platform/system/temporary_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace sys {
namespace fs = std::filesystem;

fs::path MakePrivateFolder(const fs::path& folder, std::string_view prefix, std::error_code& ec) {
  ec.clear();
  std::string pattern = (folder / (std::string(prefix) + "XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    ec.assign(errno, std::generic_category());
    return {};
  }
  return pattern;
}

TemporaryFile::TemporaryFile(std::string_view name, const fs::path& folder) {
  fs::path in = folder;
  if (in.empty()) in = fs::temp_directory_path(ec_);
  if (ec_) return;
  folder_ = MakePrivateFolder(in, "qor-", ec_);
  if (folder_.empty()) return;
  const fs::path file = folder_ / std::string(name);
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    ec_.assign(errno, std::generic_category());
    std::error_code ignored;
    fs::remove(folder_, ignored);
    folder_.clear();
    return;
  }
  path_ = file;
}

TemporaryFile::~TemporaryFile() {
  Close();
  if (folder_.empty()) return;
  // Only the folder made here, with what was made in it: remove_all follows no link.
  std::error_code ec;
  fs::remove_all(folder_, ec);
}

// write may take fewer bytes than asked: if 4 of 10 are taken, the next round goes on at offset 4.
// A failure midway leaves the earlier bytes in the file.
bool TemporaryFile::Write(std::string_view data) {
  if (fd_ < 0) {
    ec_ = std::make_error_code(std::errc::bad_file_descriptor);
    return false;
  }
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ec_.assign(errno, std::generic_category());
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void TemporaryFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace sys
