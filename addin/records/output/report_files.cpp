#include "addin/records/output/report_files.h"

#include <sys/xattr.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "addin/records/output/run_refusal.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "platform/system/files.h"

namespace qor {
namespace fs = std::filesystem;
namespace {

// An extended attribute of the file: it goes with the file when it is renamed, and a copy made by
// another program (or the person's own file of that name) does not have it.
constexpr const char* kReportMark = "user.qortools.report";
constexpr char kReportMarkValue[] = "1";

// The files of one group a run would write, as the writers name them.
std::vector<std::string> FilesOfGroup(const OutputRun& run, std::size_t group, const std::string& extension) {
  const std::string& value = run.groupValues[group];
  std::vector<std::string> files{run.GroupFilePath(value, extension)};
  const bool ownPdf = run.pdfOutput == 1 && (run.mergeOutput != 1 || group == 0);
  if (ownPdf) files.push_back(run.outputFolder + value + ".pdf");
  return files;
}

std::vector<std::string> ForeignFilesOf(const OutputRun& run, std::size_t group, const std::string& extension) {
  std::vector<std::string> foreign;
  for (const std::string& file : FilesOfGroup(run, group, extension))
    if (IsForeignFile(file)) foreign.push_back(file);
  return foreign;
}

}  // namespace

void NoteReportWritten(const std::string& path) {
  sys::NoteFileWritten(path);
  MarkAsReport(path);
}

void MarkAsReport(const std::string& path) {
  // A folder that keeps no marks: the file is asked about again in the next run, never replaced unasked.
  ::setxattr(path.c_str(), kReportMark, kReportMarkValue, sizeof kReportMarkValue - 1, 0);
}

bool IsForeignFile(const std::string& path) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  if (!fs::exists(status)) return false;
  if (!fs::is_regular_file(status)) return true;
  char value[sizeof kReportMarkValue] = {};
  const ssize_t n = ::getxattr(path.c_str(), kReportMark, value, sizeof value);
  return n != static_cast<ssize_t>(sizeof kReportMarkValue - 1) || std::string(value, 1) != kReportMarkValue;
}

bool SettleForeignFiles(OutputRun& run, const std::string& extension) {
  std::vector<std::string> named;
  for (std::size_t g = 0; g < run.groupValues.size(); ++g)
    for (const std::string& file : ForeignFilesOf(run, g, extension)) named.push_back(file);
  if (named.empty()) return true;
  std::string list;
  for (const std::string& file : named) list += "\r" + fs::path(file).filename().string();
  const std::string question = "输出文件夹中已有以下同名文件，不是本程序生成的报告：" + list +
                               "\r\r是否替换这些文件？\r选“否”跳过这些分组，原文件保留。";
  // No is the default: a file is replaced only when the person says so.
  if (forms::MsgBox(question, forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2, kOutputTitle) == forms::vbYes)
    return true;
  // Skipped groups are taken out; when merging, the first group left names the merged PDF, so the
  // question of its PDF is asked of the new first group too (the answer stays No).
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t g = 0; g < run.groupValues.size(); ++g) {
      if (ForeignFilesOf(run, g, extension).empty()) continue;
      run.groupValues.erase(run.groupValues.begin() + static_cast<long>(g));
      changed = true;
      break;
    }
  }
  return !run.groupValues.empty();
}

}  // namespace qor
