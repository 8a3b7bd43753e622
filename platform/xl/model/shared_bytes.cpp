#include "platform/xl/model/shared_bytes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <functional>
#include <mutex>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "platform/system/files.h"
#include "platform/system/machine.h"
#include "platform/system/temporary_file.h"
#include "platform/xl/model/host_error.h"

namespace xl {

namespace fs = std::filesystem;

// A private copy of bytes on disk: removed with its last holder.
struct SharedBytes::Kept {
  fs::path file;
  std::size_t size = 0, digest = 0;
  std::mutex mutex;
  std::shared_ptr<const std::string> pinned;  // held for good once str() asked for them
  std::weak_ptr<const std::string> recent;    // the last read while a handle of it lives

  Kept(fs::path f, std::size_t n, std::size_t d) : file(std::move(f)), size(n), digest(d) {}
  ~Kept() {
    std::error_code ec;
    fs::remove(file, ec);
  }
  // The bytes, read again unless a holder still has them; the caller holds the mutex.
  std::shared_ptr<const std::string> ReadLocked() {
    if (pinned) return pinned;
    if (auto held = recent.lock()) return held;
    std::string bytes;
    if (!sys::ReadRegularFile(file, bytes, size) || bytes.size() != size)
      throw HostError("无法读取图片：" + file.string());
    auto read = std::make_shared<const std::string>(std::move(bytes));
    recent = read;
    return read;
  }
};

// Bytes made by a routine the first time they are asked for, once whichever thread asks.
struct SharedBytes::Made {
  explicit Made(std::function<std::string()> m) : make(std::move(m)) {}
  const std::shared_ptr<const std::string>& Bytes() {
    std::call_once(once, [this] {
      std::string made;
      try {
        made = make();
      } catch (const std::exception&) {
        made.clear();
      }
      bytes = std::make_shared<const std::string>(std::move(made));
      make = nullptr;
    });
    return bytes;
  }
  std::once_flag once;
  std::function<std::string()> make;
  std::shared_ptr<const std::string> bytes;
};

namespace {

constexpr std::string_view kFolderPrefix = "qor-pictures-";

// The private folder of this process in the machine's temporary folder, made when first needed (anew
// for another machine folder, and in a forked process), and removed with what it holds when the
// process ends. Folders left behind by processes that ended without removing theirs go when one is
// made.
class KeptFolder {
 public:
  static KeptFolder& Instance() {
    static KeptFolder folder;
    return folder;
  }
  ~KeptFolder() {
    if (pid_ != ::getpid()) return;
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  // A new file of its own, open for writing, or -1.
  int NewFile(std::string_view extension, fs::path& path) {
    std::lock_guard lock(mutex_);
    if (!Ready()) return -1;
    path = folder_ / (std::to_string(++next_) + "." + std::string(extension));
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  }

 private:
  bool Ready() {
    std::error_code ec;
    const fs::path temp = sys::SpecialFolder("Temp");
    if (pid_ == ::getpid() && temp == temp_ && fs::is_directory(folder_, ec)) return true;
    pid_ = ::getpid();
    temp_ = temp;
    RemoveLeftBehind(temp);
    // Made new under a name no one can take first (mode 0700): the pid only tells which process's
    // folder it is.
    folder_ = sys::MakePrivateFolder(temp, std::string(kFolderPrefix) + std::to_string(pid_) + "-", ec);
    return !folder_.empty();
  }
  static void RemoveLeftBehind(const fs::path& temp) {
    std::error_code ec;
    for (fs::directory_iterator it(temp, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      struct stat st {};
      if (!name.starts_with(kFolderPrefix) || ::lstat(it->path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
          st.st_uid != ::geteuid())
        continue;
      long pid = 0;
      const char* digits = name.data() + kFolderPrefix.size();
      if (std::from_chars(digits, name.data() + name.size(), pid).ec != std::errc() || pid <= 0) continue;
      std::error_code gone;
      if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove_all(it->path(), gone);
    }
  }

  std::mutex mutex_;
  fs::path temp_, folder_;
  pid_t pid_ = 0;
  unsigned long next_ = 0;
};

// The bytes kept on disk, by digest, while a holder lives: bytes kept again share their file.
std::mutex& KeptMutex() {
  static std::mutex mutex;
  return mutex;
}
std::unordered_multimap<std::size_t, std::weak_ptr<SharedBytes::Kept>>& KeptByDigest() {
  static std::unordered_multimap<std::size_t, std::weak_ptr<SharedBytes::Kept>> kept;
  return kept;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A name's extension as a file may carry it: letters and digits only.
std::string PlainExtension(std::string_view extension) {
  std::string plain;
  for (char c : extension)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) plain += c;
  return plain.empty() ? "bin" : plain;
}

}  // namespace

SharedBytes SharedBytes::MadeWhenAsked(std::function<std::string()> make) {
  SharedBytes made;
  made.made_ = std::make_shared<Made>(std::move(make));
  return made;
}

const std::shared_ptr<const std::string>& SharedBytes::InMemory() const { return made_ ? made_->Bytes() : bytes_; }

SharedBytes SharedBytes::KeptOnDisk(const SharedBytes& bytes, std::string_view extension) {
  if (bytes.kept_ || bytes.empty()) return bytes;
  const std::string& content = *bytes.InMemory();
  const std::size_t digest = std::hash<std::string_view>{}(content);
  std::lock_guard lock(KeptMutex());
  auto& kept = KeptByDigest();
  for (auto [it, end] = kept.equal_range(digest); it != end;) {
    std::shared_ptr<Kept> same = it->second.lock();
    if (!same) {
      it = kept.erase(it);
      continue;
    }
    ++it;
    if (same->size != content.size()) continue;
    try {
      std::lock_guard sameLock(same->mutex);
      if (*same->ReadLocked() != content) continue;
    } catch (const HostError&) {
      continue;
    }
    SharedBytes shared;
    shared.kept_ = std::move(same);
    return shared;
  }
  fs::path file;
  const int fd = KeptFolder::Instance().NewFile(PlainExtension(extension), file);
  if (fd < 0) return bytes;
  const bool written = WriteAll(fd, content);
  if (::close(fd) != 0 || !written) {
    std::error_code ec;
    fs::remove(file, ec);
    return bytes;
  }
  SharedBytes onDisk;
  onDisk.kept_ = std::make_shared<Kept>(std::move(file), content.size(), digest);
  kept.emplace(digest, onDisk.kept_);
  return onDisk;
}

const std::string& SharedBytes::str() const {
  if (kept_) {
    std::lock_guard lock(kept_->mutex);
    if (!kept_->pinned) kept_->pinned = kept_->ReadLocked();
    return *kept_->pinned;
  }
  static const std::string empty;
  const std::shared_ptr<const std::string>& bytes = InMemory();
  return bytes ? *bytes : empty;
}

std::shared_ptr<const std::string> SharedBytes::Hold() const {
  if (kept_) {
    std::lock_guard lock(kept_->mutex);
    return kept_->ReadLocked();
  }
  static const auto empty = std::make_shared<const std::string>();
  const std::shared_ptr<const std::string>& bytes = InMemory();
  return bytes ? bytes : empty;
}

std::size_t SharedBytes::size() const {
  if (kept_) return kept_->size;
  const std::shared_ptr<const std::string>& bytes = InMemory();
  return bytes ? bytes->size() : 0;
}

fs::path SharedBytes::KeptFile() const { return kept_ ? kept_->file : fs::path(); }

const void* SharedBytes::Identity() const {
  if (kept_) return kept_.get();
  if (made_) return made_.get();
  return bytes_.get();
}

std::size_t SharedBytes::Digest() const {
  if (kept_) return kept_->digest;
  const std::shared_ptr<const std::string>& bytes = InMemory();
  return std::hash<std::string_view>{}(bytes ? std::string_view(*bytes) : std::string_view());
}

}  // namespace xl
