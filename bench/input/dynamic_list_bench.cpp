// Building a level-3 list of a multi-level dynamic list over a cell-range source of 100,000 rows,
// next to the same scan written directly over the source's Value array with an insertion-ordered
// set. The builder should cost at most 1.5 times the direct scan.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/input/multi_level_list.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/runtime_state.h"
#include "common/settings_file.h"
#include "platform/db/connection.h"
#include "platform/forms/script_driver.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/temp_machine.h"

namespace {

constexpr long kRows = 100000;
constexpr const char* kSourceRange = "来源!$A$1:$C$100000";

// A workbook whose sheet 来源 holds kRows paths 省 → 市 → 区 (the 区 every tenth a number), a
// three-level definition over Sheet1!A2:C50 saved in the system database, and a record on row 5
// whose first two levels are chosen.
struct SourceMachine {
  SourceMachine() {
    qor::RuntimeState() = qor::RuntimeFields{};
    forms::SetUiDriver(&driver);
    qor::AccessIniFile("write", machine.Program() / "TimeData.db", "movelist", "moveremind", "1");
    xl::Workbook& book = app.Workbooks().Add();
    xl::Worksheet& source = book.AddWorksheet();
    source.SetName("来源");
    vb::Array values(1, kRows, 1, 3);
    for (long r = 1; r <= kRows; ++r) {
      values(r, 1) = vb::Variant("省" + std::to_string(r % 10));
      values(r, 2) = vb::Variant("市" + std::to_string(r % 100));
      values(r, 3) = r % 10 == 0 ? vb::Variant(static_cast<double>(r % 1000)) : vb::Variant("区" + std::to_string(r % 1000));
    }
    source.Range(kSourceRange).SetValue(vb::Variant(std::move(values)));
    sheet = &book.WorksheetAt(1);
    sheet->Activate();
    sheet->Range("A5").SetValue(vb::Variant("省3"));
    sheet->Range("B5").SetValue(vb::Variant("市13"));
    db::Connection cn(qor::ConnectionString(qor::GetLocalSystemDatabasePath()));
    cn.Execute("INSERT INTO 动态下拉列表 (下拉设置, 要填写工作表, 要填写区域, 数据来源, 来源名称, 备用, 要填写工作薄) "
               "VALUES ('01000100', 'Sheet1', 'Sheet1!$A$2:$C$50', ?, '来源', '', ?)",
               {vb::Variant(kSourceRange), vb::Variant(book.Name())});
    definitions = qor::QueryTableRows(qor::GetLocalSystemDatabasePath(), "", "动态下拉列表", book.Name() + "|Sheet1");
    qor::State().HostApplication = &app;
    qor::State().HostName = "WPS";
  }
  ~SourceMachine() {
    qor::State().HostApplication = nullptr;
    forms::SetUiDriver(nullptr);
  }
  qortest::TempMachine machine{true};
  forms::ScriptDriver driver;
  xl::Application app;
  xl::Worksheet* sheet = nullptr;
  vb::Variant definitions;
};

void MultiLevelListLevelThree(benchmark::State& state) {
  SourceMachine m;
  const xl::Range target = m.sheet->Range("C5");
  for (auto _ : state) benchmark::DoNotOptimize(qor::ApplyMultiLevelList(target, 3, 0, m.definitions));
  state.SetItemsProcessed(state.iterations() * kRows);
}

// The same: read the source's Value, keep the third value of every row whose first two match, in
// first-seen order, and join them.
void DirectValueScan(benchmark::State& state) {
  SourceMachine m;
  xl::Worksheet& source = m.app.ActiveWorkbook()->WorksheetNamed("来源");
  for (auto _ : state) {
    const vb::Variant values = source.Range(kSourceRange).Value();
    const vb::Array& a = values.AsArray();
    const std::string one = vb::CStr(m.sheet->Range("A5").Value()), two = vb::CStr(m.sheet->Range("B5").Value());
    std::unordered_set<std::string> seen;
    std::vector<std::string> order;
    auto is = [](const vb::Variant& v, const std::string& text) {
      return v.IsString() ? v.AsString() == text : vb::CStr(v) == text;
    };
    for (long r = 1; r <= a.Count(1); ++r) {
      if (!is(a(r, 1), one) || !is(a(r, 2), two)) continue;
      const vb::Variant& v = a(r, 3);
      std::string text = vb::CStr(v);
      if (!text.empty() && seen.insert((v.IsString() ? "s" : "n") + text).second) order.push_back(std::move(text));
    }
    std::string list;
    for (const std::string& t : order) list += (list.empty() ? "" : ",") + t;
    benchmark::DoNotOptimize(list);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

BENCHMARK(MultiLevelListLevelThree)->Unit(benchmark::kMillisecond);
BENCHMARK(DirectValueScan)->Unit(benchmark::kMillisecond);
