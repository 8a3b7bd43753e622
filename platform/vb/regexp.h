// RegExp: the regular-expression object of the scripting runtime ("VBScript.RegExp") over ICU.
// Positions and lengths count UTF-16 units, as the system counts characters. A pattern the engine
// rejects raises run-time error 5017 when the object is first used with it.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace vb {

inline constexpr int kRegExpSyntaxError = 5017;  // 正则表达式中的语法错误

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

  // Whether the pattern matches somewhere in text.
  bool Test(const std::string& text) const;
  // The matches in text, in order: all of them when Global, else the first (if any).
  std::vector<RegExpMatch> Execute(const std::string& text) const;

 private:
  struct Engine;
  // The matcher of the current pattern, compiled again only when Pattern or IgnoreCase changed.
  Engine& Compiled() const;
  mutable std::unique_ptr<Engine> engine_;
};

}  // namespace vb
