// The one-click border command on borders that carried a colour of their own, and the boxes of the
// shape deletion as a person sees them: the question and the refusal on a protected sheet.
#include <gtest/gtest.h>

#include "addin/frame/command_dispatch.h"
#include "addin/tools/tool_calls.h"
#include "platform/forms/constants.h"
#include "platform/vb/color.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/range_format.h"
#include "platform/xl/model/shape.h"
#include "tests/addin/tools/tool_on_sheet.h"

namespace {

class OneClickBoxesTest : public qortest::ToolOnSheetTest {
 protected:
  OneClickBoxesTest() { qor::InstallToolCalls(); }
};

// The automatic colour, which the host's cell model draws (and reads back) as black.
TEST_F(OneClickBoxesTest, AllBordersTakeTheAutomaticColourWhateverTheyHad) {
  const xl::Range block = sheet->Range("B2:C3");
  block.Borders().SetLineStyle(xl::xlDash);
  block.Borders().SetColor(vb::RGB(255, 0, 0));
  block.Select();
  qor::RunButtonCommand("Button4104");
  for (int index : {xl::xlEdgeLeft, xl::xlEdgeTop, xl::xlEdgeBottom, xl::xlEdgeRight, xl::xlInsideVertical,
                    xl::xlInsideHorizontal})
    EXPECT_EQ(block.Borders(index).Color(), vb::RGB(0, 0, 0)) << index;
}

TEST_F(OneClickBoxesTest, TheShapeDeletionAsksUnderItsTitleAndRefusesAProtectedSheetWithItsIcon) {
  auto shape = std::make_shared<xl::Shape>();
  shape->name = "图片 1";
  shape->width = shape->height = 20;
  sheet->Shapes().push_back(shape);
  const struct {
    bool protect;
    forms::MsgBoxRequest box;
  } cases[] = {
      {false, {"将删除本工作表所用图片，确认删除吗?", "提示", forms::vbYesNo}},
      {true, {"工作表已保护,不能执行命令！", "提示", forms::vbOKOnly + forms::vbInformation}},
  };
  for (const auto& c : cases) {
    if (c.protect) sheet->Protect();
    driver.QueueAnswer(forms::vbNo);
    qor::RunButtonCommand("Button438");
    ASSERT_FALSE(driver.MessageBoxes().empty());
    const forms::MsgBoxRequest& shown = driver.MessageBoxes().back().request;
    EXPECT_EQ(shown.prompt, c.box.prompt);
    EXPECT_EQ(shown.buttons, c.box.buttons) << c.box.prompt;
    EXPECT_EQ(shown.title, c.box.title) << c.box.prompt;
  }
  EXPECT_EQ(sheet->Shapes().size(), 1u);
}

}  // namespace
