/*
 * Carries the steps of an output run that do not depend on the report format. PrepareOutputRun
 * fills an OutputRun with paths, settings, the checked template and the distinct classification
 * values, each of which stands for one report file. MakeGroupFile, SelectGroupRows and
 * LoadGroupItemRules then serve one such value at a time. Failures and unfilled fields are
 * collected in the OutputRun, where EndOutputRun reads them to decide whether the run is announced
 * as done. ShowOutputNotice switches the host's screen updating off and EndOutputRun switches it
 * on again, so the second has to follow the first.
 */
#include "addin/records/output/output_run.h"

#include <filesystem>
#include <system_error>

#include "addin/frame/addin_state.h"
#include "addin/records/output/item_rule_slots.h"
#include "addin/records/output/report_files.h"
#include "addin/records/output/run_refusal.h"
#include "addin/records/store/data_options.h"
#include "addin/records/store/sheet_kind.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/file_helpers.h"
#include "common/notice.h"
#include "common/settings_file.h"
#include "common/timed_msgbox.h"
#include "platform/forms/constants.h"
#include "platform/forms/do_events.h"
#include "platform/forms/msgbox.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/system/shell.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"

namespace qor {
namespace fs = std::filesystem;
namespace {

// The fallback replaces Empty and Null only; a text value, even an empty one, is returned as it
// is.
std::string ReadSetting(const OutputRun& run, std::string_view section, std::string_view key, std::string_view fallback) {
  const vb::Variant v = AccessIniFile("readpart", run.programFolder + kSettingsFileName, section, key, fallback);
  return v.IsEmpty() || v.IsNull() ? std::string(fallback) : vb::CStr(v);
}

void ReadRunSettings(OutputRun& run) {
  run.mergeOutput = LeadingInteger(ReadSetting(run, "DataInputSet", "outputcheck", "0"));
  run.pdfOutput = LeadingInteger(ReadSetting(run, "DataInputSet", "outputPDF", "0"));
  run.printOutput = LeadingInteger(ReadSetting(run, "DataInputSet", "outPrint", "0"));
  // Counts columns from 0: the default 1 means column 2 of the rows, hence the + 1 wherever it is
  // used.
  run.outputsort = LeadingInteger(ReadSetting(run, "DataInputSet", "outputsort", "1"));
  run.outputFolder = ReadSetting(run, "DataInputSet", "outpath", "");
  run.dataOptionFlags = ReadDataOptionFlags(DataOptionReader::Output);
  run.endText = ReadDataOptionEndText();
  run.separator = ReadDataOptionSeparator();
}

bool IsEmptyCell(const vb::Variant& v) { return v.IsEmpty() || v.IsNull() || (v.IsString() && v.AsString().empty()); }

// A value that has no text form reads as empty instead of ending the run.
std::string CellText(const vb::Variant& v) {
  try {
    return IsEmptyCell(v) ? std::string() : vb::CStr(v);
  } catch (const std::exception&) {
    return "";
  }
}

// CellText(v) == value, without making the text of a text cell.
bool ReadsAs(const vb::Variant& v, const std::string& value) {
  return v.IsString() ? v.AsString() == value : CellText(v) == value;
}

// Makes two spellings of a folder comparable without touching the disk: "D:/out/" has no file name
// after normalising, so its parent "D:/out" is taken, the same result as for "D:/out" itself.
fs::path FolderOf(const fs::path& p) {
  fs::path folder = p.lexically_normal();
  if (!folder.has_filename()) folder = folder.parent_path();
  return folder;
}

}  // namespace

// A flags text shorter than the position reads as off.
bool OutputRun::OptionOn(int position) const { return vb::Mid(dataOptionFlags, position, 1) == "1"; }

// No separator is added, so outputFolder has to end with one.
std::string OutputRun::GroupFilePath(const std::string& value, const std::string& extension) const {
  return outputFolder + value + "." + extension;
}

// A result without rows is kept as well and not queried again. Adding to a std::map does not move
// its entries, so a returned reference stays valid while the run object lives.
const vb::Variant& OutputRun::ItemRows(const std::string& filter) const {
  auto found = itemRows_.find(filter);
  if (found == itemRows_.end())
    found = itemRows_.emplace(filter, QueryTableRows(systemDatabase, "", "项目明细规则", filter)).first;
  return found->second;
}

int LeadingInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long n = 0;
  // Stopping once n exceeds 32768 keeps n far from overflow while still letting the clamp below
  // see that the value is too large: "99999" ends as 32767, "-40000" as -32768, and "12abc" as 12.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && n <= 32768; ++i) n = n * 10 + (text[i] - '0');
  if (negative) n = -n;
  return static_cast<int>(n < -32768 ? -32768 : n > 32767 ? 32767 : n);
}

bool PrepareOutputRun(OutputRun& run, const vb::Variant& rows, const std::string& templateFile, bool makeTemplateFolder,
                      const TemplateReader& reader) {
  // The table needs two dimensions and at least one row; anything else ends the run without a
  // message.
  if (!rows.IsArray() || rows.AsArray().Dimensions() != 2 || rows.AsArray().UBound(1) < 1) return false;
  run.programFolder = WithSeparator(ProgramFolder());
  run.dataFolder = WithSeparator(GetDataFolder());
  run.systemDatabase = GetSystemDatabasePath();
  if (run.systemDatabase.empty()) return false;

  run.validationOn = State().ValidationOn;
  run.colourRows = QueryTableRows(GetLocalSystemDatabasePath(), "", "colourset", "");
  const std::string templateFolder = run.dataFolder + "输出模板";
  std::error_code ec;
  if (makeTemplateFolder && !fs::is_directory(templateFolder, ec)) fs::create_directories(templateFolder, ec);
  run.templateFile = templateFile;
  run.templatePath = WithSeparator(templateFolder) + templateFile;
  // A listed name that would leave the template folder names no file there.
  if (!sys::NamesFileInFolder(templateFile) || !FileExists(run.templatePath)) {
    forms::MsgBox("模板文件【" + templateFile + "】不存在，请检查！", forms::vbOKOnly | forms::vbExclamation, kOutputTitle);
    return false;
  }
  // A template the writer cannot read would only give empty group files.
  if (!reader.canOpen(run.templatePath)) {
    forms::MsgBox("模板文件【" + templateFile + "】无法打开，请另存为" + reader.format + "格式！",
                  forms::vbOKOnly | forms::vbExclamation, kOutputTitle);
    return false;
  }

  ReadRunSettings(run);
  // Has to follow ReadRunSettings, which supplies the output folder.
  run.savedFiles.Cover(run.outputFolder);
  // Answering no does not stop the run; it goes on with autoCorrectConfirmed still false.
  if (run.OptionOn(4) && forms::MsgBox("已启用导出数据自动修正，确认修正数据吗？", forms::vbYesNo, "修正提醒") == forms::vbYes)
    run.autoCorrectConfirmed = true;

  const vb::Array& table = rows.AsArray();
  const long column = run.outputsort + 1;
  // A setting of -1 gives column 0, and one equal to the number of columns gives a column past the
  // last; both are refused before the table is indexed.
  if (column < 1 || column > table.UBound(2)) {
    TimedMsgBox("请正确定义【输出设置→分类字段】", kOutputTitle, forms::vbCritical, 2000);
    return false;
  }
  for (long r = table.LBound(1); r <= table.UBound(1); ++r) {
    // Rows with a blank classification cell start no group. If every cell is blank, the list stays
    // empty and the result is still true.
    if (IsEmptyCell(table(r, column))) continue;
    const std::string value = CellText(table(r, column));
    bool known = false;
    // The linear search keeps the groups in order of first appearance: North, South, North gives
    // North, South. The order matters because the merge collects everything in the first group's
    // file.
    for (const std::string& g : run.groupValues) known = known || g == value;
    if (!known) run.groupValues.push_back(value);
  }
  return true;
}

void ShowOutputNotice() {
  // Modeless, so that the call returns; the messages run next to let the notice paint before the
  // host's screen is frozen.
  NoticeWindow().Show(forms::vbModeless);
  LetPendingMessagesRun();
  if (xl::Application* host = State().HostApplication) host->SetScreenUpdating(false);
}

void ShowGroupProgress(const OutputRun& run, std::size_t done) {
  NoticeWindow().Label1.Caption =
      "待生成" + std::to_string(run.groupValues.size()) + "个文件，已完成" + std::to_string(done) + "个";
  LetPendingMessagesRun();
}

GroupFile MakeGroupFile(OutputRun& run, const std::string& value, const std::string& groupFile,
                        const std::string& shownExtension) {
  // A value that is no plain file name could reach outside the output folder or a device: nothing
  // is deleted or written for it.
  const fs::path target(groupFile);
  // Compares the folder the finished path really lies in with the output folder, so a value
  // containing ".." or a separator is caught even though the path starts with that folder.
  const bool inFolder = !run.outputFolder.empty() && FolderOf(target.parent_path()) == FolderOf(run.outputFolder);
  std::error_code ec;
  if (sys::IsValidFileName(value) && inFolder) {
    // A report frozen by the person since the run began is kept: the group is left out, named.
    if (sys::IsReadOnlyFileAt(target)) {
      ReportGroupFailure(run, value, groupFile, "是只读文件", "已保留原文件");
      return GroupFile::Kept;
    }
    // The copy is written beside the group's file and put in its place whole: it takes the
    // person's permissions (or those of the report it replaces), never the template's.
    if (sys::CopyFileNoted(run.templatePath, target, ec)) MarkAsReport(groupFile);
  }
  if (sys::IsValidFileName(value) && inFolder && FileExists(groupFile)) return GroupFile::Made;
  // Reached for an unusable name, for a target outside the output folder and when no file is there
  // after the copy; the person sees the same message for all three.
  RefuseOutputRun(value + shownExtension + "命名有误，请重新选择分类字段");
  return GroupFile::Refused;
}

void DropGroupFile(OutputRun& run, const std::string& value, const std::string& groupFile, const std::string& what,
                   const std::string& reason) {
  std::error_code ec;
  // symlink_status looks at the entry itself, so a link or a folder of that name is left alone. An
  // error while removing is ignored, and the group is reported either way.
  if (fs::is_regular_file(fs::symlink_status(groupFile, ec))) fs::remove(groupFile, ec);
  ReportGroupFailure(run, value, groupFile, what, reason);
}

void ReportGroupFailure(OutputRun& run, const std::string& value, const std::string& groupFile, const std::string& what,
                        const std::string& reason) {
  // The merge skips the values in this set. Reporting the same group twice adds it once.
  run.failedGroups.insert(value);
  TimedMsgBox("【" + fs::path(groupFile).filename().string() + "】" + what + "：" + reason, kOutputTitle,
              forms::vbCritical, 2000);
}

void ReportUnfilledFields(OutputRun& run, const std::string& groupFile, const std::vector<std::string>& placeholders) {
  std::string fields;
  // Joined without a separator, so the placeholders have to be distinguishable by themselves.
  for (const std::string& p : placeholders) fields += p;
  const std::string name = fs::path(groupFile).filename().string();
  // This alone makes Complete() false; the group does not enter failedGroups and therefore still
  // takes part in the merge.
  run.unfilled.push_back(name + "：" + fields);
  TimedMsgBox("【" + name + "】有字段未能填入：" + fields, kOutputTitle, forms::vbExclamation, 2000);
}

vb::Variant SelectGroupRows(const vb::Variant& rows, const std::string& value, int outputsort, int start) {
  if (!rows.IsArray() || rows.AsArray().Dimensions() != 2) return {};
  const vb::Array& table = rows.AsArray();
  const long column = outputsort + 1;
  if (column < table.LBound(2) || column > table.UBound(2)) return {};
  std::vector<long> matching;
  // With start 0 the search begins at row 1, with start 1 at row 2.
  for (long r = start + 1; r <= table.UBound(1); ++r)
    if (ReadsAs(table(r, column), value)) matching.push_back(r);
  if (matching.empty()) return {};
  // The matches are collected first because the array is created at its final size. Matching rows
  // 2 and 5 become records 0 and 1, and column c becomes field c - 1.
  vb::Array group(0, static_cast<long>(matching.size()) - 1, 0, table.UBound(2) - 1);
  for (std::size_t i = 0; i < matching.size(); ++i)
    for (long c = 1; c <= table.UBound(2); ++c) group(static_cast<long>(i), c - 1) = table(matching[i], c);
  return vb::Variant(std::move(group));
}

bool LoadGroupItemRules(const OutputRun& run, const vb::Variant& groupRows, int sheetKind, const std::string& key,
                        const vb::Variant& keyRuleRows, const std::string& refusal, vb::Variant& keyItemRules) {
  // On a group sheet the records can belong to different keys, so the rules are fetched per key
  // through the run's cache and keyItemRules is left untouched.
  if (sheetKind == GroupRecordSheet || sheetKind == GroupDirectRecordSheet)
    return LoadItemRuleSlots(groupRows, keyRuleRows, refusal, [&run](const std::string& k) { return run.ItemRows(k); });
  keyItemRules = run.ItemRows(key);
  return true;
}

void EndOutputRun(OutputRun& run) {
  // Flushed before the completion notice and before the folder is opened, so both come after the
  // files were sent to disk.
  run.savedFiles.Flush();
  if (xl::Application* host = State().HostApplication) host->SetScreenUpdating(true);
  // A failed group was named in its own box; the run is not announced as done.
  if (run.Complete()) {
    NoticeWindow().Label1.Caption = "文件生成完毕，请核对……";
    PauseRun(1000);
  }
  // The notice is modeless and may have been closed while messages ran, hence the test before
  // unloading.
  if (NoticeWindow().Loaded()) NoticeWindow().Unload();
  std::error_code ec;
  // The folder is tested again here because the end of a run can also be reached with an empty or
  // vanished output folder.
  if (!run.outputFolder.empty() && fs::is_directory(run.outputFolder, ec) && run.OptionOn(6))
    sys::ShellExecute("open", run.outputFolder, sys::WindowStyle::NormalFocus);
}

void LetPendingMessagesRun() { forms::DoEvents(); }

void PauseRun(long milliseconds) { sys::Clock::Instance().Advance(milliseconds); }

}  // namespace qor
