/*
 * Checks the Like operator by running each text and pattern twice, once with the default binary
 * comparison and once with text comparison, which ignores case.
 */
#include "platform/vb/like.h"

#include <gtest/gtest.h>

#include "platform/vb/errors.h"

namespace {

// "[]" matches nothing at all, so "a[]b" fits "ab", and ? takes one character, not one byte, as
// with 中?表. Ignoring case also reaches negated lists: f matches [!A-Z] in binary but not in text
// comparison.
TEST(Like, PatternsMatchAsInVb) {
  const struct {
    const char* text;
    const char* pattern;
    bool binary;
    bool text_compare;
  } cases[] = {
      {"abc", "abc", true, true},
      {"abc", "ABC", false, true},
      {"abc", "a?c", true, true},
      {"ac", "a?c", false, false},
      {"abc", "a*", true, true},
      {"a", "a*", true, true},
      {"xa", "a*", false, false},
      {"abcbc", "*bc", true, true},
      {"序号30001", "*0001", true, true},
      {"序号30002", "*0001", false, false},
      {"a1", "a#", true, true},
      {"ab", "a#", false, false},
      {"F", "[A-Z]", true, true},
      {"f", "[A-Z]", false, true},
      {"f", "[!A-Z]", true, false},
      {"b", "[abc]", true, true},
      {"d", "[!abc]", true, true},
      {"*", "[*]", true, true},
      {"x", "[*]", false, false},
      {"中文表", "中?表", true, true},
      {"中表", "中*表", true, true},
      {"", "*", true, true},
      {"", "?", false, false},
      {"a-b", "a[-]b", true, true},
      {"ab", "a[]b", true, true},
      {"aXXb", "a*b*", true, true},
      {"2025-01-05", "####-##-##", true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vb::Like(c.text, c.pattern), c.binary) << c.text << " Like " << c.pattern;
    EXPECT_EQ(vb::Like(c.text, c.pattern, vb::CompareMethod::Text), c.text_compare)
        << c.text << " Like " << c.pattern << " (text)";
  }
}

// The list must be closed even though its a would already match; the error's number is checked,
// hence the try block.
TEST(Like, UnclosedListIsABadPattern) {
  try {
    vb::Like("a", "[a");
    FAIL();
  } catch (const vb::RuntimeError& e) {
    EXPECT_EQ(e.Number(), vb::kInvalidPatternString);
  }
}

}  // namespace
