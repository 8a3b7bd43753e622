// A machine with the seed system database, a host with one blank workbook, and a scripted UI for the
// tests of the sheet builders, template commands and rule rows.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/records/editing/editing_calls.h"
#include "addin/records/output/output_calls.h"
#include "addin/records/store/sheet_kind.h"
#include "addin/system/system_calls.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/runtime_state.h"
#include "common/settings_file.h"
#include "platform/db/connection.h"
#include "platform/forms/constants.h"
#include "platform/forms/script_driver.h"
#include "platform/system/shell.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/worksheet.h"
#include "tests/addin/records/item_detail_table_sql.h"
#include "tests/support/record_database.h"
#include "tests/support/temp_machine.h"

namespace qortest {

class TemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qor::RuntimeState() = qor::RuntimeFields{};
    qor::ClassifiedSheetCache() = qor::ClassifiedSheet{};
    // Record editing hands the tolerance check and the file viewers to the store and the templates,
    // record output its value formatter to the tolerance alerts.
    qor::InstallRecordEditingCalls();
    qor::InstallRecordOutputCalls();
    qor::InstallSystemCalls();
    forms::SetUiDriver(&driver);
    sys::SetShellRecording(true);
    sys::ClearRecordedShellCalls();
    // The settings file must exist for the tables to be shown with their captions.
    qor::AccessIniFile("write", machine.Program() / "TimeData.db", "MainField", "别名", "");
    app.Workbooks().Add();
    auto& state = qor::State();
    state.HostApplication = &app;
    state.EventsSuspended = false;
    state.CurrentGroup.clear();
    state.CurrentKey.clear();
    ASSERT_FALSE(Base().empty());
    // The record system in use: its record database written as the add-in writes it.
    MakeRecordDatabase(machine);
  }
  void TearDown() override {
    qor::State().HostApplication = nullptr;
    forms::SetUiDriver(nullptr);
    sys::SetShellRecording(false);
  }

  std::string Base() { return qor::GetLocalSystemDatabasePath(); }
  void Sql(const std::string& script) {
    db::Connection cn(qor::ConnectionString(Base()));
    cn.ExecuteScript(script);
  }
  // The rows of a statement on the system database, each row's fields joined by "|".
  std::vector<std::string> Rows(const std::string& sql) { return RowsIn(Base(), sql); }
  // The same on any database.
  static std::vector<std::string> RowsIn(const std::string& database, const std::string& sql) {
    db::Connection cn(qor::ConnectionString(database));
    std::vector<std::string> rows;
    for (db::Recordset rs = cn.Open(sql); !rs.Eof(); rs.MoveNext()) {
      std::string row;
      for (int f = 0; f < rs.FieldCount(); ++f)
        row += (f ? "|" : "") + (rs.Value(f).IsNull() ? std::string("<null>") : vb::CStr(rs.Value(f)));
      rows.push_back(row);
    }
    return rows;
  }
  // Table 项目明细规则 without custom columns, with the rows given as SQL value lists.
  void ItemRows(const std::vector<std::string>& values) {
    std::string script = std::string(kCreateItemDetailTable) + "\n";
    for (const std::string& v : values) script += "INSERT INTO 项目明细规则 VALUES (" + v + ");\n";
    Sql(script);
  }
  xl::Workbook& Book() { return *app.ActiveWorkbook(); }
  xl::Worksheet& AddSheet(const std::string& name) {
    xl::Worksheet& s = Book().AddWorksheet();
    s.SetName(name);
    return s;
  }
  std::string Cell(xl::Worksheet& sheet, const std::string& address) {
    return vb::CStr(sheet.Range(address).Value());
  }
  // The texts of the timed boxes shown so far.
  std::vector<std::string> TimedTexts() {
    std::vector<std::string> texts;
    for (const auto& box : driver.TimedBoxes()) texts.push_back(box.text);
    return texts;
  }
  std::vector<std::string> MessageTexts() {
    std::vector<std::string> texts;
    for (const auto& box : driver.MessageBoxes()) texts.push_back(box.request.prompt);
    return texts;
  }

  TempMachine machine{true};
  forms::ScriptDriver driver;
  xl::Application app;
};

}  // namespace qortest
