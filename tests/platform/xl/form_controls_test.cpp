// Check boxes and option buttons on a sheet: adding, linking, ticking, selecting and deleting them,
// the drawing objects' type names, what a box wrote into its linked cell, a box writing into a
// table's header, and the picture of a group box.
#include <gtest/gtest.h>

#include <Magick++.h>

#include <algorithm>
#include <functional>

#include "platform/xl/model/chart_object.h"
#include "platform/xl/model/form_controls.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/sheet_objects.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/platform/xl/model_fixture.h"

namespace {

using FormControlsTest = xltest::HostTest;

TEST_F(FormControlsTest, AddPlacesABoxOverItsCellAndRefusesWhatTheHostRefuses) {
  xl::Worksheet& sheet = Sheet();
  const xl::Range cell = sheet.Range("C4");
  const xl::FormControlObject box = xl::CheckBoxes(sheet).Add(cell.Left(), cell.Top(), cell.Width() - 8, cell.Height());
  EXPECT_EQ(box.TopLeftCell().Address(), "$C$4");
  EXPECT_DOUBLE_EQ(box.Data().width, cell.Width() - 8);
  EXPECT_EQ(box.Value(), xl::xlOff);
  EXPECT_TRUE(box.PrintObject());
  box.SetCharactersText("同意");
  EXPECT_EQ(box.CharactersText(), "同意");
  xl::OptionButtons(sheet).Add(0, 0, 20, 10);
  EXPECT_EQ(xl::CheckBoxes(sheet).Count(), 1);
  EXPECT_EQ(xl::OptionButtons(sheet).Count(), 1);

  for (double width : {0.0, -3.0})
    EXPECT_THROW(xl::CheckBoxes(sheet).Add(0, 0, width, 10), xl::HostError) << width;
  sheet.Protect();
  EXPECT_THROW(xl::OptionButtons(sheet).Add(0, 0, 20, 10), xl::HostError);
  EXPECT_THROW(box.Delete(), xl::HostError);
  sheet.Unprotect();
  box.Delete();
  EXPECT_EQ(xl::CheckBoxes(sheet).Count(), 0);
  EXPECT_THROW(xl::CheckBoxes(sheet).Item(1), xl::HostError);
}

TEST_F(FormControlsTest, ALinkedCheckBoxWritesTrueOrFalseOnEveryChange) {
  xl::Worksheet& sheet = Sheet();
  xltest::Recorder events;
  app.AddEventSink(&events);
  sheet.Range("A1").SetFormula("=IF(B2,\"yes\",\"no\")");
  const xl::FormControlObject linked = xl::CheckBoxes(sheet).Add(0, 0, 20, 10);
  const xl::FormControlObject other = xl::CheckBoxes(sheet).Add(0, 20, 20, 10);
  linked.SetLinkedCell("$B$2");
  EXPECT_TRUE(sheet.Range("B2").Value().IsEmpty());  // linking alone writes nothing
  events.log.clear();
  linked.SetValue(xl::xlOn);
  EXPECT_EQ(sheet.Range("B2").Text(), "TRUE");
  EXPECT_EQ(sheet.Range("A1").Text(), "yes");
  linked.SetValue(0);
  EXPECT_EQ(linked.Value(), xl::xlOff);
  EXPECT_EQ(sheet.Range("B2").Text(), "FALSE");
  // All boxes at once; the unlinked one writes nowhere.
  xl::CheckBoxes(sheet).SetValue(xl::xlOn);
  EXPECT_EQ(other.Value(), xl::xlOn);
  EXPECT_EQ(sheet.Range("B2").Text(), "TRUE");
  EXPECT_TRUE(events.log.empty());  // a control's write is no change a person typed
  EXPECT_THROW(linked.SetValue(7), xl::HostError);
  EXPECT_THROW(linked.SetLinkedCell("not a cell"), xl::HostError);
  // A locked linked cell on a protected sheet refuses the box's write.
  sheet.Protect("", [] {
    xl::ProtectOptions o;
    o.drawingObjects = false;
    return o;
  }());
  EXPECT_THROW(linked.SetValue(xl::xlOff), xl::HostError);
  EXPECT_EQ(sheet.Range("B2").Text(), "TRUE");
  app.RemoveEventSink(&events);
}

TEST_F(FormControlsTest, ASelectedDrawingObjectTakesThePlaceOfTheCells) {
  xl::Worksheet& sheet = Sheet();
  sheet.Range("B2:C3").Select();
  const xl::FormControlObject box = xl::OptionButtons(sheet).Add(0, 0, 20, 10);
  auto rectangle = std::make_shared<xl::Shape>();
  rectangle->name = "矩形 1";
  sheet.Shapes().push_back(rectangle);
  std::vector<std::string> types;
  for (const xl::DrawingObject& object : xl::DrawingObjects(sheet)) types.push_back(object.TypeName());
  EXPECT_EQ(types, (std::vector<std::string>{"OptionButton", "Rectangle"}));
  EXPECT_EQ(app.SelectionTypeName(), "Range");

  box.Select();
  EXPECT_EQ(app.SelectionTypeName(), "OptionButton");
  EXPECT_TRUE(app.Selection().IsNothing());
  EXPECT_EQ(app.ActiveCell().Address(), "$B$2");
  ASSERT_TRUE(xl::SelectShape(sheet, "矩形 1"));
  EXPECT_EQ(app.SelectionTypeName(), "Rectangle");
  EXPECT_FALSE(xl::SelectShape(sheet, "矩形 2"));
  sheet.Range("B2:C3").Select();
  EXPECT_EQ(app.Selection().Address(), "$B$2:$C$3");
  // A deleted box leaves the cells selected.
  box.Select();
  box.Delete();
  EXPECT_EQ(app.SelectionTypeName(), "Range");
  // Only the active sheet's objects can be selected.
  xl::Worksheet& second = wb->AddWorksheet();
  sheet.Activate();
  EXPECT_THROW(xl::CheckBoxes(second).Add(0, 0, 20, 10).Select(), xl::HostError);
}

// What a box wrote into its linked cell is told from what the cell holds: the box's own TRUE or
// FALSE, or an option's number while it is on; a person's text, a formula or another state's value
// is none of the box's.
TEST_F(FormControlsTest, ALinkedCellHoldsTheBoxsValueOnlyAsTheBoxWroteIt) {
  xl::Worksheet& sheet = Sheet();
  const struct {
    const char* name;
    bool option;
    int state;
    std::function<void(xl::Range)> fill;
    bool holds;
  } cases[] = {
      {"ticked, TRUE", false, xl::xlOn, [](xl::Range c) { c.SetValue(vb::Variant(true)); }, true},
      {"unticked, FALSE", false, xl::xlOff, [](xl::Range c) { c.SetValue(vb::Variant(false)); }, true},
      {"unticked, TRUE", false, xl::xlOff, [](xl::Range c) { c.SetValue(vb::Variant(true)); }, false},
      {"never ticked, a name", false, xl::xlOff, [](xl::Range c) { c.SetValue(vb::Variant("张三")); }, false},
      {"ticked, a formula", false, xl::xlOn, [](xl::Range c) { c.SetFormula(vb::Variant("=1=1")); }, false},
      {"ticked, empty", false, xl::xlOn, [](xl::Range) {}, false},
      {"chosen option, its number", true, xl::xlOn, [](xl::Range c) { c.SetValue(vb::Variant(2.0)); }, true},
      {"option not chosen, a number", true, xl::xlOff, [](xl::Range c) { c.SetValue(vb::Variant(2.0)); }, false},
      {"chosen option, a text", true, xl::xlOn, [](xl::Range c) { c.SetValue(vb::Variant("第二")); }, false},
  };
  for (const auto& c : cases) {
    sheet.Cells().Clear();
    sheet.Shapes().clear();
    const xl::FormControlObject box = (c.option ? xl::OptionButtons(sheet) : xl::CheckBoxes(sheet)).Add(0, 0, 20, 10);
    box.SetLinkedCell("$B$2");
    box.Data().value = c.state;
    c.fill(sheet.Range("B2"));
    EXPECT_EQ(box.LinkedCellHoldsItsValue(), c.holds) << c.name;
  }
  const xl::FormControlObject unlinked = xl::CheckBoxes(sheet).Add(0, 0, 20, 10);
  EXPECT_FALSE(unlinked.LinkedCellHoldsItsValue());
}

// A group box's picture is a frame around the options it gathers, its caption on the frame's top
// edge: no box or button of its own, and the cells inside show through.
TEST_F(FormControlsTest, AGroupBoxIsDrawnAsAFrameWithItsCaption) {
  xl::Worksheet& sheet = Sheet();
  auto group = std::make_shared<xl::FormControl>(xl::FormControl::Kind::GroupBox);
  xl::PlaceShape(sheet, *group, 0, 0, 90, 60);
  group->caption = "性别";
  sheet.Shapes().push_back(group);
  xl::CopyPicture(app, *group);
  const xl::ClipboardPicture* held = xl::ClipboardPictureOf(app);
  ASSERT_NE(held, nullptr);
  // The test reads the picture with the library itself, which wants it set up first in this process.
  Magick::InitializeMagick(nullptr);
  Magick::Image image;
  image.read(Magick::Blob(held->bytes.data(), held->bytes.size()));
  const long w = static_cast<long>(image.columns()), h = static_cast<long>(image.rows());
  // A pixel's darkness; what is left transparent shows the cells, white.
  auto shade = [&](long x, long y) {
    const Magick::ColorRGB c(image.pixelColor(x, y));
    return c.alpha() > 0.5 ? 1.0 : c.red();
  };
  auto darkest = [&](long x1, long y1, long x2, long y2) {
    double least = 1;
    for (long y = y1; y <= y2; ++y)
      for (long x = x1; x <= x2; ++x) least = std::min(least, shade(x, y));
    return least;
  };
  EXPECT_LT(darkest(0, h / 2, 2, h / 2), 0.8) << "the frame's left edge";
  EXPECT_LT(darkest(w / 2, h - 3, w / 2, h - 1), 0.8) << "the frame's bottom edge";
  EXPECT_LT(darkest(8, 0, w / 2, 16), 0.5) << "the caption";
  EXPECT_GT(darkest(4, 20, w - 5, h - 5), 0.95) << "nothing inside";
}

// A box linked to a table's header cell writes its value as any write does: the header holds it as
// a text, the column takes it as its name and the formulas naming the column follow.
TEST_F(FormControlsTest, ABoxWritingIntoATableHeaderRenamesTheColumnAndItsReferences) {
  xl::Worksheet& sheet = Sheet();
  xl::ListObjectData table;
  table.name = "表1";
  table.range = xl::Area{1, 1, 3, 2};
  const char* heads[] = {"名称", "数量"};
  for (long c = 1; c <= 2; ++c) {
    sheet.Cells(1, c).SetValue(vb::Variant(heads[c - 1]));
    table.columns.push_back({c, heads[c - 1], ""});
  }
  sheet.ListObjectList().push_back(table);
  sheet.Range("B2").SetValue(vb::Variant(3.0));
  sheet.Range("B3").SetValue(vb::Variant(4.0));
  sheet.Range("D1").SetFormula(vb::Variant("=SUM(表1[数量])"));
  const xl::FormControlObject box = xl::CheckBoxes(sheet).Add(0, 0, 20, 10);
  box.SetLinkedCell("$B$1");
  box.SetValue(xl::xlOn);
  EXPECT_EQ(sheet.Range("B1").Value(), vb::Variant("TRUE"));
  EXPECT_EQ(sheet.ListObjectList().front().columns[1].name, "TRUE");
  EXPECT_EQ(sheet.Range("D1").Formula().AsString(), "=SUM(表1[TRUE])");
  app.Calculate();
  EXPECT_EQ(sheet.Range("D1").Value(), vb::Variant(7.0));
}

}  // namespace

namespace {

// A box laid over a cell by the cell's own Left and Top lies in that cell, whatever the widths and
// heights before it (widened, narrowed, hidden).
TEST_F(FormControlsTest, ABoxAddedOverACellLiesInThatCellWhateverTheSizesBeforeIt) {
  struct Case {
    const char* name;
    void (*shape)(xl::Worksheet&);
  } cases[] = {
      {"standard", [](xl::Worksheet&) {}},
      {"widened column", [](xl::Worksheet& s) { s.Columns("C").SetColumnWidth(24.31); }},
      {"narrowed and widened",
       [](xl::Worksheet& s) {
         s.Columns("B").SetColumnWidth(3.3);
         s.Columns("F:G").SetColumnWidth(11.71);
         s.Rows(2).SetRowHeight(27.6);
       }},
      {"hidden column and row",
       [](xl::Worksheet& s) {
         s.Columns("D").SetColumnWidth(7.29);
         s.Columns("J").SetHidden(true);
         s.Rows(4).SetHidden(true);
         s.Rows(5).SetRowHeight(9.6);
       }},
  };
  for (const Case& c : cases) {
    xl::Worksheet& sheet = wb->AddWorksheet();
    c.shape(sheet);
    for (const char* address : {"K3", "K6", "K8", "A1", "XFD1048576"}) {
      const xl::Range cell = sheet.Range(address);
      const xl::FormControlObject box =
          xl::CheckBoxes(sheet).Add(cell.Left(), cell.Top(), std::max(cell.Width() - 8, 1.0), cell.Height());
      EXPECT_EQ(box.TopLeftCell().Address(false, false), address) << c.name;
      const xl::CellPoint point = xl::CellAtPoint(sheet, cell.Left() + cell.Width() / 2, cell.Top());
      EXPECT_EQ(sheet.Cells(point.row, point.col).Address(false, false), address) << c.name;
    }
    // A hidden column or row holds no point: the point on its edge is the next one's.
    if (sheet.Columns("J").Hidden()) {
      const xl::CellPoint point = xl::CellAtPoint(sheet, sheet.Range("J1").Left(), sheet.Range("A4").Top());
      EXPECT_EQ(sheet.Cells(point.row, point.col).Address(false, false), "K5");
    }
  }
}

}  // namespace
