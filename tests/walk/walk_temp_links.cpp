/*
 * Finds out whether a command writes through a symlink standing at a name it is about to use.
 * NamesMade collects the paths created while it watches, PlantLinks turns those that are gone
 * again into links carrying the next process number, and WrittenThrough reads the linked files
 * afterwards. PlantLinks has to run once the second process number is known but before that
 * process makes its names.
 */
#include "tests/walk/walk_temp_links.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <fstream>
#include <set>

#include "tests/support/file_bytes.h"

namespace qortest {
namespace {

namespace fs = std::filesystem;

std::string PersonsBytes(const fs::path& link) { return "the person's file behind " + link.filename().string() + "\n"; }

}  // namespace

// inotify does not look into subfolders, so only names made directly in a listed folder are seen.
// A folder that cannot be watched is left out.
NamesMade::NamesMade(const std::vector<fs::path>& folders) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  for (const fs::path& folder : folders) {
    const int wd = inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MOVED_TO);
    if (wd >= 0) folders_[wd] = folder;
  }
}

NamesMade::~NamesMade() {
  if (fd_ >= 0) close(fd_);
}

// Reading empties the queue, so a second call returns only what came after the first. IN_NONBLOCK
// makes read fail instead of waiting once nothing is left, which ends the loop.
std::vector<fs::path> NamesMade::Made() {
  std::vector<fs::path> made;
  std::set<fs::path> seen;
  alignas(inotify_event) char buffer[64 * 1024];
  for (ssize_t got; (got = read(fd_, buffer, sizeof buffer)) > 0;)
    for (char* at = buffer; at < buffer + got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      at += sizeof(inotify_event) + event->len;
      const auto folder = folders_.find(event->wd);
      if (folder == folders_.end() || event->len == 0) continue;
      const fs::path path = folder->second / event->name;
      if (seen.insert(path).second) made.push_back(path);
    }
  return made;
}

std::vector<PlantedLink> PlantLinks(const std::vector<fs::path>& made, const std::map<fs::path, fs::path>& moved,
                                    pid_t first, pid_t second, const fs::path& targets) {
  std::vector<PlantedLink> links;
  fs::create_directories(targets);
  const std::string was = std::to_string(first), is = std::to_string(second);
  for (const fs::path& path : made) {
    const auto folder = moved.find(path.parent_path());
    std::error_code error;
    // Only the names made in passing: what the session left is the person's files.
    if (folder == moved.end() || fs::exists(fs::symlink_status(path, error))) continue;
    std::string name = path.filename().string();
    // The search resumes behind the inserted number: with 12 replaced by 312, "t12" becomes
    // "t312", and searching again from the same place would find the 12 inside 312 without end.
    for (std::size_t at = name.find(was); at != std::string::npos; at = name.find(was, at + is.size()))
      name.replace(at, was.size(), is);
    const fs::path link = folder->second / name;
    if (fs::exists(fs::symlink_status(link, error))) continue;
    const fs::path target = targets / std::to_string(links.size());
    std::ofstream(target, std::ios::binary) << PersonsBytes(link);
    fs::create_symlink(target, link, error);
    if (!error) links.push_back({link, target});
  }
  return links;
}

std::vector<std::string> WrittenThrough(const std::vector<PlantedLink>& links) {
  std::vector<std::string> found;
  for (const PlantedLink& planted : links)
    if (!fs::is_regular_file(planted.target) || FileBytes(planted.target) != PersonsBytes(planted.link))
      found.push_back(planted.link.string() + ": written through the link planted there");
  return found;
}

}  // namespace qortest
