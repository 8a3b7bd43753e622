// A machine with the seed system database, a host with one blank workbook, a scripted UI, and
// helpers to write live-input settings and rows, for the tests of the live input lists.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/records/store/sheet_kind.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/runtime_state.h"
#include "common/settings_file.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/forms/script_driver.h"
#include "platform/vb/convert.h"
#include "platform/xl/application.h"
#include "platform/xl/workbook.h"
#include "platform/xl/worksheet.h"
#include "tests/support/temp_machine.h"

namespace qortest {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qor::RuntimeState() = qor::RuntimeFields{};
    qor::ClassifiedSheetCache() = qor::ClassifiedSheet{};
    forms::SetUiDriver(&driver);
    qor::AccessIniFile("write", Settings(), "MainField", "别名", "");
    app.Workbooks().Add();
    auto& state = qor::State();
    state.HostApplication = &app;
    state.EventsSuspended = false;
    state.ManyDataFormLoaded = false;
    state.LiveInputOn = false;
    state.HostName = "Excel";
    app.SetInputBoxHook([this](const xl::InputBoxRequest& r) {
      return driver.InputBox(forms::InputBoxRequest{r.prompt, r.title, r.defaultText});
    });
    ASSERT_FALSE(Base().empty());
  }
  void TearDown() override {
    qor::State().HostApplication = nullptr;
    forms::SetUiDriver(nullptr);
  }

  std::filesystem::path Settings() const { return machine.Program() / "TimeData.db"; }
  void Ini(const std::string& section, const std::string& key, const std::string& value) {
    qor::AccessIniFile("write", Settings(), section, key, value);
  }
  std::string IniRead(const std::string& section, const std::string& key) {
    return vb::CStr(qor::AccessIniFile("readpart", Settings(), section, key, "<none>"));
  }
  void Flags(const std::string& flags) { Ini("MainField", "checkvalue", flags); }
  std::string Base() { return qor::GetLocalSystemDatabasePath(); }
  void Sql(const std::string& script) {
    db::Connection cn(qor::ConnectionString(Base()));
    cn.ExecuteScript(script);
  }
  // The rows of a statement on the system database, each row's fields joined by "|".
  std::vector<std::string> Rows(const std::string& sql) {
    db::Connection cn(qor::ConnectionString(Base()));
    std::vector<std::string> rows;
    for (db::Recordset rs = cn.Open(sql); !rs.Eof(); rs.MoveNext()) {
      std::string row;
      for (int f = 0; f < rs.FieldCount(); ++f)
        row += (f ? "|" : "") + (rs.Value(f).IsNull() ? std::string("<null>") : vb::CStr(rs.Value(f)));
      rows.push_back(row);
    }
    return rows;
  }
  // Items of a single-column list, in order.
  void ListItems(const std::string& name, const std::vector<std::string>& items) {
    db::Connection cn(qor::ConnectionString(Base()));
    for (const std::string& item : items)
      cn.Execute("INSERT INTO 单列录入基础数据 (字段名, 数据, 辅助) VALUES (?, ?, ?)", {name, item, ""});
  }
  // The texts of the timed boxes shown so far, joined by "|".
  std::string TimedTexts() {
    std::string out;
    for (const auto& box : driver.TimedBoxes()) out += (out.empty() ? "" : "|") + box.text;
    return out;
  }
  void Act(const std::string& form, const std::string& actions) {
    std::string error;
    ASSERT_TRUE(driver.QueueFormActions(form, actions, &error)) << error;
  }
  void ExpectNoFailures() {
    for (const std::string& f : driver.Failures()) ADD_FAILURE() << f;
  }
  xl::Workbook& Book() { return *app.ActiveWorkbook(); }
  xl::Worksheet& Sheet1() { return Book().WorksheetAt(1); }

  TempMachine machine{true};
  forms::ScriptDriver driver;
  xl::Application app;
};

}  // namespace qortest
