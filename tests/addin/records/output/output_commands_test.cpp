// The three output commands, the dispatch to the writers and the output settings dialog, on a key
// 零件 (编号, 长度, 分类) whose record sheet 零件记录 is active beside its own sheet, with a workbook
// template T.xlsx whose rules write 编号 into A3:A30.
#include <gtest/gtest.h>

#include "addin/frame/addin_state.h"
#include "addin/records/output/frm_data_out.h"
#include "addin/records/output/output_commands.h"
#include "addin/records/output/output_dispatch.h"
#include "addin/records/output/word_reports.h"
#include "tests/addin/records/output/workbook_report_fixture.h"

namespace {

using qortest::WorkbookReportTest;

class OutputCommandsTest : public WorkbookReportTest {
 protected:
  void SetUp() override {
    WorkbookReportTest::SetUp();
    Items("检验", "零件", 20000, {"编号", "长度", "分类"});
    MakeTemplate([](xl::Worksheet&) {});
    TemplateEntry("零件", "T.xlsx");
    Rule("零件", "T.xlsx");
    Setting("DataInputSet", "outputsort", "2");
    book->WorksheetAt(1).SetName("零件");
    records = &book->AddWorksheet(nullptr, &book->WorksheetAt(1));
    records->SetName("零件记录");
    Fill({{"编号", "长度", "分类"}, {"", "mm", ""}});
  }
  // Item rows of a key, numbered from first + 1; byGroup: its records are kept by its group.
  void Items(const std::string& group, const std::string& key, long first, const std::vector<std::string>& names,
             bool byGroup = false) {
    for (std::size_t n = 0; n < names.size(); ++n)
      Sql(SystemDb(), "INSERT INTO 项目明细规则 (序号, 分组, 主键, 项目, 多行, 按分组) VALUES (?, ?, ?, ?, 0, ?)",
          {first + 1 + static_cast<long>(n), group, key, names[n], byGroup ? -1 : 0});
  }
  // The sheet of a key (or group) and its record sheet, which becomes the active sheet.
  xl::Worksheet& RecordSheet(const std::string& name) {
    book->AddWorksheet().SetName(name);
    xl::Worksheet& sheet = book->AddWorksheet();
    sheet.SetName(name + "记录");
    return sheet;
  }
  void TemplateEntry(const std::string& key, const std::string& file) {
    Sql(SystemDb(), "INSERT INTO 输出模板清单 (序号, 模板, 分组, 主键, 按分组, 备注) VALUES (1, ?, '检验', ?, 0, '')",
        {file, key});
  }
  void Rule(const std::string& name, const std::string& file) {
    Sql(SystemDb(),
        "INSERT INTO 输出规则设置 (序号, 模板, 主键, 项目名称, 单元格地址, 图片路径, 备注) VALUES (1, ?, ?, '编号', "
        "'A3:A30', '', '记录1')",
        {file, name});
  }
  // Rows of the record sheet from row 1 (columns A, B, C).
  void Fill(const std::vector<std::vector<std::string>>& rows, long firstRow = 1) {
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        if (!rows[r][c].empty())
          records->Cells(firstRow + static_cast<long>(r), static_cast<long>(c) + 1).SetValue(vb::Variant(rows[r][c]));
  }
  // The 编号 values a group's workbook received, in order.
  std::string Numbers(const std::string& group) {
    if (!std::filesystem::exists(out / (group + ".xlsx"))) return "(none)";
    xl::Worksheet& sheet = Written(group + ".xlsx");
    std::string numbers;
    for (long r = 3; r <= 30 && !vb::CStr(sheet.Cells(r, 1).Value()).empty(); ++r)
      numbers += (numbers.empty() ? "" : ",") + vb::CStr(sheet.Cells(r, 1).Value());
    return numbers;
  }
  std::vector<std::string> Timed() {
    std::vector<std::string> texts;
    for (const auto& box : driver.TimedBoxes()) texts.push_back(box.title + ":" + box.text);
    return texts;
  }
  bool DialogShown() {
    for (const std::string& line : driver.Lines())
      if (line == "form Frm_data_out shown") return true;
    return false;
  }
  xl::Worksheet* records = nullptr;
};

TEST_F(OutputCommandsTest, TheRegionRefusesSheetsThatAreNoRecordSheets) {
  const std::string notOutput = "提示:本工作表不支持记录输出，有需要可执行手动合并命令";
  const std::string inputSheet = "提示:本工作表为录入表，请打开对应记录表后执行【记录输出】命令";
  Items("组", "组键甲", 30000, {"x"}, true);
  struct Case {
    std::string sheet;
    int cachedKind;  // -1: classified from the definitions
    std::string notice;
  } cases[] = {{"普通表", -1, notOutput}, {"组键甲", -1, notOutput}, {"基础表", 1, "提示:多列基础数据，不支持记录输出"},
               {"组录入", 2, inputSheet}, {"键录入", 5, inputSheet}};
  for (const Case& c : cases) {
    xl::Worksheet& sheet = book->AddWorksheet();
    sheet.SetName(c.sheet);
    sheet.Range("A1:A3").SetValue(1);
    if (c.cachedKind > 0) qor::ClassifiedSheetCache() = {c.sheet, static_cast<qor::SheetKind>(c.cachedKind)};
    const std::size_t before = driver.TimedBoxes().size();
    EXPECT_FALSE(qor::GetRecordDataRegion().IsArray()) << c.sheet;
    ASSERT_EQ(driver.TimedBoxes().size(), before + 1) << c.sheet;
    EXPECT_EQ(Timed().back(), c.notice) << c.sheet;
    EXPECT_EQ(driver.TimedBoxes().back().milliseconds, 2500);
  }
  records->Activate();
  records->Range("A2:C30").Clear();
  qor::OutputAllRows();
  EXPECT_EQ(Timed().back(), "提醒:当前区域没有数据");
  EXPECT_FALSE(DialogShown());
}

TEST_F(OutputCommandsTest, AllRowsGoFromTheFirstDataRowToTheUsedRangesLastRow) {
  // Two title rows (F = 3) and a used range of two rows: nothing to output.
  qor::OutputAllRows();
  EXPECT_TRUE(DialogShown());  // closed by its close box: the run goes on with the stored keys
  EXPECT_EQ(Timed().back(), "提醒:选择区域没有数据");
  Fill({{"n1", "1", "North"}}, 3);
  qor::OutputAllRows();
  EXPECT_EQ(FilesOut(), (std::vector<std::string>{"North.xlsx"}));
  EXPECT_EQ(Numbers("North"), "n1");

  // A used range B5:F20 (column A empty): the last rows are output too.
  records->Range("A1:C30").Clear();
  std::filesystem::remove(out / "North.xlsx");
  records->Range("B5").SetValue("x");
  records->Range("F20").SetValue("x");
  records->Range("C6").SetValue("North");
  records->Range("C20").SetValue("Last");
  qor::OutputAllRows();
  EXPECT_EQ(FilesOut(), (std::vector<std::string>{"Last.xlsx", "North.xlsx"}));

  // A key of one item and one record: the single cell read reaches the writer as a table.
  Items("检验", "单项", 70000, {"编号"});
  TemplateEntry("单项", "T.xlsx");
  Rule("单项", "T.xlsx");
  xl::Worksheet& single = RecordSheet("单项");
  single.Range("A1").SetValue("编号");
  single.Range("A3").SetValue("Solo");
  Setting("DataInputSet", "outputsort", "0");
  qor::OutputAllRows();
  EXPECT_EQ(Numbers("Solo"), "Solo");
}

TEST_F(OutputCommandsTest, SelectedAreasGoInAddressOrderAndMustLieInTheDataRows) {
  Fill({{"r3", "", "G"}, {"r4", "", "G"}, {"r5", "", "G"}, {"r6", "", "G"}, {"r7", "", "G"}, {"r8", "", "G"},
        {"r9", "", "G"}},
       3);
  app.Range("$A$8:$F$9,$A$3:$F$5").Select();
  qor::OutputSelectedRows();
  EXPECT_EQ(Numbers("G"), "r8,r9,r3,r4,r5");
  app.Range("$A$3:$F$5,$C$4:$C$4").Select();
  qor::OutputSelectedRows();
  EXPECT_EQ(Numbers("G"), "r3,r4,r5,r4");

  auto dialogs = [&] { return std::count(driver.Lines().begin(), driver.Lines().end(), "form Frm_data_out shown"); };
  const auto shown = dialogs();
  app.Range("$A$8:$A$12").Select();
  qor::OutputSelectedRows();
  EXPECT_EQ(Timed().back(), "提醒:选择区域不在数据区");
  EXPECT_EQ(dialogs(), shown);  // refused before the dialog
  app.Range("$A$2:$A$4").Select();
  qor::OutputSelectedRows();
  EXPECT_EQ(Timed().back(), "提醒:第2行选择区域不在数据区");
  EXPECT_TRUE(DialogShown());

  app.Range("B1").Select();
  qor::OutputCurrentRow();
  EXPECT_EQ(Timed().back(), "提醒:选择区域不在数据区");
  app.Range("B2").Select();
  qor::OutputCurrentRow();
  EXPECT_EQ(Timed().back(), "提醒:第2行选择区域不在数据区");
  app.Range("C7").Select();
  qor::OutputCurrentRow();
  EXPECT_EQ(Numbers("G"), "r7");
}

TEST_F(OutputCommandsTest, TheDispatchChecksTheFolderAndFindsTheTemplateByKeyOrGroup) {
  Fill({{"n1", "1", "North"}}, 3);
  const vb::Variant rows = [] {
    vb::Array a(1, 1, 1, 3);
    a(1, 1) = vb::Variant("n1");
    a(1, 3) = vb::Variant("North");
    return vb::Variant(std::move(a));
  }();
  for (const std::string& folder : {std::string(), (out / "missing").string() + "/"}) {
    Setting("DataInputSet", "outpath", folder);
    qor::StartRecordOutput(rows);
    EXPECT_EQ(driver.TimedBoxes().back(), (forms::TimedBoxRequest{"输出路径错误，请重新设置", "提示", 0, 2000}));
  }
  Setting("DataInputSet", "outpath", out.string() + "/");

  // The workbook writer runs with the host's events suspended, and they are on again after it.
  std::vector<bool> suspended;
  qor::NoticeWindow().Label1.Caption.SetHook([&](const std::string&) { suspended.push_back(qor::State().EventsSuspended); });
  qor::StartRecordOutput(rows);
  EXPECT_EQ(Numbers("North"), "n1");
  ASSERT_FALSE(suspended.empty());
  EXPECT_TRUE(suspended.front());
  EXPECT_FALSE(qor::State().EventsSuspended);

  struct Case {
    std::string templateFile;
    bool withRules;
    std::string notice;  // empty: none
  } cases[] = {{"report.pdf", true, "提示:请设置Word或Excel格式输出模板"},
               {"", true, "提示:未设置零件对应输出模板"},
               {"T.xlsx", false, "提示:请设置T.xlsx对应输出规则设置"}};
  for (const Case& c : cases) {
    Sql(SystemDb(), "DELETE FROM 输出模板清单");
    Sql(SystemDb(), "DELETE FROM 输出规则设置");
    TemplateEntry("零件", c.templateFile);
    if (c.withRules) Rule("零件", c.templateFile);
    const std::size_t before = driver.TimedBoxes().size();
    EXPECT_FALSE(qor::GetOutputTemplateAndRules().IsArray()) << c.templateFile;
    ASSERT_EQ(driver.TimedBoxes().size(), before + 1);
    EXPECT_EQ(Timed().back(), c.notice);
  }
  // No entry at all: silence.
  Sql(SystemDb(), "DELETE FROM 输出模板清单");
  const std::size_t before = driver.TimedBoxes().size();
  EXPECT_FALSE(qor::GetOutputTemplateAndRules().IsArray());
  EXPECT_EQ(driver.TimedBoxes().size(), before);

  // A Word template of any letter case goes to the word-processor writer: one field per entry.
  TemplateEntry("零件", "Report.Docx");
  const vb::Variant word = qor::GetOutputTemplateAndRules();
  ASSERT_TRUE(word.IsArray());
  EXPECT_EQ(word.AsArray().UBound(1), 0);
  EXPECT_EQ(vb::CStr(word.AsArray()(0, 0)), "Report.Docx");
}

TEST_F(OutputCommandsTest, GroupSheetsUseTheGroupKeysTemplateAndKeysWithApostrophesWork) {
  // A group 组甲 with input rules, its key 甲键 stored by group; its record sheet 组甲记录 active.
  Items("组甲", "甲键", 40000, {"编号", "分类"}, true);
  Sql(SystemDb(), "INSERT INTO 录入规则设置 (序号, 模板, 主键, 项目名称, 单元格地址, 图片路径, 备注) VALUES (1, 'in.xlsx', '组甲', '编号', 'A3', '', '标题1')");
  TemplateEntry("甲键", "T.xlsx");
  Rule("组甲", "T.xlsx");
  xl::Worksheet& groupRecords = RecordSheet("组甲");
  groupRecords.Range("A1").SetValue("编号");
  groupRecords.Range("B1").SetValue("分类");
  groupRecords.Range("A3").SetValue("g1");
  groupRecords.Range("B3").SetValue("GroupOut");
  Setting("DataInputSet", "outputsort", "1");
  qor::OutputAllRows();
  EXPECT_EQ(Numbers("GroupOut"), "g1");

  // A key with an apostrophe.
  Items("检验", "O'Neil", 50000, {"编号", "长度", "分类"});
  TemplateEntry("O'Neil", "T.xlsx");
  Rule("O'Neil", "T.xlsx");
  xl::Worksheet& oneil = RecordSheet("O'Neil");
  oneil.Range("A1").SetValue("编号");
  oneil.Range("A3").SetValue("o1");
  oneil.Range("C3").SetValue("Apostrophe");
  Setting("DataInputSet", "outputsort", "2");
  qor::OutputAllRows();
  EXPECT_EQ(Numbers("Apostrophe"), "o1");

  // A sheet name of fewer than four characters ends the lookup silently.
  Items("检验", "AB", 60000, {"编号"});
  TemplateEntry("AB", "");
  book->AddWorksheet().SetName("AB");
  const std::size_t before = driver.TimedBoxes().size();
  EXPECT_FALSE(qor::GetOutputTemplateAndRules().IsArray());
  EXPECT_EQ(driver.TimedBoxes().size(), before);
}

TEST_F(OutputCommandsTest, TheDialogLoadsTheStoredKeysAndItsDefaults) {
  Setting("DataInputSet", "outputsort", "");
  Setting("DataInputSet", "outpath", "");
  records->Range("B1").SetValue("姓名");
  records->Range("C1").Clear();
  {
    qor::Frm_data_out dialog;
    dialog.Load();
    EXPECT_EQ(dialog.Check1.Value(), forms::vbUnchecked);
    EXPECT_EQ(dialog.Check2.Value(), forms::vbUnchecked);
    EXPECT_EQ(dialog.Check3.Value(), forms::vbUnchecked);
    EXPECT_EQ(dialog.Combo6.Text(), "2");
    ASSERT_EQ(dialog.Combo7.ListCount(), 3);
    EXPECT_EQ(dialog.Combo7.List(0), "编号(A)");
    EXPECT_EQ(dialog.Combo7.List(1), "姓名(B)");
    EXPECT_EQ(dialog.Combo7.List(2), "(C)");
    EXPECT_EQ(dialog.Combo7.ListIndex(), 1);
    EXPECT_EQ(dialog.Combo1.Text(), "零件记录");
    EXPECT_EQ(dialog.Combo2.Text(), "T.xlsx");
    EXPECT_EQ(dialog.Combo3.Text(), "工作薄样式");
    EXPECT_EQ(dialog.Text1.Text(), "");
    EXPECT_EQ(dialog.Text1.BackColor(), 0x0000FF);
    dialog.Command1.Value = true;
    EXPECT_EQ(Prompts().back(), "先设置输出文件保存路径");
    EXPECT_EQ(driver.MessageBoxes().back().request.title, "输出提示");
    EXPECT_TRUE(dialog.Loaded());
    dialog.Unload();
  }
  struct Case {
    std::string title;
    int selected;
  } titles[] = {{"7", 7}, {"8", 1}, {"12", 1}, {"2.5", 2}, {"-1", -1}};
  for (const Case& c : titles) {
    Setting("DataInputSet", "outputtitle", c.title);
    qor::Frm_data_out dialog;
    dialog.Load();
    EXPECT_EQ(dialog.Combo6.ListIndex(), c.selected) << c.title;
    dialog.Unload();
  }

  // PDF and print both stored: only 直接打印 stays ticked, and OK stores what the boxes show.
  Setting("DataInputSet", "outputPDF", "1");
  Setting("DataInputSet", "outPrint", "1");
  Setting("DataInputSet", "outpath", out.string() + "/");
  driver.QueueFormActions("Frm_data_out", "click Command1");
  qor::ShowOutputSettingsDialog();
  auto stored = [&](const std::string& key) {
    return vb::CStr(qor::AccessIniFile("readpart", machine.Program() / "TimeData.db", "DataInputSet", key, "none"));
  };
  EXPECT_EQ(stored("outputPDF"), "0");
  EXPECT_EQ(stored("outPrint"), "1");
  EXPECT_EQ(stored("outputtitle"), "-1");
  EXPECT_EQ(stored("outputsort"), "1");

  // Ticking PDF unticks 直接打印; choosing "3" stores 2; a picked folder gets its separator.
  const std::filesystem::path picked = machine.Root() / "picked";
  std::filesystem::create_directories(picked);
  driver.QueuePick({picked.string()});
  driver.QueueFormActions("Frm_data_out", "tick Check2; choose Combo6 3; choose Combo7 编号(A); click Text1; click Command1");
  qor::ShowOutputSettingsDialog();
  EXPECT_EQ(stored("outputPDF"), "1");
  EXPECT_EQ(stored("outPrint"), "0");
  EXPECT_EQ(stored("outputtitle"), "2");
  EXPECT_EQ(stored("outputsort"), "0");
  EXPECT_EQ(stored("outpath"), picked.string() + "/");
  EXPECT_TRUE(driver.Failures().empty());

  // A cancelled picker changes nothing; the close box writes nothing.
  driver.QueuePickCancel();
  driver.QueueFormActions("Frm_data_out", "click Text1; tick Check1; click Command1");
  qor::ShowOutputSettingsDialog();
  EXPECT_EQ(stored("outpath"), picked.string() + "/");
  EXPECT_EQ(stored("outputcheck"), "1");
  driver.QueueFormActions("Frm_data_out", "untick Check1");
  qor::ShowOutputSettingsDialog();
  EXPECT_EQ(stored("outputcheck"), "1");
}

TEST_F(OutputCommandsTest, TheDialogShowsTheKindOfTemplate) {
  struct Case {
    std::string file;
    std::string combo2, combo3;
  } cases[] = {{"报告.docx", "报告.docx", "Word文档"}, {"T.xlsx", "T.xlsx", "工作薄样式"},
               {"", "需先进行【输出模板/输出规则】设置", "工作薄样式"}};
  for (const Case& c : cases) {
    Sql(SystemDb(), "DELETE FROM 输出模板清单");
    if (!c.file.empty()) TemplateEntry("零件", c.file);
    qor::Frm_data_out dialog;
    dialog.Load();
    EXPECT_EQ(dialog.Combo2.Text(), c.combo2) << c.file;
    EXPECT_EQ(dialog.Combo3.Text(), c.combo3) << c.file;
    EXPECT_EQ(dialog.Combo2.BackColor() == 0x0000FF, c.file.empty()) << c.file;
    dialog.Unload();
  }
  // Without a template OK still saves.
  driver.QueueFormActions("Frm_data_out", "tick Check1; click Command1");
  qor::ShowOutputSettingsDialog();
  EXPECT_EQ(vb::CStr(qor::AccessIniFile("readpart", machine.Program() / "TimeData.db", "DataInputSet", "outputcheck", "")),
            "1");
}

}  // namespace
