// A machine with key K (编号, 长度 10 ±0.5 / ±0.2, multi-row items 外观 and 硬度), a workbook template
// "T.xlsx" in the data folder's 输出模板, an output folder, and helpers to run the workbook writer and
// read what it wrote.
#pragma once

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "addin/records/output/report_files.h"
#include "addin/records/output/workbook_reports.h"
#include "addin/records/store/sheet_kind.h"
#include "common/notice.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/system/shell.h"
#include "platform/xl/model/workbooks.h"
#include "tests/addin/records/definitions_fixture.h"
#include "tests/support/command_output.h"

namespace qortest {

class WorkbookReportTest : public DefinitionsTest {
 protected:
  void SetUp() override {
    DefinitionsTest::SetUp();
    CreateItemDetailTable();
    Item(10001, "编号", "", "/", "/", "/", "/", false);
    Item(10002, "长度", "10", "0.5", "0.2", "-0.2", "-0.5", false);
    Item(10003, "外观", "合格", "//", "/", "/", "/", true);
    Item(10004, "硬度", "50", "5", "3", "-3", "-5", true);
    Item(10005, "分类", "", "/", "/", "/", "/", false);
    out = machine.Root() / "out";
    std::filesystem::create_directories(out);
    Setting("DataInputSet", "outpath", out.string() + "/");
    Setting("DataInputSet", "outputsort", "4");
    Setting("dataallset", "checkvalue", "0000000");
    sys::SetShellRecording(true);
    sys::ClearRecordedShellCalls();
    sys::SetFileWrittenObserver([this](const std::filesystem::path& p) { written.push_back(p.filename().string()); });
    // Every text the notice shows, in order.
    qor::NoticeWindow().Label1.Caption.SetHook([this](const std::string&) {
      const std::string caption = qor::NoticeWindow().Label1.Caption.Get();
      if (captions.empty() || captions.back() != caption) captions.push_back(caption);
    });
  }
  void TearDown() override {
    qor::NoticeWindow().Label1.Caption.SetHook({});
    sys::SetFileWrittenObserver(nullptr);
    if (qor::NoticeWindow().Loaded()) qor::NoticeWindow().Unload();
    DefinitionsTest::TearDown();
  }

  void Item(long number, const std::string& name, const std::string& reference, const std::string& upper,
            const std::string& upperInternal, const std::string& lowerInternal, const std::string& lower, bool multi) {
    Sql(SystemDb(),
        "INSERT INTO 项目明细规则 (序号, 分组, 主键, 项目, 基准值, 上偏差, 上内控, 下内控, 下偏差, 别名, 多行, 按分组, 备注) "
        "VALUES (?, '质检', 'K', ?, ?, ?, ?, ?, ?, ?, ?, 0, '')",
        {number, name, reference, upper, upperInternal, lowerInternal, lower, name, multi ? -1 : 0});
  }
  void Setting(const std::string& section, const std::string& key, const std::string& value) {
    qor::AccessIniFile("write", machine.Program() / "TimeData.db", section, key, value);
  }
  // The template: a sheet with a few fixed cells; prepare may change it before it is saved.
  template <class F>
  void MakeTemplate(F prepare, const std::string& name = "T.xlsx") {
    xl::Application other;
    xl::Workbook& wb = other.Workbooks().Add();
    xl::Worksheet& sheet = wb.WorksheetAt(1);
    sheet.Range("A1").SetValue("检验报告");
    prepare(sheet);
    std::filesystem::create_directories(machine.Program() / "输出模板");
    wb.SaveAs(machine.Program() / "输出模板" / name);
  }
  // Output rules (field, row): 序号, 模板, 主键, 项目, 地址, 图片文件夹, 标记.
  static vb::Variant Rules(const std::vector<std::vector<std::string>>& rules, const std::string& file = "T.xlsx") {
    vb::Array a(0, 6, 0, static_cast<long>(rules.size()) - 1);
    for (std::size_t r = 0; r < rules.size(); ++r) {
      const long row = static_cast<long>(r);
      a(0, row) = vb::Variant(row + 1);
      a(1, row) = vb::Variant(file);
      a(2, row) = vb::Variant("K");
      a(3, row) = vb::Variant(rules[r][0]);
      a(4, row) = vb::Variant(rules[r][1]);
      a(5, row) = vb::Variant(rules[r].size() > 3 ? rules[r][3] : "");
      a(6, row) = vb::Variant(rules[r][2]);
    }
    return vb::Variant(std::move(a));
  }
  // OutputRows (row, column) from 1: 编号, 长度, 外观, 硬度, 分类.
  static vb::Variant Records(const std::vector<std::vector<vb::Variant>>& records) {
    vb::Array a(1, static_cast<long>(records.size()), 1, 5);
    for (std::size_t r = 0; r < records.size(); ++r)
      for (std::size_t c = 0; c < records[r].size(); ++c) a(static_cast<long>(r + 1), static_cast<long>(c + 1)) = records[r][c];
    return vb::Variant(std::move(a));
  }
  void Run(const vb::Variant& rules, const vb::Variant& records, int kind = qor::KeyDirectRecordSheet) {
    qor::WriteWorkbookReports(rules, records, kind, "K");
  }
  // A written workbook's first sheet, read back from the file.
  xl::Worksheet& Written(const std::string& name) {
    reader = std::make_unique<xl::Application>();
    return reader->Workbooks().Open(out / name).WorksheetAt(1);
  }
  std::vector<std::string> FilesOut() {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(out)) files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
  }
  // The answer to the question before a report replaces a file it did not write: replace.
  void ReplaceWhenAsked() { driver.QueueAnswer(forms::vbYes, "不是本程序生成的报告"); }
  std::vector<std::string> Prompts() {
    std::vector<std::string> prompts;
    for (const auto& box : driver.MessageBoxes()) prompts.push_back(box.request.prompt);
    return prompts;
  }

  std::filesystem::path out;
  std::vector<std::string> written, captions;
  std::unique_ptr<xl::Application> reader;
};

}  // namespace qortest
