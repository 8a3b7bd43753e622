#include "addin/records/store/base_data_tables.h"

#include <exception>
#include <optional>
#include <set>
#include <vector>

#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/save_failure.h"
#include "addin/records/store/sheet_values.h"
#include "addin/records/store/stored_keys.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/timed_msgbox.h"
#include "platform/db/catalog.h"
#include "platform/db/connection.h"
#include "platform/db/identifier.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace qor {
namespace {

constexpr long kNumberColumn = 1;
constexpr long kKeyColumnOfSheet = 3;
constexpr long kAliasColumn = 12;

// The 别名 of every row must be given; tells the user and gives false otherwise.
bool AliasesGiven(const vb::Variant& data) {
  for (long r = 1; r <= ValueRows(data); ++r) {
    const vb::Variant& alias = ValueAt(data, r, kAliasColumn);
    const char* fault = nullptr;
    if (alias.IsNull()) fault = "别名列数据不能为空";
    else if (alias.IsEmpty() || vb::CStr(alias).empty()) fault = "别名列数据行不能为空";
    if (fault) {
      forms::MsgBox(fault, forms::vbOKOnly | forms::vbInformation, "提示");
      return false;
    }
  }
  return true;
}

}  // namespace

bool RebuildBaseDataTable(db::Connection& cn, const vb::Variant& data) {
  if (ValueRows(data) < 1 || ValueColumns(data) < kAliasColumn || !AliasesGiven(data)) return false;
  const std::string key = ValueText(data, 1, kKeyColumnOfSheet);
  const long last = ValueColumns(data);
  std::vector<db::ColumnDef> columns;
  std::vector<std::string> primaryKey;
  for (long r = 1; r <= ValueRows(data); ++r) {
    const std::string alias = ValueText(data, r, kAliasColumn);
    columns.push_back({alias, "VARCHAR(255)"});
    if (primaryKey.empty() && ValueText(data, r, last) == "主键") primaryKey.push_back(alias);
  }
  try {
    db::Catalog cat(cn);
    if (!db::IsWellFormedName(vb::Trim(key))) {
      // A name the database refuses: the old table and item rows stay.
      TimedMsgBox(vb::Trim(ValueText(data, 1, kNumberColumn)) + "名称不符合要求，修改名称再次添加", "出错提示", 16, 2500);
      return false;
    }
    if (cat.HasTable(key)) {
      cat.DropTable(key);
      cn.Execute("DELETE FROM " + cat.CheckedTable("项目明细规则") + " WHERE 主键 = ?", {key});
    }
    cat.CreateTable(vb::Trim(key), columns, primaryKey);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

namespace {

bool BuildTable(const vb::Variant& data) {
  try {
    db::Connection cn(ConnectionString(GetSystemDatabasePath(), GetDatabasePassword()));
    db::Transaction tx(cn);
    if (!RebuildBaseDataTable(cn, data)) return false;
    tx.Commit();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// One row of the array as texts.
std::vector<std::string> RowTexts(const vb::Variant& data, long r) {
  std::vector<std::string> row;
  for (long c = 1; c <= ValueColumns(data); ++c) row.push_back(ValueText(data, r, c));
  return row;
}

bool AllEmpty(const std::vector<std::string>& row) {
  for (const std::string& v : row)
    if (!v.empty()) return false;
  return true;
}

// The rows in one transaction: a row the table refuses (a value longer than its column) ends the
// save with nothing stored and the user told; stored keys are looked up inside the transaction, so
// a key repeated further down is stored once.
bool AddRows(vb::Variant& data, const std::string& table) {
  const std::string sys = GetSystemDatabasePath();
  const vb::Variant cols = GetQueryColumns(sys, "", table);
  if (!cols.IsArray()) return false;
  const long columnCount = cols.AsArray().Count(2);
  if (ValueColumns(data) != columnCount) {
    TimedMsgBox("数据列数不对，要删除并重新生成[" + table + "]表", "提示", 64, 2000);
    return false;
  }
  const vb::Variant items = ReadItemRows(sys, table);
  if (!items.IsArray()) return false;
  const long typeField = items.AsArray().UBound(1);
  std::optional<long> keyItem;
  for (long k = 0; k < RowCount(items) && !keyItem; ++k)
    if (FieldText(FieldAt(items, typeField, k)) == "主键") keyItem = k;
  BlankCellsToText(data);
  return RunSave([&] {
    db::Connection cn(ConnectionString(sys));
    db::Catalog cat(cn);
    const std::string t = cat.CheckedTable(table);
    const std::vector<db::Column> columns = cat.Columns(table);
    std::string names, marks;
    for (const db::Column& c : columns) {
      names += (names.empty() ? "" : ", ") + db::QuoteIdentifier(c.name);
      marks += marks.empty() ? "?" : ", ?";
    }
    const std::string insert = "INSERT INTO " + t + " (" + names + ") VALUES (" + marks + ")";
    auto add = [&](const std::vector<std::string>& row, long r) {
      for (std::size_t c = 0; c < row.size() && c < columns.size(); ++c) CheckTextFits(row[c], columns[c], r);
      cn.Execute(insert, db::Params(row.begin(), row.end()));
    };
    db::Transaction transaction(cn);
    if (keyItem) {
      const std::string alias = FieldText(FieldAt(items, kAliasColumn - 1, *keyItem));
      // A key stored in any letter case is stored: "émile" beside "Émile" is refused as "abc" beside "ABC".
      const StoredKeys keys(cn, table, columns.at(*keyItem).name, true);
      for (long r = 1; r <= ValueRows(data); ++r) {
        const std::string value = ValueText(data, r, *keyItem + 1);
        if (!value.empty() && !keys.Holds(value)) {
          add(RowTexts(data, r), r);
        } else {
          TimedMsgBox(alias + "：" + value + "已录入", "忽略提示", 0, 1500);
        }
      }
    } else {
      // No key item: a row is new when no stored row has the same content; repeats on the sheet
      // count once. Rows are compared as lists of texts, so any character may stand in a value.
      std::set<std::vector<std::string>> stored;
      for (db::Recordset rs = cn.Open("SELECT * FROM " + t); !rs.Eof(); rs.MoveNext()) {
        std::vector<std::string> row;
        for (int f = 0; f < rs.FieldCount(); ++f) {
          const vb::Variant& v = rs.Value(f);
          row.push_back(v.IsNull() || v.IsEmpty() ? std::string() : vb::CStr(v));
        }
        stored.insert(std::move(row));
      }
      for (long r = 1; r <= ValueRows(data); ++r) {
        std::vector<std::string> row = RowTexts(data, r);
        if (AllEmpty(row) || stored.contains(row)) continue;
        add(row, r);
        stored.insert(std::move(row));
      }
    }
    transaction.Commit();
  });
}

}  // namespace

bool UpdateBaseDataTable(std::int16_t mode, vb::Variant& data, const std::string& tableName) {
  if (mode == 1) return BuildTable(data);
  if (mode == 2) return AddRows(data, tableName);
  return false;
}

}  // namespace qor
