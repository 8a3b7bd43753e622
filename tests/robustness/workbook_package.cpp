/*
 * Builds a minimal one-sheet workbook as a zip archive and writes it to disk. Four fixed parts are
 * made here, and the fifth, the sheet, comes from the caller's SheetPart. A reader follows them by
 * name: the root relationships lead to the workbook, whose rId1 is looked up in its own
 * relationships and leads to the sheet.
 */
#include "tests/robustness/workbook_package.h"

#include <fstream>
#include <vector>

#include "tests/support/zip_writer.h"

namespace qortest {
namespace {

// The entry name must match the Override part name and the relationship target below, which is
// relative to xl/.
ZipEntry Sheet(const SheetPart& part) {
  return RepeatedEntry("xl/worksheets/sheet1.xml", part.head, part.filler, part.times, part.tail, part.declaredSize);
}

}  // namespace

// Leaves worksheet and sheetData open, so filler placed after it falls among the rows; SheetTail
// closes both, innermost first.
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
  // Binary mode keeps newline translation from altering archive bytes. The temporary stream closes
  // at the end of this statement, before the caller opens the file.
  std::ofstream(file, std::ios::binary) << ZipArchive(entries);
}

}  // namespace qortest
