// A machine with the seed system database, a host with one blank workbook, a scripted UI, and
// helpers to write live-input settings and rows, for the tests of the live input lists.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/frame/xl_events.h"
#include "addin/input/live_input_calls.h"
#include "addin/records/record_store_calls.h"
#include "addin/records/store/sheet_kind.h"
#include "addin/system/system_calls.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/runtime_state.h"
#include "common/settings_file.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/forms/script_driver.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/temp_machine.h"

namespace qortest {

// The script driver of these tests: a modal form that has run out of queued actions asks
// whenFormWaits (when set) for more, as a person at the terminal would be asked, before it is
// closed as by its close box; nullopt or no actions closes it.
class InputDriver : public forms::ScriptDriver {
 public:
  std::function<std::optional<std::string>(const std::string& question)> whenFormWaits;

 protected:
  std::optional<std::string> Ask(forms::AskKind kind, const std::string& question) override {
    if (kind == forms::AskKind::FormActions && whenFormWaits) return whenFormWaits(question);
    return std::nullopt;
  }
};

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
    qor::InstallRecordStoreCalls();
    qor::InstallLiveInputCalls();
    qor::InstallSystemCalls();
    ASSERT_FALSE(Base().empty());
  }
  void TearDown() override {
    events.reset();
    qor::State().LiveInputOn = false;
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
  // The live-input switch on and the host's events reaching the add-in.
  void LiveInputOn() {
    qor::State().LiveInputOn = true;
    events = std::make_unique<qor::XLEvents>(&app);
  }
  // 项目明细规则 with the item rows of a base-data table of the group 多列基础数据 (one per alias).
  void BaseDataTable(const std::string& table, const std::vector<std::string>& aliases) {
    std::string script =
        "CREATE TABLE IF NOT EXISTS 项目明细规则 (序号 INTEGER, 分组 VARCHAR(100), 主键 VARCHAR(100), 项目 VARCHAR(100), "
        "前缀 VARCHAR(100), 基准值 VARCHAR(100), 上偏差 VARCHAR(100), 上内控 VARCHAR(100), 下内控 VARCHAR(100), "
        "下偏差 VARCHAR(100), 后缀 VARCHAR(100), 别名 VARCHAR(100), 图片 VARCHAR(100), 多行 BIT, 按分组 BIT, "
        "备注 VARCHAR(100));\nCREATE TABLE " + table + " (";
    for (std::size_t i = 0; i < aliases.size(); ++i) script += (i ? ", " : "") + aliases[i] + " VARCHAR(100)";
    script += ");\n";
    for (std::size_t i = 0; i < aliases.size(); ++i)
      script += "INSERT INTO 项目明细规则 VALUES (" + std::to_string(i + 1) + ", '多列基础数据', '" + table + "', '" +
                aliases[i] + "', '', '', '', '', '', '', '', '" + aliases[i] + "', '', 0, 0, '');\n";
    Sql(script);
  }
  xl::Workbook& Book() { return *app.ActiveWorkbook(); }
  xl::Worksheet& Sheet1() { return Book().WorksheetAt(1); }
  // The workbook's first sheet by its name, wherever sheets added later stand.
  xl::Worksheet& Main() { return Book().WorksheetNamed("Sheet1"); }

  TempMachine machine{true};
  InputDriver driver;
  xl::Application app;
  std::unique_ptr<qor::XLEvents> events;
};

}  // namespace qortest
