/*
 * Fills a new file beside the target and renames it into place once it is complete. The
 * constructor creates it, Write fills it, and Commit closes it before handing it to
 * ReplaceWithFinishedFile. Until a commit succeeds the destructor still removes the file, so a
 * caller may give up at any step.
 */
#include "platform/system/file_beside.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/system/files.h"

namespace sys {
namespace fs = std::filesystem;

FileBeside::FileBeside(const fs::path& path, std::string_view suffix) : path_(path) {
  fd_ = CreateFileBeside(path, aside_, ec_, suffix);
  if (fd_ < 0) aside_.clear();  // the name tried is no file of ours
}

FileBeside::~FileBeside() {
  Close();
  if (!committed_ && !aside_.empty()) ::unlink(aside_.c_str());
}

bool FileBeside::Close() {
  if (fd_ < 0) return true;
  const int fd = fd_;
  // Forgotten before the close, so that the destructor cannot close the same number again after a
  // failure.
  fd_ = -1;
  if (::close(fd) == 0) return true;
  ec_.assign(errno, std::generic_category());
  return false;
}

bool FileBeside::Write(std::string_view data) {
  if (fd_ < 0) return false;
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 sets no errno, so EIO stands in.
      ec_.assign(n < 0 ? errno : EIO, std::generic_category());
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool FileBeside::Commit(bool flushFolder) {
  if (aside_.empty() || committed_) return false;
  // A close can report a late write error; the target must not be replaced then.
  if (!Close()) return false;
  if (!ReplaceWithFinishedFile(aside_, path_, ec_, flushFolder)) return false;
  committed_ = true;
  return true;
}

bool CopyFileBeside(const fs::path& from, const fs::path& to, std::error_code& ec) {
  std::string bytes;
  if (!ReadRegularFile(from, bytes, kLargestReadFile)) {
    ec.assign(errno, std::generic_category());
    return false;
  }
  FileBeside copy(to, to.extension().string());
  // Stops at the first step that fails.
  const bool done = copy.Ok() && copy.Write(bytes) && copy.Commit();
  ec = copy.Error();
  return done;
}

}  // namespace sys
