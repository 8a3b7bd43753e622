/*
 * Drives the shell object's registry calls against a temporary machine: values go in through
 * RegWrite, one blob goes in through the lower-level registry functions, and both come back
 * through RegRead, so the two ways must reach the same store. The steps build on each other, and
 * the deletes at the end act on what was written at the start.
 */
#include "platform/registry/shell_object.h"

#include <gtest/gtest.h>

#include "platform/registry/registry.h"
#include "platform/registry/value_codec.h"
#include "tests/support/temp_machine.h"

namespace {
using namespace reg;

TEST(WshShell, WritesCreateKeysAndReadsGiveTextNumbersAndBytes) {
  qortest::TempMachine machine;
  auto shell = WshShell::Create();
  ASSERT_TRUE(shell);
  EXPECT_TRUE(shell->RegWrite("HKEY_CURRENT_USER\\QORTools\\pathget", "C:\\Data 数据"));
  // A text is accepted for REG_DWORD when it reads as a decimal number: "00000016" is stored as
  // 16, the little-endian bytes 10 00 00 00 compared below.
  EXPECT_TRUE(shell->RegWrite("HKCU\\QORTools\\XLVersion", vb::Variant("00000016"), "REG_DWORD"));
  EXPECT_TRUE(shell->RegWrite("HKCU\\QORTools\\Neg", -1, "REG_DWORD"));
  EXPECT_TRUE(shell->RegWrite("HKEY_LOCAL_MACHINE\\Software\\Classes\\QORTools.QORTool\\", "QORTool"));
  EXPECT_FALSE(shell->RegWrite("HKCU\\QORTools\\x", "abc", "REG_DWORD"));
  EXPECT_FALSE(shell->RegWrite("HKCU\\QORTools\\x", 1, "REG_MULTI_SZ"));
  EXPECT_FALSE(shell->RegWrite("HKEY_USERS\\x\\y", 1, "REG_DWORD"));

  Key key;
  ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, "QORTools", key), ERROR_SUCCESS);
  ASSERT_EQ(SetValue(key, "Blob", REG_BINARY, std::string("\x01\xff", 2)), ERROR_SUCCESS);
  std::string data;
  ASSERT_EQ(QueryValue(key, "XLVersion", nullptr, &data), ERROR_SUCCESS);
  EXPECT_EQ(data, std::string("\x10\0\0\0", 4));

  // Written as pathget and read as PATHGET: value names ignore case.
  EXPECT_EQ(shell->RegRead("HKEY_CURRENT_USER\\QORTools\\PATHGET"), vb::Variant("C:\\Data 数据"));
  EXPECT_EQ(shell->RegRead("HKEY_CURRENT_USER\\QORTools\\XLVersion"), vb::Variant(16));
  EXPECT_EQ(shell->RegRead("HKEY_CURRENT_USER\\QORTools\\Neg"), vb::Variant(-1));
  // A path ending in a backslash names the key's default value.
  EXPECT_EQ(shell->RegRead("HKLM\\Software\\Classes\\QORTools.QORTool\\"), vb::Variant("QORTool"));
  auto blob = shell->RegRead("HKCU\\QORTools\\Blob");
  ASSERT_TRUE(blob && blob->IsArray());
  EXPECT_EQ(blob->AsArray()(0), vb::Variant(1));
  // Bytes come back as 0 to 255, so 0xff is 255 and not -1.
  EXPECT_EQ(blob->AsArray()(1), vb::Variant(255));
  EXPECT_FALSE(shell->RegRead("HKCU\\QORTools\\missing"));
  EXPECT_FALSE(shell->RegRead("HKCU\\Missing\\x"));

  EXPECT_TRUE(shell->RegDelete("HKCU\\QORTools\\Neg"));
  EXPECT_FALSE(shell->RegDelete("HKCU\\QORTools\\Neg"));
  EXPECT_FALSE(shell->RegDelete("HKLM\\Software\\"));  // has subkeys
  EXPECT_TRUE(shell->RegDelete("HKLM\\Software\\Classes\\QORTools.QORTool\\"));
  EXPECT_FALSE(shell->RegRead("HKLM\\Software\\Classes\\QORTools.QORTool\\"));
}

TEST(WshShell, CanBeMadeUnavailable) {
  WshShell::SetAvailable(false);
  EXPECT_FALSE(WshShell::Create());
  // The switch is shared by the process, so it is put back.
  WshShell::SetAvailable(true);
  EXPECT_TRUE(WshShell::Create());
}

}  // namespace
