// The PDF viewer loads only a document that lies in the picture folder, and shows it while it is
// open: each page whole in the window, the later pages by the page keys.
#include <filesystem>

#include "addin/records/editing/pdf_viewer.h"
#include "platform/forms/desktop.h"
#include "platform/forms/picture.h"
#include "tests/addin/records/record_files_fixture.h"
#include "tests/support/png_pixels.h"

namespace {

class PdfViewerTest : public qortest::RecordFilesTest {};

TEST_F(PdfViewerTest, ANameThatLeavesThePictureFolderLoadsNothing) {
  // plan.pdf lies beside the picture folder, where "../plan.pdf" would reach it.
  const std::filesystem::path outside = std::filesystem::path(qor::RecordPictureFolder()).parent_path().parent_path();
  WriteFile("plan.pdf", qortest::kMinimalPdf);
  std::filesystem::copy_file(InFolder("plan.pdf"), outside / "plan.pdf",
                             std::filesystem::copy_options::overwrite_existing);
  auto& viewer = forms::DefaultInstance<qor::Frm_size_pdf>();
  OpenOnly({"垫片"});
  for (const char* name : {"../plan.pdf", "sub/plan.pdf", "sub\\plan.pdf"}) {
    SetFiles("垫片", name);
    viewer.Unload();
    viewer.Show(forms::vbModeless);
    EXPECT_TRUE(viewer.AcroPDF1.File().empty()) << name;
  }
  SetFiles("垫片", "plan.pdf");
  viewer.Unload();
  viewer.Show(forms::vbModeless);
  EXPECT_EQ(viewer.AcroPDF1.File(), InFolder("plan.pdf"));
}

// Two pages: a square one of 200 points, then one of 600 × 200 points laid across.
const char* kTwoPagePdf =
    "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
    "2 0 obj<</Type/Pages/Kids[3 0 R 4 0 R]/Count 2>>endobj\n"
    "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>>endobj\n"
    "4 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 600 200]>>endobj\n"
    "trailer<</Root 1 0 R>>\n%%EOF\n";

TEST_F(PdfViewerTest, EachPageIsShownWholeInTheWindowAndThePageKeysTurnThem) {
  WriteFile("plan.pdf", kTwoPagePdf);
  auto& viewer = forms::DefaultInstance<qor::Frm_size_pdf>();
  OpenOnly({"垫片"});
  SetFiles("垫片", "plan.pdf");
  viewer.Show(forms::vbModeless);
  const long viewWidth = viewer.AcroPDF1.Width() / forms::TwipsPerPixelX();
  const long viewHeight = viewer.AcroPDF1.Height() / forms::TwipsPerPixelY();
  auto shown = [&] { return forms::LoadPicture(viewer.AcroPDF1.Picture()); };
  // The square page as high as the view (the view is wider than high), nothing of it cut off.
  ASSERT_EQ(viewer.AcroPDF1.PageCount(), 2);
  const std::string first = viewer.AcroPDF1.Picture();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(shown().Height, viewHeight);
  EXPECT_EQ(shown().Width, viewHeight);
  // The page bar in the lower right corner says there are more pages: dark, with light text.
  {
    const qortest::Png png(first);
    ASSERT_TRUE(png.Ok());
    const long w = png.Width(), h = png.Height();
    EXPECT_GT(png.CountOf(0x404040, w - 40, h - 10, 40, 10), 40);
    EXPECT_GT(png.CountIn(w - 60, h - 12, 60, 12, [](unsigned p) { return (p & 0xFF) > 0xC0; }), 10);
    EXPECT_EQ(png.CountOf(0x404040, 0, 0, w, h / 2), 0);
  }
  // The keys: Page Down to the wide page, as wide as the view; past the last page it stays there.
  struct Turn {
    int key;
    int page;
  };
  for (const Turn turn : {Turn{34, 2}, Turn{40, 2}, Turn{33, 1}, Turn{35, 2}, Turn{36, 1}, Turn{39, 2}}) {
    int key = turn.key;
    viewer.AcroPDF1.KeyDown.Raise(key, 0);
    EXPECT_EQ(viewer.AcroPDF1.Page(), turn.page) << turn.key;
  }
  EXPECT_EQ(shown().Width, viewWidth);
  EXPECT_EQ(shown().Height, (viewWidth + 1) / 3);
  // A smaller window shows the page whole again.
  viewer.Move(viewer.Left(), viewer.Top(), 6000, 6000);
  EXPECT_LT(viewer.AcroPDF1.Width(), 6000);
  EXPECT_EQ(shown().Width, viewer.AcroPDF1.Width() / forms::TwipsPerPixelX());
  // The page's picture goes with the window.
  const std::string page = viewer.AcroPDF1.Picture();
  viewer.Unload();
  EXPECT_FALSE(std::filesystem::exists(page));
  EXPECT_FALSE(std::filesystem::exists(first));
  EXPECT_TRUE(viewer.AcroPDF1.Picture().empty());
}

}  // namespace
