// Finishing a package the writer library made, in one rewrite of it in memory: each sheet part with its rows
// streamed in from the model and its validation rules put in place, and the workbook settings the
// library has no call for (structure protection, very hidden sheets, hidden names, the content
// type of macro-enabled workbooks and templates). Parts left as they are keep their compressed
// bytes; the sheets are compressed as they are made, beside the thread that makes them.
#include <pugixml.hpp>
#include <zip.h>

#include <cstdlib>
#include <map>
#include <cstring>
#include <memory>
#include <sstream>

#include "platform/xl/files/parts/xlsx_carry.h"
#include "platform/xl/files/package/xlsx_deflate.h"
#include "platform/xl/files/parts/xlsx_format_conditions.h"
#include "platform/xl/files/parts/xlsx_library_limits.h"
#include "platform/xl/files/parts/xlsx_package.h"
#include "platform/xl/files/parts/xlsx_page_setup.h"
#include "platform/xl/files/parts/xlsx_validations.h"
#include "platform/xl/files/parts/xlsx_write.h"
#include "platform/xl/files/package/xlsx_zip.h"
#include "platform/xl/formula/formula.h"
#include "platform/xl/model/address.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace xl::xlsx {
namespace {

bool NeedsWorkbookPatch(const Workbook& wb) {
  if (wb.ProtectStructure()) return true;
  for (const auto& s : wb.Sheets())
    if (s->Visible() == xlSheetVeryHidden) return true;
  for (const DefinedName& n : wb.Names())
    if (!LibraryHoldsName(wb, n)) return true;
  for (const auto& ws : wb.Worksheets()) {
    if (ws->AutoFilterMode()) return true;
    for (const auto& [name, refersTo] : SheetBuiltInNames(*ws))
      if (!LibraryHoldsBuiltInName(*ws, name, refersTo)) return true;
  }
  return false;
}

// The place of a sheet (its index in the workbook) among the worksheets the library wrote, from 0;
// -1 for a chart sheet.
long WrittenSheetIndex(const Workbook& wb, long index) {
  if (!wb.SheetAt(index).IsWorksheet()) return -1;
  long local = 0;
  for (long i = 1; i < index; ++i) local += wb.SheetAt(i).IsWorksheet() ? 1 : 0;
  return local;
}

pugi::xml_node AddName(pugi::xml_node book, const std::string& name, long local, const std::string& refersTo) {
  pugi::xml_node list = book.child("definedNames");
  if (!list) {
    pugi::xml_node sheets = book.child("sheets");
    list = sheets ? book.insert_child_after("definedNames", sheets) : book.append_child("definedNames");
  }
  pugi::xml_node n = list.append_child("definedName");
  n.append_attribute("name") = name.c_str();
  if (local >= 0) n.append_attribute("localSheetId") = local;
  n.text() = (refersTo.starts_with("=") ? refersTo.substr(1) : refersTo).c_str();
  return n;
}

// The names the writer library cannot hold as they are, written as the file keeps them: local ones
// by the place of their sheet among the worksheets the library wrote.
void AddOwnNames(pugi::xml_node book, const Workbook& wb) {
  for (const DefinedName& n : wb.Names()) {
    if (LibraryHoldsName(wb, n)) continue;
    long local = -1;
    if (n.localSheet > 0 && n.localSheet <= wb.SheetCount() && (local = WrittenSheetIndex(wb, n.localSheet)) < 0) continue;
    pugi::xml_node name = AddName(book, n.name, local, FormulaForFile(n.refersTo));
    if (!n.comment.empty()) name.insert_attribute_after("comment", name.attribute("name")) = n.comment.c_str();
    if (!n.visible) name.append_attribute("hidden") = "1";
    for (const auto& [attribute, value] : n.otherAttributes)
      if (!name.attribute(attribute.c_str())) name.append_attribute(attribute.c_str()) = value.c_str();
  }
  // The built-in names of sheets the library does not hold.
  for (long i = 1; i <= wb.SheetCount(); ++i) {
    const auto* ws = dynamic_cast<const Worksheet*>(&wb.SheetAt(i));
    if (ws == nullptr) continue;
    const std::size_t prefix = LibrarySheetName(ws->Name(), "").size();
    for (const auto& [name, refersTo] : SheetBuiltInNames(*ws))
      if (!LibraryHoldsBuiltInName(*ws, name, refersTo)) AddName(book, name.substr(prefix), WrittenSheetIndex(wb, i), refersTo);
  }
}

std::string PatchWorkbook(const std::string& xml, const Workbook& wb) {
  pugi::xml_document doc;
  if (!doc.load_buffer(xml.data(), xml.size())) return xml;
  pugi::xml_node book = doc.child("workbook");
  if (wb.ProtectStructure()) {
    pugi::xml_node views = book.child("bookViews");
    pugi::xml_node p = views ? book.insert_child_before("workbookProtection", views)
                             : book.append_child("workbookProtection");
    p.append_attribute("lockStructure") = "1";
  }
  for (pugi::xml_node s : book.child("sheets").children("sheet")) {
    const Sheet* sheet = wb.FindSheet(s.attribute("name").value());
    if (sheet && sheet->Visible() == xlSheetVeryHidden) {
      if (!s.attribute("state")) s.append_attribute("state");
      s.attribute("state") = "veryHidden";
    }
  }
  AddOwnNames(book, wb);
  for (pugi::xml_node n : book.child("definedNames").children("definedName")) {
    // An autofilter's range is hidden, as its own programs write it.
    if (std::strcmp(n.attribute("name").value(), kFilterDatabase) == 0 && !n.attribute("hidden"))
      n.append_attribute("hidden") = "1";
  }
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw);
  return out.str();
}

// The library's <sheetFormatPr> and <cols> in the head of a sheet part give way to the model's:
// the library knows no widths other than its own pixel ones, nor the defaults a file gave.
void ReplaceSheetFormat(std::string& head, const SheetCells& cells) {
  std::size_t from = head.find("<sheetFormatPr");
  std::size_t to = from == std::string::npos ? from : head.find("/>", from);
  if (to == std::string::npos) {
    from = to = head.rfind("<sheetData");
  } else {
    to += 2;
    if (head.compare(to, 6, "<cols>") == 0) {
      const std::size_t end = head.find("</cols>", to);
      if (end != std::string::npos) to = end + std::strlen("</cols>");
    }
  }
  if (from != std::string::npos) head.replace(from, to - from, cells.SheetFormatXml() + cells.ColumnsXml());
}

// Splits the library's sheet part around its (empty of cells) <sheetData>, the bounds of the
// sheet's cells put in its <dimension>.
bool SplitSheetPart(const std::string& xml, const SheetCells& cells, std::string& head, std::string& tail) {
  const Worksheet& sheet = cells.Sheet();
  std::size_t start = xml.find("<sheetData");
  if (start == std::string::npos) return false;
  std::size_t end = xml.find('>', start);
  if (end == std::string::npos) return false;
  if (xml[end - 1] == '/') {
    ++end;
  } else {
    end = xml.find("</sheetData>", end);
    if (end == std::string::npos) return false;
    end += std::strlen("</sheetData>");
  }
  head = xml.substr(0, start) + "<sheetData>";
  tail = "</sheetData>" + xml.substr(end);
  ReplaceSheetFormat(head, cells);
  // The library writes no page-break preview; both other views are named on the sheet's view here.
  if (const int view = sheet.View().view; view == xlPageBreakPreview || view == xlPageLayoutView) {
    const std::size_t at = head.find("<sheetView ");
    if (at != std::string::npos)
      head.insert(at + std::strlen("<sheetView "),
                  view == xlPageBreakPreview ? "view=\"pageBreakPreview\" " : "view=\"pageLayout\" ");
  }
  PutSplitPanes(head, sheet.View());
  PutScrolledCell(head, sheet.View());
  Area bounds;
  std::size_t dim = head.find("<dimension ref=\"");
  if (dim != std::string::npos && sheet.Store().Bounds(bounds)) {
    dim += std::strlen("<dimension ref=\"");
    std::size_t close = head.find('"', dim);
    std::string ref = ColumnLetters(bounds.col1) + std::to_string(bounds.row1);
    if (!bounds.IsSingleCell()) ref += ":" + ColumnLetters(bounds.col2) + std::to_string(bounds.row2);
    if (close != std::string::npos) head.replace(dim, close - dim, ref);
  }
  return true;
}

bool AddPart(zip_t* archive, const std::string& part, zip_source_t* src, std::string& error) {
  if (!src) {
    error = zip_strerror(archive);
    return false;
  }
  const zip_int64_t index = zip_file_add(archive, part.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    error = zip_strerror(archive);
    zip_source_free(src);
    return false;
  }
  return true;
}

// A copy of text the archive frees once it is written. An empty buffer keeps no pointer to free,
// so empty text is given as no bytes at all.
zip_source_t* TextSource(zip_t* archive, const std::string& text) {
  if (text.empty()) return zip_source_buffer(archive, nullptr, 0, 0);
  void* copy = std::malloc(text.size() + 1);
  if (!copy) return nullptr;
  std::memcpy(copy, text.data(), text.size());
  return zip_source_buffer(archive, copy, text.size(), 1);
}

// The empty worksheet the writer library writes into a workbook without one (a workbook of chart
// sheets alone), which the workbook does not have: its part goes from the package, and its type
// and its title from the parts that name it (the workbook part leaves it out already).
constexpr const char* kLibrarySheet = "xl/worksheets/sheet1.xml";

void DropLibrarySheet(const ZipPackage& zip, std::map<std::string, std::string>& parts) {
  const auto edit = [&](const std::string& name, const std::string& xml, const auto& change) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_declaration)) return;
    change(doc);
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    parts[name] = out.str();
  };
  if (auto types = parts.find("[Content_Types].xml"); types != parts.end())
    edit(types->first, types->second, [](pugi::xml_document& doc) {
      pugi::xml_node root = doc.child("Types");
      for (pugi::xml_node o : root.children("Override"))
        if (std::string_view(o.attribute("PartName").value()) == std::string("/") + kLibrarySheet) {
          root.remove_child(o);
          return;
        }
    });
  // The library's list of the workbook's worksheets, which names that sheet alone.
  if (std::string app; zip.Read("docProps/app.xml", app))
    edit("docProps/app.xml", app, [](pugi::xml_document& doc) {
      pugi::xml_node root = doc.child("Properties");
      root.remove_child("HeadingPairs");
      root.remove_child("TitlesOfParts");
    });
}

// The bytes a buffer source holds.
bool TakeBytes(zip_source_t* buffer, std::string& out, std::string& error) {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_source_stat(buffer, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0 || zip_source_open(buffer) != 0) {
    error = zip_error_strerror(zip_source_error(buffer));
    return false;
  }
  out.resize(static_cast<std::size_t>(st.size));
  std::size_t got = 0;
  for (zip_int64_t n; got < out.size() && (n = zip_source_read(buffer, out.data() + got, out.size() - got)) > 0;)
    got += static_cast<std::size_t>(n);
  zip_source_close(buffer);
  if (got == out.size()) return true;
  error = "the finished package could not be read back";
  return false;
}

// Whether a part of the package is XML by its name: the writer library's parts, relationships and
// legacy drawings, and the XML parts carried.
bool IsXmlPartName(const std::string& name) {
  return name.ends_with(".xml") || name.ends_with(".rels") || name.ends_with(".vml");
}

// The library writes the names and texts it is given as they are (sheet and defined names, number
// formats, font names, the titles of the document's properties): every XML part goes out with a
// byte sequence that is no UTF-8 as U+FFFD, as cell texts do, for a reader refuses a part over one.
void MakePartsWellFormed(const ZipPackage& zip, const std::string& mainPart, std::string& workbookXml,
                         std::vector<std::pair<std::string, std::string>>& sheetEnds,
                         std::map<std::string, std::string>& parts) {
  for (auto& [name, xml] : parts)
    if (IsXmlPartName(name)) MakeWellFormedUtf8(xml);
  for (const std::string& name : zip.Names()) {
    if (!IsXmlPartName(name) || parts.count(name) || name == mainPart || name.starts_with("xl/worksheets/sheet"))
      continue;
    if (std::string xml; zip.Read(name, xml) && MakeWellFormedUtf8(xml)) parts[name] = std::move(xml);
  }
  MakeWellFormedUtf8(workbookXml);
  for (auto& [head, tail] : sheetEnds) MakeWellFormedUtf8(head), MakeWellFormedUtf8(tail);
}

}  // namespace

bool FinishPackage(std::string_view package, const Workbook& wb, std::vector<SheetCells>& sheets, int fileFormat,
                   std::string& finished, std::string& error) {
  // The library's small parts, read before the package is rewritten, and what the workbook
  // carries put into them.
  std::vector<std::pair<std::string, std::string>> sheetEnds;  // head and tail of each sheet part
  std::string workbookXml, mainPart = "xl/workbook.xml", types;
  std::map<std::string, std::string> carriedParts;
  {
    ZipPackage zip;
    if (!zip.OpenBytes(package, error)) return false;
    if (!MainContentTypes(zip, fileFormat, types, error)) return false;
    CarryWriter carry(zip, wb, fileFormat, types);
    // Conditional formats bring their formats into styles.xml, after the library's own.
    std::string stylesXml;
    zip.Read("xl/styles.xml", stylesXml);
    const bool namedStyles = !wb.Carried().namedStyles.Empty();
    if (namedStyles) stylesXml = AddNamedStyles(stylesXml, wb.Carried().namedStyles);
    const bool palette = !wb.Carried().palette.empty();
    if (palette) stylesXml = AddPalette(stylesXml, wb.Carried().palette);
    const bool fileElements = KeepFileElements(stylesXml, sheets, wb.Styles(), wb.Carried().palette);
    const bool alignments = KeepAlignments(stylesXml, sheets, wb.Styles());
    const bool wholeTexts = PutWholeFormatTexts(stylesXml, wb.Styles());
    const std::size_t dxfBase = DifferentialFormatCount(stylesXml);
    // The file's differential formats stay in their places, which tables, pivot tables and table
    // styles name; the conditional formats' join them.
    std::vector<std::string> dxfs = wb.Carried().differentialFormats;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
      std::string part = "xl/worksheets/sheet" + std::to_string(i + 1) + ".xml", xml, head, tail;
      const Worksheet& sheet = sheets[i].Sheet();
      if (!zip.Read(part, xml) || !SplitSheetPart(carry.SheetXml(i, xml), sheets[i], head, tail)) {
        error = "missing part " + part;
        return false;
      }
      tail = InsertValidations(InsertFormatConditions(tail, sheet, dxfs, dxfBase), sheet);
      sheetEnds.emplace_back(std::move(head), InsertPageSetup(tail, sheet.PageSetup()));
    }
    if (!zip.Read(mainPart, workbookXml)) {
      error = "missing part " + mainPart;
      return false;
    }
    workbookXml = carry.WorkbookXml(NeedsWorkbookPatch(wb) ? PatchWorkbook(workbookXml, wb) : workbookXml);
    carriedParts = carry.TakeParts();
    for (const std::string& name : zip.Names()) {
      std::string xml;
      if (name.starts_with("xl/comments") && name.ends_with(".xml") && !carriedParts.count(name) && zip.Read(name, xml))
        if (std::string kept = PatchCommentTexts(xml); kept != xml) carriedParts[name] = std::move(kept);
    }
    if (!dxfs.empty() || namedStyles || palette || fileElements || alignments || wholeTexts)
      carriedParts["xl/styles.xml"] = AddDifferentialFormats(stylesXml, dxfs);
    if (!types.empty() && !carriedParts.count("[Content_Types].xml")) carriedParts["[Content_Types].xml"] = types;
    if (sheets.empty()) DropLibrarySheet(zip, carriedParts);
    MakePartsWellFormed(zip, mainPart, workbookXml, sheetEnds, carriedParts);
  }

  // The sheet parts with their rows, compressed as they are made.
  std::vector<DeflatedPart> sheetParts;
  {
    PartDeflater deflater;
    std::string rows;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
      deflater.Add(sheetEnds[i].first);
      sheets[i].Rewind();
      while (sheets[i].Next(rows)) deflater.Add(rows);
      deflater.Add(sheetEnds[i].second);
      deflater.EndPart();
    }
    sheetParts = deflater.Finish();
  }

  // The package is rewritten in memory: libzip writes the result into the buffer it read from.
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* buffer = zip_source_buffer_create(package.data(), package.size(), 0, &err);
  zip_t* archive = buffer ? zip_open_from_source(buffer, 0, &err) : nullptr;
  if (!archive) {
    error = zip_error_strerror(&err);
    zip_error_fini(&err);
    if (buffer) zip_source_free(buffer);
    return false;
  }
  zip_error_fini(&err);
  zip_source_keep(buffer);
  bool ok = true;
  if (sheets.empty())
    if (const zip_int64_t old = zip_name_locate(archive, kLibrarySheet, 0); old >= 0)
      zip_delete(archive, static_cast<zip_uint64_t>(old));
  for (std::size_t i = 0; ok && i < sheetParts.size(); ++i) {
    // The library's part goes and the finished one comes as a new entry, its bytes copied as they are.
    const std::string part = "xl/worksheets/sheet" + std::to_string(i + 1) + ".xml";
    if (const zip_int64_t old = zip_name_locate(archive, part.c_str(), 0); old >= 0)
      zip_delete(archive, static_cast<zip_uint64_t>(old));
    ok = AddPart(archive, part, DeflatedSource(archive, std::move(sheetParts[i])), error);
  }
  if (ok) ok = AddPart(archive, mainPart, TextSource(archive, workbookXml), error);
  for (auto it = carriedParts.begin(); ok && it != carriedParts.end(); ++it)
    ok = AddPart(archive, it->first, TextSource(archive, it->second), error);
  if (ok && zip_close(archive) != 0) {
    error = zip_strerror(archive);
    ok = false;
  }
  if (!ok) zip_discard(archive);
  ok = ok && TakeBytes(buffer, finished, error);
  zip_source_free(buffer);
  return ok;
}

}  // namespace xl::xlsx
