// The pinyin initials fill of a column of 100,000 Chinese names, next to calling PY on the same
// values in a plain loop and writing the results with one Range.Value. The fill should cost at
// most twice that.
#include <benchmark/benchmark.h>

#include <string>

#include "addin/frame/addin_state.h"
#include "addin/input/frm_input_singlemany_set.h"
#include "common/runtime_state.h"
#include "platform/forms/script_driver.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/temp_machine.h"

namespace {

constexpr long kNames = 100000;

// A workbook whose column A holds kNames names of two or three characters.
struct NamesMachine {
  NamesMachine() {
    qor::RuntimeState() = qor::RuntimeFields{};
    forms::SetUiDriver(&driver);
    sheet = &app.Workbooks().Add().WorksheetAt(1);
    const char* family[] = {"王", "李", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴", "徐", "孙", "胡", "朱", "高", "林"};
    const char* given[] = {"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋", "勇", "艳", "杰", "娟", "涛", "明"};
    vb::Array names(1, kNames, 1, 1);
    for (long r = 1; r <= kNames; ++r)
      names(r, 1) = vb::Variant(std::string(family[r % 16]) + given[(r / 16) % 16] + (r % 3 ? given[(r / 7) % 16] : ""));
    sheet->Range("A1:A100000").SetValue(vb::Variant(std::move(names)));
    qor::State().HostApplication = &app;
  }
  ~NamesMachine() {
    qor::State().HostApplication = nullptr;
    forms::SetUiDriver(nullptr);
  }
  qortest::TempMachine machine{true};
  forms::ScriptDriver driver;
  xl::Application app;
  xl::Worksheet* sheet = nullptr;
};

void PinyinFill(benchmark::State& state) {
  NamesMachine m;
  auto& dialog = forms::DefaultInstance<qor::frm_input_singlemany_set>();
  dialog.Load();
  dialog.Text1[0].Text = "Sheet1!$A$1:$A$100000";
  dialog.Text1[1].Text = "Sheet1!$B$1";
  for (auto _ : state) dialog.Command1.Value = true;
  dialog.Unload();
  state.SetItemsProcessed(state.iterations() * kNames);
}

void PyLoopOneWrite(benchmark::State& state) {
  NamesMachine m;
  const auto& dialog = forms::DefaultInstance<qor::frm_input_singlemany_set>();
  for (auto _ : state) {
    const vb::Variant values = m.sheet->Range("A1:A100000").Value();
    const vb::Array& a = values.AsArray();
    vb::Array initials(1, kNames, 1, 1);
    for (long r = 1; r <= kNames; ++r) initials(r, 1) = vb::Variant(dialog.PY(vb::CStr(a(r, 1))));
    m.sheet->Range("B1:B100000").SetValue(vb::Variant(std::move(initials)));
  }
  state.SetItemsProcessed(state.iterations() * kNames);
}

}  // namespace

BENCHMARK(PinyinFill)->Unit(benchmark::kMillisecond);
BENCHMARK(PyLoopOneWrite)->Unit(benchmark::kMillisecond);
