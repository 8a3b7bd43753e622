// The font of a form or control.
#pragma once

#include <string>

namespace forms {

struct Font {
  std::string Name = "宋体";
  double Size = 9;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool Strikethrough = false;
  int Charset = 134;  // GB2312
  bool operator==(const Font&) const = default;
};

}  // namespace forms
