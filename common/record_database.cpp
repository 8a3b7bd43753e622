#include "common/record_database.h"

#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "platform/db/compact.h"
#include "platform/system/files.h"

namespace qor {

bool WriteRecordDatabaseTemplate(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  std::error_code ec;
  // A record database that is there holds records: it is never replaced by an empty one.
  if (fs::exists(target, ec)) return false;
  // The data folder may be shared: the new database is made under a name of its own beside the
  // target, taken anew (never one another user could have left a link at), then renamed into place.
  fs::path aside;
  const int fd = sys::CreateFileBeside(target, aside, ec, ".db");
  if (fd < 0) return false;
  ::close(fd);
  fs::remove(aside, ec);
  try {
    db::CreateDatabase(aside);
    if (!db::IsWholeDatabase(aside)) throw std::runtime_error("the new record database fails its check");
    fs::rename(aside, target);
    return true;
  } catch (const std::exception&) {
    fs::remove(aside, ec);
    return false;
  }
}

}  // namespace qor
