// The regular-expression object: matches with their positions in UTF-16 units, the Global and
// IgnoreCase switches, a rejected pattern and the bound of every match.
#include <gtest/gtest.h>

#include "platform/vb/errors.h"
#include "platform/vb/regexp.h"

namespace vb {
namespace {

std::string Matches(RegExp& re, const std::string& text) {
  std::string out;
  for (const RegExpMatch& m : re.Execute(text))
    out += "(" + std::to_string(m.FirstIndex) + "," + std::to_string(m.Length) + "," + m.Value + ")";
  return out;
}

TEST(RegExpTest, ExecuteGivesEachMatchInUtf16Units) {
  const struct {
    const char* pattern;
    bool global, ignoreCase;
    const char* text;
    const char* matches;
  } cases[] = {
      {"[0-9]+", true, false, "ab12cd345", "(2,2,12)(6,3,345)"},
      {"[0-9]+", false, false, "ab12cd345", "(2,2,12)"},
      {"a.c", true, false, "xabcx", "(1,3,abc)"},
      {"[a-z]+", true, false, "ABC def", "(4,3,def)"},
      {"[a-z]+", true, true, "ABC def", "(0,3,ABC)(4,3,def)"},
      // A character beyond the basic plane takes two units.
      {"[一-﨩]+", true, false, "a😀中文", "(3,2,中文)"},
      {"x*", true, false, "ab", "(0,0,)(1,0,)(2,0,)"},
      {"[0-9]+", true, false, "none", ""},
  };
  for (const auto& c : cases) {
    RegExp re;
    re.Pattern = c.pattern;
    re.Global = c.global;
    re.IgnoreCase = c.ignoreCase;
    EXPECT_EQ(Matches(re, c.text), c.matches) << c.pattern << " on " << c.text;
    EXPECT_EQ(re.Test(c.text), std::string(c.matches) != "") << c.pattern << " on " << c.text;
  }
}

TEST(RegExpTest, AChangedPatternIsUsedAndARejectedOneRaises) {
  RegExp re;
  re.Global = true;
  re.Pattern = "[0-9]+";
  EXPECT_TRUE(re.Test("a1"));
  re.Pattern = "[a-z";
  try {
    re.Test("a1");
    FAIL() << "a rejected pattern must raise";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.Number(), kRegExpSyntaxError);
  }
  EXPECT_THROW(re.Execute("a1"), RuntimeError);
  re.Pattern = "b";
  EXPECT_EQ(Matches(re, "abab"), "(1,1,b)(3,1,b)");
}

// Nested repeats over a run of digits with no 号 after it backtrack through every way of cutting the
// run: without a bound the match of 32 digits runs for hours. It stops at its bound and raises; the
// object goes on with the next text, and a long text of many matches stays within the bound.
TEST(RegExpTest, AMatchThatBacktracksWithoutEndStopsAtItsBound) {
  RegExp re;
  re.Global = true;
  re.Pattern = "([0-9]+)+号";
  const std::string digits(32, '7');
  for (const bool execute : {false, true}) {
    try {
      execute ? (void)re.Execute(digits) : (void)re.Test(digits);
      FAIL() << "the match must stop at its bound";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.Number(), kRegExpLimitReached);
    }
  }
  EXPECT_EQ(Matches(re, "12号"), "(0,3,12号)");
  re.Pattern = "[0-9]+";
  std::string many;
  for (int i = 0; i < 16000; ++i) many += "a1";
  EXPECT_EQ(re.Execute(many).size(), 16000u);
}

}  // namespace
}  // namespace vb
