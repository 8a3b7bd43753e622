// Same/different cells in cell mode on areas A and B of n cells each, half of A found in B, next to a
// plain hash-set pass over the same values making as many Interior.Color writes: the tool should
// stay within a small factor of the plain pass and grow linearly with n.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_set>

#include "addin/frame/addin_state.h"
#include "addin/tools/frm_cell_same.h"
#include "platform/forms/script_driver.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range_format.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace {

// The dialog's run without its stored options.
struct SameCells : qor::Frm_cell_same {
  using Frm_cell_same::Run;
};

struct Areas {
  explicit Areas(long n) {
    qor::State().HostApplication = &app;
    sheet = &app.Workbooks().Add().WorksheetAt(1);
    for (long r = 1; r <= n; ++r) {
      sheet->Store().SetValue(r, 1, "v" + std::to_string(r));
      sheet->Store().SetValue(r, 3, "v" + std::to_string(r + n / 2));
    }
  }
  ~Areas() { qor::State().HostApplication = nullptr; }
  forms::ScriptDriver driver;
  forms::ScopedUiDriver scope{driver};
  xl::Application app;
  xl::Worksheet* sheet = nullptr;
};

void BM_SameCellsByCell(benchmark::State& state) {
  const long n = state.range(0);
  Areas areas(n);
  SameCells dialog;
  areas.sheet->Range("A1").Select();
  dialog.Load();
  dialog.Text1[0].Text = "Sheet1!$A$1:$A$" + std::to_string(n);
  dialog.Text1[1].Text = "Sheet1!$C$1:$C$" + std::to_string(n);
  dialog.Combo1.ListIndex = 1;
  dialog.Check5[1].Value = forms::vbUnchecked;
  for (auto _ : state) dialog.Run();
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_PlainHashSetPass(benchmark::State& state) {
  const long n = state.range(0);
  Areas areas(n);
  for (auto _ : state) {
    std::unordered_set<std::string> b;
    for (long r = 1; r <= n; ++r) b.insert(vb::CStr(areas.sheet->Store().Value(r, 3)));
    for (long r = 1; r <= n; ++r)
      if (b.count(vb::CStr(areas.sheet->Store().Value(r, 1))) != 0)
        areas.sheet->Cells(r, 1).Interior().SetColor(8453888);
  }
  state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

BENCHMARK(BM_SameCellsByCell)->Arg(20000)->Arg(200000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainHashSetPass)->Arg(20000)->Arg(200000)->Iterations(3)->Unit(benchmark::kMillisecond);
