// A workbook a tool makes, saved as a file of the folder the person picked.
#pragma once

#include <filesystem>

namespace xl {
class Workbook;
}

namespace qor::tools {

// Saves made as file (.xlsx). A file of that name is replaced only once the person agrees (the host's
// question, while its alerts are on; a tool that asked first turns them off). A symbolic link of that
// name is replaced by the new file, never written through: the file it names elsewhere stays as it
// was. Throws as SaveAs does.
void SaveAsNewFile(xl::Workbook& made, const std::filesystem::path& file);

}  // namespace qor::tools
