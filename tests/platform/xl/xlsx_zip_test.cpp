// The zip layer of workbook files: parts deflated in pieces beside the thread that makes them,
// parts inflated whole or ahead of their reader against the sizes they declare, and large written
// sheets as other programs read them.
#include <gtest/gtest.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>

#include "platform/xl/files/package/xlsx_deflate.h"
#include "platform/xl/files/package/xlsx_deflate_join.h"
#include "platform/xl/files/parts/xlsx_io.h"
#include "platform/xl/files/package/xlsx_zip.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/platform/xl/xlsx_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_machine.h"
#include "tests/support/zip_writer.h"

namespace xl {
namespace {

using xlsx::DeflatedPart;
using xlsx::PartDeflater;
using xltest::AddSheet;
using xltest::At;

// Rows of sheet-like text that compress as sheets do, count bytes long at least.
std::string SheetText(std::size_t count) {
  std::string text;
  std::uint32_t x = 2463534242u;
  for (long r = 1; text.size() < count; ++r) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    text += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\"><v>" + std::to_string(x % 100000) +
            "</v></c><c r=\"B" + std::to_string(r) + "\" t=\"inlineStr\"><is><t>项目" + std::to_string(x % 977) +
            "</t></is></c></row>";
  }
  return text;
}

// The text a deflated part inflates to; "" with a note when the pieces make no whole stream.
std::string Inflated(const DeflatedPart& part) {
  std::string packed;
  for (const std::string& p : part.pieces) packed += p;
  std::string out(part.size + 1, '\0');
  z_stream z{};
  inflateInit2(&z, -15);
  z.next_in = reinterpret_cast<Bytef*>(packed.data());
  z.avail_in = static_cast<uInt>(packed.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int status = inflate(&z, Z_FINISH);
  out.resize(out.size() - z.avail_out);
  const bool whole = status == Z_STREAM_END && z.avail_in == 0;
  inflateEnd(&z);
  return whole ? out : "(no whole deflate stream)";
}

TEST(PartDeflaterTest, PiecesMakeOneStreamOfTheSameBytesWhateverTheWorkers) {
  const std::string big = SheetText(PartDeflater::kPieceSize * 3 + 12345);
  const std::string exact = SheetText(PartDeflater::kPieceSize).substr(0, PartDeflater::kPieceSize);
  const std::vector<std::string> texts = {big, "<worksheet/>", "", exact};
  std::vector<std::vector<DeflatedPart>> runs;
  for (unsigned workers : {0u, 1u, 2u, 7u}) {
    PartDeflater deflater(workers);
    for (const std::string& text : texts) {
      // In uneven calls, as the rows of a sheet come.
      for (std::size_t at = 0, step = 1000 + workers * 77; at < text.size(); at += step, step = step * 3 % 250000 + 1)
        deflater.Add(std::string_view(text).substr(at, step));
      deflater.EndPart();
    }
    runs.push_back(deflater.Finish());
  }
  for (std::size_t run = 0; run < runs.size(); ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    ASSERT_EQ(runs[run].size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
      SCOPED_TRACE("part " + std::to_string(i));
      const DeflatedPart& part = runs[run][i];
      EXPECT_EQ(part.size, texts[i].size());
      EXPECT_EQ(part.crc, crc32(0, reinterpret_cast<const Bytef*>(texts[i].data()), static_cast<uInt>(texts[i].size())));
      EXPECT_TRUE(Inflated(part) == texts[i]);
      EXPECT_EQ(part.pieces, runs[0][i].pieces);
    }
  }
  EXPECT_GE(runs[0][0].pieces.size(), 4u);
  EXPECT_LT(runs[0][0].CompressedSize(), big.size() / 4);
}

// Bytes that do not compress, count of them: libdeflate stores them as they are.
std::string Noise(std::size_t count, std::uint32_t seed) {
  std::string text(count, '\0');
  for (char& c : text) {
    seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
    c = static_cast<char>(seed >> 24);
  }
  return text;
}

// Raw deflate of text by libdeflate at a level, with room to be left open.
std::string LibdeflateStream(const std::string& text, int level) {
  libdeflate_compressor* c = libdeflate_alloc_compressor(level);
  std::string out(libdeflate_deflate_compress_bound(c, text.size()) + xlsx::kOpenStreamGrowth, '\0');
  out.resize(libdeflate_deflate_compress(c, text.data(), text.size(), out.data(), out.size()));
  libdeflate_free_compressor(c);
  return out;
}

std::string LeftOpen(std::string stream) {
  const std::size_t size = stream.size();
  stream.resize(size + xlsx::kOpenStreamGrowth);
  stream.resize(xlsx::LeaveDeflateStreamOpen(reinterpret_cast<unsigned char*>(stream.data()), size, stream.size()));
  return stream;
}

TEST(DeflateJoinTest, StreamsLeftOpenFollowOneAnotherAsOne) {
  // Texts that give stored, fixed and dynamic blocks, one block and many, ending anywhere in a byte.
  const std::vector<std::string> texts = {"",
                                          "x",
                                          "<row r=\"1\"/>",
                                          SheetText(100000),
                                          Noise(70000, 7),
                                          SheetText(300000) + Noise(5000, 3) + SheetText(20000),
                                          std::string(200000, ' ')};
  for (int level : {1, 6, 12}) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
      for (std::size_t j = 0; j < texts.size(); j += 3) {
        SCOPED_TRACE("level " + std::to_string(level) + ", texts " + std::to_string(i) + " and " + std::to_string(j));
        const std::string first = LeftOpen(LibdeflateStream(texts[i], level));
        ASSERT_FALSE(first.empty());
        DeflatedPart joined;
        joined.pieces = {first, LeftOpen(LibdeflateStream(texts[j], level)), LibdeflateStream(texts[i], level)};
        joined.size = 2 * texts[i].size() + texts[j].size();
        EXPECT_TRUE(Inflated(joined) == texts[i] + texts[j] + texts[i]);
      }
    }
  }
  // What is no whole deflate stream is refused, not joined.
  const std::string whole = LibdeflateStream(SheetText(50000), 1);
  for (const std::string& bad : {std::string("\xff\x00", 2), whole.substr(0, whole.size() / 2),
                                 whole.substr(0, whole.size() - 2), std::string()}) {
    std::string room = bad + std::string(xlsx::kOpenStreamGrowth, '\0');
    EXPECT_EQ(xlsx::LeaveDeflateStreamOpen(reinterpret_cast<unsigned char*>(room.data()), bad.size(), room.size()), 0u)
        << bad.size();
  }
}

TEST(PartDeflaterTest, ADeflaterLeftHalfWayStopsItsWorkers) {
  // As when making a sheet's rows fails: the deflater goes without Finish, its workers with it.
  const std::string text = SheetText(PartDeflater::kPieceSize * 6);
  for (unsigned workers : {1u, 2u}) {
    PartDeflater deflater(workers);
    deflater.Add(text);
  }
  SUCCEED();
}

// The offsets in a zip file of the inflated-size field of an entry: in its local header and in
// the central directory.
std::vector<std::size_t> SizeFields(const std::string& zip, const std::string& name) {
  auto u16 = [&](std::size_t at) { return static_cast<unsigned char>(zip[at]) | static_cast<unsigned char>(zip[at + 1]) << 8; };
  auto u32 = [&](std::size_t at) { return static_cast<std::size_t>(u16(at)) | static_cast<std::size_t>(u16(at + 2)) << 16; };
  const std::size_t end = zip.rfind(std::string("PK\x05\x06", 4));
  std::vector<std::size_t> fields;
  for (std::size_t at = u32(end + 16); at < end && zip.compare(at, 4, "PK\x01\x02") == 0;) {
    const std::size_t nameLength = u16(at + 28);
    if (zip.compare(at + 46, nameLength, name) == 0) fields = {u32(at + 42) + 22, at + 24};
    at += 46 + nameLength + u16(at + 30) + u16(at + 32);
  }
  return fields;
}

class XlsxZipTest : public ::testing::Test {
 protected:
  std::filesystem::path File(const std::string& name) const { return machine_.Root() / name; }
  qortest::TempMachine machine_;
};

TEST_F(XlsxZipTest, APartWhoseDeclaredSizeLiesIsRefused) {
  Workbook wb;
  Worksheet& ws = AddSheet(wb, "数据");
  for (long r = 1; r <= 300; ++r) ws.Store().SetValue(r, 1, "第" + std::to_string(r) + "行");
  std::string error;
  ASSERT_TRUE(WriteXlsx(wb, File("book.xlsx"), xlOpenXMLWorkbook, error)) << error;
  const std::string bytes = qortest::FileBytes(File("book.xlsx"));
  // The workbook part is read whole, the sheet in chunks as it is parsed.
  for (const std::string part : {"xl/workbook.xml", "xl/worksheets/sheet1.xml"}) {
    const std::vector<std::size_t> fields = SizeFields(bytes, part);
    ASSERT_EQ(fields.size(), 2u) << part;
    const std::uint32_t size = static_cast<unsigned char>(bytes[fields[0]]) | static_cast<unsigned char>(bytes[fields[0] + 1]) << 8 |
                               static_cast<unsigned char>(bytes[fields[0] + 2]) << 16;
    for (std::uint32_t declared : {size + 1, size - 1, size * 2, size / 2, 0u}) {
      SCOPED_TRACE(part + " declaring " + std::to_string(declared) + " of " + std::to_string(size));
      std::string lying = bytes;
      for (std::size_t at : fields)
        for (int i = 0; i < 4; ++i) lying[at + static_cast<std::size_t>(i)] = static_cast<char>(declared >> (8 * i) & 0xFF);
      xlsx::ZipPackage zip;
      ASSERT_TRUE(zip.OpenBytes(lying, error)) << error;
      std::string content = "left over";
      EXPECT_FALSE(zip.Read(part, content));
      EXPECT_EQ(content, "");
      EXPECT_FALSE(zip.Stream(part, [](const char*, std::size_t) { return true; }));
      std::ofstream(File("lying.xlsx"), std::ios::binary | std::ios::trunc) << lying;
      Workbook in;
      error.clear();
      EXPECT_FALSE(ReadXlsx(File("lying.xlsx"), in, error));
      EXPECT_FALSE(error.empty());
    }
    xlsx::ZipPackage zip;
    ASSERT_TRUE(zip.OpenBytes(bytes, error)) << error;
    std::string content;
    EXPECT_TRUE(zip.Read(part, content));
    EXPECT_EQ(content.size(), size);
  }
}

// Streamed parts come in chunks, small ones inflated whole first and large ones ahead of their
// reader: each comes as it is, and one that is damaged or declares sizes it does not have is
// refused, as is one whose reader stops.
TEST(ZipStreamTest, StreamedPartsComeWholeOrAreRefused) {
  const std::string name = "xl/worksheets/sheet1.xml";
  const std::string small = SheetText(100000), large = SheetText(3 * xlsx::kInflateAheadSize);
  for (const std::string* content : {&small, &large}) {
    for (bool deflated : {true, false}) {
      SCOPED_TRACE(std::to_string(content->size()) + (deflated ? " deflated" : " stored"));
      const qortest::ZipEntry intact =
          deflated ? qortest::DeflatedEntry(name, *content) : qortest::StoredEntry(name, *content);
      // Streams the entry; the text that came, or "(refused)". stopAt: the chunk the reader stops at.
      auto streamed = [&](const qortest::ZipEntry& entry, std::size_t stopAt = SIZE_MAX) {
        const std::string bytes = qortest::ZipArchive({qortest::StoredEntry("[Content_Types].xml", "<Types/>"), entry});
        xlsx::ZipPackage zip;
        std::string error, text;
        EXPECT_TRUE(zip.OpenBytes(bytes, error)) << error;
        std::size_t chunks = 0;
        const bool ok = zip.Stream(name, [&](const char* data, std::size_t size) {
          text.append(data, size);
          return ++chunks < stopAt;
        });
        return ok ? text : "(refused)";
      };
      EXPECT_TRUE(streamed(intact) == *content);
      EXPECT_EQ(streamed(intact, 1), "(refused)");
      const struct {
        const char* what;
        void (*change)(qortest::ZipEntry&);
      } damages[] = {
          {"size one more", [](qortest::ZipEntry& e) { ++e.size; }},
          {"size one less", [](qortest::ZipEntry& e) { --e.size; }},
          {"checksum", [](qortest::ZipEntry& e) { e.crc ^= 0x100; }},
          {"a byte", [](qortest::ZipEntry& e) { e.data[e.data.size() / 2] ^= 0x5A; }},
      };
      for (const auto& damage : damages) {
        qortest::ZipEntry entry = intact;
        damage.change(entry);
        EXPECT_EQ(streamed(entry), "(refused)") << damage.what;
      }
    }
  }
}

// A sheet of many deflated pieces, read back here, by openpyxl and by LibreOffice.
TEST_F(XlsxZipTest, ASheetOfManyPiecesReadsHereAndInOtherPrograms) {
  ASSERT_TRUE(xltest::HaveOpenpyxl()) << "python3-openpyxl is missing (scripts/deps.sh installs it)";
  constexpr long kRows = 20000;
  Workbook wb;
  CellStore& s = AddSheet(wb, "数据").Store();
  for (long r = 1; r <= kRows; ++r) {
    s.SetValue(r, 1, static_cast<double>(r) + 0.25);
    s.SetValue(r, 2, "项目" + std::to_string(r));
    s.SetValue(r, 3, "备注" + std::to_string(r % 1000));
  }
  AddSheet(wb, "Second").Store().SetValue(2, 3, 42.0);
  std::string error;
  const auto file = File("many.xlsx");
  ASSERT_TRUE(WriteXlsx(wb, file, xlOpenXMLWorkbook, error)) << error;
  {
    xlsx::ZipPackage zip;
    ASSERT_TRUE(zip.Open(file, error)) << error;
    std::string sheet;
    ASSERT_TRUE(zip.Read("xl/worksheets/sheet1.xml", sheet));
    ASSERT_GT(sheet.size(), 4 * PartDeflater::kPieceSize);
  }

  Workbook in;
  ASSERT_TRUE(ReadXlsx(file, in, error)) << error;
  EXPECT_EQ(At(in, 1).Store().CellCount(), static_cast<std::size_t>(3 * kRows));
  for (long r : {1L, 12345L, kRows}) {
    EXPECT_EQ(At(in, 1).Store().Value(r, 1), vb::Variant(static_cast<double>(r) + 0.25)) << r;
    EXPECT_EQ(At(in, 1).Store().Value(r, 2), vb::Variant("项目" + std::to_string(r))) << r;
  }
  EXPECT_EQ(At(in, 2).Store().Value(2, 3), vb::Variant(42.0));

  std::string seen;
  ASSERT_TRUE(xltest::RunOpenpyxl("read", file, seen)) << seen.substr(0, 2000);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), '\n'), 3 * kRows + 1);
  for (const std::string line : {"数据\tA1\tn\t1.25\t\t0\n", "数据\tB12345\ts\t项目12345\t\t0\n",
                                 "数据\tC20000\ts\t备注0\t\t0\n", "Second\tC2\tn\t42\t\t0\n"})
    EXPECT_NE(seen.find(line), std::string::npos) << line;

  const auto out = File("csv");
  std::filesystem::create_directories(out);
  const std::string cmd = "soffice -env:UserInstallation=file://" + File("libreoffice").string() +
                          " --headless --norestore --nolockcheck --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76' --outdir '" + out.string() + "' '" +
                          file.string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << "LibreOffice (libreoffice-calc-nogui) did not convert the file";
  std::ifstream csv(out / "many.csv");
  std::vector<std::string> lines;
  for (std::string line; std::getline(csv, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kRows));
  EXPECT_EQ(lines[0], "1.25,项目1,备注1");
  EXPECT_EQ(lines[kRows - 1], "20000.25,项目20000,备注0");
}

}  // namespace
}  // namespace xl
