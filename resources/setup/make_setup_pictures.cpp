// Draws the pictures of the set-up program and writes its bitness check workbook:
//   PROGRAM/QORRepair.ico                 the program's icon: three 48 x 48 images (16 colours,
//                                         256 colours, 32-bit colour), 15,086 bytes
//   PROGRAM/picture/menu_face.bmp         the menu button face of the main window
//   PROGRAM/picture/menu_face_hover.bmp   the same face highlighted
//   PROGRAM/picture/exit_face.bmp         the general page's exit picture, reading "退出"
//   PROGRAM/picture/exit_face_hover.bmp   the same picture under the mouse
//   PROGRAM/检测Excel位数宏文件.xlsm      the workbook the menu entry "检测位数" opens
//
//   make_setup_pictures PROGRAM_FOLDER
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "platform/vb/variant.h"
#include "resources/drawn_text.h"
#include "resources/picture_bytes.h"

namespace {

namespace fs = std::filesystem;
using qor::pictures::Bytes;
using qor::pictures::Put16;
using qor::pictures::Put32;
using qor::pictures::Rgb;

// The sixteen colours of the 16-colour image (the standard palette).
constexpr Rgb kPalette[16] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                              {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                              {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                              {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
constexpr int kSize = 48;
constexpr int kOutside = -1;

// The icon: a database drum of three white discs on a blue tile with rounded corners; the palette
// index of a pixel, kOutside for a transparent one.
int IconPixel(int x, int y) {
  const int r = 8;
  const int cx = x < r ? r : (x > kSize - 1 - r ? kSize - 1 - r : x);
  const int cy = y < r ? r : (y > kSize - 1 - r ? kSize - 1 - r : y);
  if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > r * r) return kOutside;
  const int dx = x - 24;
  if (dx < -14 || dx > 14 || y < 8 || y > 40) return 12;  // blue
  for (int band : {12, 23, 34}) {
    const int dy = y - band;
    if (dx * dx * 36 + dy * dy * 196 <= 196 * 36) return dy < 0 ? 15 : 7;  // top of a disc, its side
  }
  return (y % 11 == 1) ? 8 : 15;
}

// One image of the icon: header, palette, colour rows bottom-up, transparency mask.
Bytes IconImage(int bits) {
  Bytes b;
  Put32(b, 40);
  Put32(b, kSize);
  Put32(b, kSize * 2);
  Put16(b, 1);
  Put16(b, bits);
  Put32(b, 0);
  const int rowBytes = (kSize * bits / 8 + 3) / 4 * 4;
  const int maskBytes = (kSize / 8 + 3) / 4 * 4;
  Put32(b, rowBytes * kSize + maskBytes * kSize);
  for (int i = 0; i < 4; ++i) Put32(b, 0);
  const int colours = bits == 4 ? 16 : bits == 8 ? 256 : 0;
  for (int i = 0; i < colours; ++i) {
    Rgb c = i < 16 ? kPalette[i] : Rgb{0, 0, 0};
    b += static_cast<char>(c.b);
    b += static_cast<char>(c.g);
    b += static_cast<char>(c.r);
    b += '\0';
  }
  for (int y = kSize - 1; y >= 0; --y) {
    Bytes row;
    for (int x = 0; x < kSize; ++x) {
      int p = IconPixel(x, y);
      int index = p == kOutside ? 0 : p;
      if (bits == 4) {
        if (x % 2 == 0) row += static_cast<char>(index << 4);
        else row.back() = static_cast<char>(row.back() | index);
      } else if (bits == 8) {
        row += static_cast<char>(index);
      } else {
        Rgb c = kPalette[index];
        row += static_cast<char>(c.b);
        row += static_cast<char>(c.g);
        row += static_cast<char>(c.r);
        row += static_cast<char>(p == kOutside ? 0 : 255);
      }
    }
    row.resize(rowBytes, '\0');
    b += row;
  }
  for (int y = kSize - 1; y >= 0; --y) {
    Bytes row(maskBytes, '\0');
    for (int x = 0; x < kSize; ++x)
      if (IconPixel(x, y) == kOutside) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
    b += row;
  }
  return b;
}

Bytes Icon() {
  const int depths[] = {4, 8, 32};
  std::vector<Bytes> images;
  for (int bits : depths) images.push_back(IconImage(bits));
  Bytes b;
  Put16(b, 0);
  Put16(b, 1);
  Put16(b, 3);
  std::uint32_t offset = 6 + 16 * 3;
  for (int i = 0; i < 3; ++i) {
    b += static_cast<char>(kSize);
    b += static_cast<char>(kSize);
    b += static_cast<char>(depths[i] == 4 ? 16 : 0);
    b += '\0';
    Put16(b, 1);
    Put16(b, depths[i]);
    Put32(b, static_cast<std::uint32_t>(images[i].size()));
    Put32(b, offset);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const Bytes& image : images) b += image;
  return b;
}

// A 24-bit bitmap of a menu button face: a vertical gradient with a light lower edge, light enough
// all through that the black captions over it read well (a contrast of 6:1 at least).
Bytes Face(bool highlighted) {
  const int w = 87, h = 39;
  const int rowBytes = (w * 3 + 3) / 4 * 4;
  Bytes b = qor::pictures::Bitmap24Header(w, h, rowBytes);
  const Rgb top = highlighted ? Rgb{255, 214, 120} : Rgb{160, 198, 238};
  const Rgb bottom = highlighted ? Rgb{240, 160, 40} : Rgb{100, 150, 215};
  for (int y = 0; y < h; ++y) {  // bottom row first
    Bytes row;
    for (int x = 0; x < w; ++x) {
      const int t = h - 1 - y;
      Rgb c{static_cast<std::uint8_t>(top.r + (bottom.r - top.r) * t / (h - 1)),
            static_cast<std::uint8_t>(top.g + (bottom.g - top.g) * t / (h - 1)),
            static_cast<std::uint8_t>(top.b + (bottom.b - top.b) * t / (h - 1))};
      if (y == 0 || x == 0 || x == w - 1) c = Rgb{230, 230, 230};
      row += static_cast<char>(c.b);
      row += static_cast<char>(c.g);
      row += static_cast<char>(c.r);
    }
    row.resize(rowBytes, '\0');
    b += row;
  }
  return b;
}

// The exit picture, 81 x 25 pixels: a red face with rounded corners reading "退出", lighter under
// the mouse.
Bytes ExitFace(bool highlighted) {
  constexpr int w = 81, h = 25;
  return qor::pictures::DrawnBitmap24(w, h, [highlighted](cairo_t* cr) {
    qor::pictures::SetColour(cr, Rgb{240, 240, 240});  // the page's button face around the corners
    cairo_paint(cr);
    const double r = 5;
    cairo_new_sub_path(cr);
    cairo_arc(cr, w - r - 0.5, r + 0.5, r, -M_PI / 2, 0);
    cairo_arc(cr, w - r - 0.5, h - r - 0.5, r, 0, M_PI / 2);
    cairo_arc(cr, r + 0.5, h - r - 0.5, r, M_PI / 2, M_PI);
    cairo_arc(cr, r + 0.5, r + 0.5, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, h);
    const double top = highlighted ? 1.0 : 0.86, bottom = highlighted ? 0.78 : 0.62;
    cairo_pattern_add_color_stop_rgb(fill, 0, top, top * 0.36, top * 0.30);
    cairo_pattern_add_color_stop_rgb(fill, 1, bottom, bottom * 0.18, bottom * 0.14);
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    qor::pictures::SetColour(cr, Rgb{120, 20, 16});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    qor::pictures::CentredText(cr, "退出", 14, Rgb{255, 255, 255}, 0, 0, w, h, true);
  });
}

void Write(const fs::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The bitness check workbook: what it shows a person and how to read the host's bitness.
void BitnessWorkbook(const fs::path& file) {
  xl::Application app(xl::HostKind::Excel, 16);
  xl::Workbook& book = app.Workbooks().Add();
  xl::Worksheet& sheet = *book.Worksheets().front();
  const char* lines[] = {"检测Excel位数", "打开本工作簿即可查看所用Excel程序的位数：",
                         "文件 → 账户 → 关于Excel，标题行中标有“32位”或“64位”。",
                         "Morvel工具箱暂不支持64位Excel程序；64位时请安装32位Office后再运行【程序修复】。"};
  for (int i = 0; i < 4; ++i) sheet.Cells(i + 1, 1).SetValue(vb::Variant(std::string(lines[i])));
  if (fs::exists(file)) fs::remove(file);
  book.SaveAs(file.string());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const fs::path program = argv[1];
  fs::create_directories(program / "picture");
  Write(program / "QORRepair.ico", Icon());
  Write(program / "picture" / "menu_face.bmp", Face(false));
  Write(program / "picture" / "menu_face_hover.bmp", Face(true));
  Write(program / "picture" / "exit_face.bmp", ExitFace(false));
  Write(program / "picture" / "exit_face_hover.bmp", ExitFace(true));
  BitnessWorkbook(program / "检测Excel位数宏文件.xlsm");
  return 0;
}
