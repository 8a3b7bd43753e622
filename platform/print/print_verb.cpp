#include "platform/print/print_verb.h"

#include <unistd.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "platform/print/drawing_module.h"
#include "platform/print/page_canvas.h"
#include "platform/print/spool.h"
#include "platform/system/machine.h"
#include "platform/system/shell.h"
#include "platform/system/temporary_file.h"

namespace print {

namespace fs = std::filesystem;

namespace {

constexpr int kPrinted = 42;
constexpr int kNoAssociation = 31;
// A4 in points, and the margin a picture keeps from the paper's edge.
constexpr double kPaperWidth = 595.28, kPaperHeight = 841.89, kMargin = 36;

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The picture fitted inside the margins of one portrait page, centred.
void DrawPicturePage(const std::string& bytes, int drawn) {
  PageCanvas canvas(drawn, kPaperWidth, kPaperHeight);
  if (!canvas.Picture(bytes, kMargin, kMargin, kPaperWidth - 2 * kMargin, kPaperHeight - 2 * kMargin))
    throw std::runtime_error("not a picture");
  canvas.EndPage();
  canvas.Finish();
}

}  // namespace

fs::path PrintVerbListFile() { return sys::MachineFolder() / "print_verbs.txt"; }

std::set<std::string> PrintVerbExtensions() {
  std::ifstream in(PrintVerbListFile());
  if (!in) return {"pdf", "jpg", "jpeg", "png", "bmp", "gif"};
  std::set<std::string> extensions;
  std::string word;
  while (in >> word) extensions.insert(Lower(word));
  return extensions;
}

int PrintByVerb(const fs::path& file) {
  const std::string extension = Lower(file.extension().string());
  if (extension.size() < 2 || PrintVerbExtensions().count(extension.substr(1)) == 0) return kNoAssociation;
  // The pages are written, through the handle it was made with, into a file made new in a folder of
  // the job's own, which goes with whatever is left in it.
  sys::TemporaryFile drawn("pages.pdf");
  if (!drawn.Ok()) return kNoAssociation;
  PrintJob job;
  job.source = file.string();
  job.what = file.filename().string();
  try {
    const std::string bytes = ReadAll(file);
    if (extension == ".pdf") {
      // Only a document the PDF library opens is printed, with the pages it counts: a file no
      // reader can open (empty, cut off, a web page under the name) makes no job.
      job.kind = "pdf";
      job.pages = Drawing().PdfPages(file.string());
      if (job.pages <= 0) throw std::runtime_error("not a PDF document");
      if (!drawn.Write(bytes)) throw std::runtime_error("cannot write the pages");
      drawn.Close();
    } else {
      job.kind = "picture";
      job.pages = 1;
      DrawPicturePage(bytes, drawn.Fd());
      drawn.Close();
    }
    SpoolPrintJob(job, drawn.Path());
  } catch (const std::exception&) {
    return kNoAssociation;
  }
  return kPrinted;
}

void ServeShellPrintVerb() {
  sys::SetPrintVerbHandler([](const std::string& target) { return PrintByVerb(target); });
}

}  // namespace print
