/*
 * Prints one file of a batch run by its kind and reports whether that file is finished. A printer
 * first asks CopiesThisCall how many copies belong to this pass, prints them one after another and
 * ends with FileFinished. BatchPrintOn in the add-in state is the shared stop signal: between
 * copies the printers let waiting events run and read it again, and a cleared flag ends the call
 * with false. Documents and workbooks are held by guard objects, so an early return or an
 * exception also closes what was opened.
 */
#include "addin/print/batch_printers.h"

#include <filesystem>
#include <memory>
#include <string>

#include "addin/frame/addin_state.h"
#include "addin/print/print_host.h"
#include "addin/print/print_settings.h"
#include "common/notice.h"
#include "common/timed_msgbox.h"
#include "platform/forms/do_events.h"
#include "platform/system/clock.h"
#include "platform/system/shell.h"
#include "platform/word/word_application.h"
#include "platform/xl/files/workbook_open.h"
#include "platform/xl/formula/worksheet_function.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/sheet.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "platform/xl/model/worksheet.h"
#include "platform/xl/pages/fixed_format.h"

namespace qor {

namespace {

// The Windows ShellExecute convention: a value above 32 means the program was started, lower
// values are error codes.
constexpr int kShellThreshold = 32;

bool StillRunning() { return State().BatchPrintOn; }

// Between two print jobs of one file: lets a click on the run's notice through, so that a run of
// many copies stops there; whether the run goes on.
bool GoesOnAfterAJob() {
  // Events have to run before the flag is read, because a click handled here is what clears it.
  forms::DoEvents();
  return StillRunning();
}

// Closes what a printer opened and sets the host's switches on again when the printer ends, also
// when a failure leaves it.
class WorkbookPrintGuard {
 public:
  explicit WorkbookPrintGuard(xl::Application& host) : host_(host) {}
  // The workbook is closed before the switches come back on, so closing still runs under the
  // settings the printer chose. Both switches end as true, whatever they were before.
  ~WorkbookPrintGuard() {
    if (opened_ != nullptr) {
      // An exception leaving a destructor would end the process, so a failed close is swallowed
      // and the switches below are still set.
      try {
        opened_->Close(false);
      } catch (...) {
      }
    }
    host_.SetEnableEvents(true);
    host_.SetScreenUpdating(true);
  }
  WorkbookPrintGuard(const WorkbookPrintGuard&) = delete;
  WorkbookPrintGuard& operator=(const WorkbookPrintGuard&) = delete;
  void Opened(xl::Workbook& book) { opened_ = &book; }

 private:
  xl::Application& host_;
  // Not owned; stays null until Opened is called, so a failed open leaves nothing to close.
  xl::Workbook* opened_ = nullptr;
};

// The word processor a document printer made: its documents closed and the instance quit at the
// end, also after a failure.
class WordInstance {
 public:
  WordInstance() : app_(word::Application::Create()) {}
  ~WordInstance() {
    try {
      while (app_->ActiveDocument() != nullptr) app_->Close(*app_->ActiveDocument(), false);
      app_->Quit();
    } catch (...) {
    }
  }
  WordInstance(const WordInstance&) = delete;
  WordInstance& operator=(const WordInstance&) = delete;
  word::Application& operator*() const { return *app_; }
  word::Application* operator->() const { return app_.get(); }

 private:
  std::unique_ptr<word::Application> app_;
};

// Whether a sheet of a printed workbook goes to the printer under position 1 of the flags.
bool SheetIsPrinted(xl::Sheet& sheet, char what) {
  // Under '1' worksheets are printed, under '2' the other sheets, under '3' both; another
  // character selects none. Hidden sheets and worksheets without a filled cell are left out in
  // each case.
  if (sheet.Visible() != xl::xlSheetVisible) return false;
  if (sheet.IsWorksheet()) {
    if (what != '1' && what != '3') return false;
    auto& ws = static_cast<xl::Worksheet&>(sheet);
    return xl::WorksheetFunction::CountA(ws.Cells()) != 0;
  }
  return what == '2' || what == '3';
}

void PrintSheet(xl::Sheet& sheet) {
  if (sheet.IsWorksheet())
    xl::PrintOut(static_cast<xl::Worksheet&>(sheet));
  else
    xl::PrintOut(static_cast<xl::ChartSheet&>(sheet));
}

}  // namespace

// The test against 1 comes first, so the cast to an unsigned size never sees a negative number.
// Position 1 reads text_[0].
char BatchPrintFlags::At(int position) const {
  return position >= 1 && static_cast<std::size_t>(position) <= text_.size() ? text_[position - 1] : '\0';
}

int BatchPrintFlags::Number(int position) const {
  const char c = At(position);
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

// With 3 copies in copy-by-copy mode, passes 1 to 3 give 1 and pass 4 gives 0; outside that mode
// one call gets all 3.
std::int32_t CopiesThisCall(std::int32_t copies, const BatchPrintFlags& flags, std::int32_t pass) {
  if (!flags.CopyByCopy()) return copies;
  return pass <= copies ? 1 : 0;
}

bool FileFinished(std::int32_t copies, const BatchPrintFlags& flags, std::int32_t pass) {
  return flags.Number(7) == 0 || pass == copies;
}

// A text shorter than five characters gives '\0' for the missing position, which is neither '0'
// nor '1', so the result is 0.
int UpdateLinksValue(const BatchPrintFlags& flags) {
  const char a = flags.At(4), b = flags.At(5);
  if ((a != '0' && a != '1') || (b != '0' && b != '1')) return 0;
  return (a == '1' ? 1 : 0) + (b == '1' ? 2 : 0);
}

std::string GetShortFilePath(const std::string& path) { return path; }

bool PrintWordDocument(const std::string& path, std::int32_t copies, const BatchPrintFlags& flags,
                       std::int32_t pass) {
  const std::int32_t n = CopiesThisCall(copies, flags, pass);
  // Leaving before WordInstance is made spares starting a word processor for a pass with nothing
  // to print.
  if (n <= 0) return false;
  WordInstance word;
  word->Visible = true;
  word->Open(path);
  word->Options.PrintBackground = true;
  for (std::int32_t i = 0; i < n; ++i) {
    if (i > 0 && !GoesOnAfterAJob()) return false;
    // Covers the first copy, for which the test above is skipped.
    if (!StillRunning()) return false;
    word->ActiveDocument()->PrintOut();
  }
  return FileFinished(copies, flags, pass);
}

bool PrintWorkbookFile(const std::string& path, std::int32_t copies, const BatchPrintFlags& flags,
                       std::int32_t pass, const std::string& password) {
  const std::int32_t n = CopiesThisCall(copies, flags, pass);
  if (n <= 0) return false;
  xl::Application& host = print_tools::Host();
  const std::string name = std::filesystem::path(path).filename().string();
  // Excel cannot hold two open workbooks of one name, even from different folders, so the bare
  // file name is compared and not the path.
  for (const auto& open : host.Workbooks().All()) {
    if (open->Name() != name) continue;
    TimedMsgBox(name + "已打开文件中存在于此文件同名的文件\r\n 关闭文件继续进行或取消该文件的打印", "", 0, 2000);
    return false;
  }
  if (!StillRunning()) return false;
  // Made before the switches are touched, so that each way out below sets them on again.
  WorkbookPrintGuard guard(host);
  if (flags.At(2) == '1') host.SetScreenUpdating(false);
  if (flags.At(3) == '1') host.SetEnableEvents(false);
  xl::Workbook* book = nullptr;
  try {
    book = &xl::OpenWorkbook(host.Workbooks(), path, UpdateLinksValue(flags), flags.At(6) == '1' ? password : std::string());
  } catch (...) {
    return false;
  }
  guard.Opened(*book);
  const char what = flags.At(1);
  for (std::int32_t i = 0; i < n; ++i) {
    if (i > 0 && !GoesOnAfterAJob()) return false;
    // '0' sends the whole workbook as one job per copy; the other values choose sheet by sheet.
    if (what == '0') {
      xl::PrintOut(*book);
      continue;
    }
    for (const auto& sheet : book->Sheets())
      if (SheetIsPrinted(*sheet, what)) PrintSheet(*sheet);
  }
  return FileFinished(copies, flags, pass);
}

bool PrintImageByShell(const std::string& path, std::int32_t copies, const BatchPrintFlags& flags,
                       std::int32_t pass) {
  const std::int32_t n = CopiesThisCall(copies, flags, pass);
  if (n <= 0) return false;
  int result = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    if (i > 0 && !GoesOnAfterAJob()) return false;
    if (!StillRunning()) return false;
    result = sys::ShellExecute("print", path, sys::WindowStyle::Hidden);
    if (result < kShellThreshold)
      result = sys::RunProgram({"mspaint", "/p", GetShortFilePath(path)}, sys::WindowStyle::MinimizedFocus);
  }
  if (result <= kShellThreshold) {
    NoticeWindow().Label1.Caption = std::string("不支持，快捷打印图片文件失败……");
    return false;
  }
  return FileFinished(copies, flags, pass);
}

bool PrintPdfFile(const std::string& path, std::int32_t copies, const BatchPrintFlags& flags, std::int32_t pass) {
  const std::int32_t n = CopiesThisCall(copies, flags, pass);
  if (n <= 0) return false;
  // Shared by the result test and the catch below, so both kinds of failure show the notice, hold
  // it for two seconds and return false.
  const auto failed = [] {
    NoticeWindow().Label1.Caption = std::string("PDF打印,请安装Adobe Reader9.0版本");
    sys::Sleep(2000);
    return false;
  };
  try {
    int result = 0;
    for (std::int32_t i = 0; i < n; ++i) {
      if (i > 0 && !GoesOnAfterAJob()) return false;
      if (!StillRunning()) return false;
      result = sys::ShellExecute("print", path, sys::WindowStyle::Hidden);
      if (result >= kShellThreshold) continue;
      // Looked up after the print verb has failed, so a working verb needs no chosen program.
      const std::string program = ReadPdfProgram();
      std::error_code ec;
      // The error_code overload makes an unreadable path count as no file instead of throwing.
      // Going on leaves the verb's failing result in place for the test after the loop.
      if (program.empty() || !std::filesystem::is_regular_file(program, ec)) continue;
      result = sys::RunProgram({program, "/p", "/h", path}, sys::WindowStyle::Hidden);
    }
    if (result <= kShellThreshold) return failed();
  } catch (...) {
    return failed();
  }
  return FileFinished(copies, flags, pass);
}

}  // namespace qor
