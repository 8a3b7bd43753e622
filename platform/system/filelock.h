// Whether a file is in use: a program that has a file open holds a lock on it (FileLock), and
// others ask with ProbeFileAccess. Locks are open-file-description locks (fcntl F_OFD_*), so
// two opens inside one process exclude each other as two programs do. Writers that must take turns
// on one file wait for a WaitingLock.
#pragma once

#include <filesystem>

namespace sys {

enum class FileAccess {
  Free,     // exists, opens for reading and writing, nobody holds a lock on it
  InUse,    // another open of the file holds a lock on it (sharing violation)
  Missing,  // no such file
  Denied,   // cannot be opened for reading and writing (read-only, no right, a folder)
};

// Opens the file for reading and writing and tests whether a whole-file write lock could be
// taken; nothing is changed and no lock is kept.
FileAccess ProbeFileAccess(const std::filesystem::path& path);

// Holds the file open with a whole-file lock until destroyed: exclusive (writing) or shared
// (reading). Held() is false when the file could not be opened or another holds a conflicting lock.
class FileLock {
 public:
  explicit FileLock(const std::filesystem::path& path, bool exclusive = true);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Where a WaitingLock is taken: on an existing folder, or on a lock file that is made when missing.
enum class LockTarget { Folder, LockFile };

// Waits until it holds an exclusive advisory lock (flock) on a folder or lock file and keeps it until
// destroyed, so that writers of one file take turns and none loses another's change. Where the
// target cannot be opened (some network file systems) nothing is held and the caller goes on.
class WaitingLock {
 public:
  WaitingLock(const std::filesystem::path& path, LockTarget target);
  ~WaitingLock();
  WaitingLock(const WaitingLock&) = delete;
  WaitingLock& operator=(const WaitingLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace sys
