// The directory of a compound file, read by the project's own reader before the compound-file
// library sees the file: sound directories pass up to the bounds, hostile ones are refused at once.
#include "platform/xl/files/package/compound_directory.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/xl/files/package/encrypted_package.h"
#include "tests/platform/xl/xlsx_test_support.h"
#include "tests/support/cpu_bounded.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;

// Storages nested, side by side (a balanced tree, a chain of siblings), in a cycle or reached by two
// links, at and just past the bounds: entries reached and links deep as the reader counts them, or
// refused. Each is read in a child bounded in time and memory, so that a reader looping on a hostile
// directory fails here within seconds.
TEST(CompoundDirectoryTest, DirectoriesPassUpToTheirBoundsAndNoFurther) {
  qortest::TempMachine machine;
  struct Case {
    const char* kind;
    int count;
    bool sound;
    std::size_t entries, linkDepth;
  };
  const Case cases[] = {
      {"wide", 30, true, 31, 5},        {"wide", 2047, true, 2048, 11},  {"wide", 2048, false, 0, 0},
      {"nested", 128, true, 129, 128},  {"nested", 129, false, 0, 0},    {"chain", 128, true, 129, 128},
      {"chain", 129, false, 0, 0},      {"cycle", 8, false, 0, 0},       {"shared", 2, false, 0, 0},
      {"kind", 2, true, 2, 1},          {"kind", 0, false, 0, 0},        {"kind", 5, false, 0, 0},
      {"stream", 1536, true, 2, 1},     {"stream", 1537, false, 0, 0},   {"loop", 30, false, 0, 0},
      {"nested", 40000, false, 0, 0},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.kind) + " " + std::to_string(c.count);
    const fs::path file = machine.Root() / "directory";
    std::string out;
    ASSERT_TRUE(xltest::RunFixture("compound_directories.py", {c.kind, std::to_string(c.count), file.string()}, out))
        << out;
    const std::string bytes = qortest::FileBytes(file);
    EXPECT_EQ(qortest::WithinHostileFileBounds([&]() -> std::string {
                xl::CompoundDirectory directory;
                if (xl::ReadCompoundDirectory(bytes, directory) != c.sound) return c.sound ? "refused" : "passed";
                if (c.sound && (directory.entries != c.entries || directory.linkDepth != c.linkDepth))
                  return std::to_string(directory.entries) + " entries, links " + std::to_string(directory.linkDepth) +
                         " deep";
                return "";
              }),
              "")
        << what;
  }
}

// The compound file of a workbook encrypted here passes; cut anywhere in its directory or table, or
// with a sector size of no version, it does not.
TEST(CompoundDirectoryTest, AnEncryptedWorkbookPassesAndItsDamageDoesNot) {
  std::string file;
  ASSERT_TRUE(xl::EncryptWorkbookPackage("PK plain package", "pw", file));
  xl::CompoundDirectory directory;
  ASSERT_TRUE(xl::ReadCompoundDirectory(file, directory));
  EXPECT_GE(directory.entries, 3u);
  EXPECT_FALSE(xl::ReadCompoundDirectory(file.substr(0, 511), directory));
  EXPECT_FALSE(xl::ReadCompoundDirectory(file.substr(0, 512), directory));
  std::string shifted = file;
  shifted[30] = 10;  // sector shift 10 in a file of version 3
  EXPECT_FALSE(xl::ReadCompoundDirectory(shifted, directory));
}

}  // namespace
