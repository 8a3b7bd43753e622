#include "tests/robustness/workbook_package.h"

#include <fstream>
#include <vector>

#include "tests/support/zip_writer.h"

namespace qortest {
namespace {

ZipEntry Sheet(const SheetPart& part) {
  ZipEntry e;
  e.name = "xl/worksheets/sheet1.xml";
  const std::string filler = RawDeflate(part.filler, Z_FULL_FLUSH, Z_BEST_COMPRESSION);
  e.data = RawDeflate(part.head, Z_FULL_FLUSH, Z_BEST_SPEED);
  e.data.reserve(e.data.size() + filler.size() * part.times + 64);
  uLong crc = Crc32(part.head);
  const uLong fillerCrc = Crc32(part.filler);
  for (std::uint64_t i = 0; i < part.times; ++i) {
    e.data += filler;
    crc = crc32_combine(crc, fillerCrc, static_cast<z_off_t>(part.filler.size()));
  }
  e.data += RawDeflate(part.tail, Z_FINISH, Z_BEST_SPEED);
  crc = crc32_combine(crc, Crc32(part.tail), static_cast<z_off_t>(part.tail.size()));
  e.crc = static_cast<std::uint32_t>(crc);
  e.size = part.declaredSize ? part.declaredSize : part.head.size() + part.filler.size() * part.times + part.tail.size();
  return e;
}

}  // namespace

std::string SheetHead() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
}
std::string SheetTail() { return "</sheetData></worksheet>"; }

void WriteWorkbookPackage(const std::filesystem::path& file, const SheetPart& sheet) {
  const std::string rels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  const std::vector<ZipEntry> entries = {
      DeflatedEntry("[Content_Types].xml",
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
            "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
            "</Types>"),
      DeflatedEntry("_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                           "<Relationship Id=\"rId1\" Type=\"" + rels + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"),
      DeflatedEntry("xl/workbook.xml", "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" + rels +
                               "\"><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"),
      DeflatedEntry("xl/_rels/workbook.xml.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                          "<Relationship Id=\"rId1\" Type=\"" + rels + "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"),
      Sheet(sheet),
  };
  std::ofstream(file, std::ios::binary) << ZipArchive(entries);
}

}  // namespace qortest
