// Draws the ribbon pictures of the add-in: one 24-bit bitmap per number, named <number>.bmp, in
// the folder given as the first argument. Each picture is a coloured tile with a light frame and
// the picture's number written in small digits, so that every ribbon control shows a picture of
// its own and a wrong one is easy to spot.
//
//   make_ribbon_bitmaps OUTPUT_FOLDER NUMBER[:WIDTHxHEIGHT]...     (32 x 32 when no size is given)
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Picture {
  int number = 0;
  int width = 32;
  int height = 32;
};

// "6101" or "91:74x53"; false for anything else.
bool ParsePicture(const std::string& text, Picture& p) {
  int consumed = 0;
  if (std::sscanf(text.c_str(), "%d%n", &p.number, &consumed) != 1 || p.number <= 0) return false;
  if (text[consumed] == '\0') return true;
  int w = 0, h = 0, rest = 0;
  if (std::sscanf(text.c_str() + consumed, ":%dx%d%n", &w, &h, &rest) != 2 || w <= 0 || h <= 0 ||
      text[consumed + rest] != '\0')
    return false;
  p.width = w;
  p.height = h;
  return true;
}

// Digits 0 to 9 in a 3 × 5 grid, top row first, one bit per cell (4 = left, 1 = right).
constexpr std::uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};

struct Rgb {
  std::uint8_t r, g, b;
};

class Canvas {
 public:
  Canvas(int width, int height, Rgb fill) : w_(width), h_(height), px_(width * height, fill) {}

  void Set(int x, int y, Rgb c) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[y * w_ + x] = c;
  }
  void Frame(Rgb c) {
    for (int x = 0; x < w_; ++x) Set(x, 0, c), Set(x, h_ - 1, c);
    for (int y = 0; y < h_; ++y) Set(0, y, c), Set(w_ - 1, y, c);
  }
  // The number in digits of scale × scale cells, centred.
  void Number(int number, int scale, Rgb c) {
    std::string text = std::to_string(number);
    int textWidth = static_cast<int>(text.size()) * 4 * scale - scale;
    int left = (w_ - textWidth) / 2;
    int top = (h_ - 5 * scale) / 2;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const std::uint8_t* rows = kDigits[text[i] - '0'];
      for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col)
          if (rows[row] & (4 >> col))
            for (int dy = 0; dy < scale; ++dy)
              for (int dx = 0; dx < scale; ++dx)
                Set(left + (static_cast<int>(i) * 4 + col) * scale + dx, top + row * scale + dy, c);
    }
  }
  // A Windows bitmap file: BITMAPFILEHEADER, BITMAPINFOHEADER, bottom-up BGR rows padded to 4 bytes.
  bool Save(const std::filesystem::path& file) const {
    int stride = (w_ * 3 + 3) / 4 * 4;
    std::uint32_t imageSize = static_cast<std::uint32_t>(stride * h_);
    std::vector<std::uint8_t> out;
    auto u16 = [&](std::uint32_t v) { out.push_back(v & 0xFF), out.push_back((v >> 8) & 0xFF); };
    auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    out.push_back('B'), out.push_back('M');
    u32(54 + imageSize), u32(0), u32(54);
    u32(40), u32(static_cast<std::uint32_t>(w_)), u32(static_cast<std::uint32_t>(h_));
    u16(1), u16(24), u32(0), u32(imageSize), u32(2835), u32(2835), u32(0), u32(0);
    for (int y = h_ - 1; y >= 0; --y) {
      for (int x = 0; x < w_; ++x) {
        const Rgb& c = px_[y * w_ + x];
        out.push_back(c.b), out.push_back(c.g), out.push_back(c.r);
      }
      for (int pad = w_ * 3; pad < stride; ++pad) out.push_back(0);
    }
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(f);
  }

 private:
  int w_, h_;
  std::vector<Rgb> px_;
};

// A calm tile colour of its own for every number.
Rgb TileColour(int number) {
  std::uint32_t h = static_cast<std::uint32_t>(number) * 2654435761u;
  return {static_cast<std::uint8_t>(40 + (h >> 8) % 120), static_cast<std::uint8_t>(60 + (h >> 16) % 120),
          static_cast<std::uint8_t>(80 + (h >> 24) % 120)};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_ribbon_bitmaps OUTPUT_FOLDER NUMBER[:WIDTHxHEIGHT]...\n");
    return 2;
  }
  std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  for (int i = 2; i < argc; ++i) {
    Picture p;
    if (!ParsePicture(argv[i], p)) {
      std::fprintf(stderr, "make_ribbon_bitmaps: not a picture: %s\n", argv[i]);
      return 2;
    }
    Canvas canvas(p.width, p.height, TileColour(p.number));
    canvas.Frame({240, 240, 240});
    int digits = static_cast<int>(std::to_string(p.number).size());
    canvas.Number(p.number, digits * 4 * 2 <= p.width - 4 ? 2 : 1, {255, 255, 255});
    if (!canvas.Save(folder / (std::to_string(p.number) + ".bmp"))) {
      std::fprintf(stderr, "make_ribbon_bitmaps: cannot write %d.bmp\n", p.number);
      return 1;
    }
  }
  return 0;
}
