// What the writer library cannot write of a sheet's view: panes split but not frozen, as a file gave
// them (the <pane> and the selection of every pane put into the sheet's view as they were read, the
// active pane's selection as the view holds it now), and the cell the sheet is scrolled to.
#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <sstream>

#include "platform/xl/files/parts/xlsx_validations.h"
#include "platform/xl/files/parts/xlsx_write.h"
#include "platform/xl/model/address.h"

namespace xl::xlsx {
namespace {

void SetAttributes(pugi::xml_node element, const SplitPanes::Attributes& attributes) {
  for (const auto& [name, value] : attributes) element.append_attribute(name.c_str()) = value.c_str();
}

// The active pane's selection where the view's differs from what was read: its pane and the view's
// cells, the active cell's area named when it is not the first.
void SetSelection(pugi::xml_node selection, const SheetView& view) {
  for (const char* gone : {"activeCell", "activeCellId", "sqref"}) selection.remove_attribute(gone);
  selection.append_attribute("activeCell") = (ColumnLetters(view.activeColumn) + std::to_string(view.activeRow)).c_str();
  for (std::size_t i = 0; i < view.selection.size(); ++i)
    if (i > 0 && view.selection[i].Contains(view.activeRow, view.activeColumn)) {
      selection.append_attribute("activeCellId") = static_cast<unsigned>(i);
      break;
    }
  selection.append_attribute("sqref") = SqrefOf(view.selection).c_str();
}

std::string SplitPanesXml(const SheetView& view) {
  const SplitPanes& split = *view.splitPanes;
  pugi::xml_document doc;
  SetAttributes(doc.append_child("pane"), split.pane);
  const bool changed = view.selection != split.readSelection || view.activeRow != split.readActiveRow ||
                       view.activeColumn != split.readActiveColumn;
  for (std::size_t i = 0; i < split.selections.size(); ++i) {
    pugi::xml_node selection = doc.append_child("selection");
    SetAttributes(selection, split.selections[i]);
    if (changed && i == split.active) SetSelection(selection, view);
  }
  std::ostringstream out;
  for (pugi::xml_node n : doc.children()) n.print(out, "", pugi::format_raw);
  return out.str();
}

}  // namespace

void PutSplitPanes(std::string& head, const SheetView& view) {
  if (!view.splitPanes || view.freezePanes) return;
  const std::size_t start = head.find("<sheetView ");
  const std::size_t end = start == std::string::npos ? start : head.find('>', start);
  if (end == std::string::npos) return;
  const std::string panes = SplitPanesXml(view);
  if (head[end - 1] == '/') {
    head.replace(end - 1, 2, ">" + panes + "</sheetView>");
    return;
  }
  // The library's own selection gives way to the panes' selections.
  const std::size_t close = head.find("</sheetView>", end);
  if (close != std::string::npos) head.replace(end + 1, close - end - 1, panes);
}

void PutScrolledCell(std::string& head, const SheetView& view) {
  if (view.freezePanes || (view.scrollRow <= 1 && view.scrollColumn <= 1)) return;
  const std::size_t at = head.find("<sheetView ");
  if (at == std::string::npos) return;
  const std::string cell = ColumnLetters(std::max(view.scrollColumn, 1L)) + std::to_string(std::max(view.scrollRow, 1L));
  head.insert(at + std::strlen("<sheetView "), "topLeftCell=\"" + cell + "\" ");
}

}  // namespace xl::xlsx
