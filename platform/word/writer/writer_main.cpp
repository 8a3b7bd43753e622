// QORWriter: LibreOffice Writer, headless, as one process of the word processor's layer. It loads
// LibreOffice through LibreOfficeKit once, with the user profile in the folder it is given, and then
// turns documents of that folder into PDF files, one a request, until its input ends:
//
//   QORWriter FOLDER                 started by the layer; FOLDER is private to the run
//   → "ready"                        LibreOffice loaded (or "failed TEXT", and the program ends)
//   ← NAME                           a document FOLDER/NAME (a plain file name)
//   → "ok" | "failed TEXT"           FOLDER/NAME's stem + ".pdf" written, or why not
//
// Requests and answers are lines on standard input and output. The layer bounds every answer in
// time and ends the process when one is late; the process ends with its parent too.
#include <LibreOfficeKit/LibreOfficeKit.h>
#include <LibreOfficeKit/LibreOfficeKitInit.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

// Where Debian's LibreOffice lies (libreoffice-core-nogui).
constexpr const char* kInstallation = "/usr/lib/libreoffice/program";

// A local path as a file URL, every byte outside the unreserved characters and "/" escaped.
std::string FileUrl(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string url = "file://";
  for (unsigned char c : path) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += hex[c >> 4];
      url += hex[c & 15];
    }
  }
  return url;
}

// The answers' stream: the standard output as it was given, kept apart from what LibreOffice itself
// writes there.
FILE* g_answers = stdout;

// One line of an answer, its text kept to one line.
void Answer(const std::string& line) {
  std::string text = line;
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  std::fprintf(g_answers, "%s\n", text.c_str());
  std::fflush(g_answers);
}

std::string ErrorOf(LibreOfficeKit* office) {
  char* error = office->pClass->getError(office);
  std::string text = error != nullptr && *error != '\0' ? error : "LibreOffice 未能转换该文档";
  if (error != nullptr) office->pClass->freeError(error);
  return text;
}

void Convert(LibreOfficeKit* office, const std::string& folder, const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
    Answer("failed 文件名无效");
    return;
  }
  const std::string stem = name.substr(0, name.rfind('.'));
  const std::string in = FileUrl(folder + "/" + name), out = FileUrl(folder + "/" + stem + ".pdf");
  LibreOfficeKitDocument* document = office->pClass->documentLoad(office, in.c_str());
  if (document == nullptr) {
    Answer("failed " + ErrorOf(office));
    return;
  }
  const bool saved = document->pClass->saveAs(document, out.c_str(), "pdf", nullptr) != 0;
  document->pClass->destroy(document);
  Answer(saved ? "ok" : "failed " + ErrorOf(office));
}

}  // namespace

int main(int argc, char** argv) {
  // gone with the program that started it, also when that one is killed
  const pid_t parent = getppid();
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent || argc != 2 || argv[1][0] != '/') return 2;
  const std::string folder = argv[1];
  if (FILE* answers = fdopen(dup(STDOUT_FILENO), "w")) {
    g_answers = answers;
    dup2(STDERR_FILENO, STDOUT_FILENO);
  }
  LibreOfficeKit* office = lok_init_2(kInstallation, FileUrl(folder + "/profile").c_str());
  if (office == nullptr) {
    Answer("failed 未找到 LibreOffice Writer");
    return 1;
  }
  Answer("ready");
  for (std::string name; std::getline(std::cin, name);) Convert(office, folder, name);
  // LibreOffice's own end is left out: the process ends here, every document closed
  _exit(0);
}
