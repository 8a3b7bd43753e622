// LibreOffice Writer, headless, drawing the pages of documents: one process (QORWriter, beside the
// program's own binary) serving an application of the word processor for as long as it lives. It is
// started at the first document asked for, with its user profile in a folder of mode 0700 made new
// for it, and asked document after document; every answer, its start's too, is bounded in time. A
// process that fails or is late is ended, and the next document starts another; a start that failed
// is not tried again by the same application.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace word {

// The program, for tests and benchmarks: empty for QORWriter beside the program's binary (else in
// the build's program folder, $QOR_PROGRAM_DIR, where the build's own programs find it).
void SetWriterProgram(const std::filesystem::path& program);
// How long one answer may take (two minutes unless set).
void SetWriterTimeLimit(std::chrono::milliseconds limit);

class WriterProcess {
 public:
  WriterProcess() = default;
  ~WriterProcess();
  WriterProcess(const WriterProcess&) = delete;
  WriterProcess& operator=(const WriterProcess&) = delete;

  // The PDF pages of a document: package, its bytes as saved, is written into the process's folder
  // as a file of the extension (".docx", ".docm") and drawn. The PDF's path, in that folder and
  // taken away by the next call. Raises WordError naming what failed.
  std::filesystem::path Pdf(std::string_view package, const std::string& extension);

 private:
  void Start();
  void Stop();
  // One line of the process's answer, within the time limit; raises (the process ended) when none.
  std::string Answer();
  std::filesystem::path folder_;
  pid_t pid_ = -1;
  int socket_ = -1;
  std::string pending_;  // read but not yet answered
  std::string startFailure_;
};

}  // namespace word
