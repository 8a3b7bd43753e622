// LibreOffice Writer drawing the word processor's documents: one process serves an application from
// its first drawing to its end; a Writer that is missing, fails or is late fails the export (no file,
// a person's file at the name kept) and the print (no job), in bounded time, and its process goes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/word/word_application.h"
#include "platform/word/writer_process.h"
#include "tests/support/command_output.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;
using qortest::CommandOutput;

class WriterProcessTest : public testing::Test {
 protected:
  void SetUp() override {
    document = machine.Root() / "报告.docx";
    // the text in 宋体, its East Asian face too
    ASSERT_EQ(std::system(("/usr/bin/python3 -c \"import sys;from docx import Document;from docx.oxml.ns import qn;"
                           "d=Document();r=d.add_paragraph().add_run('绘制的正文');r.font.name='宋体';"
                           "r._element.rPr.rFonts.set(qn('w:eastAsia'),'宋体');d.save(sys.argv[1])\" '" +
                           document.string() + "'")
                              .c_str()),
              0);
    app = word::Application::Create();
  }
  void TearDown() override {
    app->Quit();
    word::SetWriterProgram({});
    word::SetWriterTimeLimit(std::chrono::minutes(2));
  }
  // A program standing in for QORWriter that notes its process number in log at each start and
  // then runs body.
  fs::path Writer(const std::string& body) {
    const fs::path program = machine.Root() / "writer.sh";
    std::ofstream(program) << "#!/bin/sh\necho $$ >> '" << log.string() << "'\n" << body << "\n";
    fs::permissions(program, fs::perms::owner_all);
    return program;
  }
  long Starts() const {
    long n = 0;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) ++n;
    return n;
  }
  qortest::TempMachine machine;
  fs::path document, log = machine.Root() / "starts.log";
  std::unique_ptr<word::Application> app;
};

// Two exports and a print of the application's documents, changes not yet saved included, are drawn
// by one Writer process, in the program's faces (宋体 in Noto Serif CJK); it ends with the application.
TEST_F(WriterProcessTest, OneWriterServesTheApplicationUntilItQuits) {
  word::SetWriterProgram(Writer("exec '" + (qortest::BuiltProgramFolder() / "QORWriter").string() + "' \"$@\""));
  word::Document& doc = app->Open(document.string());
  app->Selection().HomeKey();
  ASSERT_TRUE(app->Selection().FindExecute("正文"));
  app->Selection().SetText("改过的正文");
  doc.ExportAsFixedFormat((machine.Root() / "一.pdf").string(), word::wdExportFormatPDF);
  doc.ExportAsFixedFormat((machine.Root() / "二.pdf").string(), word::wdExportFormatPDF);
  doc.PrintOut();
  for (const fs::path& pdf : {machine.Root() / "一.pdf", machine.Root() / "二.pdf", machine.Machine() / "spool" / "000001.pdf"})
    EXPECT_NE(CommandOutput("pdftotext '" + pdf.string() + "' -").find("绘制的改过的正文"), std::string::npos) << pdf;
  EXPECT_NE(qortest::FileBytes(machine.Machine() / "spool" / "000001.txt").find("pages\t1\n"), std::string::npos)
      << qortest::FileBytes(machine.Machine() / "spool" / "000001.txt");
  const std::string fonts = CommandOutput("pdffonts '" + (machine.Root() / "一.pdf").string() + "'");
  EXPECT_NE(fonts.find("NotoSerifCJK"), std::string::npos) << fonts;
  EXPECT_TRUE(doc.Saved() == false);  // drawing saved nothing
  ASSERT_EQ(Starts(), 1);
  std::ifstream in(log);
  pid_t pid = 0;
  in >> pid;
  EXPECT_EQ(::kill(pid, 0), 0);
  app->Quit();
  EXPECT_NE(::kill(pid, 0), 0);  // ended and waited for
}

// Each way a Writer fails, twice in a row: the export raises within the time limit, writes nothing
// and keeps a person's file of that name; the print spools no job. A Writer that never started is not
// started again by the same application, one that failed a document later is.
TEST_F(WriterProcessTest, AWriterMissingFailingOrLateFailsTheExportInTime) {
  word::SetWriterTimeLimit(std::chrono::seconds(1));
  const struct {
    const char* what;
    std::string body;
    long starts;  // after two exports and a print
  } cases[] = {
      {"missing", "", 0},
      {"ends at once", "exit 3", 1},
      {"never ready", "sleep 30", 1},
      {"fails every document", "echo ready\nwhile read name; do echo 'failed 无法打开'; done", 1},
      {"late with every document", "echo ready\nsleep 30", 3},
  };
  for (const auto& c : cases) {
    fs::remove(log);
    word::SetWriterProgram(c.body.empty() ? machine.Root() / "no-writer" : Writer(c.body));
    word::Document& doc = app->Open(document.string());
    const fs::path pdf = machine.Root() / "报告.pdf";
    std::ofstream(pdf) << "a person's own file";
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 2; ++i) {
      EXPECT_THROW(doc.ExportAsFixedFormat(pdf.string(), word::wdExportFormatPDF), word::WordError) << c.what;
      EXPECT_EQ(qortest::FileBytes(pdf), "a person's own file") << c.what;
    }
    EXPECT_THROW(doc.PrintOut(), word::WordError) << c.what;
    EXPECT_FALSE(fs::exists(machine.Machine() / "spool" / "000001.pdf")) << c.what;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << c.what;
    EXPECT_EQ(Starts(), c.starts) << c.what;
    app->Close(doc);
    app->Quit();
    app = word::Application::Create();
  }
}

}  // namespace
