// The initialisation of the program folder's tables: which tables the system page lists, and
// emptying, dropping or resetting the ticked ones, with the cascade of the item-detail rules.
#pragma once

#include <string>
#include <vector>

namespace qor {

// The name under which the settings table colourset is listed.
inline constexpr const char* kSenderListName = "发件人";

// The tables of the system database that can be initialised, in creation order: the engine's own
// tables, names beginning with "MSys" or "~TMPCLP", 批量打印, 字段宽度 and 启动打开文件 left out,
// colourset listed as "发件人". Nothing for an empty path or a file that cannot be read.
std::vector<std::string> InitialisableTables(const std::string& systemDatabase);

// What happens to a ticked row of the list after a run.
enum class RowOutcome { KeptTicked, KeptUnticked, Removed };

struct InitialisationResult {
  // One outcome per ticked name, in the order given.
  std::vector<RowOutcome> outcomes;
  // The names (and "Data.db") that could not be initialised; empty when every step succeeded.
  std::vector<std::string> failed;
};

// Whether a run over the ticked names deletes the record database: the cascade of the item-detail
// rules finds a key of a group or of its own. False when the system database cannot be read.
bool InitialisationDeletesRecordDatabase(const std::string& systemDatabase, const std::vector<std::string>& tickedNames);

// Initialises the ticked names on the program folder's files: every table statement and the
// emptying of 字段宽度 run in one transaction, so that a failing statement changes no table; the
// settings rows of "发件人" are reset afterwards; the record database is deleted last, and only
// when the table statements succeeded. A run that would delete a record database marked read-only
// changes nothing at all (every name failed). Table names taken from data (the item-detail keys) are used
// only when the catalogue has them.
InitialisationResult InitialiseTables(const std::string& systemDatabase, const std::string& recordDatabase,
                                      const std::vector<std::string>& tickedNames);

}  // namespace qor
