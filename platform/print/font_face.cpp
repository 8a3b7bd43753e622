// The font faces of drawn text; the drawing module is built with this file too.
#include "platform/print/page_canvas.h"

#include <algorithm>
#include <cctype>

namespace print {

namespace {

// Windows face names are the same in any letter case.
bool SameFaceName(const std::string& a, const char* b) {
  const std::string other(b);
  // The sizes are compared first because std::equal reads as many characters of other as a has.
  return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
           // The casts matter for names such as 宋体: where char is signed their UTF-8 bytes are
           // negative, which std::tolower does not accept.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

constexpr const char* kSerifCjk = "Noto Serif CJK SC";
constexpr const char* kSansCjk = "Noto Sans CJK SC";

}  // namespace

const std::vector<NamedFace>& NamedFontFaces() {
  // Built at the first call and kept for the life of the process, so callers may hold on to the
  // reference.
  static const std::vector<NamedFace> faces = {
      {"宋体", kSerifCjk},          {"新宋体", kSerifCjk},       {"SimSun", kSerifCjk},
      {"NSimSun", kSerifCjk},       {"黑体", kSansCjk},          {"SimHei", kSansCjk},
      {"微软雅黑", kSansCjk},       {"Microsoft YaHei", kSansCjk}, {"楷体", kSansCjk},
      {"KaiTi", kSansCjk},          {"等线", kSansCjk},          {"DengXian", kSansCjk},
      {"Calibri", "Carlito"},       {"Cambria", "Caladea"},      {"Arial", "Liberation Sans"},
      {"Helvetica", "Liberation Sans"}, {"Arial Narrow", "Liberation Sans Narrow"},
      {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"}};
  return faces;
}

std::string FontFace(const std::string& windowsFace) {
  for (const NamedFace& face : NamedFontFaces())
    if (SameFaceName(windowsFace, face.windows)) return face.drawn;
  return kSansCjk;
}

// Judged by the face the name resolves to: Arial gives Liberation Sans and so false, while an
// unlisted or empty name falls back to kSansCjk and gives true.
bool DrawnInCjkFace(const std::string& windowsFace) {
  const std::string face = FontFace(windowsFace);
  return face == kSerifCjk || face == kSansCjk;
}

}  // namespace print
