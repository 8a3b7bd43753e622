// The favourites in qorhost on a real workbook: added through the window, stored by 保存, shown in
// the ribbon at the next load and opened from a cell.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/runtime_state.h"
#include "tests/platform/hostapp/host_process.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;

// Two runs of the host share one machine and program folder. The first adds a favourite through
// the window, stores it and reads it back from the database; the second is a new process, so the
// entry in its ribbon can only come from what was stored.
TEST(FavoritesInHostTest, AnAddedFavouriteIsStoredShownAtTheNextLoadAndOpened) {
  // This state belongs to the test process, so whatever earlier tests left in it is reset first.
  qor::RuntimeState() = {};
  qortest::TempMachine m{true};
  ASSERT_EQ(qortest::InstallAddin(m.Machine(), m.Program()).status, 0);
  const fs::path target = m.Root() / "docs" / "周报.pdf";
  fs::create_directories(target.parent_path());
  std::ofstream(target) << "%PDF";
  // The form line comes before the click on Button6101, because the actions have to be waiting
  // when the window opens.
  auto run = qortest::RunHostScript(
      "new\n"
      "form Form_favorites set Combo1 报告; set Text1 周报; set Text2 \"" + target.string() + "\"; click Command2; click Command1\n"
      "click Button6101\n"
      "click chk17\nchoose rxddSelectSheet 保存\n"
      "click Button512\n"
      "sql QORBase.db \"SELECT 分组, 标题, 路径 FROM 收藏夹\"\n",
      m.Machine(), m.Program());
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("报告\t周报\t" + target.string()), std::string::npos) << run.out;

  run = qortest::RunHostScript("ribbon\nnew\ntype A1 \"" + target.string() + "\"\nselect A1\nclick Button6103\n", m.Machine(),
                               m.Program());
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  // Each later search starts at an earlier hit, so the title and the shell call must follow the
  // group in the output, and the path must follow the shell call. A plain search for the path
  // could match an earlier line.
  const std::size_t menu = run.out.find("报告");
  ASSERT_NE(menu, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("周报", menu), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("shell", menu), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(target.string(), run.out.find("shell", menu)), std::string::npos) << run.out;
}

}  // namespace
