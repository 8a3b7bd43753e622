// The picture import dialog: gathering files from folder trees with the format filter, matching
// them to names, pruning and ordering the list, and placing the pictures into cells.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "addin/pictures/frm_picture_insert.h"
#include "addin/pictures/picture_list.h"
#include "addin/pictures/picture_placement.h"
#include "platform/xl/model/picture.h"
#include "tests/addin/pictures/picture_files.h"
#include "tests/addin/tools/tool_on_sheet.h"

namespace {

namespace fs = std::filesystem;

// Each test starts with a new "pics" folder, a freshly loaded dialog and an empty list. The
// helpers act as the user does: they queue the answer on the driver, then fire the control that
// asks for it.
class PictureImportTest : public qortest::ToolOnSheetTest {
 protected:
  PictureImportTest() {
    folder = machine.Root() / "pics";
    fs::create_directories(folder);
    dialog.Load();
  }

  // The trailing slash matters: Listed cuts exactly this many characters from an entry's folder,
  // so ".../pics/x/" leaves "x/" and a file in the top folder leaves only its name.
  std::string Folder() const { return folder.string() + "/"; }
  // The list as "name" entries, and with their folders relative to the picture folder.
  std::vector<std::string> Listed() const {
    std::vector<std::string> out;
    // Every entry must lie under the picture folder, since substr throws if an entry's folder is
    // shorter than the prefix.
    for (const auto& e : dialog.Entries()) out.push_back(e.folder.substr(Folder().size()) + e.fileName);
    return out;
  }
  void AddFolder(const fs::path& dir) {
    // The pick is queued before the click because the click handler asks for the folder while it
    // runs.
    driver.QueuePick({dir.string()});
    dialog.file[1].Click.Raise();
  }
  void PickNames(const std::string& reference) {
    driver.QueueInput(reference);
    dialog.Text3.Click.Raise();
  }
  // Queues the target range, then presses the import button by setting its Value. In match mode
  // the names must have been picked before this.
  void Import(const std::string& target) {
    driver.QueueInput(target);
    dialog.Command2.Value = true;
  }
  // The pointers refer to shapes the sheet owns, in the order of its Shapes, so they dangle once
  // those shapes are cleared. Call this again after each import.
  std::vector<const xl::Picture*> Pictures() const {
    std::vector<const xl::Picture*> out;
    for (const auto& s : sheet->Shapes())
      if (auto p = dynamic_cast<const xl::Picture*>(s.get())) out.push_back(p);
    return out;
  }
  // Holds every timed notice since the test began, oldest first, which is why later checks look at
  // back().
  std::vector<std::string> TimedTexts() const {
    std::vector<std::string> out;
    for (const auto& t : driver.TimedBoxes()) out.push_back(t.text);
    return out;
  }

  fs::path folder;
  qor::Frm_Picture_Insert dialog;
};

TEST_F(PictureImportTest, FolderTreeIsListedFilesFirstWithTheFormatFilter) {
  for (const char* name : {"b.png", "a.jpg", "Photo.JPG", "x.jpeg", "t.tiff", "x/x1.gif", "x/z/z1.bmp", "y/y1.PNG", "y/t.tif"})
    qortest::DrawPicture(folder / name);
  // Written by hand because DrawPicture takes the format from the extension, and its substr(1)
  // would throw on a name that has none.
  std::ofstream(folder / "noext") << "x";
  // A readable JPEG with a listed extension, so only its leading dot can keep it out of the list.
  qortest::DrawPicture(folder / ".hidden.jpg");
  // A link back to the top folder must not make the walk go round for ever.
  fs::create_directory_symlink(folder, folder / "x" / "z" / "loop");
  // Within a folder the order ignores case: byte order would put Photo.JPG before a.jpg. A
  // folder's own files come before its subfolders, and t.tiff appears under no filter although
  // y/t.tif does.
  const struct {
    int filter;
    std::vector<std::string> listed;
  } cases[] = {
      {0, {"a.jpg", "b.png", "Photo.JPG", "x.jpeg", "x/x1.gif", "x/z/z1.bmp", "y/t.tif", "y/y1.PNG"}},
      {2, {"a.jpg", "Photo.JPG"}},
      {3, {"x.jpeg"}},
      {4, {"y/t.tif"}},
  };
  for (const auto& c : cases) {
    // Reloading empties the list, so each case counts only its own files and can check that the
    // import button starts disabled.
    dialog.Unload();
    dialog.Load();
    dialog.Combo2.ListIndex = c.filter;
    EXPECT_FALSE(dialog.Command2.Enabled());
    AddFolder(folder);
    EXPECT_EQ(Listed(), c.listed) << c.filter;
    EXPECT_TRUE(dialog.Command2.Enabled());
  }
  // The same folder again lists every file twice; a cancelled picker changes nothing.
  AddFolder(folder);
  // The last case left filter 4 set, under which the tree yields only y/t.tif, so adding the
  // folder again gives two entries.
  EXPECT_EQ(Listed().size(), 2u);
  driver.QueuePickCancel();
  dialog.file[1].Click.Raise();
  EXPECT_EQ(Listed().size(), 2u);
}

TEST_F(PictureImportTest, MatchNamesKeepTheFirstFileOfEachNameExactly) {
  for (const char* name : {"a.jpg", "a.png", "Photo.JPG", "c.gif", "d.jpg"}) qortest::DrawPicture(folder / name);
  sheet->Range("A2").SetValue(std::string("a"));
  // Differs from Photo.JPG only in case, so the file must be dropped: names are compared exactly.
  sheet->Range("A3").SetValue(std::string("photo"));
  sheet->Range("B2").SetValue(std::string("c"));
  dialog.Check1.Value = forms::vbChecked;
  EXPECT_TRUE(dialog.Text3.Visible());
  EXPECT_FALSE(dialog.Combo2.Enabled());
  AddFolder(folder);
  PickNames("Sheet1!A2:B3");
  EXPECT_EQ(dialog.Text3.Text(), "Sheet1!$A$2:$B$3");
  // The range is read column by column: A2, A3, then B2. The empty B3 adds no name.
  EXPECT_EQ(dialog.MatchNames(), (std::vector<std::string>{"a", "photo", "c"}));
  // a.png goes because a.jpg comes before it under the same name, and d.jpg because no cell names
  // it.
  EXPECT_EQ(Listed(), (std::vector<std::string>{"a.jpg", "c.gif"}));
  // Files added after the pick are filtered at once.
  AddFolder(folder);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"a.jpg", "c.gif"}));

  // A pick of two areas: the notice, the field and names emptied, the list untouched.
  PickNames("Sheet1!A2,Sheet1!B2");
  EXPECT_EQ(TimedTexts().back(), "该功能不支持对多区域进行操作");
  EXPECT_EQ(driver.TimedBoxes().back().style, 16);
  EXPECT_EQ(dialog.Text3.Text(), "");
  EXPECT_TRUE(dialog.MatchNames().empty());
  // Emptying the names does not filter again, otherwise the two entries would be lost here.
  EXPECT_EQ(Listed().size(), 2u);

  // A pick that drops every entry disables 导入.
  sheet->Range("C1").SetValue(std::string("zz"));
  PickNames("Sheet1!C1");
  EXPECT_TRUE(Listed().empty());
  EXPECT_FALSE(dialog.Command2.Enabled());
}

TEST_F(PictureImportTest, DeleteAndMoveKeepFoldersWithTheirNamesAndGiveTheirNotices) {
  // Five refusals are provoked in turn: deleting and moving on an empty list, moving with nothing
  // selected, moving the first row up and moving the last row down. The notices are compared in
  // that order.
  dialog.Command4[1].Value = true;
  dialog.Command5[0].Value = true;
  for (const char* name : {"a.jpg", "b.jpg", "sub/c.jpg"}) qortest::DrawPicture(folder / name);
  AddFolder(folder);
  dialog.Command5[1].Value = true;
  dialog.List1.ListIndex = 0;
  dialog.Command5[0].Value = true;
  dialog.List1.ListIndex = 2;
  dialog.Command5[1].Value = true;
  EXPECT_EQ(TimedTexts(), (std::vector<std::string>{"没有记录可删除", "没有录入数据", "请选中待移动数据", "已经是第一行了",
                                                    "已经是最后一行了"}));
  EXPECT_EQ(driver.TimedBoxes()[0].milliseconds, 800);
  EXPECT_EQ(driver.TimedBoxes()[1].milliseconds, 1500);
  dialog.Command5[0].Value = true;  // sub/c.jpg up
  EXPECT_EQ(Listed(), (std::vector<std::string>{"a.jpg", "sub/c.jpg", "b.jpg"}));
  // The selection follows the moved entry from row 2 to row 1, so the delete below hits sub/c.jpg
  // without selecting it again.
  EXPECT_EQ(dialog.List1.ListIndex(), 1);
  // Each delete asks for confirmation and uses up one queued answer. No leaves all three entries
  // in place.
  driver.QueueAnswer(forms::vbNo);
  dialog.Command4[1].Value = true;
  EXPECT_EQ(Listed().size(), 3u);
  driver.QueueAnswer(forms::vbYes);
  dialog.Command4[1].Value = true;
  EXPECT_EQ(Listed(), (std::vector<std::string>{"a.jpg", "b.jpg"}));
  EXPECT_EQ(dialog.List1.ListIndex(), 0);
  // No row is selected here: the loop relies on each delete leaving a selection behind, until the
  // list is empty and the import button goes off.
  for (int i = 0; i < 2; ++i) {
    driver.QueueAnswer(forms::vbYes);
    dialog.Command4[1].Value = true;
  }
  EXPECT_FALSE(dialog.Command2.Enabled());
}

TEST_F(PictureImportTest, OnePictureStretchesOverTheTargetOrKeepsItsRatioCentred) {
  qortest::DrawPicture(folder / "wide.png", 80, 40);
  AddFolder(folder);
  Import("C3:E4");
  const xl::Range area = sheet->Range("C3:E4");
  ASSERT_EQ(Pictures().size(), 1u);
  // The temporary vector ends with this statement, but the picture belongs to the sheet, so the
  // reference stays good through the second import.
  const xl::Picture& stretched = *Pictures()[0];
  EXPECT_TRUE(stretched.linked);
  EXPECT_FALSE(stretched.lockAspectRatio);
  EXPECT_DOUBLE_EQ(stretched.left, area.Left());
  EXPECT_DOUBLE_EQ(stretched.top, area.Top());
  EXPECT_DOUBLE_EQ(stretched.width, area.Width());
  EXPECT_DOUBLE_EQ(stretched.height, area.Height());

  // Keep the ratio: 200 × 100 points and a square picture: 98 × 98, 51 right, 1 down.
  qortest::DrawPicture(folder / "sq" / "square.png", 400, 400);
  // Reloading drops wide.png from the list but not from the sheet, so the square picture becomes
  // Pictures()[1].
  dialog.Unload();
  dialog.Load();
  AddFolder(folder / "sq");
  dialog.Check2.Value = forms::vbChecked;
  sheet->Range("H1").SetRowHeight(100);
  double width = 0;
  // Column width is set in characters but the case needs points, so the width grows by 0.01
  // characters until it reaches 200 points. It may end slightly above, hence the 0.5 tolerance
  // below and the use of the measured width.
  for (double chars = 1; width < 200; chars += 0.01) {
    sheet->Range("H1").SetColumnWidth(chars);
    width = sheet->Range("H1").Width();
  }
  Import("H1");
  const xl::Picture& kept = *Pictures()[1];
  const xl::Range cell = sheet->Range("H1");
  const double w = cell.Width(), h = cell.Height();
  // A picture that keeps its ratio is embedded, while the stretched one above was linked to its
  // file.
  EXPECT_FALSE(kept.linked);
  EXPECT_NEAR(kept.width, std::min(w, h) * 0.98, 1e-9);
  EXPECT_NEAR(kept.height, 98, 1e-9);
  EXPECT_NEAR(kept.left - cell.Left(), (w - kept.width) / 2, 1e-9);
  EXPECT_NEAR(kept.top - cell.Top(), 1, 1e-9);
  EXPECT_NEAR(w, 200, 0.5);
}

TEST_F(PictureImportTest, ManyPicturesFillCellsInTheChosenOrder) {
  for (const char* name : {"1.png", "2.png", "3.png", "4.png", "5.png"}) qortest::DrawPicture(folder / name);
  // Order 0 fills along the rows and order 1 down the columns. Three pictures in four cells leave
  // B2 empty, and five pictures for one cell place only the first.
  const struct {
    int order;
    int entries;
    std::string target;
    std::vector<std::string> cells;  // where picture 1, 2, … went
  } cases[] = {
      {0, 3, "A1:B2", {"A1", "B1", "A2"}},
      {1, 3, "A1:B2", {"A1", "A2", "B1"}},
      {0, 5, "D4", {"D4"}},
  };
  for (const auto& c : cases) {
    sheet->Shapes().clear();
    dialog.Unload();
    dialog.Load();
    AddFolder(folder);
    // Trims from the end so that the entries left are 1.png up to the wanted count. The source
    // path check below depends on that numbering.
    while (dialog.List1.ListCount() > c.entries) {
      dialog.List1.ListIndex = dialog.List1.ListCount() - 1;
      driver.QueueAnswer(forms::vbYes);
      dialog.Command4[1].Value = true;
    }
    dialog.Combo1.ListIndex = c.order;
    Import(c.target);
    std::vector<std::string> cells;
    for (const xl::Picture* p : Pictures()) {
      cells.push_back(sheet->Cells(p->topLeftRow, p->topLeftColumn).Address(false, false));
      EXPECT_EQ(p->sourcePath, Folder() + std::to_string(cells.size()) + ".png");
    }
    EXPECT_EQ(cells, c.cells) << c.target << " " << c.order;
  }
}

TEST_F(PictureImportTest, MergedCellsGiveTheirAreaToEachPicture) {
  qortest::DrawPicture(folder / "1.png");
  qortest::DrawPicture(folder / "2.png");
  sheet->Range("B2:C3").Merge();
  AddFolder(folder);
  // Both target cells lie in the merged area B2:C3, so each picture takes the size of the whole
  // area. The second still starts at C2 and therefore reaches past the area's right edge.
  Import("B2:C2");
  ASSERT_EQ(Pictures().size(), 2u);
  const xl::Range merged = sheet->Range("B2:C3");
  for (const xl::Picture* p : Pictures()) {
    EXPECT_DOUBLE_EQ(p->width, merged.Width());
    EXPECT_DOUBLE_EQ(p->height, merged.Height());
  }
  EXPECT_DOUBLE_EQ(Pictures()[1]->left, sheet->Range("C2").Left());
}

TEST_F(PictureImportTest, MatchedRunPlacesEachPictureBesideItsNameAndATifToo) {
  for (const char* name : {"123.jpg", "b.tif", "c.gif"}) qortest::DrawPicture(folder / name);
  sheet->Range("A2").SetValue(123.0);
  sheet->Range("A3").SetValue(std::string("C"));
  sheet->Range("A4").SetValue(std::string("b"));
  sheet->Range("A5").SetValue(std::string("123"));
  dialog.Check1.Value = forms::vbChecked;
  AddFolder(folder);
  PickNames("Sheet1!A2:A5");
  Import("B2:B3");
  std::vector<std::string> placed;
  for (const xl::Picture* p : Pictures())
    placed.push_back(sheet->Cells(p->topLeftRow, p->topLeftColumn).Address(false, false) + " " +
                     fs::path(p->sourcePath).filename().string() + " " + p->extension);
  // Rows count from the target's first cell: the third name, A4, lands in B4, even beyond the two
  // picked cells. The number 123 matches as text and its file serves twice, "C" does not match
  // c.gif, and the TIFF is stored as PNG.
  EXPECT_EQ(placed, (std::vector<std::string>{"B2 123.jpg jpeg", "B4 b.tif png", "B5 123.jpg jpeg"}));
  // Match mode switched off and on again forgets the names: nothing is placed.
  dialog.Check1.Value = forms::vbUnchecked;
  dialog.Check1.Value = forms::vbChecked;
  Import("D2");
  EXPECT_EQ(Pictures().size(), 3u);
}

// A target picked in another workbook whose sheet bears the same name takes the pictures; the
// active workbook's sheet of that name stays without.
TEST_F(PictureImportTest, AMatchedTargetInAnotherWorkbookTakesThePictures) {
  qortest::DrawPicture(folder / "b.png");
  sheet->Range("A2").SetValue(std::string("b"));
  xl::Workbook& other = host.Workbooks().Add();
  // Brings the first workbook back to the front, so that "Sheet1!A2", which names no workbook,
  // means the sheet holding "b".
  sheet->Activate();
  dialog.Check1.Value = forms::vbChecked;
  AddFolder(folder);
  PickNames("Sheet1!A2");
  Import("[" + other.Name() + "]Sheet1!C5");
  EXPECT_TRUE(Pictures().empty());
  const xl::Worksheet& target = other.WorksheetAt(1);
  ASSERT_EQ(target.Shapes().size(), 1u);
  EXPECT_EQ(target.Shapes().front()->topLeftRow, 5);
}

TEST_F(PictureImportTest, RefusalsAndAMissingFileArePassedOverAndNamed) {
  for (const char* name : {"1.png", "2.png", "3.png"}) qortest::DrawPicture(folder / name);
  AddFolder(folder);
  Import("A1,C1");
  EXPECT_EQ(TimedTexts().back(), "该功能不支持对多区域进行操作");
  dialog.Check1.Value = forms::vbChecked;
  Import("A1");
  // Match mode is on but no names were picked, so the run is refused before anything is placed.
  EXPECT_EQ(TimedTexts().back(), "请选择导入匹配区域");
  dialog.Check1.Value = forms::vbUnchecked;
  dialog.Command2.Value = true;  // a cancelled pick: nothing
  EXPECT_TRUE(Pictures().empty());
  // A file gone since it was listed leaves its cell empty; the pictures after it are placed.
  fs::remove(folder / "2.png");
  Import("A1:A3");
  ASSERT_EQ(Pictures().size(), 2u);
  EXPECT_EQ(Pictures()[0]->topLeftRow, 1);
  // 3.png keeps the cell of its place in the list, A3, instead of moving up into the gap.
  EXPECT_EQ(Pictures()[1]->topLeftRow, 3);
  EXPECT_TRUE(host.ScreenUpdating());
  EXPECT_EQ(dialog.List1.ListCount(), 3);
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt, "以下图片文件无法读取，未导入：\n" + Folder() + "2.png");
}

// Over ten files that cannot be read, the first ten are named and the rest counted.
TEST(PictureNotPlacedTest, TheFirstTenAreNamedAndTheRestCounted) {
  qor::pictures::NotPlaced files;
  for (int i = 1; i <= 12; ++i) files.push_back(std::to_string(i) + ".png");
  // The closing count is the total of 12, not the 2 files left unnamed. With exactly ten files,
  // checked below, that tail is absent.
  EXPECT_EQ(qor::pictures::NotPlacedText("头：", files),
            "头：\n1.png\n2.png\n3.png\n4.png\n5.png\n6.png\n7.png\n8.png\n9.png\n10.png\n……等共12个文件");
  files.resize(10);
  EXPECT_EQ(qor::pictures::NotPlacedText("头：", files).find("……"), std::string::npos);
}

// A sheet protected with its objects locked takes no picture: the run stops there with the host's
// reason, and the dialog is shown again with its list.
TEST_F(PictureImportTest, ASheetProtectedWithItsObjectsTakesNoPicture) {
  for (const char* name : {"1.png", "2.png"}) qortest::DrawPicture(folder / name);
  AddFolder(folder);
  sheet->Protect();
  // Two pictures are due but only one message appears, because the first refusal ends the run.
  Import("A1:A2");
  EXPECT_TRUE(Pictures().empty());
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt, "导入图片中止：单元格或图表受保护");
  EXPECT_TRUE(host.ScreenUpdating());
  EXPECT_EQ(dialog.List1.ListCount(), 2);
  // Objects left unlocked, or a protection for the user interface only, take it.
  for (const xl::ProtectOptions options : {xl::ProtectOptions{.drawingObjects = false},
                                           xl::ProtectOptions{.userInterfaceOnly = true}}) {
    sheet->Unprotect();
    sheet->Protect("", options);
    // Counted anew in each pass, as the picture from the pass before stays on the sheet. The list
    // still holds two files, but the single cell A1 takes one.
    const std::size_t before = Pictures().size();
    Import("A1");
    EXPECT_EQ(Pictures().size(), before + 1);
  }
}

TEST(PictureListTest, NamesTypesAndMatching) {
  using qor::pictures::PictureListEntry;
  EXPECT_EQ(qor::pictures::PictureTypeOf("Photo.JPG"), 2);
  // The type is 0, as for a name without an extension, which fits t.tiff being left out of the
  // folder listing.
  EXPECT_EQ(qor::pictures::PictureTypeOf("a.tiff"), 0);
  EXPECT_EQ(qor::pictures::PictureTypeOf("noext"), 0);
  EXPECT_EQ(qor::pictures::NameWithoutExtension("a.b.jpg"), "a.b");
  const std::vector<PictureListEntry> list = {{"a.jpg", "/x/"}, {"a.png", "/y/"}, {"B.gif", "/x/"}};
  // Both a.jpg and a.png fit, and the first index wins. The calls below give -1 for a name outside
  // the picked names, for no picked names at all and for an empty name.
  EXPECT_EQ(qor::pictures::FindByName(list, {"a"}, "a"), 0);
  EXPECT_EQ(qor::pictures::FindByName(list, {"a"}, "b"), -1);
  EXPECT_EQ(qor::pictures::FindByName(list, {}, "a"), -1);
  EXPECT_EQ(qor::pictures::FindByName(list, {"a"}, ""), -1);
}

}  // namespace
