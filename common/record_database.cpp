#include "common/record_database.h"

#include <filesystem>
#include <stdexcept>

#include "platform/db/compact.h"
#include "platform/system/temporary_file.h"

namespace qor {

bool WriteRecordDatabaseTemplate(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  std::error_code ec;
  // A record database that is there holds records: it is never replaced by an empty one.
  if (fs::exists(target, ec)) return false;
  // The data folder may be shared: the new database is made in a folder of its own inside it, where
  // no one else can leave a file or a link under the name the database library opens, and renamed
  // into place from there; the folder goes with whatever is left in it.
  const fs::path folder = sys::MakePrivateFolder(target.parent_path(), "qor-", ec);
  if (folder.empty()) return false;
  const fs::path made = folder / target.filename();
  bool done = false;
  try {
    db::CreateDatabase(made);
    if (!db::IsWholeDatabase(made)) throw std::runtime_error("the new record database fails its check");
    fs::rename(made, target);
    done = true;
  } catch (const std::exception&) {
  }
  fs::remove_all(folder, ec);
  return done;
}

}  // namespace qor
