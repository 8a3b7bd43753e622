#include "platform/xl/model/wildcards.h"

#include <algorithm>
#include <limits>

#include "platform/vb/utf8.h"

namespace xl::formula {

WildPattern ReadWildcards(std::u32string_view pattern) {
  WildPattern parts;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    WildPart p;
    if (pattern[i] == U'~' && i + 1 < pattern.size()) p.ch = pattern[++i];
    else if (pattern[i] == U'*') p.kind = WildPart::Any;
    else if (pattern[i] == U'?') p.kind = WildPart::One;
    else p.ch = pattern[i];
    parts.push_back(p);
  }
  return parts;
}

// Matched left to right, going back only to the last "*", so that no pattern takes more than
// text × pattern steps.
bool WildMatch(std::u32string_view text, const WildPattern& pat) {
  constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  std::size_t t = 0, p = 0, starP = kNone, starT = 0;
  while (t < text.size()) {
    if (p < pat.size() && pat[p].kind == WildPart::Any) {
      starP = p++;
      starT = t;
      continue;
    }
    if (p < pat.size() && (pat[p].kind == WildPart::One || pat[p].ch == text[t])) {
      ++p;
      ++t;
      continue;
    }
    if (starP == kNone) return false;
    p = starP + 1;
    t = ++starT;
  }
  while (p < pat.size() && pat[p].kind == WildPart::Any) ++p;
  return p == pat.size();
}

// Runs every start at once: state i means "the first i parts are matched", and each state keeps
// the earliest start that reaches it (what follows depends only on the state, so a later start in
// the same state can never do better). A match ends as soon as the last part is matched.
std::size_t WildFind(std::u32string_view text, const WildPattern& pat, std::size_t from) {
  constexpr std::size_t kNone = std::u32string_view::npos;
  if (from > text.size()) return kNone;
  const std::size_t n = pat.size();
  std::vector<std::size_t> start(n + 1, kNone), next(n + 1);
  std::size_t best = kNone;
  // States reached without reading a character: past every "*" a state stands on.
  auto close = [&](std::vector<std::size_t>& s) {
    for (std::size_t i = 0; i < n; ++i)
      if (pat[i].kind == WildPart::Any) s[i + 1] = std::min(s[i + 1], s[i]);
    best = std::min(best, s[n]);
  };
  for (std::size_t t = from;; ++t) {
    start[0] = std::min(start[0], t);
    close(start);
    if (t == text.size()) break;
    std::fill(next.begin(), next.end(), kNone);
    for (std::size_t i = 0; i < n; ++i) {
      if (start[i] == kNone) continue;
      const WildPart& p = pat[i];
      if (p.kind == WildPart::Any) next[i] = std::min(next[i], start[i]);
      else if (p.kind == WildPart::One || p.ch == text[t]) next[i + 1] = std::min(next[i + 1], start[i]);
    }
    start.swap(next);
    // No start still running can come before the match found.
    if (best != kNone && *std::min_element(start.begin(), start.end()) >= best) break;
  }
  return best;
}

std::u32string WildText(std::string_view text, bool fold) {
  std::u32string out;
  for (std::size_t p = 0; p < text.size();) {
    const char32_t cp = vb::NextCodePoint(text, p);
    out += fold ? vb::FoldCase(cp) : cp;
  }
  return out;
}

}  // namespace xl::formula
