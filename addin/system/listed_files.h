// Opening the file named in a cell, and the temporary folder whose files are listed on the sheet
// so that each can be opened from its cell.
#pragma once

#include <string>

namespace xl {
class Worksheet;
}

namespace qor {

// Opens a full path, a name (looked for in the second place of the active sheet), a folder or a
// web address by its kind. Never raises.
void OpenListedFile(const std::string& text);

// Button6102: the user picks a folder, which is remembered in favoritespath and whose files are
// listed on the active sheet (A1 "序号", B1 "文件名"), below what the sheet holds already. A sheet
// whose own cells the listing would write over (a header of its own, values in column A below the
// last value of column B) keeps them: the listing goes onto a new sheet of its own.
void ChooseTemporaryFolder();

// Appends the files of folder and of its subfolders to the sheet below the last value of column
// B: a folder's own files first, then each subfolder in turn; each path with root cut out.
void ListFolderTreeOnSheet(xl::Worksheet& sheet, const std::string& folder, const std::string& root);

// The row of the last non-empty cell of column B (1 when the column is empty).
long LastRowOfColumnB(xl::Worksheet& sheet);

}  // namespace qor
