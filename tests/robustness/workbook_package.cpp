#include "tests/robustness/workbook_package.h"

#include <zlib.h>

#include <fstream>
#include <stdexcept>
#include <vector>

namespace qortest {
namespace {

struct Entry {
  std::string name;
  std::string data;  // raw deflate bytes
  std::uint32_t crc = 0;
  std::uint64_t size = 0;
};

// Raw deflate of text; with Z_FULL_FLUSH the bytes stand alone, so that copies of them can follow
// one another inside one stream.
std::string Deflate(const std::string& text, int flush, int level = Z_BEST_SPEED) {
  z_stream z{};
  if (deflateInit2(&z, level, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflate");
  std::string out(deflateBound(&z, text.size()) + 64, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, flush);
  out.resize(out.size() - z.avail_out);
  deflateEnd(&z);
  return out;
}

Entry Whole(const std::string& name, const std::string& text) {
  return {name, Deflate(text, Z_FINISH), static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()))),
          text.size()};
}

Entry Sheet(const SheetPart& part) {
  Entry e;
  e.name = "xl/worksheets/sheet1.xml";
  const auto crcOf = [](const std::string& s) {
    return crc32(0, reinterpret_cast<const Bytef*>(s.data()), static_cast<uInt>(s.size()));
  };
  const std::string filler = Deflate(part.filler, Z_FULL_FLUSH, Z_BEST_COMPRESSION);
  e.data = Deflate(part.head, Z_FULL_FLUSH);
  e.data.reserve(e.data.size() + filler.size() * part.times + 64);
  uLong crc = crcOf(part.head);
  const uLong fillerCrc = crcOf(part.filler);
  for (std::uint64_t i = 0; i < part.times; ++i) {
    e.data += filler;
    crc = crc32_combine(crc, fillerCrc, static_cast<z_off_t>(part.filler.size()));
  }
  e.data += Deflate(part.tail, Z_FINISH);
  crc = crc32_combine(crc, crcOf(part.tail), static_cast<z_off_t>(part.tail.size()));
  e.crc = static_cast<std::uint32_t>(crc);
  e.size = part.declaredSize ? part.declaredSize : part.head.size() + part.filler.size() * part.times + part.tail.size();
  return e;
}

void Put16(std::string& out, unsigned v) { out += static_cast<char>(v & 0xFF), out += static_cast<char>((v >> 8) & 0xFF); }
void Put32(std::string& out, std::uint64_t v) {
  if (v > 0xFFFFFFFFu) throw std::runtime_error("part too large for a zip without ZIP64");
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The fields a local header and a central directory entry share.
void PutCommon(std::string& out, const Entry& e) {
  Put16(out, 20);  // version needed
  Put16(out, 0);   // flags
  Put16(out, 8);   // deflated
  Put16(out, 0), Put16(out, 0x21);  // time, date
  Put32(out, e.crc);
  Put32(out, e.data.size());
  Put32(out, e.size);
  Put16(out, static_cast<unsigned>(e.name.size()));
  Put16(out, 0);  // extra field
}

}  // namespace

std::string SheetHead() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
}
std::string SheetTail() { return "</sheetData></worksheet>"; }

void WriteWorkbookPackage(const std::filesystem::path& file, const SheetPart& sheet) {
  const std::string rels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  const std::vector<Entry> entries = {
      Whole("[Content_Types].xml",
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
            "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
            "</Types>"),
      Whole("_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                           "<Relationship Id=\"rId1\" Type=\"" + rels + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"),
      Whole("xl/workbook.xml", "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" + rels +
                               "\"><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"),
      Whole("xl/_rels/workbook.xml.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                          "<Relationship Id=\"rId1\" Type=\"" + rels + "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"),
      Sheet(sheet),
  };
  std::ofstream out(file, std::ios::binary);
  std::string central;
  std::uint64_t offset = 0;
  for (const Entry& e : entries) {
    std::string local;
    Put32(local, 0x04034b50);
    PutCommon(local, e);
    local += e.name;
    out.write(local.data(), static_cast<std::streamsize>(local.size()));
    out.write(e.data.data(), static_cast<std::streamsize>(e.data.size()));
    Put32(central, 0x02014b50);
    Put16(central, 20);  // made by
    PutCommon(central, e);
    Put16(central, 0), Put16(central, 0), Put16(central, 0);  // comment, disk, internal attributes
    Put32(central, 0);                                         // external attributes
    Put32(central, offset);
    central += e.name;
    offset += local.size() + e.data.size();
  }
  std::string end;
  Put32(end, 0x06054b50);
  Put16(end, 0), Put16(end, 0);
  Put16(end, static_cast<unsigned>(entries.size())), Put16(end, static_cast<unsigned>(entries.size()));
  Put32(end, central.size());
  Put32(end, offset);
  Put16(end, 0);
  out << central << end;
}

}  // namespace qortest
