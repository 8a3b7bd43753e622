#include "common/mail_address.h"

#include <gtest/gtest.h>

namespace {

TEST(MailAddress, IsValidMailAddressAcceptsOnlyPlainComAddresses) {
  const std::pair<const char*, bool> cases[] = {
      {"user@example.com", true},
      {"USER.NAME@EXAMPLE.COM", true},
      {"a_b-c.d9@mail-1.example.Com", true},
      {"", false},
      {"user.example.com", false},          // no "@"
      {"a@b@example.com", false},           // two "@"
      {"@example.com", false},              // empty local part
      {"user@", false},                     // empty domain
      {"us er@example.com", false},         // blank
      {"user+tag@example.com", false},      // "+"
      {".user@example.com", false},         // part begins with "."
      {"user.@example.com", false},         // part ends with "."
      {"user@.example.com", false},
      {"user@example.com.", false},
      {"us..er@example.com", false},
      {"user@examplecom", false},           // domain without "."
      {"user@example.c", false},            // last label of one character
      {"user@example.comx", false},         // last label of four characters
      {"user@example.cn", false},           // any top-level domain but com
      {"user@mail.net", false},
      {"用户@example.com", false},
      {"\xef\xbc\x91" "23@example.com", false},  // full-width digit
  };
  for (const auto& [address, valid] : cases) EXPECT_EQ(qor::IsValidMailAddress(address), valid) << address;
}

TEST(MailAddress, NormaliseMailAddressGivesThePlainAddress) {
  const std::pair<std::string, std::string> cases[] = {
      {"zs@example.com", "zs@example.com"},
      {"  zs@example.com  ", "zs@example.com"},
      {"张三<zs@example.com>", "zs@example.com"},
      {"张三 < zs@example.com > ", "zs@example.com"},
      {"<zs@example.com>", "zs@example.com"},
      {std::string("zs@exa\0mple.com", 15), "zs@example.com"},
      {"zs@example.com.", ""},
      {"张三<zs@example.com>.", ""},        // ends with "." also in angle-bracket form
      {"@example.com", ""},                 // "@" first
      {"zs.example.com", ""},               // no "@"
      {"a.@bc", ""},                        // no "." from the third character on
      {"", ""},
      {">zs@example.com<", ">zs@example.com<"},  // ">" before "<": the whole entry
  };
  for (const auto& [entry, plain] : cases) EXPECT_EQ(qor::NormaliseMailAddress(entry), plain) << entry;
}

}  // namespace
