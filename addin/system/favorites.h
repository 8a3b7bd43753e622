// The favourites: the sheet 收藏夹 that mirrors table 收藏夹 while entries are added, the window
// that adds them, and the import of every file of a folder tree.
#pragma once

#include <string>

namespace xl {
class Worksheet;
}

namespace qor {

inline constexpr const char* kFavoritesTable = "收藏夹";

// Button6101: the table on its sheet, then the add window, modal.
void ShowAddToFavorites();

// Appends one row per file of folder (ending in a separator) and of its subfolders, breadth-first:
// A the name of the file's folder, B the name without extension, C the path. A name holding a "."
// is taken for a file, so such a folder is not entered; a name without one for a folder.
void AddFolderTreeToFavorites(const std::string& folder);

// The sheet 收藏夹 of the active workbook; nullptr when there is none.
xl::Worksheet* FavoritesSheet();

// Writes one entry into the given row of the sheet, each text as the text it is (a title 007, 3-4 or
// =1+2 stays that text).
void WriteFavoriteRow(xl::Worksheet& sheet, long row, const std::string& group, const std::string& title,
                      const std::string& path);

}  // namespace qor
