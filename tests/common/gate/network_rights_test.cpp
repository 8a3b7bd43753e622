// The per-computer rights of network mode and the data subfolders that need the input right.
#include <filesystem>
#include <fstream>

#include "common/data_subfolder.h"
#include "common/network_rights.h"
#include "tests/common/gate/gate_fixture.h"

namespace {

namespace fs = std::filesystem;

class NetworkRightsTest : public qortest::GateMachine {
 protected:
  // Compares the whole request, with title and duration, so any other timed box is left out of the
  // count.
  int RightsNotices() const {
    int n = 0;
    for (const auto& box : driver_.TimedBoxes())
      if (box == forms::TimedBoxRequest{"权限限制，联网电脑无操作权限", "提示", 0, 2000}) ++n;
    return n;
  }
};

TEST_F(NetworkRightsTest, RightsFollowTheirPositionsOnlyInNetworkMode) {
  // Six characters of "0" and "1" are taken as they are; the four of "0110" are replaced as a
  // whole by the default "100100", not padded.
  EXPECT_EQ(qor::RightsInForce("011011"), "011011");
  EXPECT_EQ(qor::RightsInForce("0110"), "100100");
  // Counted from 1, the third character gives the input right, the fifth the modify right and the
  // sixth the delete right. "111101" therefore allows input and deletion but refuses modification.
  // In local mode the string has no effect, as "000000" shows.
  struct Case {
    bool network;
    const char* rights;
    bool input, modify, remove;
  } cases[] = {
      {false, "000000", true, true, true},
      {true, "100100", false, false, false},
      {true, "111110", true, true, false},
      {true, "111101", true, false, true},
      // Not six characters of "0" and "1": the default, query only.
      {true, "1111", false, false, false},
      {true, "", false, false, false},
      {true, "11x1x1", false, false, false},
      {true, "1111111", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.network ? "network " : "local ") + c.rights);
    qor::RuntimeState().NetworkModeOn = c.network;
    qor::RuntimeState().NetworkRights = c.rights;
    // The driver keeps its boxes from case to case, so each case counts just what it adds.
    const int before = RightsNotices();
    EXPECT_EQ(qor::CheckInputRight(), c.input);
    EXPECT_EQ(qor::CheckModifyRight(), c.modify);
    EXPECT_EQ(qor::CheckDeleteRight(), c.remove);
    // Each refused check shows one notice and a granted one shows none: "100100" in network mode
    // adds three, "111110" adds one, and local mode adds none.
    EXPECT_EQ(RightsNotices() - before, !c.input + !c.modify + !c.remove);
  }
}

TEST_F(NetworkRightsTest, DataSubfolderIsCreatedOnceAndKept) {
  const std::string parent = machine_.Program().string() + "/";
  EXPECT_TRUE(qor::EnsureDataSubfolder("录入模板", parent));
  ASSERT_TRUE(fs::is_directory(machine_.Program() / "录入模板"));
  // The file is a marker: if the second call replaced the folder instead of keeping it, the file
  // would be gone.
  std::ofstream(machine_.Program() / "录入模板" / "a.xlsx") << "x";
  EXPECT_TRUE(qor::EnsureDataSubfolder("录入模板", parent));
  EXPECT_TRUE(fs::exists(machine_.Program() / "录入模板" / "a.xlsx"));
  EXPECT_TRUE(driver_.MessageBoxes().empty());
}

TEST_F(NetworkRightsTest, DataSubfolderNeedsTheInputRight) {
  qor::RuntimeState().NetworkModeOn = true;
  // Every right but the third character, the input right, is granted, so the refusal can come from
  // nothing else.
  qor::RuntimeState().NetworkRights = "110111";
  EXPECT_FALSE(qor::EnsureDataSubfolder("输出模板", machine_.Program().string() + "/"));
  EXPECT_EQ(RightsNotices(), 1);
  EXPECT_FALSE(fs::exists(machine_.Program() / "输出模板"));
}

TEST_F(NetworkRightsTest, DataSubfolderUnderAMissingParentIsReported) {
  // The parent does not exist. The call must not create it on the way; the user is told the path
  // and the folder name to create by hand.
  const std::string parent = (machine_.Program() / "gone").string() + "/";
  EXPECT_FALSE(qor::EnsureDataSubfolder("输出模板", parent));
  ASSERT_EQ(driver_.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver_.MessageBoxes()[0].request.prompt, "创建文件夹失败,请手动在路径" + parent + "创建文件夹：输出模板");
  EXPECT_EQ(driver_.MessageBoxes()[0].request.title, "Morvel工具箱");
  EXPECT_FALSE(fs::exists(machine_.Program() / "gone"));
}

}  // namespace
