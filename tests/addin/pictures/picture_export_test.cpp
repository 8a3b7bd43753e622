// The two picture exports: a range through a chart of its size (both hosts' ways, the refusals, the
// overwrite question, a failing export), and the sheet's shapes saved one file each.
#include <gtest/gtest.h>

#include <Magick++.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>

#include "addin/frame/addin_state.h"
#include "addin/pictures/frm_celltopicture.h"
#include "addin/pictures/frm_picturetopicture.h"
#include "platform/system/machine.h"
#include "platform/vb/color.h"
#include "platform/xl/model/chart_object.h"
#include "platform/xl/model/range_format.h"
#include "platform/xl/model/workbook.h"
#include "tests/addin/pictures/picture_files.h"
#include "tests/addin/tools/tool_on_sheet.h"
#include "tests/support/file_bytes.h"

namespace {

namespace fs = std::filesystem;

// Runs two export forms from their fields to the files on disk: one writes a cell range as a
// picture, the other writes each checked shape to a file of its own. Tests set the fields, fire
// the command, then judge the files, the boxes shown and the state of the host. Decoding a file
// gives its real encoding and pixel size whatever its extension says, and expected sizes in points
// are converted to pixels first. Answers and folder picks must be queued before the command that
// asks for them. The host name lives in global state, so the range fixture clears it when a test
// ends.
struct Decoded {
  std::string format;
  long width = 0, height = 0;
};
Decoded Decode(const fs::path& file) {
  Magick::Image image;
  image.read(file.string());
  return {image.magick(), static_cast<long>(image.columns()), static_cast<long>(image.rows())};
}
// Points are 1/72 inch and the pictures have 96 pixels to the inch, hence 4/3. A width of 120
// points gives 160 pixels, and 100 points give 133.33, rounded to 133.
long Pixels(double points) { return std::lround(points * 4.0 / 3.0); }

class RangeToPictureTest : public qortest::ToolOnSheetTest {
 protected:
  RangeToPictureTest() {
    Magick::InitializeMagick(nullptr);  // the pictures are read back with it; the host writes them without
    desktop = sys::SpecialFolder("Desktop");
    for (long r = 2; r <= 6; ++r) sheet->Cells(r, 2).SetValue(vb::Variant("row " + std::to_string(r)));
  }
  // The state outlives the test, so a host name left in it would choose the export way for later
  // tests. The form is unloaded here while the base fixture's host still exists.
  ~RangeToPictureTest() override {
    dialog.Unload();
    qor::State().HostName.clear();
  }
  // Loads the form only when it is closed, so a format or folder that a test has already set
  // survives until the export.
  void Export(const std::string& reference) {
    if (!dialog.Loaded()) dialog.Load();
    dialog.Text3.Text = reference;
    dialog.Command1.Value = true;
  }
  // Returns the messages since the start of the test, not just those of the last export, so
  // comparing the whole list also proves that earlier exports were silent.
  std::vector<std::string> Prompts() {
    std::vector<std::string> texts;
    for (const auto& box : driver.MessageBoxes()) texts.push_back(box.request.prompt);
    return texts;
  }

  fs::path desktop;
  qor::Frm_CelltoPicture dialog;
};

TEST_F(RangeToPictureTest, TheDefaultsNameTheSelectionAndTheDesktop) {
  // Must come before Load, which reads the selection into the reference field.
  sheet->Range("B2:D6").Select();
  dialog.Load();
  EXPECT_EQ(dialog.Text3.Text(), "Sheet1!$B$2:$D$6");
  EXPECT_EQ(dialog.Text1.Text(), desktop.string());
  EXPECT_EQ(dialog.Combo1.Text(), "JPG");
  EXPECT_EQ(dialog.Combo1.ListCount(), 4);
  EXPECT_EQ(dialog.Text2.Text(), "MyPic");
}

TEST_F(RangeToPictureTest, BothHostsWriteTheRangeAtItsSizeAndLeaveTheWorkbooksAsTheyWere) {
  const xl::Range range = sheet->Range("B2:D6");
  for (const char* hostName : {"Excel", "WPS"}) {
    qor::State().HostName = hostName;
    // Removing the last round's file keeps the overwrite question away and makes the existence
    // check speak for this host alone.
    fs::remove(desktop / "MyPic.JPG");
    xl::Workbook* before = host.ActiveWorkbook();
    Export("Sheet1!$B$2:$D$6");
    ASSERT_TRUE(fs::exists(desktop / "MyPic.JPG")) << hostName;
    const Decoded file = Decode(desktop / "MyPic.JPG");
    EXPECT_EQ(file.format, "JPEG");
    EXPECT_EQ(file.width, Pixels(range.Width())) << hostName;
    EXPECT_EQ(file.height, Pixels(range.Height())) << hostName;
    // One workbook, the same one active and no shapes left on the sheet mean that whatever the
    // export used to draw the range was taken away again.
    EXPECT_EQ(host.Workbooks().Count(), 1) << hostName;
    EXPECT_EQ(host.ActiveWorkbook(), before);
    EXPECT_TRUE(sheet->Shapes().empty()) << hostName;
    EXPECT_TRUE(host.ScreenUpdating());
    EXPECT_TRUE(Prompts().empty()) << hostName;
  }
}

// The picture shows the range's cells: the top-left cell's fill at its top left, the unfilled cell
// at the bottom right white, in either host.
TEST_F(RangeToPictureTest, ThePictureShowsTheTopLeftFillInEitherHost) {
  sheet->Range("C2").Interior().SetColor(vb::RGB(0, 0, 255));
  for (const char* hostName : {"Excel", "WPS"}) {
    qor::State().HostName = hostName;
    fs::remove(desktop / "MyPic.JPG");
    Export("Sheet1!$C$2:$D$3");
    ASSERT_TRUE(fs::exists(desktop / "MyPic.JPG")) << hostName;
    Magick::Image image;
    image.read((desktop / "MyPic.JPG").string());
    // Sampled a few pixels in from the corner to stay off the edge. JPEG is lossy, so the
    // channels, which run from 0 to 1, are held to limits instead of exact values.
    const Magick::ColorRGB topLeft = image.pixelColor(3, 3);
    EXPECT_LT(topLeft.red(), 0.25) << hostName;
    EXPECT_LT(topLeft.green(), 0.25) << hostName;
    EXPECT_GT(topLeft.blue(), 0.75) << hostName;
    const Magick::ColorRGB bottomRight = image.pixelColor(image.columns() - 4, image.rows() - 4);
    EXPECT_GT(bottomRight.red(), 0.9) << hostName;
    EXPECT_GT(bottomRight.blue(), 0.9) << hostName;
  }
}

TEST_F(RangeToPictureTest, EachFormatIsWrittenInItsOwnEncoding) {
  // Index 0 is JPG, the default that the other tests export. The index has to be set between Load
  // and Export, because Export leaves a loaded form alone.
  const struct {
    int index;
    const char* file;
    const char* format;
  } cases[] = {{1, "MyPic.GIF", "GIF"}, {2, "MyPic.PNG", "PNG"}, {3, "MyPic.BMP", "BMP"}};
  for (const auto& c : cases) {
    dialog.Load();
    dialog.Combo1.ListIndex = c.index;
    Export("Sheet1!$B$2");
    ASSERT_TRUE(fs::exists(desktop / c.file)) << c.file;
    // ImageMagick also has format names such as BMP3 for versions of the bitmap format, so just
    // the first three letters are compared.
    EXPECT_EQ(Decode(desktop / c.file).format.substr(0, 3), c.format);
  }
}

TEST_F(RangeToPictureTest, RefusesWhatItCannotExport) {
  // Rows and columns each have a limit of 100. CV is column 3 × 26 + 22 = 100, so A1:CV100 passes,
  // while CW is 101 and is refused. A1:A101 has a mere 101 cells and is refused too, so the limit
  // applies to each side and not to the number of cells.
  const struct {
    std::string reference, message;
  } cases[] = {
      {"Sheet1!$A$1:$CV$100", ""},  // 100 × 100 passes
      {"Sheet1!$A$1:$A$101", "选择区域太大！"},
      {"Sheet1!$A$1:$CW$1", "选择区域太大！"},
      {"Sheet1!$A$1,$C$3", "只能选择一个区域！"},
      {"", "选中单元格区域，才可使用导出选区为图片功能"},
      {"Gone!$A$1", "选中单元格区域，才可使用导出选区为图片功能"},
  };
  for (const auto& c : cases) {
    fs::remove(desktop / "MyPic.JPG");
    // Boxes add up over the cases, so each case is judged by the growth: none for the accepted
    // range, exactly one for a refusal.
    const std::size_t shown = driver.MessageBoxes().size();
    Export(c.reference);
    if (c.message.empty()) {
      EXPECT_TRUE(fs::exists(desktop / "MyPic.JPG")) << c.reference;
      EXPECT_EQ(driver.MessageBoxes().size(), shown);
      continue;
    }
    ASSERT_EQ(driver.MessageBoxes().size(), shown + 1) << c.reference;
    EXPECT_EQ(driver.MessageBoxes().back().request.prompt, c.message);
    EXPECT_FALSE(fs::exists(desktop / "MyPic.JPG")) << c.reference;
    EXPECT_TRUE(dialog.Loaded()) << c.reference;
  }
}

TEST_F(RangeToPictureTest, AnExistingFileIsReplacedOnlyOnYes) {
  // The test puts a file on the desktop before any export has run, so the folder has to exist
  // first.
  fs::create_directories(desktop);
  for (int answer : {forms::vbNo, forms::vbCancel, forms::vbYes}) {
    // Opening the stream truncates the file, so each round starts from the content "old" and a
    // change can only come from that round's export.
    std::ofstream(desktop / "MyPic.JPG") << "old";
    driver.QueueAnswer(answer);
    Export("Sheet1!$B$2:$C$3");
    const bool replaced = qortest::FileBytes(desktop / "MyPic.JPG") != "old";
    EXPECT_EQ(replaced, answer == forms::vbYes) << answer;
    // After No or Cancel the form stays on screen, so the person can choose another name.
    if (answer != forms::vbYes) EXPECT_TRUE(dialog.Visible());
  }
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt,
            (desktop / "MyPic.JPG").string() + "\r\n\r\n这个文件已经存在是否覆盖?");
  EXPECT_EQ(driver.MessageBoxes()[0].request.buttons, forms::vbYesNoCancel + forms::vbQuestion);
}

// A folder that cannot be written is a failed write, named with the file, never a missing encoder.
TEST_F(RangeToPictureTest, AFailingExportNamesTheFileAndRestoresTheHost) {
  for (const char* hostName : {"Excel", "WPS"}) {
    qor::State().HostName = hostName;
    dialog.Load();
    // A missing folder makes the write fail whatever rights the tests run with, which a read-only
    // folder would not do for root.
    dialog.Text1.Text = (machine.Root() / "no such folder").string();
    Export("Sheet1!$B$2:$C$3");
    ASSERT_FALSE(driver.MessageBoxes().empty()) << hostName;
    EXPECT_EQ(driver.MessageBoxes().back().request.prompt,
              "不能导出图片。无法写入文件：" + (machine.Root() / "no such folder" / "MyPic.JPG").string());
    // The failure comes after the export has begun, so this checks that the cleanup also runs on
    // the error path.
    EXPECT_EQ(host.Workbooks().Count(), 1) << hostName;
    EXPECT_TRUE(sheet->Shapes().empty()) << hostName;
    EXPECT_TRUE(host.ScreenUpdating());
  }
}

// The Excel way pastes into a copy of the helper add-in's template chart: the add-in's workbook is
// open afterwards, uncounted, its chart where it was; without the add-in the run says why and
// leaves the host as it was.
TEST_F(RangeToPictureTest, TheExcelWayCopiesTheHelperChartAndFailsPlainlyWithoutIt) {
  qor::State().HostName = "Excel";
  Export("Sheet1!$B$2:$C$3");
  ASSERT_TRUE(fs::exists(desktop / "MyPic.JPG"));
  xl::Workbook* helper = host.Workbooks().Find("Zedud.xlam");
  ASSERT_NE(helper, nullptr);
  // The helper workbook was just found by name, yet the count stays at 1, so code that counts or
  // walks the workbooks does not meet it.
  EXPECT_EQ(host.Workbooks().Count(), 1);
  const xl::ChartObject* template_ = xl::ChartObjectAt(helper->WorksheetNamed("Sheet1"), 1);
  ASSERT_NE(template_, nullptr);
  // No picture in the template and still a single shape on its sheet: the paste went into a copy,
  // and the copy was removed afterwards.
  EXPECT_TRUE(template_->pictures.empty());
  EXPECT_EQ(helper->WorksheetNamed("Sheet1").Shapes().size(), 1u);

  // The helper has to be closed before its files go, or the next export would find it still open
  // and succeed. Passing false closes it without saving.
  helper->Close(false);
  fs::remove(machine.Program() / "Zedud.xlam");
  // The add-in file can lie in the program folder and in the host's library folder, so both copies
  // are removed to leave none to open.
  fs::remove(host.AddIns().LibraryFolder() / "Zedud.xlam");
  fs::remove(desktop / "MyPic.JPG");
  Export("Sheet1!$B$2:$C$3");
  EXPECT_FALSE(fs::exists(desktop / "MyPic.JPG"));
  // The list covers both runs, so it also shows that the first export raised no message.
  EXPECT_EQ(Prompts(), std::vector<std::string>{"不能导出图片。下标越界"});
  EXPECT_EQ(host.Workbooks().Count(), 1);
  EXPECT_EQ(host.ActiveWorkbook(), sheet->Parent());
  EXPECT_TRUE(host.ScreenUpdating());
}

TEST_F(RangeToPictureTest, PickingSeveralAreasKeepsTheReferenceAfterTheNotice) {
  dialog.Load();
  driver.QueueInput("B2,D4");
  dialog.Command3.Value = true;
  EXPECT_EQ(dialog.Text3.Text(), "Sheet1!$B$2,$D$4");
  ASSERT_EQ(driver.TimedBoxes().size(), 1u);
  EXPECT_EQ(driver.TimedBoxes()[0].milliseconds, 3000);
  // No input is queued this time, so the range question counts as cancelled. The notice is shown
  // and the earlier reference is left in the field.
  dialog.Command3.Value = true;  // cancelled
  EXPECT_EQ(Prompts(), std::vector<std::string>{"请选择单元格区域后再选择"});
  EXPECT_EQ(dialog.Text3.Text(), "Sheet1!$B$2,$D$4");
}

class ShapesToPicturesTest : public qortest::ToolOnSheetTest {
 protected:
  // Puts a picture, a chart, a group and a plain shape on the sheet in this order. The order
  // matters, because the form lists them so and one test reaches the group as Shapes()[2].
  ShapesToPicturesTest() {
    folder = machine.Root() / "out";
    fs::create_directories(folder);
    qortest::DrawPicture(machine.Root() / "p.png", 30, 20);
    xl::AddPicture(*sheet, (machine.Root() / "p.png").string(), 0, -1, 10, 10, -1, -1);  // 图片 1
    xl::AddChartObject(*sheet, 50, 50, 120, 90);                                          // 图表 1
    auto group = std::make_shared<xl::GroupShape>();
    group->name = "组合 3";
    group->left = 200, group->top = 10, group->width = 60, group->height = 40;
    auto member = std::make_shared<xl::Shape>();
    member->name = "矩形 1";
    // Members are placed in sheet coordinates, not relative to the group: 210 and 15 lie inside
    // the group's box, which starts at 200 and 10.
    member->left = 210, member->top = 15, member->width = 20, member->height = 20;
    group->members.push_back(member);
    sheet->Shapes().push_back(group);
    auto drawn = std::make_shared<xl::Shape>();
    drawn->name = "矩形 4";
    drawn->width = drawn->height = 30;
    sheet->Shapes().push_back(drawn);
  }
  ~ShapesToPicturesTest() override { dialog.Unload(); }

  // Checks whatever the list shows at that moment, so a kind filter set beforehand narrows what is
  // saved. The format text also becomes the file's extension in the same capitals, as in 图表 1.PNG.
  void SaveAll(const char* format) {
    dialog.Load();
    driver.QueuePick({folder.string()});
    dialog.Text1.Click.Raise();
    dialog.Combo2.Text = format;
    for (int i = 0; i < dialog.List1.ListCount(); ++i) dialog.List1.SetSelected(i, true);
    dialog.Command1.Value = true;
  }

  fs::path folder;
  qor::Frm_PicturetoPicture dialog;
};

TEST_F(ShapesToPicturesTest, TheKindFilterListsChartsPicturesAndGroups) {
  dialog.Load();
  // Kind 0 lists all shapes, 1 charts, 2 pictures and 3 groups. 矩形 4 fits none of the last three
  // and so appears under 0 alone.
  const struct {
    int kind;
    std::vector<std::string> names;
  } cases[] = {
      {0, {"图片 1", "图表 1", "组合 3", "矩形 4"}},
      {1, {"图表 1"}},
      {2, {"图片 1"}},
      {3, {"组合 3"}},
  };
  for (const auto& c : cases) {
    dialog.Combo1.ListIndex = c.kind;
    EXPECT_EQ(dialog.List1.Items(), c.names) << c.kind;
  }
  EXPECT_EQ(dialog.Text1.Text(), sys::SpecialFolder("Desktop").string() + "/");
  EXPECT_EQ(dialog.Combo2.Text(), "JPG");
  // 全选 checks every item, 全不选 none.
  dialog.Combo1.ListIndex = 0;
  // One button does both jobs, and its caption names what the next click will do.
  dialog.Command3.Value = true;
  EXPECT_EQ(dialog.List1.SelCount(), 4);
  EXPECT_EQ(dialog.Command3.Caption(), "全不选");
  dialog.Command3.Value = true;
  EXPECT_EQ(dialog.List1.SelCount(), 0);
  EXPECT_EQ(dialog.Command3.Caption(), "全选");
}

TEST_F(ShapesToPicturesTest, TheFirstShapeIsCheckedAndPreviewedWithoutAFileNamedAfterIt) {
  dialog.Load();
  EXPECT_TRUE(dialog.List1.Selected(0));
  EXPECT_FALSE(dialog.Image1.Picture().empty());
  EXPECT_NE(fs::path(dialog.Image1.Picture()).filename().string().find("preview"), std::string::npos);
  EXPECT_FALSE(fs::exists(sys::ProgramFolder() / "图片 1.jpg"));
  // The path is copied before Unload so that the file can still be looked up once the form is
  // gone.
  const std::string preview = dialog.Image1.Picture();
  dialog.Unload();
  EXPECT_FALSE(fs::exists(preview));
}

TEST_F(ShapesToPicturesTest, EveryCheckedShapeIsSavedInTheChosenFormat) {
  SaveAll("PNG");
  for (const char* name : {"图片 1", "图表 1", "组合 3", "矩形 4"}) {
    const std::string bytes = qortest::FileBytes(folder / (std::string(name) + ".PNG"));
    // The eight bytes are the PNG signature, so the content is checked and not just the extension.
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << name;
  }
  EXPECT_EQ(Decode(folder / "图表 1.PNG").width, Pixels(120));
  ASSERT_FALSE(driver.TimedBoxes().empty());
  EXPECT_EQ(driver.TimedBoxes().back(), (forms::TimedBoxRequest{"共导出4张照片", "导出提示", 0, 2500}));

  // The PNG files are still in the folder, but the BMP names differ from them, so no overwrite
  // question comes up and no answer is queued.
  SaveAll("BMP");
  EXPECT_EQ(Decode(folder / "组合 3.BMP").format, "BMP");
}

// Files of the names the save takes (a person's file, a link to one elsewhere) are named in one
// question: No (the default) keeps them and saves the other shapes; Yes replaces them, the link by a
// file of its own, never writing through it.
TEST_F(ShapesToPicturesTest, FilesOfTheSameNamesAreReplacedOnlyWhenThePersonSaysSo) {
  const fs::path own = folder / "图片 1.PNG", link = folder / "组合 3.PNG", elsewhere = machine.Root() / "mine.PNG";
  for (const int answer : {forms::vbNo, forms::vbYes}) {
    SCOPED_TRACE(answer);
    // Removes the link itself and not the file it points to. Creating a symlink fails where the
    // name is already taken, and after the first round it is.
    fs::remove(link);
    std::ofstream(own) << "own";
    std::ofstream(elsewhere) << "elsewhere";
    fs::create_symlink(elsewhere, link);
    driver.QueueAnswer(answer);
    const std::size_t asked = driver.MessageBoxes().size();
    SaveAll("PNG");
    ASSERT_EQ(driver.MessageBoxes().size(), asked + 1);
    const std::string question = driver.MessageBoxes().back().request.prompt;
    // The first save finds the two; the second the files the first wrote besides.
    if (answer == forms::vbNo)
      EXPECT_EQ(question, "输出路径中已有以下同名文件：\r图片 1.PNG\r组合 3.PNG\r\r是否覆盖这些文件？\r"
                          "选“否”跳过这些图形，原文件保留。");
    EXPECT_NE(question.find("\r组合 3.PNG\r"), std::string::npos) << question;
    EXPECT_EQ(driver.MessageBoxes().back().request.buttons,
              forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2);
    // Must hold for both answers. Writing through the link would change this file, which lies
    // outside the chosen folder.
    EXPECT_EQ(qortest::FileBytes(elsewhere), "elsewhere");
    EXPECT_EQ(qortest::FileBytes(folder / "图表 1.PNG").substr(1, 3), "PNG");
    // Compares two conditions: the person's file keeps its bytes exactly when the answer was No,
    // and the link below follows the same rule.
    EXPECT_EQ(qortest::FileBytes(own) == "own", answer == forms::vbNo);
    EXPECT_EQ(fs::is_symlink(link), answer == forms::vbNo);
    if (answer == forms::vbYes) EXPECT_EQ(qortest::FileBytes(link).substr(1, 3), "PNG");
  }
}

TEST_F(ShapesToPicturesTest, ANameThatIsNoFileNameStopsTheSaveWithNothingOutside) {
  for (const char* bad : {"../escape", "c:x", "..", "a\\b"}) {
    // An emptied folder keeps files of the previous name from passing the checks or raising the
    // overwrite question.
    fs::remove_all(folder);
    fs::create_directories(folder);
    sheet->Shapes()[2]->name = bad;  // after 图片 1 and 图表 1
    SaveAll("PNG");
    EXPECT_TRUE(fs::exists(folder / "图片 1.PNG")) << bad;
    EXPECT_TRUE(fs::exists(folder / "图表 1.PNG")) << bad;
    // The list is saved in order and stops at the bad name: the two shapes before the group are
    // written, and the one after it is not.
    EXPECT_FALSE(fs::exists(folder / "矩形 4.PNG")) << bad;
    EXPECT_FALSE(fs::exists(machine.Root() / "escape.PNG")) << bad;
    EXPECT_EQ(driver.TimedBoxes().back().text, "导出照片错误，该选择项不能导出") << bad;
    // Closing the form lets the next round's Load list the shapes again under the new name.
    dialog.Unload();
  }
}

// A workbook written by another program, with a chart and a group of one rectangle in its drawing.
constexpr const char* kChartAndGroupMaker = R"PY(
import sys, zipfile, shutil
from openpyxl import Workbook
from openpyxl.chart import BarChart, Reference
wb = Workbook(); ws = wb.active
for i in range(1, 5): ws.append([i, i * 2])
chart = BarChart(); chart.add_data(Reference(ws, min_col=2, min_row=1, max_row=4))
ws.add_chart(chart, "D2")
src = sys.argv[1] + ".tmp"; wb.save(src)
group = ('<oneCellAnchor><from><col>1</col><colOff>0</colOff><row>9</row><rowOff>0</rowOff></from>'
 '<ext cx="1270000" cy="635000"/><grpSp xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><nvGrpSpPr><cNvPr id="9" name="组合 9"/><cNvGrpSpPr/></nvGrpSpPr>'
 '<grpSpPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="1270000" cy="635000"/><a:chOff x="0" y="0"/><a:chExt cx="1270000" cy="635000"/></a:xfrm></grpSpPr>'
 '<sp><nvSpPr><cNvPr id="10" name="矩形 10"/><cNvSpPr/></nvSpPr><spPr><a:xfrm><a:off x="635000" y="0"/><a:ext cx="635000" cy="635000"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></spPr></sp>'
 '</grpSp><clientData/></oneCellAnchor>')
zin = zipfile.ZipFile(src); zout = zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED)
for item in zin.infolist():
    data = zin.read(item.filename)
    if item.filename == "xl/drawings/drawing1.xml":
        text = data.decode()
        data = text.replace('</wsDr>', group + '</wsDr>').encode()
    zout.writestr(item, data)
zout.close()
)PY";

TEST_F(ShapesToPicturesTest, ChartsAndGroupsOfAFileAreListedByKindAndSaved) {
  const fs::path maker = machine.Root() / "make.py", book = machine.Root() / "shapes.xlsx";
  // The stream is a temporary that closes at the end of this statement, so the script is complete
  // on disk before Python reads it.
  std::ofstream(maker) << kChartAndGroupMaker;
  ASSERT_EQ(std::system(("/usr/bin/python3 " + maker.string() + " " + book.string()).c_str()), 0);
  xl::Worksheet& opened = host.Workbooks().Open(book).WorksheetAt(1);
  ASSERT_EQ(opened.Shapes().size(), 2u);
  const auto* group = dynamic_cast<const xl::GroupShape*>(opened.Shapes()[1].get());
  ASSERT_NE(group, nullptr);
  // The drawing gives sizes in EMU, 12,700 to the point, so 1270000 is 100 points. Its rows count
  // from zero, so row 9 in the file is row 10 here.
  EXPECT_DOUBLE_EQ(group->width, 100);
  EXPECT_DOUBLE_EQ(group->top, xl::RowTopPoints(opened, 10));
  ASSERT_EQ(group->members.size(), 1u);
  // The child units equal the group's own size, so nothing is scaled: the offset of 635000 is 50
  // points, added to the group's left edge.
  EXPECT_DOUBLE_EQ(group->members[0]->left, group->left + 50);
  EXPECT_DOUBLE_EQ(group->members[0]->width, 50);

  dialog.Load();
  const struct {
    int kind;
    std::vector<std::string> names;
  } cases[] = {{0, {"Chart 1", "组合 9"}}, {1, {"Chart 1"}}, {2, {}}, {3, {"组合 9"}}};
  for (const auto& c : cases) {
    dialog.Combo1.ListIndex = c.kind;
    EXPECT_EQ(dialog.List1.Items(), c.names) << c.kind;
  }
  // The last case left the groups filter on. Without going back to kind 0, the chart could be
  // missing from the list that SaveAll checks.
  dialog.Combo1.ListIndex = 0;
  SaveAll("PNG");
  EXPECT_EQ(Decode(folder / "Chart 1.PNG").width, Pixels(opened.Shapes()[0]->width));
  EXPECT_EQ(Decode(folder / "组合 9.PNG").width, Pixels(100));
  EXPECT_EQ(driver.TimedBoxes().back().text, "共导出2张照片");
}

TEST_F(ShapesToPicturesTest, ACancelledFolderPickKeepsTheFolder) {
  dialog.Load();
  const std::string before = dialog.Text1.Text();
  // A cancelled picker gives no path, and the field must then keep its folder instead of being
  // emptied.
  driver.QueuePickCancel();
  dialog.Text1.Click.Raise();
  EXPECT_EQ(dialog.Text1.Text(), before);
}

}  // namespace
