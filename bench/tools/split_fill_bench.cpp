// The split-cell fill of N texts of three blank-separated words through its dialog (one write a
// row, as the host is asked), next to writing the same pieces with one Range.Value, for N = 100,000.
#include <benchmark/benchmark.h>

#include <string>

#include "addin/frame/addin_state.h"
#include "addin/tools/frm_cell_splittofill.h"
#include "platform/forms/script_driver.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace {

struct SplitBook {
  explicit SplitBook(long rows) : rows(rows) {
    qor::State().HostApplication = &app;
    app.SetInputBoxHook([this](const xl::InputBoxRequest& r) {
      return driver.InputBox(forms::InputBoxRequest{r.prompt, r.title, r.defaultText});
    });
    sheet = &app.Workbooks().Add().WorksheetAt(1);
    vb::Array texts(1, rows, 1, 1);
    for (long r = 1; r <= rows; ++r) texts(r, 1) = "甲" + std::to_string(r) + " 乙 丙" + std::to_string(r % 13);
    sheet->Range("A1").Resize(rows, 1).SetValue(vb::Variant(texts));
  }
  ~SplitBook() { qor::State().HostApplication = nullptr; }

  forms::ScriptDriver driver;
  forms::ScopedUiDriver scope{driver};
  xl::Application app;
  xl::Worksheet* sheet = nullptr;
  long rows;
};

void BM_SplitFill(benchmark::State& state) {
  SplitBook book(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    book.sheet->Range("C:E").ClearContents();
    qor::Frm_cell_splittofill dialog;
    dialog.Load();
    dialog.Text1.Text = "Sheet1!$A$1:$A$" + std::to_string(book.rows);
    book.driver.QueueInput("C1");
    state.ResumeTiming();
    dialog.Command1.Value = true;
  }
  if (book.sheet->Cells(book.rows, 4).Text() != "乙") state.SkipWithError("the split gave a wrong result");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SplitFill)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

// The same pieces, made beforehand, written at once.
void BM_OneWrite(benchmark::State& state) {
  SplitBook book(state.range(0));
  const long rows = book.rows;
  vb::Array pieces(1, rows, 1, 3);
  for (long r = 1; r <= rows; ++r) {
    pieces(r, 1) = "甲" + std::to_string(r);
    pieces(r, 2) = std::string("乙");
    pieces(r, 3) = "丙" + std::to_string(r % 13);
  }
  for (auto _ : state) {
    state.PauseTiming();
    book.sheet->Range("C:E").ClearContents();
    state.ResumeTiming();
    book.sheet->Range("C1").Resize(rows, 3).SetValue(vb::Variant(pieces));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OneWrite)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
