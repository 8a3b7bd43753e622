#include "common/text_cipher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/rijndael.h"
#include "platform/vb/errors.h"
#include "tests/support/temp_machine.h"

namespace {

using qor::CipherText;
using qor::DecryptSettingText;

// The cipher key lives in the machine folder, so every test runs on a fresh machine.
class TextCipherTest : public ::testing::Test {
 protected:
  qortest::TempMachine machine;
};

std::string Nuls(std::size_t n) { return std::string(n, '\0'); }

TEST_F(TextCipherTest, CipherTextLengthsAndBlanks) {
  struct Case { std::size_t bytes; std::size_t length; std::size_t blankAt; };
  const Case cases[] = {{0, 0, 0}, {1, 32, 0}, {16, 32, 0}, {17, 64, 0}, {192, 384, 0}, {200, 418, 384}};
  for (const Case& c : cases) {
    const std::string enciphered = CipherText(std::string(c.bytes, 'x'), "write");
    EXPECT_EQ(enciphered.size(), c.length) << c.bytes;
    const std::size_t blank = enciphered.find(' ');
    if (c.blankAt == 0) {
      EXPECT_EQ(blank, std::string::npos) << c.bytes;
    } else {
      EXPECT_EQ(blank, c.blankAt) << c.bytes;
      EXPECT_EQ(enciphered.substr(c.blankAt, 2), "  ");
      EXPECT_EQ(std::count(enciphered.begin(), enciphered.end(), ' '), 2);
    }
    EXPECT_TRUE(std::all_of(enciphered.begin(), enciphered.end(), [](char ch) {
      return ch == ' ' || (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F');
    }));
  }
}

TEST_F(TextCipherTest, WriteThenReadGivesTheTextBack) {
  struct Case { std::string text; std::size_t zeroFill; };
  const Case cases[] = {
      {"abc", 13},
      {"1", 15},
      {"exactly16bytes!!", 0},
      {"网络数据文件夹 /srv/共享/数据", 32 - 29},   // 29 code page 936 bytes
      {std::string(200, 'z'), 8},
  };
  for (const Case& c : cases) {
    const std::string enciphered = CipherText(c.text, "write");
    EXPECT_EQ(CipherText(enciphered, "read"), c.text + Nuls(c.zeroFill)) << c.text;
    EXPECT_EQ(DecryptSettingText(enciphered), c.text) << c.text;
  }
}

// A text code page 936 holds keeps the cipher text every reader knows; any other comes back whole
// (a character outside the code page, one outside the basic plane), where code page 936 gives "?".
// Bytes behind the UTF-8 mark that are no UTF-8 read as code page 936, as before the mark was used.
TEST_F(TextCipherTest, LosslessCipherKeepsEveryCharacter) {
  for (const std::string text : {"开 门", "plain1", ""}) EXPECT_EQ(qor::CipherTextLossless(text), CipherText(text, "write"));
  for (const std::string text : {"pw😀", "ก ข 中"}) {
    EXPECT_EQ(DecryptSettingText(CipherText(text, "write")).find(text), std::string::npos) << text;
    EXPECT_EQ(DecryptSettingText(qor::CipherTextLossless(text)), text);
  }
  qor::CipherBytes marked{0xFF, 0xD6, 0xD0}, enciphered;
  marked.resize(16, 0);
  qor::cRijndael cipher;
  cipher.SetCipherKey(qor::GetBuiltInCipherKey(), 128);
  cipher.ArrayEncrypt(marked, enciphered, 0);
  EXPECT_EQ(DecryptSettingText(qor::BytesToHexText(enciphered, enciphered.size(), 192)), "?中");
}

TEST_F(TextCipherTest, ChineseTextIsEncipheredAsItsCodePage936Bytes) {
  const std::string enciphered = CipherText("中文", "write");
  qor::CipherBytes bytes, plain;
  ASSERT_EQ(qor::HexTextToBytes(enciphered, bytes), 16u);
  qor::cRijndael cipher;
  cipher.SetCipherKey(qor::GetBuiltInCipherKey(), 128);
  ASSERT_EQ(cipher.ArrayDecrypt(plain, bytes, 0), 0);
  EXPECT_EQ(plain, (qor::CipherBytes{0xD6, 0xD0, 0xCE, 0xC4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(TextCipherTest, ReadIgnoresBlanksLineBreaksAndLetterCase) {
  const std::string enciphered = CipherText(std::string(200, 'q'), "write");
  std::string plainDigits = enciphered;
  plainDigits.erase(std::remove(plainDigits.begin(), plainDigits.end(), ' '), plainDigits.end());
  std::string lower = enciphered;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char ch) { return static_cast<char>(std::tolower(ch)); });
  const std::string split = enciphered.substr(0, 100) + "\r\n" + enciphered.substr(100);
  for (const std::string& form : {plainDigits, lower, split}) {
    EXPECT_EQ(DecryptSettingText(form), std::string(200, 'q'));
  }
}

TEST_F(TextCipherTest, TextThatIsNotWholeBlocksComesBackUnchanged) {
  for (const std::string& text : std::initializer_list<std::string>{"", "1", "100100", "ABCD", "hello", "ABC", "false", "中文设置",
                                 std::string(30, 'A') + "\xE4\xB8\x80"}) {
    EXPECT_EQ(CipherText(text, "read"), text);
    EXPECT_EQ(DecryptSettingText(text), text);
  }
  EXPECT_EQ(CipherText("", "write"), "");
}

TEST_F(TextCipherTest, AnUnpairedLastDigitIsDropped) {
  const std::string enciphered = CipherText("abc", "write");
  EXPECT_EQ(DecryptSettingText(enciphered + "7"), "abc");
}

TEST_F(TextCipherTest, ModeIsComparedExactly) {
  const std::string enciphered = CipherText("abc", "write");
  EXPECT_EQ(CipherText("abc", "Write"), "");
  EXPECT_EQ(CipherText(enciphered, "READ"), "");
  EXPECT_EQ(CipherText("abc", ""), "");
}

TEST_F(TextCipherTest, DecryptSettingTextCutsAtTheFirstLineBreakOrNul) {
  struct Case { std::string plain; std::string expected; };
  const Case cases[] = {
      {"ab\r\ncd", "ab"},
      {"ab\ncd\r", "ab"},
      {"\r\nab", "\r\nab" + Nuls(12)},   // the break stands first: the whole text
      {"110101", "110101"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecryptSettingText(CipherText(c.plain, "write")), c.expected);
  }
  EXPECT_EQ(DecryptSettingText("x\ny"), "x");  // not cipher text: cut all the same
}

TEST_F(TextCipherTest, KeyTextsAgreeingInSixteenBytesEncipherAlike) {
  // 8 Chinese characters are 16 bytes; what follows takes no part.
  const std::string first = qor::CipherTextWithKey("abc", "write", "一二三四五六七八九");
  EXPECT_EQ(first, qor::CipherTextWithKey("abc", "write", "一二三四五六七八十十"));
  EXPECT_NE(first, qor::CipherTextWithKey("abc", "write", "一二三四五六七九"));
  EXPECT_NE(first, CipherText("abc", "write"));
  EXPECT_EQ(qor::CipherTextWithKey(first, "read", "一二三四五六七八"), "abc" + Nuls(13));
  EXPECT_EQ(qor::TextToKeyBytes(std::string(40, 'k')).size(), 32u);
}

TEST(HexText, GroupsAndDigits) {
  const qor::CipherBytes bytes{0x00, 0x0F, 0xA5, 0xFF};
  EXPECT_EQ(qor::BytesToHexText(bytes, 4, 192), "000FA5FF");
  EXPECT_EQ(qor::BytesToHexText(bytes, 4, 2), "000F  A5FF");
  EXPECT_EQ(qor::BytesToHexText(bytes, 3, 192), "000FA5");

  qor::CipherBytes decoded{9, 9};
  EXPECT_EQ(qor::HexTextToBytes("0f a5-Z:F", decoded), 2u);
  EXPECT_EQ(decoded, (qor::CipherBytes{0x0F, 0xA5}));  // the unpaired "F" is dropped
  EXPECT_EQ(qor::HexTextToBytes("xyz", decoded), 0u);
  EXPECT_TRUE(decoded.empty());
  // Each character counts by the low 8 bits of its code: U+0141 "Ł" reads as "A".
  EXPECT_EQ(qor::HexTextToBytes("\xC5\x81" "B", decoded), 1u);
  EXPECT_EQ(decoded, (qor::CipherBytes{0xAB}));
}

// Digests stored in the login row must stay exactly what they are.
TEST_F(TextCipherTest, PasswordHashDigests) {
  struct Case { const char* password; const char* digest; };
  const Case cases[] = {
      {"", "No input......"},
      {"a", "8A451943D1DC4D371D571C0D70436215"},
      {"aaa", "6DD07783FAB8567E020884D2A854C6BE"},
      {"abc123", "E3D8B2C4C783D8B76BE029FFFB5CDC5D"},
      {"密码", "F22DC9F276E05CCADB59F759D033807E"},
      {"x中yz", "506E4129EA1CF191FC35514FFF65FEEE"},                // negative V
      {"a\x01" "bcd中", "C173E5780938A24BE0550B56E3FE3618"},        // V in exponent form
      {"Morvel工具箱2024!", "78E6B913CB6821EC6884451711FB2C9E"},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "E16628FC8F3072FF0996D72AC3E3CF04"},
      {"ΣΟΦΙΑ", "77CF21C9A3A4246668B63E524048DC1F"},
      {"ИВАН-пароль", "ED7007E8FF3A3AE2C9AABFBE11226B2F"},
      {"what?", "171C3F6CD45773EA5F4DEAE4E07D2C90"},
      {"café-ü", "D1BA1BD8C79AC17CFE99AA7F6B557176"},
      {"abcdefghijklmnopqrstu", "2633EC1E1D33C3389517E387BDF52189"},  // 21 characters: doubled once
      {"ÅÅÅÅÅÅÅÅÅÅ", "21B4FE2273BDF61590D83236B6594638"},  // 21 codes in the lossless form
  };
  for (const Case& c : cases) EXPECT_EQ(qor::HashPasswordText(c.password), c.digest) << c.password;
}

// A password with a character code page 936 lacks is digested in its lossless form: only the password
// that was set meets its digest, where "?" stood for every such character and pairs like these met.
// Passwords the code page holds (Greek, Cyrillic, a "?" typed as such) keep the digests above.
TEST_F(TextCipherTest, PasswordsOutsideCodePage936MeetOnlyThemselves) {
  const std::pair<const char*, const char*> twins[] = {
      {"Åsa-Øre-Straße", "Ösa-Äre-Stra?e"}, {"ÅÄÖÆ", "????"},   {"pass😀", "pass?"},
      {"𠮷野家", "?野家"},                 {"äöü", "ßöü"},       {"Qualität", "Qualit?t"},
  };
  for (const auto& [password, twin] : twins) {
    const std::string digest = qor::HashPasswordText(password);
    EXPECT_EQ(digest.size(), 32u) << password;
    EXPECT_NE(digest, qor::HashPasswordText(twin)) << password << " / " << twin;
    EXPECT_EQ(digest, qor::HashPasswordText(password)) << password;
  }
  // Stored digests of such passwords depend on the form: one is pinned.
  EXPECT_EQ(qor::HashPasswordText("Åsa-Øre-Straße"), "5748E43F896458686F4363A2E11CB7D4");
}

TEST_F(TextCipherTest, PasswordsThatDoubleToTheSameTextShareADigest) {
  const std::string digest = qor::HashPasswordText("a");
  for (int n : {2, 4, 8, 16}) EXPECT_EQ(qor::HashPasswordText(std::string(n, 'a')), digest) << n;
  EXPECT_NE(qor::HashPasswordText("aaa"), digest);
}

TEST_F(TextCipherTest, OverlongPasswordIsRefused) {
  EXPECT_NO_THROW(qor::HashPasswordText(std::string(2000, 'p')));
  EXPECT_THROW(qor::HashPasswordText(std::string(20000, 'p')), vb::RuntimeError);
}

}  // namespace
