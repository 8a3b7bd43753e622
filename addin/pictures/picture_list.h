// The list of picture files the import dialog gathers: which files count as pictures, the format
// filter, the walk over a folder tree, and the matching of list entries to names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qor::pictures {

// One listed picture: its file name with extension and its folder, which ends with "/".
struct PictureListEntry {
  std::string fileName;
  std::string folder;
  std::string FullPath() const { return folder + fileName; }
  bool operator==(const PictureListEntry&) const = default;
};

// The picture types in the order of the format filter: index 1 GIF … 6 BMP; 0 is every type.
inline constexpr const char* kPictureTypes[] = {"所有格式", "GIF", "JPG", "JPEG", "TIF", "PNG", "BMP"};

// The filter index of a file name's type (its extension in upper case), 0 when it is no picture type.
int PictureTypeOf(std::string_view fileName);

// Whether a file is listed under the format filter: a picture type, and the filter takes every
// type or exactly that one (JPG and JPEG are different types).
bool PassesFormatFilter(std::string_view fileName, int filterIndex);

// The file name up to, not including, its last "."; the whole name when it has none.
std::string NameWithoutExtension(std::string_view fileName);

// Appends "/" to a folder that does not end with one.
std::string WithTrailingSeparator(std::string folder);

// Every file of a folder tree, depth first: a folder's own files (in listing order) before the files
// of its subfolders, each subfolder walked in the order found. Names beginning with "." are skipped,
// links to folders are not followed (so a link loop ends), and a folder that cannot be read adds
// nothing.
std::vector<PictureListEntry> ListFolderTree(const std::string& folder);

// The list kept in its order, with only the first entry whose name without extension is one of the
// names for each name; an empty name list leaves the list as it is.
std::vector<PictureListEntry> KeepMatching(const std::vector<PictureListEntry>& entries,
                                           const std::vector<std::string>& names);

// The position of the first entry whose name without extension equals name exactly (letter case
// counts); -1 when there is none, or when the list, the names or the name are empty.
int FindByName(const std::vector<PictureListEntry>& entries, const std::vector<std::string>& names,
               const std::string& name);

}  // namespace qor::pictures
