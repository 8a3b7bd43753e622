// The batch print list: the sheet 批量打印 of the active workbook, one file a row (path, state,
// copies), filled by the two add commands.
#pragma once

#include <string>
#include <unordered_set>

namespace xl {
class Worksheet;
}

namespace qor {

inline constexpr const char* kPrintListSheet = "批量打印";
inline constexpr const char* kWaitingState = "待打印";

// 添加文件: files chosen in the Open dialog go below the list, each once, shortcuts refused.
void AddFilesToPrintList();
// 添加目录: the printable files of a chosen folder and of its subfolders, depth first.
void AddFolderToPrintList();
// The accepted files of folder, then those of its subfolders (links to folders are not followed),
// each path not yet in listed written below the list end of the sheet (in one write, after the walk).
void AddFolderFilesToPrintList(xl::Worksheet& sheet, std::string folder, std::unordered_set<std::string>& listed);

// The list sheet of the active workbook, opened on its table first; nullptr when the active sheet
// is not the list afterwards (the table could not be opened).
xl::Worksheet* OpenPrintListSheet();
// The last used row of column A, searched upward from the sheet's last row (1 for an empty list).
long PrintListEnd(xl::Worksheet& sheet);

}  // namespace qor
