// PDF files in the batch print list, with the add-in loaded by qorhost: only a document the PDF
// library opens is printed, described with the pages the library counts; a file no reader can open
// is 打印失败, makes no job and is not counted.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/addin_in_host.h"
#include "tests/support/cell_kinds.h"

namespace {

namespace fs = std::filesystem;

// A PDF of five pages whose catalogue, page tree and pages all lie in one compressed object stream,
// found through a cross-reference stream, as many writers save a document since PDF 1.5.
std::string PdfWithObjectStream() {
  std::string head, body;
  for (int n = 1; n <= 7; ++n) {
    head += std::to_string(n) + " " + std::to_string(body.size()) + " ";
    if (n == 1) body += "<</Type /Catalog /Pages 2 0 R>>\n";
    else if (n == 2) body += "<</Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R 7 0 R] /Count 5>>\n";
    else body += "<</Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 8 0 R>>\n";
  }
  const std::string plain = head + body;
  uLongf size = compressBound(plain.size());
  std::string packed(size, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(plain.data()), plain.size());
  packed.resize(size);
  std::string pdf = "%PDF-1.5\n";
  std::uint32_t offsets[11] = {};
  const std::string content = "0 0 1 rg 20 20 100 100 re f";
  offsets[8] = static_cast<std::uint32_t>(pdf.size());
  pdf += "8 0 obj\n<</Length " + std::to_string(content.size()) + ">>\nstream\n" + content + "\nendstream\nendobj\n";
  offsets[9] = static_cast<std::uint32_t>(pdf.size());
  pdf += "9 0 obj\n<</Type /ObjStm /N 7 /First " + std::to_string(head.size()) + " /Filter /FlateDecode /Length " +
         std::to_string(packed.size()) + ">>\nstream\n" + packed + "\nendstream\nendobj\n";
  offsets[10] = static_cast<std::uint32_t>(pdf.size());
  // Rows of 1 + 4 + 2 bytes: the type, then the offset or the object stream, then the index in it.
  std::string rows;
  const auto row = [&rows](int type, std::uint32_t a, std::uint16_t b) {
    rows += static_cast<char>(type);
    for (int shift = 24; shift >= 0; shift -= 8) rows += static_cast<char>((a >> shift) & 0xff);
    rows += static_cast<char>(b >> 8);
    rows += static_cast<char>(b & 0xff);
  };
  row(0, 0, 0xffff);
  for (int n = 1; n <= 7; ++n) row(2, 9, static_cast<std::uint16_t>(n - 1));
  for (int n = 8; n <= 10; ++n) row(1, offsets[n], 0);
  pdf += "10 0 obj\n<</Type /XRef /Size 11 /W [1 4 2] /Root 1 0 R /Length " + std::to_string(rows.size()) +
         ">>\nstream\n" + rows + "\nendstream\nendobj\nstartxref\n" + std::to_string(offsets[10]) + "\n%%EOF\n";
  return pdf;
}

class PdfPrintInHostTest : public qortest::AddinInHostFixture {
 protected:
  fs::path File(const std::string& name, const std::string& bytes) {
    const fs::path file = m.Root() / "files" / name;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
};

// A 0-byte file, the first 300 bytes of a real PDF and a web error page saved as .pdf fail and make
// no job and do not count; the document with its pages in an object stream prints as its five pages.
TEST_F(PdfPrintInHostTest, OnlyAPdfTheLibraryOpensIsPrintedWithItsPages) {
  const std::string real = PdfWithObjectStream();
  const fs::path files[] = {File("empty.pdf", ""), File("cut.pdf", real.substr(0, 300)),
                            File("page.pdf", "<!DOCTYPE html><html><body>502 Bad Gateway</body></html>\n"),
                            File("five.pdf", real)};
  std::string picked;
  for (const fs::path& f : files) picked += " " + f.string();
  const qortest::HostRun run =
      RunScript("new\npick" + picked + "\nclick Button331\nclick Button333\ndump B2:B5\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_EQ(qortest::LinesStartingWith(run.out, {"print ", "notice   打印完毕", "打印失败", "已打印"}),
            "print 1 pdf " + files[3].string() + " pages 5 copies 1\n"
            "notice   打印完毕，共成功打印文件1份\n"
            "打印失败\n打印失败\n打印失败\n已打印\n")
      << run.out;
}

// The run writes back only its statuses: the person's entries of the list (texts such as 1-2 and
// 0012, a copy count typed as 10) keep what they are.
TEST_F(PdfPrintInHostTest, TheRunKeepsThePersonsEntriesOfTheList) {
  const fs::path five = File("five.pdf", PdfWithObjectStream());
  const fs::path saved = m.Root() / "list.xlsx";
  const qortest::HostRun run = RunScript("new\npick " + five.string() + "\nclick Button331\n"
                                         "type 批量打印!A3 '1-2\ntype 批量打印!C3 1\ntype 批量打印!A4 '0012\n"
                                         "type 批量打印!C4 '10\n"
                                         "click Button333\nsaveas \"" + saved.string() + "\"\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_EQ(qortest::CellKinds(saved, "批量打印", {"A2", "B2", "A3", "B3", "C3", "A4", "B4", "C4"}),
            (std::vector<std::string>{"text " + five.string(), "text 已打印", "text 1-2", "text 文件不存在", "number 1",
                                      "text 0012", "text 文件不存在", "text 10"}))
      << run.out;
}

}  // namespace
