// The value list of a condition row: the distinct values the chosen field holds in the table behind
// the active sheet, narrowed by the conditions typed in the rows above. A click on an entry copies
// it into the row's condition text.
#include <array>
#include <string_view>

#include "addin/frame/addin_state.h"
#include "addin/records/query/frm_query.h"
#include "addin/records/query/query_statement.h"
#include "addin/records/query/record_items.h"
#include "addin/records/query/result_sheet.h"
#include "addin/records/store/item_detail_table.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/resume_next.h"
#include "platform/db/catalog.h"
#include "platform/db/connection.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"

namespace qor {
namespace {

// The system tables listed by their own name: the database they live in and whether their empty
// texts are listed.
struct ListedTable {
  std::string_view name;
  bool local;
  bool emptyListed;
};
constexpr std::array<ListedTable, 14> kListedTables = {{
    {"看板", true, true},
    {"发件箱", true, true},
    {"通讯录", true, true},
    {"动态下拉列表", false, true},
    {"录入模板清单", false, true},
    {"输出模板清单", false, true},
    {"目录清单", false, true},
    {"收藏夹", true, false},
    {"项目明细规则", false, true},
    {"录入规则设置", false, true},
    {"输出规则设置", false, true},
    {"单列录入基础数据", false, true},
    {"单列录入规则设置", false, true},
    {"多列录入规则设置", false, true},
}};

const ListedTable* ListedTableNamed(const std::string& name) {
  for (const ListedTable& t : kListedTables)
    if (name == t.name) return &t;
  return nullptr;
}

}  // namespace

void Frm_Query::Frm_value_list(int row) {
  const std::string sys = GetSystemDatabasePath();
  if (sys.empty()) return;
  const std::string rec = GetRecordDatabasePath();
  List1.Clear();
  ResumeNext([&] {
    xl::Application* host = State().HostApplication;
    QuerySheetName = host->ActiveSheet()->Name();
  });

  std::string database;
  bool emptyListed = false;
  bool recordTable = false;
  // The column each condition row stands for; empty for a row without one.
  std::array<std::string, 4> columns;
  std::string table = QuerySheetName;

  if (const ListedTable* listed = ListedTableNamed(QuerySheetName)) {
    database = listed->local ? GetLocalSystemDatabasePath() : sys;
    emptyListed = listed->emptyListed;
    for (int i = 0; i <= row; ++i) columns[i] = Combo1[i].Text();
  } else {
    if (rec.empty()) return;
    if (QuerySheetKind == BaseDataSheet) {
      if (QueryColumnCount(GetQueryColumns(sys, "", QuerySheetName)) == 0) {
        forms::MsgBox("请不要更改系统设置", forms::vbOKOnly, "Morvel工具箱");
        return;
      }
      database = sys;
      for (int i = 0; i <= row; ++i) columns[i] = Combo1[i].Text();
    } else if (QuerySheetKind == GroupRecordSheet || QuerySheetKind == GroupDirectRecordSheet ||
               QuerySheetKind == KeyRecordSheet || QuerySheetKind == KeyDirectRecordSheet) {
      const RecordSource source = RecordSourceOf(sys, QuerySheetName, QuerySheetKind);
      if (source.ruleKey.empty()) return;
      const vb::Variant items = QueryTableRows(sys, "", kItemDetailTable, source.ruleKey);
      if (RowCount(items) == 0) return;
      for (int i = 0; i <= row; ++i) {
        const long p = ItemRowOfEntry(items, Combo1[i].ListIndex());
        if (p >= 0) columns[i] = RecordColumnName(items, p);
      }
      database = rec;
      table = source.table;
      recordTable = true;
    } else {
      return;
    }
  }
  // A row without a field has nothing to list.
  if (columns[row].empty()) return;

  // A list that cannot be read is told as a failed query, not shown as a field without values.
  try {
    db::Connection cn(ConnectionString(database));
    db::Catalog catalog(cn);
    const std::string column = catalog.CheckedColumn(table, columns[row]);
    QueryStatement statement(catalog, "SELECT DISTINCT " + column + " FROM ", table);
    for (int i = 0; i <= row; ++i) {
      const std::string& text = Text1[i].Text();
      if (text.empty() || (recordTable && columns[i].empty())) continue;
      // On a system table a row with a condition text but no field leaves the list empty.
      statement.AddLike(columns[i], text);
    }
    db::Recordset rs = cn.Open(statement.Sql(), statement.Params());
    vb::Variant values = rs.GetRows();
    if (!values.IsArray()) return;
    const vb::Array& a = values.AsArray();
    for (long r = a.LBound(2); r <= a.UBound(2); ++r) {
      const vb::Variant& v = a(0, r);
      if (v.IsNull()) continue;
      const std::string entry = vb::CStr(v);
      if (entry.empty() && !emptyListed) continue;
      List1.AddItem(entry);
    }
  } catch (...) {
    List1.Clear();
    ShowQueryFailed();
  }
}

}  // namespace qor
