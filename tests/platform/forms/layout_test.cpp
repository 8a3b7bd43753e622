// The layout rule: a form names its rows and groups, the rule places them so that nothing overlaps,
// everything lies in its container, every caption fits, and the window holds it all.
#include <gtest/gtest.h>

#include "platform/forms/desktop.h"
#include "platform/forms/form.h"
#include "platform/forms/layout.h"
#include "tests/support/temp_machine.h"

namespace formstest {
namespace {

using namespace forms;

class Frm_laid : public Form {
 public:
  Frm_laid() : Form("Frm_laid") {
    BorderStyle = 3;
    Label1.Caption = "筛选单元格区域";
    Label2.Caption = "保存";
    Check1.Caption = "区分大小写";
    Frame1.Caption = "选中结果处理的一个很长的标题";
    Option1[0].Caption = "背景色";
    Option1[1].Caption = "字体颜色";
    Label3.Caption = "颜色";
    Command1[0].Caption = "确定";
    Command1[1].Caption = "清除全部标记";
    Command1[2].Caption = "关闭";
    Command2.Caption = "...";
    Text2.Width = 3000;
    Layout(*this)
        .Field(Label1, Text1)
        .Field(Label2, {Cell(Text2), Command2})
        .Row({Check1})
        .Group(Frame1, [&](Layout& g) { g.Row({Option1[0], Option1[1]}).Field(Label3, Cell(Combo1).Stretch()); })
        .Buttons({Command1[0], Command1[1], Command1[2]})
        .Apply();
  }
  Label Label1{this, "Label1"};
  TextBox Text1{this, "Text1"};
  Label Label2{this, "Label2"};
  TextBox Text2{this, "Text2"};
  CommandButton Command2{this, "Command2"};
  CheckBox Check1{this, "Check1"};
  Frame Frame1{this, "Frame1"};
  ControlArray<OptionButton> Option1{this, "Option1", 0, 1};
  Label Label3{this, "Label3"};
  ComboBox Combo1{this, "Combo1"};
  ControlArray<CommandButton> Command1{this, "Command1", 0, 2};
  Label Hidden{this, "Hidden"};  // not named: keeps its place
};

struct Box {
  long left, top, right, bottom;
};

Box Of(const Control& c) { return {c.Left(), c.Top(), c.Left() + c.Width(), c.Top() + c.Height()}; }
bool Overlap(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(LayoutTest, RowsAndGroupsLieSideBySideInsideTheirContainersWithRoomForTheirCaptions) {
  qortest::TempMachine machine;
  Frm_laid f;
  // No two controls of one container overlap, and each lies in its container.
  for (const Control* a : f.Controls()) {
    if (a == &f.Hidden) continue;
    const long w = a->Container().empty() ? f.ScaleWidth() : f.Frame1.Width();
    const long h = a->Container().empty() ? f.ScaleHeight() : f.Frame1.Height();
    EXPECT_GE(a->Left(), 0) << a->FullName();
    EXPECT_GE(a->Top(), 0) << a->FullName();
    EXPECT_LE(a->Left() + a->Width(), w) << a->FullName();
    EXPECT_LE(a->Top() + a->Height(), h) << a->FullName();
    for (const Control* b : f.Controls())
      if (a < b && b != &f.Hidden && a->Container() == b->Container())
        EXPECT_FALSE(Overlap(Of(*a), Of(*b))) << a->FullName() << " " << b->FullName();
  }
  // The group's controls lie in the frame; the frame is as wide as the window's rows allow and as
  // wide as its caption needs.
  EXPECT_EQ(f.Option1[0].Container(), "Frame1");
  EXPECT_EQ(f.Combo1.Container(), "Frame1");
  EXPECT_EQ(f.Check1.Container(), "");
  EXPECT_GE(f.Frame1.Width(), CaptionWidthTwips(f.Frame1.Font, f.Frame1.Caption()));
  // The labels of the fields share a column: the boxes after them line up, after the widest label.
  EXPECT_EQ(f.Text1.Left(), f.Text2.Left());
  EXPECT_EQ(f.Label1.Width(), CaptionWidthTwips(f.Label1.Font, "筛选单元格区域"));
  EXPECT_GT(f.Text1.Left(), f.Label1.Left() + f.Label1.Width());
  // A stretching box takes the rest of its row up to the frame's right margin.
  EXPECT_EQ(f.Combo1.Left() + f.Combo1.Width(), f.Frame1.Width() - 8 * TwipsPerPixelX());
  // The buttons: one row at the bottom, right-aligned, equally wide, with room for the longest caption.
  EXPECT_EQ(f.Command1[0].Top(), f.Command1[2].Top());
  EXPECT_EQ(f.Command1[0].Width(), f.Command1[1].Width());
  EXPECT_GE(f.Command1[1].Width(), CaptionWidthTwips(f.Command1[1].Font, "清除全部标记"));
  EXPECT_EQ(f.Command1[2].Left() + f.Command1[2].Width(), f.ScaleWidth() - 8 * TwipsPerPixelX());
  EXPECT_EQ(f.Command1[2].Top() + f.Command1[2].Height(), f.ScaleHeight() - 8 * TwipsPerPixelY());
  EXPECT_GT(f.Command1[0].Top(), f.Frame1.Top() + f.Frame1.Height());
  // Controls the layout does not name stay where they were.
  EXPECT_EQ(f.Hidden.Left(), 0);
}

TEST(LayoutTest, ADesignSizeIsTheClientAreaTheOuterSizeAddsTheFrame) {
  qortest::TempMachine machine;
  Form dialog("Frm_sized");
  for (int border : {0, 1, 3}) {
    dialog.BorderStyle = border;
    dialog.SetClientSize(5325, 3930);
    EXPECT_EQ(dialog.ScaleWidth(), 5325) << border;
    EXPECT_EQ(dialog.ScaleHeight(), 3930) << border;
    EXPECT_EQ(dialog.Width() > 5325, border != 0) << border;
  }
}

TEST(LayoutTest, AFormsFontReachesTheControlsThatHaveNoFontOfTheirOwn) {
  qortest::TempMachine machine;
  Form dialog("Frm_font");
  Label plain(&dialog, "Label1"), own(&dialog, "Label2");
  own.Font.Name = "黑体";
  Font font = dialog.Font;
  font.Size = 10.5;
  dialog.SetFormFont(font);
  EXPECT_EQ(dialog.Font.Size, 10.5);
  EXPECT_EQ(plain.Font.Size, 10.5);
  EXPECT_EQ(own.Font.Size, 9);
}

}  // namespace
}  // namespace formstest
