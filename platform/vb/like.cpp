/*
 * Tests a text against a Like pattern by decoding both into code points, turning the pattern into
 * a list of elements and walking the two side by side. Case folding happens once, during decoding,
 * so the matching itself is plain comparison of code points. A malformed list raises while the
 * pattern is compiled, before any text is looked at.
 */
#include "platform/vb/like.h"

#include <string>

#include "platform/vb/errors.h"
#include "platform/vb/utf8.h"

namespace vb {
namespace {

// One element of a compiled pattern.
struct Element {
  enum Kind { Literal, AnyOne, AnyRun, Digit, Set } kind = Literal;
  char32_t ch = 0;
  bool negated = false;
  std::u32string ranges;  // pairs of first, last
};

std::u32string CodePoints(std::string_view s, bool fold) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const char32_t c = NextCodePoint(s, i);
    out.push_back(fold ? FoldCase(c) : c);
  }
  return out;
}

// An unclosed "[" or a reversed range such as "[z-a]" raises. A "]" outside a list is an ordinary
// literal.
std::vector<Element> Compile(const std::u32string& p) {
  std::vector<Element> elements;
  for (std::size_t i = 0; i < p.size(); ++i) {
    Element e;
    switch (p[i]) {
      case U'?': e.kind = Element::AnyOne; break;
      case U'*': e.kind = Element::AnyRun; break;
      case U'#': e.kind = Element::Digit; break;
      case U'[': {
        const std::size_t close = p.find(U']', i + 1);
        if (close == std::u32string::npos) throw RuntimeError(kInvalidPatternString);
        e.kind = Element::Set;
        std::size_t j = i + 1;
        if (j < close && p[j] == U'!') {
          e.negated = true;
          ++j;
        }
        for (; j < close; ++j) {
          // A "-" makes a range only between two characters of the list: "[a-cx]" is stored as the
          // pairs a,c and x,x, while "[a-]" holds "a" and "-" themselves.
          if (j + 2 < close && p[j + 1] == U'-') {
            if (p[j + 2] < p[j]) throw RuntimeError(kInvalidPatternString);
            e.ranges += p[j];
            e.ranges += p[j + 2];
            j += 2;
          } else {
            e.ranges += p[j];
            e.ranges += p[j];
          }
        }
        i = close;
        if (e.ranges.empty() && !e.negated) continue;  // "[]" matches the empty string
        break;
      }
      default: e.ch = p[i];
    }
    elements.push_back(e);
  }
  return elements;
}

bool MatchesOne(const Element& e, char32_t c) {
  switch (e.kind) {
    case Element::Literal: return e.ch == c;
    case Element::AnyOne: return true;
    case Element::Digit: return c >= U'0' && c <= U'9';
    case Element::Set: {
      bool in = false;
      for (std::size_t k = 0; k + 1 < e.ranges.size(); k += 2)
        if (c >= e.ranges[k] && c <= e.ranges[k + 1]) in = true;
      return in != e.negated;
    }
    default: return false;
  }
}

}  // namespace

bool Like(std::string_view text, std::string_view pattern, CompareMethod compare) {
  const bool fold = compare == CompareMethod::Text;
  const std::u32string t = CodePoints(text, fold);
  const std::vector<Element> p = Compile(CodePoints(pattern, fold));
  // Greedy matching with one backtrack point for the last "*" seen.
  std::size_t ti = 0, pi = 0, starP = std::string::npos, starT = 0;
  while (ti < t.size()) {
    if (pi < p.size() && p[pi].kind == Element::AnyRun) {
      starP = pi++;
      starT = ti;
    } else if (pi < p.size() && MatchesOne(p[pi], t[ti])) {
      ++pi;
      // On a mismatch the last "*" takes one more character and the elements after it are tried
      // anew. For "abab" Like "*ab" the first "ab" leaves text over, so the start moves from 0 to
      // 1, then to 2, where the match reaches the end.
      ++ti;
    } else if (starP != std::string::npos) {
      pi = starP + 1;
      ti = ++starT;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi].kind == Element::AnyRun) ++pi;
  return pi == p.size();
}

}  // namespace vb
