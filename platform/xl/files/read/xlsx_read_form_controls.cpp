// Reading a sheet's check boxes, option buttons and group boxes: their shapes in the sheet's legacy
// drawing, matched with the entries of its <controls> element (by shape number, else in their
// order, as a program that numbers its shapes otherwise writes them), whose properties parts and
// the sheet's drawing fill in what the legacy drawing leaves out. The entries read go out of the
// element the sheet carries, so that the file written holds each control once.
#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>

#include "platform/xl/files/package/xlsx_zip.h"
#include "platform/xl/files/parts/xlsx_carry.h"
#include "platform/xl/files/parts/xlsx_form_controls.h"
#include "platform/xl/files/parts/xlsx_read.h"
#include "platform/xl/files/parts/xlsx_write.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/worksheet.h"

namespace xl::xlsx {
namespace {

using Kind = FormControl::Kind;

std::string LastSegment(const std::string& type) { return type.substr(type.rfind('/') + 1); }

// The number of a legacy shape: the program's embedded objects give it in o:spid, the rest in id.
long ShapeNumberOf(const pugi::xml_node& shape) {
  const std::string spid = PrefixedAttribute(shape, "spid");
  return VmlShapeNumber(spid.empty() ? shape.attribute("id").value() : spid);
}

// The legacy drawing as programs write it: XML, or HTML where its texts are concerned, with line
// breaks unclosed (<br>, as the spreadsheet program writes them) and markup characters left bare
// (LibreOffice writes a caption "<&>" so). Those are read as HTML reads them.
bool LoadVml(pugi::xml_document& doc, const std::string& xml) {
  if (doc.load_buffer(xml.data(), xml.size())) return true;
  std::string mended;
  mended.reserve(xml.size());
  const auto isName = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == ':'; };
  for (std::size_t i = 0; i < xml.size(); ++i) {
    const char c = xml[i];
    const char next = i + 1 < xml.size() ? xml[i + 1] : '\0';
    if (c == '<' && xml.compare(i, 4, "<br>") == 0) {
      mended += "<br/>";
      i += 3;
    } else if (c == '<' && !isName(next) && next != '/' && next != '!' && next != '?') {
      mended += "&lt;";
    } else if (c == '&') {
      // An entity or a character reference stays; a bare ampersand is one.
      std::size_t end = i + 1;
      if (end < xml.size() && xml[end] == '#') ++end;
      while (end < xml.size() && std::isalnum(static_cast<unsigned char>(xml[end]))) ++end;
      mended += end > i + 1 && end < xml.size() && xml[end] == ';' ? "&" : "&amp;";
    } else {
      mended += c;
    }
  }
  return static_cast<bool>(doc.load_buffer(mended.data(), mended.size()));
}

// The caption of a shape's text box: its text with each run of blanks that holds a line end and an
// indent as one blank (the spreadsheet program breaks its long lines so), a line end alone, a <br>
// or a new paragraph as a line break (LibreOffice writes line breaks as line ends).
void AppendCaption(const pugi::xml_node& node, std::string& out) {
  for (pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      const std::string_view text = child.value();
      for (std::size_t i = 0; i < text.size();) {
        const std::size_t end = text.find_first_not_of(" \t\r\n", i);
        const std::string_view blanks = text.substr(i, (end == std::string_view::npos ? text.size() : end) - i);
        if (!blanks.empty()) {
          if (blanks.find_first_of("\r\n") == std::string_view::npos) out += blanks;
          else if (blanks.find_first_of(" \t") != std::string_view::npos) out += ' ';
          else out.append(static_cast<std::size_t>(std::count(blanks.begin(), blanks.end(), '\n')), '\n');
          i += blanks.size();
          continue;
        }
        const std::size_t next = text.find_first_of(" \t\r\n", i);
        out += text.substr(i, (next == std::string_view::npos ? text.size() : next) - i);
        i = next == std::string_view::npos ? text.size() : next;
      }
    } else if (child.type() == pugi::node_element) {
      const std::string name = LocalName(child);
      if (name == "br") {
        out += '\n';
        continue;
      }
      if (name == "div" && !out.empty() && out.back() != '\n') out += '\n';
      AppendCaption(child, out);
    }
  }
}

std::string Caption(const pugi::xml_node& textbox) {
  std::string text;
  AppendCaption(textbox, text);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  std::size_t start = 0;
  while (start < text.size() && (text[start] == '\n' || text[start] == ' ')) ++start;
  return DecodeCharacterEscapes(text.substr(start));
}

// The attributes of the caption's first <font>, as XML (face="宋体" size="180" color="auto").
std::string CaptionFont(const pugi::xml_node& textbox) {
  pugi::xml_node font = textbox.find_node([](const pugi::xml_node& n) { return std::strcmp(LocalName(n), "font") == 0; });
  std::string out;
  for (pugi::xml_attribute a : font.attributes()) {
    const char* colon = std::strchr(a.name(), ':');
    if (colon != nullptr) continue;  // the font's own attributes have no prefix
    if (!out.empty()) out += ' ';
    out += a.name();
    out += "=\"";
    AppendAttributeValue(out, a.value());
    out += '"';
  }
  return out;
}

// A value of ST_TrueFalseBlank: an element given without one is true.
bool TrueFalseBlank(const pugi::xml_node& element) {
  const std::string v = element.child_value();
  return v.empty() || v == "True" || v == "true" || v == "t" || v == "1";
}

bool TrueAttribute(const pugi::xml_attribute& a) {
  const std::string v = a.value();
  return v == "1" || v == "true" || v == "True" || v == "t";
}

// The client data the host writes from its model; the rest is the control's look, kept as read.
bool FromModel(const char* name) {
  for (const char* m : {"MoveWithCells", "SizeWithCells", "Anchor", "PrintObject", "FmlaLink", "Checked", "NoThreeD",
                        "FirstButton", "FmlaMacro"})
    if (std::strcmp(name, m) == 0) return true;
  return false;
}

// The place of an x:Anchor ("LeftColumn, LeftOffset, TopRow, TopOffset, RightColumn, RightOffset,
// BottomRow, BottomOffset", columns and rows from 0, offsets in pixels) in points; false when it is
// no such list.
bool AnchorPlace(const Worksheet& sheet, const char* text, double& left, double& top, double& width, double& height) {
  long v[8];
  const char* at = text;
  for (long& n : v) {
    char* end = nullptr;
    n = std::strtol(at, &end, 10);
    if (end == at) return false;
    at = end;
    while (*at == ',' || *at == ' ' || *at == '\n' || *at == '\r' || *at == '\t') ++at;
  }
  // Offsets may reach back before their cell (LibreOffice writes them so); cells may not.
  for (int i : {0, 2, 4, 6})
    if (v[i] < 0 || v[i] >= (i % 4 == 0 ? kMaxColumns : kMaxRows)) return false;
  left = ColumnLeftPoints(sheet, v[0] + 1) + v[1] * 0.75;
  top = RowTopPoints(sheet, v[2] + 1) + v[3] * 0.75;
  width = std::max(0.0, ColumnLeftPoints(sheet, v[4] + 1) + v[5] * 0.75 - left);
  height = std::max(0.0, RowTopPoints(sheet, v[6] + 1) + v[7] * 0.75 - top);
  return true;
}

// The same from the from and to markers of a control's anchor (EMU offsets).
bool MarkerPlace(const Worksheet& sheet, const pugi::xml_node& anchor, double& left, double& top, double& width,
                 double& height) {
  const pugi::xml_node from = LocalChild(anchor, "from"), to = LocalChild(anchor, "to");
  if (!from || !to) return false;
  auto point = [&](const pugi::xml_node& m, double& x, double& y) {
    const long col = std::atol(LocalChild(m, "col").child_value()), row = std::atol(LocalChild(m, "row").child_value());
    if (col < 0 || col >= kMaxColumns || row < 0 || row >= kMaxRows) return false;
    x = ColumnLeftPoints(sheet, col + 1) + std::atof(LocalChild(m, "colOff").child_value()) / 12700.0;
    y = RowTopPoints(sheet, row + 1) + std::atof(LocalChild(m, "rowOff").child_value()) / 12700.0;
    return true;
  };
  double right = 0, bottom = 0;
  if (!point(from, left, top) || !point(to, right, bottom)) return false;
  width = std::max(0.0, right - left);
  height = std::max(0.0, bottom - top);
  return true;
}

// An entry of the <controls> element, with what its properties part says.
struct ControlEntry {
  pugi::xml_node node;  // the child of <controls> that holds it
  pugi::xml_node control;
  long shapeId = 0;
  std::optional<Kind> kind;
  pugi::xml_document properties;  // <formControlPr>
  bool used = false;
};

// The entries of the controls element of a carried element (itself, or an mc:AlternateContent
// around it); its <controls> node in controls.
void ReadEntries(pugi::xml_node element, pugi::xml_node& controls, std::vector<std::unique_ptr<ControlEntry>>& entries) {
  controls = element.find_node([](const pugi::xml_node& n) { return std::strcmp(LocalName(n), "controls") == 0; });
  for (pugi::xml_node child : controls.children()) {
    if (child.type() != pugi::node_element) continue;
    pugi::xml_node control = std::strcmp(LocalName(child), "control") == 0
                                 ? child
                                 : child.find_node([](const pugi::xml_node& n) { return std::strcmp(LocalName(n), "control") == 0; });
    if (!control) continue;
    auto entry = std::make_unique<ControlEntry>();
    entry->node = child;
    entry->control = control;
    entry->shapeId = control.attribute("shapeId").as_int();
    entries.push_back(std::move(entry));
  }
}

// The names the sheet's drawing gives its objects, by id.
std::map<long, std::string> DrawingNames(const ZipPackage& zip, const std::string& drawingPart) {
  std::map<long, std::string> names;
  std::string xml;
  pugi::xml_document doc;
  if (drawingPart.empty() || !zip.Read(drawingPart, xml) || !doc.load_buffer(xml.data(), xml.size())) return names;
  struct Walker : pugi::xml_tree_walker {
    std::map<long, std::string>* names;
    bool for_each(pugi::xml_node& n) override {
      if (n.type() == pugi::node_element && std::strcmp(LocalName(n), "cNvPr") == 0)
        names->emplace(n.attribute("id").as_int(), n.attribute("name").value());
      return true;
    }
  } walker;
  walker.names = &names;
  doc.traverse(walker);
  return names;
}

// A control's name where neither its entry nor the drawing gives one: the kind's word and the
// shape's number in its block, as the program names a new control.
std::string DefaultName(Kind kind, long number, std::size_t index) {
  const char* word = kind == Kind::CheckBox ? "Check Box " : kind == Kind::OptionButton ? "Option Button " : "Group Box ";
  return word + std::to_string(number > 0 ? number % kVmlBlockSize : static_cast<long>(index + 1));
}

class ControlReader {
 public:
  ControlReader(const ZipPackage& zip, const std::string& sheetPart, const Worksheet& sheet)
      : zip_(zip), sheetPart_(sheetPart), sheet_(sheet) {}

  std::vector<std::shared_ptr<FormControl>> Read(CarriedSheet& carried) {
    std::vector<std::shared_ptr<FormControl>> controls;
    std::map<std::string, std::string> targets;  // relationship id → part
    std::string vmlPart, drawingPart;
    std::string elementsXml;
    for (const CarriedElement& e : carried.elements) elementsXml += e.xml;
    for (const CarriedRelationship& rel : ReadCarriedRelationships(zip_, sheetPart_)) {
      if (rel.external) continue;
      targets[rel.id] = rel.target;
      const std::string type = LastSegment(rel.type);
      // The legacy drawing of the sheet; one a carried element names holds the pictures of the
      // page headers.
      if (type == "vmlDrawing" && vmlPart.empty() && !RefersToAny(elementsXml, {rel.id})) vmlPart = rel.target;
      if (type == "drawing" && drawingPart.empty()) drawingPart = rel.target;
    }
    std::string vml;
    pugi::xml_document doc;
    if (vmlPart.empty() || !zip_.Read(vmlPart, vml) || !LoadVml(doc, std::move(vml))) return controls;
    std::vector<pugi::xml_node> shapes;
    CarryOthers(doc.document_element(), vmlPart, carried, shapes);
    if (shapes.empty()) return controls;

    // The entries of the sheet's controls, with their properties.
    pugi::xml_document elementDoc;
    pugi::xml_node controlsNode;
    std::vector<std::unique_ptr<ControlEntry>> entries;
    std::size_t elementIndex = carried.elements.size();
    for (std::size_t i = 0; i < carried.elements.size() && elementIndex == carried.elements.size(); ++i) {
      const CarriedElement& e = carried.elements[i];
      if (e.xml.find("controls") == std::string::npos || !elementDoc.load_buffer(e.xml.data(), e.xml.size())) continue;
      ReadEntries(elementDoc.first_child(), controlsNode, entries);
      if (controlsNode) elementIndex = i;
      else entries.clear();
    }
    for (auto& entry : entries) {
      std::string xml;
      auto target = targets.find(PrefixedAttribute(entry->control, "id"));
      if (target != targets.end() && zip_.Read(target->second, xml)) entry->properties.load_buffer(xml.data(), xml.size());
      entry->kind = KindOfPropertiesObjectType(entry->properties.document_element().attribute("objectType").value());
    }
    // Each shape with the entry of its number, else with the next entry of its kind left.
    std::vector<ControlEntry*> matched(shapes.size(), nullptr);
    std::map<long, ControlEntry*> byNumber;
    for (auto& entry : entries)
      if (entry->shapeId > 0) byNumber.emplace(entry->shapeId, entry.get());
    for (std::size_t s = 0; s < shapes.size(); ++s) {
      auto entry = byNumber.find(ShapeNumberOf(shapes[s]));
      if (entry == byNumber.end() || entry->second->used) continue;
      matched[s] = entry->second;
      entry->second->used = true;
    }
    std::map<Kind, std::size_t> next;  // of each kind, the first entry that may be left
    for (std::size_t s = 0; s < shapes.size(); ++s) {
      if (matched[s]) continue;
      const Kind kind = *KindOfVmlObjectType(LocalChild(shapes[s], "ClientData").attribute("ObjectType").value());
      for (std::size_t& e = next[kind]; e < entries.size(); ++e)
        if (!entries[e]->used && entries[e]->kind == kind) {
          matched[s] = entries[e].get();
          entries[e]->used = true;
          break;
        }
    }
    std::map<long, std::string> drawingNames;
    if (!entries.empty()) drawingNames = DrawingNames(zip_, drawingPart);
    for (std::size_t s = 0; s < shapes.size(); ++s)
      if (auto control = ReadControl(shapes[s], matched[s], drawingNames, s)) controls.push_back(std::move(control));

    // The entries read leave the carried element; one left without entries goes.
    bool taken = false;
    for (auto& entry : entries)
      if (entry->used) {
        controlsNode.remove_child(entry->node);
        taken = true;
      }
    if (taken) {
      bool left = false;
      for (pugi::xml_node child : controlsNode.children()) left = left || child.type() == pugi::node_element;
      auto at = carried.elements.begin() + static_cast<std::ptrdiff_t>(elementIndex);
      if (!left) {
        carried.elements.erase(at);
      } else {
        std::ostringstream out;
        elementDoc.first_child().print(out, "", pugi::format_raw);
        at->xml = out.str();
      }
    }
    return controls;
  }

 private:
  // Sorts the legacy drawing's objects: the controls the model holds into shapes; the others but
  // the comments' boxes (buttons, lists and other controls, the pictures of embedded objects) into
  // carried, with the shape types and relationships they use.
  void CarryOthers(const pugi::xml_node& drawing, const std::string& vmlPart, CarriedSheet& carried,
                   std::vector<pugi::xml_node>& shapes) const {
    std::map<std::string, std::string> types;
    std::set<std::string> typesUsed;
    for (pugi::xml_node object : drawing.children()) {
      if (object.type() != pugi::node_element) continue;
      const std::string name = LocalName(object);
      if (name == "shapelayout") continue;
      if (name == "shapetype") {
        types.emplace(std::string("#") + object.attribute("id").value(), ElementXml(object, drawing));
        continue;
      }
      const std::string kind = LocalChild(object, "ClientData").attribute("ObjectType").value();
      if (kind == "Note") continue;
      if (KindOfVmlObjectType(kind)) {
        shapes.push_back(object);
        continue;
      }
      CarriedSheet::LegacyShape shape;
      shape.xml = ElementXml(object, drawing);
      shape.number = ShapeNumberOf(object);
      shape.place = shapes.size();
      carried.legacyShapes.push_back(std::move(shape));
      typesUsed.insert(object.attribute("type").value());
    }
    for (const std::string& used : typesUsed)
      if (auto type = types.find(used); type != types.end()) carried.legacyShapeTypes.push_back(type->second);
    std::string shapesXml;
    for (const CarriedSheet::LegacyShape& shape : carried.legacyShapes) shapesXml += shape.xml;
    for (CarriedRelationship& rel : ReadCarriedRelationships(zip_, vmlPart))
      if (RefersToAny(shapesXml, {rel.id})) carried.legacyRelationships.push_back(std::move(rel));
  }

  std::shared_ptr<FormControl> ReadControl(const pugi::xml_node& shape, const ControlEntry* entry,
                                           const std::map<long, std::string>& drawingNames, std::size_t index) const {
    const pugi::xml_node data = LocalChild(shape, "ClientData");
    const Kind kind = *KindOfVmlObjectType(data.attribute("ObjectType").value());
    auto control = std::make_shared<FormControl>(kind);
    const pugi::xml_node props = entry ? entry->properties.document_element() : pugi::xml_node();
    const pugi::xml_node controlPr = entry ? LocalChild(entry->control, "controlPr") : pugi::xml_node();

    const long number = ShapeNumberOf(shape);
    const long shapeId = entry && entry->shapeId > 0 ? entry->shapeId : number;
    if (auto named = drawingNames.find(shapeId); entry && named != drawingNames.end() && !named->second.empty())
      control->name = named->second;
    else if (entry && *entry->control.attribute("name").value())
      control->name = entry->control.attribute("name").value();
    else
      control->name = DefaultName(kind, number, index);

    control->caption = Caption(LocalChild(shape, "textbox"));
    control->fileCaptionFont = CaptionFont(LocalChild(shape, "textbox"));
    const pugi::xml_node link = LocalChild(data, "FmlaLink");
    control->linkedCell = link ? link.child_value() : props.attribute("fmlaLink").value();
    if (const pugi::xml_node checked = LocalChild(data, "Checked")) {
      const long v = std::atol(checked.child_value());
      control->value = v == 1 ? xlOn : v == 2 ? xlMixed : xlOff;
    } else {
      const std::string v = props.attribute("checked").value();
      control->value = v == "Checked" ? xlOn : v == "Mixed" ? xlMixed : xlOff;
    }
    if (const pugi::xml_node print = LocalChild(data, "PrintObject")) control->printObject = TrueFalseBlank(print);
    else if (pugi::xml_attribute print = controlPr.attribute("print")) control->printObject = TrueAttribute(print);
    control->display3DShading = !LocalChild(data, "NoThreeD") && !TrueAttribute(props.attribute("noThreeD"));
    const pugi::xml_node macro = LocalChild(data, "FmlaMacro");
    control->onAction = macro ? macro.child_value() : controlPr.attribute("macro").value();
    control->visible = std::string(shape.attribute("style").value()).find("visibility:hidden") == std::string::npos;
    for (pugi::xml_node child : data.children()) {
      if (child.type() != pugi::node_element || FromModel(LocalName(child))) continue;
      std::string xml = std::string("<x:") + LocalName(child) + ">";
      AppendEscaped(xml, child.child_value());
      control->fileClientData.push_back(xml + "</x:" + LocalName(child) + ">");
    }

    // How it follows its cells: the entry's anchor says it as the standard does; the legacy
    // drawing's elements, as the program writes them, mark what it does not follow.
    const pugi::xml_node anchor = LocalChild(controlPr, "anchor");
    bool moves = true, sizes = true;
    if (anchor) {
      moves = TrueAttribute(anchor.attribute("moveWithCells"));
      sizes = TrueAttribute(anchor.attribute("sizeWithCells"));
    } else {
      moves = !LocalChild(data, "MoveWithCells");
      sizes = !LocalChild(data, "SizeWithCells");
    }
    control->placement = !moves ? xlFreeFloating : sizes ? xlMoveAndSize : xlMove;

    double left = 0, top = 0, width = 0, height = 0;
    if (!AnchorPlace(sheet_, LocalChild(data, "Anchor").child_value(), left, top, width, height) &&
        !MarkerPlace(sheet_, anchor, left, top, width, height)) {
      const std::string style = shape.attribute("style").value();
      left = VmlStyleLength(style, "margin-left", 0);
      top = VmlStyleLength(style, "margin-top", 0);
      width = VmlStyleLength(style, "width", 0);
      height = VmlStyleLength(style, "height", 0);
    }
    PlaceShape(sheet_, *control, left, top, width, height);
    return control;
  }

  const ZipPackage& zip_;
  const std::string& sheetPart_;
  const Worksheet& sheet_;
};

}  // namespace

std::vector<std::shared_ptr<FormControl>> ReadFormControls(const ZipPackage& zip, const std::string& sheetPart,
                                                           const Worksheet& sheet, CarriedSheet& carried) {
  return ControlReader(zip, sheetPart, sheet).Read(carried);
}

}  // namespace xl::xlsx
