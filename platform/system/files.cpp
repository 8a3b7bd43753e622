#include "platform/system/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace sys {
namespace fs = std::filesystem;

bool WriteFileAtomically(const fs::path& path, std::string_view data, std::error_code& ec) {
  ec.clear();
  fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) {
    ec.assign(errno, std::generic_category());
    return false;
  }
  auto fail = [&](int err) {
    ec.assign(err, std::generic_category());
    ::close(fd);
    ::unlink(pattern.c_str());
    return false;
  };
  // Keep the permissions of the file being replaced; a new file gets the usual 0644.
  struct stat st {};
  ::fchmod(fd, ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) {
    ec.assign(errno, std::generic_category());
    ::unlink(pattern.c_str());
    return false;
  }
  if (!ReplaceWithFinishedFile(pattern, path, ec)) {
    ::unlink(pattern.c_str());
    return false;
  }
  return true;
}

bool ReplaceWithFinishedFile(const fs::path& finished, const fs::path& path, std::error_code& ec) {
  ec.clear();
  const int fd = ::open(finished.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    ec.assign(errno, std::generic_category());
    if (fd >= 0) ::close(fd);
    return false;
  }
  ::close(fd);
  if (::rename(finished.c_str(), path.c_str()) != 0) {
    ec.assign(errno, std::generic_category());
    return false;
  }
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace sys
