// The lookup fill of N lookup rows against N source rows (two keys, three returned columns) through
// its dialog, next to a plain std::unordered_map join of the same value arrays written back with one
// Range.Value, for N = 10,000 and 100,000.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>

#include "addin/frame/addin_state.h"
#include "addin/tools/frm_data_lookup_input.h"
#include "platform/forms/script_driver.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace {

// A workbook with 数据 (keys in A and B, values in C to E) and 检索 (the same keys, reversed).
struct LookupBook {
  explicit LookupBook(long rows) {
    qor::State().HostApplication = &app;
    xl::Workbook& book = app.Workbooks().Add();
    lookup = &book.WorksheetAt(1);
    lookup->SetName("检索");
    data = &book.AddWorksheet(nullptr, lookup);
    data->SetName("数据");
    vb::Array source(1, rows + 1, 1, 5), keys(1, rows + 1, 1, 2);
    const char* captions[5] = {"编号", "批次", "名称", "单价", "库存"};
    for (long c = 1; c <= 5; ++c) source(1, c) = captions[c - 1];
    keys(1, 1) = "编号";
    keys(1, 2) = "批次";
    for (long r = 2; r <= rows + 1; ++r) {
      source(r, 1) = "P" + std::to_string(r);
      source(r, 2) = static_cast<double>(r % 7);
      source(r, 3) = "名称" + std::to_string(r);
      source(r, 4) = static_cast<double>(r) / 4;
      source(r, 5) = static_cast<double>(r * 3);
      const long other = rows + 3 - r;
      keys(r, 1) = "P" + std::to_string(other);
      keys(r, 2) = static_cast<double>(other % 7);
    }
    data->Range("A1").Resize(rows + 1, 5).SetValue(vb::Variant(source));
    lookup->Range("A1").Resize(rows + 1, 2).SetValue(vb::Variant(keys));
    this->rows = rows;
  }
  ~LookupBook() { qor::State().HostApplication = nullptr; }
  std::string Ref(const std::string& sheet, const std::string& address) {
    return "'[" + app.ActiveWorkbook()->Name() + "]" + sheet + "'!" + address;
  }
  void ClearResults() { lookup->Range("C:E").ClearContents(); }

  forms::ScriptDriver driver;
  forms::ScopedUiDriver scope{driver};
  xl::Application app;
  xl::Worksheet* lookup = nullptr;
  xl::Worksheet* data = nullptr;
  long rows = 0;
};

void BM_LookupFill(benchmark::State& state) {
  LookupBook book(state.range(0));
  const std::string last = std::to_string(book.rows + 1);
  for (auto _ : state) {
    state.PauseTiming();
    book.ClearResults();
    qor::Frm_data_Lookup_input dialog;
    dialog.Load();
    dialog.Text1[0].Text = book.Ref("检索", "$A$2:$B$" + last);
    dialog.Text1[1].Text = book.Ref("数据", "$A$1:$E$" + last);
    for (const char* item : {"【A】编号", "【B】批次"}) dialog.List1[0].AddItem(item);
    for (const char* item : {"【A】编号", "【B】批次", "【C】名称", "【D】单价", "【E】库存"}) {
      dialog.List1[1].AddItem(item);
      dialog.List1[2].AddItem(item);
    }
    for (int i : {0, 1}) dialog.List1[0].SetSelected(i, true), dialog.List1[1].SetSelected(i, true);
    for (int i : {2, 3, 4}) dialog.List1[2].SetSelected(i, true);
    state.ResumeTiming();
    dialog.Command1.Value = true;
  }
  if (book.lookup->Cells(2, 3).Text() != "名称" + last) state.SkipWithError("the lookup gave a wrong result");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LookupFill)->Arg(10000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

// The same join done plainly: both sheets read once, a hash map of the two key texts, one write.
void BM_PlainJoin(benchmark::State& state) {
  LookupBook book(state.range(0));
  const long rows = book.rows;
  for (auto _ : state) {
    state.PauseTiming();
    book.ClearResults();
    state.ResumeTiming();
    const vb::Variant source = book.data->Range("A1").Resize(rows + 1, 5).Value();
    const vb::Variant keys = book.lookup->Range("A1").Resize(rows + 1, 2).Value();
    const vb::Array& s = source.AsArray();
    const vb::Array& k = keys.AsArray();
    std::unordered_map<std::string, long> byKey;
    byKey.reserve(rows);
    auto key = [](const vb::Array& a, long r) { return vb::CStr(a(r, 1)) + '\x1f' + vb::CStr(a(r, 2)); };
    for (long r = 1; r <= rows + 1; ++r) byKey[key(s, r)] = r;
    vb::Array out(1, rows, 1, 3);
    for (long r = 2; r <= rows + 1; ++r) {
      auto it = byKey.find(key(k, r));
      if (it == byKey.end()) continue;
      for (long c = 0; c < 3; ++c) out(r - 1, c + 1) = vb::CStr(s(it->second, c + 3));
    }
    book.lookup->Range("C2").Resize(rows, 3).SetValue(vb::Variant(out));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainJoin)->Arg(10000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
