#include "platform/system/folder_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

namespace sys {

namespace {

// Code points of UTF-8 text, ASCII letters folded to lower case.
std::u32string Folded(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    int more = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 0;
    char32_t cp = more == 0 ? c : (c & (0x3F >> more));
    for (int k = 1; k <= more && i + k < text.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    if (cp >= 'A' && cp <= 'Z') cp += 'a' - 'A';
    out.push_back(cp);
    i += more + 1;
  }
  return out;
}

bool Match(const std::u32string& s, std::size_t si, const std::u32string& p, std::size_t pi) {
  // Iterative match with backtracking to the last "*".
  std::size_t starP = std::u32string::npos, starS = 0;
  while (si < s.size()) {
    if (pi < p.size() && (p[pi] == U'?' || p[pi] == s[si])) {
      ++si;
      ++pi;
    } else if (pi < p.size() && p[pi] == U'*') {
      starP = pi++;
      starS = si;
    } else if (starP != std::u32string::npos) {
      pi = starP + 1;
      si = ++starS;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == U'*') ++pi;
  return pi == p.size();
}

}  // namespace

bool WildcardMatch(std::string_view name, std::string_view pattern) {
  return Match(Folded(name), 0, Folded(pattern), 0);
}

std::vector<FolderEntry> ListFolderEntries(const std::string& folder, std::string_view pattern,
                                           bool includeFolders) {
  struct Found {
    std::u32string key;  // the name folded, for the order
    FolderEntry entry;
  };
  std::vector<Found> found;
  if (folder.empty()) return {};
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return {};
  const std::u32string foldedPattern = Folded(pattern);
  const std::string prefix = folder.back() == '/' ? folder : folder + "/";
  while (const dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    if (name.empty() || name[0] == '.') continue;
    // The entry's own kind as the listing gives it (looked up only where the file system does not
    // tell); a link is followed to see whether it leads to a file.
    unsigned char type = e->d_type;
    struct stat st {};
    if (type == DT_UNKNOWN) {
      if (lstat((prefix + name).c_str(), &st) != 0) continue;
      type = S_ISLNK(st.st_mode) ? DT_LNK : S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
    }
    const bool isFolder = type == DT_DIR;
    const bool isFile = type == DT_LNK ? stat((prefix + name).c_str(), &st) == 0 && S_ISREG(st.st_mode) : type == DT_REG;
    if (!(isFile || (includeFolders && isFolder))) continue;
    std::u32string key = Folded(name);
    if (!Match(key, 0, foldedPattern, 0)) continue;
    found.push_back({std::move(key), {std::move(name), isFolder}});
  }
  closedir(dir);
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    const int order = a.key.compare(b.key);
    return order != 0 ? order < 0 : a.entry.name < b.entry.name;
  });
  std::vector<FolderEntry> entries;
  entries.reserve(found.size());
  for (Found& f : found) entries.push_back(std::move(f.entry));
  return entries;
}

std::vector<std::string> ListFolder(const std::string& folder, std::string_view pattern,
                                    bool includeFolders) {
  std::vector<std::string> names;
  for (FolderEntry& entry : ListFolderEntries(folder, pattern, includeFolders)) names.push_back(std::move(entry.name));
  return names;
}

}  // namespace sys
