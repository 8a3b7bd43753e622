#include "platform/xl/files/parts/xlsx_package.h"

#include <pugixml.hpp>

#include <cctype>
#include <cstring>
#include <sstream>
#include <vector>

#include "platform/xl/files/parts/xlsx_carry.h"
#include "platform/xl/files/package/xlsx_namespaces.h"
#include "platform/xl/files/parts/xlsx_read.h"
#include "platform/xl/files/package/xlsx_zip.h"
#include "platform/xl/model/constants.h"

namespace xl::xlsx {
namespace {

constexpr const char* kContentTypesPart = "[Content_Types].xml";
constexpr int kOpenXmlAddIn = 55;  // xlOpenXMLAddIn: a workbook add-in (.xlam)

struct MainType {
  const char* contentType;
  int fileFormat;
};
constexpr MainType kMainTypes[] = {
    {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml", xlOpenXMLWorkbook},
    {"application/vnd.ms-excel.sheet.macroEnabled.main+xml", xlOpenXMLWorkbookMacroEnabled},
    {"application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml", xlOpenXMLTemplate},
    {"application/vnd.ms-excel.template.macroEnabled.main+xml", xlOpenXMLTemplate},
    {"application/vnd.ms-excel.addin.macroEnabled.main+xml", kOpenXmlAddIn},
};

const char* ContentTypeOf(int fileFormat) {
  for (const MainType& t : kMainTypes)
    if (t.fileFormat == fileFormat) return t.contentType;
  return nullptr;
}

std::string Lowercase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The Override element of a part in [Content_Types].xml ("/xl/workbook.xml").
pugi::xml_node OverrideOf(const pugi::xml_document& types, const std::string& part) {
  std::string name = "/" + part;
  for (pugi::xml_node o : types.child("Types").children("Override"))
    if (name == o.attribute("PartName").value()) return o;
  return pugi::xml_node();
}

}  // namespace

std::string ResolveTarget(const std::string& baseFolder, const std::string& target) {
  std::string path = !target.empty() && target[0] == '/' ? target.substr(1) : baseFolder + target;
  // Fold "." and ".." segments; the result only names a part inside the package.
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string seg = path.substr(start, end - start);
    if (seg == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!seg.empty() && seg != ".") {
      parts.push_back(seg);
    }
    start = end + 1;
  }
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : "/") + p;
  return out;
}

bool ContentTypes::Load(const ZipPackage& zip) {
  std::string xml;
  pugi::xml_document doc;
  if (!zip.Read("[Content_Types].xml", xml) || !LoadPart(doc, xml)) return false;
  // Part names and extensions are compared without regard to letter case.
  for (pugi::xml_node n : doc.child("Types").children()) {
    if (std::strcmp(n.name(), "Override") == 0) {
      std::string name = n.attribute("PartName").value();
      if (!name.empty() && name[0] == '/') name.erase(0, 1);
      overrides_[Lowercase(name)] = n.attribute("ContentType").value();
    } else if (std::strcmp(n.name(), "Default") == 0) {
      defaults_[Lowercase(n.attribute("Extension").value())] = n.attribute("ContentType").value();
    }
  }
  return true;
}

std::string ContentTypes::Of(const std::string& part) const {
  if (auto it = overrides_.find(Lowercase(part)); it != overrides_.end()) return it->second;
  const std::size_t dot = part.rfind('.');
  auto it = defaults_.find(Lowercase(dot == std::string::npos ? "" : part.substr(dot + 1)));
  return it == defaults_.end() ? "application/octet-stream" : it->second;
}

bool FindMainPart(const ZipPackage& zip, std::string& mainPart, int& fileFormat, std::string& error) {
  std::string rels;
  pugi::xml_document relsDoc;
  ContentTypes types;
  if (!zip.Read("_rels/.rels", rels) || !LoadPart(relsDoc, rels) || !types.Load(zip)) {
    error = "no package relationships or content types";
    return false;
  }
  for (pugi::xml_node r : relsDoc.child("Relationships").children("Relationship")) {
    std::string type = r.attribute("Type").value();
    if (type.size() >= 15 && type.compare(type.size() - 15, 15, "/officeDocument") == 0)
      mainPart = ResolveTarget("", r.attribute("Target").value());
  }
  if (mainPart.empty()) {
    error = "the package names no main part";
    return false;
  }
  // The workbook part's own type, or the one of every part of its extension.
  const std::string contentType = types.Of(mainPart);
  for (const MainType& t : kMainTypes) {
    if (contentType == t.contentType) {
      fileFormat = t.fileFormat;
      return true;
    }
  }
  error = "the package holds no workbook the host reads (" + contentType + ")";
  return false;
}

bool MainContentTypes(const ZipPackage& zip, int fileFormat, std::string& types, std::string& error) {
  types.clear();
  const char* wanted = ContentTypeOf(fileFormat);
  if (fileFormat == xlOpenXMLWorkbook || !wanted) return true;
  std::string mainPart, xml;
  int current = 0;
  if (!FindMainPart(zip, mainPart, current, error) || !zip.Read(kContentTypesPart, xml)) return false;
  pugi::xml_document doc;
  if (!doc.load_buffer(xml.data(), xml.size())) {
    error = "bad content types";
    return false;
  }
  OverrideOf(doc, mainPart).attribute("ContentType").set_value(wanted);
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw);
  types = out.str();
  return true;
}

}  // namespace xl::xlsx
