#include "addin/records/store/sheet_lookups.h"

#include <optional>
#include <vector>

#include "addin/frame/addin_state.h"
#include "platform/xl/model/address.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/workbook.h"

namespace qor {
namespace {

struct AreaHit {
  long index = 0;  // the area's number from 1
  xl::Area area;
};

// The first area of the list that holds the target's top-left cell, with the number of parts.
std::optional<AreaHit> FirstAreaHolding(const xl::Range& target, const std::vector<std::string>& parts) {
  xl::Application* host = State().HostApplication;
  if (!host || target.IsNothing()) return std::nullopt;
  const long row = target.Row(), column = target.Column();
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const xl::Area area = host->GetRange(parts[i]).FirstArea();
    if (area.Contains(row, column)) return AreaHit{static_cast<long>(i) + 1, area};
  }
  return std::nullopt;
}

// The areas of a list as the host reads a reference: split at its commas, but not at a comma inside
// a quoted sheet name ('A,B'!$A$1,'A,B'!$C$3).
std::vector<std::string> Parts(const std::string& areas) {
  if (areas.empty()) return {};
  return xl::ReferenceParts(areas);
}

}  // namespace

bool SheetExists(const std::string& sheetName) {
  xl::Application* host = State().HostApplication;
  xl::Workbook* book = host ? host->ActiveWorkbook() : nullptr;
  if (!book) return false;
  for (const auto& sheet : book->Sheets())
    if (sheet->Name() == sheetName) return true;
  return false;
}

bool WorkbookIsOpen(const std::string& workbookName) {
  xl::Application* host = State().HostApplication;
  if (!host) return false;
  for (const auto& book : host->Workbooks().All())
    if (book->Name() == workbookName) return true;
  return false;
}

bool IsCellInAreas(const xl::Range& target, const std::string& areas) {
  return FirstAreaHolding(target, Parts(areas)).has_value();
}

long GetAreaIndexOfCell(const xl::Range& target, const std::string& areas) {
  const std::vector<std::string> parts = Parts(areas);
  const auto hit = FirstAreaHolding(target, parts);
  if (!hit) return 0;
  return parts.size() > 1 ? hit->index : target.Column() - hit->area.col1 + 1;
}

long GetRowInArea(const xl::Range& target, const std::string& areas) {
  const auto hit = FirstAreaHolding(target, Parts(areas));
  return hit ? target.Row() - hit->area.row1 + 1 : 0;
}

}  // namespace qor
