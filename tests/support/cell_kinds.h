// The kind and value of cells of a saved workbook, as the tests of the roads that write a person's
// texts read them: "text 0012", "number 2.5", "logical True", "date 46025", "formula 2".
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "platform/xl/model/worksheet.h"

namespace qortest {

inline std::string CellKind(const xl::Range& cell) {
  const vb::Variant v = cell.Value2();
  if (cell.HasFormula()) return "formula " + vb::CStr(v);
  if (v.IsString()) return "text " + v.AsString();
  if (v.IsBool()) return std::string("logical ") + (v.AsBool() ? "True" : "False");
  if (cell.Value().IsDate()) return "date " + vb::CStr(v);
  if (v.IsNumber()) return "number " + vb::CStr(v);
  return v.IsEmpty() ? "empty" : "other";
}

// The kinds of the cells of a sheet of the workbook file, one for each address.
inline std::vector<std::string> CellKinds(const std::filesystem::path& file, const std::string& sheet,
                                          const std::vector<std::string>& cells) {
  xl::Application app;
  xl::Workbook& book = app.Workbooks().Open(file);
  auto* named = sheet.empty() ? nullptr : dynamic_cast<xl::Worksheet*>(book.FindSheet(sheet));
  if (!sheet.empty() && named == nullptr) return {"no sheet " + sheet};
  xl::Worksheet& ws = named != nullptr ? *named : book.WorksheetAt(1);
  std::vector<std::string> kinds;
  for (const std::string& cell : cells) kinds.push_back(CellKind(ws.Range(cell)));
  return kinds;
}

// The cells of one row or column, from first, n of them: "C1", "D1" … or "B3", "B4" ….
inline std::vector<std::string> CellsFrom(const std::string& first, int n, bool down) {
  xl::Application app;
  xl::Worksheet& ws = app.Workbooks().Add().WorksheetAt(1);
  const xl::Range start = ws.Range(first);
  std::vector<std::string> cells;
  for (int i = 0; i < n; ++i)
    cells.push_back(ws.Cells(start.Row() + (down ? i : 0), start.Column() + (down ? 0 : i)).Address(false, false));
  return cells;
}

// What the seven texts of a person (10, 2.5, 0012, 1-2, 3/4, 1e3, =1+1) are once written into cells
// by a road of no item: the numbers' own texts numbers, every other text itself.
inline const std::vector<std::string>& SevenTexts() {
  static const std::vector<std::string> texts{"10", "2.5", "0012", "1-2", "3/4", "1e3", "=1+1"};
  return texts;
}
inline const std::vector<std::string>& SevenTextsAsWritten() {
  static const std::vector<std::string> kinds{"number 10", "number 2.5", "text 0012", "text 1-2",
                                              "text 3/4",  "text 1e3",   "text =1+1"};
  return kinds;
}

}  // namespace qortest
