/*
 * Checks registry keys and values through free functions that return a result code and fill their
 * out-parameters. The tests create or open a Key under a root, store data that EncodeSz or
 * EncodeDword has turned into bytes, and read it back by name, often through a second Key spelled
 * in another case. Two tests also write the hive file by hand between calls: keys opened earlier
 * must then follow what the file holds now. The last tests look at what repeated and simultaneous
 * writes leave behind.
 */
#include "platform/registry/registry.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/registry/hive_file.h"
#include "platform/registry/value_codec.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_machine.h"

namespace {
namespace fs = std::filesystem;
using namespace reg;

using qortest::FileBytes;

// gtest builds a new fixture for each test, so keys made in one test are not expected by another.
class RegistryTest : public ::testing::Test {
 protected:
  qortest::TempMachine machine;
};

TEST_F(RegistryTest, KeysAndValuesMatchWithoutRegardToCaseAndKeepTheirOwnCase) {
  Key key;
  bool created = false;
  ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, "Software\\Office\\Excel\\Addins\\QORTools.QORTool", key, &created),
            ERROR_SUCCESS);
  EXPECT_TRUE(created);
  ASSERT_EQ(SetValue(key, "LoadBehavior", REG_DWORD, EncodeDword(3)), ERROR_SUCCESS);
  ASSERT_EQ(SetValue(key, "FriendlyName", REG_SZ, EncodeSz("Morvel工具箱")), ERROR_SUCCESS);

  Key same;
  // Apart from its case, this path ends in a backslash, which must not count as a further,
  // nameless subkey. `created` is still true from the first call, so the check below also proves
  // that CreateKey resets it.
  ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, "SOFTWARE\\office\\EXCEL\\addins\\qortools.qortool\\", same, &created),
            ERROR_SUCCESS);
  EXPECT_FALSE(created);
  std::uint32_t type = 0;
  std::string data;
  ASSERT_EQ(QueryValue(same, "loadbehavior", &type, &data), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(DecodeDword(data), 3u);
  ASSERT_EQ(QueryValue(same, "FRIENDLYNAME", &type, &data), ERROR_SUCCESS);
  // The raw data keeps the terminating zero that EncodeSz adds; DecodeSz takes it off again.
  EXPECT_EQ(data, std::string("Morvel工具箱") + '\0');
  EXPECT_EQ(DecodeSz(data), "Morvel工具箱");

  // A value set again under another case keeps its name and changes type and data.
  ASSERT_EQ(SetValue(same, "LOADBEHAVIOR", REG_SZ, EncodeSz("3")), ERROR_SUCCESS);
  std::vector<std::string> names;
  ASSERT_EQ(EnumValues(key, names), ERROR_SUCCESS);
  // The names come in the order they were first set, not sorted: L stands before F. Setting
  // LoadBehavior again neither moves it nor adds a second entry.
  EXPECT_EQ(names, (std::vector<std::string>{"LoadBehavior", "FriendlyName"}));
  ASSERT_EQ(QueryValue(key, "LoadBehavior", &type, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);

  Key office;
  ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, "software\\office", office), ERROR_SUCCESS);
  // The path is given in the case used at creation, not the one used to open it, and without the
  // root.
  EXPECT_EQ(office.Path(), "Software\\Office");
  ASSERT_EQ(EnumSubkeys(office, names), ERROR_SUCCESS);
  EXPECT_EQ(names, (std::vector<std::string>{"Excel"}));

  // The other hive is separate.
  Key other;
  EXPECT_EQ(OpenKey(HKEY_LOCAL_MACHINE, "Software", other), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(other.IsOpen());
}

TEST_F(RegistryTest, ErrorsAreReportedAsResultCodes) {
  Key key, child, closed;
  ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, "A\\B", child), ERROR_SUCCESS);
  ASSERT_EQ(OpenKey(HKEY_LOCAL_MACHINE, "A", key), ERROR_SUCCESS);
  std::uint32_t type = 0;
  struct Case { const char* what; long rc; long expected; };
  // The rows are one sequence, not independent cases: a braced list is evaluated from first to
  // last. "A" can be deleted only after "a\b" has gone, and `closed` must still be unopened when a
  // value is set on it, since the later CreateKey rows open it. In the last rows "C D" sorts
  // between "C" and "C\E", because a space (0x20) comes before a backslash (0x5C); looking only at
  // the entry right after "C" would miss its subkey.
  const Case cases[] = {
      {"open under an unknown root", OpenKey(0x80000003u, "A", closed), ERROR_INVALID_HANDLE},
      {"query a missing value", QueryValue(key, "nope", &type, nullptr), ERROR_FILE_NOT_FOUND},
      {"delete a missing value", DeleteValue(key, "nope"), ERROR_FILE_NOT_FOUND},
      {"set on a closed key", SetValue(closed, "x", REG_SZ, "x"), ERROR_INVALID_HANDLE},
      {"delete a key with subkeys", DeleteKey(HKEY_LOCAL_MACHINE, "a"), ERROR_ACCESS_DENIED},
      {"delete a missing key", DeleteKey(HKEY_LOCAL_MACHINE, "A\\C"), ERROR_FILE_NOT_FOUND},
      {"delete the root", DeleteKey(HKEY_LOCAL_MACHINE, ""), ERROR_ACCESS_DENIED},
      {"delete a leaf key", DeleteKey(HKEY_LOCAL_MACHINE, "a\\b"), ERROR_SUCCESS},
      {"set on a deleted key", SetValue(child, "x", REG_SZ, "x"), ERROR_KEY_DELETED},
      {"delete the emptied key", DeleteKey(HKEY_LOCAL_MACHINE, "A"), ERROR_SUCCESS},
      {"make a sibling that sorts between", CreateKey(HKEY_LOCAL_MACHINE, "C D", closed), ERROR_SUCCESS},
      {"make a subkey", CreateKey(HKEY_LOCAL_MACHINE, "C\\E", closed), ERROR_SUCCESS},
      {"delete a key whose subkey sorts after a sibling", DeleteKey(HKEY_LOCAL_MACHINE, "C"), ERROR_ACCESS_DENIED},
  };
  // All calls have already run by now; this loop only compares their results.
  for (const auto& c : cases) EXPECT_EQ(c.rc, c.expected) << c.what;
}

TEST_F(RegistryTest, BinaryDataAndAwkwardNamesSurviveTheFile) {
  // Every byte value once, zero included, so data that was cut at a zero or changed as text would
  // show.
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  // Tabs and line breaks also separate the fields and records of a hive's body, so names holding
  // them must be escaped in the file. The empty name is a valid value name too.
  const std::string names[] = {"", "with\ttab", "line\r\nbreak", "100%", "K\tV", "名称"};
  Key key;
  // The literal "%41" would come back as "A" if a percent sign were unescaped on reading without
  // having been escaped on writing.
  ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, "Odd %41 key\\子键", key), ERROR_SUCCESS);
  for (const auto& name : names) ASSERT_EQ(SetValue(key, name, REG_BINARY, name + bytes), ERROR_SUCCESS);
  Key again;
  ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, "odd %41 KEY\\子键", again), ERROR_SUCCESS);
  for (const auto& name : names) {
    std::string data;
    std::uint32_t type = 0;
    ASSERT_EQ(QueryValue(again, name, &type, &data), ERROR_SUCCESS) << name;
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(data, name + bytes);
  }
}

// Texts are stored losslessly, also characters code page 936 lacks; a hive written before, whose
// texts are code page 936, reads as it was written and keeps its texts when it is written again.
TEST_F(RegistryTest, TextsReadBackUnchangedAndHivesWrittenBeforeReadAsBefore) {
  const std::string outside = "/home/machineñ/收藏😀";
  Key key;
  ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, "QORTools", key), ERROR_SUCCESS);
  ASSERT_EQ(SetValue(key, "favoritespath", REG_SZ, EncodeSz(outside)), ERROR_SUCCESS);
  std::string data;
  ASSERT_EQ(QueryValue(key, "favoritespath", nullptr, &data), ERROR_SUCCESS);
  EXPECT_EQ(DecodeSz(data), outside);

  // A hive of the format before: "数据" and "Morvel工具箱" in code page 936, a number and raw bytes.
  const std::string body = std::string("K\tSoftware\nK\tSoftware\\QORTools\n") +
                           "V\tpathget\t1\tcafdbedd00\n"
                           "V\tName\t2\t4d6f7276656cb9a4bedfcfe400\n"
                           "V\tXLVersion\t4\t10000000\n"
                           "V\tBlob\t3\tcafd\n";
  // Eight hex digits and the closing zero.
  char crc[9];
  std::snprintf(crc, sizeof crc, "%08lx", crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
  const fs::path file = HiveFilePath(HKEY_CURRENT_USER);
  // The header carries the body's length in bytes and its CRC-32. This replaces the hive made
  // above, so favoritespath is gone until it is set again below.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "QORREG 1 " << body.size() << " " << crc << "\n" << body;

  // Run twice, on the old file and after its rewrite, so both must give the same values.
  const auto expectOldValues = [] {
    Key old;
    ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, "software\\qortools", old), ERROR_SUCCESS);
    std::string bytes;
    std::uint32_t type = 0;
    ASSERT_EQ(QueryValue(old, "pathget", &type, &bytes), ERROR_SUCCESS);
    EXPECT_EQ(DecodeSz(bytes), "数据");
    ASSERT_EQ(QueryValue(old, "Name", &type, &bytes), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_EXPAND_SZ);
    EXPECT_EQ(DecodeSz(bytes), "Morvel工具箱");
    ASSERT_EQ(QueryValue(old, "XLVersion", nullptr, &bytes), ERROR_SUCCESS);
    // Numbers are stored low byte first: 10 00 00 00 is 0x10, or 16.
    EXPECT_EQ(DecodeDword(bytes), 16u);
    ASSERT_EQ(QueryValue(old, "Blob", nullptr, &bytes), ERROR_SUCCESS);
    // These two bytes also begin the text of pathget, where they are converted as code page 936;
    // in binary data they must stay as they are.
    EXPECT_EQ(bytes, "\xca\xfd");
  };
  expectOldValues();
  // Storing what is there already changes nothing: the file keeps its format and its bytes.
  Key old;
  ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, "Software\\QORTools", old), ERROR_SUCCESS);
  const std::string written = FileBytes(file);
  ASSERT_EQ(SetValue(old, "xlversion", REG_DWORD, EncodeDword(16)), ERROR_SUCCESS);
  ASSERT_EQ(SetValue(old, "pathget", REG_SZ, EncodeSz("数据")), ERROR_SUCCESS);
  ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, "SOFTWARE\\QORTools", key), ERROR_SUCCESS);
  EXPECT_EQ(FileBytes(file), written);
  // The next change writes the hive anew in the lossless format; the old texts stay as they read.
  ASSERT_EQ(SetValue(old, "favoritespath", REG_SZ, EncodeSz(outside)), ERROR_SUCCESS);
  // rfind with position 0 gives 0 only if the file begins with this text.
  EXPECT_EQ(FileBytes(file).rfind("QORREG 2 ", 0), 0u);
  expectOldValues();
  ASSERT_EQ(QueryValue(old, "favoritespath", nullptr, &data), ERROR_SUCCESS);
  EXPECT_EQ(DecodeSz(data), outside);
}

TEST_F(RegistryTest, ADamagedHiveReadsAsEmptyAndIsNeverOverwritten) {
  Key key;
  ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, "QORTools", key), ERROR_SUCCESS);
  ASSERT_EQ(SetValue(key, "pathget", REG_SZ, EncodeSz("/opt/host")), ERROR_SUCCESS);
  ASSERT_EQ(SetValue(key, "XLVersion", REG_DWORD, EncodeDword(16)), ERROR_SUCCESS);
  fs::path file = HiveFilePath(HKEY_CURRENT_USER);
  const std::string whole = FileBytes(file);

  struct Damage { const char* what; std::string content; };
  std::string flipped = whole;
  // Flipping one bit leaves the length right, so only the checksum can tell.
  flipped[flipped.size() - 3] ^= 0x01;
  const Damage damages[] = {
      {"truncated", whole.substr(0, whole.size() - 10)},
      {"cut inside the header", whole.substr(0, 12)},
      {"one byte changed", flipped},
      {"empty", ""},
      {"not a hive", "REGEDIT4\n[HKEY_CURRENT_USER\\QORTools]\n"},
  };
  for (const auto& d : damages) {
    SCOPED_TRACE(d.what);
    // Removes the copy kept in the round before, so the check below sees one made for this damage.
    fs::remove(fs::path(file.string() + ".damaged"));
    std::ofstream(file, std::ios::binary | std::ios::trunc) << d.content;
    Key opened;
    EXPECT_EQ(OpenKey(HKEY_CURRENT_USER, "QORTools", opened), ERROR_FILE_NOT_FOUND);
    // Reading treats the hive as empty, but every change is refused: saving from that empty view
    // would wipe out what might still be recovered.
    EXPECT_EQ(CreateKey(HKEY_CURRENT_USER, "QORTools", opened), ERROR_REGISTRY_CORRUPT);
    EXPECT_EQ(SetValue(key, "pathget", REG_SZ, EncodeSz("x")), ERROR_REGISTRY_CORRUPT);
    EXPECT_EQ(DeleteKey(HKEY_CURRENT_USER, "QORTools"), ERROR_REGISTRY_CORRUPT);
    EXPECT_EQ(FileBytes(file), d.content);
    // The damaged content is also kept in a copy beside the hive.
    EXPECT_EQ(FileBytes(file.string() + ".damaged"), d.content);
  }
  // Once the whole file is back, everything is there again.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << whole;
  std::string data;
  // `key` was opened before the damage and works again without being reopened.
  EXPECT_EQ(QueryValue(key, "XLVersion", nullptr, &data), ERROR_SUCCESS);
  EXPECT_EQ(DecodeDword(data), 16u);
}

TEST_F(RegistryTest, WritesReplaceTheFileWholeAndLeaveNoTemporaryFiles) {
  Key key;
  ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, "QORTools", key), ERROR_SUCCESS);
  for (int i = 0; i < 20; ++i)
    ASSERT_EQ(SetValue(key, "v" + std::to_string(i), REG_DWORD, EncodeDword(i)), ERROR_SUCCESS);
  for (const auto& entry : fs::directory_iterator(HiveFilePath(HKEY_CURRENT_USER).parent_path())) {
    std::string name = entry.path().filename().string();
    // Only the hive and its lock file may remain after the twenty writes.
    EXPECT_TRUE(name == "HKEY_CURRENT_USER.hive" || name == "HKEY_CURRENT_USER.hive.lock") << name;
  }
  std::vector<std::string> names;
  ASSERT_EQ(EnumValues(key, names), ERROR_SUCCESS);
  EXPECT_EQ(names.size(), 20u);
}

TEST_F(RegistryTest, TwoProgramsWritingAtOnceLoseNoValue) {
  Key key;
  ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, "QORTools", key), ERROR_SUCCESS);
  constexpr int kValues = 30;
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  // Separate prefixes keep the names apart, child0 to child29 and parent0 to parent29, so 60
  // values must remain. If a writer saved a hive it had read before the other's change, that
  // change would be missing from the count.
  const std::string who = pid == 0 ? "child" : "parent";
  for (int i = 0; i < kValues; ++i) SetValue(key, who + std::to_string(i), REG_DWORD, EncodeDword(i));
  // _exit ends the child without running destructors or the rest of the tests, so the folder the
  // parent still uses is not cleaned up by the child.
  if (pid == 0) _exit(0);
  // The count is complete only once the child has finished writing.
  waitpid(pid, nullptr, 0);
  std::vector<std::string> names;
  ASSERT_EQ(EnumValues(key, names), ERROR_SUCCESS);
  EXPECT_EQ(names.size(), 2u * kValues);
}

}  // namespace
