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

// Renames a finished file over path; the folder is flushed with flushFolder, or noted for the
// deferred flush.
bool RenameOver(const fs::path& finished, const fs::path& path, std::error_code& ec, bool flushFolder) {
  if (::rename(finished.c_str(), path.c_str()) != 0) {
    ec.assign(errno, std::generic_category());
    return false;
  }
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  if (deferredNow != nullptr) {
    deferredNow->Note(folder);
    return true;
  }
  if (!flushFolder) return true;
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace

bool WriteFileAtomically(const fs::path& path, std::string_view data, std::error_code& ec, bool flushFolder) {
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
  if (deferredNow == nullptr && ::fsync(fd) != 0) return fail(errno);
  if (::close(fd) != 0) {
    ec.assign(errno, std::generic_category());
    ::unlink(pattern.c_str());
    return false;
  }
  if (!RenameOver(pattern, path, ec, flushFolder)) {
    ::unlink(pattern.c_str());
    return false;
  }
  return true;
}

bool ReplaceWithFinishedFile(const fs::path& finished, const fs::path& path, std::error_code& ec, bool flushFolder) {
  ec.clear();
  if (deferredNow == nullptr) {
    const int fd = ::open(finished.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
      ec.assign(errno, std::generic_category());
      if (fd >= 0) ::close(fd);
      return false;
    }
    ::close(fd);
  }
  return RenameOver(finished, path, ec, flushFolder);
}

DeferredFlush::DeferredFlush() : outer_(deferredNow) { deferredNow = this; }

DeferredFlush::~DeferredFlush() {
  Flush();
  deferredNow = outer_;
}

void DeferredFlush::Note(const fs::path& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return;
  for (const auto& [device, known] : folders_)
    if (device == st.st_dev) return;
  folders_.emplace_back(st.st_dev, folder);
}

void DeferredFlush::Flush() {
  // One flush of each file system written to carries every file and rename made on it.
  for (const auto& [device, folder] : folders_) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::syncfs(dir);
      ::close(dir);
    }
  }
  folders_.clear();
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
