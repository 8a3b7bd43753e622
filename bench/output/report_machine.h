// A machine for the report benchmarks: key K of the items 编号, 长度, 外观, 硬度 and 分类 (外观 and 硬度
// multi-row ones or not), grouped by 分类,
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
#include "platform/vb/variant.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "platform/xl/model/worksheet.h"
#include "tests/addin/records/item_detail_table_sql.h"
#include "tests/support/temp_machine.h"

namespace bench {
namespace fs = std::filesystem;

struct ReportMachine {
  explicit ReportMachine(bool multiRowItems) {
    // The run's pauses (the closing notice stays a second) wait on the virtual clock: they are no work
    // of the writers, and the openpyxl peer has none.
    sys::Clock::Instance().UseVirtual(46000);
    qor::RuntimeState() = qor::RuntimeFields{};
    forms::SetUiDriver(&driver);
    qor::State().HostApplication = &app;
    app.Workbooks().Add();
    db::Connection cn(qor::ConnectionString(qor::GetLocalSystemDatabasePath()));
    const std::string multi = multiRowItems ? "-1" : "0";
    cn.ExecuteScript(
        std::string(qortest::kCreateItemDetailTable) +
        "INSERT INTO 项目明细规则 VALUES (10001, '质检', 'K', '编号', '', '', '/', '/', '/', '/', '', '编号', '', 0, 0, '主键');"
        "INSERT INTO 项目明细规则 VALUES (10002, '质检', 'K', '长度', '', '10', '0.5', '0.2', '-0.2', '-0.5', '', '长度', '', 0, 0, '数字');"
        "INSERT INTO 项目明细规则 VALUES (10003, '质检', 'K', '外观', '', '合格', '//', '/', '/', '/', '', '外观', '', " + multi + ", 0, '文本');"
        "INSERT INTO 项目明细规则 VALUES (10004, '质检', 'K', '硬度', '', '50', '5', '3', '-3', '-5', '', '硬度', '', " + multi + ", 0, '数字');"
        "INSERT INTO 项目明细规则 VALUES (10005, '质检', 'K', '分类', '', '', '/', '/', '/', '/', '', '分类', '', 0, 0, '文本');");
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

// OutputRows of groups × perGroup records: 编号 "G-R", 长度, 外观 合格, 硬度 and 分类 "GN", the group.
inline vb::Variant GroupRecords(long groups, long perGroup) {
  vb::Array a(1, groups * perGroup, 1, 5);
  for (long i = 0; i < groups * perGroup; ++i) {
    const long g = i / perGroup, r = i % perGroup;
    a(i + 1, 1) = vb::Variant(std::to_string(g) + "-" + std::to_string(r));
    a(i + 1, 2) = vb::Variant(std::to_string(10 + (r % 7) * 0.1).substr(0, 4));
    a(i + 1, 3) = vb::Variant("合格");
    a(i + 1, 4) = vb::Variant(std::to_string(50 + r % 3));
    a(i + 1, 5) = vb::Variant("G" + std::to_string(g));
  }
  return vb::Variant(std::move(a));
}

}  // namespace bench
