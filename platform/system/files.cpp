#include "platform/system/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace sys {
namespace fs = std::filesystem;

namespace {

thread_local DeferredFlush* deferredNow = nullptr;

fs::path FolderOf(const fs::path& path) { return path.parent_path().empty() ? fs::path(".") : path.parent_path(); }

// Renames a finished file over path; the folder is flushed with flushFolder unless the file waits
// for a deferred flush.
bool RenameOver(const fs::path& finished, const fs::path& path, std::error_code& ec, bool flushFolder, bool later) {
  if (::rename(finished.c_str(), path.c_str()) != 0) {
    ec.assign(errno, std::generic_category());
    return false;
  }
  if (later || !flushFolder) return true;
  const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace

bool WriteFileAtomically(const fs::path& path, std::string_view data, std::error_code& ec, bool flushFolder) {
  ec.clear();
  std::string pattern = (FolderOf(path) / ("." + path.filename().string() + ".XXXXXX")).string();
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
  const bool later = DeferredFlush::Defers(path);
  if (!later && ::fsync(fd) != 0) return fail(errno);
  if (::close(fd) != 0) {
    ec.assign(errno, std::generic_category());
    ::unlink(pattern.c_str());
    return false;
  }
  if (!RenameOver(pattern, path, ec, flushFolder, later)) {
    ::unlink(pattern.c_str());
    return false;
  }
  return true;
}

bool ReplaceWithFinishedFile(const fs::path& finished, const fs::path& path, std::error_code& ec, bool flushFolder) {
  ec.clear();
  const bool later = DeferredFlush::Defers(path);
  if (!later) {
    const int fd = ::open(finished.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
      ec.assign(errno, std::generic_category());
      if (fd >= 0) ::close(fd);
      return false;
    }
    ::close(fd);
  }
  return RenameOver(finished, path, ec, flushFolder, later);
}

DeferredFlush::DeferredFlush() : outer_(deferredNow) { deferredNow = this; }

DeferredFlush::~DeferredFlush() {
  Flush();
  deferredNow = outer_;
}

void DeferredFlush::Cover(const fs::path& folder) {
  Flush();
  struct stat st {};
  covering_ = !folder.empty() && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  if (!covering_) return;
  folder_ = folder;
  device_ = st.st_dev;
  inode_ = st.st_ino;
}

bool DeferredFlush::Defers(const fs::path& path) {
  struct stat st {};
  bool known = false;
  for (DeferredFlush* d = deferredNow; d != nullptr; d = d->outer_) {
    if (!d->covering_) continue;
    if (!known && ::stat(FolderOf(path).c_str(), &st) != 0) return false;
    known = true;
    if (st.st_dev == d->device_ && st.st_ino == d->inode_) return d->waiting_ = true;
  }
  return false;
}

void DeferredFlush::Flush() {
  // One flush of the file system carries every file and rename made in the folder.
  if (!waiting_) return;
  waiting_ = false;
  const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::syncfs(dir);
    ::close(dir);
  }
}

namespace {

std::function<void(const fs::path&)>& WrittenObserver() {
  static std::function<void(const fs::path&)> observer;
  return observer;
}

bool IsDeviceName(std::string_view name) {
  std::string stem(name.substr(0, name.find('.')));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (char& c : stem) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return true;
  return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '1' && stem[3] <= '9';
}

}  // namespace

bool ReadFully(int fd, char* data, std::size_t size, std::uint64_t at) {
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd, data + got, size - got, static_cast<off_t>(at + got));
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

bool IsValidFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (unsigned char c : name)
    if (c < 32 || c == 127 || std::string_view("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos)
      return false;
  if (name.back() == '.' || name.back() == ' ') return false;
  return !IsDeviceName(name);
}

void SetFileWrittenObserver(std::function<void(const fs::path&)> observer) { WrittenObserver() = std::move(observer); }

void NoteFileWritten(const fs::path& path) {
  if (WrittenObserver()) WrittenObserver()(path);
}

bool CopyFileNoted(const fs::path& from, const fs::path& to, std::error_code& ec) {
  if (!fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec)) return false;
  NoteFileWritten(to);
  return true;
}

}  // namespace sys
