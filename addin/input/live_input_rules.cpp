/*
 * Finds the live-input rules of a sheet and answers which rule covers a cell and what source it
 * names. The mode comes from the flag text in the settings, the mode picks the statement, and the
 * caller passes the resulting array back to the Find functions, which search it through
 * MatchingRule. Nothing is cached here: RowsOf opens and closes a connection for each statement.
 * Loading functions turn errors into Empty, false or an empty text, whereas the Find functions let
 * errors from an area text through.
 */
#include "addin/input/live_input_rules.h"

#include "addin/frame/addin_state.h"
#include "addin/input/live_input_settings.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

// The statement of the rules of one sheet by mode; empty for a mode without rules.
std::string RuleStatement(int mode) {
  switch (mode) {
    case 1: return "SELECT * FROM 实时录入 WHERE 类型 = '单列' AND 要填写工作表 = ? ORDER BY 序号 ASC";
    case 2: return "SELECT * FROM 实时录入 WHERE 类型 = '多列' AND 要填写工作表 = ? ORDER BY 序号 ASC";
    case 4: return "SELECT * FROM 单列录入规则设置 WHERE 要填写工作表 = ? ORDER BY 序号 ASC";
    case 5:
    case 6:
      // A rule the user switched off with 不启用 does not apply.
      return "SELECT * FROM 多列录入规则设置 WHERE 要填写工作表 = ? AND (不启用 IS NULL OR 不启用 <> 'no') "
             "ORDER BY 序号 ASC";
    // The empty statement makes GetInputRulesForSheet return Empty without opening a connection.
    default: return {};
  }
}

// The rows of a statement with one bound value, over a connection of its own; Empty for none.
vb::Variant RowsOf(const std::string& path, const std::string& sql, const std::string& value) {
  db::Connection cn(ConnectionString(path, GetDatabasePassword()));
  db::Recordset rs = cn.Open(sql, {vb::Variant(value)});
  vb::Variant rows;
  // GetRows is called just when there is a record; otherwise rows stays Empty, which callers
  // recognise with IsArray.
  if (!rs.Eof()) rows = rs.GetRows();
  rs.Close();
  cn.Close();
  return rows;
}

// The first rule row whose area holds the target's first cell, and the area part; -1 for none.
long MatchingRule(const vb::Variant& rules, const xl::Range& target) {
  const long n = RuleCount(rules);
  xl::Worksheet& sheet = target.Parent();
  const long row = target.Row(), column = target.Column();
  for (long r = 0; r < n; ++r) {
    // An area text may list several parts, such as A1:A5,C1:C5, and one hit is enough; where rules
    // overlap, the earlier row wins.
    for (const std::string& part : vb::Split(RuleText(rules, 2, r), ",")) {
      xl::Range area = sheet.Range(part);
      const long rows = area.Rows().Count(), columns = area.Columns().Count();
      // Both ends count: B2:D10 starts at column 2 with 3 columns, so columns 2 to 4 and rows 2 to
      // 10 match, and E10 (column 5) does not.
      if (area.Column() <= column && column <= area.Column() + columns - 1 && area.Row() <= row &&
          row <= area.Row() + rows - 1)
        return r;
    }
  }
  return -1;
}

}  // namespace

long RuleCount(const vb::Variant& rules) {
  if (!rules.IsArray()) return 0;
  const vb::Array& a = rules.AsArray();
  return a.Dimensions() == 2 ? a.Count(2) : 0;
}

std::string RuleText(const vb::Variant& rules, long field, long row) {
  if (!rules.IsArray()) return {};
  const vb::Array& a = rules.AsArray();
  if (a.Dimensions() != 2 || field < a.LBound(1) || field > a.UBound(1) || row < a.LBound(2) || row > a.UBound(2))
    return {};
  const vb::Variant& v = a(field, row);
  if (v.IsNull() || v.IsEmpty()) return {};
  return vb::CStr(v);
}

int LiveInputModeOf(const std::string& flags) {
  int mode = 0;
  if (FlagOn(flags, 3)) mode = 1;
  if (FlagOn(flags, 4)) mode = 2;
  // Position 5 overrides positions 3 and 4, and positions 1 and 2 then choose: 00001000 gives 3,
  // 10001000 gives 4, 01001000 gives 5 and 11001000 gives 6.
  if (FlagOn(flags, 5)) {
    const bool single = FlagOn(flags, 1), multi = FlagOn(flags, 2);
    mode = single ? (multi ? 6 : 4) : (multi ? 5 : 3);
  }
  return mode;
}

int GetLiveInputMode() { return LiveInputModeOf(ReadMainField("checkvalue", "00000000")); }

vb::Variant GetInputRulesForSheet(const std::string& sheetName, int mode) {
  try {
    const std::string path = GetSystemDatabasePath();
    const std::string sql = RuleStatement(mode);
    if (path.empty() || sql.empty()) return {};
    return RowsOf(path, sql, sheetName);
  } catch (...) {
    return {};
  }
}

vb::Variant GetInputRulesForSheet(const xl::Worksheet& sheet, int mode) {
  return GetInputRulesForSheet(sheet.Name(), mode);
}

std::string FindRuleFieldForCell(const vb::Variant& rules, const xl::Range& target, int mode) {
  const long r = MatchingRule(rules, target);
  if (r < 0) return {};
  if (mode == 1 || mode == 2 || mode == 4) return RuleText(rules, 3, r);
  if (mode == 5) return RuleText(rules, 4, r);
  // Mode 6 ends here too, so RunLiveInputStep searches its single and multi-column rules
  // separately, as modes 4 and 5.
  return {};
}

std::string FindRuleAreaForCell(const vb::Variant& rules, const xl::Range& target, int mode) {
  const long r = MatchingRule(rules, target);
  if (r < 0) return {};
  if (mode == 1 || mode == 4) return RuleText(rules, 3, r);
  if (mode == 2 || mode == 5) return RuleText(rules, 2, r);
  return {};
}

bool LoadSingleInputBaseData(const std::string& databasePath, const std::string& name, int mode) {
  try {
    // The list can serve when at least one item row comes back, since no rows leave Empty.
    if (mode == 1 || mode == 4)
      return RowsOf(databasePath, "SELECT * FROM 单列录入基础数据 WHERE 字段名 = ? ORDER BY 序号 ASC", name).IsArray();
    if (mode != 5) return false;
    vb::Variant columns = GetQueryColumns(databasePath, "", name);
    if (!columns.IsArray()) {
      forms::MsgBox("记录数据库不存在〖" + name + "〗表", forms::vbOKOnly + forms::vbExclamation, "提示");
      return false;
    }
    xl::Application* host = State().HostApplication;
    xl::Worksheet* active = host != nullptr ? host->ActiveWorksheet() : nullptr;
    if (active == nullptr) return false;
    vb::Variant rules = GetInputRulesForSheet(*active, 5);
    if (!rules.IsArray()) return false;
    const long count = QueryColumnCount(columns);
    for (long r = 0; r < RuleCount(rules); ++r) {
      // Rules of other sources are passed over, so if no rule names this source the check passes.
      if (RuleText(rules, 4, r) != name) continue;
      bool known = false;
      // Field 3 of the rule must equal a column name exactly, including case.
      for (long c = 0; c < count && !known; ++c) known = vb::CStr(columns.AsArray()(0, c)) == RuleText(rules, 3, r);
      if (!known) {
        forms::MsgBox("字段录入错误", forms::vbOKOnly);
        return false;
      }
    }
    return true;
  } catch (...) {
    return false;
  }
}

std::string FindGroupKey(const std::string& databasePath, const std::string& group) {
  try {
    // A row whose 按分组 is Null is left out as well, because a comparison with Null is not true in
    // SQL.
    vb::Variant rows = RowsOf(databasePath, "SELECT 主键 FROM 项目明细规则 WHERE 分组 = ? AND 按分组 <> 0 ORDER BY 序号", group);
    // With no matching row the set is Empty, and RuleText gives the empty text for it.
    return RuleText(rows, 0, 0);
  } catch (...) {
    return {};
  }
}

}  // namespace qor
