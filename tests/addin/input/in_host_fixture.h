// The add-in in qorhost for the tests that drive the input lists: the workbook file each test
// writes, and a run of a script on it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/addin_in_host.h"

namespace qortest {

class InHostTest : public AddinInHostFixture {
 protected:
  std::filesystem::path Book() const { return m.Root() / "book.xlsx"; }
  std::filesystem::path Saved() const { return m.Root() / "saved.xlsx"; }
  // Opens the workbook, runs the script and gives the lines printed that start with one of the
  // prefixes.
  std::string Run(const std::string& script, const std::vector<std::string>& prefixes,
                  const std::vector<std::string>& options = {}) {
    return RunLines("open \"" + Book().string() + "\"\n" + script, prefixes, options);
  }
};

}  // namespace qortest
