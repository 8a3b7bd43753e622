// A document's package: its main part found by the package's office-document relationship (not by
// a name: the web edition of the word processor saves word/document2.xml), the main part's
// relationships beside it, the parts read, and the package written again with the changed parts.
#include <zip.h>

#include <filesystem>
#include <string>

#include "platform/system/files.h"
#include "platform/system/temporary_file.h"
#include "platform/word/document_model.h"
#include "platform/word/word_application.h"

namespace word {
namespace {

constexpr std::uint64_t kLargestPart = std::uint64_t{256} << 20;

// A part of an open package; false when it is missing, too large or cannot be read.
bool ReadPart(zip_t* archive, const std::string& name, std::string& bytes) {
  zip_stat_t st;
  if (zip_stat(archive, name.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size >= kLargestPart)
    return false;
  zip_file_t* file = zip_fopen(archive, name.c_str(), 0);
  if (file == nullptr) return false;
  bytes.resize(st.size);
  const bool ok = zip_fread(file, bytes.data(), st.size) == static_cast<zip_int64_t>(st.size);
  zip_fclose(file);
  if (!ok) bytes.clear();
  return ok;
}

bool IsDocumentFile(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  for (char& ch : ext) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
  return ext == ".docx" || ext == ".docm";
}

// The relationship types of the main part, transitional and strict.
bool IsOfficeDocumentType(const std::string& type) {
  return type == "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" ||
         type == "http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument";
}

// The part a target of the package's own relationships names (relative to the package's root).
std::string PackagePartOf(const std::string& target) {
  return NormalPartName(!target.empty() && target.front() == '/' ? target.substr(1) : target);
}

// The main part the package's relationships name; word/document.xml for a package that has none.
std::string MainPartOf(zip_t* archive) {
  std::string bytes;
  pugi::xml_document rels;
  if (ReadPart(archive, "_rels/.rels", bytes) && rels.load_buffer(bytes.data(), bytes.size()))
    for (pugi::xml_node r : rels.document_element().children())
      if (IsOfficeDocumentType(r.attribute("Type").value()) &&
          std::string(r.attribute("TargetMode").value()) != "External")
        return PackagePartOf(r.attribute("Target").value());
  return "word/document.xml";
}

bool Replace(zip_t* archive, const std::string& name, const std::string& bytes) {
  zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
  if (source == nullptr) return false;
  const zip_int64_t index = zip_name_locate(archive, name.c_str(), 0);
  const bool ok = index >= 0 ? zip_file_replace(archive, static_cast<zip_uint64_t>(index), source, 0) == 0
                             : zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) >= 0;
  if (!ok) zip_source_free(source);
  return ok;
}

}  // namespace

std::string NormalPartName(std::string part) {
  // "a/b/../c" → "a/c", "a/./b" → "a/b"
  for (std::size_t at; (at = part.find("/./")) != std::string::npos;) part.erase(at, 2);
  if (part.rfind("./", 0) == 0) part.erase(0, 2);
  for (std::size_t at; (at = part.find("/../")) != std::string::npos;) {
    const std::size_t before = at == 0 ? std::string::npos : part.rfind('/', at - 1);
    const std::size_t from = before == std::string::npos ? 0 : before + 1;
    part.erase(from, at + 4 - from);
  }
  return part;
}

std::string DocumentModel::Folder() const {
  const std::size_t slash = mainPart.rfind('/');
  return slash == std::string::npos ? std::string() : mainPart.substr(0, slash + 1);
}

std::string DocumentModel::RelationshipsPart() const {
  return Folder() + "_rels/" + mainPart.substr(Folder().size()) + ".rels";
}

std::string DocumentModel::PartOfTarget(const std::string& target) const {
  if (!target.empty() && target.front() == '/') return NormalPartName(target.substr(1));
  return NormalPartName(Folder() + target);
}

std::string DocumentModel::TargetOfPart(const std::string& part) const {
  const std::string folder = Folder();
  return part.rfind(folder, 0) == 0 ? part.substr(folder.size()) : "/" + part;
}

std::string PackagePart(const std::string& path, const std::string& name) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (archive == nullptr) return {};
  std::string bytes;
  ReadPart(archive, name, bytes);
  zip_close(archive);
  return bytes;
}

std::string CurrentPart(const DocumentModel& model, const std::string& name) {
  const auto added = model.addedParts.find(name);
  return added != model.addedParts.end() ? added->second : PackagePart(model.path, name);
}

bool CanOpen(const std::string& path) {
  DocumentModel model;
  return LoadDocumentModel(model, path);
}

bool LoadDocumentModel(DocumentModel& model, const std::string& path) {
  model.path = path;
  if (!IsDocumentFile(path)) return false;
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (archive == nullptr) return false;
  model.mainPart = MainPartOf(archive);
  std::string xml, rels, types;
  const bool ok = ReadPart(archive, model.mainPart, xml);
  if (!ReadPart(archive, model.RelationshipsPart(), rels))
    rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>";
  if (!ReadPart(archive, "[Content_Types].xml", types))
    types = "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>";
  zip_close(archive);
  return ok && model.document.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata) &&
         model.rels.load_buffer(rels.data(), rels.size()) && model.types.load_buffer(types.data(), types.size()) &&
         model.Body();
}

std::string RelationshipTarget(const DocumentModel& model, const std::string& type) {
  for (pugi::xml_node r : model.rels.document_element().children())
    if (type == r.attribute("Type").value()) return r.attribute("Target").value();
  return {};
}

std::string SavedPackage(DocumentModel& model, const std::map<std::string, std::string>& also) {
  // The parts are replaced in a copy of the document in a folder of its own, where no one else can
  // leave a link or a file of theirs at the name the zip library opens and writes again.
  const std::string cannotSave = "无法保存文件：" + model.path;
  std::string bytes;
  sys::TemporaryFile copy(std::filesystem::path(model.path).filename().string());
  if (!sys::ReadRegularFile(model.path, bytes, sys::kLargestReadFile) || !copy.Ok() || !copy.Write(bytes))
    throw WordError(5153, cannotSave);
  copy.Close();
  int error = 0;
  zip_t* archive = zip_open(copy.Path().c_str(), 0, &error);
  if (archive == nullptr) throw WordError(5153, cannotSave);
  // the buffers must live until the archive is written
  const std::string document = SerializePart(model.document), rels = SerializePart(model.rels),
                    types = SerializePart(model.types);
  bool ok = Replace(archive, model.mainPart, document) && Replace(archive, model.RelationshipsPart(), rels) &&
            Replace(archive, "[Content_Types].xml", types);
  for (const auto& [name, part] : model.addedParts)
    if (also.count(name) == 0) ok = ok && Replace(archive, name, part);
  for (const auto& [name, part] : also) ok = ok && Replace(archive, name, part);
  if (!ok || zip_close(archive) != 0) {
    if (!ok) zip_discard(archive);
    throw WordError(5153, cannotSave);
  }
  if (!sys::ReadRegularFile(copy.Path(), bytes, sys::kLargestReadFile)) throw WordError(5153, cannotSave);
  return bytes;
}

}  // namespace word
