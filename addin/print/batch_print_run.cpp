#include "addin/print/batch_print_run.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "addin/frame/addin_state.h"
#include "addin/print/batch_printers.h"
#include "addin/print/print_host.h"
#include "addin/print/print_list.h"
#include "addin/print/print_settings.h"
#include "addin/print/printer_check.h"
#include "common/file_helpers.h"
#include "common/notice.h"
#include "common/resume_next.h"
#include "common/timed_msgbox.h"
#include "platform/forms/constants.h"
#include "platform/forms/do_events.h"
#include "platform/forms/msgbox.h"
#include "platform/system/clock.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/formula/worksheet_function.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/paste_values.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor {

namespace {

inline constexpr const char* kPrinted = "已打印";
// The most copies of a file a row prints: the print dialog's own limit.
inline constexpr std::int32_t kMostCopies = 9999;
inline constexpr const char* kTooManyCopies = "份数超出上限";

using Printer = std::function<bool(const std::string& path, std::int32_t copies, const BatchPrintFlags&, std::int32_t)>;

struct PrinterChoice {
  Printer print;
  std::int64_t pauseMs = 0;
};

// The printer of a file kind (upper-case extension); none for a kind no printer serves. Pictures
// printed on a sheet go on a sheet of the list's workbook.
PrinterChoice PrinterFor(const std::string& extension, const BatchPrintFlags& flags, const std::string& password,
                         const std::shared_ptr<xl::Worksheet>& list) {
  if (extension == "DOC" || extension == "DOCX" || extension == "DOCM") return {PrintWordDocument, 2000};
  if (extension == "XLS" || extension == "XLSX" || extension == "XLSM" || extension == "CSV" || extension == "TXT") {
    return {[password](const std::string& path, std::int32_t copies, const BatchPrintFlags& f, std::int32_t pass) {
              return PrintWorkbookFile(path, copies, f, pass, password);
            },
            2000};
  }
  if (extension == "JPG" || extension == "BMP" || extension == "PNG" || extension == "GIF") {
    if (flags.At(8) == '0') return {PrintImageByShell, 3000};
    return {[list](const std::string& path, std::int32_t copies, const BatchPrintFlags& f, std::int32_t pass) {
              return PrintImageOnSheet(path, copies, f, pass, *list);
            },
            1500};
  }
  if (extension == "PDF") return {PrintPdfFile, 2000};
  return {};
}

// Rounded to the nearest whole number, halves to the even neighbour, held to 32 bits.
std::int32_t RoundHalfEven(double value) {
  if (!std::isfinite(value)) return 0;
  const double rounded = std::nearbyint(value);
  if (rounded > INT32_MAX) return INT32_MAX;
  if (rounded < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(rounded);
}

std::string CellText(const vb::Variant& value) {
  try {
    return vb::CStr(value);
  } catch (...) {
    return {};
  }
}

// A file the run can see: hidden files (a name starting with ".") are not found.
bool ListedFileExists(const std::string& path) {
  return FileExists(path) && GetFileNameOfPath(path).rfind('.', 0) != 0;
}

void ShowProgress(const std::string& caption, double fontSize) {
  ResumeNext([&] {
    Frm_Number_check& notice = NoticeWindow();
    notice.Label1.Font.Size = fontSize;
    notice.Label1.Caption = caption;
  });
}

// The copies a row asks for, as the run reads them.
std::int32_t RowCopies(const vb::Array& rows, long t) { return RoundHalfEven(vb::Val(CellText(rows(t, 3)))); }

// Rows asking for more copies than the print dialog takes are refused before anything prints: each
// is marked and named in one message, and the run passes over it.
void RefuseTooManyCopies(vb::Array& rows, long entries) {
  std::string named;
  for (long t = 1; t <= entries; ++t) {
    if (RowCopies(rows, t) <= kMostCopies) continue;
    rows(t, 2) = vb::Variant(kTooManyCopies);
    named += "\n第" + std::to_string(t + 1) + "行 " + CellText(rows(t, 1)) + "（" + CellText(rows(t, 3)) + "份）";
  }
  if (!named.empty())
    forms::MsgBox("以下文件的打印份数超过" + std::to_string(kMostCopies) + "份，不打印：" + named,
                  forms::vbOKOnly + forms::vbExclamation, print_tools::kAppTitle);
}

void CloseNoticeSoon() {
  ResumeNext([] { NoticeWindow().Timer1.Enabled = true; });
}

// The end of a run stopped by a press on its notice: nothing is written back to the list.
void Interrupted(xl::Application& host) {
  host.SetScreenUpdating(true);
  ShowProgress("  打印中断，停止打印中……", 20);
  CloseNoticeSoon();
}

class RunGuard {
 public:
  RunGuard() : refused_(running_) { running_ = true; }
  ~RunGuard() {
    if (!refused_) running_ = false;
  }
  RunGuard(const RunGuard&) = delete;
  RunGuard& operator=(const RunGuard&) = delete;
  bool Refused() const { return refused_; }

 private:
  static inline bool running_ = false;
  bool refused_;
};

}  // namespace

void RunBatchPrint() {
  RunGuard guard;
  if (guard.Refused()) return;
  AddinState& state = State();
  if (!CheckPrinterReady()) {
    state.BatchPrintOn = false;
    return;
  }
  xl::Worksheet* sheet = OpenPrintListSheet();
  if (sheet == nullptr) {
    state.BatchPrintOn = false;
    return;
  }
  // The list sheet is held for the whole run: a workbook closed while the run lets messages through
  // leaves it without a workbook, and the run ends on it without touching another one.
  const std::shared_ptr<xl::Worksheet> list = sheet->Self();
  xl::Application& host = print_tools::Host();
  const long last = PrintListEnd(*sheet);
  std::int32_t largest = 0;
  ResumeNext([&] { largest = RoundHalfEven(xl::WorksheetFunction::Max(sheet->Range("C2:C" + std::to_string(last)))); });
  if (last < 2) {
    TimedMsgBox("请先添加打印文件", print_tools::kAppTitle, 0, 2000);
    state.BatchPrintOn = false;
    return;
  }
  const BatchPrintFlags flags(ReadBatchPrintFlags());
  const std::string password = ReadBatchPrintPassword();
  ResumeNext([&] { sheet->Select(); });
  xl::Range block = sheet->Range(sheet->Cells(2, 1), sheet->Cells(last, 3));
  const vb::Variant values = block.Value();
  vb::Array& rows = values.AsArray();
  const long entries = last - 1;
  RefuseTooManyCopies(rows, entries);
  largest = std::min(largest, kMostCopies);
  ResumeNext([] {
    NoticeWindow().Show();
    NoticeWindow().Label1.Font.Size = 20;
  });
  std::int64_t total = 0;
  for (std::int32_t k = 1; k <= largest; ++k) {
    for (long t = 1; t <= entries; ++t) {
      const std::string copiesText = CellText(rows(t, 3));
      const std::int32_t copies = RowCopies(rows, t);
      if (copies < k || copies > kMostCopies) continue;
      forms::DoEvents();
      const std::string progress = "共[" + std::to_string(entries) + "]行,现打[" + std::to_string(t) + "]行第" +
                                   std::to_string(k) + (flags.Number(7) == 1 ? "" : "-" + copiesText) + "份,点击中断";
      ShowProgress(progress, 18);
      if (!state.BatchPrintOn) return Interrupted(host);
      const std::string path = CellText(rows(t, 1));
      if (!ListedFileExists(path)) {
        rows(t, 2) = vb::Variant("文件不存在");
        continue;
      }
      if (CellText(rows(t, 2)) == kPrinted) continue;
      const PrinterChoice printer = PrinterFor(vb::UCase(GetFileExtension(path)), flags, password, list);
      if (!printer.print) continue;
      bool done = false;
      try {
        done = printer.print(path, copies, flags, k);
      } catch (...) {
        done = false;
      }
      // A press on the notice between two jobs of the row's copies ends the run there.
      if (!state.BatchPrintOn) return Interrupted(host);
      if (done) {
        if (flags.Number(7) == 0 || copies == k) rows(t, 2) = vb::Variant(kPrinted);
        total += copies;
      } else {
        rows(t, 2) = vb::Variant("打印失败");
      }
      forms::DoEvents();
      sys::Sleep(printer.pauseMs);
    }
    if (flags.Number(7) == 0) break;
  }
  ResumeNext([&] { sheet->Select(); });
  // Only the status column goes back, each value as the value it is (xl::PutValues): the paths and
  // copy counts keep what the person had, formulas and texts such as 0012 included.
  ResumeNext([&] {
    vb::Array statuses(1, entries, 1, 1);
    for (long t = 1; t <= entries; ++t) statuses(t, 1) = rows(t, 2);
    xl::PutValues(block.Columns(2), vb::Variant(std::move(statuses)));
  });
  ResumeNext([&] { NoticeWindow().Label1.Caption = "  打印完毕，共成功打印文件" + std::to_string(total) + "份"; });
  CloseNoticeSoon();
  state.BatchPrintOn = false;
  ResumeNext([&] {
    if (xl::Worksheet* active = host.ActiveWorksheet()) active->SetDisplayPageBreaks(false);
  });
  host.SetScreenUpdating(true);
}

}  // namespace qor
