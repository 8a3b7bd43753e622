#include "platform/xl/files/parts/xlsx_library_limits.h"

#include <pugixml.hpp>

#include <cstdio>
#include <functional>
#include <map>
#include <sstream>

#include "platform/xl/files/parts/xlsx_read.h"
#include "platform/xl/files/parts/xlsx_write.h"
#include "platform/xl/model/style.h"
#include "platform/xl/model/worksheet.h"

namespace xl::xlsx {
namespace {

// The byte where the text's character number `count` begins (its size when it has fewer).
std::size_t CharacterStart(std::string_view text, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Every byte but a continuation byte (10xxxxxx) begins a character.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (seen++ == count) return i;
  }
  return text.size();
}

}  // namespace

std::string LibraryFormatText(const std::string& text) {
  if (text.size() <= kLibraryFieldBytes) return text;
  // A stand-in no code or name is: the text's digest, which the styles part takes it back by.
  char stand[40];
  std::snprintf(stand, sizeof stand, "qor-long-%016zx", std::hash<std::string>{}(text));
  return stand;
}

bool PutWholeFormatTexts(std::string& stylesXml, const StyleTable& table) {
  std::map<std::string, std::string> whole;  // stand-in → text
  for (const CellStyle& style : table.All())
    for (const std::string* text : {&style.numberFormat, &style.font.name})
      if (text->size() > kLibraryFieldBytes) whole.emplace(LibraryFormatText(*text), *text);
  if (whole.empty()) return false;
  pugi::xml_document doc;
  if (!doc.load_buffer(stylesXml.data(), stylesXml.size(), pugi::parse_default | pugi::parse_declaration)) return false;
  bool changed = false;
  auto put = [&](pugi::xml_attribute a) {
    if (auto it = whole.find(a.value()); a && it != whole.end()) {
      a.set_value(it->second.c_str());
      changed = true;
    }
  };
  pugi::xml_node sheet = doc.child("styleSheet");
  for (pugi::xml_node format : sheet.child("numFmts").children("numFmt")) put(format.attribute("formatCode"));
  for (pugi::xml_node font : sheet.child("fonts").children("font")) put(font.child("name").attribute("val"));
  if (!changed) return false;
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw);
  stylesXml = out.str();
  return true;
}

bool BeyondLibraryLimit(std::string_view text) {
  return text.size() > kLibraryTextLimit && CharacterStart(text, kLibraryTextLimit) < text.size();
}

std::string WithinLibraryLimit(std::string_view text) {
  return std::string(text.substr(0, CharacterStart(text, kLibraryTextLimit)));
}

std::string CommentFileText(const std::string& text) { return CharacterEscaped(text); }

bool HasCommentsBeyondLibraryLimit(const Worksheet& sheet) {
  for (const auto& [cell, data] : sheet.CommentMap())
    if (BeyondLibraryLimit(CommentFileText(data.text))) return true;
  return false;
}

std::string WithWholeCommentTexts(const std::string& commentsXml, const Worksheet& sheet) {
  pugi::xml_document doc;
  const unsigned options = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata;
  if (!doc.load_buffer(commentsXml.data(), commentsXml.size(), options)) return commentsXml;
  bool changed = false;
  for (pugi::xml_node comment : LocalChild(doc.document_element(), "commentList").children()) {
    long row = 0, col = 0;
    if (!ParseCellRef(comment.attribute("ref").value(), row, col)) continue;
    const CommentData* data = sheet.CommentAt(row, col);
    if (data == nullptr) continue;
    const std::string whole = CommentFileText(data->text);
    if (!BeyondLibraryLimit(whole)) continue;
    // The library writes the text as one run.
    pugi::xml_node text = LocalChild(comment, "text");
    pugi::xml_node t = LocalChild(LocalChild(text, "r"), "t");
    if (!t) t = LocalChild(text, "t");
    if (!t) continue;
    t.text().set(whole.c_str());
    changed = true;
  }
  if (!changed) return commentsXml;
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw);
  return out.str();
}

}  // namespace xl::xlsx
