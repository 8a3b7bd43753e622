// The conditional formats of a sheet part. Files keep a rule's formula without "=", as seen from the
// top left cell of its first area, and its fill in a dxf format of styles.xml; a rule of another
// type than an expression is not read.
#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

#include "platform/xl/address.h"
#include "platform/xl/formula.h"
#include "platform/xl/worksheet.h"
#include "platform/xl/xlsx_format_conditions.h"
#include "platform/xl/xlsx_read.h"
#include "platform/xl/xlsx_style_map.h"
#include "platform/xl/xlsx_validations.h"

namespace xl::xlsx {

bool WriteFormatConditions(lxw_workbook* book, lxw_worksheet* ws, const Worksheet& sheet, std::string& error) {
  for (const FormatConditionRule& rule : sheet.FormatConditionRules()) {
    // Rules that cannot be written are passed over without an error. A formula shorter than two
    // characters has nothing after its "=".
    if (rule.type != xlExpression || rule.areas.empty() || rule.formula1.size() < 2) continue;
    const Area& first = rule.areas.front();
    // The rule's formula is seen from its anchor cell, but the file wants it seen from the top
    // left cell of the first area. An anchor at B2 and a first area starting at D5 shift it by 3
    // rows and 2 columns.
    std::string formula = ShiftFormula(rule.formula1, first.row1 - rule.anchorRow, first.col1 - rule.anchorCol);
    std::string areas;
    for (const Area& a : rule.areas) areas += (areas.empty() ? "" : " ") + AreaAddress(a, false, false);
    lxw_format* format = workbook_add_format(book);
    if (rule.interiorColor) format_set_bg_color(format, LxwColor(*rule.interiorColor));
    lxw_conditional_format options{};
    options.type = LXW_CONDITIONAL_TYPE_FORMULA;
    // options only points at formula and areas, so both strings must live unchanged until the call
    // below.
    options.value_string = formula.data();
    options.format = format;
    // Set only for several areas, joined with spaces as in the file; one area is fully given by
    // the call's own range.
    if (rule.areas.size() > 1) options.multi_range = areas.data();
    // The library counts rows and columns from 0, the sheet's areas from 1.
    const lxw_error e = worksheet_conditional_format_range(
        ws, static_cast<lxw_row_t>(first.row1 - 1), static_cast<lxw_col_t>(first.col1 - 1),
        static_cast<lxw_row_t>(first.row2 - 1), static_cast<lxw_col_t>(first.col2 - 1), &options);
    // The first refusal ends the loop; rules handed over before it stay with the library's
    // worksheet.
    if (e != LXW_NO_ERROR) {
      error = lxw_strerror(e);
      return false;
    }
  }
  return true;
}

void ReadFormatConditions(pugi::xml_node root, const ReadStyles& styles, Worksheet& sheet) {
  // Rules are gathered from all blocks first, because priorities run across blocks and not within
  // one.
  std::vector<std::pair<long, FormatConditionRule>> read;
  for (pugi::xml_node block : root.children("conditionalFormatting")) {
    const std::vector<Area> areas = SqrefAreas(block.attribute("sqref").value());
    if (areas.empty()) continue;
    for (pugi::xml_node cf : block.children("cfRule")) {
      if (std::strcmp(cf.attribute("type").value(), "expression") != 0) continue;
      const std::string formula = cf.child_value("formula");
      if (formula.empty()) continue;
      FormatConditionRule rule;
      rule.formula1 = "=" + formula;
      rule.areas = areas;
      // The file's formula is seen from this cell, so it becomes the anchor and the text needs no
      // shift.
      rule.anchorRow = areas.front().row1;
      rule.anchorCol = areas.front().col1;
      // A missing or out-of-range dxfId leaves the rule without a fill, but the rule is still
      // read.
      if (pugi::xml_attribute dxf = cf.attribute("dxfId"); dxf && dxf.as_uint() < styles.dxfFills.size())
        rule.interiorColor = styles.dxfFills[dxf.as_uint()];
      read.emplace_back(cf.attribute("priority").as_int(), std::move(rule));
    }
  }
  // Lower numbers come first, and a missing priority counts as 0. The stable sort keeps file order
  // among equal ones.
  std::stable_sort(read.begin(), read.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Appended, so rules already on the sheet stay in front.
  for (auto& [priority, rule] : read) sheet.FormatConditionRules().push_back(std::move(rule));
}

}  // namespace xl::xlsx
