// The comment manager's 指定单元格 (every comment of the sheet takes the model comment's box and keeps
// its text) on a sheet of 1,000 and of 10,000 comments, against the floor: the same boxes given to
// the same comments straight through the sheet's comment table. Reported per run: the time and the
// peak resident memory of this process (reset before each run), and the ratio to the floor.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "addin/frame/addin_state.h"
#include "addin/pictures/frm_comment_set.h"
#include "bench/peak_memory.h"
#include "platform/forms/script_driver.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace {

// A sheet of count comments down column A, and the model comment in C1 with a box of its own.
xl::Worksheet& CommentSheet(xl::Application& host, long count) {
  xl::Worksheet& sheet = host.Workbooks().Add().WorksheetAt(1);
  for (long r = 1; r <= count; ++r) sheet.Cells(r, 1).AddComment("批注 " + std::to_string(r));
  sheet.Range("C1").AddComment("model");
  sheet.CommentAt(1, 3)->width = 222;
  sheet.CommentAt(1, 3)->height = 111;
  return sheet;
}

bool AllFormatted(const xl::Worksheet& sheet) {
  for (const auto& [cell, data] : sheet.CommentMap())
    if (data.width != 222 || data.height != 111 || (cell.second == 1 && data.text != "批注 " + std::to_string(cell.first)))
      return false;
  return true;
}

void ModelFormat(benchmark::State& state) {
  const long count = state.range(0);
  double seconds = 0, peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    forms::ScriptDriver driver;
    forms::ScopedUiDriver scope(driver);
    xl::Application host;
    qor::State().HostApplication = &host;
    host.SetInputBoxHook([&](const xl::InputBoxRequest& r) {
      return driver.InputBox(forms::InputBoxRequest{r.prompt, r.title, r.defaultText});
    });
    xl::Worksheet& sheet = CommentSheet(host, count);
    qor::Frm_Comment_set manager;
    manager.Load();
    driver.QueueInput("C1");
    bench::ResetPeak();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    manager.Command4.Value = true;
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    peak = bench::PeakMegabytes();
    if (!AllFormatted(sheet)) state.SkipWithError("a comment was not formatted");
    manager.Unload();
    qor::State().HostApplication = nullptr;
    state.ResumeTiming();
  }
  state.counters["seconds"] = seconds;
  state.counters["peak_MB"] = peak;
}

// The least the run does: each comment's box set to the model's, its text kept.
void ModelFormatFloor(benchmark::State& state) {
  const long count = state.range(0);
  double seconds = 0, peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    xl::Application host;
    xl::Worksheet& sheet = CommentSheet(host, count);
    bench::ResetPeak();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const xl::CommentData model = *sheet.CommentAt(1, 3);
    for (long r = 1; r <= count; ++r) {
      xl::CommentData data = model;
      data.text = sheet.CommentAt(r, 1)->text;
      sheet.SetComment(r, 1, data);
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    peak = bench::PeakMegabytes();
    if (!AllFormatted(sheet)) state.SkipWithError("a comment was not formatted");
    state.ResumeTiming();
  }
  state.counters["seconds"] = seconds;
  state.counters["peak_MB"] = peak;
}

}  // namespace

BENCHMARK(ModelFormat)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(ModelFormatFloor)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
