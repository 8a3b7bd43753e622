// The PDF viewer loads only a document that lies in the picture folder, and shows its first page
// while it is open.
#include <filesystem>

#include "addin/records/editing/pdf_viewer.h"
#include "platform/forms/picture.h"
#include "tests/addin/records/record_files_fixture.h"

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

TEST_F(PdfViewerTest, TheFirstPageIsShownWhileTheViewerIsOpen) {
  WriteFile("plan.pdf", qortest::kMinimalPdf);
  auto& viewer = forms::DefaultInstance<qor::Frm_size_pdf>();
  OpenOnly({"垫片"});
  SetFiles("垫片", "plan.pdf");
  viewer.Show(forms::vbModeless);
  // The page of 200 points square, at 96 pixels an inch.
  const std::string page = viewer.AcroPDF1.Picture();
  ASSERT_FALSE(page.empty());
  const forms::StdPicture picture = forms::LoadPicture(page);
  EXPECT_EQ(picture.Width, 267);
  EXPECT_EQ(picture.Height, 267);
  // Its picture goes with the window.
  viewer.Unload();
  EXPECT_FALSE(std::filesystem::exists(page));
  EXPECT_TRUE(viewer.AcroPDF1.Picture().empty());
}

}  // namespace
