/*
 * Feeds script lines to ParseScriptLine and checks the words and the text it gives back, and that
 * an unclosed quote makes it return false.
 */
#include <gtest/gtest.h>

#include "platform/hostapp/script_line.h"

namespace {

TEST(ScriptLineTest, SplitsWordsWithQuotesAndComments) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
    // The line without its outer blanks and its comment, but with the quotes as written: a doubled
    // quote stays doubled here and becomes one quote in words.
    const char* text;
  } cases[] = {
      {"  type A1 \"hello world\"  # a comment", {"type", "A1", "hello world"}, "type A1 \"hello world\""},
      {"expect A1 \"say \"\"hi\"\"\"", {"expect", "A1", "say \"hi\""}, "expect A1 \"say \"\"hi\"\"\""},
      {"type A1 \"#1\"", {"type", "A1", "#1"}, "type A1 \"#1\""},
      {"# only a comment", {}, ""},
      {"choose Combo510 \"\"", {"choose", "Combo510", ""}, "choose Combo510 \"\""},
  };
  for (const Case& c : cases) {
    hostapp::ScriptLine parsed;
    std::string error;
    ASSERT_TRUE(hostapp::ParseScriptLine(c.line, parsed, error)) << c.line;
    EXPECT_EQ(parsed.words, c.words) << c.line;
    EXPECT_EQ(parsed.text, c.text) << c.line;
  }
  hostapp::ScriptLine parsed;
  std::string error;
  EXPECT_FALSE(hostapp::ParseScriptLine("type A1 \"open", parsed, error));
}

}  // namespace
