// The system page, network mode and favourites in process: the add-in class over one blank
// workbook on a fresh machine with the program files, and small readers of the databases.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/data_paths.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"
#include "tests/addin/frame/tool_fixture.h"
#include "tests/support/record_database.h"

namespace qortest {

class SystemTest : public ToolOnWorkbookTest {
 public:
  // A machine in use: the record database written beside the system database.
  SystemTest() { MakeRecordDatabase(machine); }
  std::string LocalDatabase() const { return (machine.Program() / "QORBase.db").string(); }
  std::string RecordDatabase() const { return (machine.Program() / "Data.db").string(); }

 protected:

  static void Sql(const std::string& path, const std::string& statement) {
    db::Connection cn = db::Connection::OpenFile(path);
    cn.ExecuteScript(statement);
  }
  static std::string Scalar(const std::string& path, const std::string& query) {
    db::Connection cn = db::Connection::OpenFile(path);
    db::Recordset rs = cn.Open(query);
    if (rs.Eof()) return "<none>";
    const vb::Variant& v = rs.Value(0);
    return v.IsNull() ? "<null>" : vb::CStr(v);
  }
  static bool HasTable(const std::string& path, const std::string& table) {
    return Scalar(path, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='" + table + "'") == "1";
  }
  // The settings field of the program folder's colourset, as stored.
  std::string Stored(int row, int field) const {
    db::Connection cn = db::Connection::OpenFile(LocalDatabase());
    db::Recordset rs = cn.Open("SELECT * FROM colourset WHERE 序号 = ?", {vb::Variant(static_cast<std::int64_t>(row))});
    if (rs.Eof()) return "<none>";
    const vb::Variant& v = rs.Value(field);
    return v.IsNull() ? "" : vb::CStr(v);
  }
};

}  // namespace qortest
