// The pixel size of picture files read from their headers: pictures drawn in each format, headers
// written byte by byte where the size lies outside 16 bits or the JPEG walk has work to do, and
// files that give no size.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "addin/pictures/image_file_size.h"
#include "tests/addin/pictures/picture_files.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;
using qor::pictures::GetImageFileSize;
using qor::pictures::ImageSize;
using Bytes = std::vector<unsigned char>;

class ImageFileSizeTest : public ::testing::Test {
 protected:
  fs::path Write(const std::string& name, const Bytes& bytes) {
    const fs::path file = machine.Root() / name;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
  }
  qortest::TempMachine machine;
};

// A JPEG segment: marker code, the length (counting its own two bytes) and the body.
void Segment(Bytes& jpeg, unsigned char code, std::size_t bodySize, unsigned char fill = 0) {
  const std::size_t length = bodySize + 2;
  jpeg.insert(jpeg.end(), {0xFF, code, static_cast<unsigned char>(length >> 8),
                           static_cast<unsigned char>(length & 0xFF)});
  jpeg.insert(jpeg.end(), bodySize, fill);
}

// A frame header of the given code: precision, height, width, one component.
void Frame(Bytes& jpeg, unsigned char code, int width, int height) {
  jpeg.insert(jpeg.end(), {0xFF, code, 0x00, 0x0B, 0x08, static_cast<unsigned char>(height >> 8),
                           static_cast<unsigned char>(height & 0xFF),
                           static_cast<unsigned char>(width >> 8),
                           static_cast<unsigned char>(width & 0xFF), 0x01, 0x01, 0x11, 0x00});
}

TEST_F(ImageFileSizeTest, PicturesOfEachFormatGiveTheirSize) {
  const struct {
    const char* name;
    int width, height;
  } cases[] = {{"a.png", 640, 480}, {"b.gif", 300, 200}, {"c.bmp", 1024, 768},
               {"d.jpg", 800, 600}, {"e.jpeg", 49, 1201}};
  for (const auto& c : cases) {
    const fs::path file = machine.Root() / c.name;
    qortest::DrawPicture(file, c.width, c.height);
    EXPECT_EQ(GetImageFileSize(file.string()), (ImageSize{c.width, c.height})) << c.name;
  }
}

TEST_F(ImageFileSizeTest, FieldsWiderThanSixteenBitsGiveTheirLowBits) {
  // PNG: signature, IHDR length and type, width 70,000 and height 3 big-endian.
  Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
               0x00, 0x01, 0x11, 0x70, 0, 0, 0, 3, 8, 2, 0, 0, 0};
  EXPECT_EQ(GetImageFileSize(Write("wide.png", png).string()), (ImageSize{4464, 3}));
  // BMP: a top-down picture 200 wide stores its height as −100 (little-endian, two's complement).
  Bytes bmp(54, 0);
  bmp[0] = 'B', bmp[1] = 'M', bmp[14] = 40;
  bmp[18] = 200;
  const std::int32_t negative = -100;
  for (int i = 0; i < 4; ++i) bmp[22 + i] = static_cast<unsigned char>((negative >> (8 * i)) & 0xFF);
  EXPECT_EQ(GetImageFileSize(Write("topdown.bmp", bmp).string()), (ImageSize{200, 65436}));
}

TEST_F(ImageFileSizeTest, TheJpegWalkSkipsSegmentsByTheirLengthToTheFirstFrame) {
  Bytes jpeg = {0xFF, 0xD8};
  Segment(jpeg, 0xE0, 14);
  // A frame header inside the APP1 body would be found by a walk that does not skip by the length.
  Segment(jpeg, 0xE1, 40000, 0xFF);
  Bytes fake;
  Frame(fake, 0xC0, 7, 7);
  std::copy(fake.begin(), fake.end(), jpeg.end() - 20000);
  Segment(jpeg, 0xC4, 30);
  jpeg.insert(jpeg.end(), {0xFF, 0xFF});  // fill bytes before the frame's marker
  Frame(jpeg, 0xC2, 1920, 1080);
  Frame(jpeg, 0xC0, 7, 7);
  EXPECT_EQ(GetImageFileSize(Write("app.jpg", jpeg).string()), (ImageSize{1920, 1080}));

  // Only SOF5 to SOF15 frames: no size.
  Bytes arithmetic = {0xFF, 0xD8};
  Segment(arithmetic, 0xE0, 14);
  Frame(arithmetic, 0xC9, 100, 100);
  Frame(arithmetic, 0xCF, 100, 100);
  Segment(arithmetic, 0xDA, 10);
  EXPECT_EQ(GetImageFileSize(Write("sof9.jpg", arithmetic).string()), (ImageSize{}));

  // Cut off inside a segment before any frame header, and cut off inside the frame's marker.
  Bytes cut = {0xFF, 0xD8};
  Segment(cut, 0xE1, 5000);
  cut.resize(3000);
  EXPECT_EQ(GetImageFileSize(Write("cut.jpg", cut).string()), (ImageSize{}));
  Bytes justMarker = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00, 0xFF};
  EXPECT_EQ(GetImageFileSize(Write("marker.jpg", justMarker).string()), (ImageSize{}));
}

TEST_F(ImageFileSizeTest, FilesWithoutAKnownHeaderGiveNoSizeAndStayAsTheyWere) {
  qortest::DrawPicture(machine.Root() / "f.tif", 50, 60);
  EXPECT_EQ(GetImageFileSize((machine.Root() / "f.tif").string()), (ImageSize{}));
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {{"note.txt", {'h', 'e', 'l', 'l', 'o', '\n'}},
               {"empty.png", {}},
               {"short.png", {0x89, 'P', 'N', 'G', 0x0D, 0x0A}},
               {"short.gif", {'G', 'I', 'F', '8'}},
               {"gif7.gif", {'G', 'I', 'F', '7', '9', 'a', 10, 0, 10, 0}}};
  for (const auto& c : cases) {
    const fs::path file = Write(c.name, c.bytes);
    EXPECT_EQ(GetImageFileSize(file.string()), (ImageSize{})) << c.name;
    EXPECT_EQ(fs::file_size(file), c.bytes.size()) << c.name;
  }
  const fs::path missing = machine.Root() / "missing.png";
  EXPECT_EQ(GetImageFileSize(missing.string()), (ImageSize{}));
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_EQ(GetImageFileSize(machine.Root().string()), (ImageSize{}));  // a folder
}

TEST_F(ImageFileSizeTest, ANamedPipeGivesNoSizeAtOnce) {
  const fs::path pipe = machine.Root() / "x.png";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  auto size = std::async(std::launch::async, [&] { return GetImageFileSize(pipe.string()); });
  if (size.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
    // The reader waits for a writer: give it one that closes at once, so the test ends.
    const int writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) close(writer);
    ADD_FAILURE() << "the size reader waited on the pipe";
  }
  EXPECT_EQ(size.get(), (ImageSize{}));
}

}  // namespace
