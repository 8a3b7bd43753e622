// A machine for the report benchmarks: key K with the given item rows (SQL inserts into 项目明细规则),
// a workbook template "T.xlsx" in the data folder's 输出模板 and an output folder set in the settings.
#pragma once

#include <filesystem>
#include <string>

#include "addin/frame/addin_state.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/runtime_state.h"
#include "common/settings_file.h"
#include "platform/db/connection.h"
#include "platform/forms/script_driver.h"
#include "platform/system/clock.h"
#include "platform/xl/application.h"
#include "platform/xl/workbook.h"
#include "platform/xl/workbooks.h"
#include "platform/xl/worksheet.h"
#include "tests/addin/records/item_detail_table_sql.h"
#include "tests/support/temp_machine.h"

namespace bench {
namespace fs = std::filesystem;

struct ReportMachine {
  explicit ReportMachine(const std::string& itemRows) {
    // The run's pauses (the closing notice stays a second) wait on the virtual clock: they are no work
    // of the writers, and the openpyxl peer has none.
    sys::Clock::Instance().UseVirtual(46000);
    qor::RuntimeState() = qor::RuntimeFields{};
    forms::SetUiDriver(&driver);
    qor::State().HostApplication = &app;
    app.Workbooks().Add();
    db::Connection cn(qor::ConnectionString(qor::GetLocalSystemDatabasePath()));
    cn.ExecuteScript(std::string(qortest::kCreateItemDetailTable) + itemRows);
    out = machine.Root() / "out";
    fs::create_directories(out);
    fs::create_directories(machine.Program() / "输出模板");
    {
      xl::Application other;
      xl::Workbook& wb = other.Workbooks().Add();
      wb.WorksheetAt(1).Range("A1").SetValue("检验报告");
      wb.SaveAs(machine.Program() / "输出模板" / "T.xlsx");
    }
    const fs::path ini = machine.Program() / "TimeData.db";
    qor::AccessIniFile("write", ini, "DataInputSet", "outpath", out.string() + "/");
    qor::AccessIniFile("write", ini, "DataInputSet", "outputsort", "4");
  }
  ~ReportMachine() {
    sys::Clock::Instance().UseReal();
    qor::State().HostApplication = nullptr;
    forms::SetUiDriver(nullptr);
  }
  qortest::TempMachine machine{true};
  forms::ScriptDriver driver;
  xl::Application app;
  fs::path out;
};

}  // namespace bench
