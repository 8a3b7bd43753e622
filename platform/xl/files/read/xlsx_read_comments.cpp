// Reading a sheet's comments part and the legacy drawing that places, sizes and fills their boxes.
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/xl/files/package/xlsx_namespaces.h"
#include "platform/xl/files/parts/xlsx_read.h"
#include "platform/xl/model/picture.h"

namespace xl::xlsx {

double VmlStyleLength(const std::string& style, const std::string& key, double fallback) {
  std::size_t at = style.find(key + ":");
  if (at == std::string::npos) return fallback;
  const char* start = style.c_str() + at + key.size() + 1;
  char* end = nullptr;
  double v = std::strtod(start, &end);
  if (end == start) return fallback;
  if (std::strncmp(end, "px", 2) == 0) v *= 0.75;
  return v;
}

namespace {

struct NoteBox {
  bool visible = false;
  double width = 0, height = 0;
  bool autoSize = false;
  std::string fillId;  // the drawing's relationship to the picture filling the box
};


// The note boxes of the legacy drawing by (row, column) from 1.
std::map<std::pair<long, long>, NoteBox> ReadNoteBoxes(const std::string& vmlXml) {
  std::map<std::pair<long, long>, NoteBox> boxes;
  pugi::xml_document doc;
  if (vmlXml.empty() || !doc.load_buffer(vmlXml.data(), vmlXml.size())) return boxes;
  for (pugi::xml_node shape : doc.first_child().children()) {
    if (std::strcmp(LocalName(shape), "shape") != 0) continue;
    pugi::xml_node data = LocalChild(shape, "ClientData");
    if (!data || std::strcmp(data.attribute("ObjectType").value(), "Note") != 0) continue;
    long row = std::atol(LocalChild(data, "Row").child_value()) + 1;
    long col = std::atol(LocalChild(data, "Column").child_value()) + 1;
    std::string style = shape.attribute("style").value();
    NoteBox box;
    box.visible = static_cast<bool>(LocalChild(data, "Visible"));
    box.width = VmlStyleLength(style, "width", 0);
    box.height = VmlStyleLength(style, "height", 0);
    box.autoSize = std::string(LocalChild(shape, "textbox").attribute("style").value()).find(
                       "mso-fit-shape-to-text:t") != std::string::npos;
    box.fillId = PrefixedAttribute(LocalChild(shape, "fill"), "relid");
    boxes[{row, col}] = box;
  }
  return boxes;
}

}  // namespace

bool ReadComments(const std::string& commentsXml, const std::string& vmlXml,
                  const ImageBytes& vmlImages, Worksheet& sheet) {
  pugi::xml_document doc;
  if (commentsXml.empty()) return true;
  if (!LoadPart(doc, commentsXml, pugi::parse_default | pugi::parse_ws_pcdata_single)) return false;
  pugi::xml_node root = doc.child("comments");
  std::vector<std::string> authors;
  for (pugi::xml_node a : root.child("authors").children("author"))
    authors.push_back(DecodeCharacterEscapes(a.child_value()));
  auto boxes = ReadNoteBoxes(vmlXml);
  for (pugi::xml_node c : root.child("commentList").children("comment")) {
    long row = 0, col = 0;
    if (!ParseCellRef(c.attribute("ref").value(), row, col)) continue;
    CommentData data;
    data.text = RichText(c.child("text"));
    std::size_t author = c.attribute("authorId").as_uint();
    if (author < authors.size()) data.author = authors[author];
    if (auto box = boxes.find({row, col}); box != boxes.end()) {
      data.visible = box->second.visible;
      if (box->second.width > 0) data.width = box->second.width;
      if (box->second.height > 0) data.height = box->second.height;
      data.autoSize = box->second.autoSize;
      // A fill picture the host cannot read leaves the box plain.
      if (auto image = vmlImages.find(box->second.fillId); image != vmlImages.end()) {
        try {
          Picture picture = PictureFromFile(image->second);
          data.fillPicture = std::move(picture.bytes);
          data.fillExtension = picture.extension;
        } catch (const std::exception&) {
        }
      }
    }
    sheet.SetComment(row, col, data);
  }
  return true;
}

}  // namespace xl::xlsx
