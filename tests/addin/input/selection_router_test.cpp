// The selection change as the router runs it: which pop-ups the live-input stage opens and closes,
// when it ends the handler before the later stages, and the file pickers of the definition sheets.
#include "addin/frame/qor_tool.h"
#include "addin/input/frm_input_manydata.h"
#include "addin/input/frm_input_single.h"
#include "platform/forms/constants.h"
#include "platform/xl/model/range.h"
#include "tests/addin/input/input_fixture.h"

namespace {

using qortest::InputTest;

// Every test starts with live input on and works through real selections on the sheets. Both
// pop-ups are default instances shared by all users of the form, so TearDown unloads them before
// the base fixture is taken down; a pop-up left loaded could falsify the next test's Loaded
// checks.
class SelectionRouterTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    LiveInputOn();
  }
  void TearDown() override {
    Single().Unload();
    Multi().Unload();
    InputTest::TearDown();
  }
  qor::Frm_input_single& Single() { return forms::DefaultInstance<qor::Frm_input_single>(); }
  qor::Frm_input_manydata& Multi() { return forms::DefaultInstance<qor::Frm_input_manydata>(); }
  // The driver's lines pile up over a test, so this is a running total: a step that opens no
  // picker leaves the number unchanged. The comparison adds 1 for each line that begins with the
  // prefix.
  int Pickers() {
    int n = 0;
    for (const std::string& line : driver.Lines()) n += line.rfind("picker [", 0) == 0;
    return n;
  }
  // A sheet of the given name, active.
  xl::Worksheet& Named(const std::string& name) {
    xl::Worksheet& sheet = Book().AddWorksheet();
    sheet.SetName(name);
    sheet.Activate();
    return sheet;
  }
};

TEST_F(SelectionRouterTest, ModeZeroLeavesThePopupsAlone) {
  Flags("00000000");
  Single().Show();
  Sheet1().Range("C3").Select();
  EXPECT_TRUE(Single().Visible());
}

TEST_F(SelectionRouterTest, ModeTwoOutsideEveryRangeEndsBeforeTheLaterStages) {
  xl::Worksheet& list = Named("录入模板清单");
  // The rule covers E2:E9 only. B3 lies outside it, so the handler stops there and no picker
  // opens, although column B of this sheet has one, as the two later selections show.
  Sql("INSERT INTO 实时录入 VALUES (1, '录入模板清单', '$E$2:$E$9', '物料', '多列');");
  Flags("00010000");
  list.Range("B3").Select();
  EXPECT_EQ(Pickers(), 0);
  Flags("01001000");  // mode 5 on a sheet without rules goes on to the pickers
  list.Range("B4").Select();
  EXPECT_EQ(Pickers(), 1);
  // With no mode set the pickers are reached as well, which takes the total from 1 to 2.
  Flags("00000000");
  list.Range("B5").Select();
  EXPECT_EQ(Pickers(), 2);
}

TEST_F(SelectionRouterTest, ModeSixInBothKindsOfRuleLeavesOnlyTheMultiColumnPopup) {
  BaseDataTable("物料", {"序号", "名称"});
  // Both rules name the same cells, C2:C9 of Sheet1, so selecting C3 matches the single-column and
  // the multi-column rule at once.
  Sql("INSERT INTO 物料 VALUES ('1', '螺钉');"
      "INSERT INTO 单列录入规则设置 (序号, 要填写工作表, 要填写区域, 字段名) VALUES (1, 'Sheet1', '$C$2:$C$9', '颜色');"
      "INSERT INTO 多列录入规则设置 VALUES (1, 'Sheet1', '$C$2:$C$9', '名称', '物料', '', '');");
  ListItems("颜色", {"红"});
  Flags("11001000");
  Sheet1().Range("C3").Select();
  EXPECT_FALSE(Single().Loaded());
  EXPECT_TRUE(Multi().Visible());
  EXPECT_TRUE(qor::State().ManyDataFormLoaded);
  EXPECT_EQ(qor::State().ManyDataTableName, "物料");
  // Closing the workbook takes both pop-ups away.
  Single().Show();
  bool cancel = false;
  events->WorkbookBeforeClose(Book(), cancel);
  EXPECT_FALSE(Single().Loaded());
  EXPECT_FALSE(Multi().Loaded());
  EXPECT_FALSE(qor::State().ManyDataFormLoaded);
}

TEST_F(SelectionRouterTest, ReleasingTheLiveInputButtonUnloadsBothPopups) {
  Single().Show();
  qor::State().ManyDataTableName = "";
  Multi().Load();
  // Load alone raises the flag, without Show. It must be up here, or the last expectation would
  // hold even if the button did nothing.
  ASSERT_TRUE(qor::State().ManyDataFormLoaded);
  qor::QORTool* tool = new qor::QORTool();
  tool->toggleButtons(xl::RibbonControl("Button460", ""), false);
  tool->Release();
  EXPECT_FALSE(qor::State().LiveInputOn);
  EXPECT_FALSE(Single().Loaded());
  EXPECT_FALSE(Multi().Loaded());
  EXPECT_FALSE(qor::State().ManyDataFormLoaded);
}

TEST_F(SelectionRouterTest, PicturePickerOnlyInRowTwoOfThePictureColumn) {
  xl::Worksheet& items = Named("项目明细规则");
  items.Range("C1").SetValue(vb::Variant("图片"));
  // With y.pdf between the two pictures only z.bmp reaches the cell, whereas the two pictures
  // alone are joined below as x.jpg;z.bmp. A single one.pdf is written as it is.
  driver.QueuePick({"/p/x.jpg", "/p/y.pdf", "/p/z.bmp"});
  items.Range("C2").Select();
  EXPECT_EQ(items.Range("C2").Text(), "z.bmp");
  items.Range("C3").Select();
  EXPECT_EQ(Pickers(), 1);
  // C2 must be selected afresh for the router to run its picker again, so the selection moves away
  // first.
  items.Range("A1").Select();
  driver.QueuePick({"/p/x.jpg", "/p/z.bmp"});
  items.Range("C2").Select();
  EXPECT_EQ(items.Range("C2").Text(), "x.jpg;z.bmp");
  driver.QueuePick({"/p/one.pdf"});
  items.Range("A1").Select();
  items.Range("C2").Select();
  EXPECT_EQ(items.Range("C2").Text(), "one.pdf");
  xl::Worksheet& output = Named("输出模板清单");
  // Two documents picked together leave the cell empty, while one is written by its name. Unlike
  // the picture column, this column opens its picker in row 3 too.
  driver.QueuePick({"/p/a.docx", "/p/b.xlsx"});
  output.Range("B2").Select();
  EXPECT_EQ(output.Range("B2").Text(), "");
  driver.QueuePick({"/p/a.docx"});
  output.Range("B3").Select();
  EXPECT_EQ(output.Range("B3").Text(), "a.docx");
}

}  // namespace
