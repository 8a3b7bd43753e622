// A machine with the seed databases, a host with one workbook and a scripted UI, for the tests of
// the item-detail table, the record tables, the sheet kinds and the tolerance check. Helpers write
// item rows, template rows and input rules into the system database as the record code reads them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/records/editing/editing_calls.h"
#include "addin/records/output/output_calls.h"
#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/sheet_kind.h"
#include "addin/records/store/table_from_field_list.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/runtime_state.h"
#include "common/settings_file.h"
#include "platform/db/catalog.h"
#include "platform/db/connection.h"
#include "platform/forms/constants.h"
#include "platform/forms/script_driver.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/record_database.h"
#include "tests/support/temp_machine.h"

namespace qortest {

// Name, ADO type name and size of each column of a table, "名称 adVarWChar 100".
inline std::vector<std::string> ColumnsOf(const std::string& database, const std::string& table) {
  std::vector<std::string> out;
  const vb::Variant cols = qor::GetQueryColumns(database, "", table);
  if (!cols.IsArray()) return out;
  const vb::Array& a = cols.AsArray();
  for (long i = 0; i <= a.UBound(2); ++i)
    out.push_back(vb::CStr(a(0, i)) + " " + vb::CStr(a(1, i)) + " " + vb::CStr(a(2, i)));
  return out;
}

class DefinitionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qor::RuntimeState() = qor::RuntimeFields{};
    qor::ClassifiedSheetCache() = qor::ClassifiedSheet{};
    // Record editing hands the tolerance check and the file viewers to the store and the templates,
    // record output its value formatter to the tolerance alerts.
    qor::InstallRecordEditingCalls();
    qor::InstallRecordOutputCalls();
    forms::SetUiDriver(&driver);
    book = &app.Workbooks().Add();
    auto& state = qor::State();
    state.HostApplication = &app;
    state.HostName = "Excel";
    ASSERT_FALSE(SystemDb().empty());
    // The record system in use: its record database written as the add-in writes it.
    MakeRecordDatabase(machine);
  }
  void TearDown() override {
    qor::State().HostApplication = nullptr;
    forms::SetUiDriver(nullptr);
  }

  std::string SystemDb() { return qor::GetLocalSystemDatabasePath(); }
  std::string RecordDb() { return (machine.Program() / "Data.db").string(); }

  void Sql(const std::string& database, const std::string& sql, const db::Params& params = {}) {
    db::Connection cn(qor::ConnectionString(database));
    cn.Execute(sql, params);
  }
  long Count(const std::string& database, const std::string& sql) {
    db::Connection cn(qor::ConnectionString(database));
    return static_cast<long>(vb::CDbl(cn.Open(sql).Value(0)));
  }

  // 项目明细规则 with or without the three custom columns, made by the shared table builder.
  void CreateItemDetailTable(bool customColumns = true) {
    qor::FieldList fields;
    for (std::string_view column : qor::kItemDetailColumns) {
      if (!customColumns && column.starts_with("自定义")) continue;
      fields.push_back({std::string(column), column == "多行" ? "8" : "100"});
    }
    ASSERT_TRUE(qor::CreateTableFromFieldList(SystemDb(), fields, "项目明细规则"));
  }
  // One item row of a key; the limits and affixes stay empty.
  void AddItem(long number, const std::string& group, const std::string& key, const std::string& type,
               bool byGroup = false) {
    Sql(SystemDb(),
        "INSERT INTO 项目明细规则 (序号, 分组, 主键, 项目, 别名, 多行, 按分组, 备注) VALUES (?, ?, ?, ?, ?, 0, ?, ?)",
        {number, group, key, "项目" + std::to_string(number), "别名" + std::to_string(number), byGroup ? -1 : 0, type});
  }
  void AddTemplateRow(const std::string& key, const vb::Variant& file) {
    Sql(SystemDb(), "INSERT INTO 录入模板清单 (序号, 模板, 主键) VALUES (1, ?, ?)", {file, key});
  }
  void AddInputRule(const std::string& key) {
    Sql(SystemDb(), "INSERT INTO 录入规则设置 (序号, 模板, 主键, 项目名称, 单元格地址, 备注) VALUES (1, 'x.xltx', ?, '项目', '$B$2', '记录')",
        {key});
  }

  // Sheets of the active workbook.
  xl::Worksheet& OpenSheet(const std::string& name) {
    xl::Worksheet& sheet = book->AddWorksheet(nullptr, book->Sheets().back().get());
    sheet.SetName(name);
    return sheet;
  }
  void CloseSheet(const std::string& name) {
    if (xl::Sheet* sheet = book->FindSheet(name)) book->RemoveSheet(*sheet);
  }

  TempMachine machine{true};
  forms::ScriptDriver driver;
  xl::Application app;
  xl::Workbook* book = nullptr;
};

}  // namespace qortest
