// Corrections to a package the writer library made: cell kinds it cannot write (error values,
// logical formula results) and workbook settings it has no call for (structure protection, very
// hidden sheets, hidden names).
#include <pugixml.hpp>

#include <sstream>

#include "platform/xl/address.h"
#include "platform/xl/workbook.h"
#include "platform/xl/worksheet.h"
#include "platform/xl/xlsx_validations.h"
#include "platform/xl/xlsx_write.h"
#include "platform/xl/xlsx_zip.h"

namespace xl::xlsx {
namespace {

// The package is open for this one read only: zip is destroyed on return, so the archive is closed
// before ReplacePart opens the same file to write.
bool ReadWhole(const std::filesystem::path& file, const std::string& part, std::string& xml, std::string& error) {
  ZipPackage zip;
  if (!zip.Open(file, error)) return false;
  if (!zip.Read(part, xml)) {
    error = "missing part " + part;
    return false;
  }
  return true;
}

// Must test for each setting PatchWorkbook writes, since workbook.xml is left untouched when this
// returns false.
bool NeedsWorkbookPatch(const Workbook& wb) {
  if (wb.ProtectStructure()) return true;
  for (const auto& s : wb.Sheets())
    if (s->Visible() == xlSheetVeryHidden) return true;
  for (const DefinedName& n : wb.Names())
    if (!n.visible) return true;
  return false;
}

std::string PatchWorkbook(const std::string& xml, const Workbook& wb) {
  pugi::xml_document doc;
  if (!doc.load_buffer(xml.data(), xml.size())) return xml;
  pugi::xml_node book = doc.child("workbook");
  if (wb.ProtectStructure()) {
    // The workbook schema fixes the order of child elements, and workbookProtection comes before
    // bookViews.
    pugi::xml_node views = book.child("bookViews");
    pugi::xml_node p = views ? book.insert_child_before("workbookProtection", views)
                             : book.append_child("workbookProtection");
    p.append_attribute("lockStructure") = "1";
  }
  for (pugi::xml_node s : book.child("sheets").children("sheet")) {
    const Sheet* sheet = wb.FindSheet(s.attribute("name").value());
    if (sheet && sheet->Visible() == xlSheetVeryHidden) {
      // Assigning to a missing attribute does nothing in pugixml, so it is appended first.
      if (!s.attribute("state")) s.append_attribute("state");
      s.attribute("state") = "veryHidden";
    }
  }
  for (pugi::xml_node n : book.child("definedNames").children("definedName")) {
    for (const DefinedName& d : wb.Names()) {
      if (!d.visible && d.name == n.attribute("name").value() && !n.attribute("hidden"))
        n.append_attribute("hidden") = "1";
    }
  }
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw);
  return out.str();
}

}  // namespace

// Copies the sheet text once from front to back, swapping in the corrected cells. Patches must
// come in the order their cells have in the XML: each search starts at pos, so a patch for an
// earlier cell is not found and is skipped.
std::string PatchCells(const std::string& xml, const std::vector<CellPatch>& patches) {
  std::string out;
  out.reserve(xml.size());
  std::size_t pos = 0;
  for (const CellPatch& p : patches) {
    // The closing quote keeps a search for B3 from stopping at B30.
    std::string open = "<c r=\"" + ColumnLetters(p.col) + std::to_string(p.row) + "\"";
    std::size_t start = xml.find(open, pos);
    if (start == std::string::npos) continue;
    std::size_t end = xml.find("</c>", start);
    if (end == std::string::npos) continue;
    // The cell is cut before its closing tag; pos then stands on that tag, which goes out with the
    // next stretch.
    std::string cell = xml.substr(start, end - start);
    std::size_t t = cell.find(" t=\"str\"");
    if (t != std::string::npos) cell.replace(t, 8, std::string(" t=\"") + p.type + "\"");
    if (p.dropFormula) {
      std::size_t f = cell.find("<f>"), fe = cell.find("</f>");
      // The 4 is the length of the closing tag: for <f>1/0</f> at f = 0, fe is 6 and 10 characters
      // go, leaving the cached value.
      if (f != std::string::npos && fe != std::string::npos) cell.erase(f, fe + 4 - f);
    }
    out.append(xml, pos, start - pos);
    out += cell;
    pos = end;
  }
  out.append(xml, pos, std::string::npos);
  return out;
}

bool ApplyPatches(const std::filesystem::path& file, const Workbook& wb,
                  const std::map<int, std::vector<CellPatch>>& patches, std::string& error) {
  // Worksheets are numbered as the writer numbered them: chart sheets are not written.
  std::map<int, const Worksheet*> withRules;
  int number = 0;
  for (const auto& sheet : wb.Sheets())
    if (const auto* ws = dynamic_cast<const Worksheet*>(sheet.get())) {
      // A worksheet, a chart sheet and a worksheet get 1, none and 2.
      ++number;
      if (!ws->Validations().empty()) withRules[number] = ws;
    }
  std::map<int, std::vector<CellPatch>> all = patches;
  // Indexing adds an empty list for a sheet that has only validations, so the loop below visits it
  // too; existing lists stay as they are.
  for (const auto& [n, ws] : withRules) all[n];
  for (const auto& [n, list] : all) {
    std::string part = "xl/worksheets/sheet" + std::to_string(n) + ".xml", xml;
    if (!ReadWhole(file, part, xml, error)) return false;
    std::string patched = list.empty() ? xml : PatchCells(xml, list);
    if (auto it = withRules.find(n); it != withRules.end()) patched = InsertValidations(patched, *it->second);
    // Each replacement is written to the file at once, so sheets done before a failure stay
    // changed.
    if (!ReplacePart(file, part, patched, error)) return false;
  }
  if (!NeedsWorkbookPatch(wb)) return true;
  std::string xml;
  return ReadWhole(file, "xl/workbook.xml", xml, error) &&
         ReplacePart(file, "xl/workbook.xml", PatchWorkbook(xml, wb), error);
}

}  // namespace xl::xlsx
