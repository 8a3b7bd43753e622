#include "platform/system/folder_listing.h"

#include <algorithm>
#include <filesystem>


namespace sys {

namespace {

// Code points of UTF-8 text, ASCII letters folded to lower case.
std::u32string Folded(std::string_view text) {
  std::u32string out;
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

std::vector<std::string> ListFolder(const std::string& folder, std::string_view pattern,
                                    bool includeFolders) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  if (folder.empty()) return names;
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    std::error_code sc;
    const fs::file_status own = it->symlink_status(sc);
    const bool isFile = fs::is_regular_file(it->status(sc));
    const bool isFolder = fs::is_directory(own);
    if (!(isFile || (includeFolders && isFolder))) continue;
    if (WildcardMatch(name, pattern)) names.push_back(name);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::u32string fa = Folded(a), fb = Folded(b);
    return fa != fb ? fa < fb : a < b;
  });
  return names;
}

}  // namespace sys
