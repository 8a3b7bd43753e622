#include "addin/records/output/output_merge.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/records/output/report_files.h"
#include "common/file_helpers.h"
#include "common/notice.h"
#include "platform/system/files.h"
#include "platform/word/word_application.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "platform/xl/pages/fixed_format.h"

namespace qor {
namespace {

constexpr const char* kPdfFailed = "生成PDF出错，本机无此功能";

void ShowMergeProgress(const OutputRun& run, std::size_t done) {
  NoticeWindow().Label1.Caption =
      "待合并" + std::to_string(run.groupValues.size()) + "个文件，已完成" + std::to_string(done) + "个";
  LetPendingMessagesRun();
}

// A group file whose content could not go into the merged file stays beside it, and the notice
// names it.
void KeepUnmerged(const std::string& groupFile) {
  NoticeWindow().Label1.Caption = "【" + std::filesystem::path(groupFile).filename().string() + "】未能合并，文件已保留";
  PauseRun(1000);
}

// The further group files go once the merged file that holds them is saved; when it cannot be saved
// they all stay, and the run names the merged file.
bool SaveMerged(OutputRun& run, const std::vector<std::string>& mergedFiles, const std::string& mergedFile,
                const std::function<void()>& save) {
  try {
    save();
    NoteReportWritten(mergedFile);
  } catch (const std::exception& e) {
    ReportGroupFailure(run, run.groupValues.front(), mergedFile, "未能保存", e.what());
    return false;
  }
  std::error_code ec;
  for (const std::string& file : mergedFiles) std::filesystem::remove(file, ec);
  return true;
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

// The workbook of a group's file, opened in the host: the file itself, never a same-named workbook
// of another folder. Null when it cannot be opened. Held, so that it outlives a close by the person
// while the run lets messages through (a closed workbook then refuses the steps that follow).
std::shared_ptr<xl::Workbook> OpenGroupFile(xl::Application& host, const std::string& groupFile) {
  xl::Workbook* book = nullptr;
  if (!Try([&] { book = &host.Workbooks().Open(groupFile); })) return nullptr;
  std::error_code ec;
  if (book->File() != std::filesystem::absolute(groupFile, ec)) return nullptr;
  for (const auto& wb : host.Workbooks().All())
    if (wb.get() == book) return wb;
  return nullptr;
}

// The step on a workbook still open in the host.
template <class F>
bool TryOpen(const std::shared_ptr<xl::Workbook>& book, F step) {
  return book != nullptr && book->App() != nullptr && Try(step);
}

}  // namespace

void MergeWorkbookReports(OutputRun& run) {
  xl::Application* host = State().HostApplication;
  if (host == nullptr || run.groupValues.empty()) return;
  const std::string first = run.groupValues.front();
  const std::string mergedFile = run.GroupFilePath(first, "xlsx");
  // The first group's workbook, held from pass 0 on: every copy, the save, print and PDF go to it.
  std::shared_ptr<xl::Workbook> merged;
  long sheetsOfFirst = 0;
  std::vector<std::string> mergedFiles;
  for (std::size_t i = 0; i < run.groupValues.size(); ++i) {
    const std::string& value = run.groupValues[i];
    ShowMergeProgress(run, i);
    if (run.failedGroups.count(value) != 0) continue;  // reported with its group
    const std::string groupFile = run.GroupFilePath(value, "xlsx");
    if (i == 0) {
      merged = OpenGroupFile(*host, groupFile);
      if (merged == nullptr) {
        run.unmerged = true;
        KeepUnmerged(groupFile);
        continue;
      }
      Try([&] { merged->Activate(); });
      sheetsOfFirst = merged->SheetCount();
      continue;
    }
    bool copied = false;
    if (merged != nullptr) {
      if (std::shared_ptr<xl::Workbook> book = OpenGroupFile(*host, groupFile)) {
        copied = TryOpen(merged, [&] {
          book->Activate();
          xl::Sheet& sheet = book->SheetNamed(value);
          const long after = std::min(sheetsOfFirst + static_cast<long>(i) - 1, merged->SheetCount());
          dynamic_cast<xl::Worksheet&>(sheet).Copy(nullptr, &merged->SheetAt(after));
        });
        Try([&] { book->Close(true); });
      }
    }
    if (copied) mergedFiles.push_back(groupFile);
    else KeepUnmerged(groupFile);
  }
  if (merged == nullptr) return;  // nothing was merged: nothing to save, print or export

  Try([&] { merged->Activate(); });
  host->SetDisplayAlerts(false);
  const bool saved = SaveMerged(run, mergedFiles, mergedFile, [&] {
    if (merged->App() == nullptr) throw std::runtime_error("合并的工作簿已关闭");
    merged->Save();
  });
  host->SetDisplayAlerts(true);
  if (!saved) {
    TryOpen(merged, [&] { merged->Close(false); });  // the group files it held are all kept
    return;
  }
  if (run.printOutput == 1) TryOpen(merged, [&] { xl::PrintOut(*merged); });
  if (run.pdfOutput == 1) {
    const std::string pdf = run.outputFolder + first + ".pdf";
    bool failed = !TryOpen(merged, [&] {
      xl::ExportAsFixedFormat(*merged, xl::xlTypePDF, pdf);
      NoteReportWritten(pdf);
    });
    failed = !TryOpen(merged, [&] { merged->Close(); }) || failed;
    LetPendingMessagesRun();
    PauseRun(20);
    AfterPdfExport(failed, pdf, mergedFile);
    return;
  }
  TryOpen(merged, [&] { merged->Close(true); });
}

void MergeWordReports(OutputRun& run, word::Application& application, const std::string& templateExtension) {
  if (run.groupValues.empty()) return;
  const std::string first = run.groupValues.front();
  const std::string mergedFile = run.GroupFilePath(first, templateExtension);
  // The first group's document, held from pass 0 on; the others are inserted into it.
  word::Document* merged = nullptr;
  std::vector<std::string> mergedFiles;
  for (std::size_t i = 0; i < run.groupValues.size(); ++i) {
    const std::string& value = run.groupValues[i];
    ShowMergeProgress(run, i);
    if (run.failedGroups.count(value) != 0) continue;  // reported with its group
    const std::string groupFile = run.GroupFilePath(value, templateExtension);
    if (i == 0) {
      if (!Try([&] { merged = &application.Open(mergedFile); })) {
        run.unmerged = true;
        KeepUnmerged(groupFile);
      }
      continue;
    }
    const bool inserted = merged != nullptr && application.ActiveDocument() == merged && Try([&] {
      word::Selection& selection = application.Selection();
      selection.EndKey(word::wdStory);
      selection.InsertBreak(word::wdPageBreak);
      selection.InsertFile(groupFile, "", false, false, false);
    });
    if (inserted) mergedFiles.push_back(groupFile);
    else KeepUnmerged(groupFile);
  }
  if (merged == nullptr) return;  // nothing was merged: nothing to save, print or export

  if (!SaveMerged(run, mergedFiles, mergedFile, [&] { merged->Save(); })) {
    Try([&] { application.Close(*merged); });  // the group files it held are all kept
    return;
  }
  if (run.printOutput == 1) Try([&] { merged->PrintOut(); });
  if (run.pdfOutput != 1) return;
  const std::string pdf = run.outputFolder + first + ".pdf";
  bool failed = !Try([&] {
    merged->ExportAsFixedFormat(pdf, word::wdExportFormatPDF);
    NoteReportWritten(pdf);
  });
  failed = !Try([&] { application.Close(*merged); }) || failed;
  PauseRun(50);
  AfterPdfExport(failed, pdf, mergedFile);
}

}  // namespace qor
