// The picture printer that lays the picture on a temporary sheet of the list's workbook and prints
// the sheet's first page area.
#include <algorithm>
#include <memory>
#include <string>

#include "addin/frame/addin_state.h"
#include "addin/frame/column_letters.h"
#include "addin/pictures/image_file_size.h"
#include "addin/print/batch_printers.h"
#include "addin/print/paper_settings_copy.h"
#include "addin/print/print_host.h"
#include "common/notice.h"
#include "common/resume_next.h"
#include "platform/forms/do_events.h"
#include "platform/system/clock.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/page_setup.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "platform/xl/pages/fixed_format.h"
#include "platform/xl/pages/pagination.h"

namespace qor {

namespace {

constexpr long kProbeLimit = 100;

// The list sheet's page layout on the temporary sheet, property by property; the gridlines are
// not printed. The print area, titles and breaks stay the temporary sheet's own.
void CopyPageLayout(const xl::PageSetup& from, xl::PageSetup& to) {
  ResumeNext([&] { to.OddPage() = from.OddPage(); });
  ResumeNext([&] { to.SetLeftMargin(from.LeftMargin()); });
  ResumeNext([&] { to.SetRightMargin(from.RightMargin()); });
  ResumeNext([&] { to.SetTopMargin(from.TopMargin()); });
  ResumeNext([&] { to.SetBottomMargin(from.BottomMargin()); });
  ResumeNext([&] { to.SetHeaderMargin(from.HeaderMargin()); });
  ResumeNext([&] { to.SetFooterMargin(from.FooterMargin()); });
  ResumeNext([&] { to.SetPrintHeadings(from.PrintHeadings()); });
  ResumeNext([&] { to.SetPrintGridlines(false); });
  ResumeNext([&] { to.SetPrintComments(from.PrintComments()); });
  ResumeNext([&] { to.SetPrintQuality(from.PrintQuality()); });
  ResumeNext([&] { to.SetCenterHorizontally(from.CenterHorizontally()); });
  ResumeNext([&] { to.SetCenterVertically(from.CenterVertically()); });
  ResumeNext([&] { to.SetOrientation(from.Orientation()); });
  CopyPaperSettings(from, to);
  ResumeNext([&] { to.SetDifferentFirstPageHeaderFooter(from.DifferentFirstPageHeaderFooter()); });
  ResumeNext([&] { to.SetOddAndEvenPagesHeaderFooter(from.OddAndEvenPagesHeaderFooter()); });
  ResumeNext([&] { to.SetScaleWithDocHeaderFooter(from.ScaleWithDocHeaderFooter()); });
  ResumeNext([&] { to.SetAlignMarginsHeaderFooter(from.AlignMarginsHeaderFooter()); });
  ResumeNext([&] { to.EvenPage() = from.EvenPage(); });
  ResumeNext([&] { to.FirstPage() = from.FirstPage(); });
}

// The row and column at which the sheet's first page ends: numbers written down column A and along
// row 1 until the first break comes (101 when none comes within 100).
std::pair<long, long> FirstPageEnd(xl::Worksheet& sheet) {
  long row = 1;
  for (; row <= kProbeLimit; ++row) {
    sheet.Cells(row, 1).SetValue(static_cast<double>(row));
    if (!xl::HPageBreaks(sheet).empty()) break;
  }
  long column = 1;
  for (; column <= kProbeLimit; ++column) {
    sheet.Cells(1, column).SetValue(static_cast<double>(column));
    if (!xl::VPageBreaks(sheet).empty()) break;
  }
  return {row, column};
}

std::string AreaAddress(long lastColumn, long lastRow) {
  std::int32_t column = static_cast<std::int32_t>(lastColumn);
  return "A1:" + GetColumnLetters(column) + std::to_string(lastRow);
}

}  // namespace

void PlacePictureInCell(const xl::Range& cell, const std::string& path, const BatchPrintFlags& flags) {
  double areaWidth = 0, areaHeight = 0;
  if (cell.MergeCells()) {
    const xl::Range area = cell.MergeArea();
    areaWidth = area.Width();
    areaHeight = area.Height();
  }
  xl::Worksheet& sheet = cell.Parent();
  xl::Picture* picture = nullptr;
  if (flags.At(9) == '1') {
    picture = &xl::AddPicture(sheet, path, xl::msoFalse, xl::msoTrue, cell.Left(), cell.Top(), -1, -1);
    const float sx = static_cast<float>(areaWidth / picture->width * 0.98);
    const float sy = static_cast<float>(areaHeight / picture->height * 0.98);
    picture->lockAspectRatio = true;
    picture->ScaleHeight(sx < sy ? sx : sy, true);
  } else {
    picture = &xl::AddPicture(sheet, path, xl::msoFalse, xl::msoTrue, cell.Left(), cell.Top(), areaWidth, areaHeight);
    picture->lockAspectRatio = false;
  }
  picture->IncrementLeft((areaWidth - picture->width) / 2);
  picture->IncrementTop((areaHeight - picture->height) / 2);
}

bool PrintImageOnSheet(const std::string& path, std::int32_t copies, const BatchPrintFlags& flags,
                       std::int32_t pass, const xl::Worksheet& list) {
  const std::int32_t n = CopiesThisCall(copies, flags, pass);
  if (n <= 0 || !State().BatchPrintOn) return false;
  // The picture goes on a sheet of the list's own workbook. When that workbook is gone (closed while
  // the run let messages through), the picture is not printed and no other workbook takes a sheet.
  xl::Workbook* book = list.Parent();
  if (book == nullptr) return false;
  xl::Application& host = print_tools::Host();
  State().EventsSuspended = true;
  host.SetScreenUpdating(false);
  // Held here: the sheet outlives a workbook closed during the pause below, and is then deleted
  // with it rather than through it.
  std::shared_ptr<xl::Worksheet> temporary;
  ResumeNext([&] { temporary = book->AddWorksheet().Self(); });
  bool interrupted = false, placed = true, printed = true;
  if (temporary != nullptr) {
    xl::Worksheet& sheet = *temporary;
    ResumeNext([&] { CopyPageLayout(list.PageSetup(), sheet.PageSetup()); });
    const pictures::ImageSize size = pictures::GetImageFileSize(path);
    ResumeNext([&] { sheet.PageSetup().SetOrientation(size.width > size.height ? xl::xlLandscape : xl::xlPortrait); });
    long row = kProbeLimit + 1, column = kProbeLimit + 1;
    ResumeNext([&] { std::tie(row, column) = FirstPageEnd(sheet); });
    host.SetDisplayAlerts(false);
    // The first page's area, which ends a row and a column before the first breaks; the probe
    // numbers are cleared so that nothing but the picture prints.
    const std::string area = AreaAddress(column - 1, row - 1);
    ResumeNext([&] { sheet.Range(area).SetMergeCells(true); });
    ResumeNext([&] { sheet.Cells(1, 1).ClearContents(); });
    ResumeNext([&] { sheet.Cells(row, 1).ClearContents(); });
    ResumeNext([&] { sheet.Cells(1, column).ClearContents(); });
    // A picture that cannot be placed prints nothing, and a print job the printer refuses ends the
    // copies: either way the notice says why and the file is not done.
    try {
      PlacePictureInCell(sheet.Cells(1, 1), path, flags);
    } catch (const std::exception& e) {
      placed = false;
      ResumeNext([&] { NoticeWindow().Label1.Caption = std::string(e.what()); });
    }
    for (std::int32_t i = 0; placed && printed && i < n; ++i) {
      if (!State().BatchPrintOn) {
        interrupted = true;
        break;
      }
      try {
        xl::PrintOut(sheet.Range(area));
      } catch (const std::exception& e) {
        printed = false;
        ResumeNext([&] { NoticeWindow().Label1.Caption = std::string(e.what()); });
      } catch (...) {
        printed = false;
      }
    }
    sys::Sleep(200);
    forms::DoEvents();
    ResumeNext([&] { sheet.Delete(); });
  }
  host.SetDisplayAlerts(true);
  host.SetScreenUpdating(true);
  const bool finished = temporary != nullptr && placed && printed && !interrupted && FileFinished(copies, flags, pass);
  State().EventsSuspended = false;
  return finished;
}

}  // namespace qor
