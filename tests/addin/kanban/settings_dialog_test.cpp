// The kanban settings dialog: loading and saving [workarea], page rows on the sheet 看板, the page
// list with its workbook chooser and stored rows, the field ranges, and the picture choosers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/kanban/frm_workarea.h"
#include "addin/kanban/frm_workarea_set.h"
#include "addin/kanban/kanban_settings.h"
#include "addin/kanban/page_rows.h"
#include "addin/kanban/settings_fields.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/runtime_state.h"
#include "common/settings_file.h"
#include "platform/db/connection.h"
#include "platform/forms/script_driver.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/immutable_file.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;

std::string Stored(const std::string& key) {
  return vb::CStr(qor::AccessIniFile("readpart", qor::SettingsFile(), "workarea", key, ""));
}
void Store(const std::string& key, const std::string& value) {
  qor::AccessIniFile("write", qor::SettingsFile(), "workarea", key, value);
}

const char* const kHeader[] = {"序号", "滚动行", "标题行", "间隔秒", "标题1", "标题2", "标题3", "日期时间1",
                               "日期时间2", "星期", "页码", "标题显示设置", "跑马灯滚动", "跑马灯宽",
                               "跑马灯速度", "跑马灯内容", "状态栏底部高", "状态栏顶部高",
                               "状态栏背景色图片", "工作薄", "工作表", "路径"};

class SettingsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::SetUiDriver(&driver);
    qor::State().HostApplication = &app;
    qor::State().KanbanOn = false;
    qor::BoardState() = qor::KanbanState{};
    qor::RuntimeState().ClearPathCaches();  // a path found on another test's machine
  }
  void TearDown() override {
    if (dialog.Loaded()) dialog.Unload();
    qor::Frm_workarea::Instance().Timer3.Enabled = false;
    qor::State().KanbanOn = false;
    qor::State().HostApplication = nullptr;
    forms::SetUiDriver(nullptr);
  }
  // A saved workbook with a sheet 看板 (header row only) and the sheets Sheet1 and Data.
  xl::Workbook& SavedBook(const std::string& name = "plan.xlsx") {
    xl::Workbook& book = app.Workbooks().Add();
    book.WorksheetAt(1).SetName("Sheet1");
    book.AddWorksheet(nullptr, &book.WorksheetAt(1)).SetName("Data");
    xl::Worksheet& pages = book.AddWorksheet(nullptr, &book.WorksheetAt(2));
    pages.SetName("看板");
    for (int c = 0; c < 22; ++c) pages.Cells(1, c + 1).SetValue(vb::Variant(std::string(kHeader[c])));
    book.SaveAs(machine.Root() / name);
    return book;
  }
  // Table 看板 made anew in the program folder's system database, with the given inserts.
  void PageTable(const std::vector<std::string>& inserts) {
    db::Connection cn(qor::ConnectionString(qor::GetLocalSystemDatabasePath()));
    std::string columns = "序号 integer";
    for (int c = 1; c < 22; ++c) columns += std::string(", ") + kHeader[c] + " text";
    cn.Execute("drop table if exists 看板");
    cn.Execute("create table 看板 (" + columns + ")");
    for (const std::string& insert : inserts) cn.Execute(insert);
  }
  std::size_t TimedCount(const std::string& text) const {
    std::size_t n = 0;
    for (const forms::TimedBoxRequest& t : driver.TimedBoxes()) n += t.text == text ? 1 : 0;
    return n;
  }
  // The dialog shown modeless: actions act on it at once and its controls can be looked at.
  void Open() { dialog.Show(forms::vbModeless); }
  void Act(const std::string& actions) {
    EXPECT_TRUE(driver.QueueFormActions("Frm_workarea_set", actions)) << actions;
  }
  std::vector<forms::TimedBoxRequest> Timed() const { return driver.TimedBoxes(); }
  std::string Cell(long row, long col) {
    return vb::CStr(app.ActiveWorkbook()->WorksheetNamed("看板").Cells(row, col).Value());
  }

  qortest::TempMachine machine{true};
  forms::ScriptDriver driver;
  xl::Application app;
  qor::Frm_workarea_set dialog;
};

TEST_F(SettingsDialogTest, LoadsWithoutKeysTheLoopDigitAndTheBoardRunning) {
  Open();
  for (int i = 0; i <= 14; ++i) EXPECT_EQ(dialog.Text4(i).Text(), "") << i;
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(dialog.Combo1(i).ListIndex(), -1) << i;
  std::string boxes;
  for (int i = 0; i <= 4; ++i) boxes += dialog.Check1(i).Value() == forms::vbChecked ? "1" : "0";
  for (int i = 0; i <= 5; ++i) boxes += dialog.Check4(i).Value() == forms::vbChecked ? "1" : "0";
  EXPECT_EQ(boxes, "0111011" "0000");
  EXPECT_EQ(dialog.Text4(9).BackColor(), 0);
  EXPECT_EQ(dialog.Check2.Value(), forms::vbUnchecked);
  EXPECT_EQ(dialog.Height(), qor::kSettingsDialogHeight);
  EXPECT_FALSE(dialog.List1.Visible() || dialog.Text3.Visible() || dialog.Label1(1).Visible());
  EXPECT_EQ(dialog.Combo1(4).ListCount(), 3);
  dialog.Unload();

  Store("checkvalue_dowm", "0001");
  Store("Clo_display6", "20");
  Open();
  EXPECT_EQ(dialog.Check2.Value(), forms::vbChecked);
  EXPECT_EQ(dialog.Height(), qor::kSettingsDialogHeightWithPages);
  EXPECT_TRUE(dialog.List1.Visible() && dialog.Text3.Visible() && dialog.Label1(1).Visible());
  EXPECT_EQ(dialog.Text4(6).Text(), "2");
  ASSERT_EQ(Timed().size(), 1u);
  EXPECT_EQ(Timed()[0], (forms::TimedBoxRequest{"取值范围1-10之间", "Morvel工具箱", 0, 1000}));
  dialog.Unload();

  qor::State().KanbanOn = true;
  Open();
  EXPECT_FALSE(dialog.Check2.Visible());
  EXPECT_TRUE(dialog.Topmost());
  EXPECT_EQ(dialog.Height(), qor::kSettingsDialogHeight);
  EXPECT_FALSE(dialog.List1.Visible());
}

TEST_F(SettingsDialogTest, ChoicesAndBackgroundsLoadAsStored) {
  Store("comcheck0", "-1\\my format\\rest");
  Store("comcheck3", "1\\页码：X/Y");
  Store("comcheck1", "x\\abc");  // no number before the separator: nothing
  Store("comcheck2", "7\\abc");  // past the list: nothing
  Store("comcheck4", "2\\不滚动");
  Store("Background", "255\\");
  Open();
  EXPECT_EQ(dialog.Combo1(0).Text(), "my format");
  EXPECT_EQ(dialog.Combo1(3).ListIndex(), 1);
  EXPECT_EQ(dialog.Combo1(1).ListIndex(), -1);
  EXPECT_EQ(dialog.Combo1(2).ListIndex(), -1);
  EXPECT_EQ(dialog.Combo1(4).Text(), "不滚动");
  EXPECT_EQ(dialog.Text4(9).BackColor(), 255);
  dialog.ApplyBackground("-2147483643\\back.jpg");
  EXPECT_EQ(dialog.Text4(9).Text(), "back.jpg");
  EXPECT_EQ(dialog.Text4(9).BackColor(), forms::vbWindowBackground);
}

TEST_F(SettingsDialogTest, SaveWritesEachKeyInItsForm) {
  Open();
  Act("set Text4(11) 12abc; set Text4(13) \" word \"; set Text4(8) \" word \"; set Combo1(0) typed; "
      "choose Combo1(3) 页码：X/Y; choose Combo1(4) 从右往左; untick Check1(2); tick Check4(3); tick Check1(4)");
  dialog.Text4(3).Text = "12abc";  // pasted: out of range on change, the field is reset
  EXPECT_EQ(dialog.Text4(3).Text(), "10");
  dialog.Text4(9).BackColor = 0x00FF00;
  Act("click Command1");
  const std::pair<const char*, const char*> expected[] = {
      {"checkvalue_dowm", "1010"},  {"checkvalue_top", "11010001"}, {"Clo_display0", "0"},
      {"Clo_display11", "12"},      {"Clo_display3", "10"},         {"Clo_display8", "word"},
      {"Clo_display13", "word"},    {"Background", "65280\\"},      {"comcheck0", "-1\\typed"},
      {"comcheck3", "1\\页码：X/Y"}, {"comcheck4", "1\\从右往左"},   {"comcheck2", "-1\\"},
  };
  for (const auto& [key, value] : expected) EXPECT_EQ(Stored(key), value) << key;
  EXPECT_TRUE(dialog.Visible());  // the board is off: the dialog stays for the next sheet
  EXPECT_FALSE(qor::Frm_workarea::Instance().Timer3.Enabled());
  EXPECT_TRUE(driver.Failures().empty()) << driver.Failures().front();
}

TEST_F(SettingsDialogTest, WhileTheBoardRunsSaveKeepsTheLoopDigitAndEveryCloseRestarts) {
  qor::State().KanbanOn = true;
  Store("checkvalue_dowm", "0101");
  SavedBook();
  Open();
  // The page list is hidden while the board runs; a sheet chosen there all the same writes no row.
  EXPECT_FALSE(dialog.List1.Visible());
  dialog.List1.ListIndex = 0;
  Act("click Command1");
  EXPECT_EQ(Stored("checkvalue_dowm"), "0101");
  EXPECT_FALSE(dialog.Loaded());
  EXPECT_TRUE(qor::Frm_workarea::Instance().Timer3.Enabled());
  EXPECT_EQ(Cell(2, 1), "");  // no page row while the board runs

  struct Case {
    const char* how;
    bool kanbanOn;
    bool restarted;
  } cases[] = {{"关闭", true, true}, {"close box", true, true}, {"关闭", false, false}, {"close box", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.how) + (c.kanbanOn ? " on" : " off"));
    qor::Frm_workarea::Instance().Timer3.Enabled = false;
    qor::State().KanbanOn = c.kanbanOn;
    Store("Clo_display2", "5");
    Open();
    dialog.Text4(2).Text = "9";
    if (std::string(c.how) == "关闭") Act("click Command3");
    else dialog.Unload(forms::vbFormControlMenu);
    EXPECT_FALSE(dialog.Loaded());
    EXPECT_EQ(Stored("Clo_display2"), "5");
    EXPECT_EQ(qor::Frm_workarea::Instance().Timer3.Enabled(), c.restarted);
  }
}

TEST_F(SettingsDialogTest, SaveIntoASettingsFileThatCannotBeWrittenKeepsTheDialog) {
  SavedBook();
  const fs::path file = qor::SettingsFile();
  struct Case {
    const char* what;
    bool kanbanOn;
  } cases[] = {{"read-only", false}, {"read-only", true}, {"folder", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + (c.kanbanOn ? " board on" : " board off"));
    fs::remove_all(file);
    if (std::string(c.what) == "folder") {
      fs::create_directories(file);
    } else {
      Store("Clo_display2", "5");
      fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    const std::string before = fs::is_regular_file(file) ? Stored("Clo_display2") : "";
    qor::State().KanbanOn = c.kanbanOn;
    qor::Frm_workarea::Instance().Timer3.Enabled = false;
    const std::size_t boxes = driver.MessageBoxes().size();
    Open();
    // The page list is there while the board is off.
    Act(std::string("set Text4(2) 7; set Text4(13) 甲; ") + (c.kanbanOn ? "" : "tick Check2; choose List1 Data; ") +
        "click Command1");
    ASSERT_EQ(driver.MessageBoxes().size(), boxes + 1);
    EXPECT_EQ(driver.MessageBoxes().back().request.prompt,
              "设置没有保存：设置文件 " + file.string() + " 不能写入");
    EXPECT_EQ(driver.MessageBoxes().back().request.title, "Morvel工具箱");
    // The dialog stays with what was typed; nothing else happened.
    EXPECT_TRUE(dialog.Loaded());
    EXPECT_EQ(dialog.Text4(2).Text(), "7");
    EXPECT_EQ(dialog.Text4(13).Text(), "甲");
    EXPECT_FALSE(qor::Frm_workarea::Instance().Timer3.Enabled());
    EXPECT_EQ(Cell(2, 1), "");
    if (fs::is_regular_file(file)) EXPECT_EQ(Stored("Clo_display2"), before);
    dialog.Unload();
    fs::permissions(file, fs::perms::owner_all, fs::perm_options::add);
  }
  fs::remove_all(file);
}

// An immutable settings file (chattr +i) takes no write, root or not: 保存 says so and keeps the
// dialog with every text typed; once the mark is off, the next 保存 stores them.
TEST_F(SettingsDialogTest, SaveIntoAnImmutableSettingsFileKeepsTheTypedTextsUntilItCanBeStored) {
  SavedBook();
  const fs::path file = qor::SettingsFile();
  // Every key saved once, the numbers within their ranges, so that only the texts change below.
  Open();
  Act("set Text4(0) 400; set Text4(1) 300; set Text4(2) 10; set Text4(3) 5; set Text4(4) 1000; set Text4(5) 5000; "
      "set Text4(6) 3; set Text4(11) 1; set Text4(12) 300; set Text4(13) 旧标题; click Command1");
  dialog.Unload();
  qortest::ImmutableFile immutable(file);
  if (!immutable.Marked()) GTEST_SKIP() << qortest::ImmutableFile::kNoImmutableFiles;
  const std::size_t boxes = driver.MessageBoxes().size();
  Open();
  Act("set Text4(13) 新标题; set Text4(10) 今日产量; click Command1");
  ASSERT_EQ(driver.MessageBoxes().size(), boxes + 1);
  EXPECT_EQ(driver.MessageBoxes().back().request.prompt, "设置没有保存：设置文件 " + file.string() + " 不能写入");
  EXPECT_TRUE(dialog.Loaded());
  EXPECT_EQ(dialog.Text4(13).Text(), "新标题");
  EXPECT_EQ(dialog.Text4(10).Text(), "今日产量");
  EXPECT_EQ(Stored("Clo_display13"), "旧标题");
  immutable.Release();
  Act("click Command1");
  EXPECT_EQ(driver.MessageBoxes().size(), boxes + 1);
  EXPECT_EQ(Stored("Clo_display13"), "新标题");
  EXPECT_EQ(Stored("Clo_display10"), "今日产量");
}

TEST_F(SettingsDialogTest, APageRowNeverTakesASerialNumberGivenBefore) {
  SavedBook();
  {
    db::Connection cn(qor::ConnectionString(qor::GetLocalSystemDatabasePath()));
    std::string columns = "序号 text";
    for (int c = 1; c < 22; ++c) columns += std::string(", ") + kHeader[c] + " text";
    cn.Execute("drop table if exists 看板");
    cn.Execute("create table 看板 (" + columns + ")");
    for (const char* n : {"1", "2", "9"})
      cn.Execute(std::string("insert into 看板 (序号, 工作薄, 工作表) values ('") + n + "', 'old.xlsx', 'Sheet1')");
  }
  xl::Worksheet& pages = app.ActiveWorkbook()->WorksheetNamed("看板");
  Open();
  // The sheet shows none of the stored rows: the new row follows the largest stored 序号.
  Act("tick Check2; choose List1 Data; click Command1");
  EXPECT_EQ(Cell(2, 1), "10");
  // A row on the sheet with a larger 序号 than its row: the next one follows it.
  pages.Cells(3, 1).SetValue(vb::Variant(20.0));
  pages.Cells(3, 15).SetValue(vb::Variant(std::string("3")));
  Act("click Command1");
  EXPECT_EQ(Cell(4, 1), "21");
}

TEST_F(SettingsDialogTest, GroupsLabelsAndTheLogoWidthBoxCarryTheirCaptions) {
  Open();
  const char* groups[] = {"LOGO", "其它", "状态栏", "标题", "跑马灯"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(dialog.Frame1(i).Caption(), groups[i]) << i;
  // "路径" stands before the workbook of the page list, on its row.
  const forms::Label* path = nullptr;
  for (int i = 0; i <= 22; ++i)
    if (dialog.Label1(i).Caption() == "路径") path = &dialog.Label1(i);
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->Top(), dialog.Text3.Top());
  EXPECT_LT(path->Left(), dialog.Text3.Left());
  // The LOGO width's box carries "宽" on the width field's row, before it; no second "宽" there.
  EXPECT_EQ(dialog.Check1(2).Caption(), "宽");
  EXPECT_EQ(dialog.Check1(2).Top(), dialog.Text4(0).Top());
  EXPECT_LE(dialog.Check1(2).Left() + dialog.Check1(2).Width(), dialog.Text4(0).Left());
  for (int i = 0; i <= 22; ++i)
    if (dialog.Label1(i).Caption() == "宽") EXPECT_NE(dialog.Label1(i).Top(), dialog.Text4(0).Top()) << i;
}

TEST_F(SettingsDialogTest, PageRowsGoBelowEveryUsedRow) {
  SavedBook();
  Open();
  Act("set Text4(2) 3; set Text4(13) 甲; choose Combo1(3) 页码：X/Y; tick Check2; choose List1 Data; click Command1");
  EXPECT_EQ(Cell(2, 1), "1");
  EXPECT_EQ(Cell(2, 2), "3");
  EXPECT_EQ(Cell(2, 5), "甲");
  EXPECT_EQ(Cell(2, 11), "1\\页码：X/Y");
  EXPECT_EQ(Cell(2, 12), "11000000");
  EXPECT_EQ(Cell(2, 13), "-1");
  EXPECT_EQ(Cell(2, 19), "0\\");
  EXPECT_EQ(Cell(2, 20), "plan.xlsx");
  EXPECT_EQ(Cell(2, 21), "Data");
  EXPECT_EQ(Cell(2, 22), (machine.Root() / "plan.xlsx").string());
  Act("click Command1");
  EXPECT_EQ(Cell(3, 1), "2");
  // A row typed by hand without a speed in column O is not overwritten.
  app.ActiveWorkbook()->WorksheetNamed("看板").Cells(4, 21).SetValue(vb::Variant(std::string("hand")));
  Act("click Command1");
  EXPECT_EQ(Cell(4, 21), "hand");
  EXPECT_EQ(Cell(5, 1), "4");
  EXPECT_EQ(Stored("Clo_display2"), "3");
}

TEST_F(SettingsDialogTest, PageRowRefusals) {
  // A workbook that was never saved: the keys are written, no row, the dialog stays.
  xl::Workbook& unsaved = app.Workbooks().Add();
  unsaved.AddWorksheet().SetName("看板");
  Open();
  Act("set Text4(2) 4; tick Check2; choose List1 看板; click Command1");
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt, "文件未保存，不能设置参数");
  EXPECT_EQ(driver.MessageBoxes()[0].request.title, "退出提示");
  EXPECT_EQ(Stored("Clo_display2"), "4");
  EXPECT_EQ(Cell(2, 1), "");
  EXPECT_TRUE(dialog.Visible());
  dialog.Unload();
  // A saved workbook without a sheet 看板.
  xl::Workbook& book = app.Workbooks().Add();
  book.SaveAs(machine.Root() / "nopages.xlsx");
  Open();
  Act("tick Check2; choose List1 Sheet1; click Command1");
  // (The zeros the first save stored are out of range as the dialog loads again.)
  ASSERT_FALSE(Timed().empty());
  EXPECT_EQ(Timed().back().text, "没有打开【看板】工作表，不能保存");
  EXPECT_TRUE(dialog.Visible());
  EXPECT_EQ(book.SheetCount(), 1);
}

TEST_F(SettingsDialogTest, ChoosingAWorkbookListsItsSheetsAndKeepsTheActiveOne) {
  xl::Workbook& first = SavedBook();
  {
    xl::Application other;
    xl::Workbook& chosen = other.Workbooks().Add();
    chosen.WorksheetAt(1).SetName("甲");
    chosen.AddChartSheet(nullptr, &chosen.WorksheetAt(1));
    chosen.AddWorksheet(nullptr, &chosen.WorksheetAt(1)).SetName("乙");
    chosen.SaveAs(machine.Root() / "chosen.xlsx");
  }
  const std::string chosenPath = (machine.Root() / "chosen.xlsx").string();
  const std::string bad = (machine.Root() / "broken.xlsx").string();
  std::ofstream(bad) << "not a workbook";
  driver.QueuePickCancel();
  driver.QueuePick({"a.xlsx", "b.xlsx"});
  driver.QueuePick({bad});
  driver.QueuePick({chosenPath});
  driver.QueueFormActions("Frm_workarea_set",
                          "tick Check2; click Text3; click Text3; click Text3; click Text3; choose List1 乙; click Command1");
  dialog.Show(forms::vbModal);
  ASSERT_EQ(driver.MessageBoxes().size(), 3u);
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt, "请选择一个工作薄");
  EXPECT_EQ(driver.MessageBoxes()[0].request.title, "Morvel工具箱");
  EXPECT_EQ(driver.MessageBoxes()[1].request.prompt, "请只选择一个工作薄");
  EXPECT_EQ(driver.MessageBoxes()[2].request.prompt.rfind("不能打开工作薄 " + bad, 0), 0u);
  EXPECT_EQ(app.ActiveWorkbook(), &first);
  EXPECT_EQ(app.Workbooks().Count(), 2);
  // The row was written for the chosen workbook's sheet, on the active workbook's sheet 看板.
  EXPECT_EQ(Cell(2, 20), "chosen.xlsx");
  EXPECT_EQ(Cell(2, 21), "乙");
  EXPECT_EQ(Cell(2, 22), chosenPath);
  EXPECT_TRUE(driver.Failures().empty()) << driver.Failures().front();
}

TEST_F(SettingsDialogTest, DoubleClickLoadsTheStoredRowBoundByName) {
  xl::Workbook& book = SavedBook("O'Brien.xlsx");
  book.AddWorksheet(nullptr, &book.WorksheetAt(1)).SetName("O'Brien");
  PageTable({"insert into 看板 values (2, '5 rows', '1', '30', ' 甲 ', '乙', '', '-1\\typed', '', '', "
             "'2\\第X页，共Y页', '1111111', '2', '300', '4', 'marquee', '1200', '200', '0\\pic.jpg', "
             "'O''Brien.xlsx', 'O''Brien', '')",
             "insert into 看板 (序号, 滚动行, 工作薄, 工作表) values (1, '8', 'O''Brien.xlsx', 'O''Brien')"});
  Store("Clo_display0", "50");
  Open();
  Act("tick Check2; choose List1 Sheet1; dblclick List1");
  ASSERT_EQ(Timed().size(), 1u);
  EXPECT_EQ(Timed()[0], (forms::TimedBoxRequest{"【Sheet1】工作表：还没有设置参数", "Morvel工具箱", 0, 1500}));
  Act("tick Check2; choose List1 O'Brien; dblclick List1");
  // The first row by 序号 wins; the marquee mode is a list index.
  EXPECT_EQ(dialog.Text4(2).Text(), "8");
  EXPECT_EQ(dialog.Text4(0).Text(), "50");
  // The row of 序号 2 alone: the other one deleted.
  db::Connection(qor::ConnectionString(qor::GetLocalSystemDatabasePath())).Execute("delete from 看板 where 序号 = 1");
  Act("tick Check2; dblclick List1");
  EXPECT_EQ(dialog.Text4(2).Text(), "5");
  EXPECT_EQ(dialog.Text4(3).Text(), "30");
  EXPECT_EQ(dialog.Text4(13).Text(), "甲");
  EXPECT_EQ(dialog.Combo1(0).Text(), "typed");
  EXPECT_EQ(dialog.Combo1(3).ListIndex(), 2);
  EXPECT_EQ(dialog.Combo1(4).Text(), "不滚动");
  EXPECT_EQ(dialog.Text4(12).Text(), "200");
  EXPECT_EQ(qor::BoardState().KanbanBarFlags, "11111000");  // seven characters
  EXPECT_EQ(dialog.Check1(4).Value(), forms::vbUnchecked);
  EXPECT_EQ(dialog.Check4(4).Value(), forms::vbChecked);
  EXPECT_EQ(dialog.Text4(9).Text(), "pic.jpg");
  EXPECT_EQ(qor::BoardState().BarBackground, "0\\pic.jpg");
}

TEST_F(SettingsDialogTest, ABadColumnEndsTheDoubleClicksLoadWhereItIs) {
  SavedBook();
  // 跑馬灯滚动 7 is no entry of its list: the fields after it keep what the dialog showed.
  PageTable({"insert into 看板 values (1, '40000', '2', '30', 'T1', 'T2', 'T3', '1\\x', '2\\x', '1\\x', "
             "'1\\x', '11100011', '7', '300', '4', 'new', '1200', '200', '255\\', 'plan.xlsx', 'Data', '')"});
  const std::pair<const char*, const char*> before[] = {
      {"Clo_display5", "4000"}, {"Clo_display6", "3"},        {"Clo_display10", "old"},
      {"Clo_display4", "1500"}, {"Clo_display12", "300"},     {"comcheck4", "1\\从右往左"},
      {"Background", "65280\\"}, {"checkvalue_top", "11000010"}};
  for (const auto& [key, value] : before) Store(key, value);
  qor::BoardState().BarBackground = "65280\\";
  Open();
  ASSERT_TRUE(driver.TimedBoxes().empty());
  // Loop play ticked in this showing, not saved: a whole load would clear it again.
  Act("click Check2");
  ASSERT_EQ(dialog.Check2.Value(), forms::vbChecked);
  Act("choose List1 Data; dblclick List1");
  // Filled up to the bad column; 40000 rows is past the field's range.
  EXPECT_EQ(dialog.Text4(2).Text(), "1");
  EXPECT_EQ(TimedCount("取值范围0-99之间"), 1u);
  EXPECT_EQ(dialog.Text4(11).Text(), "2");
  EXPECT_EQ(dialog.Text4(3).Text(), "30");
  EXPECT_EQ(dialog.Text4(14).Text(), "T2");
  EXPECT_EQ(dialog.Text4(8).Text(), "T3");
  EXPECT_EQ(dialog.Combo1(1).ListIndex(), 2);
  EXPECT_EQ(dialog.Combo1(3).ListIndex(), 1);
  // From the bad column on, nothing changed.
  EXPECT_EQ(dialog.Combo1(4).ListIndex(), 1);
  EXPECT_EQ(dialog.Text4(5).Text(), "4000");
  EXPECT_EQ(dialog.Text4(6).Text(), "3");
  EXPECT_EQ(dialog.Text4(10).Text(), "old");
  EXPECT_EQ(dialog.Text4(4).Text(), "1500");
  EXPECT_EQ(dialog.Text4(12).Text(), "300");
  EXPECT_EQ(dialog.Check2.Value(), forms::vbChecked);
  EXPECT_EQ(dialog.Height(), qor::kSettingsDialogHeightWithPages);
  EXPECT_EQ(qor::BoardState().KanbanBarFlags, "11000010");
  EXPECT_EQ(dialog.Check4(2).Value(), forms::vbUnchecked);
  EXPECT_EQ(dialog.Check1(4).Value(), forms::vbUnchecked);
  EXPECT_EQ(qor::BoardState().BarBackground, "65280\\");
  EXPECT_EQ(dialog.Text4(9).BackColor(), 65280);
  EXPECT_EQ(driver.TimedBoxes().size(), 1u);
  EXPECT_TRUE(driver.Failures().empty()) << driver.Failures().front();
}

TEST_F(SettingsDialogTest, FieldRangesOnChangeAndOnLeaving) {
  Open();
  struct Case {
    const char* actions;
    int field;
    const char* text;
    const char* notice;  // "" for none
  } cases[] = {
      {"set Text4(0) 0", 0, "100", "取值范围1-990之间"},
      {"set Text4(0) 5", 0, "5", ""},
      {"set Text4(0) 5; set Text4(2) 1", 0, "100", "取值范围10-990之间"},
      {"set Text4(0) 007", 0, "7", ""},
      {"set Text4(3) \"\"; set Text4(2) 1", 3, "10", "取值范围1-100S之间"},
      {"set Text4(2) \"\"; set Text4(3) 1", 2, "0", ""},
      {"set Text4(4) 9000", 4, "1000", "取值范围＞1000，不超过半屏幕高"},
      {"set Text4(5) 80; set Text4(2) 1", 5, "100", "取值范围＞100,宽度太小文本将会隐藏"},
      // The board holds the marquee width in 16 bits.
      {"set Text4(5) 40000", 5, "100", "取值范围＞100,宽度太小文本将会隐藏"},
      {"set Text4(5) 32767; set Text4(2) 1", 5, "32767", ""},
      {"set Text4(11) 0; set Text4(2) 1", 11, "0", ""},
      {"set Text4(12) abc", 12, "100", "取值范围＞100，不超过1/4屏幕高"},
      {"set Text4(8) 0", 8, "0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.actions);
    dialog.Text4(2).SetFocus();
    const std::size_t before = Timed().size();
    Act(c.actions);
    EXPECT_EQ(dialog.Text4(c.field).Text(), c.text);
    if (*c.notice == '\0') {
      EXPECT_EQ(Timed().size(), before);
    } else {
      ASSERT_EQ(Timed().size(), before + 1);
      EXPECT_EQ(Timed().back().text, c.notice);
      EXPECT_EQ(Timed().back().milliseconds, 1000);
    }
  }
  Act("set Text4(0) 0");
  EXPECT_EQ(dialog.VScrol4(0).Value(), 900);
  Act("set Text4(0) 5");
  EXPECT_EQ(dialog.VScrol4(0).Value(), 995);
  Act("set VScrol4(1) 10");
  EXPECT_EQ(dialog.Text4(1).Text(), "990");
  // Letters are dropped where numbers go; Backspace and Enter pass.
  struct Key {
    int field;
    int key;
    bool passes;
  } keys[] = {{0, 'a', false}, {11, 'x', false}, {6, '7', true}, {3, 8, true}, {3, 13, true}, {8, 'a', true}, {12, 'a', true}};
  for (const Key& k : keys) {
    int key = k.key;
    dialog.Text4(k.field).KeyPress.Raise(key);
    EXPECT_EQ(key != 0, k.passes) << k.field << " " << k.key;
  }
}

TEST_F(SettingsDialogTest, PicturesAreCopiedUnderAFreeNameAndFailuresNoticed) {
  const fs::path pictures = machine.Program() / "picture";
  fs::remove_all(pictures);
  fs::create_directories(machine.Root() / "a" / "b");
  const fs::path first = machine.Root() / "a" / "logo.jpg";
  const fs::path second = machine.Root() / "a" / "b" / "logo.jpg";
  std::ofstream(first) << "one";
  std::ofstream(second) << "two";
  driver.QueuePick({first.string()});
  driver.QueuePickCancel();
  driver.QueuePick({second.string()});
  driver.QueuePick({first.string()});
  driver.QueuePick({second.string()});
  driver.QueuePick({"255"});
  driver.QueueFormActions("Frm_workarea_set",
                          "click Text4(7); click Command1; click Text4(7); click Command1; "
                          "click Text4(7); click Command1; click Text4(7); click Command1; "
                          "click Command5(9); click Text4(9); click Command1");
  dialog.Show(forms::vbModal);
  EXPECT_TRUE(fs::is_regular_file(pictures / "logo.jpg"));
  EXPECT_TRUE(fs::is_regular_file(pictures / "logo(2).jpg"));
  EXPECT_FALSE(fs::exists(pictures / "logo(3).jpg"));  // the same file again is reused
  EXPECT_EQ(Stored("Clo_display7"), "logo.jpg");
  // The colour replaced the background picture.
  EXPECT_EQ(Stored("Background"), "255\\");
  ASSERT_EQ(Timed().size(), 1u);
  EXPECT_EQ(Timed()[0], (forms::TimedBoxRequest{"没有选择图片", "Morvel工具箱", 0, 1500}));
  EXPECT_TRUE(driver.Failures().empty()) << driver.Failures().front();

  // A file named "picture" where the folder should be: the notice, nothing copied, the field as a
  // cancel leaves it.
  fs::remove_all(pictures);
  std::ofstream(pictures) << "x";
  driver.QueuePick({first.string()});
  driver.QueuePick({first.string()});
  driver.QueueFormActions("Frm_workarea_set", "click Command5(9); click Text4(7); click Command1");
  Store("Background", "-2147483643\\old.jpg");
  for (int i = 0; i <= 6; ++i) Store("Clo_display" + std::to_string(i), "");
  Store("Clo_display12", "");
  const std::size_t before = Timed().size();
  dialog.Show(forms::vbModal);
  ASSERT_EQ(Timed().size(), before + 2);
  EXPECT_EQ(Timed()[before].text.rfind("图片没有放入picture文件夹", 0), 0u) << Timed()[before].text;
  EXPECT_EQ(Stored("Clo_display7"), "");
  EXPECT_EQ(Stored("Background"), "-2147483643\\old.jpg");
  EXPECT_TRUE(fs::is_regular_file(pictures));
}

// A link left in the picture folder under the chosen picture's name is a taken name, never written
// through; the copy is the person's own (the umask's mode), not the chosen file's.
TEST_F(SettingsDialogTest, APictureIsNeverCopiedThroughALinkAndTakesThePersonsPermissions) {
  const fs::path pictures = machine.Program() / "picture", outside = machine.Root() / "outside.jpg";
  fs::create_directories(pictures);
  fs::create_symlink(outside, pictures / "logo.jpg");
  const fs::path chosen = machine.Root() / "logo.jpg";
  std::ofstream(chosen) << "one";
  fs::permissions(chosen, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  const mode_t before = ::umask(077);
  driver.QueuePick({chosen.string()});
  driver.QueueFormActions("Frm_workarea_set", "click Text4(7); click Command1");
  dialog.Show(forms::vbModal);
  ::umask(before);
  EXPECT_FALSE(fs::exists(outside));
  EXPECT_EQ(Stored("Clo_display7"), "logo(2).jpg");
  EXPECT_EQ(fs::status(pictures / "logo(2).jpg").permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(SettingsDialogTest, PictureChoosersTakeNeitherAShortcutNorSeveralFiles) {
  const fs::path pictures = machine.Program() / "picture";
  fs::create_directories(machine.Root() / "pics");
  const std::string one = (machine.Root() / "pics" / "one.jpg").string();
  const std::string two = (machine.Root() / "pics" / "two.jpg").string();
  const std::string shortcut = (machine.Root() / "pics" / "lnk").string();
  for (const std::string& file : {one, two, shortcut}) std::ofstream(file) << file;
  const std::string windowColour = "-2147483643";  // the system colour of window backgrounds
  struct Case {
    const char* click;
    std::vector<std::string> picked;
    std::string logo, background;
    bool notice;
  } cases[] = {
      // The LOGO field is emptied first; several files bring the notice, a shortcut none.
      {"click Text4(7)", {shortcut}, "", windowColour + "\\old.jpg", false},
      {"click Text4(7)", {one, two}, "", windowColour + "\\old.jpg", true},
      // The background field is emptied and keeps its colour, without a notice.
      {"click Command5(9)", {shortcut}, "old.jpg", windowColour + "\\", false},
      {"click Command5(9)", {one, two}, "old.jpg", windowColour + "\\", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.click) + " " + std::to_string(c.picked.size()));
    Store("Clo_display7", "old.jpg");
    Store("Background", windowColour + "\\old.jpg");
    const std::size_t notices = TimedCount("没有选择图片");
    driver.QueuePick(c.picked);
    // The dialog comes back after the chooser: "保存" is clicked on it.
    driver.QueueFormActions("Frm_workarea_set", std::string(c.click) + "; click Command1; click Command3");
    dialog.Show(forms::vbModal);
    EXPECT_FALSE(driver.HasQueued());
    EXPECT_EQ(Stored("Clo_display7"), c.logo);
    EXPECT_EQ(Stored("Background"), c.background);
    EXPECT_EQ(TimedCount("没有选择图片"), notices + (c.notice ? 1 : 0));
    EXPECT_FALSE(fs::exists(pictures / "lnk"));
    EXPECT_FALSE(fs::exists(pictures / "one.jpg"));
    EXPECT_TRUE(driver.Failures().empty()) << driver.Failures().front();
  }
}

TEST(PageRowPlaceTest, LastUsedRowLooksAtEveryColumn) {
  xl::Application app;
  xl::Worksheet& sheet = app.Workbooks().Add().WorksheetAt(1);
  EXPECT_EQ(qor::LastUsedRow(sheet, 22), 1);
  sheet.Cells(7, 22).SetValue(vb::Variant(1.0));
  sheet.Cells(5, 15).SetValue(vb::Variant(1.0));
  sheet.Cells(9, 23).SetValue(vb::Variant(1.0));  // past column V: not looked at
  EXPECT_EQ(qor::LastUsedRow(sheet, 22), 7);
}

}  // namespace
