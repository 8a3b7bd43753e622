/*
 * Checks the VB string functions on UTF-8 text that mixes Chinese and ASCII. Positions and lengths
 * count characters from 1, not bytes, and comparisons are binary unless CompareMethod::Text is
 * passed. Lengths or counts that reach too far are cut short, while a position of 0 or a negative
 * length raises.
 */
#include "platform/vb/strings.h"

#include <gtest/gtest.h>

#include "platform/vb/errors.h"

namespace {

TEST(Strings, LengthsAndPiecesCountCharacters) {
  const std::string s = "中文abc字";
  EXPECT_EQ(vb::Len(s), 6);
  EXPECT_EQ(vb::LenB(s), 9);  // three Chinese characters take two bytes each in code page 936
  EXPECT_EQ(vb::Left(s, 2), "中文");
  EXPECT_EQ(vb::Left(s, 99), s);
  EXPECT_EQ(vb::Right(s, 2), "c字");
  EXPECT_EQ(vb::Right(s, 0), "");
  EXPECT_EQ(vb::Mid(s, 2, 3), "文ab");
  EXPECT_EQ(vb::Mid(s, 3), "abc字");
  // A start one past the six characters gives an empty text rather than an error.
  EXPECT_EQ(vb::Mid(s, 7), "");
  EXPECT_EQ(vb::Mid(s, 6, 10), "字");
  EXPECT_THROW(vb::Mid(s, 0), vb::RuntimeError);
  EXPECT_THROW(vb::Left(s, -1), vb::RuntimeError);
}

// In s the first 0005 takes characters 4 to 7 and the second 10 to 13, which the positions below
// rely on.
TEST(Strings, SearchingCountsCharacters) {
  const std::string s = "序号30005中的0005";
  EXPECT_EQ(vb::InStr(s, "0005"), 4);
  // Starting at 5 misses the first match, which begins at 4; the result still counts from the
  // start of the text.
  EXPECT_EQ(vb::InStr(5, s, "0005"), 10);
  EXPECT_EQ(vb::InStr(s, "中"), 8);
  EXPECT_EQ(vb::InStr(s, "x"), 0);
  // An empty text is found at once, at the start position.
  EXPECT_EQ(vb::InStr(3, s, ""), 3);
  EXPECT_EQ(vb::InStr(99, s, "0"), 0);
  EXPECT_EQ(vb::InStr(1, "Sheet1!A1", "a1", vb::CompareMethod::Text), 8);
  EXPECT_EQ(vb::InStr(1, "Sheet1!A1", "a1"), 0);
  EXPECT_EQ(vb::InStrRev(s, "0005"), 10);
  // A match must end at or before the start position: the second one ends at 13, beyond 12, so the
  // first is given.
  EXPECT_EQ(vb::InStrRev(s, "0005", 12), 4);
  EXPECT_EQ(vb::InStrRev("a\\b\\c", "\\"), 4);
  EXPECT_EQ(vb::InStrRev("abc", "x"), 0);
}

TEST(Strings, TrimRemovesBlanksOnly) {
  EXPECT_EQ(vb::Trim("  a b  "), "a b");
  EXPECT_EQ(vb::LTrim("  a "), "a ");
  EXPECT_EQ(vb::RTrim("  a "), "  a");
  EXPECT_EQ(vb::Trim("\ta\t"), "\ta\t");
  EXPECT_EQ(vb::Trim("   "), "");
}

TEST(Strings, AsciiCaseChangesOnlyAsciiLetters) {
  EXPECT_EQ(vb::AsciiLower("Content-Type: TEXT/Html; GBK"), "content-type: text/html; gbk");
  EXPECT_EQ(vb::AsciiUpper("varchar(50) 备注 z@"), "VARCHAR(50) 备注 Z@");
  EXPECT_EQ(vb::AsciiLower("ＡＢＣ数据"), "ＡＢＣ数据");  // full-width letters stay, unlike LCase
  EXPECT_EQ(vb::AsciiUpper(""), "");
}

TEST(Strings, TrimBlanksRemovesSpacesAndTabsOnly) {
  EXPECT_EQ(vb::TrimBlanks(" \t a\tb \t "), "a\tb");
  EXPECT_EQ(vb::TrimBlanks("\r\na\r\n"), "\r\na\r\n");
  EXPECT_EQ(vb::TrimBlanks(" \t "), "");
  EXPECT_EQ(vb::TrimBlanks(""), "");
  EXPECT_EQ(vb::TrimBlanks("　全角　"), "　全角　");  // ideographic spaces stay
}

// Adjacent and trailing delimiters give empty parts, yet an empty text gives no parts at all. With
// a limit of 2 the last part keeps the rest undivided, "b|c", and an empty delimiter leaves the
// text whole.
TEST(Strings, SplitAndJoin) {
  const struct {
    const char* text;
    const char* delimiter;
    long limit;
    std::vector<std::string> parts;
  } cases[] = {
      {"a|b|c", "|", -1, {"a", "b", "c"}},
      {"a||c|", "|", -1, {"a", "", "c", ""}},
      {"张三，李四，王五", "，", -1, {"张三", "李四", "王五"}},
      {"a|b|c", "|", 2, {"a", "b|c"}},
      {"abc", "", -1, {"abc"}},
      {"", "|", -1, {}},
      {"1 2", " ", -1, {"1", "2"}},
      {"aXbxc", "x", -1, {"aXb", "c"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vb::Split(c.text, c.delimiter, c.limit), c.parts) << c.text;
    // Join must undo every unlimited split, including the empty text that gave no parts.
    if (c.limit < 0 && *c.delimiter) {
      EXPECT_EQ(vb::Join(c.parts, c.delimiter), c.text);
    }
  }
  EXPECT_EQ(vb::Split("aXbxc", "x", -1, vb::CompareMethod::Text), (std::vector<std::string>{"a", "b", "c"}));

  const vb::Array a = vb::SplitArray("x,y", ",");
  EXPECT_EQ(a.LBound(), 0);
  EXPECT_EQ(a.UBound(), 1);
  EXPECT_EQ(a(1).AsString(), "y");
  // With UBound -1 a loop from LBound 0 to UBound runs no times.
  EXPECT_EQ(vb::SplitArray("", ",").UBound(), -1);

  // Element 3 is never set and joins as an empty text, which leaves the closing dash.
  vb::Array mixed(1, 3);
  mixed(1) = vb::Variant("a");
  mixed(2) = vb::Variant(2.5);
  EXPECT_EQ(vb::Join(mixed, "-"), "a-2.5-");
}

// LCase and UCase change every letter that has a case, one character for one, as ICU's simple
// mappings give it; everything else keeps its bytes.
TEST(Strings, CaseChangesEveryScriptOneCharacterForOne) {
  const struct { const char* text; const char* lower; const char* upper; } cases[] = {
      {"AZaz@[`{", "azaz@[`{", "AZAZ@[`{"},          // the ends of the ASCII letters
      {"Émile ÇA Øre", "émile ça øre", "ÉMILE ÇA ØRE"},
      {"ΣΟΦΙΑ σοφια", "σοφια σοφια", "ΣΟΦΙΑ ΣΟΦΙΑ"},
      {"ΟΔΟΣ οδος", "οδοσ οδος", "ΟΔΟΣ ΟΔΟΣ"},  // final sigma: one character for one
      {"ИВАН Москва", "иван москва", "ИВАН МОСКВА"},
      {"Հայ", "հայ", "ՀԱՅ"},                       // Armenian
      {"ＡＢｃ", "ａｂｃ", "ＡＢＣ"},                // full width
      {"𐐀𐐨", "𐐨𐐨", "𐐀𐐀"},                        // Deseret, outside the basic plane
      {"straße", "straße", "STRAßE"},               // ß has no one-character upper case
      {"123 数据 ①½ 😀", "123 数据 ①½ 😀", "123 数据 ①½ 😀"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vb::LCase(c.text), c.lower) << c.text;
    EXPECT_EQ(vb::UCase(c.text), c.upper) << c.text;
  }
  // Bytes that are no UTF-8 pass through as they were.
  EXPECT_EQ(vb::LCase("A\xff\xc3" "B"), "a\xff\xc3" "b");
  // The literal is split because b is a hex digit and would otherwise be read as part of the \xff
  // escape.
  EXPECT_EQ(vb::UCase("a\xff" "b"), "A\xff" "B");
}

TEST(Strings, ReplaceAndCase) {
  EXPECT_EQ(vb::Replace("a-b-c", "-", "+"), "a+b+c");
  // The count of 1 stops after the first replacement, so the second dash stays.
  EXPECT_EQ(vb::Replace("a-b-c", "-", "", 1, 1), "ab-c");
  EXPECT_EQ(vb::Replace("a-b-c", "-", "+", 3), "b+c");  // VB drops what lies before start
  EXPECT_EQ(vb::Replace("日期：日期", "日期", "时间"), "时间：时间");
  EXPECT_EQ(vb::Replace("ABCabc", "b", "x", 1, -1, vb::CompareMethod::Text), "AxCaxc");
  // An empty search text replaces nothing.
  EXPECT_EQ(vb::Replace("abc", "", "x"), "abc");
  EXPECT_EQ(vb::UCase("abc中ｘ"), "ABC中Ｘ");
  EXPECT_EQ(vb::LCase("ABC中"), "abc中");
  // Binary order compares codes, 97 for a against 66 for B; text comparison puts a before b.
  EXPECT_EQ(vb::StrComp("a", "B"), 1);
  EXPECT_EQ(vb::StrComp("a", "B", vb::CompareMethod::Text), -1);
  EXPECT_EQ(vb::StrReverse("ab中"), "中ba");
}

// Asc gives a two-byte character's code page 936 code as a signed 16-bit number: 中 is 0xD6D0,
// 54992, and less 65536 that is -10544. Chr takes both the signed and the unsigned form.
TEST(Strings, CharacterCodes) {
  EXPECT_EQ(vb::Asc("中"), -10544);
  EXPECT_EQ(vb::Asc("A"), 65);
  EXPECT_EQ(vb::Asc("啊"), -20319);  // 0xB0A1
  EXPECT_EQ(vb::AscW("中"), 0x4E2D);
  EXPECT_EQ(vb::Chr(-10544), "中");
  EXPECT_EQ(vb::Chr(0xD6D0), "中");
  EXPECT_EQ(vb::Chr(65), "A");
  EXPECT_EQ(vb::ChrW(0x4E2D), "中");
  EXPECT_EQ(vb::Space(3), "   ");
  // Only the first character of the text is repeated.
  EXPECT_EQ(vb::String(3, "中文"), "中中中");
  // A number is taken as a character code, and 42 is the asterisk.
  EXPECT_EQ(vb::String(2, 42L), "**");
  // An empty text has no first character to give a code for.
  EXPECT_THROW(vb::Asc(""), vb::RuntimeError);
}

}  // namespace
