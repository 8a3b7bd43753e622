// A document as a person reads it: body paragraphs one a line, table rows with their cells
// separated by tabs, pictures as "[图片 W×H]" in points.
#include <cmath>
#include <sstream>

#include "platform/word/document_model.h"
#include "platform/word/document_walk.h"
#include "platform/word/word_application.h"

namespace word {
namespace {

// There are 12700 EMU to a point. One decimal is kept, and a whole number shows none: 1270000
// gives "100", 1000000 gives "78.7".
std::string Points(double emu) {
  std::ostringstream out;
  out << std::round(emu / 12700 * 10) / 10;
  return out.str();
}

std::string RunText(pugi::xml_node run) {
  std::string text;
  for (pugi::xpath_node n :
       run.select_nodes(".//*[local-name()='t' or local-name()='tab' or local-name()='br' or local-name()='inline']")) {
    pugi::xml_node node = n.node();
    if (Is(node, "t")) {
      // A Fallback repeats, for older readers, what the Choice beside it holds, so its text would
      // come out twice.
      bool fallback = false;
      for (pugi::xml_node up = node; up; up = up.parent()) fallback = fallback || Is(up, "Fallback");
      if (!fallback) text += node.text().get();
    } else if (Is(node, "tab")) {
      // A tab or a break becomes a space, since in the result tabs part the cells of a row and a
      // newline ends a paragraph or row.
      text += " ";
    } else if (Is(node, "br")) {
      text += " ";
    } else {
      pugi::xml_node extent = Child(node, "extent");
      text += "[图片 " + Points(extent.attribute("cx").as_double()) + "×" + Points(extent.attribute("cy").as_double()) + "]";
    }
  }
  return text;
}

// The text of a paragraph's shown runs.
std::string ParagraphText(pugi::xml_node p) {
  std::string text;
  ForEachShown(p, [&](pugi::xml_node c) {
    if (Is(c, "r")) text += RunText(c);
  });
  return text;
}

void Blocks(pugi::xml_node parent, std::string& out) {
  ForEachShown(parent, [&](pugi::xml_node c) {
    if (Is(c, "p")) {
      out += ParagraphText(c) + "\n";
    } else if (Is(c, "tbl")) {
      for (pugi::xml_node tr : ShownChildren(c, "tr")) {
        std::string row;
        // A flag, not a test of row: after an empty first cell row is still empty, yet the tab is
        // due, so "" and "B" give "\tB".
        bool first = true;
        for (pugi::xml_node tc : ShownChildren(tr, "tc")) {
          if (!first) row += "\t";
          first = false;
          std::string cell;
          for (pugi::xml_node p : ShownChildren(tc, "p")) cell += (cell.empty() ? "" : " ") + ParagraphText(p);
          row += cell;
        }
        out += row + "\n";
      }
    }
  });
}

}  // namespace

// A file that does not load raises WordError out of the Document constructor.
std::string ReadableText(const std::string& path) {
  Document document(path);
  std::string out;
  Blocks(document.Model().Body(), out);
  return out;
}

}  // namespace word
