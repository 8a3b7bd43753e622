// Putting what a workbook carries into the package the writer made: carried parts under names the
// package does not use yet, their relationships written again with targets relative to their new
// places, the relationships of sheets, drawings, the workbook and the package merged with the
// writer's under ids of their own, carried elements put where the schema orders them, and a
// content type for every part added.
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <sstream>

#include "platform/xl/files/parts/xlsx_carry.h"
#include "platform/xl/files/parts/xlsx_form_controls.h"
#include "platform/xl/files/parts/xlsx_library_limits.h"
#include "platform/xl/files/carry/xlsx_relationships_doc.h"
#include "platform/xl/files/parts/xlsx_package.h"
#include "platform/xl/files/parts/xlsx_read.h"
#include "platform/xl/files/parts/xlsx_write.h"
#include "platform/xl/files/package/xlsx_zip.h"
#include "platform/xl/model/address.h"
#include "platform/xl/model/chart_object.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/table_columns.h"
#include "platform/xl/model/workbook.h"

namespace xl::xlsx {
namespace {

constexpr const char* kOfficeRelationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr const char* kMacroProjectType = "application/vnd.ms-office.vbaProject";
constexpr const char* kChartContentType = "application/vnd.openxmlformats-officedocument.drawingml.chart+xml";

// The order of the children of a worksheet part and of a workbook part.
constexpr const char* kSheetOrder[] = {
    "sheetPr",      "dimension",       "sheetViews",       "sheetFormatPr",  "cols",           "sheetData",
    "sheetCalcPr",  "sheetProtection", "protectedRanges",  "scenarios",      "autoFilter",     "sortState",
    "dataConsolidate", "customSheetViews", "mergeCells",   "phoneticPr",     "conditionalFormatting",
    "dataValidations", "hyperlinks",   "printOptions",     "pageMargins",    "pageSetup",      "headerFooter",
    "rowBreaks",    "colBreaks",       "customProperties", "cellWatches",    "ignoredErrors",  "smartTags",
    "drawing",      "legacyDrawing",   "legacyDrawingHF",  "drawingHF",      "picture",        "oleObjects",
    "controls",     "webPublishItems", "tableParts",       "extLst"};
constexpr const char* kBookOrder[] = {
    "fileVersion", "fileSharing", "workbookPr", "workbookProtection", "bookViews", "sheets", "functionGroups",
    "externalReferences", "definedNames", "calcPr", "oleSize", "customWorkbookViews", "pivotCaches",
    "smartTagPr", "smartTagTypes", "webPublishing", "fileRecoveryPr", "webPublishObjects", "extLst"};

// The name an element is ordered by: an mc:AlternateContent stands where the element it wraps goes.
std::string OrderName(const pugi::xml_node& element) {
  if (std::strcmp(LocalName(element), "AlternateContent") == 0)
    for (pugi::xml_node wrapped : LocalChild(element, "Choice").children())
      if (wrapped.type() == pugi::node_element) return LocalName(wrapped);
  return element.name();
}

template <std::size_t N>
int RankOf(const pugi::xml_node& element, const char* const (&order)[N]) {
  const std::string name = OrderName(element);
  for (std::size_t i = 0; i < N; ++i)
    if (name == order[i]) return static_cast<int>(i);
  return static_cast<int>(N);
}

// Puts element under root before the first child that comes after it in the order; an element of
// a name the root has already goes only when it is an extension list, whose entries join the
// existing one.
template <std::size_t N>
void InsertOrdered(pugi::xml_node root, const pugi::xml_node& element, const char* const (&order)[N]) {
  const std::string name = OrderName(element);
  for (pugi::xml_node same : root.children()) {
    if (same.type() != pugi::node_element || OrderName(same) != name) continue;
    if (name == "extLst")
      for (pugi::xml_node ext : element.children()) same.append_copy(ext);
    return;
  }
  const int rank = RankOf(element, order);
  for (pugi::xml_node child : root.children()) {
    if (child.type() == pugi::node_element && RankOf(child, order) > rank) {
      root.insert_copy_before(element, child);
      return;
    }
  }
  root.append_copy(element);
}

// Gives the workbook's element of a name the carried attributes it lacks, making the element in its
// place when the writer wrote none.
void AddCarriedAttributes(pugi::xml_node book, const char* name,
                          const std::vector<std::pair<std::string, std::string>>& attributes) {
  if (attributes.empty()) return;
  pugi::xml_node node = book.child(name);
  if (!node) {
    pugi::xml_document made;
    made.append_child(name);
    InsertOrdered(book, made.first_child(), kBookOrder);
    node = book.child(name);
  }
  for (const auto& [key, value] : attributes)
    if (!node.attribute(key.c_str())) node.append_attribute(key.c_str()) = value.c_str();
}

std::string FolderOf(const std::string& part) {
  const std::size_t slash = part.rfind('/');
  return slash == std::string::npos ? "" : part.substr(0, slash + 1);
}

std::vector<std::string> Segments(const std::string& path) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) out.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// The target of a relationship from one part to another, relative to the first one's folder.
std::string Relative(const std::string& from, const std::string& to) {
  const std::vector<std::string> a = Segments(FolderOf(from)), b = Segments(to);
  std::size_t common = 0;
  while (common < a.size() && common + 1 < b.size() && a[common] == b[common]) ++common;
  std::string out;
  for (std::size_t i = common; i < a.size(); ++i) out += "../";
  for (std::size_t i = common; i < b.size(); ++i) out += b[i] + (i + 1 < b.size() ? "/" : "");
  return out;
}

std::string Serialize(const pugi::xml_document& doc) {
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw);
  return out.str();
}

bool Load(pugi::xml_document& doc, const std::string& xml) {
  return doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_declaration);
}

// Gives the relationship ids an element and everything inside it uses their new values. The
// elements are visited in document order without recursion: a carried element may nest deeper than
// a stack allows.
void RenameIds(pugi::xml_node element, const std::map<std::string, std::string>& ids) {
  for (pugi::xml_node n = element; n;) {
    if (n.type() == pugi::node_element) {
      for (pugi::xml_attribute a : n.attributes()) {
        if (!std::strchr(a.name(), ':') || std::strncmp(a.name(), "xmlns", 5) == 0) continue;
        if (auto it = ids.find(a.value()); it != ids.end()) a.set_value(it->second.c_str());
      }
      if (n.first_child()) {
        n = n.first_child();
        continue;
      }
    }
    while (n != element && !n.next_sibling()) n = n.parent();
    n = n == element ? pugi::xml_node() : n.next_sibling();
  }
}

// A carried element parsed, its relationship ids renamed; an empty document when it uses an id
// that was lost.
bool ParseElement(const std::string& xml, const std::map<std::string, std::string>& ids,
                  const std::set<std::string>& lost, pugi::xml_document& doc) {
  if (RefersToAny(xml, lost) || !doc.load_buffer(xml.data(), xml.size())) return false;
  RenameIds(doc.first_child(), ids);
  return true;
}

// A sheet name quoted as a reference writes it, and bare as it may stand when it needs no quotes.
std::string QuotedName(const std::string& name) {
  std::string quoted = "'";
  for (char c : name) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return quoted + "'";
}
bool NeedsNoQuotes(const std::string& name) {
  bool plain = !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0]));
  for (unsigned char c : name) plain = plain && (std::isalnum(c) || c == '_' || c == '.' || c >= 0x80);
  return plain;
}

std::string ReplaceSheetReference(const std::string& xml, const std::string& old, const std::string& now) {
  std::string out;
  std::size_t at = 0;
  for (std::size_t hit; (hit = xml.find(old, at)) != std::string::npos; at = hit + old.size()) {
    const char before = hit > 0 ? xml[hit - 1] : '>';
    const bool whole = !(std::isalnum(static_cast<unsigned char>(before)) || before == '_' || before == '.' ||
                         before == '\'' || static_cast<unsigned char>(before) >= 0x80);
    out.append(xml, at, hit - at);
    out += whole ? now : old;
  }
  out.append(xml, at, std::string::npos);
  return out;
}

// A chart of a sheet that now has another name (a copy) points at the sheet under its new name.
std::string RenameSheetInChart(const std::string& xml, const std::string& from, const std::string& to) {
  const std::string now = QuotedName(to) + "!";
  std::string out = ReplaceSheetReference(xml, QuotedName(from) + "!", now);
  return NeedsNoQuotes(from) ? ReplaceSheetReference(out, from + "!", now) : out;
}

// A picture's "file:///" address: "/tmp/a.png" → "file:///tmp/a.png".
std::string FileAddress(const std::string& path) {
  return path.starts_with("/") ? "file://" + path : "file:///" + path;
}

}  // namespace

namespace {

// The picture's locks in place of those the writer library gives every picture (an aspect lock): a
// picture read from a file gets the a:picLocks it was read with, a picture the host made its aspect
// lock; noChangeAspect follows lockAspectRatio where that differs from what was read.
void WritePictureLocks(pugi::xml_node properties, const Picture& picture) {
  pugi::xml_node locks = LocalChild(properties, "picLocks");
  const std::string name = locks ? locks.name() : "a:picLocks";
  if (picture.readLocks) {
    if (locks) properties.remove_child(locks);
    const Picture::Locks& read = *picture.readLocks;
    bool readAspect = false;
    for (const auto& [attribute, value] : read.attributes)
      if (attribute == "noChangeAspect") readAspect = value == "1" || value == "true";
    if (!read.element && readAspect == picture.lockAspectRatio) return;
    locks = properties.prepend_child(name.c_str());
    for (const auto& [attribute, value] : read.attributes) locks.append_attribute(attribute.c_str()) = value.c_str();
    // The namespaces of prefixed attributes are declared on the locks themselves: the drawing
    // written here need not declare them.
    for (const auto& [prefix, uri] : read.namespaces) {
      const std::string declaration = "xmlns:" + prefix;
      if (!locks.attribute(declaration.c_str())) locks.append_attribute(declaration.c_str()) = uri.c_str();
    }
    for (const std::string& xml : read.children) {
      pugi::xml_document child;
      if (Load(child, xml)) locks.append_copy(child.document_element());
    }
    if (readAspect == picture.lockAspectRatio) return;
  } else if (!locks) {
    return;
  }
  pugi::xml_attribute aspect = locks.attribute("noChangeAspect");
  if (!aspect) aspect = locks.append_attribute("noChangeAspect");
  aspect.set_value(picture.lockAspectRatio ? "1" : "0");
}

// What the writer library leaves out of a picture it wrote: the picture's own name, its description
// whole (the library cuts an attribute short at 2,080 bytes), its hyperlink, the link to its file
// and its locks.
void MendPicture(pugi::xml_node pic, const Picture& picture, RelationshipsDoc& drawingRels) {
  constexpr const char* kRelationshipsNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  pugi::xml_node props = LocalChild(LocalChild(pic, "nvPicPr"), "cNvPr");
  if (!picture.name.empty()) props.attribute("name").set_value(picture.name.c_str());
  if (pugi::xml_attribute description = props.attribute("descr"))
    description.set_value(picture.alternativeText.c_str());
  if (!picture.hyperlink.empty()) {
    const bool external = !picture.hyperlink.starts_with("#");
    const std::string id = drawingRels.Add(std::string(kOfficeRelationships) + "hyperlink", picture.hyperlink, external);
    pugi::xml_node link = props.prepend_child("a:hlinkClick");
    link.append_attribute("xmlns:r") = kRelationshipsNamespace;
    link.append_attribute("r:id") = id.c_str();
  }
  WritePictureLocks(LocalChild(LocalChild(pic, "nvPicPr"), "cNvPicPr"), picture);
  pugi::xml_node blip = LocalChild(LocalChild(pic, "blipFill"), "blip");
  if (picture.linked && !picture.sourcePath.empty() && blip) {
    const std::string id = drawingRels.Add(std::string(kOfficeRelationships) + "image", FileAddress(picture.sourcePath), true);
    if (!blip.attribute("xmlns:r")) blip.append_attribute("xmlns:r") = kRelationshipsNamespace;
    blip.append_attribute("r:link") = id.c_str();
  }
}

// A copy of the writer's anchor of a picture made the anchor of another picture of the same image:
// its place, size, way of following its cells, id and description are the other picture's.
void ShowAgain(pugi::xml_node anchor, const Worksheet& sheet, const Picture& picture, unsigned id) {
  anchor.remove_attribute("editAs");
  if (picture.placement != xlMoveAndSize)
    anchor.prepend_attribute("editAs") = picture.placement == xlMove ? "oneCell" : "absolute";
  PlaceDrawingAnchor(anchor, sheet, picture);
  const pugi::xml_node pic = LocalChild(anchor, "pic");
  const pugi::xml_node frame = LocalChild(LocalChild(pic, "spPr"), "xfrm");
  const auto emu = [](double points) { return std::to_string(std::llround(points * 12700.0)); };
  LocalChild(frame, "off").attribute("x").set_value(emu(picture.left).c_str());
  LocalChild(frame, "off").attribute("y").set_value(emu(picture.top).c_str());
  LocalChild(frame, "ext").attribute("cx").set_value(emu(picture.width).c_str());
  LocalChild(frame, "ext").attribute("cy").set_value(emu(picture.height).c_str());
  pugi::xml_node props = LocalChild(LocalChild(pic, "nvPicPr"), "cNvPr");
  props.attribute("id").set_value(id);
  props.attribute("name").set_value(("Picture " + std::to_string(id - 1)).c_str());
  props.remove_attribute("descr");
  if (!picture.alternativeText.empty()) props.append_attribute("descr") = picture.alternativeText.c_str();
}

}  // namespace

struct CarryWriter::Scope {
  const CarriedParts* parts = nullptr;
  std::map<std::string, std::string> names;  // old name → new name; "" when the part could not go
  std::string sheetFrom, sheetTo;            // a sheet saved under another name than it was read
  // The series references of the sheet's charts that moved since they were read, by chart part.
  std::map<std::string, const std::vector<std::string>*> series;
};

CarryWriter::CarryWriter(const ZipPackage& package, const Workbook& wb, int fileFormat, std::string contentTypes)
    : package_(package), wb_(wb), fileFormat_(fileFormat), typesXml_(std::move(contentTypes)) {
  for (const std::string& name : package.Names()) used_.insert(name);
  if (typesXml_.empty()) typesXml_ = Existing("[Content_Types].xml");
  // A workbook saved without macros leaves its macro project (and what only the project uses) out.
  const bool macros = fileFormat == xlOpenXMLWorkbookMacroEnabled;
  Scope book;
  book.parts = &wb.Carried().parts;
  for (const auto& [name, part] : wb.Carried().parts)
    if (macros || part->contentType != kMacroProjectType) EmitPart(name, book);
  bookNames_ = std::move(book.names);
}

std::string CarryWriter::BookName(const std::string& part) const {
  auto it = bookNames_.find(part);
  return it == bookNames_.end() ? "" : it->second;
}

std::string CarryWriter::Existing(const std::string& part) {
  if (auto it = parts_.find(part); it != parts_.end()) return it->second;
  std::string xml;
  package_.Read(part, xml);
  return xml;
}

bool CarryWriter::NameLess::operator()(const std::string& a, const std::string& b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

std::string CarryWriter::Claim(const std::string& wanted) {
  if (used_.insert(wanted).second) return wanted;
  const std::size_t slash = wanted.rfind('/') == std::string::npos ? 0 : wanted.rfind('/') + 1;
  std::size_t dot = wanted.find('.', slash);
  if (dot == std::string::npos) dot = wanted.size();
  std::size_t stemEnd = dot;
  while (stemEnd > slash && std::isdigit(static_cast<unsigned char>(wanted[stemEnd - 1]))) --stemEnd;
  const std::string stem = wanted.substr(0, stemEnd), ext = wanted.substr(dot);
  for (long n = 1;; ++n) {
    std::string name = stem + std::to_string(n) + ext;
    if (used_.insert(name).second) return name;
  }
}

void CarryWriter::AddContentType(const std::string& part, const std::string& type) {
  typeOverrides_.emplace_back(part, type);
}

std::string CarryWriter::EmitPart(const std::string& name, Scope& scope) {
  if (auto it = scope.names.find(name); it != scope.names.end()) return it->second;
  auto found = scope.parts->find(name);
  if (found == scope.parts->end()) {
    auto book = bookNames_.find(name);
    return book == bookNames_.end() ? "" : book->second;
  }
  const CarriedPart& part = *found->second;
  const std::string newName = Claim(name);
  scope.names[name] = newName;
  RelationshipsDoc rels("");
  std::set<std::string> lost;
  std::map<std::string, std::string> ids;
  for (const CarriedRelationship& rel : part.relationships) {
    // A part's own relationships keep their ids: its bytes use them.
    std::string target = rel.external ? rel.target : EmitPart(rel.target, scope);
    if (target.empty()) {
      lost.insert(rel.id);
      continue;
    }
    pugi::xml_node r = rels.Root().append_child("Relationship");
    r.append_attribute("Id") = rel.id.c_str();
    r.append_attribute("Type") = rel.type.c_str();
    r.append_attribute("Target") = (rel.external ? target : Relative(newName, target)).c_str();
    if (rel.external) r.append_attribute("TargetMode") = "External";
  }
  if (RefersToAny(part.bytes, lost)) {
    scope.names[name] = "";
    return "";
  }
  const bool renamedSheet = !scope.sheetFrom.empty() && scope.sheetFrom != scope.sheetTo;
  parts_[newName] = renamedSheet && part.contentType == kChartContentType
                        ? RenameSheetInChart(part.bytes, scope.sheetFrom, scope.sheetTo)
                        : part.bytes;
  if (auto moved = scope.series.find(name); moved != scope.series.end())
    parts_[newName] = WithChartFormulas(parts_[newName], *moved->second);
  if (rels.Root().first_child()) parts_[RelationshipsPart(newName)] = rels.Xml();
  AddContentType(newName, part.contentType);
  return newName;
}

void CarryWriter::EmitRelationships(const std::vector<CarriedRelationship>& carried, const std::string& fromPart,
                                    Scope& scope, RelationshipsDoc& doc, std::map<std::string, std::string>& ids,
                                    std::set<std::string>& lost) {
  for (const CarriedRelationship& rel : carried) {
    const std::string target = rel.external ? rel.target : EmitPart(rel.target, scope);
    if (target.empty()) lost.insert(rel.id);
    else ids[rel.id] = doc.Add(rel.type, rel.external ? target : Relative(fromPart, target), rel.external);
  }
}

void InsertSheetElement(pugi::xml_node root, const pugi::xml_node& element) { InsertOrdered(root, element, kSheetOrder); }

std::string RelativeTarget(const std::string& from, const std::string& to) { return Relative(from, to); }

bool ParseCarriedElement(const std::string& xml, const std::map<std::string, std::string>& ids,
                         const std::set<std::string>& lost, pugi::xml_document& doc) {
  return ParseElement(xml, ids, lost, doc);
}

std::string CarryWriter::SheetXml(std::size_t i, const std::string& xml) {
  const auto worksheets = wb_.Worksheets();
  if (i >= worksheets.size()) return xml;
  const Worksheet& ws = *worksheets[i];
  const std::string part = "xl/worksheets/sheet" + std::to_string(i + 1) + ".xml";
  const std::string relsPart = RelationshipsPart(part);
  if (HasCommentDrawingExtras(ws)) WriteCommentDrawing(ws, part);
  if (HasCommentsBeyondLibraryLimit(ws)) WriteWholeCommentTexts(ws, part);
  const bool singleMerges =
      std::any_of(ws.MergedAreas().begin(), ws.MergedAreas().end(), [](const Area& a) { return a.IsSingleCell(); });
  if (!ws.Carried() && ws.HyperlinkList().empty() && !ws.AutoFilterMode() && ws.ListObjectList().empty() &&
      !HasWrittenPictures(ws) && !singleMerges && !HasFormControls(ws))
    return xml;
  static const CarriedSheet kNothing;
  const CarriedSheet& carried = ws.Carried() ? *ws.Carried() : kNothing;
  pugi::xml_document doc;
  if (!Load(doc, xml)) return xml;
  pugi::xml_node root = doc.child("worksheet");
  RelationshipsDoc rels(Existing(relsPart));
  Scope scope;
  scope.parts = &carried.parts;
  scope.sheetFrom = carried.sourceName;
  scope.sheetTo = ws.Name();

  // The relationships of the sheet's elements, then the elements.
  std::map<std::string, std::string> ids;
  std::set<std::string> lost;
  EmitRelationships(carried.relationships, part, scope, rels, ids, lost);
  for (const CarriedElement& e : carried.elements) {
    pugi::xml_document element;
    if (ParseElement(e.xml, ids, lost, element)) InsertOrdered(root, element.first_child(), kSheetOrder);
  }

  WriteSheetObjects(ws, part, root, rels);
  WriteFormControls(ws, part, root, rels, carried, scope);

  // The sheet properties the writer does not make.
  if (!carried.sheetPrAttributes.empty() || !carried.outlinePr.empty()) {
    pugi::xml_node pr = root.child("sheetPr");
    if (!pr) pr = root.prepend_child("sheetPr");
    for (const auto& [name, value] : carried.sheetPrAttributes)
      if (!pr.attribute(name.c_str())) pr.append_attribute(name.c_str()) = value.c_str();
    pugi::xml_document outline;
    if (!carried.outlinePr.empty() && !pr.child("outlinePr") &&
        outline.load_buffer(carried.outlinePr.data(), carried.outlinePr.size())) {
      if (pugi::xml_node setup = pr.child("pageSetUpPr")) pr.insert_copy_before(outline.first_child(), setup);
      else pr.append_copy(outline.first_child());
    }
  }

  WriteDrawing(ws, part, root, rels, carried, scope);
  if (rels.Added()) parts_[relsPart] = rels.Xml();
  return Serialize(doc);
}

// The sheet's drawing: the writer's pictures given what the writer library cannot write (their
// names, hyperlinks, links to their files and unlocked aspect ratios), the charts and shapes the
// sheet carries joined to it (or to a drawing made for them), and every object in the sheet's order.
// A chart or group the sheet holds as a shape goes with that shape: gone when it was deleted, at its
// place when moved.
void CarryWriter::WriteDrawing(const Worksheet& ws, const std::string& part, pugi::xml_node root,
                               RelationshipsDoc& rels, const CarriedSheet& carried, Scope& scope) {
  std::map<std::size_t, const Shape*> standing;
  for (const auto& shape : ws.Shapes())
    if (const CarriedAnchorLink* link = CarriedAnchorOf(*shape); link && link->sheet.lock().get() == &carried)
      standing.emplace(link->index, shape.get());
  for (const auto& [index, shape] : standing)
    if (const auto* chart = dynamic_cast<const ChartObject*>(shape);
        chart && !chart->seriesPart.empty() && chart->seriesFormulas != chart->readSeriesFormulas)
      scope.series[chart->seriesPart] = &chart->seriesFormulas;
  std::vector<std::size_t> kept;
  std::string keptXml;
  for (std::size_t a = 0; a < carried.drawingAnchors.size(); ++a) {
    pugi::xml_document anchor;
    const std::string& xml = carried.drawingAnchors[a];
    if (!standing.count(a) && anchor.load_buffer(xml.data(), xml.size()) && HeldAsShape(anchor.first_child())) continue;
    kept.push_back(a);
    keptXml += xml;
  }
  std::string drawingPart;
  if (const std::string target = rels.TargetOf("drawing"); !target.empty()) drawingPart = ResolveTarget(FolderOf(part), target);
  pugi::xml_document drawing;
  const bool written = !drawingPart.empty() && Load(drawing, Existing(drawingPart));
  const std::vector<const Picture*> undecoded = UndecodedPictures(ws);
  if (kept.empty() && !written && undecoded.empty() && !HasFormControls(ws)) return;
  if (!written) {
    drawingPart = Claim("xl/drawings/drawing1.xml");
    drawing.reset();
    pugi::xml_node decl = drawing.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    decl.append_attribute("standalone") = "yes";
    pugi::xml_node wsDr = drawing.append_child("xdr:wsDr");
    wsDr.append_attribute("xmlns:xdr") = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
    wsDr.append_attribute("xmlns:a") = "http://schemas.openxmlformats.org/drawingml/2006/main";
    AddContentType(drawingPart, "application/vnd.openxmlformats-officedocument.drawing+xml");
    const std::string id = rels.Add(std::string(kOfficeRelationships) + "drawing", Relative(part, drawingPart), false);
    pugi::xml_document element;
    pugi::xml_node d = element.append_child("drawing");
    d.append_attribute("r:id") = id.c_str();
    if (!root.attribute("xmlns:r")) d.append_attribute("xmlns:r") = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    InsertOrdered(root, d, kSheetOrder);
  }
  RelationshipsDoc drawingRels(Existing(RelationshipsPart(drawingPart)));
  pugi::xml_node wsDr = drawing.document_element();

  // The writer's anchors are its pictures, in the sheet's order, each image once; a picture that
  // shows an image again takes a copy of the anchor of its first showing, at its own place.
  std::map<const Shape*, pugi::xml_node> nodeOf;
  const std::vector<const Picture*> pictures = WrittenPictures(ws);
  const std::vector<const Picture*> first = FirstShowings(pictures);
  std::size_t p = 0;
  unsigned nextId = 0;
  for (pugi::xml_node anchor : wsDr.children()) {
    const pugi::xml_node props = LocalChild(LocalChild(LocalChild(anchor, "pic"), "nvPicPr"), "cNvPr");
    nextId = std::max(nextId, props.attribute("id").as_uint() + 1);
    while (p < pictures.size() && first[p] != pictures[p]) ++p;
    if (!LocalChild(anchor, "pic") || p >= pictures.size()) continue;
    nodeOf[pictures[p++]] = anchor;
  }
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    auto shown = nodeOf.find(first[i]);
    if (first[i] == pictures[i] || shown == nodeOf.end()) continue;
    nodeOf[pictures[i]] = wsDr.append_copy(shown->second);
    ShowAgain(nodeOf[pictures[i]], ws, *pictures[i], nextId++);
  }
  for (const Picture* picture : pictures)
    if (auto node = nodeOf.find(picture); node != nodeOf.end()) MendPicture(LocalChild(node->second, "pic"), *picture, drawingRels);
  for (const Picture* picture : undecoded)
    nodeOf[picture] = AddUndecodedPicture(wsDr, ws, *picture, drawingPart, drawingRels);
  AddControlAnchors(wsDr, ws, nodeOf);

  std::map<std::string, std::string> drawingIds;
  std::set<std::string> drawingLost;
  for (const CarriedRelationship& rel : carried.drawingRelationships) {
    if (!RefersToAny(keptXml, {rel.id})) continue;  // the chart of a deleted object goes with it
    const std::string target = rel.external ? rel.target : EmitPart(rel.target, scope);
    if (target.empty()) drawingLost.insert(rel.id);
    else drawingIds[rel.id] = drawingRels.Add(rel.type, rel.external ? target : Relative(drawingPart, target), rel.external);
  }
  std::vector<std::pair<std::size_t, pugi::xml_node>> loose;  // carried objects the sheet does not hold
  for (std::size_t a : kept) {
    pugi::xml_document element;
    if (!ParseElement(carried.drawingAnchors[a], drawingIds, drawingLost, element)) continue;
    auto shape = standing.find(a);
    if (shape != standing.end() && MovedSinceRead(*shape->second))
      PlaceDrawingAnchor(element.first_child(), ws, *shape->second);
    pugi::xml_node node = wsDr.append_copy(element.first_child());
    if (shape != standing.end()) nodeOf[shape->second] = node;
    else loose.emplace_back(a < carried.drawingAnchorPlaces.size() ? carried.drawingAnchorPlaces[a] : SIZE_MAX, node);
  }

  // Each object moved to the end in turn: the sheet's objects in its order, each loose one after
  // as many of them as stood before it when it was read.
  std::size_t placed = 0, nextLoose = 0;
  auto looseUpTo = [&](std::size_t count) {
    for (; nextLoose < loose.size() && loose[nextLoose].first <= count; ++nextLoose) wsDr.append_move(loose[nextLoose].second);
  };
  for (const auto& shape : ws.Shapes()) {
    auto node = nodeOf.find(shape.get());
    if (node == nodeOf.end()) continue;
    looseUpTo(placed);
    wsDr.append_move(node->second);
    ++placed;
  }
  looseUpTo(SIZE_MAX);

  parts_[drawingPart] = Serialize(drawing);
  if (drawingRels.Added()) parts_[RelationshipsPart(drawingPart)] = drawingRels.Xml();
}

// A picture the picture library could not decode, written as it came: its bytes as a part of its own,
// anchored at its place with its size, with what MendPicture gives every picture.
pugi::xml_node CarryWriter::AddUndecodedPicture(pugi::xml_node wsDr, const Worksheet& ws, const Picture& picture,
                                                const std::string& drawingPart, RelationshipsDoc& drawingRels) {
  static const std::map<std::string, std::string> kTypes = {
      {"png", "image/png"},  {"jpeg", "image/jpeg"}, {"gif", "image/gif"},   {"bmp", "image/bmp"},
      {"tiff", "image/tiff"}, {"emf", "image/x-emf"}, {"wmf", "image/x-wmf"}};
  // Each image is one part, named by one relationship of each drawing that shows it.
  auto [media, added] = undecodedMedia_.try_emplace(std::string_view(picture.bytes.str()));
  if (added) {
    const auto type = kTypes.find(picture.extension);
    media->second = Claim("xl/media/image1." + picture.extension);
    parts_[media->second] = picture.bytes;
    AddContentType(media->second, type == kTypes.end() ? "application/octet-stream" : type->second);
  }
  const std::string& image = media->second;
  auto [named, fresh] = imageIds_.try_emplace(drawingPart + "\n" + image);
  if (fresh) named->second = drawingRels.Add(std::string(kOfficeRelationships) + "image", Relative(drawingPart, image), false);
  const std::string& id = named->second;
  const std::string number = std::to_string(1024 + std::distance(wsDr.begin(), wsDr.end()));
  const std::string xml =
      R"(<xdr:oneCellAnchor xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing" )"
      R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" )"
      R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
      R"(<xdr:from><xdr:col>0</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>0</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>)"
      R"(<xdr:ext cx="0" cy="0"/><xdr:pic><xdr:nvPicPr><xdr:cNvPr id=")" + number + R"(" name="Picture )" + number +
      R"("/><xdr:cNvPicPr/></xdr:nvPicPr><xdr:blipFill><a:blip r:embed=")" + id +
      R"("/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill><xdr:spPr><a:xfrm><a:off x="0" y="0"/>)"
      R"(<a:ext cx="0" cy="0"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic>)"
      R"(<xdr:clientData/></xdr:oneCellAnchor>)";
  pugi::xml_document doc;
  doc.load_string(xml.c_str());
  pugi::xml_node anchor = wsDr.append_copy(doc.first_child());
  PlaceDrawingAnchor(anchor, ws, picture);
  pugi::xml_node pic = LocalChild(anchor, "pic");
  pugi::xml_node extent = LocalChild(LocalChild(LocalChild(pic, "spPr"), "xfrm"), "ext");
  extent.attribute("cx") = LocalChild(anchor, "ext").attribute("cx").value();
  extent.attribute("cy") = LocalChild(anchor, "ext").attribute("cy").value();
  LocalChild(LocalChild(pic, "nvPicPr"), "cNvPr").append_attribute("descr") = picture.alternativeText.c_str();
  MendPicture(pic, picture, drawingRels);
  return anchor;
}

void CarryWriter::WriteCommentDrawing(const Worksheet& ws, const std::string& part) {
  const std::string target = RelationshipsDoc(Existing(RelationshipsPart(part))).TargetOf("vmlDrawing");
  if (target.empty()) return;
  const std::string vmlPart = ResolveTarget(FolderOf(part), target);
  RelationshipsDoc vmlRels(Existing(RelationshipsPart(vmlPart)));
  const std::string vml = PatchCommentVml(Existing(vmlPart), ws, [&](const CommentData& comment) {
    const std::string ext = comment.fillExtension.empty() ? "png" : comment.fillExtension;
    const std::string image = Claim("xl/media/image1." + ext);
    parts_[image] = comment.fillPicture;
    AddContentType(image, "image/" + ext);
    return vmlRels.Add(std::string(kOfficeRelationships) + "image", Relative(vmlPart, image), false);
  });
  parts_[vmlPart] = vml;
  if (vmlRels.Added()) parts_[RelationshipsPart(vmlPart)] = vmlRels.Xml();
}

void CarryWriter::WriteSheetObjects(const Worksheet& ws, const std::string& part, pugi::xml_node root,
                                    RelationshipsDoc& rels) {
  // A merge of one cell, which the writer library refuses, joins the library's merged areas.
  for (const Area& a : ws.MergedAreas()) {
    if (!a.IsSingleCell()) continue;
    if (!root.child("mergeCells")) {
      pugi::xml_document doc;
      InsertOrdered(root, doc.append_child("mergeCells"), kSheetOrder);
    }
    pugi::xml_node list = root.child("mergeCells");
    list.append_child("mergeCell").append_attribute("ref") = AreaAddress(a, false, false).c_str();
    if (!list.attribute("count")) list.prepend_attribute("count");
    list.attribute("count").set_value(static_cast<unsigned>(std::distance(list.children().begin(), list.children().end())));
  }
  if (!ws.HyperlinkList().empty()) {
    pugi::xml_document doc;
    pugi::xml_node list = doc.append_child("hyperlinks");
    for (const HyperlinkData& h : ws.HyperlinkList()) {
      pugi::xml_node link = list.append_child("hyperlink");
      link.append_attribute("ref") = AreaAddress(h.area, false, false).c_str();
      if (!h.address.empty())
        link.append_attribute("r:id") = rels.Add(std::string(kOfficeRelationships) + "hyperlink", h.address, true).c_str();
      if (!h.subAddress.empty()) link.append_attribute("location") = h.subAddress.c_str();
      if (!h.screenTip.empty()) link.append_attribute("tooltip") = CharacterEscaped(h.screenTip).c_str();
      if (!h.textToDisplay.empty()) link.append_attribute("display") = CharacterEscaped(h.textToDisplay).c_str();
    }
    InsertOrdered(root, list, kSheetOrder);
  }
  if (const auto& filter = ws.AutoFilterState()) {
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("autoFilter");
    node.append_attribute("ref") = AreaAddress(filter->range, false, false).c_str();
    for (const FilterColumn& column : filter->columns) {
      pugi::xml_document c;
      if (!c.load_buffer(column.xml.data(), column.xml.size())) continue;
      pugi::xml_node copy = node.append_copy(c.first_child());
      if (column.colId >= 0) {
        if (!copy.attribute("colId")) copy.prepend_attribute("colId");
        copy.attribute("colId").set_value(column.colId);
      }
    }
    InsertOrdered(root, node, kSheetOrder);
  }
  if (!ws.ListObjectList().empty()) {
    pugi::xml_document doc;
    pugi::xml_node list = doc.append_child("tableParts");
    list.append_attribute("count") = static_cast<unsigned>(ws.ListObjectList().size());
    for (const ListObjectData& table : ws.ListObjectList()) {
      // Table names are unique in a workbook: a copy's table takes the next free number.
      std::string name = table.name.empty() ? "Table" : table.name;
      for (long n = 2; !tableNames_.insert(name).second; ++n) name = (table.name.empty() ? "Table" : table.name) + std::to_string(n);
      const std::string target = Claim("xl/tables/table1.xml");
      parts_[target] = TablePartXml(table, name, ++nextTableId_, TableColumnNames(ws, table));
      AddContentType(target, "application/vnd.openxmlformats-officedocument.spreadsheetml.table+xml");
      list.append_child("tablePart").append_attribute("r:id") =
          rels.Add(std::string(kOfficeRelationships) + "table", Relative(part, target), false).c_str();
    }
    InsertOrdered(root, list, kSheetOrder);
  }
}

std::string CarryWriter::WorkbookXml(const std::string& xml) {
  pugi::xml_document doc;
  if (!Load(doc, xml)) return xml;
  pugi::xml_node book = doc.child("workbook");
  const CarriedBook& carried = wb_.Carried();
  const std::string mainPart = "xl/workbook.xml", relsPart = RelationshipsPart(mainPart);
  RelationshipsDoc rels(Existing(relsPart));

  // Formula results are stored: the workbook asks for calculation on load only when it did so.
  if (pugi::xml_node calc = book.child("calcPr")) calc.remove_attribute("fullCalcOnLoad");
  AddCarriedAttributes(book, "calcPr", carried.calcPrAttributes);
  AddCarriedAttributes(book, "workbookPr", carried.workbookPrAttributes);

  std::map<std::string, std::string> ids;
  std::set<std::string> lost;
  for (const CarriedRelationship& rel : carried.relationships) {
    const std::string target = rel.external ? rel.target : BookName(rel.target);
    if (target.empty()) lost.insert(rel.id);
    else ids[rel.id] = rels.Add(rel.type, rel.external ? target : Relative(mainPart, target), rel.external);
  }
  for (const CarriedElement& e : carried.elements) {
    pugi::xml_document element;
    if (ParseElement(e.xml, ids, lost, element)) InsertOrdered(book, element.first_child(), kBookOrder);
  }

  // Chart sheets (and the dialog and macro sheets carried as they are) take their places among the
  // worksheets the writer wrote; sheet-local names and the active tab count every sheet.
  bool hasChartSheets = false;
  for (const auto& s : wb_.Sheets()) hasChartSheets = hasChartSheets || (!s->IsWorksheet() && s->Carried());
  if (hasChartSheets) {
    pugi::xml_node sheets = book.child("sheets");
    std::vector<pugi::xml_node> written;
    for (pugi::xml_node s : sheets.children("sheet")) written.push_back(s);
    // The writer library writes no workbook without a worksheet: the empty one it wrote for a
    // workbook of chart sheets alone goes again (its part goes in FinishPackage).
    if (wb_.Worksheets().empty()) {
      for (pugi::xml_node s : written) {
        rels.Remove(PrefixedAttribute(s, "id"));
        sheets.remove_child(s);
      }
      written.clear();
    }
    std::map<long, long> position;  // the writer's sheet index → the index among all sheets
    long nextId = 0;
    for (pugi::xml_node s : written) nextId = std::max<long>(nextId, s.attribute("sheetId").as_int());
    std::size_t w = 0;
    long index = 0;
    pugi::xml_node after;
    for (const auto& s : wb_.Sheets()) {
      if (s->IsWorksheet()) {
        if (w < written.size()) {
          position[static_cast<long>(w)] = index++;
          after = written[w++];
        }
        continue;
      }
      if (!s->Carried()) continue;
      Scope scope;
      scope.parts = &s->Carried()->parts;
      const std::string target = EmitPart(s->Carried()->chartSheetPart, scope);
      if (target.empty()) continue;
      const std::string& type = s->Carried()->sheetType;
      const std::string id =
          rels.Add(type.empty() ? std::string(kOfficeRelationships) + "chartsheet" : type, Relative(mainPart, target), false);
      pugi::xml_node node = after ? sheets.insert_child_after("sheet", after) : sheets.prepend_child("sheet");
      node.append_attribute("name") = s->Name().c_str();
      node.append_attribute("sheetId") = ++nextId;
      if (s->Visible() == xlSheetHidden) node.append_attribute("state") = "hidden";
      else if (s->Visible() == xlSheetVeryHidden) node.append_attribute("state") = "veryHidden";
      node.append_attribute("r:id") = id.c_str();
      after = node;
      ++index;
    }
    for (pugi::xml_node n : book.child("definedNames").children("definedName"))
      if (pugi::xml_attribute local = n.attribute("localSheetId"))
        local.set_value(position.count(local.as_int()) ? position[local.as_int()] : local.as_int());
    const long active = wb_.ActiveSheet() ? wb_.PositionOf(*wb_.ActiveSheet()) : 0;
    if (pugi::xml_node view = book.child("bookViews").child("workbookView")) {
      view.remove_attribute("activeTab");
      view.remove_attribute("firstSheet");
      if (active > 0) view.append_attribute("activeTab") = active;
    }
  }
  if (rels.Added()) parts_[relsPart] = rels.Xml();

  // The package's own relationships (custom properties, a thumbnail).
  if (!carried.packageRelationships.empty()) {
    RelationshipsDoc package(Existing("_rels/.rels"));
    for (const CarriedRelationship& rel : carried.packageRelationships) {
      const std::string target = rel.external ? rel.target : BookName(rel.target);
      if (!target.empty()) package.Add(rel.type, target, rel.external);
    }
    if (package.Added()) parts_["_rels/.rels"] = package.Xml();
  }
  if (!carried.theme.empty() && used_.count("xl/theme/theme1.xml")) parts_["xl/theme/theme1.xml"] = carried.theme;
  return Serialize(doc);
}

std::map<std::string, std::string> CarryWriter::TakeParts() {
  if (!typeOverrides_.empty()) {
    pugi::xml_document doc;
    if (Load(doc, typesXml_)) {
      pugi::xml_node types = doc.child("Types");
      // The parts named so far, looked up at once: a sheet of thousands of check boxes adds as
      // many properties parts.
      std::set<std::string> named;
      for (pugi::xml_node o : types.children("Override")) named.insert(o.attribute("PartName").value());
      for (const auto& [part, type] : typeOverrides_) {
        const std::string name = "/" + part;
        if (!named.insert(name).second) continue;
        pugi::xml_node o = types.append_child("Override");
        o.append_attribute("PartName") = name.c_str();
        o.append_attribute("ContentType") = type.c_str();
      }
      parts_["[Content_Types].xml"] = Serialize(doc);
    }
  }
  return std::move(parts_);
}

}  // namespace xl::xlsx
