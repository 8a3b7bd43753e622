// Writing a sheet's check boxes, option buttons and group boxes as the file format keeps them: a
// shape of the sheet's legacy drawing each (the writer library's drawing of the comments, or one
// made for them), an entry of the sheet's <controls> element (wrapped for the programs that know
// it, beside the entries of the controls the sheet carries) and a properties part. Their shapes take
// numbers from blocks no other drawing of the package claims.
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <sstream>

#include "platform/xl/files/carry/xlsx_relationships_doc.h"
#include "platform/xl/files/package/xlsx_zip.h"
#include "platform/xl/files/parts/xlsx_carry.h"
#include "platform/xl/files/parts/xlsx_form_controls.h"
#include "platform/xl/files/parts/xlsx_package.h"
#include "platform/xl/files/parts/xlsx_read.h"
#include "platform/xl/files/parts/xlsx_write.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/workbook.h"

namespace xl::xlsx {
namespace {

using Kind = FormControl::Kind;

constexpr const char* kOfficeRelationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr const char* kSpreadsheet2009Ns = "http://schemas.microsoft.com/office/spreadsheetml/2009/9/main";
constexpr const char* kControlShapeType = "_x0000_t201";

// A length in points as the legacy drawing's style writes it.
std::string Points(double points) { return vb::NumberText(std::round(points * 100) / 100) + "pt"; }

long Pixels(double points) { return std::lround(points * 4.0 / 3.0); }
std::string Emu(double points) { return std::to_string(std::llround(points * 12700.0)); }

// The option buttons that begin a group: the first of each group box (the first group box whose
// frame holds the button) and the first of those in none.
std::vector<bool> FirstButtons(const std::vector<const FormControl*>& controls) {
  std::vector<bool> first(controls.size(), false);
  std::vector<const FormControl*> begun;  // the group boxes (nullptr: none) whose first button came
  auto holds = [](const FormControl& box, const FormControl& button) {
    constexpr double kSlack = 0.01;
    return button.left >= box.left - kSlack && button.top >= box.top - kSlack &&
           button.left + button.width <= box.left + box.width + kSlack &&
           button.top + button.height <= box.top + box.height + kSlack;
  };
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (controls[i]->kind != Kind::OptionButton) continue;
    const FormControl* group = nullptr;
    for (const FormControl* c : controls)
      if (c->kind == Kind::GroupBox && holds(*c, *controls[i])) {
        group = c;
        break;
      }
    if (std::find(begun.begin(), begun.end(), group) != begun.end()) continue;
    begun.push_back(group);
    first[i] = true;
  }
  return first;
}

// The caption as the shape's text: its lines parted by line breaks, in its font where the file gave
// one.
std::string CaptionXml(const FormControl& control) {
  std::string out = R"(<v:textbox style="mso-direction-alt:auto" o:singleclick="f"><div style="text-align:left">)";
  const std::string font = control.fileCaptionFont.empty() ? R"(face="宋体" size="180" color="auto")" : control.fileCaptionFont;
  out += "<font " + font + ">";
  const std::string text = CharacterEscaped(control.caption);
  for (std::size_t at = 0; at <= text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (at > 0) out += "<br/>";
    AppendEscaped(out, line);
    at = end + 1;
  }
  return out + "</font></div></v:textbox>";
}

// An attribute, a blank before it.
void AppendAttribute(std::string& out, const char* name, const std::string& value) {
  out += std::string(" ") + name + "=\"";
  AppendAttributeValue(out, value);
  out += '"';
}

// A text element of the client data.
void AppendData(std::string& out, const char* name, const std::string& text) {
  out += std::string("<x:") + name + ">";
  AppendEscaped(out, text);
  out += std::string("</x:") + name + ">";
}

// The control's shape in the legacy drawing.
std::string ShapeXml(const Worksheet& sheet, const FormControl& control, long number, long zIndex, bool firstButton) {
  std::string out = R"(<v:shape id="_x0000_s)" + std::to_string(number) + R"(" type="#)" + kControlShapeType +
                    R"(" style="position:absolute;margin-left:)" + Points(control.left) + ";margin-top:" +
                    Points(control.top) + ";width:" + Points(control.width) + ";height:" + Points(control.height) +
                    ";z-index:" + std::to_string(zIndex) + (control.visible ? "" : ";visibility:hidden") +
                    R"(;mso-wrap-style:tight" filled="f" fillcolor="window [65]" stroked="f" strokecolor="windowText [64]" o:insetmode="auto">)"
                    R"(<v:path shadowok="t" strokeok="t" fillok="t"/><o:lock v:ext="edit" rotation="t"/>)";
  out += CaptionXml(control);
  out += std::string(R"(<x:ClientData ObjectType=")") + VmlObjectType(control.kind) + R"(">)";
  // The program's elements mark what the control does not follow of its cells.
  if (control.placement == xlFreeFloating) out += "<x:MoveWithCells/>";
  if (control.placement != xlMoveAndSize) out += "<x:SizeWithCells/>";
  const CellPoint from = CellAtPoint(sheet, control.left, control.top);
  const CellPoint to = CellAtPoint(sheet, control.left + control.width, control.top + control.height);
  AppendData(out, "Anchor",
             std::to_string(from.col - 1) + ", " + std::to_string(Pixels(from.colOffset)) + ", " +
                 std::to_string(from.row - 1) + ", " + std::to_string(Pixels(from.rowOffset)) + ", " +
                 std::to_string(to.col - 1) + ", " + std::to_string(Pixels(to.colOffset)) + ", " +
                 std::to_string(to.row - 1) + ", " + std::to_string(Pixels(to.rowOffset)));
  if (!control.printObject) out += "<x:PrintObject>False</x:PrintObject>";
  if (control.fileClientData.empty()) {
    out += "<x:AutoFill>False</x:AutoFill>";
    if (control.kind != Kind::GroupBox) out += "<x:AutoLine>False</x:AutoLine><x:TextVAlign>Center</x:TextVAlign>";
  }
  for (const std::string& data : control.fileClientData) out += data;
  if (!control.onAction.empty()) AppendData(out, "FmlaMacro", control.onAction);
  if (control.kind != Kind::GroupBox && !control.linkedCell.empty()) AppendData(out, "FmlaLink", control.linkedCell);
  if (control.kind != Kind::GroupBox && control.value != xlOff)
    AppendData(out, "Checked", control.value == xlMixed ? "2" : "1");
  if (!control.display3DShading) out += "<x:NoThreeD/>";
  if (firstButton) out += "<x:FirstButton/>";
  return out + "</x:ClientData></v:shape>";
}

// The control's properties part.
std::string PropertiesXml(const FormControl& control, bool firstButton) {
  std::string out = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                    "\n<formControlPr xmlns=\"";
  out += kControlPropertiesNs;
  out += std::string(R"(" objectType=")") + PropertiesObjectType(control.kind) + "\"";
  if (control.kind != Kind::GroupBox && control.value != xlOff)
    out += control.value == xlMixed ? R"( checked="Mixed")" : R"( checked="Checked")";
  if (firstButton) out += R"( firstButton="1")";
  if (control.kind != Kind::GroupBox && !control.linkedCell.empty()) {
    AppendAttribute(out, "fmlaLink", control.linkedCell);
  }
  if (control.kind != Kind::GroupBox) out += R"( lockText="1")";
  if (!control.display3DShading) out += R"( noThreeD="1")";
  return out + "/>";
}

// A from or to marker of the control's anchor.
std::string MarkerXml(const char* name, const CellPoint& at) {
  return std::string("<") + name + "><xdr:col>" + std::to_string(at.col - 1) + "</xdr:col><xdr:colOff>" +
         Emu(at.colOffset) + "</xdr:colOff><xdr:row>" + std::to_string(at.row - 1) + "</xdr:row><xdr:rowOff>" +
         Emu(at.rowOffset) + "</xdr:rowOff></" + name + ">";
}

// The control's entry of the <controls> element.
std::string EntryXml(const Worksheet& sheet, const FormControl& control, long number, const std::string& relationship) {
  std::string out = std::string(R"(<mc:AlternateContent xmlns:mc=")") + kMarkupCompatibilityNs +
                    R"("><mc:Choice Requires="x14"><control shapeId=")" + std::to_string(number) + R"(" r:id=")" +
                    relationship + "\"";
  AppendAttribute(out, "name", CharacterEscaped(control.name));
  out += R"(><controlPr defaultSize="0")";
  if (!control.printObject) out += R"( print="0")";
  out += R"( autoFill="0")";
  if (control.kind != Kind::GroupBox) out += R"( autoLine="0")";
  out += R"( autoPict="0")";
  if (!control.onAction.empty()) {
    AppendAttribute(out, "macro", control.onAction);
  }
  out += "><anchor";
  if (control.placement != xlFreeFloating) out += R"( moveWithCells="1")";
  if (control.placement == xlMoveAndSize) out += R"( sizeWithCells="1")";
  out += ">" + MarkerXml("from", CellAtPoint(sheet, control.left, control.top)) +
         MarkerXml("to", CellAtPoint(sheet, control.left + control.width, control.top + control.height));
  return out + "</anchor></controlPr></control></mc:Choice></mc:AlternateContent>";
}

// The block numbers a legacy drawing claims (its o:idmap's data, "1" or "1,2").
void ClaimedBlocks(const std::string& vml, long& highest) {
  const std::size_t map = vml.find("idmap");
  if (map == std::string::npos) return;
  const std::size_t data = vml.find("data=", map);
  if (data == std::string::npos || data + 6 > vml.size()) return;
  const char quote = vml[data + 5];
  const std::size_t end = vml.find(quote, data + 6);
  if (end == std::string::npos) return;
  const std::string list = vml.substr(data + 6, end - data - 6);
  for (std::size_t at = 0; at < list.size();) {
    const long block = std::atol(list.c_str() + at);
    highest = std::max(highest, block);
    const std::size_t comma = list.find(',', at);
    at = comma == std::string::npos ? list.size() : comma + 1;
  }
}

// The control's anchor in the sheet's drawing, as the spreadsheet program writes it for the programs
// that know drawings of its 2010 kind: a hidden shape that names the legacy one it stands for.
std::string AnchorXml(const Worksheet& sheet, const FormControl& control, long number) {
  std::string out = std::string(R"(<mc:AlternateContent xmlns:mc=")") + kMarkupCompatibilityNs +
                    R"("><mc:Choice xmlns:a14="http://schemas.microsoft.com/office/drawing/2010/main" Requires="a14">)"
                    "<xdr:twoCellAnchor";
  if (control.placement != xlMoveAndSize)
    out += control.placement == xlMove ? R"( editAs="oneCell")" : R"( editAs="absolute")";
  const auto marker = [](const char* name, const CellPoint& at) {
    return std::string("<xdr:") + name + "><xdr:col>" + std::to_string(at.col - 1) + "</xdr:col><xdr:colOff>" +
           Emu(at.colOffset) + "</xdr:colOff><xdr:row>" + std::to_string(at.row - 1) + "</xdr:row><xdr:rowOff>" +
           Emu(at.rowOffset) + "</xdr:rowOff></xdr:" + name + ">";
  };
  out += ">" + marker("from", CellAtPoint(sheet, control.left, control.top)) +
         marker("to", CellAtPoint(sheet, control.left + control.width, control.top + control.height));
  out += R"(<xdr:sp macro="" textlink=""><xdr:nvSpPr><xdr:cNvPr id=")" + std::to_string(number) + "\"";
  AppendAttribute(out, "name", CharacterEscaped(control.name));
  out += R"( hidden="1"><a:extLst><a:ext uri="{63B3BB69-23CF-44E3-9099-C40C66FF867C}"><a14:compatExt spid="_x0000_s)" +
         std::to_string(number) +
         R"("/></a:ext></a:extLst></xdr:cNvPr><xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr bwMode="auto"><a:xfrm>)"
         R"(<a:off x="0" y="0"/><a:ext cx="0" cy="0"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom>)"
         R"(<a:noFill/><a:ln><a:noFill/></a:ln></xdr:spPr>)";
  if (!control.caption.empty()) {
    out += R"(<xdr:txBody><a:bodyPr vertOverflow="clip" wrap="square" anchor="ctr" upright="1"/><a:lstStyle/>)";
    const std::string text = CharacterEscaped(control.caption);
    for (std::size_t at = 0; at <= text.size();) {
      std::size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      out += R"(<a:p><a:pPr algn="l" rtl="0"><a:defRPr sz="1000"/></a:pPr><a:r><a:rPr sz="900"/><a:t>)";
      AppendEscaped(out, text.substr(at, end - at));
      out += "</a:t></a:r></a:p>";
      at = end + 1;
    }
    out += "</xdr:txBody>";
  }
  return out + "</xdr:sp><xdr:clientData/></xdr:twoCellAnchor></mc:Choice><mc:Fallback/></mc:AlternateContent>";
}

}  // namespace

void CarryWriter::AddControlAnchors(pugi::xml_node wsDr, const Worksheet& ws,
                                    std::map<const Shape*, pugi::xml_node>& nodeOf) {
  for (const auto& shape : ws.Shapes()) {
    const auto* control = dynamic_cast<const FormControl*>(shape.get());
    const auto number = controlNumbers_.find(shape.get());
    if (control == nullptr || number == controlNumbers_.end()) continue;
    const std::string xml = AnchorXml(ws, *control, number->second);
    pugi::xml_document anchor;
    if (anchor.load_buffer(xml.data(), xml.size())) nodeOf[shape.get()] = wsDr.append_copy(anchor.first_child());
  }
}

long CarryWriter::ClaimVmlBlocks(long count) {
  if (nextVmlBlock_ == 0) {
    long highest = 0;
    for (const std::string& name : package_.Names())
      if (name.ends_with(".vml")) {
        std::string vml;
        if (package_.Read(name, vml)) ClaimedBlocks(vml, highest);
      }
    // The legacy drawings the workbook carries (the pictures of page headers) keep their numbers.
    auto carriedDrawings = [&](const CarriedParts& parts) {
      for (const auto& [name, part] : parts)
        if (name.ends_with(".vml")) ClaimedBlocks(part->bytes, highest);
    };
    carriedDrawings(wb_.Carried().parts);
    for (const auto& sheet : wb_.Sheets())
      if (sheet->Carried()) carriedDrawings(sheet->Carried()->parts);
    nextVmlBlock_ = highest + 1;
  }
  const long first = nextVmlBlock_;
  nextVmlBlock_ += count;
  return first;
}

void CarryWriter::WriteFormControls(const Worksheet& ws, const std::string& part, pugi::xml_node root,
                                    RelationshipsDoc& rels, const CarriedSheet& carried, Scope& scope) {
  std::vector<const FormControl*> controls;
  for (const auto& shape : ws.Shapes())
    if (const auto* control = dynamic_cast<const FormControl*>(shape.get())) controls.push_back(control);
  if (controls.empty() && carried.legacyShapes.empty()) return;
  const long count = static_cast<long>(controls.size() + carried.legacyShapes.size());
  const long perBlock = kVmlBlockSize - 1;
  const long blocks = (count + perBlock - 1) / perBlock;
  const long firstBlock = ClaimVmlBlocks(blocks);
  long next = 0;
  auto number = [&] {
    const long n = (firstBlock + next / perBlock) * kVmlBlockSize + 1 + next % perBlock;
    ++next;
    return n;
  };

  // The namespaces of the controls' entries, declared where the program declares them.
  for (const auto& [prefix, uri] : {std::pair<const char*, const char*>{"xmlns:mc", kMarkupCompatibilityNs},
                                    {"xmlns:x14", kSpreadsheet2009Ns},
                                    {"xmlns:xdr", kSpreadsheetDrawingNs}})
    if (!root.attribute(prefix)) root.append_attribute(prefix) = uri;

  // The legacy drawing: the writer library's one of the comments, or one of their own.
  std::string vmlPart;
  if (pugi::xml_node legacy = root.child("legacyDrawing"))
    vmlPart = ResolveTarget(part.substr(0, part.rfind('/') + 1), rels.TargetOfId(PrefixedAttribute(legacy, "id")));
  pugi::xml_document vml;
  const std::string vmlXml = vmlPart.empty() ? std::string() : Existing(vmlPart);
  if (vmlXml.empty() || !vml.load_buffer(vmlXml.data(), vmlXml.size(), pugi::parse_default | pugi::parse_declaration)) {
    vml.reset();
    vml.load_string(R"(<xml xmlns:v="urn:schemas-microsoft-com:vml" xmlns:o="urn:schemas-microsoft-com:office:office" )"
                    R"(xmlns:x="urn:schemas-microsoft-com:office:excel"><o:shapelayout v:ext="edit">)"
                    R"(<o:idmap v:ext="edit" data=""/></o:shapelayout></xml>)");
    vmlPart = Claim("xl/drawings/vmlDrawing1.vml");
    AddContentType(vmlPart, kVmlDrawingType);
    const std::string id =
        rels.Add(std::string(kOfficeRelationships) + "vmlDrawing", RelativeTarget(part, vmlPart), false);
    pugi::xml_document element;
    element.append_child("legacyDrawing").append_attribute("r:id") = id.c_str();
    InsertSheetElement(root, element.first_child());
  }
  pugi::xml_node drawing = vml.document_element();
  pugi::xml_node idmap = LocalChild(LocalChild(drawing, "shapelayout"), "idmap");
  if (!idmap) {
    pugi::xml_node layout = drawing.prepend_child("o:shapelayout");
    layout.append_attribute("v:ext") = "edit";
    idmap = layout.append_child("o:idmap");
    idmap.append_attribute("v:ext") = "edit";
  }
  std::string data = idmap.attribute("data").value();
  for (long b = 0; b < blocks; ++b) data += (data.empty() ? "" : ",") + std::to_string(firstBlock + b);
  if (!idmap.attribute("data")) idmap.append_attribute("data");
  idmap.attribute("data").set_value(data.c_str());
  std::set<std::string> types;
  long zIndex = 0;
  for (pugi::xml_node child : drawing.children()) {
    if (std::strcmp(LocalName(child), "shapetype") == 0) types.insert(child.attribute("id").value());
    zIndex += std::strcmp(LocalName(child), "shape") == 0;
  }
  if (!controls.empty() && !types.count(kControlShapeType)) {
    const std::string type = std::string(R"(<v:shapetype id=")") + kControlShapeType +
                             R"(" coordsize="21600,21600" o:spt="201" path="m,l,21600r21600,l21600,xe"><v:stroke joinstyle="miter"/>)"
                             R"(<v:path shadowok="f" o:extrusionok="f" strokeok="f" fillok="f" o:connecttype="rect"/>)"
                             R"(<o:lock v:ext="edit" shapetype="t"/></v:shapetype>)";
    drawing.append_buffer(type.data(), type.size());
    types.insert(kControlShapeType);
  }
  for (const std::string& xml : carried.legacyShapeTypes) {
    pugi::xml_document type;
    if (!type.load_buffer(xml.data(), xml.size()) || types.count(type.first_child().attribute("id").value())) continue;
    types.insert(type.first_child().attribute("id").value());
    drawing.append_copy(type.first_child());
  }

  // The carried shapes keep the relationships they name, under ids of the drawing's own.
  RelationshipsDoc vmlRels(Existing(RelationshipsPart(vmlPart)));
  std::map<std::string, std::string> vmlIds;
  std::set<std::string> vmlLost;
  EmitRelationships(carried.legacyRelationships, vmlPart, scope, vmlRels, vmlIds, vmlLost);
  std::map<long, long> renumbered;  // the carried shapes' numbers, old → new
  std::size_t nextCarried = 0;
  auto carryUpTo = [&](std::size_t place) {
    for (; nextCarried < carried.legacyShapes.size() && carried.legacyShapes[nextCarried].place <= place; ++nextCarried) {
      const CarriedSheet::LegacyShape& shape = carried.legacyShapes[nextCarried];
      pugi::xml_document element;
      if (!ParseCarriedElement(shape.xml, vmlIds, vmlLost, element)) continue;
      pugi::xml_node node = element.first_child();
      const long n = number();
      if (shape.number > 0) renumbered[shape.number] = n;
      const std::string id = "_x0000_s" + std::to_string(n);
      if (pugi::xml_attribute spid = node.attribute("o:spid")) spid.set_value(id.c_str());
      else if (VmlShapeNumber(node.attribute("id").value()) > 0) node.attribute("id").set_value(id.c_str());
      drawing.append_copy(node);
      ++zIndex;
    }
  };

  // Each control: its shape, its properties part and its entry.
  const std::vector<bool> first = FirstButtons(controls);
  std::string entries;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    carryUpTo(i);
    const long n = number();
    controlNumbers_[controls[i]] = n;
    const std::string shape = ShapeXml(ws, *controls[i], n, ++zIndex, first[i]);
    drawing.append_buffer(shape.data(), shape.size());
    const std::string properties = Claim("xl/ctrlProps/ctrlProp" + std::to_string(nextControlProperties_++) + ".xml");
    parts_[properties] = PropertiesXml(*controls[i], first[i]);
    AddContentType(properties, kControlPropertiesType);
    const std::string id =
        rels.Add(std::string(kOfficeRelationships) + "ctrlProp", RelativeTarget(part, properties), false);
    entries += EntryXml(ws, *controls[i], n, id);
  }
  carryUpTo(SIZE_MAX);
  // Elements keep their end tags, as the writer library writes them, but for the captions' line
  // breaks: the drawing's texts are HTML to the programs that read them, which take a line break
  // as the spreadsheet program writes it, unclosed (<br>), and no other way.
  std::ostringstream vmlOut;
  vml.save(vmlOut, "", pugi::format_raw | pugi::format_no_empty_element_tags);
  std::string written = vmlOut.str();
  for (std::size_t at = 0; (at = written.find("<br></br>", at)) != std::string::npos; at += 4)
    written.replace(at, 9, "<br>");
  parts_[vmlPart] = std::move(written);
  if (vmlRels.Added()) parts_[RelationshipsPart(vmlPart)] = vmlRels.Xml();

  // The carried entries of controls and embedded objects name their shapes' new numbers.
  struct Renumber : pugi::xml_tree_walker {
    const std::map<long, long>* numbers;
    bool for_each(pugi::xml_node& n) override {
      const char* name = LocalName(n);
      if (std::strcmp(name, "control") != 0 && std::strcmp(name, "oleObject") != 0) return true;
      if (pugi::xml_attribute id = n.attribute("shapeId"))
        if (auto to = numbers->find(id.as_int()); to != numbers->end()) id.set_value(to->second);
      return true;
    }
  } renumber;
  renumber.numbers = &renumbered;
  if (!renumbered.empty()) root.traverse(renumber);
  if (entries.empty()) return;

  // The entries join those the sheet carries, or a <controls> of their own.
  auto controlsList = [&] {
    for (pugi::xml_node child : root.children())
      if (std::strcmp(LocalName(child), "AlternateContent") == 0 || std::strcmp(child.name(), "controls") == 0)
        if (pugi::xml_node list = child.find_node([](const pugi::xml_node& n) { return std::strcmp(LocalName(n), "controls") == 0; }))
          return list;
    return pugi::xml_node();
  };
  pugi::xml_node list = controlsList();
  if (!list) {
    pugi::xml_document made;
    made.load_string((std::string(R"(<mc:AlternateContent xmlns:mc=")") + kMarkupCompatibilityNs +
                      R"("><mc:Choice Requires="x14"><controls/></mc:Choice></mc:AlternateContent>)")
                         .c_str());
    InsertSheetElement(root, made.first_child());
    list = controlsList();
  }
  list.append_buffer(entries.data(), entries.size());
}

}  // namespace xl::xlsx
