// Check boxes, option buttons and group boxes in .xlsx files both ways: those made here come back
// from the saved file as they were (and in the same legacy drawing as the sheet's comments), those
// the spreadsheet program wrote come back from open and save as it wrote them with the controls
// the host does not model carried, none of them twice, and LibreOffice reads what was saved.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/xl/model/form_controls.h"
#include "platform/xl/model/picture.h"
#include "tests/platform/xl/model_fixture.h"
#include "tests/platform/xl/xlsx_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/saved_workbooks.h"

namespace xl {
namespace {

namespace fs = std::filesystem;
using Kind = FormControl::Kind;
using xltest::Part;

class XlsxFormControlsTest : public xltest::FixtureScriptTest {
 protected:
  XlsxFormControlsTest() : FixtureScriptTest("form_controls.py") {}

  // Sheet 表单: a comment on D1; a ticked check box over B2 linked to $B$2, captioned with two lines
  // and the markup characters, not printed; a grey one over C2, unlinked, hidden, free of its cells,
  // shaded and running a macro; a group box over A4:C8 with two option buttons linked to 其他!$A$1,
  // the second chosen. Sheet 其他: a check box linked to $A$1.
  fs::path MadeHere() {
    Worksheet& form = Sheet();
    form.SetName("表单");
    Worksheet& other = wb->AddWorksheet(nullptr, &form);
    other.SetName("其他");
    form.Range("D1").AddComment("请勾选");
    auto box = [&](Worksheet& sheet, Kind kind, const char* cell, const char* name) {
      const Range at = sheet.Range(cell);
      auto control = std::make_shared<FormControl>(kind);
      PlaceShape(sheet, *control, at.Left() + 2, at.Top() + 1, at.Width() - 8, at.Height() - 2);
      control->name = name;
      sheet.Shapes().push_back(control);
      return control;
    };
    auto ticked = box(form, Kind::CheckBox, "B2", "复选框1");
    ticked->caption = "已选\n确认 <&\"'>";
    ticked->linkedCell = "$B$2";
    FormControlObject(form.Self(), ticked).SetValue(xlOn);
    ticked->printObject = false;
    auto grey = box(form, Kind::CheckBox, "C2", "复选框2");
    grey->value = xlMixed;
    grey->visible = false;
    grey->placement = xlFreeFloating;
    grey->display3DShading = true;
    grey->onAction = "[0]!Macro1";
    auto group = box(form, Kind::GroupBox, "A4", "Group Box 3");
    PlaceShape(form, *group, form.Range("A4").Left(), form.Range("A4").Top(), 150, 80);
    group->caption = "性别";
    for (const char* cell : {"A5", "A7"}) {
      auto option = box(form, Kind::OptionButton, cell, cell[1] == '5' ? "单选框1" : "单选框2");
      option->caption = cell[1] == '5' ? "男" : "女";
      option->linkedCell = "其他!$A$1";
      option->placement = xlMove;
      if (cell[1] == '7') option->value = xlOn;
    }
    box(other, Kind::CheckBox, "B3", "复选框1")->linkedCell = "$A$1";
    const fs::path file = machine.Root() / "made.xlsx";
    wb->SaveAs(file);
    return file;
  }

  static std::vector<const FormControl*> Controls(const Worksheet& sheet) {
    std::vector<const FormControl*> controls;
    for (const auto& shape : sheet.Shapes())
      if (const auto* c = dynamic_cast<const FormControl*>(shape.get())) controls.push_back(c);
    return controls;
  }
};

// Every box made here comes back from the saved file with what it is and where it stands, the
// comment beside them; saved again, the file says the same.
TEST_F(XlsxFormControlsTest, BoxesMadeHereComeBackAsTheyWere) {
  const fs::path file = MadeHere();
  Workbook& reopened = app.Workbooks().Open(file);
  for (const char* name : {"表单", "其他"}) {
    SCOPED_TRACE(name);
    const auto before = Controls(wb->WorksheetNamed(name));
    const auto after = Controls(reopened.WorksheetNamed(name));
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
      const FormControl& b = *before[i];
      const FormControl& a = *after[i];
      SCOPED_TRACE(b.name);
      EXPECT_EQ(a.kind, b.kind);
      EXPECT_EQ(a.name, b.name);
      EXPECT_EQ(a.caption, b.caption);
      EXPECT_EQ(a.linkedCell, b.linkedCell);
      EXPECT_EQ(a.value, b.value);
      EXPECT_EQ(a.printObject, b.printObject);
      EXPECT_EQ(a.display3DShading, b.display3DShading);
      EXPECT_EQ(a.onAction, b.onAction);
      EXPECT_EQ(a.visible, b.visible);
      EXPECT_EQ(a.placement, b.placement);
      // Places go through whole pixels.
      EXPECT_NEAR(a.left, b.left, 0.75);
      EXPECT_NEAR(a.top, b.top, 0.75);
      EXPECT_NEAR(a.width, b.width, 0.75);
      EXPECT_NEAR(a.height, b.height, 0.75);
      EXPECT_EQ(a.topLeftRow, b.topLeftRow);
      EXPECT_EQ(a.topLeftColumn, b.topLeftColumn);
    }
  }
  ASSERT_NE(reopened.WorksheetNamed("表单").CommentAt(1, 4), nullptr);
  EXPECT_EQ(reopened.WorksheetNamed("表单").CommentAt(1, 4)->text, "请勾选");

  // The comment and the boxes share the sheet's one legacy drawing; every shape number is unique
  // and in a block its drawing claims; each box has its entry and its properties part.
  const std::string described = Describe(file);
  for (const char* fact :
       {"sheet 表单\nentries 5 properties 5\n", "notes 1\nsheet 其他\nentries 1 properties 1\n",
        "numbers unique True in blocks True", "Radio 单选框1 [男] link=其他!$A$1 checked=- print=- 3d=False first=True",
        "Radio 单选框2 [女] link=其他!$A$1 checked=1 print=- 3d=False first=False",
        "Checkbox 复选框1 [已选\\n确认 <&\"'>] link=$B$2 checked=1 print=False",
        "Checkbox 复选框2 [] link=- checked=2 print=- 3d=True first=False macro=[0]!Macro1"})
    EXPECT_NE(described.find(fact), std::string::npos) << fact << "\n" << described;
  EXPECT_EQ(xltest::PartCount(file, "xl/drawings/vmlDrawing"), 2);
  // The sheet's drawing anchors each box as it follows its cells.
  const std::string drawing = Part(file, "xl/drawings/drawing1.xml");
  EXPECT_NE(drawing.find("editAs=\"absolute\""), std::string::npos) << drawing;
  EXPECT_NE(drawing.find("editAs=\"oneCell\""), std::string::npos) << drawing;
  const auto again = machine.Root() / "again.xlsx";
  reopened.SaveAs(again);
  EXPECT_EQ(Describe(again), described);
  qortest::ExpectSavedWorkbooksWellFormed(machine.Root());
}

// Option buttons in two group boxes and beside them: each group box's first button begins its own
// group, and so does the first button in none, so that ticking a button in one box leaves the
// other box's as it was.
TEST_F(XlsxFormControlsTest, EachGroupBoxsFirstOptionButtonBeginsAGroup) {
  Worksheet& form = Sheet();
  auto add = [&](Kind kind, double left, double top, double width, double height, const std::string& name) {
    auto control = std::make_shared<FormControl>(kind);
    PlaceShape(form, *control, left, top, width, height);
    control->name = name;
    form.Shapes().push_back(control);
  };
  // Two buttons beside the boxes, before and after them, and two in each box.
  add(Kind::OptionButton, 400, 10, 60, 16, "外1");
  add(Kind::GroupBox, 10, 10, 150, 80, "框甲");
  add(Kind::GroupBox, 10, 120, 150, 80, "框乙");
  for (const auto& [name, top] : {std::pair{"甲1", 20.0}, {"甲2", 50.0}}) add(Kind::OptionButton, 20, top, 60, 16, name);
  for (const auto& [name, top] : {std::pair{"乙1", 130.0}, {"乙2", 160.0}}) add(Kind::OptionButton, 20, top, 60, 16, name);
  add(Kind::OptionButton, 400, 60, 60, 16, "外2");
  const fs::path file = machine.Root() / "groups.xlsx";
  wb->SaveAs(file);
  const std::string described = Describe(file);
  std::string firsts;
  for (const char* name : {"外1", "甲1", "甲2", "乙1", "乙2", "外2"}) {
    const std::size_t at = described.find(std::string("Radio ") + name + " ");
    ASSERT_NE(at, std::string::npos) << name << "\n" << described;
    const std::string line = described.substr(at, described.find('\n', at) - at);
    firsts += std::string(name) + (line.find("first=True") != std::string::npos ? "+ " : "- ");
  }
  EXPECT_EQ(firsts, "外1+ 甲1+ 甲2- 乙1+ 乙2- 外2- ");
}

// A workbook as the spreadsheet program writes it: its boxes read as they stand, the button and the
// embedded object's picture beside them carried; opened and saved, its controls are as they were,
// each entry and properties part once, and twice over.
TEST_F(XlsxFormControlsTest, TheProgramsControlsComeBackOnceEach) {
  ExpectEachComesBack({{"excel",
                        {"Checkbox 复选框1 [已选\\n确认] link=$B$2 checked=1",
                         "Radio 单选框2 [女] link=$E$4 checked=1 print=False",
                         "Button Button 5 [提交] link=- checked=- print=False 3d=True first=False macro=[0]!Submit",
                         "  Pict image=True objects=2\n",
                         "entries 5 properties 5", "numbers unique True in blocks True", "comment 表单 D1 请勾选"}}});
  Workbook& opened = app.Workbooks().Open(Make("excel"));
  const auto controls = Controls(opened.WorksheetNamed("表单"));
  ASSERT_EQ(controls.size(), 4u);
  EXPECT_EQ(controls[0]->caption, "已选\n确认");
  EXPECT_EQ(controls[0]->value, xlOn);
  EXPECT_EQ(controls[0]->placement, xlMove);
  EXPECT_EQ(controls[1]->kind, Kind::GroupBox);
  EXPECT_EQ(controls[3]->name, "单选框2");
  EXPECT_FALSE(controls[3]->printObject);
  EXPECT_EQ(controls[0]->topLeftRow, 2);
  EXPECT_EQ(controls[0]->topLeftColumn, 2);
  const auto other = Controls(opened.WorksheetNamed("其他"));
  ASSERT_EQ(other.size(), 1u);
  EXPECT_EQ(other[0]->placement, xlFreeFloating);
  // A box linked anew and unticked is saved with its new link alone: what the file gave it beyond
  // the model is written back, what the model holds only as the model now says.
  for (const auto& shape : opened.WorksheetNamed("表单").Shapes())
    if (auto* box = dynamic_cast<FormControl*>(shape.get()); box != nullptr && box->name == "复选框1") {
      box->linkedCell = "$C$3";
      box->value = xlOff;
    }
  const fs::path changed = machine.Root() / "changed.xlsx";
  opened.SaveAs(changed);
  const std::string legacy = Part(changed, "xl/drawings/vmlDrawing1.vml");
  EXPECT_NE(legacy.find("$C$3</x:FmlaLink>"), std::string::npos) << legacy;
  EXPECT_EQ(legacy.find("$B$2</x:FmlaLink>"), std::string::npos) << legacy;
  const fs::path saved = OpenAndSave(Make("excel"));
  EXPECT_EQ(xltest::PartCount(saved, "xl/ctrlProps/"), 6);
  EXPECT_EQ(xltest::PartCount(OpenAndSave(saved), "xl/ctrlProps/"), 6);
}

// LibreOffice reads the saved boxes (their captions, links, states and groups), and the check
// boxes survive its save and come back here; it writes no option button or group box of its own.
TEST_F(XlsxFormControlsTest, LibreOfficeReadsTheBoxesAndItsSaveBringsTheCheckBoxesBack) {
  const fs::path file = MadeHere();
  const fs::path folder = machine.Root() / "lo";
  ASSERT_TRUE(LibreOffice("fods", folder, {file}));
  const std::string shown = qortest::FileBytes(folder / "made.fods");
  for (const char* fact : {"form:label=\"已选&#x0a;确认 &lt;&amp;&quot;&apos;&gt;\" form:printable=\"false\"",
                           "form:linked-cell=\"表单.B2\" form:state=\"checked\"", "form:is-tristate=\"true\"",
                           "GroupBox\" xml:id=\"control3\" form:id=\"control3\" form:label=\"性别\"",
                           "form:label=\"男\"", "form:label=\"女\" form:selected=\"true\"",
                           "form:linked-cell=\"其他.A1\" formx:group-name=\"autoGroup_Group Box"})
    EXPECT_NE(shown.find(fact), std::string::npos) << fact;

  ASSERT_TRUE(LibreOffice("xlsx", folder, {file}));
  wb->Close(false);
  Workbook& back = app.Workbooks().Open(folder / "made.xlsx");
  const auto controls = Controls(back.WorksheetNamed("表单"));
  const auto ticked = std::find_if(controls.begin(), controls.end(), [](const FormControl* c) {
    return c->kind == Kind::CheckBox && c->value == xlOn;
  });
  ASSERT_NE(ticked, controls.end());
  EXPECT_EQ((*ticked)->caption, "已选\n确认 <&\"'>");
  EXPECT_EQ((*ticked)->linkedCell, "表单!$B$2");
  EXPECT_FALSE((*ticked)->printObject);
  EXPECT_EQ((*ticked)->topLeftRow, 2);
  EXPECT_EQ((*ticked)->topLeftColumn, 2);
  // (LibreOffice names the first sheet in the link of the other sheet's box.)
  const auto boxes = Controls(back.WorksheetNamed("其他"));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0]->kind, Kind::CheckBox);
  EXPECT_EQ(boxes[0]->topLeftRow, 3);
  EXPECT_EQ(boxes[0]->topLeftColumn, 2);
}

}  // namespace
}  // namespace xl
