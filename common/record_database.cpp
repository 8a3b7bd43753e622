#include "common/record_database.h"

#include <filesystem>
#include <stdexcept>

#include "platform/db/compact.h"

namespace qor {

bool WriteRecordDatabaseTemplate(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  const fs::path aside = target.string() + ".new";
  std::error_code ec;
  // A record database that is there holds records: it is never replaced by an empty one.
  if (fs::exists(target, ec)) return false;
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
