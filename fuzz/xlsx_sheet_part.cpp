// The first worksheet part of a fixed workbook package replaced by arbitrary bytes: the package's
// shared strings, styles and second sheet stay valid, so the reader gets as far as the sheet.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/workbook_round_trip.h"
#include "platform/xl/files/parts/xlsx_io.h"
#include "platform/xl/files/package/xlsx_zip.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace {

// Two sheets with numbers, texts (shared strings), a date, a formula and a few number formats.
const std::filesystem::path& FixedPackage() {
  static const std::filesystem::path file = [] {
    xl::Workbook wb;
    for (const char* name : {"Sheet1", "数据"}) {
      auto ws = std::make_shared<xl::Worksheet>(wb.StyleTablePtr());
      ws->SetNameUnchecked(name);
      wb.AppendSheet(ws);
    }
    xl::Worksheet& first = wb.WorksheetAt(1);
    first.Store().SetValue(1, 1, 1.5);
    first.Store().SetValue(1, 2, std::string("文本"));
    first.Store().SetValue(2, 1, true);
    first.Store().SetFormula(2, 2, "=SUM(A1,2)", vb::Variant(3.5));
    for (const char* format : {"0.00%", "yyyy-mm-dd", "#,##0.00;[Red]-#,##0.00", "@"}) {
      xl::CellStyle style;
      style.numberFormat = format;
      first.Store().SetStyle(3, 1, wb.Styles().Intern(style));
    }
    wb.WorksheetAt(2).Store().SetValue(1, 1, std::string("second"));
    const std::filesystem::path path = qorfuzz::ScratchFolder() / "fixed.xlsx";
    std::string error;
    if (!xl::WriteXlsx(wb, path, 51, error)) qorfuzz::Broken("the fixed package cannot be written: " + error);
    return path;
  }();
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = qorfuzz::ScratchFolder() / "part.xlsx";
  std::filesystem::copy_file(FixedPackage(), file, std::filesystem::copy_options::overwrite_existing);
  std::string error;
  if (!xl::xlsx::ReplacePart(file, "xl/worksheets/sheet1.xml", std::string(qorfuzz::Bytes(data, size)), error))
    qorfuzz::Broken("the sheet part cannot be replaced: " + error);
  xl::Workbook wb;
  if (xl::ReadXlsx(file, wb, error)) qorfuzz::CheckReadWorkbook(wb);
  return 0;
}
