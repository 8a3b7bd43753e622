// The lookup fill: the column lists of its range fields and tables, key matching, the return area,
// the refusals with their red marks and the error rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/table_from_field_list.h"
#include "addin/tools/frm_data_lookup_input.h"
#include "common/data_files_reach.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/runtime_state.h"
#include "platform/db/connection.h"
#include "platform/vb/color.h"
#include "platform/vb/convert.h"
#include "tests/addin/records/network_copy.h"
#include "tests/addin/tools/tool_on_sheet.h"
#include "tests/support/suspended_at_changes.h"

namespace {

namespace fs = std::filesystem;
constexpr long kRed = vb::RGB(255, 0, 0);

class LookupFillTest : public qortest::ToolOnSheetTest {
 protected:
  LookupFillTest() {
    qor::RuntimeState() = qor::RuntimeFields{};
    lookup = sheet;
    lookup->SetName("检索");
    data = &host.ActiveWorkbook()->AddWorksheet(nullptr, lookup);
    data->SetName("数据");
    lookup->Activate();
  }
  ~LookupFillTest() override { dialog.Unload(); }

  static void Fill(xl::Worksheet& ws, const std::vector<std::vector<std::string>>& rows) {
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        if (!rows[r][c].empty()) ws.Cells(long(r) + 1, long(c) + 1).Type(rows[r][c], false);
  }
  // The reference a range field writes for a range of this workbook.
  std::string Ref(const std::string& sheetName, const std::string& address) {
    return "'[" + host.ActiveWorkbook()->Name() + "]" + sheetName + "'!" + address;
  }
  void Pick(int field, const std::string& answer) {
    driver.QueueInput(answer);
    dialog.Text1[field].Click.Raise();
  }
  void Tick(int list, const std::vector<int>& items) {
    for (int i : items) dialog.List1[list].SetSelected(i, true);
  }
  std::vector<std::string> Items(int list) { return dialog.List1[list].Items(); }
  std::string LastMessage() {
    return driver.MessageBoxes().empty() ? "" : driver.MessageBoxes().back().request.prompt;
  }
  std::vector<std::string> Column(xl::Worksheet& ws, long column, long first, long last) {
    std::vector<std::string> texts;
    for (long r = first; r <= last; ++r) texts.push_back(vb::CStr(ws.Cells(r, column).Value()));
    return texts;
  }
  // The source keys A:B and value C of 数据 against the keys A:B of 检索 rows 2 to 6.
  void KeyedSheets() {
    Fill(*data, {{"键1", "键2", "值"},
                 {"'12", "x", "v12"},
                 {"ABC", "y", "vabc"},
                 {"d", "z", "first"},
                 {"d", "z", "sec\tond"},
                 {"", "", "vempty"},
                 {"a|b", "c", "vpipe"}});
    Fill(*lookup, {{"键1", "键2"}, {"12", "x"}, {"abc", "y"}, {"d", "z"}, {"", ""}, {"a", "b|c"}});
    dialog.Load();
    Pick(0, "检索!A2:B6");
    Pick(1, "数据!A1:C7");
    Tick(0, {0, 1});
    Tick(1, {0, 1});
    Tick(2, {2});
  }

  xl::Worksheet* lookup = nullptr;
  xl::Worksheet* data = nullptr;
  qor::Frm_data_Lookup_input dialog;
};

TEST_F(LookupFillTest, RangeFieldsListTheColumnsByTheirRowOneCaptions) {
  Fill(*data, {{"姓名", "1", "", ""}});
  data->Cells(1, 3).SetValue(vb::Variant::Error(2042));
  data->Cells(1, 27).Type("备注", false);
  dialog.Load();
  Pick(1, "数据!A3:D4");
  EXPECT_EQ(dialog.Text1[1].Text(), Ref("数据", "$A$3:$D$4"));
  const std::vector<std::string> columns = {"【A】姓名", "【B】1", "【D】"};
  EXPECT_EQ(Items(1), columns);
  EXPECT_EQ(Items(2), columns);
  EXPECT_TRUE(Items(0).empty());
  EXPECT_EQ(prompts.back().prompt, "选择单元格");
  EXPECT_EQ(prompts.back().title, "在Excel中选取");

  // Several areas are refused for the source and kept for the return area.
  const std::size_t timed = driver.TimedBoxes().size();
  Pick(1, "数据!A1:A2,数据!C1:C2");
  ASSERT_EQ(driver.TimedBoxes().size(), timed + 1);
  EXPECT_EQ(driver.TimedBoxes().back().text, "该功能不支持对多区域进行操作");
  EXPECT_EQ(driver.TimedBoxes().back().milliseconds, 2000);
  EXPECT_EQ(driver.TimedBoxes().back().style, 16);
  EXPECT_EQ(dialog.Text1[1].Text(), Ref("数据", "$A$3:$D$4"));
  Pick(2, "数据!$C$2:$C$40,数据!$E$2:$E$40");
  EXPECT_EQ(dialog.Text1[2].Text(), Ref("数据", "$C$2:$C$40,$E$2:$E$40"));

  // A cancel empties the field and keeps the lists; the 27th column is AA.
  driver.QueueInput("数据!AA5");
  dialog.Text1[0].BackColor = kRed;
  dialog.Text1[0].Click.Raise();
  EXPECT_EQ(Items(0), std::vector<std::string>{"【AA】备注"});
  EXPECT_EQ(dialog.Text1[0].BackColor(), forms::vbWindowBackground);
  dialog.Text1[0].Click.Raise();  // nothing queued: the question is cancelled
  EXPECT_EQ(dialog.Text1[0].Text(), "");
  EXPECT_EQ(Items(0), std::vector<std::string>{"【AA】备注"});
  EXPECT_EQ(dialog.ToColNum("【AB】"), 28);

  // 全选 ticks and clears the return columns only.
  Tick(1, {0});
  dialog.Check4.Value = forms::vbChecked;
  EXPECT_EQ(dialog.List1[2].SelCount(), 3);
  dialog.Check4.Value = forms::vbUnchecked;
  EXPECT_EQ(dialog.List1[2].SelCount(), 0);
  EXPECT_EQ(dialog.List1[1].SelCount(), 1);
}

TEST_F(LookupFillTest, KeysMatchAsTextsWithOrWithoutCaseAndTheLastSourceRowWins) {
  const struct {
    bool matchCase, mark;
    std::vector<std::string> results;  // C2:C6 of 检索
  } cases[] = {
      {false, false, {"v12", "vabc", "sec\tond", "", ""}},
      {true, false, {"v12", "", "sec\tond", "", ""}},
      {false, true, {"v12", "vabc", "sec\tond", "【未匹配到结果】", "【未匹配到结果】"}},
  };
  for (const auto& c : cases) {
    lookup->Cells().Delete();
    KeyedSheets();
    dialog.Check1.Value = c.matchCase ? forms::vbChecked : forms::vbUnchecked;
    dialog.Check2.Value = c.mark ? forms::vbChecked : forms::vbUnchecked;
    dialog.Command1.Value = true;
    EXPECT_EQ(Column(*lookup, 3, 2, 6), c.results) << c.matchCase << c.mark;
    EXPECT_EQ(lookup->Cells(1, 3).Text(), "");  // the header row lies outside the lookup range
    EXPECT_FALSE(dialog.Loaded());
    EXPECT_FALSE(qor::State().EventsSuspended);
  }
  EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(LookupFillTest, AReturnAreaTakesTheResultsFromItsFirstRowAndStopsAtTheLastLookupRow) {
  const std::string o = "old", mark = "【未匹配到结果】";
  const struct {
    std::string lookupRange, returnArea;
    std::vector<std::string> columnC;  // C1:C12; source key k6 is missing
  } cases[] = {
      {"A2:A10", "C5:C20", {o, o, o, o, "r2", "r3", "r4", "r5", "", "r7", o, o}},
      {"A5:A10", "C1:C10", {"r5", "", "r7", "r8", "r9", "r10", mark, mark, mark, mark, o, o}},
  };
  for (const auto& c : cases) {
    lookup->Cells().Delete();
    data->Cells().Delete();
    for (long r = 1; r <= 12; ++r) {
      lookup->Cells(r, 1).Type("k" + std::to_string(r), false);
      if (r != 6) data->Cells(r, 1).Type("k" + std::to_string(r), false);
      data->Cells(r, 2).Type("r" + std::to_string(r), false);
    }
    lookup->Range("C1:C12").SetValue(vb::Variant(o));
    dialog.Load();
    Pick(0, "检索!" + c.lookupRange);
    Pick(1, "数据!A1:B12");
    Pick(2, "检索!" + c.returnArea);
    Tick(0, {0});
    Tick(1, {0});
    Tick(2, {1});
    dialog.Command1.Value = true;
    EXPECT_EQ(Column(*lookup, 3, 1, 12), c.columnC) << c.lookupRange;
    EXPECT_FALSE(dialog.Loaded());
  }
}

// Without a return area the results start right of the lookup sheet's last column with content,
// not beside the lookup range; a lookup range longer than the used rows is cut there; a matched row
// whose value is empty is marked like an unmatched one. The writes are made with events suspended.
TEST_F(LookupFillTest, ResultsGoRightOfTheLastUsedColumnAndStopAtTheLastUsedRow) {
  const std::string mark = "【未匹配到结果】";
  const struct {
    std::string returnArea;
    long column;  // where the results land
  } cases[] = {
      {"", 6},
      {"检索!$H$2:$H$30", 8},
  };
  for (const auto& c : cases) {
    lookup->Cells().Delete();
    data->Cells().Delete();
    Fill(*data, {{"键", "值"}, {"k1", "v1"}, {"k2", ""}});
    Fill(*lookup, {{"键"}, {"k1"}, {"k2"}, {"k3"}});
    lookup->Cells(2, 5).Type("备注", false);
    dialog.Load();
    Pick(0, "检索!A2:A20");
    Pick(1, "数据!A1:B3");
    if (!c.returnArea.empty()) Pick(2, c.returnArea);
    Tick(0, {0});
    Tick(1, {0});
    Tick(2, {1});
    dialog.Check2.Value = forms::vbChecked;
    qortest::SuspendedAtChanges changes(host);
    dialog.Command1.Value = true;
    EXPECT_TRUE(changes.AllSuspended()) << c.returnArea << " " << changes.seen.size();
    EXPECT_EQ(Column(*lookup, c.column, 2, 6), (std::vector<std::string>{"v1", mark, mark, "", ""})) << c.returnArea;
    EXPECT_EQ(Column(*lookup, 3, 1, 6), std::vector<std::string>(6)) << c.returnArea;
    EXPECT_FALSE(dialog.Loaded());
    EXPECT_FALSE(qor::State().EventsSuspended);
  }
  EXPECT_TRUE(driver.MessageBoxes().empty());
}

// A source or lookup range that starts below the last used row of its sheet, or an empty lookup
// sheet: the run says so, writes nothing and keeps the dialog.
TEST_F(LookupFillTest, RangesBelowTheDataAreRefusedWithTheirMessage) {
  const struct {
    std::string lookupRange, sourceRange;
    bool emptyLookup;
    std::string message;
  } cases[] = {
      {"检索!A1:A3", "数据!A10:B12", false, "数据查询区域没有数据"},
      {"检索!A10:A12", "数据!A1:B3", false, "数据检索区域没有数据"},
      {"检索!A1:A3", "数据!A1:B3", true, "数据检索区域没有数据"},
  };
  for (const auto& c : cases) {
    lookup->Cells().Delete();
    data->Cells().Delete();
    Fill(*data, {{"键", "值"}, {"a", "1"}, {"b", "2"}});
    if (!c.emptyLookup) Fill(*lookup, {{"键"}, {"a"}});
    dialog.Load();
    Pick(0, c.lookupRange);
    Pick(1, c.sourceRange);
    Tick(0, {0});
    Tick(1, {0});
    Tick(2, {1});
    const std::size_t boxes = driver.MessageBoxes().size();
    dialog.Command1.Value = true;
    ASSERT_EQ(driver.MessageBoxes().size(), boxes + 1) << c.message;
    EXPECT_EQ(LastMessage(), c.message);
    EXPECT_EQ(driver.MessageBoxes().back().request.title, "Morvel工具箱");
    EXPECT_TRUE(dialog.Loaded()) << c.message;
    EXPECT_FALSE(qor::State().EventsSuspended);
    EXPECT_EQ(lookup->Cells(2, 2).Text(), "") << c.message;
    dialog.Unload();
  }
}

TEST_F(LookupFillTest, RefusalsMarkWhatIsMissingAndKeepTheDialogOpen) {
  Fill(*data, {{"键", "值", "值2"}, {"a", "1", "2"}});
  Fill(*lookup, {{"键"}, {"b"}});
  struct Case {
    std::function<void()> setUp;
    std::string message;
    forms::Control* marked;
  };
  const std::vector<Case> cases = {
      {[&] { dialog.Text1[0].Text = ""; }, "检索区域未设置", &dialog.Text1[0]},
      {[&] { dialog.List1[0].SetSelected(0, false); }, "检索区域未选中列", &dialog.Label9},
      {[&] { dialog.Text1[1].Text = ""; }, "查询区域未设置", &dialog.Text1[1]},
      {[&] { dialog.Check3.Value = forms::vbChecked; }, "查询区域未设置", &dialog.Label8},
      {[&] { dialog.List1[1].SetSelected(0, false); }, "查询区域未选中列", &dialog.Label8},
      {[&] { Tick(1, {1}); }, "检索区域选中列和查询区域选中列个数须相同", nullptr},
      {[&] { dialog.List1[2].SetSelected(1, false); }, "返回区域未选中列", &dialog.Label1[2]},
      {[&] { Pick(2, "检索!C1:D3"); }, "返回区域列请逐个单列设置", nullptr},
      {[&] { Pick(2, "检索!C1:C3,检索!E1:E3"); }, "返回区域选中列个数须相同", &dialog.Text1[2]},
  };
  for (const Case& c : cases) {
    dialog.Load();
    Pick(0, "检索!A1:A2");
    Pick(1, "数据!A1:C2");
    Tick(0, {0});
    Tick(1, {0});
    Tick(2, {1});
    c.setUp();
    const std::size_t boxes = driver.MessageBoxes().size();
    dialog.Command1.Value = true;
    ASSERT_EQ(driver.MessageBoxes().size(), boxes + 1) << c.message;
    EXPECT_EQ(LastMessage(), c.message);
    EXPECT_EQ(driver.MessageBoxes().back().request.title, "Morvel工具箱");
    if (c.marked != nullptr) {
      EXPECT_EQ(c.marked->BackColor(), kRed) << c.message;
    }
    EXPECT_TRUE(dialog.Loaded()) << c.message;
    EXPECT_FALSE(qor::State().EventsSuspended);
    EXPECT_EQ(lookup->Cells(2, 2).Text(), "");
    // A click on a list takes the red off its caption.
    if (c.marked == &dialog.Label8) {
      dialog.List1[1].ClickEntry(0);
      EXPECT_EQ(dialog.Label8.BackColor(), forms::vbButtonFace);
    }
    dialog.Unload();
  }

  // No row matches: nothing is written, even with the mark ticked, and the dialog closes.
  dialog.Load();
  Pick(0, "检索!A1:A2");
  Pick(1, "数据!A2:C2");
  Tick(0, {0});
  Tick(1, {0});
  Tick(2, {1});
  dialog.Check2.Value = forms::vbChecked;
  dialog.Command1.Value = true;
  EXPECT_EQ(LastMessage(), "未匹配到内容");
  EXPECT_EQ(lookup->Cells(2, 2).Text(), "");
  EXPECT_FALSE(dialog.Loaded());
}

TEST_F(LookupFillTest, ErrorsEndTheRunWithTheirRowAndLeaveTheDialogOpen) {
  Fill(*data, {{"键", "值"}, {"a", "1"}, {"b", "2"}});
  data->Cells(3, 1).SetValue(vb::Variant::Error(2042));
  Fill(*lookup, {{"键"}, {"a"}});
  dialog.Load();
  Pick(0, "检索!A1:A2");
  Pick(1, "数据!A1:B3");
  Tick(0, {0});
  Tick(1, {0});
  Tick(2, {1});
  dialog.Command1.Value = true;
  EXPECT_TRUE(LastMessage().ends_with("\n可能在3行")) << LastMessage();
  EXPECT_TRUE(dialog.Loaded());
  EXPECT_FALSE(qor::State().EventsSuspended);

  // A reference to a workbook that is no longer open.
  dialog.Text1[0].Text = "'[月报.xlsx]检索'!$A$1:$A$2";
  dialog.Command1.Value = true;
  EXPECT_TRUE(LastMessage().find("\n可能在") != std::string::npos) << LastMessage();
  EXPECT_TRUE(LastMessage().ends_with("行"));
  EXPECT_TRUE(dialog.Loaded());
}

TEST_F(LookupFillTest, SheetNamesWithCommasAndQuotesReadBack) {
  data->SetName("数,据'表");
  Fill(*data, {{"键", "值"}, {"a", "1"}, {"b", "2"}});
  Fill(*lookup, {{"键"}, {"b"}});
  dialog.Load();
  Pick(0, "检索!A2");
  Pick(1, "'数,据''表'!A1:B3");
  EXPECT_EQ(dialog.Text1[1].Text(), "'[" + host.ActiveWorkbook()->Name() + "]数,据''表'!$A$1:$B$3");
  Pick(2, "'数,据''表'!$D$2,'数,据''表'!$D$5");
  Tick(0, {0});
  Tick(1, {0});
  Tick(2, {1});
  dialog.Command1.Value = true;
  EXPECT_EQ(LastMessage(), "返回区域选中列个数须相同");  // two parts read back, not a split at ","
  dialog.Text1[2].Text = "";
  dialog.Command1.Value = true;
  EXPECT_EQ(lookup->Cells(2, 2).Text(), "2");
  EXPECT_FALSE(dialog.Loaded());
}

TEST_F(LookupFillTest, ABaseDataTableIsASourceWithItsNamesAsTheFirstRow) {
  const std::string db = qor::GetSystemDatabasePath();
  qor::FieldList fields;
  for (std::string_view column : qor::kItemDetailColumns)
    fields.push_back({std::string(column), column == "多行" ? "8" : "100"});
  ASSERT_TRUE(qor::CreateTableFromFieldList(db, fields, "项目明细规则"));
  {
    db::Connection cn(qor::ConnectionString(db));
    cn.Execute("INSERT INTO 项目明细规则 (序号, 分组, 主键) VALUES ('10001', '多列基础数据', '物料')");
    cn.Execute("INSERT INTO 项目明细规则 (序号, 分组, 主键) VALUES ('10002', '多列基础数据', '物料')");
    cn.Execute("INSERT INTO 项目明细规则 (序号, 分组, 主键) VALUES ('20001', '多列基础数据', '未建')");
    cn.Execute("INSERT INTO 项目明细规则 (序号, 分组, 主键) VALUES ('30001', '检验', '螺栓')");
    cn.Execute("CREATE TABLE 物料 (名称 VARCHAR(50), 规格 VARCHAR(50))");
    cn.Execute("INSERT INTO 物料 VALUES ('垫片', 'M8'), ('螺母', NULL)");
  }
  Fill(*lookup, {{"名称"}, {"螺母"}, {"垫片"}, {"名称"}});
  dialog.Load();
  Pick(0, "检索!A1:A4");
  dialog.Check3.Value = forms::vbChecked;
  EXPECT_EQ(dialog.Check3.Caption(), "查询数据库");
  EXPECT_TRUE(dialog.Combo3.Visible());
  EXPECT_FALSE(dialog.Text1[1].Visible());
  EXPECT_EQ(dialog.Combo3.Items(), (std::vector<std::string>{"物料", "未建"}));
  dialog.Combo3.ListIndex = 1;  // listed, never created: both lists stay empty, nothing is said
  EXPECT_TRUE(Items(1).empty());
  EXPECT_TRUE(driver.MessageBoxes().empty());
  dialog.Combo3.ListIndex = 0;
  EXPECT_EQ(Items(1), (std::vector<std::string>{"【A】名称", "【B】规格"}));
  EXPECT_EQ(Items(2), Items(1));
  // Switching back to range mode keeps the table's lists.
  dialog.Check3.Value = forms::vbUnchecked;
  EXPECT_EQ(dialog.Check3.Caption(), "数据查询区域");
  EXPECT_EQ(Items(1).size(), 2u);
  dialog.Check3.Value = forms::vbChecked;
  dialog.Combo3.ListIndex = 0;
  Tick(0, {0});
  Tick(1, {0});
  Tick(2, {1});
  dialog.Command1.Value = true;
  // The names row takes part like a record: a lookup row holding "名称" gets "规格".
  EXPECT_EQ(Column(*lookup, 2, 1, 4), (std::vector<std::string>{"规格", "", "M8", "规格"}));
}

// Network mode whose shared data folder has gone: table mode names the folder, as every command on
// the data folder does, and lists no table; range mode goes on.
TEST_F(LookupFillTest, TableModeNamesAGoneDataFolder) {
  const std::string db = qor::GetSystemDatabasePath();
  qor::FieldList fields;
  for (std::string_view column : qor::kItemDetailColumns)
    fields.push_back({std::string(column), column == "多行" ? "8" : "100"});
  ASSERT_TRUE(qor::CreateTableFromFieldList(db, fields, "项目明细规则"));
  db::Connection(qor::ConnectionString(db))
      .Execute("INSERT INTO 项目明细规则 (序号, 分组, 主键) VALUES ('10001', '多列基础数据', '物料')");
  qortest::SwitchToNetworkCopy(machine, "011111");
  const fs::path network = machine.Root() / "network";
  Fill(*lookup, {{"名称"}, {"螺母"}});
  dialog.Load();
  Pick(0, "检索!A1:A2");
  Tick(0, {0});
  dialog.Check3.Value = forms::vbChecked;
  EXPECT_EQ(dialog.Combo3.Items(), (std::vector<std::string>{"物料"}));
  dialog.Check3.Value = forms::vbUnchecked;
  fs::rename(network, machine.Root() / "network-away");
  dialog.Check3.Value = forms::vbChecked;
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(LastMessage(), qor::UnreachableDataText(network.string() + "/", true));
  dialog.Combo3.ListIndex = 0;  // the list kept from before: choosing it names the folder again
  EXPECT_EQ(driver.MessageBoxes().size(), 2u);
  dialog.Command1.Value = true;  // and so does the lookup from the chosen table
  ASSERT_EQ(driver.MessageBoxes().size(), 3u);
  EXPECT_EQ(LastMessage(), qor::UnreachableDataText(network.string() + "/", true));
  EXPECT_TRUE(lookup->Cells(2, 2).Value().IsEmpty());
  EXPECT_TRUE(dialog.Loaded());
  for (const auto& box : driver.MessageBoxes())
    EXPECT_EQ(box.request.prompt.find("精简版本"), std::string::npos) << box.request.prompt;
  EXPECT_FALSE(fs::exists(network));
  qor::RuntimeState() = qor::RuntimeFields{};
}

}  // namespace
