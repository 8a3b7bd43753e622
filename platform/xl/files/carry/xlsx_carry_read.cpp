// Reading what a package carries: the parts the model does not write itself, found through the
// relationships of the workbook, the package and each sheet, with their content types and their
// own relationships. A part that is missing is dropped, and so is whatever depends on it alone; the
// workbook opens without it. A part the package holds that cannot be read (damaged, claiming to be
// XML and not, or beyond what reading it may take) refuses the workbook: opened without it, the
// workbook would lose it on its next save without a word.
#include <pugixml.hpp>

#include <cstring>
#include <functional>
#include <sstream>

#include "platform/xl/files/parts/xlsx_carry.h"
#include "platform/xl/files/package/xlsx_namespaces.h"
#include "platform/xl/files/parts/xlsx_package.h"
#include "platform/xl/files/parts/xlsx_read.h"
#include "platform/xl/files/package/xlsx_zip.h"

namespace xl::xlsx {
namespace {

constexpr const char* kRelationshipsNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

std::string FolderOf(const std::string& part) {
  const std::size_t slash = part.rfind('/');
  return slash == std::string::npos ? "" : part.substr(0, slash + 1);
}

std::string LastSegment(const std::string& type) { return type.substr(type.rfind('/') + 1); }

bool IsXmlType(const std::string& type) {
  return type.size() >= 3 && type.compare(type.size() - 3, 3, "xml") == 0;
}

// Collects parts and all they reach. Parts already held by the workbook (shared) are not taken
// again; a part fails when it is missing, cannot be read, is XML that does not parse (refused then),
// or uses a relationship whose target failed. A part that is not XML is held as it is, never parsed, and
// charged its size alone.
class PartCollector {
 public:
  PartCollector(const ZipPackage& zip, const ContentTypes& types, const CarriedParts* shared, HeldParts* held)
      : zip_(zip), types_(types), shared_(shared), held_(held) {}

  bool Collect(const std::string& name, CarriedParts& into) {
    if ((shared_ && shared_->count(name)) || into.count(name) || visiting_.count(name)) return true;
    if (failed_.count(name)) return false;
    if (held_ && held_->Carried().count(name)) {
      TakeCarried(name, into);
      return true;
    }
    auto part = std::make_shared<CarriedPart>();
    part->contentType = types_.Of(name);
    const bool xml = IsXmlType(part->contentType);
    if (!(xml ? zip_.Read(name, part->bytes) : ReadHeld(name, part->bytes))) {
      if (zip_.Has(name) && refused_.empty()) refused_ = name;
      return Fail(name);
    }
    // XML that does not parse is a damaged part: the workbook opened without it would lose it. An
    // empty one (a chart another program left blank) holds nothing to lose: it goes as a missing one.
    if (xml) {
      pugi::xml_document doc;
      if (!doc.load_buffer(part->bytes.data(), part->bytes.size())) {
        if (!part->bytes.empty() && refused_.empty()) refused_ = name;
        return Fail(name);
      }
    }
    visiting_.insert(name);
    std::set<std::string> lost;
    for (CarriedRelationship& rel : ReadCarriedRelationships(zip_, name)) {
      if (rel.external || Collect(rel.target, into)) part->relationships.push_back(std::move(rel));
      else lost.insert(rel.id);
    }
    visiting_.erase(name);
    if (RefersToAny(part->bytes, lost)) return Fail(name);
    if (held_) held_->Carried().emplace(name, part);
    into[name] = std::move(part);
    return true;
  }

  // Keeps the relationships whose targets can be collected; the ids of the others.
  std::set<std::string> CollectAll(std::vector<CarriedRelationship>& rels, CarriedParts& into) {
    std::set<std::string> lost;
    std::erase_if(rels, [&](const CarriedRelationship& r) {
      if (r.external || Collect(r.target, into)) return false;
      lost.insert(r.id);
      lostTargets_[r.id] = r.target;
      return true;
    });
    return lost;
  }

  // Drops the elements that use only relationships whose parts the package lacks (nothing of them
  // is there to keep). An element that uses such a relationship beside ones kept (a list of
  // external links, one of whose parts is missing) cannot be dropped without losing the kept ones,
  // nor kept without its list's numbering pointing past the missing one: the workbook is refused.
  void DropElementsOfLost(std::vector<CarriedElement>& elements, const std::vector<CarriedRelationship>& kept,
                          const std::set<std::string>& lost) {
    std::set<std::string> keptIds;
    for (const CarriedRelationship& r : kept) keptIds.insert(r.id);
    std::erase_if(elements, [&](const CarriedElement& e) {
      if (!RefersToAny(e.xml, lost)) return false;
      if (RefersToAny(e.xml, keptIds) && refused_.empty())
        for (const std::string& id : lost)
          if (RefersToAny(e.xml, {id})) {
            refused_ = lostTargets_[id];
            break;
          }
      return true;
    });
  }

  // The first part the package holds that could not be read; "" when none.
  const std::string& Refused() const { return refused_; }

 private:
  bool Fail(const std::string& name) {
    failed_.insert(name);
    return false;
  }
  // A part that is not XML, held as it is and charged to what the workbook holds.
  bool ReadHeld(const std::string& name, std::string& bytes) {
    if (!held_) return zip_.ReadHeld(name, bytes);
    std::shared_ptr<const std::string> read;
    if (!held_->Read(name, read) || !read) return false;
    bytes = *read;
    return true;
  }
  // A part another sheet carries already, with every part it reaches, taken as it was read.
  void TakeCarried(const std::string& name, CarriedParts& into) {
    if ((shared_ && shared_->count(name)) || into.count(name)) return;
    const auto part = held_->Carried().find(name);
    if (part == held_->Carried().end()) return;
    into[name] = part->second;
    for (const CarriedRelationship& rel : part->second->relationships)
      if (!rel.external) TakeCarried(rel.target, into);
  }
  const ZipPackage& zip_;
  const ContentTypes& types_;
  const CarriedParts* shared_;
  HeldParts* held_;
  std::set<std::string> visiting_, failed_;
  std::map<std::string, std::string> lostTargets_;  // the targets of relationships lost, by id
  std::string refused_;
};

// Sheet relationships that have no element of their own pointing at them.
bool StandsAlone(const std::string& type) {
  const std::string last = LastSegment(type);
  return last == "pivotTable" || last == "threadedComment";
}

// The anchors of a drawing part that are no pictures (charts, shapes, groups, connectors).
void ReadDrawingAnchors(const std::string& xml, CarriedSheet& carried) {
  pugi::xml_document doc;
  if (!doc.load_buffer(xml.data(), xml.size())) return;
  pugi::xml_node root = doc.first_child();
  std::size_t objects = 0;  // pictures, charts and groups so far: the sheet holds them as shapes
  for (pugi::xml_node anchor : root.children()) {
    if (anchor.type() != pugi::node_element || std::strstr(LocalName(anchor), "Anchor") == nullptr) continue;
    bool picture = false;
    for (pugi::xml_node child : anchor.children()) picture = picture || std::strcmp(LocalName(child), "pic") == 0;
    if (!picture) {
      carried.drawingAnchors.push_back(ElementXml(anchor, root));
      carried.drawingAnchorPlaces.push_back(objects);
    }
    if (picture || HeldAsShape(anchor)) ++objects;
  }
}

}  // namespace

std::string RelationshipsPart(const std::string& part) {
  const std::size_t slash = part.rfind('/');
  return FolderOf(part) + "_rels/" + (slash == std::string::npos ? part : part.substr(slash + 1)) + ".rels";
}

std::vector<CarriedRelationship> ReadCarriedRelationships(const ZipPackage& zip, const std::string& part) {
  std::vector<CarriedRelationship> rels;
  std::string xml;
  pugi::xml_document doc;
  const std::string relsPart = part.empty() ? "_rels/.rels" : RelationshipsPart(part);
  if (!zip.Read(relsPart, xml) || !LoadPart(doc, xml)) return rels;
  for (pugi::xml_node r : doc.child("Relationships").children("Relationship")) {
    CarriedRelationship rel;
    rel.id = r.attribute("Id").value();
    rel.type = r.attribute("Type").value();
    rel.external = std::strcmp(r.attribute("TargetMode").value(), "External") == 0;
    rel.target = rel.external ? r.attribute("Target").value() : ResolveTarget(FolderOf(part), r.attribute("Target").value());
    if (!rel.id.empty() && !rel.target.empty()) rels.push_back(std::move(rel));
  }
  return rels;
}

std::string ElementXml(const pugi::xml_node& element, const pugi::xml_node& root) {
  pugi::xml_document doc;
  pugi::xml_node copy = doc.append_copy(element);
  // The default namespace too: an unprefixed element (a drawing's anchor) keeps its namespace where
  // it goes, under whatever prefix that part gives it.
  for (pugi::xml_attribute a : root.attributes()) {
    const bool declares = std::strncmp(a.name(), "xmlns:", 6) == 0 || std::strcmp(a.name(), "xmlns") == 0;
    if (!declares || copy.attribute(a.name())) continue;
    copy.append_attribute(a.name()) = a.value();
  }
  // The relationships namespace under the prefix the file gives it, or "r".
  if (!copy.attribute("xmlns:r") && !root.attribute("xmlns:r")) copy.append_attribute("xmlns:r") = kRelationshipsNs;
  std::ostringstream out;
  copy.print(out, "", pugi::format_raw);
  return out.str();
}

bool RefersToAny(const std::string& xml, const std::set<std::string>& ids) {
  for (const std::string& id : ids)
    if (xml.find("=\"" + id + "\"") != std::string::npos || xml.find("='" + id + "'") != std::string::npos)
      return true;
  return false;
}

bool ReadCarriedBook(const ZipPackage& zip, const ContentTypes& types, const std::string& mainPart,
                     const pugi::xml_node& workbook, CarriedBook& book, std::string& refused, HeldParts* held) {
  static const char* const kCarriedElements[] = {"fileSharing",   "functionGroups", "externalReferences",
                                                 "oleSize",       "customWorkbookViews", "pivotCaches",
                                                 "smartTagPr",    "smartTagTypes",  "webPublishing",
                                                 "fileRecoveryPr", "webPublishObjects", "extLst"};
  for (const char* name : kCarriedElements)
    if (pugi::xml_node e = workbook.child(name)) book.elements.push_back({name, ElementXml(e, workbook)});
  // Settings the writer does not make: the project's code name, the 1904 date system, how the
  // workbook calculates.
  for (pugi::xml_attribute a : workbook.child("workbookPr").attributes())
    if (std::strcmp(a.name(), "defaultThemeVersion") != 0) book.workbookPrAttributes.emplace_back(a.name(), a.value());
  for (pugi::xml_attribute a : workbook.child("calcPr").attributes())
    if (std::strcmp(a.name(), "calcId") != 0) book.calcPrAttributes.emplace_back(a.name(), a.value());

  PartCollector collector(zip, types, nullptr, held);
  for (CarriedRelationship& rel : ReadCarriedRelationships(zip, mainPart)) {
    const std::string last = LastSegment(rel.type);
    if (last == "theme") {
      zip.Read(rel.target, book.theme);
      continue;
    }
    // The sheets and the parts the writer makes itself are written with relationships of their own.
    if (last == "worksheet" || IsCarriedSheetKind(last) || last == "styles" || last == "sharedStrings" ||
        last == "calcChain")
      continue;
    book.relationships.push_back(std::move(rel));
  }
  collector.DropElementsOfLost(book.elements, book.relationships, collector.CollectAll(book.relationships, book.parts));
  for (CarriedRelationship& rel : ReadCarriedRelationships(zip, "")) {
    const std::string last = LastSegment(rel.type);
    if (last == "officeDocument" || last == "core-properties" || last == "extended-properties") continue;
    book.packageRelationships.push_back(std::move(rel));
  }
  collector.CollectAll(book.packageRelationships, book.parts);
  refused = collector.Refused();
  return refused.empty();
}

bool ReadCarriedSheet(const ZipPackage& zip, const ContentTypes& types, const std::string& sheetPart,
                      const CarriedParts& bookParts, CarriedSheet& carried, std::string& refused, HeldParts* held) {
  PartCollector collector(zip, types, &bookParts, held);
  std::string elementsXml;
  for (const CarriedElement& e : carried.elements) elementsXml += e.xml;
  for (CarriedRelationship& rel : ReadCarriedRelationships(zip, sheetPart)) {
    if (LastSegment(rel.type) == "drawing") {
      std::string drawing;
      if (!zip.Read(rel.target, drawing)) continue;
      ReadDrawingAnchors(drawing, carried);
      std::string anchors;
      for (const std::string& a : carried.drawingAnchors) anchors += a;
      for (CarriedRelationship& d : ReadCarriedRelationships(zip, rel.target))
        if (RefersToAny(anchors, {d.id})) carried.drawingRelationships.push_back(std::move(d));
      continue;
    }
    if (RefersToAny(elementsXml, {rel.id}) || StandsAlone(rel.type)) carried.relationships.push_back(std::move(rel));
  }
  collector.DropElementsOfLost(carried.elements, carried.relationships,
                               collector.CollectAll(carried.relationships, carried.parts));
  const std::set<std::string> lostInDrawing = collector.CollectAll(carried.drawingRelationships, carried.parts);
  for (std::size_t a = carried.drawingAnchors.size(); a-- > 0;) {
    if (!RefersToAny(carried.drawingAnchors[a], lostInDrawing)) continue;
    carried.drawingAnchors.erase(carried.drawingAnchors.begin() + static_cast<std::ptrdiff_t>(a));
    carried.drawingAnchorPlaces.erase(carried.drawingAnchorPlaces.begin() + static_cast<std::ptrdiff_t>(a));
  }
  refused = collector.Refused();
  return refused.empty();
}

bool IsCarriedSheetKind(const std::string& type) {
  return type == "chartsheet" || type == "dialogsheet" || type == "macrosheet" || type == "xlMacrosheet" ||
         type == "xlIntlMacrosheet";
}

bool ReadCarriedChartSheet(const ZipPackage& zip, const ContentTypes& types, const std::string& part,
                           const CarriedParts& bookParts, CarriedSheet& carried, std::string& refused,
                           HeldParts* held) {
  PartCollector collector(zip, types, &bookParts, held);
  const bool collected = collector.Collect(part, carried.parts);
  refused = collector.Refused();
  if (!collected) return false;
  carried.chartSheetPart = part;
  return true;
}

}  // namespace xl::xlsx
