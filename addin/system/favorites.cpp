/*
 * Copies the stored favourites onto their sheet and appends new ones, one entry per row in columns
 * A to C. ShowAddToFavorites fills the sheet before it opens the window, whose handlers, like the
 * folder import, find the sheet through FavoritesSheet and write through WriteFavoriteRow.
 * WriteFavoriteRow does not touch EventsSuspended: its callers raise the flag before writing and
 * lower it afterwards.
 */
#include "addin/system/favorites.h"

#include <deque>
#include <filesystem>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/records/store/favorites_rewrite.h"
#include "addin/records/store/sheet_rows.h"
#include "addin/records/store/table_on_sheet.h"
#include "addin/system/form_favorites.h"
#include "addin/system/listed_files.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "platform/forms/constants.h"
#include "platform/system/folder_listing.h"
#include "platform/vb/convert.h"
#include "platform/vb/variant.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/paste_values.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

namespace fs = std::filesystem;

// The last non-empty part of a folder path.
std::string LastFolderName(const std::string& folder) {
  // Folders in the import end in "/", so the separators go first: "D:/docs/2024/" gives "2024",
  // where a plain search for the last "/" would give an empty name.
  std::string trimmed = folder;
  while (!trimmed.empty() && trimmed.back() == '/') trimmed.pop_back();
  const auto at = trimmed.rfind('/');
  return at == std::string::npos ? trimmed : trimmed.substr(at + 1);
}

// The name before its last "."; empty when it has none.
std::string TitleOfFileName(const std::string& name) {
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(0, dot);
}

bool IsRegularFile(const std::string& path) {
  // With the error_code form a missing or unreadable path counts as false instead of throwing, so
  // one bad entry does not end the import.
  std::error_code error;
  return fs::is_regular_file(fs::path(path), error);
}

}  // namespace

xl::Worksheet* FavoritesSheet() {
  xl::Application* host = State().HostApplication;
  xl::Workbook* book = host != nullptr ? host->ActiveWorkbook() : nullptr;
  if (book == nullptr) return nullptr;
  try {
    // The pointer cast gives nullptr for a sheet of another kind and the catch does the same for a
    // failed lookup, so callers have one value to test.
    return dynamic_cast<xl::Worksheet*>(&book->SheetNamed(kFavoritesTable));
  } catch (...) {
    return nullptr;
  }
}

void WriteFavoriteRow(xl::Worksheet& sheet, long row, const std::string& group, const std::string& title,
                      const std::string& path) {
  vb::Array cells(1, 1, 1, 3);
  cells(1, 1) = vb::Variant(group);
  cells(1, 2) = vb::Variant(title);
  cells(1, 3) = vb::Variant(path);
  xl::PutValues(sheet.Range(sheet.Cells(row, 1), sheet.Cells(row, 3)), vb::Variant(std::move(cells)));
}

void ShowAddToFavorites() {
  AddinState& s = State();
  bool opened = false;
  try {
    opened = OpenTableOnSheet(kFavoritesTable);
  } catch (...) {
  }
  if (opened) {
    const std::string database = GetLocalSystemDatabasePath();
    if (database.empty()) return;
    const vb::Variant rows = QueryTableRows(database, "", kFavoritesTable, "");
    xl::Application* host = s.HostApplication;
    s.EventsSuspended = true;
    if (host != nullptr) host->SetScreenUpdating(false);
    try {
      xl::Worksheet* sheet = FavoritesSheet();
      if (rows.IsArray() && sheet != nullptr)
        WriteRowsFromA2(*sheet, rows, TextColumnsOfList(GetQueryColumns(database, "", kFavoritesTable)));
      if (sheet != nullptr) NoteFavoritesShown(*sheet, rows);
    } catch (...) {
    }
  }
  // Show blocks until the modal window closes, so events and screen updating are restored first;
  // the window's handlers suspend events again for their own writes.
  s.EventsSuspended = false;
  if (s.HostApplication != nullptr) s.HostApplication->SetScreenUpdating(true);
  Form_favorites window;
  window.Show(forms::vbModal);
}

void AddFolderTreeToFavorites(const std::string& folder) {
  AddinState& s = State();
  xl::Worksheet* sheet = FavoritesSheet();
  if (sheet == nullptr) return;
  long row = LastRowOfColumnB(*sheet);
  s.EventsSuspended = true;
  // Breadth-first: the list grows while it is walked. Links to folders are not listed, so the walk
  // always ends.
  std::vector<std::string> folders{folder};
  // Indexing is needed because push_back can move the vector's storage. An added path keeps its
  // final "/": "D:/a/" with "b" becomes "D:/a/b/", ready for the next name.
  for (std::size_t i = 0; i < folders.size(); ++i)
    for (const std::string& name : sys::ListFolder(folders[i], "*", true))
      if (name.find('.') == std::string::npos) folders.push_back(folders[i] + name + "/");
  for (const std::string& each : folders) {
    for (const std::string& name : sys::ListFolder(each, "*")) {
      if (!IsRegularFile(each + name)) continue;
      // The row number advances before the write, so after a failure the next file takes the
      // following row and the import goes on.
      try {
        WriteFavoriteRow(*sheet, ++row, LastFolderName(each), TitleOfFileName(name), each + name);
      } catch (...) {
      }
    }
  }
  s.EventsSuspended = false;
}

}  // namespace qor
