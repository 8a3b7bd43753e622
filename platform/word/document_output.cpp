// A document's PDF and print: its pages drawn by LibreOffice Writer from the package as it would be
// saved (changes not yet saved included), the PDF put in its place whole, a print a job of the spool.
#include <cstring>
#include <filesystem>
#include <map>

#include "platform/print/drawing_module.h"
#include "platform/print/spool.h"
#include "platform/system/file_beside.h"
#include "platform/system/files.h"
#include "platform/word/document_model.h"
#include "platform/word/word_application.h"
#include "platform/word/writer_process.h"

namespace word {
namespace {

constexpr const char* kSettingsType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings";

// The package Writer draws: the document as it would be saved, shown as its content alone, without
// the markup of tracked changes (text deleted or moved away not shown, text inserted shown plain),
// as the export of a document's content and a report's print show it.
std::string PackageAsShown(DocumentModel& model) {
  std::map<std::string, std::string> shown;
  const std::string target = RelationshipTarget(model, kSettingsType);
  const std::string part = target.empty() ? std::string() : model.PartOfTarget(target);
  const std::string bytes = part.empty() ? std::string() : CurrentPart(model, part);
  pugi::xml_document settings;
  if (!bytes.empty() && settings.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata)) {
    pugi::xml_node root = settings.document_element();
    const std::string name = root.name(), prefix = name.substr(0, name.size() - std::strlen(LocalName(root)));
    pugi::xml_node view = Child(root, "revisionView");
    if (!view) view = root.prepend_child((prefix + "revisionView").c_str());
    view.remove_attributes();
    for (const char* shownPart : {"markup", "comments", "insDel", "formatting", "inkAnnotations"})
      view.append_attribute((prefix + shownPart).c_str()) = "false";
    shown[part] = SerializePart(settings);
  }
  return SavedPackage(model, shown);
}

}  // namespace

std::filesystem::path Document::DrawnPages(std::unique_ptr<WriterProcess>& own) {
  std::string extension = std::filesystem::path(path_).extension().string();
  for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  const std::string package = PackageAsShown(*model_);
  if (app_ != nullptr) return app_->Writer().Pdf(package, extension);
  own = std::make_unique<WriterProcess>();
  return own->Pdf(package, extension);
}

void Document::ExportAsFixedFormat(const std::string& file, int format) {
  if (format != wdExportFormatPDF) throw WordError(5180, "不支持的导出格式");
  std::unique_ptr<WriterProcess> own;
  const std::filesystem::path pages = DrawnPages(own);
  // Written into a file made new beside the target, through the handle it was made with, and put in
  // its place whole: never through a link left at a name, and a file marked read-only is not replaced.
  std::string bytes;
  sys::FileBeside aside(file, ".pdf");
  if (!sys::ReadRegularFile(pages, bytes, sys::kLargestReadFile) || !aside.Ok() || !aside.Write(bytes) ||
      !aside.Commit())
    throw WordError(5153, "无法写入文件：" + file);
}

void Document::PrintOut() {
  std::unique_ptr<WriterProcess> own;
  const std::filesystem::path pages = DrawnPages(own);
  print::PrintJob job;
  job.kind = "document";
  job.source = path_;
  job.what = Name();
  try {
    job.pages = print::Drawing().PdfPages(pages.string());
    print::SpoolPrintJob(job, pages);
  } catch (const std::exception& e) {
    throw WordError(4605, e.what());
  }
}

}  // namespace word
