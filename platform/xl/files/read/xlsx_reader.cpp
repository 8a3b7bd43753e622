// Reading a workbook package: content type, relationships, workbook part, shared strings, styles,
// theme, sheets and their comments.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "platform/xl/files/parts/xlsx_carry.h"
#include "platform/xl/files/parts/xlsx_form_controls.h"
#include "platform/xl/files/parts/xlsx_io.h"
#include "platform/xl/files/package/xlsx_namespaces.h"
#include "platform/xl/files/parts/xlsx_package.h"
#include "platform/xl/files/parts/xlsx_page_setup.h"
#include "platform/xl/files/parts/xlsx_read.h"
#include "platform/xl/files/package/xlsx_zip.h"
#include "platform/xl/model/sheet_names_at_open.h"
#include "platform/xl/model/calculation.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace xl {
namespace xlsx {
namespace {

struct Relationship {
  std::string type;    // the last part of the type URI: "worksheet", "styles", …
  std::string target;  // the part name inside the package
  std::string uri;     // the whole type URI
};

// The relationships of a part ("xl/workbook.xml" → "xl/_rels/workbook.xml.rels") by id.
std::map<std::string, Relationship> ReadRelationships(const ZipPackage& zip, const std::string& part) {
  std::map<std::string, Relationship> rels;
  std::size_t slash = part.rfind('/');
  std::string folder = slash == std::string::npos ? "" : part.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? part : part.substr(slash + 1);
  std::string xml;
  if (!zip.Read(folder + "_rels/" + name + ".rels", xml)) return rels;
  pugi::xml_document doc;
  if (!LoadPart(doc, xml)) return rels;
  for (pugi::xml_node r : doc.child("Relationships").children("Relationship")) {
    if (std::strcmp(r.attribute("TargetMode").value(), "External") == 0) continue;
    const std::string uri = r.attribute("Type").value();
    rels[r.attribute("Id").value()] = {uri.substr(uri.rfind('/') + 1), ResolveTarget(folder, r.attribute("Target").value()), uri};
  }
  return rels;
}

const Relationship* FirstOfType(const std::map<std::string, Relationship>& rels, const char* type) {
  for (const auto& [id, r] : rels)
    if (r.type == type) return &r;
  return nullptr;
}

std::string ReadPart(const ZipPackage& zip, const Relationship* rel) {
  std::string xml;
  if (rel) zip.Read(rel->target, xml);
  return xml;
}

// A part a relationship names, read whole into xml ("" when there is none or the package lacks
// it); false when it is there but cannot be read (cut short, damaged, sizes the directory
// misstates), or is empty: a part of no bytes is no XML.
bool ReadNamedPart(const ZipPackage& zip, const Relationship* rel, std::string& xml) {
  xml.clear();
  return !rel || !zip.Has(rel->target) || (zip.Read(rel->target, xml) && !xml.empty());
}

// The bytes of the image parts a drawing part reaches, by relationship id, each part read once
// however many relationships name it. An image part the package holds that cannot be read is left
// out, and the pictures that show it with it.
ImageBytes ImagesOf(const ZipPackage& zip, const Relationship* drawing, HeldParts& held) {
  ImageBytes images;
  if (!drawing) return images;
  for (const auto& [id, rel] : ReadRelationships(zip, drawing->target)) {
    if (rel.type != "image") continue;
    std::shared_ptr<const std::string> bytes;
    if (!held.Read(rel.target, bytes)) held.LeaveOut(rel.target);
    else if (bytes) images.emplace(id, std::move(bytes));
  }
  return images;
}

// The targets of a drawing part's relationships that lie outside the package (a linked picture's
// file, a picture's hyperlink) or inside the workbook (a hyperlink to a place, "#Sheet2!A1"), by id.
std::map<std::string, std::string> OutsideTargetsOf(const ZipPackage& zip, const Relationship* drawing) {
  std::map<std::string, std::string> targets;
  std::string xml;
  pugi::xml_document doc;
  if (!drawing || !zip.Read(RelationshipsPart(drawing->target), xml) || !LoadPart(doc, xml))
    return targets;
  for (pugi::xml_node r : doc.child("Relationships").children("Relationship")) {
    const std::string target = r.attribute("Target").value();
    if (std::strcmp(r.attribute("TargetMode").value(), "External") == 0 || target.starts_with("#"))
      targets[r.attribute("Id").value()] = target;
  }
  return targets;
}

int VisibilityOf(const char* state) {
  if (std::strcmp(state, "hidden") == 0) return xlSheetHidden;
  if (std::strcmp(state, "veryHidden") == 0) return xlSheetVeryHidden;
  return xlSheetVisible;
}

// Refuses the workbook over a part it cannot do without (its cells, its list of sheets, their
// formats and texts): the part, and why.
bool Refuse(const std::string& part, const std::string& why, std::string& refused, std::string& error) {
  refused = part;
  error = "the part " + part + " " + why;
  return false;
}

// Reads a worksheet: its cells (without which the workbook is refused), and what its relationships
// reach. Comments, a drawing, pictures and carried parts that cannot be read are left out, named
// in held.
bool ReadWorksheet(const ZipPackage& zip, const std::string& part, const SharedStrings& strings,
                   const ReadStyles& styles, const ContentTypes& types, const CarriedParts& bookParts,
                   HeldParts& held, Worksheet& sheet, std::string& refused, std::string& error) {
  auto carried = std::make_shared<CarriedSheet>();
  if (!ReadSheetPart(zip, part, strings, styles, sheet, error, carried.get()))
    return Refuse(part, "cannot be read: " + error, refused, error);
  if (RelationshipsDamaged(zip, part)) held.LeaveOut(RelationshipsPart(part));
  ReadSheetObjects(zip, part, *carried, sheet, held);
  // Check boxes and option buttons before the carried parts are collected: the properties parts
  // of the controls the model holds are not carried beside them.
  std::vector<std::shared_ptr<FormControl>> controls = ReadFormControls(zip, part, sheet, *carried);
  // Parts beyond what the workbook may hold refuse it at once, before any picture is decoded.
  const auto beyond = [&] { return Refuse(held.Beyond(), "would hold far more than its package", refused, error); };
  if (std::string lost; !ReadCarriedSheet(zip, types, part, bookParts, *carried, lost, held))
    return Refuse(lost, "is missing beside the parts it is listed with", refused, error);
  if (!held.Beyond().empty()) return beyond();
  carried->sourceName = sheet.Name();
  auto rels = ReadRelationships(zip, part);
  std::string xml;
  if (const Relationship* comments = FirstOfType(rels, "comments")) {
    const Relationship* vml = FirstOfType(rels, "vmlDrawing");
    auto images = ImagesOf(zip, vml, held);
    if (!held.Beyond().empty()) return beyond();
    if (!ReadNamedPart(zip, comments, xml) || !ReadComments(xml, ReadPart(zip, vml), images, sheet))
      held.LeaveOut(comments->target);
  }
  if (const Relationship* drawing = FirstOfType(rels, "drawing"); drawing && ReadDrawing(zip, drawing->target, xml, held)) {
    auto images = ImagesOf(zip, drawing, held);
    if (!held.Beyond().empty()) return beyond();
    ReadPictures(xml, images, sheet, carried, OutsideTargetsOf(zip, drawing));
  }
  for (auto& control : controls) sheet.Shapes().push_back(std::move(control));
  if (!carried->Empty()) sheet.SetCarried(std::move(carried));
  return true;
}

}  // namespace

HeldParts::HeldParts(const ZipPackage& zip)
    : zip_(zip), bound_(std::max(kRatioFreeHeldBytes, zip.FileSize() * kHeldBytesPerPackageByte)) {}

bool HeldParts::Read(const std::string& part, std::shared_ptr<const std::string>& bytes) {
  bytes = nullptr;
  if (auto it = parts_.find(part); it != parts_.end()) {
    bytes = it->second;
    return true;
  }
  if (!zip_.Has(part)) return true;
  const auto beyond = [&] {
    if (beyond_.empty()) beyond_ = part;
    return false;
  };
  if (zip_.Size(part) > bound_ - held_) return beyond();
  std::string read;
  if (!zip_.ReadHeld(part, read)) return false;
  if (read.size() > bound_ - held_) return beyond();
  held_ += read.size();
  bytes = parts_.emplace(part, std::make_shared<const std::string>(std::move(read))).first->second;
  return true;
}

void HeldParts::LeaveOut(const std::string& part) {
  if (std::find(leftOut_.begin(), leftOut_.end(), part) == leftOut_.end()) leftOut_.push_back(part);
}

std::string RichText(const pugi::xml_node& node) {
  std::string text;
  bool plainSeen = false;
  for (pugi::xml_node n : node.children()) {
    if (std::strcmp(n.name(), "r") == 0) {
      text += DecodeCharacterEscapes(n.child("t").child_value());
    } else if (!plainSeen && std::strcmp(n.name(), "t") == 0) {
      text += DecodeCharacterEscapes(n.child_value());
      plainSeen = true;
    }
  }
  return text;
}

}  // namespace xlsx

namespace {

// Reads the package into the workbook. A part the workbook cannot do without refuses it, named in
// refused; the parts that could not be read and were left out are the workbook's PartsLeftOut.
bool ReadPackage(const xlsx::ZipPackage& zip, Workbook& wb, std::string& refused, std::string& error) {
  using namespace xlsx;
  std::string mainPart;
  int format = 0;
  if (!FindMainPart(zip, mainPart, format, error)) return false;

  std::string xml;
  pugi::xml_document doc;
  if (!zip.Read(mainPart, xml) || !LoadPart(doc, xml) || !doc.child("workbook"))
    return Refuse(mainPart, "cannot be read", refused, error);
  pugi::xml_node book = doc.child("workbook");
  // Without its relationships the workbook's sheets cannot be found.
  if (RelationshipsDamaged(zip, mainPart)) return Refuse(RelationshipsPart(mainPart), "cannot be read", refused, error);
  auto rels = ReadRelationships(zip, mainPart);
  ContentTypes types;
  types.Load(zip);
  HeldParts held(zip);
  if (std::string lost; !ReadCarriedBook(zip, types, mainPart, book, wb.Carried(), lost, held))
    return Refuse(lost, "is missing from the links the workbook lists", refused, error);
  if (!held.Beyond().empty()) return Refuse(held.Beyond(), "would hold far more than its package", refused, error);
  ReadLinkedBooks(book, wb.Carried(), wb.Links());
  std::vector<long> theme = ReadThemeColors(wb.Carried().theme);
  ReadStyles styles;
  // Without its formats the workbook would open with dates as plain numbers, and be saved so.
  const Relationship* stylesPart = FirstOfType(rels, "styles");
  if (!ReadNamedPart(zip, stylesPart, xml) || !ReadStyleSheet(xml, theme, wb.Styles(), styles))
    return Refuse(stylesPart->target, "cannot be read", refused, error);
  styles.dates1904 = Uses1904Dates(wb.Carried());
  wb.Carried().namedStyles = std::move(styles.namedStyles);
  wb.Carried().palette = std::move(styles.paletteXml);
  wb.Carried().differentialFormats = styles.dxfXml;
  SharedStrings strings;
  // Without its texts the workbook would open with every text cell blank, and be saved so.
  const Relationship* table = FirstOfType(rels, "sharedStrings");
  if (table && !ReadSharedStrings(zip, table->target, strings, &styles.colors))
    return Refuse(table->target, "is missing or cannot be read", refused, error);

  // The model's sheet (from 1) of each <sheet> entry; 0 for one left out.
  std::vector<long> modelIndex;
  for (pugi::xml_node s : book.child("sheets").children("sheet")) {
    modelIndex.push_back(0);
    const std::string id = PrefixedAttribute(s, "id");
    if (id.empty()) continue;  // a sheet of an old kind that has no part (a macro sheet): left out
    auto rel = rels.find(id);
    if (rel == rels.end())
      return Refuse(RelationshipsPart(mainPart), "names no part for the sheet " + std::string(s.attribute("name").value()),
                    refused, error);
    std::shared_ptr<Sheet> sheet;
    if (rel->second.type == "worksheet") {
      auto ws = std::make_shared<Worksheet>(wb.StyleTablePtr());
      ws->SetNameUnchecked(s.attribute("name").value());
      if (!ReadWorksheet(zip, rel->second.target, strings, styles, types, wb.Carried().parts, held, *ws, refused, error))
        return false;
      sheet = ws;
    } else if (IsCarriedSheetKind(rel->second.type)) {
      // A chart, dialog or macro sheet whose part is missing, or cannot be read whole, is left out;
      // the rest of the workbook opens.
      auto carried = std::make_shared<CarriedSheet>();
      carried->sourceName = s.attribute("name").value();
      if (!ReadCarriedChartSheet(zip, types, rel->second.target, wb.Carried().parts, *carried, held)) {
        if (!held.Beyond().empty()) return Refuse(held.Beyond(), "would hold far more than its package", refused, error);
        continue;
      }
      if (rel->second.type != "chartsheet") carried->sheetType = rel->second.uri;
      sheet = std::make_shared<ChartSheet>();
      sheet->SetCarried(std::move(carried));
    } else {
      continue;  // a sheet of a kind the host does not know
    }
    sheet->SetNameUnchecked(s.attribute("name").value());
    sheet->SetVisibleUnchecked(VisibilityOf(s.attribute("state").value()));
    wb.AppendSheet(sheet);
    modelIndex.back() = wb.SheetCount();
  }
  wb.SetPartsLeftOut(held.LeftOut());
  FreeUnkeptSheetNames(wb);
  if (wb.SheetCount() == 0) {
    error = "the workbook has no sheets";
    return false;
  }
  // The file counts sheets from 0 over all its entries: the model's sheet (from 1) of an entry, -1
  // for one left out (nothing of its own is kept), and a number outside them as it is given.
  auto sheetOf = [&](const pugi::xml_attribute& entry) -> long {
    const int i = entry.as_int();
    if (i < 0 || static_cast<std::size_t>(i) >= modelIndex.size()) return i + 1;
    const long sheet = modelIndex[static_cast<std::size_t>(i)];
    return sheet > 0 ? sheet : -1;
  };
  for (pugi::xml_node n : book.child("definedNames").children("definedName")) {
    DefinedName name;
    name.name = n.attribute("name").value();
    name.refersTo = std::string("=") + n.child_value();
    if (pugi::xml_attribute local = n.attribute("localSheetId")) {
      name.localSheet = sheetOf(local);
      if (name.localSheet < 0) continue;
    }
    // The print area and titles belong to the sheet's page setup, which follows the sheet; the
    // range of its autofilter to the autofilter, written again from it.
    if (name.localSheet >= 1 && name.localSheet <= wb.SheetCount())
      if (auto* ws = dynamic_cast<Worksheet*>(&wb.SheetAt(name.localSheet));
          ws && (ReadPageSetupName(name.name, name.refersTo, ws->PageSetup()) ||
                 (name.name == kFilterDatabase && ws->AutoFilterMode())))
        continue;
    name.visible = !n.attribute("hidden").as_bool();
    name.comment = n.attribute("comment").value();
    // The schema's other attributes of a name carry no prefix; one with a prefix is no flag of it.
    for (pugi::xml_attribute a : n.attributes()) {
      const std::string_view attribute = a.name();
      if (attribute != "name" && attribute != "localSheetId" && attribute != "hidden" && attribute != "comment" &&
          attribute.find(':') == std::string_view::npos)
        name.otherAttributes.emplace_back(a.name(), a.value());
    }
    wb.Names().push_back(name);
  }
  // A hidden sheet is never the active one (a view that names none names the first sheet, which
  // may be hidden): the first visible sheet is.
  long active = sheetOf(book.child("bookViews").child("workbookView").attribute("activeTab"));
  if (active < 1 || active > wb.SheetCount() || wb.SheetAt(active).Visible() != xlSheetVisible)
    for (long i = wb.SheetCount(); i >= 1; --i)
      if (wb.SheetAt(i).Visible() == xlSheetVisible) active = i;
  wb.SetActiveSheetIndex(active - 1);
  wb.SetProtectStructure(book.child("workbookProtection").attribute("lockStructure").as_bool());
  wb.SetFileFormat(format);
  // A workbook that asks for it, or whose formulas carry no results, is calculated as it opens.
  CalculateOnOpen(wb, book.child("calcPr").attribute("fullCalcOnLoad").as_bool());
  return true;
}

// Reads the package that open opens into the zip. A package that claims parts larger than memory
// allows fails like any unreadable file. refusedPart (when given) takes the part that refused it.
template <class Open>
bool ReadOpened(const Open& open, Workbook& wb, std::string& error, std::string* refusedPart) {
  xlsx::KeepLargeBuffers();
  xlsx::ZipPackage zip;
  std::string refused;
  bool read = false;
  try {
    read = open(zip) && ReadPackage(zip, wb, refused, error);
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (refusedPart) *refusedPart = read ? "" : refused;
  return read;
}

}  // namespace

bool ReadXlsx(const std::filesystem::path& file, Workbook& wb, std::string& error, std::string* refusedPart) {
  return ReadOpened([&](xlsx::ZipPackage& zip) { return zip.Open(file, error); }, wb, error, refusedPart);
}

bool ReadXlsxPackage(std::string_view package, Workbook& wb, std::string& error, std::string* refusedPart) {
  return ReadOpened([&](xlsx::ZipPackage& zip) { return zip.OpenBytes(package, error); }, wb, error, refusedPart);
}

}  // namespace xl
