/*
 * Works on file names as plain strings, apart from one recursive walk that asks the file system
 * about folder entries. The walk gathers files of every kind, so the type test and format filter
 * are separate steps for the caller. Narrowing a list to wanted names and looking up a single name
 * both compare the name without its extension, through the same helper. Nothing is kept between
 * calls.
 */
#include "addin/pictures/picture_list.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "platform/system/folder_listing.h"
#include "platform/vb/strings.h"

namespace qor::pictures {

namespace fs = std::filesystem;

int PictureTypeOf(std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  // A "/" after the last dot means the dot belongs to a folder, as in "x.d/photo", so the name has
  // no extension.
  if (dot == std::string_view::npos || fileName.find('/', dot) != std::string_view::npos) return 0;
  const std::string extension = vb::UCase(std::string(fileName.substr(dot + 1)));
  // Starts at 1 because index 0 is the label for every type; "a.jpeg" becomes "JPEG" and gives 3.
  for (int i = 1; i < static_cast<int>(std::size(kPictureTypes)); ++i)
    if (extension == kPictureTypes[i]) return i;
  return 0;
}

bool PassesFormatFilter(std::string_view fileName, int filterIndex) {
  const int type = PictureTypeOf(fileName);
  return type != 0 && (filterIndex == 0 || filterIndex == type);
}

std::string NameWithoutExtension(std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  return std::string(dot == std::string_view::npos ? fileName : fileName.substr(0, dot));
}

std::string WithTrailingSeparator(std::string folder) {
  // An empty folder becomes "/", the root.
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

namespace {

void WalkFolder(const std::string& folder, std::vector<PictureListEntry>& out) {
  std::vector<std::string> subfolders;
  for (const std::string& name : sys::ListFolder(folder, "*", true)) {
    if (name.empty() || name.front() == '.') continue;
    std::error_code error;
    // Looks at the link itself, so a link to a folder is no directory here and is listed as a file
    // entry.
    const fs::file_status status = fs::symlink_status(folder + name, error);
    if (error) continue;
    if (fs::is_directory(status))
      subfolders.push_back(folder + name + "/");
    else
      out.push_back({name, folder});
  }
  for (const std::string& sub : subfolders) WalkFolder(sub, out);
}

}  // namespace

std::vector<PictureListEntry> ListFolderTree(const std::string& folder) {
  std::vector<PictureListEntry> out;
  WalkFolder(WithTrailingSeparator(folder), out);
  return out;
}

std::vector<PictureListEntry> KeepMatching(const std::vector<PictureListEntry>& entries,
                                           const std::vector<std::string>& names) {
  if (names.empty()) return entries;
  const std::set<std::string> wanted(names.begin(), names.end());
  std::set<std::string> kept;
  std::vector<PictureListEntry> out;
  for (const PictureListEntry& entry : entries) {
    const std::string name = NameWithoutExtension(entry.fileName);
    // With "a" wanted, a.jpg followed by a.png keeps only a.jpg, because the second insert into
    // kept fails.
    if (wanted.count(name) != 0 && kept.insert(name).second) out.push_back(entry);
  }
  return out;
}

int FindByName(const std::vector<PictureListEntry>& entries, const std::vector<std::string>& names,
               const std::string& name) {
  if (entries.empty() || names.empty() || name.empty()) return -1;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (NameWithoutExtension(entries[i].fileName) == name) return static_cast<int>(i);
  return -1;
}

}  // namespace qor::pictures
