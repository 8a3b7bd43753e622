// RegExp: the regular-expression object of the scripting runtime ("VBScript.RegExp") over ICU.
// Positions and lengths count UTF-16 units, as the system counts characters. A pattern the engine
// rejects raises run-time error 5017 when the object is first used with it. Every match is bounded:
// a pattern that backtracks without end over a text (nested repeats such as "([0-9]+)+x") stops
// after kRegExpStepLimit steps of the engine, or when its backtracking takes more than
// kRegExpStackLimit bytes, and raises kRegExpLimitReached; the host goes on.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace vb {

inline constexpr int kRegExpSyntaxError = 5017;  // 正则表达式中的语法错误
// The host's own: a match stopped at its bound (the scripting runtime has no bound and hangs).
inline constexpr int kRegExpLimitReached = 5040;  // 正则表达式的匹配超出了限度
// A step is ICU's count of 10,000 operations of the matcher, about a millisecond on a present
// processor: a match of a text of 32,767 characters by an ordinary pattern takes a few.
inline constexpr int kRegExpStepLimit = 1000;
inline constexpr int kRegExpStackLimit = 8 << 20;

// One match of Execute: its first unit (from 0), its length in units and its text.
struct RegExpMatch {
  long FirstIndex = 0;
  long Length = 0;
  std::string Value;
};

class RegExp {
 public:
  RegExp();
  ~RegExp();
  RegExp(const RegExp&) = delete;
  RegExp& operator=(const RegExp&) = delete;

  std::string Pattern;
  bool Global = false;      // every match, not only the first
  bool IgnoreCase = false;  // letter case does not count

  // Whether the pattern matches somewhere in text. Raises kRegExpLimitReached when the match
  // reaches its bound.
  bool Test(const std::string& text) const;
  // The matches in text, in order: all of them when Global, else the first (if any). Raises
  // kRegExpLimitReached when a match reaches its bound.
  std::vector<RegExpMatch> Execute(const std::string& text) const;

 private:
  struct Engine;
  // The matcher of the current pattern, compiled again only when Pattern or IgnoreCase changed.
  Engine& Compiled() const;
  mutable std::unique_ptr<Engine> engine_;
};

}  // namespace vb
