// The system page's initialisation tab: what each ticked table becomes, the item-detail cascade,
// and the refusals that leave everything as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/records/store/sheet_kind.h"
#include "addin/system/frm_system.h"
#include "addin/system/table_initialisation.h"
#include "common/data_files_reach.h"
#include "common/text_cipher.h"
#include "platform/forms/constants.h"
#include "platform/system/filelock.h"
#include "tests/addin/records/item_detail_table_sql.h"
#include "tests/addin/system/system_fixture.h"

namespace {

namespace fs = std::filesystem;

class TableInitialisationTest : public qortest::SystemTest {
 protected:
  TableInitialisationTest() {
    qor::ClassifiedSheetCache() = {};
    Sql(LocalDatabase(), "INSERT INTO 字段宽度 DEFAULT VALUES; INSERT INTO 收藏夹 VALUES ('g','t','/p');");
  }
  ~TableInitialisationTest() override { qor::ClassifiedSheetCache() = {}; }

  // The page open (modeless, so that its list can be read), the rows ticked and 初始化 clicked.
  std::vector<std::string> Initialise(const std::vector<std::string>& ticked, bool confirm = true) {
    page.Show(forms::vbModeless);
    for (const std::string& name : ticked) EXPECT_TRUE(driver.QueueFormActions("Frm_system", "click List1 \"" + name + "\""));
    driver.QueueAnswer(confirm ? forms::vbYes : forms::vbNo);
    EXPECT_TRUE(driver.QueueFormActions("Frm_system", "click Command1"));
    return Rows();
  }
  // The list as "name" or "name ✓".
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int i = 0; i < page.List1.ListCount(); ++i)
      rows.push_back(page.List1.List(i) + (page.List1.Selected(i) ? " ✓" : ""));
    return rows;
  }
  bool Listed(const std::string& row) const {
    const auto rows = Rows();
    return std::find(rows.begin(), rows.end(), row) != rows.end();
  }
  std::vector<std::string> TimedTexts() const {
    std::vector<std::string> out;
    for (const auto& box : driver.TimedBoxes()) out.push_back(box.text);
    return out;
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> out;
    for (const auto& box : driver.MessageBoxes()) out.push_back(box.request.prompt);
    return out;
  }
  std::string ColumnWidthRows() const { return Scalar(LocalDatabase(), "SELECT count(*) FROM 字段宽度"); }
  // 项目明细规则 with a base-data key 材料 (its table present) and a record key 垫片.
  void AddItemDetails() {
    Sql(LocalDatabase(), std::string(qortest::kCreateItemDetailTable) +
                             "INSERT INTO 项目明细规则 (序号, 分组, 主键) VALUES (1, '多列基础数据', '材料'),"
                             " (2, '多列基础数据', '材料'), (3, '组A', '垫片'), (4, '组A', '垫片');"
                             "CREATE TABLE 材料 (序号 INTEGER, 名称 VARCHAR(50));"
                             "INSERT INTO 目录清单 DEFAULT VALUES;");
  }

  qor::Frm_system page;
};

TEST_F(TableInitialisationTest, ListsTheCatalogueInCreationOrderWithTheSenderName) {
  Sql(LocalDatabase(), "CREATE TABLE 看板 (a TEXT); CREATE TABLE MSysObjects (a TEXT); CREATE TABLE \"~TMPCLP1\" (a TEXT);");
  page.Show(forms::vbModeless);
  const std::vector<std::string> expected = {"发件人", "目录清单", "录入模板清单", "输出模板清单", "录入规则设置",
                                             "输出规则设置", "收藏夹", "通讯录", "发件箱", "动态下拉列表", "实时录入",
                                             "单列录入基础数据", "单列录入规则设置", "多列录入规则设置", "看板"};
  EXPECT_EQ(Rows(), expected);
}

TEST_F(TableInitialisationTest, SenderResetsItsRowsAndKeepsTheRest) {
  const std::string row1 = Stored(1, 2), row3 = Stored(3, 2);
  Sql(LocalDatabase(), "INSERT INTO colourset (序号, 值1, 值2, 值3, 值4) VALUES (7, 'n', '', 'flags', '')");
  const std::string row7 = Stored(7, 3);
  Sql(LocalDatabase(), "UPDATE colourset SET 值2 = 'digest', 值3 = 'mailbox' WHERE 序号 = 2;"
                       "UPDATE colourset SET 值1 = 'box', 值2 = 'pw', 值3 = 'smtp', 值4 = 'port' WHERE 序号 = 4;"
                       "UPDATE colourset SET 值1 = '0', 值2 = '1', 值3 = 'x', 值4 = 'y' WHERE 序号 = 6;");
  Initialise({"发件人"});
  EXPECT_TRUE(Listed("发件人 ✓"));
  EXPECT_EQ(qor::DecryptSettingText(Stored(2, 1)), "0");
  EXPECT_EQ(Stored(2, 2), "");
  EXPECT_EQ(Stored(2, 3), "");
  EXPECT_EQ(qor::DecryptSettingText(Stored(2, 4)), "1");
  for (int f : {1, 2, 3}) EXPECT_EQ(Stored(4, f), "") << f;
  EXPECT_EQ(qor::DecryptSettingText(Stored(4, 4)), "25");
  EXPECT_EQ(Stored(5, 1), "");
  EXPECT_EQ(qor::DecryptSettingText(Stored(5, 2)), "5");
  EXPECT_EQ(Stored(5, 3), "");
  EXPECT_EQ(Stored(5, 4), "0");
  EXPECT_EQ(Stored(6, 1), "1");
  EXPECT_EQ(Stored(6, 2), "0");
  EXPECT_EQ(Stored(6, 3), "x");
  EXPECT_EQ(Stored(6, 4), "y");
  EXPECT_EQ(Stored(1, 2), row1);
  EXPECT_EQ(Stored(3, 2), row3);
  EXPECT_EQ(Stored(7, 3), row7);
  EXPECT_EQ(ColumnWidthRows(), "0");
  EXPECT_EQ(TimedTexts().back(), "数据初始化完成");
}

TEST_F(TableInitialisationTest, EachKindOfTableEndsAsItsRowSays) {
  Sql(LocalDatabase(), "CREATE TABLE 看板 (a TEXT); INSERT INTO 目录清单 DEFAULT VALUES;");
  Initialise({"收藏夹", "目录清单", "看板"});
  // Emptied: the table and its columns stay, the row unticked.
  EXPECT_TRUE(HasTable(LocalDatabase(), "收藏夹"));
  EXPECT_EQ(Scalar(LocalDatabase(), "SELECT count(*) FROM 收藏夹"), "0");
  EXPECT_EQ(Scalar(LocalDatabase(), "SELECT count(*) FROM pragma_table_info('收藏夹')"), "3");
  EXPECT_TRUE(Listed("收藏夹"));
  // A catalogue of the item details alone changes nothing but 字段宽度.
  EXPECT_EQ(Scalar(LocalDatabase(), "SELECT count(*) FROM 目录清单"), "1");
  EXPECT_TRUE(Listed("目录清单"));
  EXPECT_EQ(ColumnWidthRows(), "0");
  // Any other table is dropped and its row removed.
  EXPECT_FALSE(HasTable(LocalDatabase(), "看板"));
  EXPECT_FALSE(Listed("看板"));
}

TEST_F(TableInitialisationTest, ItemDetailCascadeDropsBaseDataAndDeletesTheRecordDatabaseOnce) {
  AddItemDetails();
  ASSERT_TRUE(fs::exists(RecordDatabase()));
  Initialise({"项目明细规则"});
  EXPECT_FALSE(HasTable(LocalDatabase(), "材料"));
  EXPECT_FALSE(HasTable(LocalDatabase(), "项目明细规则"));
  EXPECT_EQ(Scalar(LocalDatabase(), "SELECT count(*) FROM 目录清单"), "0");
  EXPECT_FALSE(Listed("项目明细规则"));
  EXPECT_FALSE(fs::exists(RecordDatabase()));
  EXPECT_EQ(TimedTexts().back(), "数据初始化完成");
}

// The base-data table goes by its own row and would go again by the cascade of the rules naming its
// key: it is dropped once, and the run completes.
TEST_F(TableInitialisationTest, ABaseDataTableTickedWithItsRulesIsDroppedOnce) {
  AddItemDetails();
  Initialise({"项目明细规则", "材料", "收藏夹"});
  EXPECT_FALSE(HasTable(LocalDatabase(), "材料"));
  EXPECT_FALSE(HasTable(LocalDatabase(), "项目明细规则"));
  EXPECT_EQ(Scalar(LocalDatabase(), "SELECT count(*) FROM 收藏夹"), "0");
  EXPECT_FALSE(Listed("材料"));
  EXPECT_FALSE(fs::exists(RecordDatabase()));
  EXPECT_EQ(TimedTexts().back(), "数据初始化完成");
  EXPECT_EQ(BoxTexts().size(), 1u);  // the question only, no failure
}

TEST_F(TableInitialisationTest, BaseDataKeysAloneKeepTheRecordDatabase) {
  Sql(LocalDatabase(), std::string(qortest::kCreateItemDetailTable) +
                           "INSERT INTO 项目明细规则 (序号, 分组, 主键) VALUES (1, '多列基础数据', '材料'), (2, '多列基础数据', '材料');"
                           "CREATE TABLE 材料 (序号 INTEGER);");
  Initialise({"项目明细规则"});
  EXPECT_FALSE(HasTable(LocalDatabase(), "材料"));
  EXPECT_TRUE(fs::exists(RecordDatabase()));
}

TEST_F(TableInitialisationTest, AKeyThatNamesNoTableDropsNothingElse) {
  // A key written like SQL is only ever a name: the catalogue does not have it, nothing else goes.
  Sql(LocalDatabase(), std::string(qortest::kCreateItemDetailTable) +
                           "INSERT INTO 项目明细规则 (序号, 分组, 主键) VALUES (1, '多列基础数据', '收藏夹; DROP TABLE 通讯录'),"
                           " (2, '多列基础数据', '收藏夹; DROP TABLE 通讯录');");
  Initialise({"项目明细规则"});
  EXPECT_TRUE(HasTable(LocalDatabase(), "通讯录"));
  EXPECT_TRUE(HasTable(LocalDatabase(), "收藏夹"));
  EXPECT_FALSE(HasTable(LocalDatabase(), "项目明细规则"));
}

TEST_F(TableInitialisationTest, RefusalsChangeNothing) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<sys::FileLock>(TableInitialisationTest&)> before;
    std::vector<std::string> ticked;
    bool confirm;
    std::string message;
    const char* title = nullptr;  // the message box's title, where it is checked
  };
  const auto none = [](TableInitialisationTest&) { return std::unique_ptr<sys::FileLock>(); };
  const Case cases[] = {
      {"network mode", [](TableInitialisationTest&) { qor::State().NetworkModeOn = true; return std::unique_ptr<sys::FileLock>(); },
       {"收藏夹"}, true, "仅支持对本机【初始化】，请先停止【登录网络】命令再初始化"},
      {"system database held", [](TableInitialisationTest& t) { return std::make_unique<sys::FileLock>(t.LocalDatabase()); },
       {"收藏夹"}, true, "文件已打开不能操作"},
      {"record database held", [](TableInitialisationTest& t) { return std::make_unique<sys::FileLock>(t.RecordDatabase()); },
       {"收藏夹"}, true, "文件已打开不能操作"},
      {"nothing ticked", none, {}, true, "请至少选中一个表，再进行初始化", ""},
      {"answered no", none, {"收藏夹"}, false, "注意：执行操作将所选数据(表)删除\r\r有重要数据，建议先进行备份\r\r确认继续数据初始化吗?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    page.Show(forms::vbModeless);
    for (const std::string& name : c.ticked) ASSERT_TRUE(driver.QueueFormActions("Frm_system", "click List1 \"" + name + "\""));
    auto lock = c.before(*this);
    // Only the last case gets as far as the question.
    if (!c.confirm) driver.QueueAnswer(forms::vbNo);
    std::string error;
    ASSERT_TRUE(driver.QueueFormActions("Frm_system", "click Command1", &error)) << error << " " << (driver.Failures().empty() ? "" : driver.Failures().back());
    lock.reset();
    std::vector<std::string> said = BoxTexts();
    for (const auto& t : TimedTexts()) said.push_back(t);
    EXPECT_NE(std::find(said.begin(), said.end(), c.message), said.end());
    if (c.title != nullptr)
      for (const auto& box : driver.MessageBoxes())
        if (box.request.prompt == c.message) EXPECT_EQ(box.request.title, c.title);
    EXPECT_EQ(std::count(said.begin(), said.end(), std::string("数据初始化完成")), 0);
    EXPECT_EQ(Scalar(LocalDatabase(), "SELECT count(*) FROM 收藏夹"), "1");
    EXPECT_EQ(ColumnWidthRows(), "1");
    qor::State().NetworkModeOn = false;
    page.Unload();
  }
}

// A file marked read-only is named before the question and nothing is initialised: the record
// database the cascade of the item-detail rules would delete, and the system database every run
// writes. A run that leaves the record database alone goes on beside a read-only one.
TEST_F(TableInitialisationTest, AFileMarkedReadOnlyIsNamedBeforeTheQuestionAndKeptWhole) {
  AddItemDetails();
  const auto readOnly = [](const std::string& file, bool on) {
    fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    on ? fs::perm_options::remove : fs::perm_options::add);
  };
  const struct {
    std::string file;
    std::vector<std::string> ticked;
  } cases[] = {{RecordDatabase(), {"项目明细规则", "收藏夹"}}, {LocalDatabase(), {"收藏夹"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    readOnly(c.file, true);
    const std::size_t boxes = driver.MessageBoxes().size();
    // No answer is queued: the question must not come.
    page.Show(forms::vbModeless);
    for (const std::string& name : c.ticked) ASSERT_TRUE(driver.QueueFormActions("Frm_system", "click List1 \"" + name + "\""));
    ASSERT_TRUE(driver.QueueFormActions("Frm_system", "click Command1"));
    ASSERT_EQ(driver.MessageBoxes().size(), boxes + 1);
    EXPECT_EQ(driver.MessageBoxes().back().request.prompt, qor::ReadOnlyDataText(c.file));
    EXPECT_TRUE(fs::exists(RecordDatabase()));
    EXPECT_TRUE(HasTable(LocalDatabase(), "项目明细规则"));
    EXPECT_TRUE(HasTable(LocalDatabase(), "材料"));
    EXPECT_EQ(Scalar(LocalDatabase(), "SELECT count(*) FROM 收藏夹"), "1");
    EXPECT_EQ(ColumnWidthRows(), "1");
    readOnly(c.file, false);
    page.Unload();
  }
  // Called without the page's look, the run itself leaves everything when it would delete a
  // record database marked read-only.
  readOnly(RecordDatabase(), true);
  const qor::InitialisationResult result = qor::InitialiseTables(LocalDatabase(), RecordDatabase(), {"项目明细规则"});
  EXPECT_EQ(result.failed, std::vector<std::string>{"项目明细规则"});
  EXPECT_TRUE(fs::exists(RecordDatabase()));
  EXPECT_TRUE(HasTable(LocalDatabase(), "项目明细规则"));
  // Ticked without the item-detail rules, the record database plays no part.
  Initialise({"收藏夹"});
  EXPECT_EQ(Scalar(LocalDatabase(), "SELECT count(*) FROM 收藏夹"), "0");
  EXPECT_EQ(TimedTexts().back(), "数据初始化完成");
  readOnly(RecordDatabase(), false);
}

// The fourteen fields of the reset are one write: a database that refuses one of them keeps every
// settings row as it was, and the page names the sender among what was not initialised.
TEST_F(TableInitialisationTest, ARefusedSenderResetKeepsEveryRowAndSaysSo) {
  Sql(LocalDatabase(), "UPDATE colourset SET 值2 = 'digest', 值3 = 'mailbox' WHERE 序号 = 2;"
                       "UPDATE colourset SET 值1 = 'box', 值2 = 'pw', 值3 = 'smtp', 值4 = 'port' WHERE 序号 = 4;"
                       "UPDATE colourset SET 值1 = 'to', 值2 = 'nine', 值3 = 'name', 值4 = '1' WHERE 序号 = 5;"
                       "UPDATE colourset SET 值1 = '0', 值2 = '1' WHERE 序号 = 6;"
                       "CREATE TRIGGER refuse BEFORE UPDATE ON colourset WHEN NEW.序号 = 6 "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  std::vector<std::string> before;
  for (int row = 2; row <= 6; ++row)
    for (int field = 1; field <= 4; ++field) before.push_back(Stored(row, field));
  Initialise({"发件人"});
  std::vector<std::string> after;
  for (int row = 2; row <= 6; ++row)
    for (int field = 1; field <= 4; ++field) after.push_back(Stored(row, field));
  EXPECT_EQ(after, before);
  EXPECT_TRUE(page.Loaded());
  EXPECT_EQ(std::count(TimedTexts().begin(), TimedTexts().end(), std::string("数据初始化完成")), 0);
  ASSERT_FALSE(BoxTexts().empty());
  EXPECT_EQ(BoxTexts().back(), "以下数据未能初始化：发件人");
}

TEST_F(TableInitialisationTest, AFailingStatementChangesNoTableAndSaysWhat) {
  Sql(LocalDatabase(), "CREATE TABLE 看板 (a TEXT);"
                       "CREATE TRIGGER refuse BEFORE DELETE ON 收藏夹 BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  Initialise({"看板", "收藏夹"});
  EXPECT_TRUE(HasTable(LocalDatabase(), "看板"));
  EXPECT_EQ(ColumnWidthRows(), "1");
  EXPECT_TRUE(Listed("看板 ✓"));
  EXPECT_EQ(std::count(TimedTexts().begin(), TimedTexts().end(), std::string("数据初始化完成")), 0);
  ASSERT_FALSE(BoxTexts().empty());
  EXPECT_NE(BoxTexts().back().find("收藏夹"), std::string::npos);
}

TEST_F(TableInitialisationTest, SelectAllTicksEveryRowAndARunUnticksThem) {
  page.Show(forms::vbModeless);
  ASSERT_TRUE(driver.QueueFormActions("Frm_system", "tick Check1"));
  for (int i = 0; i < page.List1.ListCount(); ++i) EXPECT_TRUE(page.List1.Selected(i));
  ASSERT_TRUE(driver.QueueFormActions("Frm_system", "untick Check1"));
  for (int i = 0; i < page.List1.ListCount(); ++i) EXPECT_FALSE(page.List1.Selected(i));
}

TEST_F(TableInitialisationTest, StartPageTwoOpensTheNetworkTabOnce) {
  qor::State().SystemFormStartPage = "2";
  const long left = page.Image1(1).Left(), width = page.Image1(1).Width();
  page.Show(forms::vbModeless);
  EXPECT_TRUE(page.Picture1.Visible());
  // The selected tab stands higher; its left and width stay.
  EXPECT_EQ(page.Image1(1).Top(), 20);
  EXPECT_EQ(page.Image1(1).Height(), 400);
  EXPECT_EQ(page.Image1(0).Top(), 45);
  EXPECT_EQ(page.Image1(0).Height(), 375);
  EXPECT_EQ(page.Image1(1).Left(), left);
  EXPECT_EQ(page.Image1(1).Width(), width);
  EXPECT_FALSE(page.List1.Visible());
  EXPECT_FALSE(page.Command1.Enabled());
  EXPECT_EQ(qor::State().SystemFormStartPage, "");
  page.Unload();
  qor::State().SystemFormStartPage = "1";
  page.Show(forms::vbModeless);
  EXPECT_FALSE(page.Picture1.Visible());
  EXPECT_EQ(qor::State().SystemFormStartPage, "1");
  qor::State().SystemFormStartPage.clear();
}

}  // namespace
