// The format objects of a Range: Interior, Font, Borders and Border. Reads give the first cell's
// format; writes change every cell of the range.
#pragma once

#include <functional>
#include <string>

#include "platform/xl/model/range.h"
#include "platform/xl/model/style.h"

namespace xl {

// The host's 56-colour palette: ColorIndex 1…56 to colour and back (nearest entry).
long PaletteColor(int colorIndex);
int PaletteIndex(long color);

class Interior {
 public:
  explicit Interior(Range r) : range_(std::move(r)) {}
  // Color: 16777215 (white) for a cell without fill; setting a colour makes the fill solid.
  long Color() const;
  void SetColor(long color) const;
  // ColorIndex: xlNone (-4142) without fill; setting xlNone removes the fill.
  int ColorIndex() const;
  void SetColorIndex(int index) const;
  // Pattern: xlNone without fill, xlSolid …; setting xlNone removes the fill.
  int Pattern() const;
  void SetPattern(int pattern) const;
  long PatternColor() const;
  void SetPatternColor(long color) const;

 private:
  Range range_;
};

class Font {
 public:
  explicit Font(Range r) : range_(std::move(r)) {}
  std::string Name() const;
  void SetName(const std::string& name) const;
  double Size() const;
  void SetSize(double size) const;
  bool Bold() const;
  void SetBold(bool b) const;
  bool Italic() const;
  void SetItalic(bool i) const;
  // "常规", "加粗", "倾斜" or "加粗 倾斜" (character_runs.h); another name raises.
  std::string FontStyle() const;
  void SetFontStyle(const std::string& style) const;
  bool Strikethrough() const;
  void SetStrikethrough(bool s) const;
  int Underline() const;
  void SetUnderline(int u) const;
  long Color() const;
  void SetColor(long color) const;
  int ColorIndex() const;
  void SetColorIndex(int index) const;

 private:
  Range range_;
};

// One border of a range: an edge (xlEdgeLeft …) of the whole range, the inside lines, or a
// diagonal of each cell.
class Border {
 public:
  Border(Range r, int index) : range_(std::move(r)), index_(index) {}
  int LineStyle() const;
  void SetLineStyle(int style) const;
  int Weight() const;
  void SetWeight(int weight) const;
  long Color() const;
  void SetColor(long color) const;
  int ColorIndex() const;
  void SetColorIndex(int index) const;

 private:
  // Applies change to every cell side this border covers.
  void Change(const std::function<void(BorderLine&)>& change) const;
  BorderLine Read() const;
  Range range_;
  int index_;
};

// All borders of a range: setting LineStyle/Weight/Color sets the outline and the inside lines.
class Borders {
 public:
  explicit Borders(Range r) : range_(std::move(r)) {}
  xl::Border Item(int index) const { return xl::Border(range_, index); }
  int LineStyle() const;
  void SetLineStyle(int style) const;
  void SetWeight(int weight) const;
  void SetColor(long color) const;

 private:
  Range range_;
};

}  // namespace xl
