// Cell formats: one record per distinct format, kept once in the workbook's style table. A cell,
// a row or a column refers to its record by a 32-bit index; index 0 is the workbook's default.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/xl/model/constants.h"

namespace xl {

using StyleId = std::uint32_t;
inline constexpr StyleId kDefaultStyle = 0;

struct FontFormat {
  std::string name = "宋体";
  double size = 11;
  bool bold = false;
  bool italic = false;
  bool strikethrough = false;
  int underline = xlUnderlineStyleNone;
  long color = 0;  // black, as the host's automatic font colour shows
  // Characters raised or lowered (Font.Superscript, Font.Subscript); at most one is on.
  bool superscript = false;
  bool subscript = false;
  bool operator==(const FontFormat&) const = default;
};

// Interior: no fill is pattern xlNone; a colour set through Interior.Color makes the pattern solid.
struct FillFormat {
  int pattern = xlPatternNone;
  long color = 0xFFFFFF;
  long patternColor = 0;
  // A pattern whose background is the automatic one (the window's, shown white) rather than a
  // colour of its own; setting a colour ends it.
  bool colorAutomatic = false;
  bool operator==(const FillFormat&) const = default;
};

struct BorderLine {
  int lineStyle = xlLineStyleNone;
  int weight = xlThin;
  long color = 0;
  bool operator==(const BorderLine&) const = default;
};

// The four edges and two diagonals of one cell, indexed by BorderSlot.
enum BorderSlot { kBorderLeft, kBorderTop, kBorderRight, kBorderBottom, kBorderDiagDown, kBorderDiagUp,
                  kBorderSlots };

// The font, fill and border elements a file wrote for a cell format, with what the host read from
// them. While a format still has the values read, a save writes the file's own elements again: a
// theme or system colour with its tint stays one, an explicit black stays explicit, a font without
// a name stays without one. numberFormatEmpty: the file gave the format the empty code "" (shown as
// General).
struct FileStyleElements {
  FontFormat font;
  FillFormat fill;
  BorderLine borders[kBorderSlots];
  std::string fontXml, fillXml, borderXml;  // "" where the file's element is not kept
  // The workbook's own palette (the <colors> of its styles part) that indexed colours of the
  // elements above name; "" for a workbook with the default palette. The elements are written back
  // only into a workbook with the same palette.
  std::string palette;
  bool numberFormatEmpty = false;
  bool operator==(const FileStyleElements& o) const;
};

struct CellStyle {
  FontFormat font;
  FillFormat fill;
  BorderLine borders[kBorderSlots];
  std::string numberFormat = "General";
  // The built-in number format (its id in the file) the code stands for, when it came from a file
  // that named the format by id alone: written back as that id, so that each reader shows it in its
  // own way (a date in the reader's short date). -1: a code of its own.
  int numberFormatId = -1;
  // The named cell style the format is based on: its index among the workbook's named styles as
  // the file numbered them (0 is Normal).
  int namedStyle = 0;
  int horizontal = xlGeneral;
  int vertical = xlBottom;
  bool wrapText = false;
  bool shrinkToFit = false;
  bool justifyLastLine = false;  // the last line of distributed text spread as well
  int readingOrder = 0;          // 0 by the text, 1 left to right, 2 right to left
  int indent = 0;
  int orientation = 0;
  bool locked = true;
  bool formulaHidden = false;
  // What the file this format came from wrote for it; nullptr for a format made here.
  std::shared_ptr<const FileStyleElements> file;
  // Sets the number format's code; a code other than the one there drops the built-in id.
  void SetNumberFormat(const std::string& code);
  // Whether two formats show the same (what a file wrote for them aside).
  bool operator==(const CellStyle& o) const;
};

// The deduplicated table of a workbook's cell formats.
class StyleTable {
 public:
  StyleTable();
  const CellStyle& Get(StyleId id) const;
  // The index of a record equal to style, added when the table lacks it.
  StyleId Intern(const CellStyle& style);
  // The index of the record that is `base` changed by `change` (a callable taking CellStyle&).
  template <class F>
  StyleId Derive(StyleId base, F&& change) {
    CellStyle s = Get(base);
    change(s);
    return Intern(s);
  }
  // The index here of record `id` of another workbook's table. The named styles stay with their
  // workbook: the record comes based on Normal.
  StyleId InternFrom(const StyleTable& other, StyleId id);
  std::size_t Size() const { return styles_.size(); }
  const std::vector<CellStyle>& All() const { return styles_; }
  // Sets the default record (index 0), e.g. a file's own normal style; other records stay.
  void SetDefault(const CellStyle& style);

 private:
  struct Hash {
    std::size_t operator()(const CellStyle& s) const;
  };
  // Records are one where they show the same and a file wrote the same elements for them.
  struct Same {
    bool operator()(const CellStyle& a, const CellStyle& b) const;
  };
  std::vector<CellStyle> styles_;
  std::unordered_map<CellStyle, StyleId, Hash, Same> index_;
};

}  // namespace xl
