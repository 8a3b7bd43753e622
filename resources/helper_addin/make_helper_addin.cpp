// Writes the companion add-in workbook the add-in installs into the host's add-in library:
//   PROGRAM/Zedud.xlam   an add-in workbook whose sheet "Sheet1" holds one chart object, the
//                        template of the chart the range-to-picture export pastes a range into
//
//   make_helper_addin PROGRAM_FOLDER
#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* kWorkbookType = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
constexpr const char* kAddinType = "application/vnd.ms-excel.addin.macroEnabled.main+xml";
// Every build writes the same bytes: the parts carry one fixed time (2026-01-01 00:00 UTC).
constexpr time_t kWrittenAt = 1767225600;

// A workbook whose Sheet1 holds a plain column chart of two hidden cells: white area, no title,
// legend, axes or lines, so that a picture pasted into it is all it shows.
bool WriteWorkbook(const fs::path& file) {
  lxw_workbook* book = workbook_new(file.c_str());
  if (book == nullptr) return false;
  lxw_doc_properties properties{};
  properties.created = kWrittenAt;
  workbook_set_properties(book, &properties);
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Sheet1");
  worksheet_write_number(sheet, 0, 0, 0, nullptr);
  worksheet_write_number(sheet, 1, 0, 0, nullptr);
  lxw_chart* chart = workbook_add_chart(book, LXW_CHART_COLUMN);
  chart_add_series(chart, nullptr, "=Sheet1!$A$1:$A$2");
  chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
  chart_axis_off(chart->x_axis);
  chart_axis_off(chart->y_axis);
  chart_axis_major_gridlines_set_visible(chart->y_axis, LXW_FALSE);
  lxw_chart_line none{};
  none.none = LXW_TRUE;
  chart_chartarea_set_line(chart, &none);
  lxw_chart_options at{};
  at.x_offset = 0;
  at.y_offset = 0;
  worksheet_insert_chart_opt(sheet, 2, 1, chart, &at);
  return workbook_close(book) == LXW_NO_ERROR;
}

// The package names its main part an add-in workbook, as an .xlam must.
bool MarkAsAddin(const fs::path& file) {
  int error = 0;
  zip_t* zip = zip_open(file.c_str(), 0, &error);
  if (zip == nullptr) return false;
  std::string types;
  zip_stat_t st;
  zip_file_t* entry = nullptr;
  if (zip_stat(zip, "[Content_Types].xml", 0, &st) == 0 && (entry = zip_fopen(zip, "[Content_Types].xml", 0))) {
    types.resize(st.size);
    types.resize(static_cast<std::size_t>(std::max<zip_int64_t>(0, zip_fread(entry, types.data(), st.size))));
    zip_fclose(entry);
  }
  const std::size_t at = types.find(kWorkbookType);
  if (at == std::string::npos) {
    zip_discard(zip);
    return false;
  }
  types.replace(at, std::string(kWorkbookType).size(), kAddinType);
  // libzip reads the buffer when the archive closes: it must live until then.
  zip_source_t* source = zip_source_buffer(zip, types.data(), types.size(), 0);
  const zip_int64_t index = source ? zip_file_add(zip, "[Content_Types].xml", source, ZIP_FL_OVERWRITE) : -1;
  if (index < 0) {
    if (source != nullptr) zip_source_free(source);
    zip_discard(zip);
    return false;
  }
  zip_file_set_mtime(zip, static_cast<zip_uint64_t>(index), kWrittenAt, 0);
  return zip_close(zip) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_helper_addin PROGRAM_FOLDER\n");
    return 2;
  }
  const fs::path folder = argv[1];
  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::path file = folder / "Zedud.xlam";
  // libxlsxwriter names the file by its extension's rules; it is written under a working name first.
  const fs::path working = folder / "Zedud.xlam.xlsx";
  if (!WriteWorkbook(working) || !MarkAsAddin(working)) {
    std::fprintf(stderr, "make_helper_addin: cannot write %s\n", file.c_str());
    return 1;
  }
  fs::rename(working, file, ec);
  if (ec) {
    std::fprintf(stderr, "make_helper_addin: %s\n", ec.message().c_str());
    return 1;
  }
  return 0;
}
