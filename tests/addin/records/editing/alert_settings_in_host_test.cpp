// The alert settings 超差提示设置 in qorhost on a settings row whose second colour was edited to a word:
// the dialog still shows the stored flags, a click changes only its own flag, and 确定 stores only the
// colour the person chose, leaving every other stored colour (the word included) as it was.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/addin_in_host.h"

namespace {

using AlertSettingsInHostTest = qortest::AddinInHostFixture;

TEST_F(AlertSettingsInHostTest, OneUnreadableColourCostsOnlyItself) {
  Sql("UPDATE colourset SET 值1 = '16711680', 值2 = '绿', 值3 = '65280', 值4 = '32896' WHERE 序号 = 1;"
      "UPDATE colourset SET 值2 = '12632256' WHERE 序号 = 3;");
  const std::string stored =
      "reg get HKEY_CURRENT_USER\\QORTools\\inputColourcheck\n"
      "sql QORBase.db \"SELECT 'row1 ' || 值1 || '|' || 值2 || '|' || 值3 || '|' || 值4 FROM colourset WHERE 序号 = 1\"\n"
      "sql QORBase.db \"SELECT 'row3 ' || 值2 FROM colourset WHERE 序号 = 3\"\n";
  const std::string seen = RunLines(
      "new\nreg set HKEY_CURRENT_USER\\QORTools\\inputColourcheck 1011 REG_SZ\n"
      "form Frm_colour click Check1(1); click Command2\nclick Button551\n" + Mark("clicked") + stored +
      "pick 8454143\nform Frm_colour click Text1(1); click Command2\nclick Button551\n" + Mark("chosen") + stored,
      {"msgbox", "clicked", "chosen", "0", "1", "row"});
  EXPECT_EQ(seen,
            "clicked\n0011\nrow1 16711680|绿|65280|32896\nrow3 12632256\n"
            "chosen\n0011\nrow1 16711680|8454143|65280|32896\nrow3 12632256\n");
}

}  // namespace
