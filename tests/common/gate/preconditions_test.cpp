// The checks in front of every command, on a host with or without an open workbook.
#include "common/command_preconditions.h"
#include "common/text_cipher.h"
#include "platform/xl/model/application.h"
#include "tests/common/gate/gate_fixture.h"

namespace {

class PreconditionsTest : public qortest::GateMachine {
 protected:
  // The callback takes the place of the contact window, so a test can count how often the check
  // asks for it.
  bool Check() {
    return qor::CheckCommandPreconditions(&host_, [this] { ++contactWindows_; });
  }
  // Title and prompt are joined, so comparing the list checks the wording, the order and the
  // number of the boxes at once.
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& box : driver_.MessageBoxes()) out.push_back(box.request.title + ": " + box.request.prompt);
    return out;
  }

  xl::Application host_;
  int contactWindows_ = 0;
};

TEST_F(PreconditionsTest, NoWorkbookRefusesWithItsMessageOnly) {
  EXPECT_FALSE(Check());
  EXPECT_EQ(Messages(), std::vector<std::string>{"Morvel工具箱: 请先打开一个工作簿，再执行本命令"});
  EXPECT_EQ(contactWindows_, 0);
  // Nothing was stamped on the way.
  EXPECT_EQ(RegistryStamp(), "<missing>");
}

TEST_F(PreconditionsTest, CellBeingEditedRefuses) {
  host_.Workbooks().Add();
  host_.SetEditMode(true);
  EXPECT_FALSE(Check());
  EXPECT_EQ(Messages(), std::vector<std::string>{"Morvel工具箱: 请先退出单元格编辑状态，再执行本命令"});
  host_.SetEditMode(false);
  EXPECT_TRUE(Check());
  // The list still holds the one message of the refusal; the check that passed added none.
  EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(PreconditionsTest, NewerStampShowsTheUpgradeNoticeThenTheContactWindow) {
  host_.Workbooks().Add();
  // 4.1 is above the running 4.0, so the workbook test passes and the version check refuses.
  SetRegistryStamp("4.1");
  EXPECT_FALSE(Check());
  EXPECT_TRUE(SawUpgradeNotice());
  EXPECT_EQ(contactWindows_, 1);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(PreconditionsTest, OpenWorkbookAndCurrentStampsPass) {
  host_.Workbooks().Add();
  EXPECT_TRUE(Check());
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(driver_.TimedBoxes().empty());
  EXPECT_EQ(RegistryStamp(), "4");
}

TEST_F(PreconditionsTest, NoHostRefusesQuietly) {
  // The callback is empty too, so with no host the check has to return before it would call it.
  EXPECT_FALSE(qor::CheckCommandPreconditions(nullptr, {}));
  EXPECT_TRUE(Messages().empty());
}

}  // namespace
