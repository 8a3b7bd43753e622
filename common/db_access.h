// Access to the system's two database files: the connection strings and the database password, the
// table reader QueryTableRows with its fixed per-table statements, the three special readers, the
// column list of a table or query, the table tests, the duplicate-row test and TransposeRows.
//
// Row sets are (field, row) arrays from 0 as ADO's GetRows gives them, Null fields kept; no rows
// and any failure both give Empty. Every call opens its own connection and closes it before it
// returns, unless a HeldConnections is alive (see there). Filter and key values are bound, never pasted into SQL, so a value holding an apostrophe
// is matched as it is; table and column names that come from data must be in the catalog.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <utility>

#include "platform/vb/variant.h"

#include "platform/db/connection.h"

namespace qor {

// While one lives, the readers below (QueryTableRows, QueryKeyFirstRows, QueryItemRuleRows) of the
// same thread open each database file once and keep it open until it ends: a run that reads the
// same tables for each of a hundred groups opens the file and reads its schema once, not a hundred
// times. An idle connection holds no lock, so other connections read and write the file as before.
// Kept for one run, never for the add-in's life.
class HeldConnections {
 public:
  HeldConnections();
  ~HeldConnections();
  HeldConnections(const HeldConnections&) = delete;
  HeldConnections& operator=(const HeldConnections&) = delete;

  // The held connection of a connection string, opened on first use; nullptr when none is alive.
  static db::Connection* Find(const std::string& connectionString);

 private:
  HeldConnections* outer_;
  std::deque<std::pair<std::string, db::Connection>> open_;  // a deque: handed-out connections stay put
};

// "provider=Microsoft.jet.OLEDB.4.0;data source=" + path, and the same with
// ";Jet OLEDB:Database Password=" + password appended.
std::string ConnectionString(std::string_view path);
std::string ConnectionString(std::string_view path, std::string_view password);

// The database password of the machine's settings (the files themselves carry none).
std::string GetDatabasePassword();

// Reads a table by the rule of that table and the filter.
vb::Variant QueryTableRows(std::string_view path, std::string_view password, std::string_view table,
                           std::string_view filter);
// 序号, 分组, 主键 of the first item row of each key (序号 ending in 0001), of one group or of all.
// A failure shows "受限制或操作系统是精简版本，不支持本功能" and gives Empty.
vb::Variant QueryKeyFirstRows(std::string_view path, std::string_view password, std::string_view table,
                              std::string_view group);
// The item rows of one key for the tolerance checks (序号, 前缀, 基准值, 上偏差, 上内控, 下内控, 下偏差, 后缀).
vb::Variant QueryItemRuleRows(std::string_view path, std::string_view password, std::string_view table,
                              std::string_view selector);
// The distinct groups (kind "分组") or keys (kind "目录清单") of 项目明细规则.
vb::Variant QueryDistinctGroupsOrKeys(std::string_view path, std::string_view kind);

// (0 To 2, 0 To n − 1): name, ADO type name and defined size of each column of a table or of a
// SELECT statement; Empty when there is no such table or the statement fails.
vb::Variant GetQueryColumns(std::string_view path, std::string_view password, std::string_view source);
// The number of columns in what GetQueryColumns gave; 0 for Empty.
long QueryColumnCount(const vb::Variant& columns);
// The ADO DataTypeEnum member name of a type code ("adInteger" for 3), "Error" for an unknown code.
std::string GetAdoTypeName(int code);
// Whether an ADO type name (as GetQueryColumns gives it) is one of the text types.
bool IsTextColumnType(const std::string& adoType);

// Whether the database file opens and its catalog can be read: false for a missing file, a file that
// is no database or is damaged, one in a folder that cannot be reached, or one another program keeps
// locked past the lock wait. The readers above give Empty for such a file as for a table without
// rows; a command that must not take the one for the other asks this first.
bool DatabaseOpens(std::string_view path);

// Table tests; a database that cannot be opened raises db::Error to the caller.
bool TableExists(std::string_view path, std::string_view table);
void DropTableIfExists(std::string_view path, std::string_view table);
// True when the table has no row with these keys (the keys each table is checked by); False at once
// when key2 is empty. A failing statement raises db::Error to the caller.
bool IsNewTableRow(std::string_view table, std::string_view key1, std::string_view key2, std::string_view path);
// The same through an open connection: inside a save's transaction the check sees the rows the save
// has added so far, and no other program can add the same row between the check and the insert.
bool IsNewTableRow(db::Connection& cn, std::string_view table, std::string_view key1, std::string_view key2);
// The first column (序号) of the first stored row IsNewTableRow finds for these keys; Empty when it
// finds none.
vb::Variant StoredTableRowNumber(db::Connection& cn, std::string_view table, std::string_view key1,
                                 std::string_view key2);

// The same values indexed (row, field), Null as empty text; rows itself becomes an empty text.
vb::Variant TransposeRows(vb::Variant& rows);

}  // namespace qor
