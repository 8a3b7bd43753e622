// Printing a sheet of pictures, each beside its peers in the same run (compare the medians):
// - the workbook of 200 pictures, one every 20 rows of 4,000 (87 pages), opened, printed whole and
//   closed, as the batch print prints it;
// - the same workbook without its pictures, and one decode of each picture (GraphicsMagick, as the
//   drawing decodes them); goal: the print within twice their sum, its time growing with pages plus
//   pictures, never their product;
// - LibreOffice converting the same file to PDF (skipped where LibreOffice is not installed).
// Every time has the peak resident memory of the run beside it (peak_MB; LibreOffice's is its own
// process's, which this program does not see).
#include <Magick++.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/xl/model/application.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "platform/xl/model/worksheet.h"
#include "platform/xl/pages/fixed_format.h"
#include "tests/support/temp_machine.h"
#include "bench/peak_memory.h"

namespace {

namespace fs = std::filesystem;

constexpr long kRows = 4000;
constexpr long kPictureEvery = 20;

// The two workbooks: rows of values with a picture every 20 rows (a photo-sized PNG of 320 × 240
// pixels shown at 64 × 48 points), and the same rows without pictures.
struct PictureBooks {
  PictureBooks() {
    Magick::InitializeMagick(nullptr);
    picture = machine.Root() / "photo.png";
    Magick::Image image;
    image.size(Magick::Geometry(320, 240));
    image.read("plasma:fractal");  // not a flat colour: decoding it costs what a photo's does
    image.magick("PNG");
    image.write(picture.string());
    xl::Application maker;
    for (const bool pictures : {true, false}) {
      xl::Workbook& book = maker.Workbooks().Add();
      xl::Worksheet& sheet = *book.Worksheets().front();
      for (long r = 1; r <= kRows; ++r) {
        sheet.Cells(r, 1).SetValue(vb::Variant("项目 " + std::to_string(r)));
        sheet.Cells(r, 2).SetValue(vb::Variant(static_cast<double>(r) * 1.5));
        if (pictures && r % kPictureEvery == 1)
          xl::AddPicture(sheet, picture.string(), 0, -1, 150, xl::RowTopPoints(sheet, r), 64, 48);
      }
      const fs::path file = machine.Root() / (pictures ? "pictures.xlsx" : "plain.xlsx");
      book.SaveAs(file);
      book.Close(false);
      (pictures ? withPictures : without) = file;
    }
  }
  qortest::TempMachine machine{true};
  fs::path picture, withPictures, without;
};

PictureBooks& Books() {
  static PictureBooks books;
  return books;
}

void PrintWorkbook(benchmark::State& state, const fs::path& file) {
  bench::ResetPeak();
  for (auto _ : state) {
    xl::Application host;
    xl::Workbook& book = host.Workbooks().Open(file);
    xl::PrintOut(book);
    book.Close(false);
  }
  state.counters["peak_MB"] = bench::PeakMegabytes();
}

void PrintSheetOf200Pictures(benchmark::State& state) { PrintWorkbook(state, Books().withPictures); }
void PrintSameSheetWithoutPictures(benchmark::State& state) { PrintWorkbook(state, Books().without); }

void DecodeEachPictureOnce(benchmark::State& state) {
  const fs::path picture = Books().picture;
  bench::ResetPeak();
  for (auto _ : state)
    for (long i = 0; i < kRows / kPictureEvery; ++i) {
      Magick::Image image;
      image.read(picture.string());
      benchmark::DoNotOptimize(image.columns());
    }
  state.counters["peak_MB"] = bench::PeakMegabytes();
}

void LibreOfficeToPdf(benchmark::State& state) {
  if (std::system("command -v soffice >/dev/null 2>&1") != 0) return state.SkipWithError("LibreOffice is not installed");
  const PictureBooks& books = Books();
  const fs::path out = books.machine.Root() / "lo", profile = books.machine.Root() / "lo-profile";
  const std::string command = "soffice -env:UserInstallation=file://" + profile.string() +
                              " --headless --convert-to pdf --outdir '" + out.string() + "' '" +
                              books.withPictures.string() + "' >/dev/null 2>&1";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) return state.SkipWithError("LibreOffice could not convert the file");
}

}  // namespace

BENCHMARK(PrintSheetOf200Pictures)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(PrintSameSheetWithoutPictures)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(DecodeEachPictureOnce)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(LibreOfficeToPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();
