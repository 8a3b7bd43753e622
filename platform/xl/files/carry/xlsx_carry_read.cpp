// Reading what a package carries: the parts the model does not write itself, found through the
// relationships of the workbook, the package and each sheet, with their content types and their
// own relationships. A part that is missing is dropped, and so is whatever depends on it alone; the
// workbook opens without it. A part the package holds that cannot be read (damaged, cut short,
// claiming to be XML and not well-formed to a strict parser) is left out the same way, and named
// (HeldParts::LeaveOut): the open tells the person what the workbook lost, as the spreadsheet
// program's repair does. A part that uses one left out goes with it and is named too. Every XML part
// kept was parsed strictly, so that what is written back is well-formed.
#include <pugixml.hpp>

#include <cstring>
#include <functional>
#include <sstream>

#include "platform/xl/files/parts/xlsx_carry.h"
#include "platform/xl/files/package/xlsx_namespaces.h"
#include "platform/xl/files/package/xlsx_xml_stream.h"
#include "platform/xl/files/parts/xlsx_package.h"
#include "platform/xl/files/parts/xlsx_read.h"
#include "platform/xl/files/parts/xlsx_write.h"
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

// Takes the entries of a list element that use a lost relationship out of it; false when none is
// left.
bool WithoutEntriesOfLost(CarriedElement& element, const std::set<std::string>& lost) {
  pugi::xml_document doc;
  if (!doc.load_buffer(element.xml.data(), element.xml.size())) return false;
  pugi::xml_node list = doc.first_child();
  unsigned entries = 0;
  for (pugi::xml_node entry = list.first_child(); entry;) {
    const pugi::xml_node next = entry.next_sibling();
    std::ostringstream xml;
    entry.print(xml, "", pugi::format_raw);
    if (RefersToAny(xml.str(), lost)) list.remove_child(entry);
    else if (entry.type() == pugi::node_element) ++entries;
    entry = next;
  }
  if (entries == 0) return false;
  if (pugi::xml_attribute count = list.attribute("count")) count.set_value(entries);
  std::ostringstream out;
  list.print(out, "", pugi::format_raw);
  element.xml = out.str();
  return true;
}

// Collects parts and all they reach. Parts already held by the workbook (shared) are not taken
// again; a part fails when it is missing, cannot be read, is XML that does not parse, has
// relationships that do not parse, or uses a relationship whose target failed. A part that is not
// XML is held as it is, never parsed, and charged its size alone.
class PartCollector {
 public:
  PartCollector(const ZipPackage& zip, const ContentTypes& types, const CarriedParts* shared, HeldParts& held)
      : zip_(zip), types_(types), shared_(shared), held_(held) {}

  bool Collect(const std::string& name, CarriedParts& into) {
    if ((shared_ && shared_->count(name)) || into.count(name) || visiting_.count(name)) return true;
    if (failed_.count(name)) return false;
    if (held_.Carried().count(name)) {
      TakeCarried(name, into);
      return true;
    }
    auto part = std::make_shared<CarriedPart>();
    part->contentType = types_.Of(name);
    const bool xml = IsXmlType(part->contentType);
    if (!(xml ? zip_.Read(name, part->bytes) : ReadHeld(name, part->bytes)))
      return zip_.Has(name) ? LeaveOut(name) : Fail(name);
    if (xml && !WellFormedXml(part->bytes)) return LeaveOut(name);
    if (RelationshipsDamaged(zip_, name)) {
      held_.LeaveOut(RelationshipsPart(name));
      return LeaveOut(name);
    }
    visiting_.insert(name);
    std::set<std::string> lost;
    bool usesLeftOut = false;
    for (CarriedRelationship& rel : ReadCarriedRelationships(zip_, name)) {
      if (rel.external || Collect(rel.target, into)) {
        part->relationships.push_back(std::move(rel));
        continue;
      }
      lost.insert(rel.id);
      usesLeftOut = usesLeftOut || leftOut_.count(rel.target);
    }
    visiting_.erase(name);
    // A part related to one left out cannot be kept whole either, whether its bytes name the
    // relationship or it only stands beside it (a pivot table and its cache).
    if (usesLeftOut) return LeaveOut(name);
    if (RefersToAny(part->bytes, lost)) return Fail(name);
    held_.Carried().emplace(name, part);
    into[name] = std::move(part);
    return true;
  }

  // Keeps the relationships whose targets can be collected (or stood in for); the ids of the others.
  std::set<std::string> CollectAll(std::vector<CarriedRelationship>& rels, CarriedParts& into) {
    std::set<std::string> lost;
    std::erase_if(rels, [&](const CarriedRelationship& r) {
      if (r.external || Collect(r.target, into) || StandIn(r, into)) return false;
      lost.insert(r.id);
      lostTargets_[r.id] = r.target;
      return true;
    });
    return lost;
  }

  // Drops the elements that use only relationships whose parts are gone (nothing of them is there to
  // keep), and takes the entries that use them out of a list that keeps others (a pivot cache among
  // the workbook's pivot caches). The list of links to other workbooks cannot lose an entry: the
  // formulas number the links by their place in it ("[2]"). A link left out keeps its place there
  // (StandIn); one missing beside links kept refuses the workbook, with its part in Refused.
  void DropElementsOfLost(std::vector<CarriedElement>& elements, const std::vector<CarriedRelationship>& kept,
                          const std::set<std::string>& lost) {
    std::set<std::string> keptIds;
    for (const CarriedRelationship& r : kept) keptIds.insert(r.id);
    std::erase_if(elements, [&](CarriedElement& e) {
      if (!RefersToAny(e.xml, lost)) return false;
      if (!RefersToAny(e.xml, keptIds)) return true;
      if (e.name != "externalReferences") return !WithoutEntriesOfLost(e, lost);
      for (const std::string& id : lost)
        if (refused_.empty() && RefersToAny(e.xml, {id})) refused_ = lostTargets_[id];
      return true;
    });
  }

  // The first part whose loss the workbook cannot take; "" when none.
  const std::string& Refused() const { return refused_; }

 private:
  bool Fail(const std::string& name) {
    failed_.insert(name);
    return false;
  }
  bool LeaveOut(const std::string& name) {
    held_.LeaveOut(name);
    leftOut_.insert(name);
    return Fail(name);
  }
  // A part that is not XML, held as it is and charged to what the workbook holds.
  bool ReadHeld(const std::string& name, std::string& bytes) {
    std::shared_ptr<const std::string> read;
    if (!held_.Read(name, read) || !read) return false;
    bytes = *read;
    return true;
  }
  // A part another sheet carries already, with every part it reaches, taken as it was read.
  void TakeCarried(const std::string& name, CarriedParts& into) {
    if ((shared_ && shared_->count(name)) || into.count(name)) return;
    const auto part = held_.Carried().find(name);
    if (part == held_.Carried().end()) return;
    into[name] = part->second;
    for (const CarriedRelationship& rel : part->second->relationships)
      if (!rel.external) TakeCarried(rel.target, into);
  }
  // A link to another workbook whose part was left out stands in its place in the list of links as
  // a part of its own that names the same workbook (by the link's relationships) and keeps none of
  // its values: the links after it keep their numbers, and the formulas reading it find no value.
  bool StandIn(const CarriedRelationship& rel, CarriedParts& into) {
    if (LastSegment(rel.type) != "externalLink" || !leftOut_.count(rel.target)) return false;
    for (const CarriedRelationship& path : ReadCarriedRelationships(zip_, rel.target)) {
      if (!path.external) continue;
      auto part = std::make_shared<CarriedPart>();
      part->contentType = types_.Of(rel.target);
      part->bytes = std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)") +
                    R"(<externalLink xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r=")" +
                    kRelationshipsNs + R"("><externalBook r:id=")";
      AppendAttributeValue(part->bytes, path.id);
      part->bytes += R"("/></externalLink>)";
      part->relationships.push_back(path);
      into[rel.target] = std::move(part);
      return true;
    }
    return false;
  }
  const ZipPackage& zip_;
  const ContentTypes& types_;
  const CarriedParts* shared_;
  HeldParts& held_;
  std::set<std::string> visiting_, failed_, leftOut_;
  std::map<std::string, std::string> lostTargets_;  // the targets of relationships lost, by id
  std::string refused_;
};

// Sheet relationships that have no element of their own pointing at them.
bool StandsAlone(const std::string& type) {
  const std::string last = LastSegment(type);
  return last == "pivotTable" || last == "threadedComment";
}

// The anchors of a drawing part that are no pictures (charts, shapes, groups, connectors). The part
// was found well-formed.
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

bool RelationshipsDamaged(const ZipPackage& zip, const std::string& part) {
  const std::string relsPart = part.empty() ? "_rels/.rels" : RelationshipsPart(part);
  std::string xml;
  return zip.Has(relsPart) && (!zip.Read(relsPart, xml) || !WellFormedXml(xml));
}

bool ReadDrawing(const ZipPackage& zip, const std::string& part, std::string& xml, HeldParts& held) {
  xml.clear();
  if (!zip.Has(part)) return true;
  if (zip.Read(part, xml) && WellFormedXml(xml) && !RelationshipsDamaged(zip, part)) return true;
  if (RelationshipsDamaged(zip, part)) held.LeaveOut(RelationshipsPart(part));
  held.LeaveOut(part);
  xml.clear();
  return false;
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
                     const pugi::xml_node& workbook, CarriedBook& book, std::string& refused, HeldParts& held) {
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
      // A theme that cannot be read is left out: the workbook takes the host's own.
      if (zip.Has(rel.target) && (!zip.Read(rel.target, book.theme) || !WellFormedXml(book.theme))) {
        book.theme.clear();
        held.LeaveOut(rel.target);
      }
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
                      const CarriedParts& bookParts, CarriedSheet& carried, std::string& refused, HeldParts& held) {
  PartCollector collector(zip, types, &bookParts, held);
  std::string elementsXml;
  for (const CarriedElement& e : carried.elements) elementsXml += e.xml;
  for (CarriedRelationship& rel : ReadCarriedRelationships(zip, sheetPart)) {
    if (LastSegment(rel.type) == "drawing") {
      std::string drawing;
      if (!ReadDrawing(zip, rel.target, drawing, held) || drawing.empty()) continue;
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
  // The legacy drawing's shapes the model does not hold go without a part they use.
  const std::set<std::string> lostInLegacy = collector.CollectAll(carried.legacyRelationships, carried.parts);
  std::erase_if(carried.legacyShapes,
                [&](const CarriedSheet::LegacyShape& shape) { return RefersToAny(shape.xml, lostInLegacy); });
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
                           const CarriedParts& bookParts, CarriedSheet& carried, HeldParts& held) {
  PartCollector collector(zip, types, &bookParts, held);
  if (!collector.Collect(part, carried.parts)) return false;
  carried.chartSheetPart = part;
  return true;
}

}  // namespace xl::xlsx
