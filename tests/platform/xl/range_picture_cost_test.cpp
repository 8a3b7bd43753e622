// A range's picture is drawn once: copied, it keeps the cells as they were when copied (a later
// change does not reach it), a chart exports it drawn straight into the file, and a picture larger
// than the memory the process may take is refused before anything is drawn.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <Magick++.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/xl/model/chart_object.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/range_format.h"
#include "platform/xl/model/worksheet.h"
#include "tests/platform/xl/model_fixture.h"
#include "tests/support/file_bytes.h"

namespace {

namespace fs = std::filesystem;

class RangePictureCostTest : public xltest::HostTest {};

std::string ColourAt(const fs::path& file, long x, long y) {
  Magick::InitializeMagick(nullptr);
  Magick::Image image;
  image.read(file.string());
  const Magick::ColorRGB at = image.pixelColor(x, y);
  return std::to_string(static_cast<int>(at.red() * 255 + 0.5)) + "," +
         std::to_string(static_cast<int>(at.green() * 255 + 0.5)) + "," +
         std::to_string(static_cast<int>(at.blue() * 255 + 0.5));
}

TEST_F(RangePictureCostTest, ACopiedRangeIsExportedAsItWasWhenCopiedInEveryFormat) {
  xl::Worksheet& sheet = Sheet();
  const xl::Range range = sheet.Range("A1:C4");
  range.Interior().SetColor(0x0000FF);
  xl::CopyPicture(range);
  range.Interior().SetColor(0xFF0000);  // after the copy: the picture does not change
  xl::ChartObject& chart = xl::AddChartObject(sheet, 0, 0, range.Width(), range.Height());
  xl::Picture& pasted = xl::PasteIntoChart(app, chart);
  pasted.left = pasted.top = -xl::kChartAreaInset;
  for (const char* filter : {"PNG", "BMP", "GIF"}) {
    const fs::path file = machine.Root() / (std::string("range.") + filter);
    xl::ExportChart(chart, file, filter);
    EXPECT_EQ(ColourAt(file, 20, 10), "255,0,0") << filter;
  }
  // Pasted on a sheet, the picture's bytes are those of the cells as they were.
  xl::CopyPicture(range);
  range.Interior().SetColor(0x00FF00);
  const xl::Picture& onSheet = xl::PastePicture(app, sheet);
  const fs::path bytes = machine.Root() / "bytes.png";
  std::ofstream(bytes, std::ios::binary) << onSheet.bytes.str();
  EXPECT_EQ(ColourAt(bytes, 20, 10), "0,0,255");
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QOR_UNDER_ASAN 1
#endif
#endif

// The process may take 200 MB more than it holds; a chart of 10,000 × 10,000 pixels (400 MB of
// pixels) is refused with its size named, and nothing is written.
TEST_F(RangePictureCostTest, APictureLargerThanTheMemoryLeftIsRefusedBeforeItIsDrawn) {
#ifdef QOR_UNDER_ASAN
  GTEST_SKIP() << "the sanitizer's reserved memory leaves no address-space limit to test";
#else
  xl::Worksheet& sheet = Sheet();
  xl::ChartObject& chart = xl::AddChartObject(sheet, 0, 0, 7500, 7500);
  long held = 0;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmSize:", 0) == 0) held = std::stol(line.substr(7)) * 1024;
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_AS, &before), 0);
  rlimit lowered = before;
  lowered.rlim_cur = static_cast<rlim_t>(held) + (rlim_t{200} << 20);
  ASSERT_EQ(::setrlimit(RLIMIT_AS, &lowered), 0);
  const fs::path folder = machine.Root() / "out";
  fs::create_directories(folder);
  const fs::path file = folder / "huge.png";
  std::string refusal;
  try {
    xl::ExportChart(chart, file, "PNG");
  } catch (const xl::PictureTooLarge& e) {
    refusal = e.what();
  } catch (const std::exception& e) {
    refusal = std::string("another failure: ") + e.what();
  }
  ASSERT_EQ(::setrlimit(RLIMIT_AS, &before), 0);
  EXPECT_EQ(refusal.rfind("图片太大（10000×10000像素，需要", 0), 0u) << refusal;
  EXPECT_NE(refusal.find("本机可用内存不足"), std::string::npos) << refusal;
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(fs::is_empty(folder)) << "a file left beside";
#endif
}

}  // namespace
