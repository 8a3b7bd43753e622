#include "addin/records/output/output_commands.h"

#include <exception>
#include <string>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/records/output/frm_data_out.h"
#include "addin/records/output/output_dispatch.h"
#include "addin/records/output/output_run.h"
#include "addin/records/output/output_settings.h"
#include "common/data_files_reach.h"
#include "common/data_paths.h"
#include "common/resume_next.h"
#include "common/db_access.h"
#include "common/timed_msgbox.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

constexpr const char* kReminder = "提醒";
constexpr long kNoticeMs = 2500;
constexpr const char* kOutsideData = "选择区域不在数据区";

xl::Worksheet* ActiveWorksheet() {
  xl::Application* host = State().HostApplication;
  xl::Workbook* book = host ? host->ActiveWorkbook() : nullptr;
  return book ? dynamic_cast<xl::Worksheet*>(book->ActiveSheet()) : nullptr;
}

void Remind(const std::string& text) { TimedMsgBox(text, kReminder, 0, kNoticeMs); }

std::string RowOutsideData(long row) { return "第" + std::to_string(row) + "行" + kOutsideData; }

// A block of cells as a table (row, column) from 1, a single cell included.
vb::Variant BlockValues(xl::Worksheet& sheet, long firstRow, long lastRow, long columns) {
  const vb::Variant values = sheet.Range(sheet.Cells(firstRow, 1), sheet.Cells(lastRow, columns)).Value();
  if (values.IsArray()) return values;
  vb::Array one(1, 1, 1, 1);
  one(1, 1) = values;
  return vb::Variant(std::move(one));
}

long RegionRows(const vb::Variant& region) { return region.AsArray().UBound(1); }
long RegionColumns(const vb::Variant& region) { return region.AsArray().UBound(2); }

// OutputRows of region rows in the given order, every one of the region's full width.
vb::Variant RowsOfRegion(const vb::Variant& region, const std::vector<long>& rows) {
  const vb::Array& source = region.AsArray();
  const long width = RegionColumns(region);
  vb::Array table(1, static_cast<long>(rows.size()), 1, width);
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (long c = 1; c <= width; ++c) table(static_cast<long>(i) + 1, c) = source(rows[i], c);
  return vb::Variant(std::move(table));
}

// Shows the output settings dialog modally, lets pending messages run once when it has gone, and
// returns the first data row: the stored title-row choice plus 2.
long ConfirmSettingsAndFirstDataRow() {
  ShowOutputSettingsDialog();
  LetPendingMessagesRun();
  return RoundedSettingNumber(ReadOutputSetting("outputtitle", "1")) + 2;
}

struct SelectedArea {
  long first, last;
};

// The areas of the selection in the order of its address text; only their rows matter.
std::vector<SelectedArea> SelectedAreas(xl::Worksheet& sheet) {
  std::vector<SelectedArea> areas;
  xl::Application* host = State().HostApplication;
  const xl::Range selection = host->Selection();
  if (selection.IsNothing()) return areas;
  for (const std::string& text : vb::Split(selection.Address(), ",")) {
    const xl::Range area = sheet.Range(text);
    areas.push_back({area.Row(), area.Row() + area.Rows().Count() - 1});
  }
  return areas;
}

// The record data region of the active sheet, once the data files were reached: a folder or file
// that cannot be reached is named before anything is read or asked, never taken for a sheet that
// is no record sheet.
vb::Variant ReachedRecordDataRegion() {
  if (!DataFilesReachable()) return {};
  return GetRecordDataRegion();
}

}  // namespace

vb::Variant GetRecordDataRegion() {
  const std::string systemDatabase = GetSystemDatabasePath();
  if (systemDatabase.empty()) return {};
  xl::Worksheet* sheet = ActiveWorksheet();
  if (sheet == nullptr) return {};
  const std::string name = sheet->Name();
  const SheetKind kind = GetSheetKind(systemDatabase, name);
  if (const char* refusal = SheetKindRefusal(kind)) {
    TimedMsgBox(refusal, "提示", 0, kNoticeMs);
    return {};
  }
  if (kind == GroupNotShown || kind == KeyNotShown) {
    TimedMsgBox(SheetKindRefusal(NotRecordSheet), "提示", 0, kNoticeMs);
    return {};
  }
  const RecordSheetNames names = DeriveRecordSheetNames(systemDatabase, name, kind);
  const vb::Variant items = QueryTableRows(systemDatabase, "", "项目明细规则", names.key);
  if (!items.IsArray()) return {};
  const long width = items.AsArray().UBound(2) + 1;

  // The used range's real last row, so that a used range starting below row 1 loses no rows.
  const xl::Range used = sheet->UsedRange();
  const long usedRows = used.IsNothing() ? 0 : used.Rows().Count();
  if (usedRows <= 1) {
    Remind("当前区域没有数据");
    return {};
  }
  return BlockValues(*sheet, 1, used.Row() + usedRows - 1, width);
}

void OutputAllRows() {
  const vb::Variant region = ReachedRecordDataRegion();
  if (!region.IsArray()) return;
  ResumeNext([&] {
    const long lastRow = RegionRows(region), width = RegionColumns(region);
    const long firstDataRow = ConfirmSettingsAndFirstDataRow();
    if (lastRow < firstDataRow) {
      Remind("选择区域没有数据");
      return;
    }
    // Read again now: the sheet may have changed while the dialog was open.
    xl::Worksheet* sheet = ActiveWorksheet();
    if (sheet == nullptr) return;
    const vb::Variant rows = BlockValues(*sheet, firstDataRow, lastRow, width);
    StartRecordOutput(rows);
  });
}

void OutputSelectedRows() {
  ResumeNext([] {
    const vb::Variant region = ReachedRecordDataRegion();
    if (!region.IsArray()) return;
    const long lastRow = RegionRows(region);
    xl::Worksheet* sheet = ActiveWorksheet();
    if (sheet == nullptr) return;
    const std::vector<SelectedArea> areas = SelectedAreas(*sheet);
    if (areas.empty()) return;
    for (const SelectedArea& area : areas)
      if (area.first > lastRow || area.last > lastRow) {
        Remind(kOutsideData);
        return;
      }
    const long firstDataRow = ConfirmSettingsAndFirstDataRow();
    if (areas.back().last < firstDataRow) {
      Remind(kOutsideData);
      return;
    }
    std::vector<long> rows;
    for (const SelectedArea& area : areas) {
      if (area.first < firstDataRow) {
        Remind(RowOutsideData(area.first));
        return;
      }
      for (long r = area.first; r <= area.last; ++r) rows.push_back(r);
    }
    StartRecordOutput(RowsOfRegion(region, rows));
  });
}

void OutputCurrentRow() {
  const vb::Variant region = ReachedRecordDataRegion();
  if (!region.IsArray()) return;
  ResumeNext([&] {
    xl::Application* host = State().HostApplication;
    const xl::Range selection = host->Selection();
    if (selection.IsNothing()) return;
    const long row = selection.Row();
    if (row > RegionRows(region) || row == 1) {
      Remind(kOutsideData);
      return;
    }
    const long firstDataRow = ConfirmSettingsAndFirstDataRow();
    if (row < firstDataRow) {
      Remind(RowOutsideData(row));
      return;
    }
    StartRecordOutput(RowsOfRegion(region, {row}));
  });
}

}  // namespace qor
