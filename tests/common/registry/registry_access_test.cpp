/*
 * Writes, reads and deletes registry values on a temporary machine and compares the results with
 * the bytes kept in its hive file. Two routes lead there: the API routines, and the shell object
 * that the rule and settings functions use while it is available, falling back to the API when it
 * is not. RawData looks at the stored bytes without the reading code under test, so a mistake in
 * writing can't be hidden by a matching one in reading. The API route needs an existing key, which
 * is why the fixture creates QORTools before each test. The shell object's availability is a
 * shared switch that tests must leave on.
 */
#include "common/registry_access.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/registry/hive_file.h"
#include "platform/registry/shell_object.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_machine.h"

namespace {
namespace fs = std::filesystem;
using namespace qor;

// Returns the stored bytes unchanged, closing NUL included. A missing key or value comes back as a
// marker text, so a failed lookup shows up in the comparison and isn't mistaken for empty data.
std::string RawData(std::string_view subkey, std::string_view name, std::uint32_t* type = nullptr) {
  reg::Key key;
  std::string data;
  if (reg::OpenKey(HKEY_CURRENT_USER, subkey, key) != reg::ERROR_SUCCESS) return "<no key>";
  if (reg::QueryValue(key, name, type, &data) != reg::ERROR_SUCCESS) return "<no value>";
  return data;
}

using qortest::FileBytes;

class RegistryAccessTest : public ::testing::Test {
 protected:
  void SetUp() override { CreateRegistryKey(HKEY_CURRENT_USER, "QORTools"); }
  // The switch is static and outlives the fixture. Resetting it here also covers a test that stops
  // early while the shell object is off.
  void TearDown() override { reg::WshShell::SetAvailable(true); }
  qortest::TempMachine machine;
};

TEST(CutAtControlChar, CutsBeforeTheFirstLineFeedTabNulOrCarriageReturn) {
  struct Case { std::string text, expected; };
  // The first case passes its length so that the NUL stays inside the text. The one with 数据 is
  // built from a plain literal, which already ends at the NUL, so there the line feed does the
  // cutting.
  const Case cases[] = {
      {std::string("abc\0xyz", 7), "abc"},
      {"\rabc", ""},
      {"C:\\Data", "C:\\Data"},
      {"a\tb\nc", "a"},
      {"数据\n\0", "数据"},
      {"", ""},
  };
  for (const auto& c : cases) {
    // The function changes its argument, and the cases are const, so it works on a copy.
    std::string text = c.text;
    EXPECT_EQ(CutAtControlChar(text), c.expected);
    EXPECT_EQ(text, c.expected);  // the argument is cut as well
  }
}

TEST_F(RegistryAccessTest, ApiRoutinesStoreAndReadTheWindowsFormats) {
  struct Case { const char* name; vb::Variant value; long type; std::string bytes; vb::Variant read; };
  // "bytes" is what the hive holds and "read" what the API reader returns. Numbers take four
  // bytes, lowest first: the text "00000016" is read as decimal 16 and stored as 10 00 00 00. Text
  // is stored with its NUL: 数据 takes 6 + 1 = 7 bytes, so the reader returns 7 characters, the two
  // real ones and five NULs, which are 11 bytes here.
  const Case cases[] = {
      {"LoadBehavior", 1, REG_DWORD, std::string("\x01\0\0\0", 4), 1},
      {"XLVersion", "00000016", REG_DWORD, std::string("\x10\0\0\0", 4), 16},
      {"Neg", -2, REG_DWORD, std::string("\xfe\xff\xff\xff", 4), -2},
      {"pathget", "C:\\Data", REG_SZ, std::string("C:\\Data\0", 8), std::string("C:\\Data\0", 8)},
      // Text of several bytes a character: as many characters as the data has bytes, NULs making
      // up the rest; a character outside code page 936 is kept.
      {"favoritespath", "数据", REG_SZ, std::string("数据\0", 7), std::string("数据\0\0\0\0\0", 11)},
      {"pathget", "/machineñ😀", REG_SZ, std::string("/machineñ😀\0", 15), std::string("/machineñ😀", 14) + std::string(5, '\0')},
      {"qorvision", 4.5, REG_SZ, std::string("4.5\0", 4), std::string("4.5\0", 4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WriteRegistryValue(HKEY_CURRENT_USER, "QORTools", c.name, c.value, c.type), 0);
    EXPECT_EQ(RawData("QORTools", c.name), c.bytes);
    vb::Variant read = ReadRegistryValue(HKEY_CURRENT_USER, "QORTools", c.name);
    EXPECT_EQ(read, c.read);
  }
  vb::Variant text = ReadRegistryValue(HKEY_CURRENT_USER, "QORTools", "favoritespath");
  // The padding is the reason to pass text from the API reader through the cut: the first NUL ends
  // it and 数据 remains.
  EXPECT_EQ(CutAtControlChar(text), vb::Variant("数据"));
}

TEST_F(RegistryAccessTest, OtherTypesAreNotReadOrWritten) {
  reg::Key key;
  ASSERT_EQ(reg::OpenKey(HKEY_CURRENT_USER, "QORTools", key), 0);
  // Stored through the registry layer directly, because the routines under test handle just
  // numbers and text.
  ASSERT_EQ(reg::SetValue(key, "Blob", reg::REG_BINARY, "\x01\x02"), 0);
  EXPECT_TRUE(ReadRegistryValue(HKEY_CURRENT_USER, "QORTools", "Blob").IsEmpty());
  // A known value in the output argument shows that a failed read leaves it alone, both for a type
  // that isn't read (-1) and for a missing name.
  vb::Variant kept = "kept";
  EXPECT_EQ(ReadOpenKeyValue(key, "Blob", kept), -1);
  EXPECT_EQ(kept, vb::Variant("kept"));
  EXPECT_EQ(ReadOpenKeyValue(key, "missing", kept), reg::ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(kept, vb::Variant("kept"));

  // An unsupported type reports 0 and still stores nothing, so a result of 0 doesn't prove that
  // the value exists.
  EXPECT_EQ(WriteOpenKeyValue(key, "Other", 3, "x"), 0);
  EXPECT_EQ(RawData("QORTools", "Other"), "<no value>");
  // Text that isn't a number is different: as a DWORD it gives an error code, and nothing is
  // stored.
  EXPECT_NE(WriteOpenKeyValue(key, "NotANumber", REG_DWORD, "abc"), 0);
  EXPECT_EQ(RawData("QORTools", "NotANumber"), "<no value>");

  // Deleting goes by name alone, so it also removes a value whose type the readers refuse.
  DeleteRegistryValue(HKEY_CURRENT_USER, "QORTools", "Blob");
  EXPECT_EQ(RawData("QORTools", "Blob"), "<no value>");
}

TEST_F(RegistryAccessTest, TheApiRouteNeverCreatesAKey) {
  const fs::path hive = reg::HiveFilePath(HKEY_CURRENT_USER);
  // Comparing the whole hive file catches any trace, such as an empty key left behind by a failed
  // write or by a delete in a missing key.
  const std::string before = FileBytes(hive);
  EXPECT_NE(WriteRegistryValue(HKEY_CURRENT_USER, "QORTools\\Missing", "x", 1, REG_DWORD), 0);
  EXPECT_NE(WriteRegistryValue(HKEY_CURRENT_USER, "Nowhere", "x", "y", REG_SZ), 0);
  EXPECT_TRUE(ReadRegistryValue(HKEY_CURRENT_USER, "Nowhere", "x").IsEmpty());
  DeleteRegistryValue(HKEY_CURRENT_USER, "Nowhere", "x");
  EXPECT_EQ(FileBytes(hive), before);

  CreateRegistryKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\QORTools.QORTool\\CLSID");
  CreateRegistryKey(HKEY_LOCAL_MACHINE, "software\\classes");  // already there: unchanged
  // This succeeds only if the second create kept the keys below "software\classes". The path is
  // spelled in a different case from the one that created it, so key names match without regard to
  // case.
  EXPECT_EQ(WriteRegistryValue(HKEY_LOCAL_MACHINE, "Software\\Classes\\QORTools.QORTool\\CLSID", "", "{x}", REG_SZ), 0);
}

TEST_F(RegistryAccessTest, TheRuleFallsBackToTheApiRouteWhenTheShellObjectFails) {
  // Shell route: creates the key it writes to and reads text without its NUL.
  ASSERT_TRUE(WriteRegistryByRule(HKEY_CURRENT_USER, "Software\\Host\\Options",
                                  {{"Start", 0, REG_DWORD}, {"Path", "/opt/host", REG_SZ}}));
  // The reader by rule returns the text without a closing NUL, so no cut is needed here.
  EXPECT_EQ(ReadRegistryByRule(HKEY_CURRENT_USER, "Software\\Host\\Options", "Path"), vb::Variant("/opt/host"));

  // From here the rule has to take the API route, until the switch is turned on again.
  reg::WshShell::SetAvailable(false);
  struct Case { const char* name; vb::Variant value; long type; vb::Variant read; };
  const Case cases[] = {
      {"Excelopencheck", 1, REG_DWORD, 1},
      {"pathIntel", "ABCDEF0123", REG_SZ, "ABCDEF0123"},
      {"inputColourcheck", "0111", REG_SZ, "0111"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Empty before the write and empty again after the delete, so each value read in between comes
    // from this round.
    EXPECT_TRUE(ReadSettingsRegistryValue(c.name).IsEmpty());
    EXPECT_TRUE(WriteSettingsRegistryValue(c.name, c.value, c.type));
    EXPECT_EQ(ReadSettingsRegistryValue(c.name), c.read);  // cut: no NUL left
    // Reading through the shell object what the API route wrote shows that both work on the same
    // store and give the same result.
    reg::WshShell::SetAvailable(true);
    EXPECT_EQ(ReadSettingsRegistryValue(c.name), c.read);
    reg::WshShell::SetAvailable(false);
    DeleteSettingsRegistryValue(c.name);
    EXPECT_TRUE(ReadSettingsRegistryValue(c.name).IsEmpty());
  }
  // The loop has just deleted this value, so the second argument is returned as the fallback.
  EXPECT_EQ(ReadSettingsRegistryValue(settings_value::inputColourcheck, "1111"), vb::Variant("1111"));
  // Without the shell object a write into a missing key fails: the API route does not create it.
  EXPECT_FALSE(WriteRegistryByRule(HKEY_CURRENT_USER, "Software\\Other", {{"x", 1, REG_DWORD}}));
  reg::WshShell::SetAvailable(true);
  // Read with the shell object back on, so the empty result comes from the missing key and not
  // from the route being off.
  EXPECT_TRUE(ReadRegistryByRule(HKEY_CURRENT_USER, "Software\\Other", "x").IsEmpty());
}

TEST_F(RegistryAccessTest, ATruncatedHiveGivesEmptyReadsAndIsKept) {
  // Two values of different types are stored first, so the file has real content to lose.
  ASSERT_TRUE(WriteSettingsRegistryValues({{"LoadBehavior", 1, REG_DWORD}, {"qorvision", "4", REG_SZ}}));
  const fs::path hive = reg::HiveFilePath(HKEY_CURRENT_USER);
  std::string bytes = FileBytes(hive);
  // Half the file is a hive that can't be parsed, as after a write that was cut short.
  bytes.resize(bytes.size() / 2);
  std::ofstream(hive, std::ios::binary | std::ios::trunc) << bytes;

  EXPECT_TRUE(ReadSettingsRegistryValue("LoadBehavior").IsEmpty());
  EXPECT_TRUE(ReadRegistryValue(HKEY_CURRENT_USER, "QORTools", "qorvision").IsEmpty());
  // Write, create and delete must all leave the damaged file as it is. Starting over with an empty
  // hive would make them succeed but lose whatever could still be recovered from the bytes.
  EXPECT_FALSE(WriteSettingsRegistryValue("LoadBehavior", 0, REG_DWORD));
  CreateRegistryKey(HKEY_CURRENT_USER, "QORTools");
  DeleteSettingsRegistryValue("qorvision");
  EXPECT_EQ(FileBytes(hive), bytes);
}

TEST(SettingsRegistryValues, TheIndexGivesEachValueItsType) {
  // The type is found by value name without regard to case, as "PATHINTEL" shows. An unknown name
  // gives 0, which is neither of the two types used here, so callers can tell it apart.
  EXPECT_EQ(SettingsValueType(settings_value::Excelopencheck), REG_DWORD);
  EXPECT_EQ(SettingsValueType("PATHINTEL"), REG_SZ);
  EXPECT_EQ(SettingsValueType("unknown"), 0);
}

}  // namespace
