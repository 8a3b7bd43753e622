/*
 * Tests and takes locks through open descriptors, each lock lasting as long as its descriptor.
 * ProbeFileAccess and FileLock use fcntl locks and return at once, while WaitingLock uses flock
 * and blocks. On a local Linux file system the two kinds do not see each other, so both sides must
 * use the same one.
 */
#include "platform/system/filelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace sys {
namespace {

struct flock WholeFile(short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // to the end of the file, however long it grows
  lock.l_pid = 0;  // required for open-file-description locks
  return lock;
}

}  // namespace

FileAccess ProbeFileAccess(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? FileAccess::Missing : FileAccess::Denied;
  struct flock lock = WholeFile(F_WRLCK);
  FileAccess result = FileAccess::Free;
  // The kernel overwrites the structure with a conflicting lock, or sets its type to F_UNLCK when
  // there is none.
  if (::fcntl(fd, F_OFD_GETLK, &lock) != 0)
    result = FileAccess::Denied;
  else if (lock.l_type != F_UNLCK)
    result = FileAccess::InUse;
  ::close(fd);
  return result;
}

FileLock::FileLock(const std::filesystem::path& path, bool exclusive) {
  // A write lock needs a descriptor open for writing, a read lock one open for reading.
  int fd = ::open(path.c_str(), (exclusive ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) return;
  struct flock lock = WholeFile(exclusive ? F_WRLCK : F_RDLCK);
  if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

WaitingLock::WaitingLock(const std::filesystem::path& path, LockTarget target) {
  const int flags = target == LockTarget::Folder ? O_RDONLY | O_DIRECTORY : O_RDWR | O_CREAT;
  fd_ = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
  // A signal can end the wait before the lock is held, so it is asked for again.
  if (fd_ >= 0)
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
}

WaitingLock::~WaitingLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace sys
