// The two sheets a key's records are entered and kept on: the input sheet, inserted from the key's
// input template and pre-filled as its input rules direct, and the record sheet "<name>记录" headed
// with the aliases of the key's items.
#pragma once

#include <string>

namespace qor {

// Opens the input sheet and record sheet of the key in the active workbook, making what is missing.
// A key entered by group works on its group's sheets; the key argument is then set to the group's
// name. An empty key or a missing system database does nothing. The refusals (template file
// missing, no input rules, a rule area too small for its values) are told to the user; a failing
// host call passes its error to the caller.
void OpenInputTemplate(std::string& key);

}  // namespace qor
