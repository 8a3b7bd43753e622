// Sheets of a workbook just read under names the host cannot keep, given free names.
#include "platform/xl/model/sheet_names_at_open.h"

#include "platform/vb/compare.h"
#include "platform/vb/strings.h"
#include "platform/vb/utf8.h"
#include "platform/xl/model/sheet.h"
#include "platform/xl/model/structure_change.h"
#include "platform/xl/model/workbook.h"

namespace xl {
namespace {

// A name the host accepts made of one it forbids.
std::string Mended(const std::string& name) {
  std::string out = name;
  for (char& ch : out)
    if (std::string_view("[]:*?/\\").find(ch) != std::string_view::npos) ch = '_';
  if (!out.empty() && out.front() == '\'') out.front() = '_';
  if (!out.empty() && out.back() == '\'') out.back() = '_';
  out = vb::Utf16Left(out, kMaxSheetNameUnits);
  return out.empty() ? "Sheet" : out;
}

}  // namespace

void FreeUnkeptSheetNames(Workbook& wb) {
  std::vector<std::pair<std::string, std::string>> renamed;
  for (long i = 1; i <= wb.SheetCount(); ++i) {
    Sheet& sheet = wb.SheetAt(i);
    const std::string read = sheet.Name();
    const bool forbidden = !IsValidSheetName(read);
    bool repeated = false;
    for (long j = 1; j < i && !repeated; ++j)
      repeated = vb::StrComp(wb.SheetAt(j).Name(), read, vb::CompareMethod::Text) == 0;
    if (!forbidden && !repeated) continue;
    // The sheet itself is out of the search while its name is made.
    sheet.SetNameUnchecked("");
    const std::string name = wb.CopyName(forbidden ? Mended(read) : read);
    sheet.SetNameUnchecked(name);
    renamed.emplace_back(read, name);
    if (!forbidden) continue;
    StructureChange change;
    change.kind = StructureChange::Kind::RenameSheet;
    change.sheet = read;
    change.newName = name;
    MoveWorkbookReferences(wb, change);
  }
  wb.SetSheetsRenamedAtOpen(std::move(renamed));
}

}  // namespace xl
