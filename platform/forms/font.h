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
  // The weight as LOGFONT gives it: 700 bold, 400 otherwise; a weight from 550 up sets bold.
  int Weight() const { return Bold ? 700 : 400; }
  void SetWeight(int weight) { Bold = weight >= 550; }
  bool operator==(const Font&) const = default;
};

}  // namespace forms
