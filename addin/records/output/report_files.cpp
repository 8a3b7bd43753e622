#include "addin/records/output/report_files.h"

#include <sys/xattr.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "addin/records/output/run_refusal.h"
#include "common/file_helpers.h"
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

// The files of one group a run would write that are of a kind (IsForeignFile, sys::IsReadOnlyFileAt).
std::vector<std::string> FilesOfGroupThat(const OutputRun& run, std::size_t group, const std::string& extension,
                                          bool (*kind)(const std::string&)) {
  std::vector<std::string> found;
  for (const std::string& file : FilesOfGroup(run, group, extension))
    if (kind(file)) found.push_back(file);
  return found;
}

// The files of every group of the run that are of a kind, in the order the run writes them.
std::vector<std::string> FilesOfRunThat(const OutputRun& run, const std::string& extension,
                                        bool (*kind)(const std::string&)) {
  std::vector<std::string> found;
  for (std::size_t g = 0; g < run.groupValues.size(); ++g)
    for (const std::string& file : FilesOfGroupThat(run, g, extension, kind)) found.push_back(file);
  return found;
}

// Takes the groups that have a file of the kind out of the run. When merging, the first group left
// names the merged PDF, so the new first group is looked at again.
void TakeOutGroupsWith(OutputRun& run, const std::string& extension, bool (*kind)(const std::string&)) {
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t g = 0; g < run.groupValues.size(); ++g) {
      if (FilesOfGroupThat(run, g, extension, kind).empty()) continue;
      run.groupValues.erase(run.groupValues.begin() + static_cast<long>(g));
      changed = true;
      break;
    }
  }
}

bool IsReadOnlyFile(const std::string& path) { return sys::IsReadOnlyFileAt(path); }

std::string FileNames(const std::vector<std::string>& files) {
  std::string list;
  for (const std::string& file : files) list += "\r" + fs::path(file).filename().string();
  return list;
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

bool KeepReadOnlyFiles(OutputRun& run, const std::string& extension) {
  const std::vector<std::string> kept = FilesOfRunThat(run, extension, &IsReadOnlyFile);
  if (kept.empty()) return true;
  forms::MsgBox(KeptReadOnlyText({kept.begin(), kept.end()}, "不生成这些分组"), forms::vbOKOnly | forms::vbInformation,
                kOutputTitle);
  TakeOutGroupsWith(run, extension, &IsReadOnlyFile);
  return !run.groupValues.empty();
}

bool SettleForeignFiles(OutputRun& run, const std::string& extension) {
  if (!KeepReadOnlyFiles(run, extension)) return false;
  const std::vector<std::string> named = FilesOfRunThat(run, extension, &IsForeignFile);
  if (named.empty()) return true;
  const std::string question = "输出文件夹中已有以下同名文件，不是本程序生成的报告：" + FileNames(named) +
                               "\r\r是否替换这些文件？\r选“否”跳过这些分组，原文件保留。";
  // No is the default: a file is replaced only when the person says so.
  if (forms::MsgBox(question, forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2, kOutputTitle) == forms::vbYes)
    return true;
  TakeOutGroupsWith(run, extension, &IsForeignFile);
  return !run.groupValues.empty();
}

}  // namespace qor
