// Loop play on real workbook files and a real table 看板: the menu rebuilt from the table, the
// play moving through the listed sheets and past the ones it cannot show, and the page values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/frame/pending_calls.h"
#include "addin/kanban/frm_workarea.h"
#include "addin/kanban/kanban_settings.h"
#include "addin/kanban/status_bars.h"
#include "addin/records/store/sheet_lookups.h"
#include "common/data_paths.h"
#include "common/settings_file.h"
#include "platform/db/connection.h"
#include "platform/forms/script_driver.h"
#include "platform/system/clock.h"
#include "platform/vb/variant.h"
#include "platform/xl/files/workbook_open.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/window.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/encrypted_workbook.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;

void Store(const char* section, const char* key, const std::string& value) {
  qor::AccessIniFile("write", qor::SettingsFile(), section, key, value);
}

// A page row: 序号, workbook, sheet, path; the other values as given.
struct Row {
  long order;
  std::string book, sheet, path;
  std::string titleRows = "0";
  std::string barFlags = "11111111";
  std::string topHeight = "100";
  bool nullMarqueeWidth = false;
  std::string marquee = "news";
  std::string scrollRows = "5";
  std::string title = "T1";
};

class LoopPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::SetUiDriver(&driver);
    qor::State().HostApplication = &app;
    qor::BoardState() = qor::KanbanState{};
    qor::BoardState().KanbanDisplayFlags = "1111";
    Store("workarea", "checkvalue_dowm", "1111");  // read again for every page
    qor::pending::RecordStoreCommands store;
    store.sheetExists = &qor::SheetExists;
    store.workbookIsOpen = &qor::WorkbookIsOpen;
    qor::pending::SetRecordStoreCommands(store);
    w.Show(forms::vbModeless);
    w.Timer2.Enabled = false;
    w.Label5(0).Caption = "";
    w.Label5(1).Caption = "";
    for (int i = 1; i < 4; ++i) w.menu_screen(i).Checked = false;
    w.menu_screen(0).Checked = true;
  }
  void TearDown() override {
    w.Unload();
    qor::UnloadStatusBars();
    qor::pending::SetRecordStoreCommands({});
    qor::State().HostApplication = nullptr;
    forms::SetUiDriver(nullptr);
  }

  // A workbook file with sheets of 10 used rows each.
  std::string Book(const std::string& name, const std::vector<std::string>& sheets) {
    xl::Application maker;
    xl::Workbook& book = maker.Workbooks().Add();
    for (std::size_t i = 0; i < sheets.size(); ++i) {
      xl::Worksheet& sheet = i == 0 ? book.WorksheetAt(1) : book.AddWorksheet(nullptr, book.Sheets().back().get());
      sheet.SetName(sheets[i]);
      sheet.Range("A1:B10").SetValue(vb::Variant(std::string("x")));
    }
    const fs::path file = machine.Root() / name;
    book.SaveAs(file);
    return file.string();
  }
  void Table(const std::vector<Row>& rows) {
    db::Connection cn = db::Connection::OpenFile(qor::GetLocalSystemDatabasePath());
    cn.Execute("DROP TABLE IF EXISTS 看板");
    std::string columns = "序号 INTEGER";
    for (const char* c : {"滚动行", "标题行", "间隔秒", "标题1", "标题2", "标题3", "日期时间1", "日期时间2", "星期", "页码",
                          "标题显示设置", "跑马灯滚动", "跑马灯宽", "跑马灯速度", "跑马灯内容", "状态栏底部高",
                          "状态栏顶部高", "状态栏背景色图片", "工作薄", "工作表", "路径"})
      columns += std::string(", ") + c + " TEXT";
    cn.Execute("CREATE TABLE 看板 (" + columns + ")");
    for (const Row& r : rows) {
      vb::Variant width = r.nullMarqueeWidth ? vb::Variant::Null() : vb::Variant(std::string("5000"));
      cn.Execute("INSERT INTO 看板 VALUES (?, ?, ?, '10', ?, 'T2', 'T3', '0\\x', '3\\x', '0\\x', '0\\X/Y', ?, '0', ?,"
                 " '3', ?, '1000', ?, '\\', ?, ?, ?)",
                 {vb::Variant(static_cast<std::int64_t>(r.order)), vb::Variant(r.scrollRows), vb::Variant(r.titleRows),
                  vb::Variant(r.title), vb::Variant(r.barFlags), width,
                  vb::Variant(r.marquee), vb::Variant(r.topHeight), vb::Variant(r.book), vb::Variant(r.sheet), vb::Variant(r.path)});
    }
  }
  void Rebuild() { w.change_clock_menu(); }
  std::vector<std::string> Groups() {
    std::vector<std::string> out;
    for (int n = 1; n <= 20; ++n)
      if (w.menu_set1(n).Visible()) out.push_back(w.menu_set1(n).Caption());
    return out;
  }
  std::vector<std::string> Items(int group) {
    std::vector<std::string> out;
    w.menu_often(group).ForEach([&](forms::MenuItem& item) { out.push_back(item.Caption()); });
    return out;
  }
  std::string Shown() {
    xl::Workbook* book = app.ActiveWorkbook();
    return book == nullptr ? "" : book->Name() + "!" + app.ActiveSheet()->Name();
  }
  std::string Position() { return w.Label5(0).Caption() + "/" + w.Label5(1).Caption(); }

  qortest::TempMachine machine{true};
  forms::ScriptDriver driver;
  xl::Application app;
  qor::Frm_workarea& w = qor::Frm_workarea::Instance();
};

TEST_F(LoopPlayTest, TheMenuHasAGroupPerWorkbookWithAnExistingFileInOrderOfTheRows) {
  const std::string a = Book("a.xlsx", {"A", "B"}), b = Book("b.xlsx", {"S"}), c = Book("c.xlsx", {"S"});
  Table({{10, "c.xlsx", "S", c}, {1, "a.xlsx", "A", a}, {2, "b.xlsx", "S", b}, {3, "a.xlsx", "B", a},
         {4, "a.xlsx", "A", a}, {5, "gone.xlsx", "S", "/no/such.xlsx"}, {6, "empty.xlsx", "S", ""},
         {7, "late.xlsx", "X", "/no/late.xlsx"}, {8, "late.xlsx", "Y", b}});
  Rebuild();
  EXPECT_EQ(Groups(), (std::vector<std::string>{"a.xlsx", "b.xlsx", "late.xlsx", "c.xlsx"}));
  EXPECT_EQ(Items(1), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(Items(3), (std::vector<std::string>{"X", "Y"}));
  EXPECT_TRUE(driver.MessageBoxes().empty());

  // A smaller table: the extra groups hidden, the items made before gone.
  Table({{1, "b.xlsx", "S", b}});
  Rebuild();
  EXPECT_EQ(Groups(), std::vector<std::string>{"b.xlsx"});
  EXPECT_EQ(Items(1), std::vector<std::string>{"S"});
  EXPECT_EQ(w.menu_often(3).Count(), 1);

  // Kanban or loop play off: the menu stays empty.
  qor::BoardState().KanbanDisplayFlags = "1100";
  Rebuild();
  EXPECT_TRUE(Groups().empty());
}

TEST_F(LoopPlayTest, MoreThanTwentyWorkbooksGiveOneMessageForEachBeyondTheTwentieth) {
  const std::string file = Book("one.xlsx", {"S"});
  for (int books : {21, 22}) {
    std::vector<Row> rows;
    for (int i = 1; i <= books; ++i) rows.push_back({i, "b" + std::to_string(i) + ".xlsx", "S", file});
    Table(rows);
    const std::size_t before = driver.MessageBoxes().size();
    Rebuild();
    EXPECT_EQ(Groups().size(), 20u);
    ASSERT_EQ(driver.MessageBoxes().size() - before, static_cast<std::size_t>(books - 20));
    EXPECT_EQ(driver.MessageBoxes().back().request.prompt, "需支持更多文件，请和作者联系");
    EXPECT_EQ(driver.MessageBoxes().back().request.title, "Morvel工具箱");
  }
}

TEST_F(LoopPlayTest, ThePlayMovesThroughTheListedSheetsAndPastThoseItCannotShow) {
  const std::string a = Book("a.xlsx", {"A", "B", "D"}), b = Book("b.xlsx", {"S"}), c = Book("c.xlsx", {"T"});
  Table({{1, "a.xlsx", "A", a}, {2, "a.xlsx", "B", a}, {3, "a.xlsx", "C", a}, {4, "a.xlsx", "Missing", a},
         {5, "a.xlsx", "D", a}, {6, "b.xlsx", "S", b}, {7, "c.xlsx", "T", c}});
  Rebuild();
  // Item "Row gone" of a.xlsx: listed in the menu, but without a row since.
  w.menu_often(1).Load(5).Caption = "Row gone";
  fs::remove(b);
  struct Step {
    std::string shown, position;
  } steps[] = {{"a.xlsx!A", "1/0"}, {"a.xlsx!B", "1/1"}, {"a.xlsx!D", "1/4"}, {"c.xlsx!T", "3/0"}, {"a.xlsx!A", "1/0"}};
  for (const Step& s : steps) {
    w.openbookfile();
    // The listed sheet C of the open workbook is a chart sheet.
    if (xl::Workbook& book = app.Workbooks().Item("a.xlsx"); !book.FindSheet("C")) {
      book.AddChartSheet().SetName("C");
      book.SheetNamed("A").Select();
    }
    EXPECT_EQ(Shown(), s.shown);
    EXPECT_EQ(Position(), s.position) << s.shown;
  }
  // The workbook opened from its path stays open; the second visit activated it, not reopened it.
  EXPECT_EQ(app.Workbooks().Count(), 2);
  // The checked item chosen moves on; another item jumps there.
  w.menu_often(1)(0).Click.Raise();
  EXPECT_EQ(Shown(), "a.xlsx!B");
  w.menu_often(3)(0).Click.Raise();
  EXPECT_EQ(Shown(), "c.xlsx!T");
  int checked = 0;
  for (int n = 1; n <= 3; ++n) w.menu_often(n).ForEach([&](forms::MenuItem& i) { checked += i.Checked() ? 1 : 0; });
  EXPECT_EQ(checked, 1);
}

TEST_F(LoopPlayTest, APageLoadsItsValuesFreezesItsTitleRowsAndShowsItsBars) {
  const std::string a = Book("a.xlsx", {"A", "B"});
  Table({{1, "a.xlsx", "A", a, "2", "1111111", "abc"}, {2, "a.xlsx", "B", a, "0", "11111111", "300"}});
  Rebuild();
  w.openbookfile();
  const qor::KanbanState& s = qor::BoardState();
  EXPECT_EQ(Shown(), "a.xlsx!A");
  EXPECT_EQ(s.TitleRows, 2);
  EXPECT_EQ(s.BodyRows, 8);
  EXPECT_TRUE(app.ActiveWindow().FreezePanes());
  EXPECT_EQ(s.TopBarHeight, 0);
  EXPECT_EQ(s.MarqueeText, "news");
  EXPECT_EQ(s.ScrollRows, 5);
  EXPECT_TRUE(qor::Frm_ScrollBar::Instance().Visible());
  EXPECT_FALSE(qor::Frm_ScrollBar_up::Instance().Visible());
  w.openbookfile();
  EXPECT_EQ(Shown(), "a.xlsx!B");
  EXPECT_EQ(s.BodyRows, 10);
  EXPECT_FALSE(app.ActiveWindow().FreezePanes());
  EXPECT_TRUE(qor::Frm_ScrollBar_up::Instance().Visible());
}

TEST_F(LoopPlayTest, SheetDisplaySettingsThenFormulaAndStatusBarsHiddenInFullScreen) {
  const std::string a = Book("a.xlsx", {"A"});
  Table({{1, "a.xlsx", "A", a}});
  Rebuild();
  Store("sheetset", "allsheetset", "1");
  app.SetDisplayFormulaBar(true);
  app.SetDisplayStatusBar(true);
  w.openbookfile();
  EXPECT_FALSE(app.DisplayFormulaBar());
  EXPECT_FALSE(app.DisplayStatusBar());
  EXPECT_TRUE(qor::Frm_ScrollBar::Instance().Visible());
  // A chart sheet active: the bars stay as they were shown.
  qor::Frm_ScrollBar::Instance().Unload();
  app.ActiveWorkbook()->AddChartSheet().SetName("C");
  w.Label5(1).Caption = "5";  // past the group: the play hands over and comes back to A
  w.menu_often(1)(0).Checked = false;
  app.ActiveWorkbook()->SheetNamed("C").Select();
  qor::pending::RecordStoreCommands none;
  qor::pending::SetRecordStoreCommands(none);  // no sheet can be shown now
  w.openbookfile();
  EXPECT_FALSE(qor::Frm_ScrollBar::Instance().Loaded());
}

TEST_F(LoopPlayTest, WhatCannotBeShownLeavesTheBoardOnItsSheet) {
  const std::string quoted = Book("o.xlsx", {"O'Brien"}), a = Book("a.xlsx", {"A"});
  // A sheet name with an apostrophe plays its row.
  Table({{1, "o.xlsx", "O'Brien", quoted}});
  Rebuild();
  w.openbookfile();
  EXPECT_EQ(Shown(), "o.xlsx!O'Brien");

  // Every file gone: one pass, then the board stays where it was.
  Table({{1, "a.xlsx", "A", a}, {2, "o.xlsx", "O'Brien", quoted}});
  Rebuild();
  fs::remove(a);
  fs::remove(quoted);
  w.openbookfile();
  EXPECT_EQ(Shown(), "o.xlsx!O'Brien");

  // A Null column: the state and the sheet as they were.
  const std::string b = Book("b.xlsx", {"B"});
  Row nullRow{1, "b.xlsx", "B", b};
  nullRow.nullMarqueeWidth = true;
  Table({nullRow});
  Rebuild();
  w.Label5(0).Caption = "";
  w.Label5(1).Caption = "";
  const qor::KanbanState before = qor::BoardState();
  w.openbookfile();
  EXPECT_EQ(qor::BoardState().ScrollRows, before.ScrollRows);
  EXPECT_EQ(qor::BoardState().MarqueeText, before.MarqueeText);
  EXPECT_EQ(Shown(), "o.xlsx!O'Brien");

  // No system database: an empty menu and no message.
  fs::remove(qor::GetLocalSystemDatabasePath());
  Rebuild();
  EXPECT_TRUE(Groups().empty());
  EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(LoopPlayTest, ScrollRowsPastSixteenBitsLeaveTheBoardOnItsSheetWithItsValues) {
  const std::string a = Book("a.xlsx", {"A"}), b = Book("b.xlsx", {"B"});
  struct Case {
    const char* scrollRows;
    bool shown;
  } cases[] = {{"40000", false}, {"32767.5", false}, {"32767", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scrollRows);
    Row page{2, "b.xlsx", "B", b};
    page.scrollRows = c.scrollRows;
    page.marquee = "B news";
    Table({{1, "a.xlsx", "A", a}, page});
    Rebuild();
    w.Label5(0).Caption = "1";
    w.Label5(1).Caption = "0";
    w.openbookfile();
    ASSERT_EQ(Shown(), "a.xlsx!A");
    const std::string position = Position();
    w.getfiletime("b.xlsx", "B");
    const qor::KanbanState& s = qor::BoardState();
    EXPECT_EQ(Shown(), c.shown ? "b.xlsx!B" : "a.xlsx!A");
    EXPECT_EQ(s.ScrollRows, c.shown ? 32767 : 5);
    EXPECT_EQ(s.MarqueeText, c.shown ? "B news" : "news");
    EXPECT_EQ(Position(), position);
  }
}

TEST_F(LoopPlayTest, ThePlayComingBackToTheShownSheetShowsItAgainWithItsOwnValues) {
  // Group 1 lists a sheet its workbook lacks; group 2 the one sheet that can be shown.
  const std::string x = Book("x.xlsx", {"Other"}), a = Book("a.xlsx", {"甲"});
  Row missing{1, "x.xlsx", "X", x}, shown{2, "a.xlsx", "甲", a};
  missing.marquee = "X news";
  shown.marquee = "甲 news";
  Table({missing, shown});
  Rebuild();
  w.Label5(0).Caption = "2";
  w.Label5(1).Caption = "0";
  const qor::KanbanState& s = qor::BoardState();
  for (int step = 0; step < 3; ++step) {
    w.openbookfile();
    EXPECT_EQ(Shown(), "a.xlsx!甲") << step;
    EXPECT_EQ(Position(), "2/0") << step;
    EXPECT_EQ(s.MarqueeText, "甲 news") << step;
    EXPECT_TRUE(qor::Frm_ScrollBar::Instance().Visible()) << step;
  }
  // Nothing can be shown any more: after one pass the shown sheet keeps its own values.
  fs::remove(a);
  w.openbookfile();
  EXPECT_EQ(Shown(), "a.xlsx!甲");
  EXPECT_EQ(s.MarqueeText, "甲 news");
}

// The paging step that finds no page to show after a whole pass: the board stays on its sheet, and
// the bars shown again and the page box carry that sheet's values, not those of the page row read
// last (a listed sheet its workbook lacks).
TEST_F(LoopPlayTest, APassThatShowsNothingLeavesTheBarsWithTheShownSheetsValues) {
  const std::string x = Book("x.xlsx", {"Other"}), a = Book("a.xlsx", {"甲"});
  Row missing{1, "x.xlsx", "X", x}, shown{2, "a.xlsx", "甲", a};
  missing.marquee = "X news";
  missing.title = "X 标题";
  missing.scrollRows = "5";
  shown.marquee = "甲 news";
  shown.title = "甲 标题";
  shown.scrollRows = "3";
  Table({missing, shown});
  Rebuild();
  w.Label5(0).Caption = "2";
  w.Label5(1).Caption = "0";
  w.openbookfile();
  ASSERT_EQ(Shown(), "a.xlsx!甲");
  // On the last of its four pages when the next step is due; its page row has been taken out of the
  // list since (the menu still lists it).
  db::Connection::OpenFile(qor::GetLocalSystemDatabasePath()).Execute("DELETE FROM 看板 WHERE 工作表 = '甲'");
  qor::BoardState().PageNumber = 4;
  w.label_Time.Caption = "0";
  w.Timer4.Enabled = true;
  sys::Clock::Instance().Advance(1000);
  EXPECT_EQ(Shown(), "a.xlsx!甲");
  EXPECT_EQ(qor::Frm_ScrollBar::Instance().Label2.Caption(), "甲 news");
  EXPECT_EQ(qor::Frm_ScrollBar::Instance().Label1(4).Caption(), "1/4");
  EXPECT_EQ(qor::Frm_ScrollBar_up::Instance().Label1(4).Caption(), "甲 标题");
}

// A page whose workbook cannot be opened (damaged, or asking for a password) is passed over as a
// missing file is, pass after pass: the board never shows another workbook's sheet of the same name
// under its row, and the unattended board asks nothing. A workbook the person opened with its
// password shows.
TEST_F(LoopPlayTest, APageWhoseWorkbookCannotBeOpenedIsPassedOverWithoutAQuestion) {
  const std::string a = Book("kb_a.xlsx", {"Sheet1"}), c = Book("kb_c.xlsx", {"Sheet1"});
  const std::string bad = (machine.Root() / "kb_bad.xlsx").string();
  std::ofstream(bad, std::ios::binary) << "PK\x03\x04 no workbook";
  const fs::path locked = machine.Root() / "kb_locked.xlsx";
  ASSERT_TRUE(qortest::EncryptWorkbook(Book("plain.xlsx", {"Sheet1"}), locked, "pw"));
  Row pageA{1, "kb_a.xlsx", "Sheet1", a}, pageBad{2, "kb_bad.xlsx", "Sheet1", bad},
      pageLocked{3, "kb_locked.xlsx", "Sheet1", locked.string()}, pageC{4, "kb_c.xlsx", "Sheet1", c};
  pageA.marquee = "a news";
  pageBad.marquee = "bad news";
  pageLocked.marquee = "locked news";
  pageC.marquee = "c news";
  Table({pageA, pageBad, pageLocked, pageC});
  Rebuild();
  int asked = 0;
  app.SetInputBoxHook([&](const xl::InputBoxRequest&) {
    ++asked;
    return std::optional<std::string>();
  });
  const std::pair<std::string, std::string> pages[] = {{"kb_a.xlsx!Sheet1", "a news"}, {"kb_c.xlsx!Sheet1", "c news"}};
  for (int pass = 0; pass < 3; ++pass)
    for (const auto& [shown, marquee] : pages) {
      w.openbookfile();
      EXPECT_EQ(Shown(), shown) << pass;
      EXPECT_EQ(qor::BoardState().MarqueeText, marquee) << pass;
    }
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(driver.MessageBoxes().empty());
  EXPECT_EQ(app.Workbooks().Count(), 2);

  xl::OpenWorkbook(app.Workbooks(), locked, 0, "pw");
  w.openbookfile();
  w.openbookfile();
  EXPECT_EQ(Shown(), "kb_locked.xlsx!Sheet1");
  EXPECT_EQ(qor::BoardState().MarqueeText, "locked news");
}

TEST_F(LoopPlayTest, CheckMarksAreClearedUpToAGroup) {
  const std::string file = Book("one.xlsx", {"S"});
  std::vector<Row> rows;
  for (int i = 1; i <= 5; ++i) rows.push_back({i, "b" + std::to_string(i) + ".xlsx", "S", file});
  Table(rows);
  Rebuild();
  struct Case {
    int index, cleared;
  } cases[] = {{3, 3}, {0, 5}, {21, 5}};
  for (const Case& c : cases) {
    for (int n = 1; n <= 5; ++n) w.menu_often(n)(0).Checked = true;
    w.closebookindex(c.index);
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(w.menu_often(n)(0).Checked(), n > c.cleared) << c.index << " " << n;
  }
}

}  // namespace
