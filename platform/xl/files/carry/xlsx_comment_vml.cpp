// What a sheet's comments say beyond what the writer library writes of them: texts that keep their
// blanks at the ends, and in the legacy drawing a picture filling a box and a box that grows and
// shrinks with its text.
#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string_view>

#include "platform/xl/files/parts/xlsx_read.h"
#include "platform/xl/files/parts/xlsx_write.h"

namespace xl::xlsx {

// Serves both as the text searched for in a textbox style and as the text added to it, so a style
// that already holds it is left alone.
constexpr const char* kFitToText = "mso-fit-shape-to-text:t";

// Tests the same two conditions PatchCommentVml acts on; an extra added there has to be added here
// as well.
bool HasCommentDrawingExtras(const Worksheet& sheet) {
  for (const auto& [cell, data] : sheet.CommentMap())
    if (data.autoSize || !data.fillPicture.empty()) return true;
  return false;
}

// Copies the XML through in one pass, rewriting only bare <t> tags; a <t> that already has
// attributes does not match kOpen and passes unchanged. With "<t> a</t>" the leading blank yields
// <t xml:space="preserve">, since XML readers may otherwise trim it.
std::string PatchCommentTexts(const std::string& commentsXml) {
  static constexpr std::string_view kOpen = "<t>", kClose = "</t>";
  std::string out;
  std::size_t at = 0;
  for (std::size_t open; (open = commentsXml.find(kOpen, at)) != std::string::npos;) {
    const std::size_t text = open + kOpen.size();
    const std::size_t close = commentsXml.find(kClose, text);
    // An unclosed <t> ends the loop, and the append after it copies the rest as it stands.
    if (close == std::string::npos) break;
    out.append(commentsXml, at, open - at);
    // For an empty text close equals text, so the length check must come first: there is no
    // character to look at.
    const bool keepBlanks = close > text && (IsBlank(commentsXml[text]) || IsBlank(commentsXml[close - 1]));
    out += keepBlanks ? "<t xml:space=\"preserve\">" : "<t>";
    out.append(commentsXml, text, close + kClose.size() - text);
    at = close + kClose.size();
  }
  if (at == 0) return commentsXml;
  out.append(commentsXml, at);
  return out;
}

std::string PatchCommentVml(const std::string& vml, const Worksheet& sheet,
                            const std::function<std::string(const CommentData&)>& addPicture) {
  pugi::xml_document doc;
  // parse_declaration keeps the XML declaration in the tree, so its attributes survive the save.
  if (!doc.load_buffer(vml.data(), vml.size(), pugi::parse_default | pugi::parse_declaration)) return vml;
  bool changed = false;
  for (pugi::xml_node shape : doc.document_element().children()) {
    if (std::strcmp(LocalName(shape), "shape") != 0) continue;
    pugi::xml_node data = LocalChild(shape, "ClientData");
    if (!data || std::strcmp(data.attribute("ObjectType").value(), "Note") != 0) continue;
    // The drawing counts rows and columns from 0, CommentAt from 1: a Row of 4 looks up row 5.
    const long row = std::atol(LocalChild(data, "Row").child_value()) + 1;
    const long col = std::atol(LocalChild(data, "Column").child_value()) + 1;
    const CommentData* comment = sheet.CommentAt(row, col);
    if (!comment) continue;
    if (comment->autoSize) {
      if (pugi::xml_node box = LocalChild(shape, "textbox")) {
        pugi::xml_attribute style = box.attribute("style");
        if (!style) style = box.append_attribute("style");
        std::string value = style.value();
        if (value.find(kFitToText) == std::string::npos) {
          // "visibility:hidden" becomes "visibility:hidden;mso-fit-shape-to-text:t"; an empty
          // style gets no leading semicolon.
          style.set_value((value.empty() ? std::string(kFitToText) : value + ";" + kFitToText).c_str());
          changed = true;
        }
      }
    }
    if (!comment->fillPicture.empty()) {
      const std::string id = addPicture(*comment);
      // Without an id the shape keeps its present fill, so this check precedes the removal.
      if (id.empty()) continue;
      pugi::xml_node fill = LocalChild(shape, "fill");
      if (fill) shape.remove_child(fill);
      fill = shape.prepend_child("v:fill");
      fill.append_attribute("o:relid") = id.c_str();
      fill.append_attribute("recolor") = "t";
      fill.append_attribute("rotate") = "t";
      fill.append_attribute("type") = "frame";
      changed = true;
    }
  }
  // Untouched drawings go back byte for byte rather than reserialized.
  if (!changed) return vml;
  pugi::xml_node root = doc.document_element();
  // The added v:fill and o:relid need both prefixes bound, or the part would not be
  // namespace-valid.
  if (!root.attribute("xmlns:o")) root.append_attribute("xmlns:o") = "urn:schemas-microsoft-com:office:office";
  if (!root.attribute("xmlns:v")) root.append_attribute("xmlns:v") = "urn:schemas-microsoft-com:vml";
  // Elements keep their end tags (<div></div>), as the library wrote them.
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw | pugi::format_no_empty_element_tags);
  return out.str();
}

}  // namespace xl::xlsx
