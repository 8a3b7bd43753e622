/*
 * Turns the rows of one run into Word documents, group by group. The run is prepared and leftover
 * foreign files are settled first, and only then is a word processor created. Each group value
 * then gets its file, its rows and its item rules, bundled for the installed fill step. A file
 * that cannot be opened costs only its own group, while a refusal ends the whole run and skips the
 * merge and the closing of the run.
 */
#include "addin/records/output/word_reports.h"

#include <exception>
#include <memory>

#include "addin/frame/addin_state.h"
#include "addin/records/output/item_rule_slots.h"
#include "addin/records/output/output_merge.h"
#include "addin/records/output/report_files.h"
#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/sheet_kind.h"
#include "common/db_access.h"
#include "common/file_helpers.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "addin/records/output/run_refusal.h"

namespace qor {
namespace {

// Held inside a function so that it is initialised on first use, even when SetWordGroupFill is
// called while other globals are still being constructed.
WordGroupFillStep& HandedFill() {
  static WordGroupFillStep step = nullptr;
  return step;
}

void ShowWordStartFailure() {
  if (State().HostName == "WPS")
    forms::MsgBox(std::string("打开WPS程序失败，确认WPS已升级到新版本") + "\r\r" + "执行WPS Office综合修复/配置工具→高级→" +
                      "\r\r" + "兼容设置→选中WPS Office 兼容第三方系统和软件" + "\r\r\r" + "重新启动WPS后，再执行导出文件命令",
                  forms::vbOKOnly | forms::vbInformation, kOutputTitle);
  else
    forms::MsgBox("打开word程序失败，不能导出生成报告", forms::vbOKOnly | forms::vbExclamation, kOutputTitle);
}

// Closes the run's private word processor, whatever it still holds.
struct WordInstance {
  // Stays null when Create throws, and has already quit after a complete run; the destructor
  // checks for both.
  std::unique_ptr<word::Application> application;
  ~WordInstance() {
    if (application && !application->HasQuit()) application->Quit();
  }
};

}  // namespace

void SetWordGroupFill(WordGroupFillStep step) { HandedFill() = step; }

void WriteWordReports(const std::string& templateFile, const vb::Variant& rows, int sheetKind, const std::string& key,
                      const vb::Variant& inputRules) {
  OutputRun run;
  if (!PrepareOutputRun(run, rows, templateFile, !State().NetworkModeOn, {&word::CanOpen, "DOCX"})) return;
  const std::string extension = GetFileExtension(templateFile);
  if (!SettleForeignFiles(run, extension)) return;
  // Declared outside the try so that each later return destroys it and thereby quits the word
  // processor.
  WordInstance instance;
  try {
    instance.application = word::Application::Create();
  } catch (const word::WordError&) {
    ShowWordStartFailure();
    return;
  }
  word::Application& application = *instance.application;
  ShowOutputNotice();

  for (std::size_t i = 0; i < run.groupValues.size(); ++i) {
    const std::string& value = run.groupValues[i];
    ShowGroupProgress(run, i);
    const std::string groupFile = run.GroupFilePath(value, extension);
    // The refusal leaves no document of the run open: the private instance goes with it.
    const GroupFile made = MakeGroupFile(run, value, groupFile, "." + extension);
    if (made == GroupFile::Refused) return;
    if (made == GroupFile::Kept) continue;

    word::Document* document = nullptr;
    long tableCount = 0;
    try {
      application.Visible = false;
      document = &application.Open(groupFile);
    } catch (const std::exception& e) {
      DropGroupFile(run, value, groupFile, "无法打开", e.what());
      continue;
    }
    // Errors here are swallowed: the group is still filled, with a table count of 0 if counting
    // did not succeed.
    try {
      application.Activate();
      tableCount = document->TablesCount();
    } catch (const std::exception&) {
    }
    const vb::Variant itemRuleColumns = GetQueryColumns(run.systemDatabase, "", "项目明细规则");
    const vb::Variant groupRows = SelectGroupRows(rows, value, run.outputsort, 0);
    vb::Variant keyItemRules;
    if (!LoadGroupItemRules(run, groupRows, sheetKind, key, inputRules, kWordSlotRefusal, keyItemRules)) return;
    // Holds references to variables of this loop pass, so a step must not keep it after returning.
    WordGroupFill fill{run,       application,     *document, key,   sheetKind, groupRows, keyItemRules,
                       tableCount, itemRuleColumns, value,     groupFile, i + 1 == run.groupValues.size()};
    if (WordGroupFillStep step = HandedFill()) {
      if (!step(fill)) return;
    } else {
      application.Close(*document);
    }
  }
  // Merging uses the running word processor and therefore comes before Quit.
  if (run.mergeOutput == 1 && !run.groupValues.empty()) MergeWordReports(run, application, extension);
  application.Quit();
  EndOutputRun(run);
}

}  // namespace qor
