// A document's PDF and print: its pages drawn by LibreOffice Writer from the package as it would be
// saved (changes not yet saved included), the PDF put in its place whole, a print a job of the spool.
#include <atomic>
#include <filesystem>

#include "platform/print/drawing_module.h"
#include "platform/print/spool.h"
#include "platform/system/file_beside.h"
#include "platform/system/files.h"
#include "platform/word/document_model.h"
#include "platform/word/word_application.h"
#include "platform/word/writer_process.h"

namespace word {
namespace {

std::atomic<ExportBehaviour>& Behaviour() {
  static std::atomic<ExportBehaviour> behaviour{ExportBehaviour::Draw};
  return behaviour;
}

}  // namespace

void SetExportBehaviour(ExportBehaviour behaviour) { Behaviour() = behaviour; }

std::filesystem::path Document::DrawnPages(std::unique_ptr<WriterProcess>& own) {
  std::string extension = std::filesystem::path(path_).extension().string();
  for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  const std::string package = SavedPackage(*model_);
  if (app_ != nullptr) return app_->Writer().Pdf(package, extension);
  own = std::make_unique<WriterProcess>();
  return own->Pdf(package, extension);
}

void Document::ExportAsFixedFormat(const std::string& file, int format) {
  if (format != wdExportFormatPDF) throw WordError(5180, "不支持的导出格式");
  switch (Behaviour().load()) {
    case ExportBehaviour::Fail: throw WordError(-2147467259, "导出失败");
    case ExportBehaviour::NoFile: return;
    case ExportBehaviour::Draw: break;
  }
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
