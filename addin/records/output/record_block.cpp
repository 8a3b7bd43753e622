/*
 * Writes a group's records as one block and finishes the group's workbook. FillRecordBlock gets
 * its complaints from RegionBoxes before it touches the sheet, writes the values in one
 * assignment, then colours and corrects cell by cell through ApplyFormattedValue, with the
 * GroupFill as shared state. FinishGroupWorkbook saves first, since printing, the PDF export and
 * the removal of the workbook file all depend on a successful save.
 */
#include "addin/records/output/record_block.h"

#include <exception>
#include <filesystem>

#include "addin/frame/addin_state.h"
#include "addin/records/output/report_files.h"
#include "addin/records/output/run_refusal.h"
#include "addin/records/store/item_detail_table.h"
#include "common/db_access.h"
#include "common/file_helpers.h"
#include "common/notice.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "platform/system/files.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/paste_values.h"
#include "platform/xl/model/range.h"
#include "platform/xl/pages/fixed_format.h"

namespace qor {
namespace {

constexpr const char* kPdfFailed = "生成PDF出错，本机无此功能";

// The item number of an item row: the last four characters of its 序号.
int ItemOrdinal(const vb::Variant& rows, long row) {
  // A serial ending in "0012" gives 12. An empty or null serial gives 0, which FillRecordBlock
  // takes as a row without an item to format.
  const vb::Variant serial = FieldAt(rows, 0, row);
  return serial.IsEmpty() || serial.IsNull() ? 0 : static_cast<int>(vb::Val(vb::Right(vb::CStr(serial), 4)));
}

}  // namespace

std::vector<std::string> RegionBoxes(const RuleArea& area, long items, long records) {
  const std::string head = "录入区域：从" + std::to_string(area.firstRow) + "行到" + std::to_string(area.lastRow) + "行，共" +
                           std::to_string(area.Rows()) + "行，从" + std::to_string(area.firstColumn) + "到" +
                           std::to_string(area.lastColumn) + "列，共" + std::to_string(area.Columns()) + "列";
  const std::string rows = "实际录入：" + std::to_string(items) + "行";
  const std::string columns = "实际录入：" + std::to_string(records) + "列";
  const std::string tail = "超过范围，请重新设置模板或录入区域";
  const bool fewRows = area.Rows() < items, fewColumns = area.Columns() < records;
  std::vector<std::string> boxes;
  // An area short in both directions yields three boxes, the combined one first. With 3 rows by 2
  // columns for 5 items and 4 records, all three conditions hold.
  if (fewRows && fewColumns) boxes.push_back(head + "\r" + rows + "\r" + columns + "\r" + tail);
  if (fewRows) boxes.push_back(head + "\r" + rows + "\r" + tail);
  if (fewColumns) boxes.push_back(head + "\r" + columns + "\r" + tail);
  return boxes;
}

bool FillRecordBlock(GroupFill& fill, xl::Worksheet& sheet, const RuleArea& named) {
  const vb::Variant items = fill.run.ItemRows(fill.key + "|多列");
  const long itemCount = RowCount(items);
  if (itemCount == 0) return true;  // nothing to lay out
  // Set before the region check and before the return for no records, so the fill carries it in
  // those cases too.
  fill.firstMultiLineItem = ItemOrdinal(items, 0);
  const long records = fill.groupRows.IsArray() ? fill.groupRows.AsArray().UBound(1) + 1 : 0;

  const std::vector<std::string> boxes = RegionBoxes(named, itemCount, records);
  if (!boxes.empty()) {
    // Screen updating and the notice window are settled before the first box, so the person
    // answers over a redrawn sheet without the notice.
    if (xl::Application* host = State().HostApplication) host->SetScreenUpdating(true);
    if (NoticeWindow().Loaded()) NoticeWindow().Unload();
    for (const std::string& box : boxes) forms::MsgBox(box, forms::vbOKOnly, kOutputTitle);
    return false;
  }
  if (records == 0) return true;
  // The named area is cut down to the cells really used, so the end text lands right under the
  // data: first row 5 with 3 items ends at row 7, and the text goes to row 8.
  RuleArea area = named;
  area.lastRow = area.firstRow + itemCount - 1;
  area.lastColumn = area.firstColumn + records - 1;

  // Each row shows its own item: the item number of the row's multi-row item.
  std::vector<int> ordinals;
  for (long r = 0; r < itemCount; ++r) ordinals.push_back(ItemOrdinal(items, r));
  // The block counts from 1 while records and ordinals count from 0, hence the added ones. Records
  // run along the second dimension, the sheet's columns.
  vb::Array block(1, itemCount, 1, records);
  for (long c = 0; c < records; ++c)
    for (long r = 0; r < itemCount; ++r) block(r + 1, c + 1) = RecordCellValue(fill, c, ordinals[r]);
  // Each value of its own kind: a stored text stays the text it is.
  xl::PutValues(sheet.Range(sheet.Cells(area.firstRow, area.firstColumn), sheet.Cells(area.lastRow, area.lastColumn)),
                vb::Variant(std::move(block)));

  WriteEndTextBelow(fill, sheet, area.lastRow + 1, area.firstColumn);

  // Runs after the block write, because a correction replaces the value that write put into the
  // cell.
  for (long column = area.firstColumn; column <= area.lastColumn; ++column)
    for (long r = 0; r < itemCount; ++r)
      if (ordinals[r] > 0)
        ApplyFormattedValue(fill, sheet, area.firstRow + r, column, column - area.firstColumn, ordinals[r]);
  return true;
}

void FinishGroupWorkbook(OutputRun& run, xl::Workbook& book, const std::string& groupValue,
                         const std::string& groupFile, bool lastGroup) {
  try {
    book.Save();
    NoteReportWritten(groupFile);
  } catch (const std::exception& e) {
    // Closing may fail as well; that is swallowed so that the group is still reported with the
    // message of the save error.
    try {
      book.Close(false);
    } catch (const std::exception&) {
    }
    DropGroupFile(run, groupValue, groupFile, "未能保存", e.what());
    return;
  }
  if (run.mergeOutput == 0 && run.printOutput == 1) {
    try {
      xl::PrintOut(book);
    } catch (const std::exception&) {
    }
  }
  if (run.mergeOutput == 0 && run.pdfOutput == 1) {
    const std::string pdf = run.outputFolder + groupValue + ".pdf";
    bool failed = false;
    try {
      auto* sheet = dynamic_cast<xl::Worksheet*>(book.ActiveSheet());
      // Thrown only to reach the handler below, so an active sheet that is no worksheet counts as
      // a failed export.
      if (sheet == nullptr) throw std::runtime_error("no worksheet");
      xl::ExportAsFixedFormat(*sheet, xl::xlTypePDF, pdf);
      NoteReportWritten(pdf);
    } catch (const std::exception&) {
      failed = true;
    }
    try {
      book.Close();
    } catch (const std::exception&) {
      // A failed close counts as a PDF failure too, which keeps the workbook file on disk.
      failed = true;
    }
    LetPendingMessagesRun();
    if (!failed && FileExists(pdf)) {
      std::error_code ec;
      // With the PDF in place the saved workbook file is no longer kept. The error code form does
      // not throw, so a file that cannot be removed simply stays.
      std::filesystem::remove(groupFile, ec);
    } else {
      NoticeWindow().Label1.Caption = kPdfFailed;
      if (lastGroup) PauseRun(1000);
    }
    return;
  }
  try {
    book.Close();
  } catch (const std::exception&) {
  }
}

}  // namespace qor
