// Sheets laid out as a query leaves them (row 1 captions, data from row 2), the selection set as a
// user would, and readers of the stored rows and of the notices shown.
#pragma once

#include <string>
#include <vector>

#include "addin/frame/addin_state.h"
#include "platform/xl/model/range.h"
#include "tests/addin/records/definitions_fixture.h"

namespace qortest {

class RecordEditTest : public DefinitionsTest {
 protected:
  // A sheet with the given rows from row 1 on, made the active sheet.
  xl::Worksheet& Sheet(const std::string& name, const std::vector<std::vector<vb::Variant>>& rows) {
    xl::Worksheet& sheet = OpenSheet(name);
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        sheet.Cells(static_cast<long>(r + 1), static_cast<long>(c + 1)).SetValue(rows[r][c]);
    sheet.Activate();
    return sheet;
  }
  // 项目明细规则 as opening the table leaves it: captions, then every stored row.
  xl::Worksheet& ItemRuleSheet() {
    std::vector<std::vector<vb::Variant>> rows(1);
    for (std::string_view c : qor::kItemDetailColumns) rows[0].push_back(std::string(c));
    db::Connection cn(qor::ConnectionString(SystemDb()));
    for (db::Recordset rs = cn.Open("SELECT * FROM 项目明细规则 ORDER BY 序号"); !rs.Eof(); rs.MoveNext()) {
      rows.emplace_back();
      for (int f = 0; f < rs.FieldCount(); ++f) rows.back().push_back(rs.Value(f).IsNull() ? vb::Variant() : rs.Value(f));
    }
    return Sheet("项目明细规则", rows);
  }
  void Select(xl::Worksheet& sheet, const std::string& address) { sheet.Range(address).Select(); }
  // The rows of a SELECT, fields joined by "|", no value as "<null>".
  std::vector<std::string> RowsOf(const std::string& database, const std::string& sql) {
    db::Connection cn(qor::ConnectionString(database));
    std::vector<std::string> out;
    for (db::Recordset rs = cn.Open(sql); !rs.Eof(); rs.MoveNext()) {
      std::string line;
      for (int f = 0; f < rs.FieldCount(); ++f) {
        const vb::Variant v = rs.Value(f);
        line += (f ? "|" : "") + (v.IsNull() ? std::string("<null>") : vb::CStr(v));
      }
      out.push_back(line);
    }
    return out;
  }
  std::vector<std::string> Column(xl::Worksheet& sheet, long column, long lastRow) {
    std::vector<std::string> out;
    for (long r = 2; r <= lastRow; ++r) out.push_back(vb::CStr(sheet.Cells(r, column).Value()));
    return out;
  }
  std::vector<std::string> Notices() {
    std::vector<std::string> texts;
    for (const auto& box : driver.TimedBoxes()) texts.push_back(box.text);
    return texts;
  }
  std::string LastNotice() { return Notices().empty() ? std::string() : Notices().back(); }
};

}  // namespace qortest
