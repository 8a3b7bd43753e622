/*
 * Reads, checks and replaces files so that a reader of a path finds the old content or the new,
 * not a part of either. Writers make a temporary file in the target's folder, flush it and rename
 * it over the target. While a DeferredFlush covers that folder, the flushes are left out and one
 * flush of the file system follows later. Functions that take an error code report through it,
 * while the reading functions leave their reason in errno.
 */
#include "platform/system/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>

#include "platform/system/file_beside.h"

namespace sys {
namespace fs = std::filesystem;

namespace {

// The innermost DeferredFlush of this thread; outer_ links it to those around it.
thread_local DeferredFlush* deferredNow = nullptr;

// A bare name such as "a.txt" has an empty parent and lies in the current folder.
fs::path FolderOf(const fs::path& path) { return path.parent_path().empty() ? fs::path(".") : path.parent_path(); }

// Renames a finished file over path; the folder is flushed with flushFolder unless the file waits
// for a deferred flush.
bool RenameOver(const fs::path& finished, const fs::path& path, std::error_code& ec, bool flushFolder, bool later) {
  // Rename works only within one file system, which is why temporary files are made beside their
  // target.
  if (::rename(finished.c_str(), path.c_str()) != 0) {
    ec.assign(errno, std::generic_category());
    return false;
  }
  // Flushing the folder makes the rename itself last through a power cut. The file is already in
  // place by then, so a failure here is not reported.
  if (later || !flushFolder) return true;
  const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

// A name no file is likely to have, as short as any name allows: ".~qor" and eight random letters.
std::string TemporaryName() {
  static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 random{std::random_device{}()};
  std::string name = ".~qor";
  for (int i = 0; i < 8; ++i) name += kLetters[random() % kLetters.size()];
  return name;
}

}  // namespace

bool IsMarkedReadOnly(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  // The mode bit is tested by itself because root passes the access check whatever the mode says.
  // The access check adds other causes, such as a read-only file system.
  return (st.st_mode & S_IWUSR) == 0 || ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
}

bool IsReadOnlyFileAt(const fs::path& path) {
  struct stat st {};
  // With lstat a link does not count as a read-only file, whatever it points to.
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && IsMarkedReadOnly(path);
}

int CreateFileBeside(const fs::path& path, fs::path& created, std::error_code& ec, std::string_view suffix) {
  ec.clear();
  // A folder whose mode lets no one write into it takes no file, whoever runs the program: root,
  // who could, leaves it as the person set it.
  if (IsMarkedReadOnly(FolderOf(path))) {
    ec = std::make_error_code(std::errc::permission_denied);
    return -1;
  }
  int fd = -1;
  // Only a name already taken is worth another try; any other error ends the loop.
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    created = FolderOf(path) / (TemporaryName() + std::string(suffix));
    // 0666: the kernel takes away what the umask (or the folder's default access list) withholds.
    fd = ::open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    ec.assign(errno, std::generic_category());
    return -1;
  }
  // A replaced file keeps its owner, group and mode; the owner first, as a change of owner clears
  // set-user and set-group bits.
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    // Giving a file to another owner needs privilege; failing that, the group alone is tried, with
    // -1 leaving the owner as it is.
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
    ::fchmod(fd, st.st_mode & 07777);
  }
  return fd;
}

bool ReadRegularFile(const fs::path& path, std::string& out, std::uint64_t maxBytes) {
  // Not blocking: opening a named pipe would otherwise wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0;
  // Refusals set errno themselves, since callers such as CopyFileBeside take the reason from
  // there.
  if (ok && !S_ISREG(st.st_mode)) errno = EINVAL, ok = false;
  if (ok && static_cast<std::uint64_t>(st.st_size) > maxBytes) errno = EFBIG, ok = false;
  if (ok) {
    // The size is the one fstat saw: a file that shrinks before it is read fails with EIO.
    out.resize(static_cast<std::size_t>(st.st_size));
    ok = ReadFully(fd, out.data(), out.size(), 0);
  }
  // The close may change errno, so the reason is kept across it.
  const int err = errno;
  ::close(fd);
  errno = err;
  return ok;
}

bool WriteFileAtomically(const fs::path& path, std::string_view data, std::error_code& ec, bool flushFolder) {
  ec.clear();
  // Checked here because rename needs rights to the folder, not to the file it replaces.
  if (IsReadOnlyFileAt(path)) {
    ec.assign(EACCES, std::generic_category());
    return false;
  }
  fs::path temp;
  const int fd = CreateFileBeside(path, temp, ec);
  if (fd < 0) return false;
  const std::string pattern = temp.string();
  // Takes the error as a value, read before close and unlink can change errno.
  auto fail = [&](int err) {
    ec.assign(err, std::generic_category());
    ::close(fd);
    ::unlink(pattern.c_str());
    return false;
  };
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    // A write may take only a part: with 10 bytes of which 4 were taken, the next starts at offset
    // 4.
    done += static_cast<std::size_t>(n);
  }
  const bool later = DeferredFlush::Defers(path);
  // The data must reach the disk before the rename, or a crash could leave the new name on
  // incomplete content.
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
  if (IsReadOnlyFileAt(path)) {
    ec.assign(EACCES, std::generic_category());
    return false;
  }
  const bool later = DeferredFlush::Defers(path);
  if (!later) {
    // A new descriptor will do, as fsync flushes the file's data whichever descriptor wrote it. On
    // failure the finished file is left to the caller.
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
  // Restores the enclosing scope, so scopes must end in the reverse order of their making, as
  // local variables do.
  deferredNow = outer_;
}

void DeferredFlush::Cover(const fs::path& folder) {
  // Flushes first, as the pending work belongs to the folder about to be replaced. An empty path
  // or one that is no folder ends the covering.
  Flush();
  struct stat st {};
  covering_ = !folder.empty() && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  if (!covering_) return;
  folder_ = folder;
  device_ = st.st_dev;
  inode_ = st.st_ino;
}

// Compares device and inode, so another spelling of the folder or a link to it matches too; files
// in its subfolders do not. A match also marks a flush as pending, so ask only when a write
// follows.
bool DeferredFlush::Defers(const fs::path& path) {
  struct stat st {};
  bool known = false;
  for (DeferredFlush* d = deferredNow; d != nullptr; d = d->outer_) {
    if (!d->covering_) continue;
    // The folder is looked up once, and only if some scope covers anything. If that fails, the
    // caller flushes at once.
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

// Built at first use, so it is ready even for calls made while other statics are being set up.
std::function<void(const fs::path&)>& WrittenObserver() {
  static std::function<void(const fs::path&)> observer;
  return observer;
}

// Windows reserves these names with any extension and in either case: "aux .tar.gz" is cut to "aux
// ", trimmed and raised to "AUX". COM1 to COM9 match; COM0 and COM10 do not.
bool IsDeviceName(std::string_view name) {
  std::string stem(name.substr(0, name.find('.')));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (char& c : stem) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return true;
  return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '1' && stem[3] <= '9';
}

}  // namespace

// Reads at a given offset without moving the descriptor's own position. The file ending early
// counts as a failure, with EIO.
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
  // Unsigned, so that UTF-8 bytes above 127 are not taken for negative numbers and refused as
  // control characters.
  for (unsigned char c : name)
    if (c < 32 || c == 127 || std::string_view("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos)
      return false;
  if (name.back() == '.' || name.back() == ' ') return false;
  return !IsDeviceName(name);
}

// Looser than IsValidFileName about characters, but ".." is refused anywhere, so "a..b" fails too.
bool NamesFileInFolder(std::string_view name) {
  return !name.empty() && name.find_first_of("/\\") == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

// There is one observer: a new one replaces the last, and an empty function turns the notice off.
void SetFileWrittenObserver(std::function<void(const fs::path&)> observer) { WrittenObserver() = std::move(observer); }

void NoteFileWritten(const fs::path& path) {
  if (WrittenObserver()) WrittenObserver()(path);
}

bool CopyFileNoted(const fs::path& from, const fs::path& to, std::error_code& ec) {
  // A failed copy is not announced.
  if (!CopyFileBeside(from, to, ec)) return false;
  NoteFileWritten(to);
  return true;
}

}  // namespace sys
