// The names a session makes in the folders it writes (its temporary folder, the commands' folders),
// and links planted at those names for a second session: a name made of the process's number alone
// is one another user of the machine could take before it.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace qortest {

// Watches folders for the names made in them (files and folders made or moved in).
class NamesMade {
 public:
  explicit NamesMade(const std::vector<std::filesystem::path>& folders);
  ~NamesMade();
  NamesMade(const NamesMade&) = delete;
  NamesMade& operator=(const NamesMade&) = delete;
  // The paths made since the watch began, each once.
  std::vector<std::filesystem::path> Made();

 private:
  int fd_ = -1;
  std::map<int, std::filesystem::path> folders_;
};

struct PlantedLink {
  std::filesystem::path link, target;
};

// For each path the first session made and took away again, with its folder moved as `moved` says and the first
// session's process number in its name replaced by the second's: a link there to a file of the
// person's in `targets`, where nothing stands at that name now.
std::vector<PlantedLink> PlantLinks(const std::vector<std::filesystem::path>& made,
                                    const std::map<std::filesystem::path, std::filesystem::path>& moved, pid_t first,
                                    pid_t second, const std::filesystem::path& targets);

// The links whose file was written through (one line each).
std::vector<std::string> WrittenThrough(const std::vector<PlantedLink>& links);

}  // namespace qortest
