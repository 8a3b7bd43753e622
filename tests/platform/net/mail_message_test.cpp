// The MIME pieces that the server test cannot single out: base64 itself, header texts that must
// stay one header, and which addresses may stand in the envelope.
#include <gtest/gtest.h>

#include "platform/net/mail_message.h"

namespace {

TEST(MailMessage, Base64MatchesTheStandardVectorsAndBreaksLines) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, encoded] : cases) EXPECT_EQ(net::Base64Encode(plain, 0), encoded) << plain;

  const std::string encoded = net::Base64Encode(std::string(120, 'x'));  // 160 characters
  EXPECT_EQ(encoded.find("\r\n"), 76u);
  EXPECT_EQ(encoded.find("\r\n", 78), 154u);
  EXPECT_EQ(encoded.substr(encoded.size() - 2), "\r\n");
}

TEST(MailMessage, HeaderTextNeverOpensANewHeader) {
  const std::string cases[] = {"Hello\r\nBcc: victim@example.com", "重置密码\nBcc: victim@example.com",
                               std::string("a\0b", 3) + "\rX-Injected: 1"};
  for (const std::string& text : cases) {
    const std::string header = net::EncodeHeaderText(text);
    for (std::size_t pos = header.find('\n'); pos != std::string::npos; pos = header.find('\n', pos + 1)) {
      ASSERT_LT(pos + 1, header.size()) << text;
      EXPECT_EQ(header[pos + 1], ' ') << "a line break that is not folding in: " << header;
    }
    EXPECT_EQ(header.find("\nBcc"), std::string::npos);
  }
  EXPECT_EQ(net::EncodeHeaderText("Weekly report"), "Weekly report");
  EXPECT_EQ(net::EncodeHeaderText("重置密码").rfind("=?UTF-8?B?", 0), 0u);
  // Text that looks like an encoded word is encoded itself, so that it is read back literally.
  EXPECT_EQ(net::EncodeHeaderText("=?UTF-8?B?QQ==?=").rfind("=?UTF-8?B?", 0), 0u);
}

TEST(MailMessage, PlainAddressesOnlyInTheEnvelope) {
  const std::pair<const char*, bool> cases[] = {
      {"user@example.com", true},       {"first.last+tag@mail.example.com", true},
      {"", false},                      {"user @example.com", false},
      {"user@example.com\r\nDATA", false}, {"<user@example.com>", false},
      {"a@example.com,b@example.com", false}, {"\"Name\"user@example.com", false},
      {"用户@example.com", false}};
  for (const auto& [address, plain] : cases) EXPECT_EQ(net::IsPlainMailAddress(address), plain) << address;
}

TEST(MailMessage, DateHeaderHasTheMailForm) {
  const std::string date = net::FormatMailDate(0);
  // "Thu, 01 Jan 1970 00:00:00 +0000" in UTC; the weekday and zone follow the machine's zone.
  ASSERT_EQ(date.size(), 31u) << date;
  EXPECT_EQ(date[3], ',');
  EXPECT_TRUE(date[26] == '+' || date[26] == '-');
}

}  // namespace
