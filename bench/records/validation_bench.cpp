// 数据校验 on a key's own record sheet (six items, no key stored yet, every value in range, the
// validation switch on: the definition pass and then the tolerance pass over every cell), next to
// saving the same sheet with the record save (the stored-key check and insert of every row). The
// validation should cost at most twice the save and grow linearly with the row count.
#include <benchmark/benchmark.h>

#include <string>

#include "addin/frame/addin_state.h"
#include "addin/records/editing/cell_field_check.h"
#include "addin/records/editing/sheet_validation.h"
#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/record_rows.h"
#include "addin/records/store/record_tables.h"
#include "addin/records/store/table_creation.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/notice.h"
#include "common/runtime_state.h"
#include "platform/db/connection.h"
#include "platform/forms/script_driver.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "platform/xl/model/worksheet.h"
#include "tests/addin/records/item_detail_table_sql.h"
#include "tests/support/record_database.h"
#include "tests/support/temp_machine.h"

namespace {

constexpr const char* kKey = "卡尺";

// A machine with key 卡尺 (编号 主键, 规格 文本, 长度 and 宽度 数字 with limits, 件数 整数, 备注 文本),
// its empty record table, and the key's own sheet holding `rows` records below its header.
struct ValidationMachine {
  explicit ValidationMachine(long rows) {
    qor::RuntimeState() = qor::RuntimeFields{};
    qor::ClassifiedSheetCache() = qor::ClassifiedSheet{};
    forms::SetUiDriver(&driver);
    db::Connection cn(qor::ConnectionString(qor::GetLocalSystemDatabasePath()));
    cn.ExecuteScript(
        std::string(qortest::kCreateItemDetailTable) +
        "INSERT INTO 项目明细规则 VALUES (10001, '质检', '卡尺', '编号', '', '', '/', '/', '/', '/', '', '编号', '', 0, 0, '主键');"
        "INSERT INTO 项目明细规则 VALUES (10002, '质检', '卡尺', '规格', '', '', '/', '/', '/', '/', '', '规格', '', 0, 0, '文本');"
        "INSERT INTO 项目明细规则 VALUES (10003, '质检', '卡尺', '长度', '', '10', '0.5', '0.3', '-0.3', '-0.5', '', '长度', '', 0, 0, '数字');"
        "INSERT INTO 项目明细规则 VALUES (10004, '质检', '卡尺', '宽度', '', '5', '0.5', '0.3', '-0.3', '-0.5', '', '宽度', '', 0, 0, '数字');"
        "INSERT INTO 项目明细规则 VALUES (10005, '质检', '卡尺', '件数', '', '', '/', '/', '/', '/', '', '件数', '', 0, 0, '整数');"
        "INSERT INTO 项目明细规则 VALUES (10006, '质检', '卡尺', '备注', '', '', '/', '/', '/', '/', '', '备注', '', 0, 0, '文本');");
    const auto layout = qor::RecordTableLayoutOf(qor::ReadItemRows(qor::GetSystemDatabasePath(), kKey));
    qor::CreateTableInTransaction(qor::GetRecordDatabasePath(), kKey, layout.columns, layout.primaryKey, false);
    sheet = &app.Workbooks().Add().WorksheetAt(1);
    sheet->SetName(kKey);
    vb::Array block(1, rows + 1, 1, 6);
    const char* header[] = {"编号", "规格", "长度", "宽度", "件数", "备注"};
    for (long c = 1; c <= 6; ++c) block(1, c) = vb::Variant(header[c - 1]);
    for (long r = 2; r <= rows + 1; ++r) {
      block(r, 1) = vb::Variant("K-" + std::to_string(r));
      block(r, 2) = vb::Variant("规格" + std::to_string(r % 9));
      block(r, 3) = vb::Variant(10 + (r % 5) * 0.05);
      block(r, 4) = vb::Variant(5 - (r % 5) * 0.05);
      block(r, 5) = vb::Variant(static_cast<double>(r % 100));
      block(r, 6) = vb::Variant("批次" + std::to_string(r % 100));
    }
    sheet->Cells(1, 1).Resize(rows + 1, 6).SetValue(vb::Variant(std::move(block)));
    sheet->Activate();
    qor::State().HostApplication = &app;
    qor::State().HostName = "Excel";
    qor::State().ValidationOn = true;
  }
  ~ValidationMachine() {
    qor::NoticeWindow().Unload();
    qor::State().HostApplication = nullptr;
    forms::SetUiDriver(nullptr);
  }
  void EmptyTable() {
    db::Connection cn(qor::ConnectionString(qor::GetRecordDatabasePath()));
    cn.Execute("DELETE FROM 卡尺");
  }

  qortest::TempMachine machine{true};
  // The record system in use: its record database written as the add-in writes it.
  std::filesystem::path recordDatabase = qortest::MakeRecordDatabase(machine);
  forms::ScriptDriver driver;
  xl::Application app;
  xl::Worksheet* sheet = nullptr;
};

void ValidateRecordSheet(benchmark::State& state) {
  ValidationMachine m(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    qor::NoticeWindow().Unload();
    state.ResumeTiming();
    qor::ValidateSheetData();
    if (!qor::SheetDataFits()) state.SkipWithError("the sheet should fit");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The peer: the record save of the same sheet into the empty record table.
void SaveRecordSheet(benchmark::State& state) {
  ValidationMachine m(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    m.EmptyTable();
    state.ResumeTiming();
    if (!qor::SaveKeyDirectRecordSheet(kKey, qor::KeyDirectRecordSheet)) state.SkipWithError("not saved");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(ValidateRecordSheet)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveRecordSheet)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
