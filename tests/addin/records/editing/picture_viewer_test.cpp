// The picture viewer on real picture files: turning through the list, zoom, quarter turns written
// as real rotated copies, dragging, full screen, and what it says about missing or broken files.
#include <Magick++.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "addin/records/editing/image_file.h"
#include "addin/records/editing/picture_viewer.h"
#include "platform/forms/desktop.h"
#include "tests/addin/records/record_files_fixture.h"
#include "tests/support/link_swapper.h"

namespace {

using qor::Frm_size_picture;

class PictureViewerTest : public qortest::RecordFilesTest {
 protected:
  // Shows the viewer over the sheet of key 垫片 with that file list.
  Frm_size_picture& Open(const std::string& list) {
    SetFiles("垫片", list);
    OpenOnly({"垫片"});
    Frm_size_picture& viewer = forms::DefaultInstance<Frm_size_picture>();
    viewer.Show();
    return viewer;
  }
  void Do(const std::string& actions) {
    std::string error;
    EXPECT_TRUE(driver.QueueFormActions("Frm_size_picture", actions, &error)) << actions << ": " << error;
  }
  static long Px(long twips) { return twips / forms::TwipsPerPixelX(); }
  // The shown picture's size in pixels, "WxH".
  static std::string Shown(const Frm_size_picture& v) {
    return std::to_string(Px(v.Picture4.Width())) + "x" + std::to_string(Px(v.Picture4.Height()));
  }
  std::vector<std::string> FolderNames() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(qor::RecordPictureFolder()))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(PictureViewerTest, PreviousAndNextWrapAroundTheList) {
  MakePicture("a.jpg", 40, 20);
  MakePicture("b.png", 30, 10);
  MakePicture("c.jpg", 10, 30);
  Frm_size_picture& v = Open("a.jpg;b.png;c.jpg");
  ASSERT_TRUE(v.Visible());
  EXPECT_EQ(v.Lab_now.Caption(), "0");
  EXPECT_EQ(Shown(v), "40x20");
  EXPECT_TRUE(v.Topmost());
  EXPECT_EQ(v.Left(), forms::ScreenWidthTwips() - v.Width() - 100);
  EXPECT_EQ(v.Top(), 100);
  struct Step {
    const char* action;
    const char* index;
    const char* shown;
  };
  for (const Step& s : {Step{"click picture_ml(0)", "2", "10x30"}, Step{"click picture_ml(1)", "0", "40x20"},
                        Step{"click picture_ml(1)", "1", "30x10"}, Step{"dblclick Picture4", "2", "10x30"},
                        Step{"click picture_ml(1)", "0", "40x20"}}) {
    Do(s.action);
    EXPECT_EQ(v.Lab_now.Caption(), s.index) << s.action;
    EXPECT_EQ(Shown(v), s.shown) << s.action;
    EXPECT_EQ(v.Picture2.Picture(), v.Picture4.Picture());
  }
}

TEST_F(PictureViewerTest, OnePictureIsReloadedUnzoomedAndUnturned) {
  MakePicture("门头.JPG", 40, 20);
  Frm_size_picture& v = Open("门头.JPG");
  Do("click picture_ml(3); click picture_ml(6)");
  EXPECT_EQ(v.Label1.Caption(), "90");
  for (const char* action : {"click picture_ml(1)", "click picture_ml(0)", "dblclick Picture4"}) {
    Do("click picture_ml(3); click picture_ml(6)");
    Do(action);
    EXPECT_EQ(v.Lab_now.Caption(), "0") << action;
    EXPECT_EQ(v.Label1.Caption(), "0") << action;
    EXPECT_EQ(v.Label2.Caption(), "1") << action;
    EXPECT_EQ(Shown(v), "40x20") << action;
  }
}

TEST_F(PictureViewerTest, TurningShowsARotatedCopyAndLeavesTheFolderAsItWas) {
  MakePicture("门头.JPG", 40, 20);
  MakePicture("b.png", 30, 10);
  // A file of the user's that bears the name of the first rotated copy.
  WriteFile("门头_90.jpg", "the user's own file");
  const std::vector<std::string> before = FolderNames();
  Frm_size_picture& v = Open("门头.JPG;b.png");
  Do("click picture_ml(3); click picture_ml(6)");
  EXPECT_EQ(v.Label1.Caption(), "90");
  EXPECT_EQ(v.Label2.Caption(), "1");
  EXPECT_EQ(Shown(v), "20x40");
  EXPECT_EQ(Px(v.Picture2.Width()), 40);  // the reference box keeps the unrotated picture
  EXPECT_EQ(FolderNames(), before);
  std::ifstream in(InFolder("门头_90.jpg"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the user's own file");
  EXPECT_EQ(qor::ReadPictureSize(InFolder("门头.JPG")), (qor::PixelSize{40, 20}));
  // Angles accumulate from the listed file; the PNG turns as well.
  struct Step {
    const char* action;
    const char* angle;
    const char* shown;
  };
  for (const Step& s : {Step{"click picture_ml(6)", "180", "40x20"}, Step{"click picture_ml(8)", "0", "40x20"},
                        Step{"click picture_ml(7)", "270", "20x40"}, Step{"click picture_ml(1)", "0", "30x10"},
                        Step{"click picture_ml(7)", "270", "10x30"}, Step{"click picture_ml(8)", "90", "10x30"}}) {
    Do(s.action);
    EXPECT_EQ(v.Label1.Caption(), s.angle) << s.action;
    EXPECT_EQ(Shown(v), s.shown) << s.action;
  }
  EXPECT_EQ(FolderNames(), before);
}

// Links a colleague left in the shared picture folder, one named as the old part file of the first
// turned copy was, one (to nothing) named as the second turned copy: no turn writes through either,
// and both stay as they were.
TEST_F(PictureViewerTest, TurningNeverWritesThroughALinkLeftInTheFolder) {
  MakePicture("门头.JPG", 40, 20);
  const std::filesystem::path mine = std::filesystem::path(InFolder("")).parent_path().parent_path() / "mine.txt",
                              nowhere = mine.parent_path() / "nowhere.jpg";
  std::ofstream(mine) << "a person's own file";
  std::filesystem::create_symlink(mine, InFolder(".part-门头_90.jpg"));
  std::filesystem::create_symlink(nowhere, InFolder("门头_180.jpg"));
  const std::vector<std::string> before = FolderNames();
  Frm_size_picture& v = Open("门头.JPG");
  Do("click picture_ml(6); click picture_ml(6)");
  EXPECT_EQ(v.Label1.Caption(), "180");
  EXPECT_EQ(Shown(v), "40x20");
  std::ifstream in(mine);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a person's own file");
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(nowhere)));
  EXPECT_TRUE(std::filesystem::is_symlink(InFolder("门头_180.jpg")));
  EXPECT_EQ(FolderNames(), before);
}

// A colleague sharing the picture folder swaps every file made in it for a link to a person's file the
// moment it appears: the turned copy is written through the handle it was made with, in a folder of
// its own, so the person's file keeps its bytes and the turned picture still shows.
TEST_F(PictureViewerTest, TurningWritesItsCopyThroughNoFileSwappedInTheFolder) {
  MakePicture("门头.JPG", 1600, 1200);
  const std::filesystem::path mine = std::filesystem::path(InFolder("")).parent_path().parent_path() / "mine.txt";
  std::ofstream(mine) << "a person's own file";
  const std::vector<std::string> before = FolderNames();
  Frm_size_picture& v = Open("门头.JPG");
  {
    const qortest::LinkSwapper colleague(InFolder(""), mine);
    ASSERT_TRUE(colleague.Watching());
    Do("click picture_ml(6)");
  }
  EXPECT_EQ(v.Label1.Caption(), "90");
  EXPECT_EQ(Shown(v), "1200x1600");
  std::ifstream in(mine);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a person's own file");
  EXPECT_EQ(FolderNames(), before);
}

TEST_F(PictureViewerTest, TurningAFileThatIsGoneOnlyCountsTheAngle) {
  MakePicture("a.jpg", 40, 20);
  Frm_size_picture& v = Open("a.jpg");
  std::filesystem::remove(InFolder("a.jpg"));
  Do("click picture_ml(6)");
  EXPECT_EQ(v.Label1.Caption(), "90");
  EXPECT_EQ(Shown(v), "40x20");
  Do("click picture_ml(1)");
  EXPECT_TRUE(v.Picture4.Picture().empty());
  EXPECT_TRUE(v.Visible());
}

TEST_F(PictureViewerTest, ZoomStopsAtFiveTimesAndZoomOutAtTwoThousandTwips) {
  MakePicture("a.jpg", 200, 150);  // 3000 x 2250 twips
  Frm_size_picture& v = Open("a.jpg");
  // Below the natural size zoom in enlarges without counting.
  Do("click picture_ml(4)");
  EXPECT_EQ(v.Picture4.Width(), 2500);
  EXPECT_EQ(v.Label2.Caption(), "1");
  Do("click picture_ml(3)");
  EXPECT_EQ(v.Picture4.Width(), 3000);
  EXPECT_EQ(v.Label2.Caption(), "1");
  for (int i = 0; i < 9; ++i) Do("click picture_ml(3)");
  EXPECT_NEAR(vb::Val(v.Label2.Caption()), 5.16, 0.01);
  EXPECT_TRUE(v.Painted());
  const long width = v.Picture4.Width();
  Do("click picture_ml(3)");
  EXPECT_EQ(v.Picture4.Width(), width);  // only painted again
  Do("click picture_ml(4)");
  EXPECT_EQ(v.Picture4.Width(), static_cast<long>(width / 1.2));
  EXPECT_NEAR(vb::Val(v.Label2.Caption()), 4.3, 0.01);
  // Out until a side is below 2000 twips; then the box stays as it is.
  for (int i = 0; i < 20; ++i) Do("click picture_ml(4)");
  EXPECT_LT(v.Picture4.Height(), 2000);
  EXPECT_GE(v.Picture4.Height(), static_cast<long>(2000 / 1.2));
}

TEST_F(PictureViewerTest, DraggingAndTheBackgroundAndFullScreen) {
  MakePicture("a.jpg", 40, 20);
  Frm_size_picture& v = Open("a.jpg");
  Do("drag Picture4");
  Do("click picture_ml(3)");
  EXPECT_TRUE(v.Painted());
  Do("click Picture1");
  EXPECT_EQ(v.Picture4.Left(), 0);
  EXPECT_EQ(v.Picture4.Top(), 0);
  Do("click picture_ml(10)");
  EXPECT_EQ(v.picture_ml[10].Caption(), "退出全屏");
  EXPECT_EQ(v.WindowState(), 2);
  EXPECT_FALSE(v.Painted());
  EXPECT_EQ(v.Picture1.Width(), v.ScaleWidth());  // the background covers the client area
  EXPECT_FALSE(v.Picture2.Visible());
  Do("click picture_ml(10)");
  EXPECT_EQ(v.picture_ml[10].Caption(), "全屏显示");
  EXPECT_EQ(v.WindowState(), 0);
}

TEST_F(PictureViewerTest, MissingAndBrokenFilesAndRefusals) {
  // A first file that is gone: the window opens without a picture.
  Frm_size_picture& v = Open("不在.jpg;也不在.png");
  EXPECT_TRUE(v.Visible());
  EXPECT_TRUE(v.Picture4.Picture().empty());
  EXPECT_TRUE(TimedTexts().empty());
  v.Unload();
  // A first file that is no picture: the window closes with its notice.
  WriteFile("坏.jpg", "not a picture");
  Open("坏.jpg");
  EXPECT_FALSE(v.Loaded());
  ASSERT_EQ(driver.TimedBoxes().size(), 1u);
  EXPECT_EQ(driver.TimedBoxes()[0].text, "图片设置不正确或图片不存在");
  EXPECT_EQ(driver.TimedBoxes()[0].title, "Morvel工具箱");
  EXPECT_EQ(driver.TimedBoxes()[0].milliseconds, 2000);
  // Loading refusals leave the window open and empty.
  struct Case {
    std::vector<std::string> sheets;
    vb::Variant list;
    std::string text;
  };
  const std::vector<Case> cases = {
      {{"垫片"}, "", "【垫片】没有设置文件"},
      {{"垫片"}, vb::Variant::Null(), "【垫片】没有设置文件"},
      {{"别的表"}, "a.jpg", "【别的表】不支持图片浏览功能"},
      {{"轴"}, "a.jpg", "轴没有设置文件"},
  };
  for (const Case& c : cases) {
    SetFiles("垫片", c.list);
    OpenOnly(c.sheets);
    const std::size_t shown = driver.TimedBoxes().size();
    v.Show();
    EXPECT_TRUE(v.Visible()) << c.text;
    ASSERT_EQ(driver.TimedBoxes().size(), shown + 1) << c.text;
    EXPECT_EQ(driver.TimedBoxes().back().text, c.text);
    EXPECT_EQ(driver.TimedBoxes().back().title, "提示");
    v.Unload();
  }
}

TEST(RotatedPictureTest, EveryFormatTurnsByQuarterTurnsInItsOwnFormat) {
  Magick::InitializeMagick(nullptr);
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "qor_rotated_pictures";
  std::filesystem::create_directories(dir);
  for (const char* ext : {"jpg", "png", "gif", "bmp"}) {
    const std::string source = (dir / (std::string("p.") + ext)).string();
    Magick::Image(Magick::Geometry(40, 20), Magick::Color("blue")).write(source);
    Magick::Image original(source);
    for (int degrees : {0, 90, 180, 270}) {
      const std::string bytes = qor::RotatedPicture(source, degrees);
      ASSERT_FALSE(bytes.empty()) << ext << degrees;
      Magick::Image turned(Magick::Blob(bytes.data(), bytes.size()));
      EXPECT_EQ(turned.magick(), original.magick()) << ext;
      const bool quarter = degrees % 180 != 0;
      EXPECT_EQ(turned.columns(), quarter ? 20u : 40u) << ext << degrees;
      EXPECT_EQ(turned.rows(), quarter ? 40u : 20u) << ext << degrees;
    }
  }
  // A source that is no picture, or no file, turns into nothing.
  std::ofstream((dir / "x.jpg").string()) << "text";
  EXPECT_TRUE(qor::RotatedPicture((dir / "x.jpg").string(), 90).empty());
  EXPECT_TRUE(qor::RotatedPicture((dir / "gone.jpg").string(), 90).empty());
  std::filesystem::remove_all(dir);
}

TEST(PictureViewerRulesTest, RotatedCopyNames) {
  EXPECT_EQ(qor::RotatedCopyName("门头.JPG", 90), "门头_90.jpg");
  EXPECT_EQ(qor::RotatedCopyName("a.b.Png", 270), "a.b_270.png");
  EXPECT_EQ(qor::RotatedCopyName("无扩展名", 180), "无扩展名_180");
}

}  // namespace
