// The folder listing with Windows wildcards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/system/folder_listing.h"
#include "tests/support/temp_machine.h"

namespace {

TEST(FolderListing, MatchesIgnoringCaseSkipsDotEntriesAndSortsByName) {
  const struct {
    const char* name;
    const char* pattern;
    bool match;
  } cases[] = {{"B.XLS", "*.xls*", true}, {"a.xlsx", "*.XLS*", true}, {"c.csv", "*.xls*", false},
               {"c.csv", "*.csv*", true}, {"ab.csv", "?b.csv", true}, {"abc.csv", "?b.csv", false},
               {"表.csv", "?.csv", true}, {"x", "*", true}, {"", "?", false}};
  // A question mark stands for exactly one character, not one byte: 表 takes three bytes in UTF-8
  // and still matches "?.csv", while the empty name does not match "?".
  for (const auto& c : cases) EXPECT_EQ(sys::WildcardMatch(c.name, c.pattern), c.match) << c.name << " " << c.pattern;

  qortest::TempMachine machine;
  const auto folder = machine.Root() / "list";
  std::filesystem::create_directories(folder / "sub");
  // A folder whose name fits "*.xls*", to show that the pattern alone does not bring folders into
  // the list.
  std::filesystem::create_directories(folder / "Sub2.xlsx");
  for (const char* name : {"b.xlsx", "A.XLS", "c.csv", ".h.xlsx", "d.txt"}) std::ofstream(folder / name) << "x";
  EXPECT_EQ(sys::ListFolder(folder.string(), "*.xls*"), (std::vector<std::string>{"A.XLS", "b.xlsx"}));
  // With folders asked for, "sub" comes before "Sub2.xlsx"; plain byte order would put the capital
  // S first. The dot file stays out even under "*".
  EXPECT_EQ(sys::ListFolder(folder.string(), "*", true),
            (std::vector<std::string>{"A.XLS", "b.xlsx", "c.csv", "d.txt", "sub", "Sub2.xlsx"}));
  // A missing folder and an empty path both give an empty list.
  EXPECT_TRUE(sys::ListFolder((folder / "missing").string(), "*").empty());
  EXPECT_TRUE(sys::ListFolder("", "*").empty());
}

// The kind of each entry comes from the listing; links are followed only to see whether they lead to
// a file, so a link to a folder is never walked into.
TEST(FolderListing, EntriesTellFoldersAndFollowLinksOnlyToFiles) {
  namespace fs = std::filesystem;
  qortest::TempMachine machine;
  const auto folder = machine.Root() / "kinds";
  fs::create_directories(folder / "子目录");
  std::ofstream(folder / "a.txt") << "x";
  fs::create_symlink(folder / "a.txt", folder / "to-file");
  fs::create_directory_symlink(folder / "子目录", folder / "to-folder");
  fs::create_symlink(folder / "missing", folder / "dangling");
  std::vector<std::string> listed;
  // The added slash carries isFolder into the text, so one comparison checks names and kinds
  // together.
  for (const sys::FolderEntry& e : sys::ListFolderEntries(folder.string(), "*", true))
    listed.push_back(e.name + (e.isFolder ? "/" : ""));
  // The links to a folder and to nothing are left out even though folders were asked for; the link
  // to a file counts as a file.
  EXPECT_EQ(listed, (std::vector<std::string>{"a.txt", "to-file", "子目录/"}));
  EXPECT_EQ(sys::ListFolder(folder.string(), "*"), (std::vector<std::string>{"a.txt", "to-file"}));
}

}  // namespace
