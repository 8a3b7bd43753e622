// The frame both report writers share: the run's settings, the template and classification checks,
// the grouping of the records, the progress notice, the group file made from the template, the
// selection of a group's records and the end of the run.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/db_access.h"
#include "platform/system/files.h"
#include "platform/vb/variant.h"

namespace qor {

// The values one writer call works with; nothing of it outlives the call.
struct OutputRun {
  HeldConnections connections;  // the run's reads open each database file once
  sys::DeferredFlush savedFiles;  // the files of the output folder reach the disk together, at the end
  std::string programFolder, dataFolder, systemDatabase;
  std::string templateFile, templatePath;
  vb::Variant colourRows;     // ColourSetRows
  bool validationOn = false;  // ValidationOn when the run began
  // [DataInputSet]
  int mergeOutput = 0, pdfOutput = 0, printOutput = 0, outputsort = 1;
  std::string outputFolder;
  // [dataallset]
  std::string dataOptionFlags, endText, separator;
  bool autoCorrectConfirmed = false;
  std::vector<std::string> groupValues;  // OutputGroupValues
  // Groups whose file could not be opened or saved: reported, left out of the merge.
  std::set<std::string> failedGroups;
  bool unmerged = false;  // the merge could not open the first group's file

  // No group failed and the merge, when asked for, was done: the end may say the files are ready.
  std::vector<std::string> unfilled;  // "file: fields" of reports written with fields left unfilled
  bool Complete() const { return failedGroups.empty() && !unmerged && unfilled.empty(); }

  // Character `position` (from 1) of the data options is "1".
  bool OptionOn(int position) const;
  // OutputFolder & value & "." & extension.
  std::string GroupFilePath(const std::string& value, const std::string& extension) const;
  // The rows of 项目明细规则 for a filter (a key, or key|多列), read once in a run: the rules do
  // not change while it runs, and every group asks for the same.
  const vb::Variant& ItemRows(const std::string& filter) const;

 private:
  mutable std::map<std::string, vb::Variant> itemRows_;
};

// The number a text starts with as a 16-bit integer (blanks skipped, a sign allowed; 0 without one).
int LeadingInteger(std::string_view text);

// How a writer reads its templates: whether it can open one, and the format it asks for otherwise.
struct TemplateReader {
  bool (*canOpen)(const std::string& path);
  const char* format;  // "DOCX", "XLSX"
};

// Steps before the notice: the paths, the colours and the validation copy, the template folder
// (made when missing and makeTemplateFolder is set), the template's existence and whether the
// writer can read it ("模板文件【…】无法打开，请另存为<format>格式！"), the settings, the auto-correct
// question and the grouping by the classification column. rows: OutputRows (row, column) from 1.
// False when the run ends here (the messages shown).
bool PrepareOutputRun(OutputRun& run, const vb::Variant& rows, const std::string& templateFile, bool makeTemplateFolder,
                      const TemplateReader& reader);

// Shows the notice, lets pending messages run and freezes the host's screen.
void ShowOutputNotice();
// "待生成N个文件，已完成i个", then pending messages.
void ShowGroupProgress(const OutputRun& run, std::size_t done);

// What became of a group's file: made from the template; kept, as a file marked read-only is (the
// group is reported and left out, the run goes on); refused, and the run ends.
enum class GroupFile { Made, Kept, Refused };

// Replaces the group's file by a fresh copy of the template, which takes the person's permissions (or
// the mode of the file it replaces). A value that cannot name a file of the output folder is refused
// ("<value><shownExtension>命名有误，请重新选择分类字段") before anything is written.
GroupFile MakeGroupFile(OutputRun& run, const std::string& value, const std::string& groupFile,
                        const std::string& shownExtension);

// A group that could not be written: a timed box names its file with the reason
// ("【North.xlsx】<what>：<reason>") and the group counts as failed.
void ReportGroupFailure(OutputRun& run, const std::string& value, const std::string& groupFile, const std::string& what,
                        const std::string& reason);
// A report written with placeholders of fields it was given still in it: named in a box, and the
// run is not announced as done (the file is kept and merged as written).
void ReportUnfilledFields(OutputRun& run, const std::string& groupFile, const std::vector<std::string>& placeholders);
// The same for a group whose copy could not be opened or saved: the copy goes first, as it holds no
// report. The caller has closed the copy's workbook or document.
void DropGroupFile(OutputRun& run, const std::string& value, const std::string& groupFile, const std::string& what,
                   const std::string& reason);

// The records of rows whose classification value (column outputsort + 1) reads as value, in order,
// as (record, field) from 0; Empty when none matches. start: rows before start + 1 are not looked at.
vb::Variant SelectGroupRows(const vb::Variant& rows, const std::string& value, int outputsort, int start);

// The item rules of a group's records: for group record sheets (kinds 3 and 4) loaded into the item
// rule slots by the key rule rows, whose refusal (a group of more than 100 records) ends the run and
// gives false; for key sheets the key's item rows, returned in keyItemRules.
bool LoadGroupItemRules(const OutputRun& run, const vb::Variant& groupRows, int sheetKind, const std::string& key,
                        const vb::Variant& keyRuleRows, const std::string& refusal, vb::Variant& keyItemRules);

// The end of a run: the files written flushed to disk, screen updating on, "文件生成完毕，请核对……"
// for a second unless a group failed or the merge was not done, the notice unloaded, and the output
// folder opened when the data options ask for it.
void EndOutputRun(OutputRun& run);

// Lets pending window messages run (DoEvents: due timers, then what a person did meanwhile); pauses of the run go by the system clock.
void LetPendingMessagesRun();
void PauseRun(long milliseconds);

}  // namespace qor
