#include "addin/records/output/output_merge.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

#include "addin/frame/addin_state.h"
#include "common/file_helpers.h"
#include "common/notice.h"
#include "platform/system/files.h"
#include "platform/word/word_application.h"
#include "platform/xl/application.h"
#include "platform/xl/fixed_format.h"
#include "platform/xl/workbook.h"
#include "platform/xl/workbooks.h"

namespace qor {
namespace {

constexpr const char* kPdfFailed = "生成PDF出错，本机无此功能";

void ShowMergeProgress(const OutputRun& run, std::size_t done) {
  NoticeWindow().Label1.Caption =
      "待合并" + std::to_string(run.groupValues.size()) + "个文件，已完成" + std::to_string(done) + "个";
  LetPendingMessagesRun();
}

// A further group's file goes only once its content is in the merged file; otherwise it stays
// beside it and the notice names it.
void AfterMergePass(const std::string& groupFile, bool merged) {
  if (merged) {
    std::error_code ec;
    std::filesystem::remove(groupFile, ec);
    return;
  }
  NoticeWindow().Label1.Caption = "【" + std::filesystem::path(groupFile).filename().string() + "】未能合并，文件已保留";
  PauseRun(1000);
}

// The merged file is deleted only when the export and the close succeeded and the PDF exists.
void AfterPdfExport(bool failed, const std::string& pdf, const std::string& mergedFile) {
  if (!failed && FileExists(pdf)) {
    std::error_code ec;
    std::filesystem::remove(mergedFile, ec);
    return;
  }
  NoticeWindow().Label1.Caption = kPdfFailed;
  PauseRun(1000);
}

template <class F>
bool Try(F step) {
  try {
    step();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

void MergeWorkbookReports(const OutputRun& run) {
  xl::Application* host = State().HostApplication;
  if (host == nullptr || run.groupValues.empty()) return;
  const std::string first = run.groupValues.front();
  const std::string mergedName = first + ".xlsx";
  const std::string mergedFile = run.GroupFilePath(first, "xlsx");
  long sheetsOfFirst = 0;
  for (std::size_t i = 0; i < run.groupValues.size(); ++i) {
    const std::string& value = run.groupValues[i];
    ShowMergeProgress(run, i);
    const std::string groupFile = run.GroupFilePath(value, "xlsx");
    const bool opened = Try([&] {
      host->Workbooks().Open(groupFile);
      host->Workbooks().Item(value + ".xlsx").Activate();
    });
    if (i == 0) {
      if (xl::Workbook* active = host->ActiveWorkbook()) sheetsOfFirst = active->SheetCount();
      continue;
    }
    bool copied = false;
    if (opened) {
      copied = Try([&] {
        xl::Workbook& merged = host->Workbooks().Item(mergedName);
        xl::Sheet& sheet = host->ActiveWorkbook()->SheetNamed(value);
        const long after = std::min(sheetsOfFirst + static_cast<long>(i) - 1, merged.SheetCount());
        dynamic_cast<xl::Worksheet&>(sheet).Copy(nullptr, &merged.SheetAt(after));
      });
      Try([&] { host->Windows(value + ".xlsx").Close(true); });
    }
    AfterMergePass(groupFile, copied);
  }

  Try([&] { host->Windows(mergedName).Activate(); });
  Try([&] {
    host->SetDisplayAlerts(false);
    host->ActiveWorkbook()->Save();
    sys::NoteFileWritten(mergedFile);
  });
  host->SetDisplayAlerts(true);
  if (run.printOutput == 1) Try([&] { xl::PrintOut(*host->ActiveWorkbook()); });
  if (run.pdfOutput == 1) {
    const std::string pdf = run.outputFolder + first + ".pdf";
    bool failed = !Try([&] {
      xl::ExportAsFixedFormat(*host->ActiveWorkbook(), xl::xlTypePDF, pdf);
      sys::NoteFileWritten(pdf);
    });
    failed = !Try([&] { host->ActiveWorkbook()->Close(); }) || failed;
    LetPendingMessagesRun();
    PauseRun(20);
    AfterPdfExport(failed, pdf, mergedFile);
    return;
  }
  Try([&] { host->Windows(mergedName).Close(true); });
}

void MergeWordReports(const OutputRun& run, word::Application& application, const std::string& templateExtension) {
  if (run.groupValues.empty()) return;
  const std::string first = run.groupValues.front();
  const std::string mergedFile = run.GroupFilePath(first, templateExtension);
  for (std::size_t i = 0; i < run.groupValues.size(); ++i) {
    const std::string& value = run.groupValues[i];
    ShowMergeProgress(run, i);
    if (i == 0) {
      Try([&] { application.Open(mergedFile); });
      continue;
    }
    const std::string groupFile = run.GroupFilePath(value, templateExtension);
    const bool inserted = Try([&] {
      word::Selection& selection = application.Selection();
      selection.EndKey(word::wdStory);
      selection.InsertBreak(word::wdPageBreak);
      selection.InsertFile(groupFile, "", false, false, false);
    });
    AfterMergePass(groupFile, inserted);
  }

  // Each step on the active document; without one (the first file could not be opened) they fail.
  auto active = [&]() -> word::Document& {
    word::Document* document = application.ActiveDocument();
    if (document == nullptr) throw word::WordError(4248, "没有打开的文档，所以该命令无效。");
    return *document;
  };
  Try([&] {
    active().Save();
    sys::NoteFileWritten(mergedFile);
  });
  if (run.printOutput == 1) Try([&] { active().PrintOut(); });
  if (run.pdfOutput != 1) return;
  const std::string pdf = run.outputFolder + first + ".pdf";
  bool failed = !Try([&] {
    active().ExportAsFixedFormat(pdf, word::wdExportFormatPDF);
    sys::NoteFileWritten(pdf);
  });
  failed = !Try([&] { application.Close(active()); }) || failed;
  PauseRun(50);
  AfterPdfExport(failed, pdf, mergedFile);
}

}  // namespace qor
