// Range.Characters(Start, Length): a part of the text of each cell of a range, with its font. A text
// constant keeps the font of the part as character runs; a cell without a text constant (a number, a
// formula) has no runs, and its whole font changes, as the host does. Reads look at the first cell.
#pragma once

#include <functional>
#include <string>

#include "platform/xl/model/character_runs.h"
#include "platform/xl/model/range.h"

namespace xl {

class CharactersFont;

class CellCharacters {
 public:
  // start counts from 1 in UTF-16 units; a negative length runs to the end of each text.
  CellCharacters(Range range, long start, long length);
  // The part of the first cell's text.
  std::string Text() const;
  long Count() const;
  CharactersFont Font() const;

 private:
  friend class CharactersFont;
  Range range_;
  long start_, length_;
};

class CharactersFont {
 public:
  explicit CharactersFont(CellCharacters part) : part_(std::move(part)) {}
  long Color() const { return Read().color; }
  void SetColor(long color) const;
  // "常规", "加粗", "倾斜" or "加粗 倾斜"; another name raises.
  std::string FontStyle() const;
  void SetFontStyle(const std::string& style) const;
  bool Bold() const { return Read().bold; }
  void SetBold(bool bold) const;
  bool Italic() const { return Read().italic; }
  void SetItalic(bool italic) const;
  // xlUnderlineStyleNone, xlUnderlineStyleSingle …
  int Underline() const { return Read().underline; }
  void SetUnderline(int underline) const;
  double Size() const { return Read().size; }
  // A size outside 1 to 409 points raises.
  void SetSize(double size) const;
  std::string Name() const { return Read().name; }
  void SetName(const std::string& name) const;

 private:
  // The font of the part's first character in the first cell.
  FontFormat Read() const;
  // Applies change to the part of every cell: to its runs, or to its cell font when it has no text.
  void Change(const std::function<void(RunFont&)>& change) const;
  CellCharacters part_;
};

}  // namespace xl
