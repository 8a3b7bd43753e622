// The dynamic lists' saved choices: the registry's option string and the [movelist] keys.
#include <gtest/gtest.h>

#include "addin/input/dynamic_list_settings.h"
#include "common/registry_access.h"
#include "tests/addin/input/input_fixture.h"

namespace {

using DynamicListSettingsTest = qortest::InputTest;

TEST_F(DynamicListSettingsTest, OptionStringOfOtherLengthGivesTheDefault) {
  qor::DeleteSettingsRegistryValue(qor::settings_value::movelistchk);
  EXPECT_EQ(qor::ReadDynamicListChoice(), "10100100");
  struct Case {
    std::string stored, read;
  } cases[] = {{"0101101", "10100100"},
               {"010110101", "10100100"},
               {"01011010", "01011010"},
               {std::string("01011010\0", 9), "01011010"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(qor::WriteSettingsRegistryValue(qor::settings_value::movelistchk, vb::Variant(c.stored), 1));
    EXPECT_EQ(qor::ReadDynamicListChoice(), c.read) << c.stored;
  }
  qor::WriteDynamicListChoice("01011001");
  EXPECT_EQ(qor::ReadDynamicListChoice(), "01011001");
}

TEST_F(DynamicListSettingsTest, MovelistKeysHaveTheirDefaultsAndAQuestionUnlessZero) {
  EXPECT_EQ(qor::ReadMoveListCheck(), "0");
  EXPECT_EQ(qor::ReadMoveListPlace("inputleft"), "-100");
  EXPECT_TRUE(qor::MoveRemindOn());
  for (const auto& [stored, on] : {std::pair{"0", false}, {"1", true}, {"2", false}, {"yes", true}, {"", true}}) {
    qor::WriteMoveRemind(stored);
    EXPECT_EQ(qor::MoveRemindOn(), on) << stored;
  }
  qor::WriteMoveListCheck("1");
  EXPECT_EQ(qor::ReadMoveListCheck(), "1");
}

}  // namespace
