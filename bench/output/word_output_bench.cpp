// Word reports: 100 groups of 20 records from a template with ten letter placeholders and a record
// column of 25 rows, next to python-docx doing the same replacements and saves (goal: at least 5
// times faster). A document of 50 pages drawn to PDF, next to pango drawing the same paragraphs
// (goal: at most 2 times the time).
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "addin/records/output/word_fill.h"
#include "addin/records/output/word_reports.h"
#include "addin/records/store/sheet_kind.h"
#include "bench/output/report_machine.h"
#include "platform/word/word_application.h"

namespace {
namespace fs = std::filesystem;

constexpr long kGroups = 100, kRecords = 20;

// Key K of five items on one line each: 编号, 长度, 外观, 硬度, grouped by 分类.
constexpr const char* kSingleLineItems =
    "INSERT INTO 项目明细规则 VALUES (10001, '质检', 'K', '编号', '', '', '/', '/', '/', '/', '', '编号', '', 0, 0, '主键');"
    "INSERT INTO 项目明细规则 VALUES (10002, '质检', 'K', '长度', '', '10', '0.5', '0.2', '-0.2', '-0.5', '', '长度', '', 0, 0, '数字');"
    "INSERT INTO 项目明细规则 VALUES (10003, '质检', 'K', '外观', '', '合格', '//', '/', '/', '/', '', '外观', '', 0, 0, '文本');"
    "INSERT INTO 项目明细规则 VALUES (10004, '质检', 'K', '硬度', '', '50', '5', '3', '-3', '-5', '', '硬度', '', 0, 0, '数字');"
    "INSERT INTO 项目明细规则 VALUES (10005, '质检', 'K', '分类', '', '', '/', '/', '/', '/', '', '分类', '', 0, 0, '文本');";

const fs::path kScript = fs::path(__FILE__).parent_path() / "python_docx_reports.py";

bool Python(const std::string& arguments) {
  return std::system(("/usr/bin/python3 '" + kScript.string() + "' " + arguments).c_str()) == 0;
}

struct WordMachine : bench::ReportMachine {
  WordMachine() : bench::ReportMachine(kSingleLineItems) {
    ok = Python("template '" + Template().string() + "'");
    qor::SetWordGroupFill(&qor::FillWordGroup);
  }
  ~WordMachine() { qor::SetWordGroupFill(nullptr); }
  fs::path Template() const { return machine.Program() / "输出模板" / "报告.docx"; }
  bool ok = false;
};

vb::Variant Records() {
  vb::Array a(1, kGroups * kRecords, 1, 5);
  for (long i = 0; i < kGroups * kRecords; ++i) {
    const long g = i / kRecords, r = i % kRecords;
    a(i + 1, 1) = vb::Variant(std::to_string(g) + "-" + std::to_string(r));
    a(i + 1, 2) = vb::Variant(std::to_string(10 + (r % 7) * 0.1).substr(0, 4));
    a(i + 1, 3) = vb::Variant("合格");
    a(i + 1, 4) = vb::Variant(std::to_string(50 + r % 3));
    a(i + 1, 5) = vb::Variant("G" + std::to_string(g));
  }
  return vb::Variant(std::move(a));
}

void WordReports(benchmark::State& state) {
  WordMachine m;
  if (!m.ok) state.SkipWithError("python-docx is not available to make the template");
  const vb::Variant records = Records();
  for (auto _ : state) qor::WriteWordReports("报告.docx", records, qor::KeyDirectRecordSheet, "K", vb::Variant());
  // the last group's document holds its first record and its last record's value in the column
  const std::string last = word::ReadableText((m.out / ("G" + std::to_string(kGroups - 1) + ".docx")).string());
  if (last.find(std::to_string(kGroups - 1) + "-0") == std::string::npos || last.find("\t10.5") == std::string::npos)
    state.SkipWithError(("the documents were not filled: " + last).c_str());
  state.counters["groups"] = kGroups;
}
BENCHMARK(WordReports)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(false);

void PythonDocxReports(benchmark::State& state) {
  WordMachine m;
  const std::string arguments = "fill '" + m.Template().string() + "' '" + m.out.string() + "' " +
                                std::to_string(kGroups) + " " + std::to_string(kRecords);
  for (auto _ : state)
    if (!Python(arguments)) state.SkipWithError("python-docx is not available");
}
BENCHMARK(PythonDocxReports)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(false);

// The 50-page document, made once.
struct PagesDocument {
  PagesDocument() { ok = Python("pages '" + File().string() + "'"); }
  fs::path File() const { return machine.Root() / "pages.docx"; }
  qortest::TempMachine machine;
  bool ok = false;
};

void DocumentToPdf(benchmark::State& state) {
  PagesDocument pages;
  if (!pages.ok) state.SkipWithError("python-docx is not available to make the document");
  auto app = word::Application::Create();
  word::Document& doc = app->Open(pages.File().string());
  const fs::path pdf = pages.machine.Root() / "pages.pdf";
  for (auto _ : state) doc.ExportAsFixedFormat(pdf.string(), word::wdExportFormatPDF);
  app->Quit();
}
BENCHMARK(DocumentToPdf)->Unit(benchmark::kMillisecond)->Repetitions(5);

// pango alone: the same paragraphs in the same face and size at the same width, one layout reused,
// pages of 30 paragraphs on A4 with the document's margins.
void PangoSameParagraphs(benchmark::State& state) {
  qortest::TempMachine machine;
  const fs::path file = machine.Root() / "pango.pdf";
  for (auto _ : state) {
    cairo_surface_t* surface = cairo_pdf_surface_create(file.c_str(), 612, 792);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Noto Sans CJK SC");
    pango_font_description_set_absolute_size(font, 11 * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_width(layout, 468 * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    for (int page = 1; page <= 50; ++page) {
      double y = 72;
      for (int line = 1; line <= 30; ++line) {
        const std::string text = "第" + std::to_string(page) + "页第" + std::to_string(line) +
                                 "段：检验记录的文字，长度合格，外观良好，硬度在范围之内。";
        pango_layout_set_text(layout, text.c_str(), -1);
        int w = 0, h = 0;
        pango_layout_get_size(layout, &w, &h);
        cairo_move_to(cr, 72, y);
        pango_cairo_show_layout(cr, layout);
        y += static_cast<double>(h) / PANGO_SCALE + 2.2;
      }
      cairo_show_page(cr);
    }
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
}
BENCHMARK(PangoSameParagraphs)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace
