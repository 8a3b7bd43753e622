// The font faces of drawn text; the drawing module is built with this file too.
#include "platform/print/page_canvas.h"

namespace print {

std::string FontFace(const std::string& windowsFace) {
  static const char* const serif[] = {"宋体", "新宋体", "SimSun", "NSimSun"};
  for (const char* name : serif)
    if (windowsFace == name) return "Noto Serif CJK SC";
  return "Noto Sans CJK SC";
}

}  // namespace print
