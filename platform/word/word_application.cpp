#include "platform/word/word_application.h"

#include <zip.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <pugixml.hpp>

namespace word {
namespace {

std::atomic<bool>& InstalledFlag() {
  static std::atomic<bool> installed{true};
  return installed;
}

// The main story of a document package; false when the file is no readable package.
bool ReadMainStory(const std::string& path, std::string& xml) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (archive == nullptr) return false;
  bool ok = false;
  zip_stat_t st;
  if (zip_stat(archive, "word/document.xml", 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && st.size < (256u << 20)) {
    if (zip_file_t* file = zip_fopen(archive, "word/document.xml", 0)) {
      xml.resize(st.size);
      ok = zip_fread(file, xml.data(), st.size) == static_cast<zip_int64_t>(st.size);
      zip_fclose(file);
    }
  }
  zip_close(archive);
  return ok;
}

const char* LocalName(const pugi::xml_node& n) {
  const char* colon = std::strchr(n.name(), ':');
  return colon ? colon + 1 : n.name();
}

// Tables directly in the body, or in a content control standing in the body.
long CountTables(const pugi::xml_node& parent) {
  long n = 0;
  for (pugi::xml_node c : parent.children()) {
    if (std::strcmp(LocalName(c), "tbl") == 0) ++n;
    else if (std::strcmp(LocalName(c), "sdt") == 0)
      for (pugi::xml_node content : c.children())
        if (std::strcmp(LocalName(content), "sdtContent") == 0) n += CountTables(content);
  }
  return n;
}

bool IsDocumentFile(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  for (char& ch : ext) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
  return ext == ".docx" || ext == ".docm";
}

}  // namespace

void SetInstalled(bool installed) { InstalledFlag() = installed; }
bool Installed() { return InstalledFlag(); }

bool CanOpen(const std::string& path) {
  std::string xml;
  pugi::xml_document doc;
  return IsDocumentFile(path) && ReadMainStory(path, xml) && doc.load_buffer(xml.data(), xml.size());
}

Document::Document(std::string path) : path_(std::move(path)) {
  std::string xml;
  pugi::xml_document doc;
  if (!IsDocumentFile(path_) || !ReadMainStory(path_, xml) || !doc.load_buffer(xml.data(), xml.size()))
    throw WordError(kCannotOpenFile, "Word 无法打开文件：" + path_);
  for (pugi::xml_node root : doc.children())
    for (pugi::xml_node body : root.children())
      if (std::strcmp(LocalName(body), "body") == 0) tables_ = CountTables(body);
}

std::string Document::Name() const { return std::filesystem::path(path_).filename().string(); }

std::unique_ptr<Application> Application::Create() {
  if (!Installed()) throw WordError(kCannotCreateObject, kCannotCreateObjectText);
  return std::unique_ptr<Application>(new Application());
}

Document& Application::Open(const std::string& path) {
  if (quit_) throw WordError(462, "远程服务器不存在或不可用");
  if (!std::filesystem::exists(path)) throw WordError(5174, "找不到该文件：" + path);
  documents_.push_back(std::make_unique<Document>(path));
  return *documents_.back();
}

void Application::Close(Document& document) {
  std::erase_if(documents_, [&](const std::unique_ptr<Document>& d) { return d.get() == &document; });
}

void Application::Quit() {
  documents_.clear();
  quit_ = true;
}

}  // namespace word
