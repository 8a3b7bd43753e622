// Keeping the whole-file verdict of a system database across this process's own writes to it.
#pragma once

#include <cstdint>
#include <string>

namespace qor {

// A write of this process into a system database, made in one committed transaction. A file that
// was found whole and has not changed since stays known whole after the write when the write is the
// only transaction committed meanwhile, so the next lookup after the caches are cleared need not
// check it again; a file changed by anything else is checked again.
class OwnWriteToSystemDatabase {
 public:
  // Before the write.
  explicit OwnWriteToSystemDatabase(std::string path);
  // After the write has been committed.
  void Committed();

 private:
  std::string path_;
  bool knownWhole_ = false;
  std::uint64_t device_ = 0;
  std::uint64_t inode_ = 0;
  std::uint32_t changeCounter_ = 0;
};

}  // namespace qor
