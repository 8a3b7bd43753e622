// Texts with character runs as the file stores them: an inline string of runs, each with the whole
// font of its characters.
#include <cstdio>

#include "platform/xl/files/parts/xlsx_read.h"
#include "platform/xl/files/parts/xlsx_style_map.h"
#include "platform/xl/files/parts/xlsx_write.h"

namespace xl::xlsx {
namespace {

// Escapes the value for a double-quoted attribute, so a font name such as A&B goes out as A&amp;B
// and cannot end the attribute early.
void AppendValue(std::string& out, const char* element, const std::string& value) {
  out += '<';
  out += element;
  out += " val=\"";
  for (char ch : value) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '"': out += "&quot;"; break;
      default: out += ch;
    }
  }
  out += "\"/>";
}

// <rPr> with its children in the order the schema gives them.
void AppendRunProperties(std::string& out, const FontFormat& f) {
  out += "<rPr>";
  AppendValue(out, "rFont", f.name);
  if (f.bold) out += "<b/>";
  if (f.italic) out += "<i/>";
  if (f.strikethrough) out += "<strike/>";
  char colour[40];
  // The lowest byte of the colour is red and goes first after the opaque alpha: 0x0000FF is
  // written as FFFF0000.
  std::snprintf(colour, sizeof colour, "<color rgb=\"FF%02lX%02lX%02lX\"/>", f.color & 0xFF, (f.color >> 8) & 0xFF,
                (f.color >> 16) & 0xFF);
  out += colour;
  char size[32];
  // %g drops trailing zeros, so 11.0 gives "11" and 10.5 stays "10.5".
  std::snprintf(size, sizeof size, "%g", f.size);
  AppendValue(out, "sz", size);
  if (const AlignEntry* u = UnderlineByValue(f.underline); u && f.underline != xlUnderlineStyleNone)
    AppendValue(out, "u", u->name);
  // The element holds one value, so superscript wins if both flags are set.
  if (f.superscript) out += "<vertAlign val=\"superscript\"/>";
  else if (f.subscript) out += "<vertAlign val=\"subscript\"/>";
  out += "</rPr>";
}

}  // namespace

void AppendRichText(std::string& out, std::string_view text, const CharacterRuns& runs, const FontFormat& cellFont,
                    bool markBlanks) {
  out += "<is>";
  for (const TextPiece& piece : SplitByRuns(text, runs)) {
    out += "<r>";
    // A piece without a font of its own gets no <rPr>; otherwise its font is laid over the cell's,
    // so the run names every property.
    if (piece.font) AppendRunProperties(out, piece.font->Over(cellFont));
    const std::string_view part = text.substr(piece.begin, piece.end - piece.begin);
    // Blanks are tested per piece, since a split can bring an inner one to an edge: "a b" cut
    // after two characters gives "a ", whose blank a reader may drop without the mark.
    out += markBlanks && HasEndBlanks(part) ? "<t xml:space=\"preserve\">" : "<t>";
    AppendCellText(out, part);
    out += "</t></r>";
  }
  out += "</is>";
}

}  // namespace xl::xlsx
