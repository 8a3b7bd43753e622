// Another user of the machine at work in a folder everyone may write while a road runs: every file
// made in the folder is taken away the moment it appears and a link to a file of the person's own
// put at its name, as anyone may do in such a folder between a program making a file and opening it
// again by its name. A folder made there is left alone (no one else may write in a folder of the
// program's own), and so is anything already there or moved there whole.
#pragma once

#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <filesystem>
#include <thread>

namespace qortest {

class LinkSwapper {
 public:
  LinkSwapper(const std::filesystem::path& folder, const std::filesystem::path& target)
      : folder_(folder), target_(target) {
    inotify_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (inotify_ >= 0 && ::inotify_add_watch(inotify_, folder.c_str(), IN_CREATE) >= 0 && ::pipe(stop_) == 0)
      watcher_ = std::thread([this] { Watch(); });
  }
  ~LinkSwapper() {
    if (watcher_.joinable()) {
      (void)!::write(stop_[1], "x", 1);
      watcher_.join();
      ::close(stop_[0]);
      ::close(stop_[1]);
    }
    if (inotify_ >= 0) ::close(inotify_);
  }
  LinkSwapper(const LinkSwapper&) = delete;
  LinkSwapper& operator=(const LinkSwapper&) = delete;

  bool Watching() const { return watcher_.joinable(); }
  // How many files were swapped for links.
  int Swapped() const { return swapped_; }

 private:
  void Watch() {
    alignas(inotify_event) char events[sizeof(inotify_event) + NAME_MAX + 1];
    for (;;) {
      pollfd fds[2] = {{inotify_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0) continue;
      if (fds[1].revents != 0) return;
      const ssize_t n = ::read(inotify_, events, sizeof events);
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        if (event->len == 0 || (event->mask & IN_ISDIR) != 0) continue;
        const std::filesystem::path file = folder_ / event->name;
        struct stat st {};
        if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlink(file.c_str()) == 0 && ::symlink(target_.c_str(), file.c_str()) == 0) ++swapped_;
      }
    }
  }

  std::filesystem::path folder_, target_;
  int inotify_ = -1;
  int stop_[2] = {-1, -1};
  std::atomic<int> swapped_{0};
  std::thread watcher_;
};

}  // namespace qortest
