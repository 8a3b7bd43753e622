// Pictures read only in the formats the system accepts: a file that holds a web page, PostScript or
// a PDF under a picture's name is no picture to any reader of the drawing module, and no helper
// program (the picture library's delegates) is started for it. The pictures a canvas encodes are
// written in the format asked for, and a drawing kept of a picture draws it again as it was.
#include <Magick++.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/print/drawing_module.h"
#include "platform/print/page_canvas.h"
#include "tests/support/command_output.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;

// A folder of helper programs put first on PATH, each of which notes that it ran.
class HelpersOnPath {
 public:
  explicit HelpersOnPath(const fs::path& folder) : folder_(folder), log_(folder / "ran.log") {
    fs::create_directories(folder);
    for (const char* name : {"gs", "html2ps", "pdftoppm", "ralcgm", "dcraw", "fig2dev", "dvips", "xdg-open"}) {
      const fs::path helper = folder / name;
      std::ofstream(helper) << "#!/bin/sh\necho " << name << " >> '" << log_.string() << "'\nexit 1\n";
      fs::permissions(helper, fs::perms::owner_all);
    }
    old_ = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (folder.string() + ":" + old_).c_str(), 1);
  }
  ~HelpersOnPath() { setenv("PATH", old_.c_str(), 1); }
  std::string Ran() const { return fs::exists(log_) ? qortest::FileBytes(log_) : ""; }

 private:
  fs::path folder_, log_;
  std::string old_;
};

const struct {
  const char* name;
  std::string bytes;
} kNoPictures[] = {
    {"page.jpg", "<html><body><img src=x></body></html>\n"},
    {"upper.png", "<HTML>\n<BODY>404</BODY></HTML>\n"},
    {"print.jpg", "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 10 10\nnewpath 0 0 moveto 10 10 lineto stroke showpage\n"},
    {"shape.png", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\nshowpage\n"},
    {"doc.gif", "%PDF-1.4\n1 0 obj<</Type/Catalog>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n"},
    {"vector.bmp", "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>"},
};

TEST(PictureFormatsTest, AFileOfAnotherFormatUnderAPictureNameIsNoPictureAndStartsNoProgram) {
  qortest::TempMachine machine;
  HelpersOnPath helpers(machine.Root() / "bin");
  print::DrawingModule& drawing = print::Drawing();
  for (const auto& c : kNoPictures) {
    const fs::path file = machine.Root() / c.name;
    std::ofstream(file, std::ios::binary) << c.bytes;
    EXPECT_FALSE(drawing.PingPicture(c.bytes)) << c.name;
    EXPECT_FALSE(drawing.ReadPicture(c.bytes)) << c.name;
    EXPECT_TRUE(drawing.ConvertPicture(c.bytes, "PNG").empty()) << c.name;
    EXPECT_FALSE(drawing.PingPictureFile(file.string())) << c.name;
    EXPECT_TRUE(drawing.RotatedPicture(c.bytes, 90).empty()) << c.name;
    print::PageCanvas canvas(print::PageCanvas::Pixels{20, 20});
    EXPECT_FALSE(canvas.Picture(c.bytes, 0, 0, 10, 10)) << c.name;
  }
  EXPECT_EQ(helpers.Ran(), "");
}

// Each accepted format read by its decoder, whatever the file is called.
TEST(PictureFormatsTest, EachAcceptedFormatIsReadByItsOwnDecoder) {
  qortest::TempMachine machine;
  Magick::InitializeMagick(nullptr);
  for (const char* format : {"PNG", "JPEG", "GIF", "BMP", "TIFF"}) {
    Magick::Image image(Magick::Geometry(12, 8), Magick::Color("red"));
    image.magick(format);
    Magick::Blob blob;
    image.write(&blob);
    const std::string bytes(static_cast<const char*>(blob.data()), blob.length());
    const auto info = print::Drawing().PingPicture(bytes);
    ASSERT_TRUE(info) << format;
    EXPECT_EQ(info->columns, 12) << format;
    const fs::path misnamed = machine.Root() / (std::string("picture-") + format + ".dat");
    std::ofstream(misnamed, std::ios::binary) << bytes;
    EXPECT_TRUE(print::Drawing().PingPictureFile(misnamed.string())) << format;
  }
}

std::string Decoded(const std::string& bytes, std::string* format = nullptr) {
  Magick::Image image;
  image.read(Magick::Blob(bytes.data(), bytes.size()));
  if (format) *format = image.magick();
  const Magick::ColorRGB at = image.pixelColor(5, 5);
  return std::to_string(static_cast<int>(at.red() * 255 + 0.5)) + "," +
         std::to_string(static_cast<int>(at.green() * 255 + 0.5)) + "," + std::to_string(static_cast<int>(at.blue() * 255 + 0.5)) +
         " " + std::to_string(image.columns()) + "x" + std::to_string(image.rows());
}

// A canvas's pixels in each format, from bytes and straight into a file; a kept drawing gives the
// same picture drawn again at its size.
TEST(PictureFormatsTest, PicturesAreEncodedInTheFormatAskedForAndAKeptDrawingDrawsTheSame) {
  qortest::TempMachine machine;
  Magick::InitializeMagick(nullptr);
  const auto draw = [](print::PageCanvas& canvas) { canvas.Fill(0, 0, 30, 15, print::Colour{0, 0, 1}); };
  for (const char* filter : {"PNG", "jpg", "BMP", "GIF"}) {
    print::PageCanvas inMemory(print::PageCanvas::Pixels{60, 30}, filter);
    draw(inMemory);
    std::string format;
    const std::string seen = Decoded(inMemory.FinishPicture(filter), &format);
    EXPECT_EQ(format, std::string(filter) == "jpg" ? "JPEG" : filter);
    // Blue, exactly but in a JPEG, whose pixels only come near.
    if (format != "JPEG") EXPECT_EQ(seen, "0,0,255 60x30") << filter;
    else EXPECT_EQ(seen.substr(seen.find(' ')), " 60x30");

    const fs::path file = machine.Root() / (std::string("p.") + filter);
    {
      print::PageCanvas toFile(print::PageCanvas::Pixels{60, 30}, filter);
      draw(toFile);
      std::ofstream(file).close();
      const int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC);
      toFile.FinishPicture(filter, fd);
      ::close(fd);
    }
    EXPECT_EQ(Decoded(qortest::FileBytes(file)), seen) << filter;
  }
  print::PageCanvas recording(print::PageCanvas::Recording{60, 30});
  draw(recording);
  const auto drawn = recording.FinishDrawn();
  ASSERT_TRUE(drawn);
  EXPECT_EQ(Decoded(drawn->Encode("PNG")), "0,0,255 60x30");
  print::PageCanvas again(print::PageCanvas::Pixels{60, 30});
  again.Replay(*drawn, 0, 0, 45, 22.5);
  EXPECT_EQ(Decoded(again.FinishPicture("PNG")), "0,0,255 60x30");
}

// The colour of a canvas's pixel (x, y), "r,g,b".
std::string PixelOf(const std::string& png, int x, int y) {
  Magick::Image image;
  image.read(Magick::Blob(png.data(), png.size()));
  const Magick::ColorRGB at = image.pixelColor(x, y);
  return std::to_string(static_cast<int>(at.red() * 255 + 0.5)) + "," +
         std::to_string(static_cast<int>(at.green() * 255 + 0.5)) + "," + std::to_string(static_cast<int>(at.blue() * 255 + 0.5));
}

// Pictures in each colour space a file may hold them in are drawn in the colours a viewer shows
// (CMYK as "save for print" writes it, inverted, in JPEG and as a TIFF, its black included; greys; a
// palette), and a photo its camera marked as turned (stored 40 × 20, a red left quarter, EXIF
// orientation 6) is measured and drawn upright: 20 × 40, red on top. Made by PIL, as other programs
// write them.
TEST(PictureFormatsTest, PicturesAreDrawnInTheColoursAndTheTurnAViewerShows) {
  qortest::TempMachine machine;
  Magick::InitializeMagick(nullptr);
  const fs::path folder = machine.Root();
  ASSERT_EQ(qortest::CommandOutput("/usr/bin/python3 -c '\n"
                                   "from PIL import Image\n"
                                   "import sys\n"
                                   "f = sys.argv[1] + \"/\"\n"
                                   "Image.new(\"CMYK\", (40, 20), (0, 255, 255, 0)).save(f + \"red.jpg\", quality=95)\n"
                                   "Image.new(\"CMYK\", (40, 20), (0, 0, 0, 255)).save(f + \"black.jpg\", quality=95)\n"
                                   "Image.new(\"CMYK\", (40, 20), (255, 255, 0, 0)).save(f + \"blue.tif\")\n"
                                   "Image.new(\"L\", (40, 20), 128).save(f + \"grey.png\")\n"
                                   "p = Image.new(\"P\", (40, 20))\n"
                                   "p.putpalette([0, 255, 0] * 256)\n"
                                   "p.save(f + \"palette.gif\")\n"
                                   "t = Image.new(\"RGB\", (40, 20), (255, 255, 255))\n"
                                   "t.paste((255, 0, 0), (0, 0, 10, 20))\n"
                                   "e = Image.Exif()\n"
                                   "e[0x0112] = 6\n"
                                   "t.save(f + \"turned.jpg\", exif=e.tobytes(), quality=95)\n"
                                   "' '" + folder.string() + "' 2>&1"),
            "");
  const struct {
    const char* file;
    const char* colour;
  } cases[] = {{"red.jpg", "255,0,0"}, {"black.jpg", "0,0,0"},     {"blue.tif", "0,0,255"},
               {"grey.png", "128,128,128"}, {"palette.gif", "0,255,0"}};
  const auto near = [](const std::string& seen, const std::string& wanted) {
    int a[3], b[3];
    if (std::sscanf(seen.c_str(), "%d,%d,%d", &a[0], &a[1], &a[2]) != 3) return false;
    std::sscanf(wanted.c_str(), "%d,%d,%d", &b[0], &b[1], &b[2]);
    for (int i = 0; i < 3; ++i)
      if (std::abs(a[i] - b[i]) > 6) return false;  // a JPEG's pixels only come near
    return true;
  };
  for (const auto& c : cases) {
    print::PageCanvas canvas(print::PageCanvas::Pixels{40, 20});
    ASSERT_TRUE(canvas.Picture(qortest::FileBytes(folder / c.file), 0, 0, 40, 20)) << c.file;
    const std::string seen = PixelOf(canvas.FinishPicture("PNG"), 20, 10);
    EXPECT_TRUE(near(seen, c.colour)) << c.file << ": " << seen;
  }
  const std::string turned = qortest::FileBytes(folder / "turned.jpg");
  const auto info = print::Drawing().PingPicture(turned);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->SeenColumns(), 20);
  EXPECT_EQ(info->SeenRows(), 40);
  print::PageCanvas canvas(print::PageCanvas::Pixels{20, 40});
  ASSERT_TRUE(canvas.Picture(turned, 0, 0, 20, 40));
  const std::string png = canvas.FinishPicture("PNG");
  EXPECT_TRUE(near(PixelOf(png, 10, 4), "255,0,0")) << PixelOf(png, 10, 4);
  EXPECT_TRUE(near(PixelOf(png, 10, 30), "255,255,255")) << PixelOf(png, 10, 30);
  // turned upright once and for all, the picture reads as upright
  const std::string upright = print::Drawing().UprightPicture(turned);
  const auto again = print::Drawing().PingPicture(upright);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->orientation, 1);
  EXPECT_EQ(again->columns, 20);
  EXPECT_EQ(again->rows, 40);
  EXPECT_EQ(print::Drawing().UprightPicture(qortest::FileBytes(folder / "red.jpg")), "");
}

// A file that refuses what is encoded into it says so.
TEST(PictureFormatsTest, AFileThatRefusesThePictureIsAFailedWrite) {
  print::PageCanvas canvas(print::PageCanvas::Pixels{60, 30}, "PNG");
  const int fd = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(fd, 0);
  EXPECT_THROW(canvas.FinishPicture("PNG", fd), std::system_error);
  ::close(fd);
}

}  // namespace
