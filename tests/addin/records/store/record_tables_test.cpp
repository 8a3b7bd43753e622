// Record tables of the record database: created from a key's items on the first choice, checked
// against the item count afterwards, re-created only when the user agrees.
#include <filesystem>

#include "addin/records/store/record_tables.h"
#include "common/data_files_reach.h"
#include "tests/addin/records/definitions_fixture.h"

namespace {

using qortest::ColumnsOf;

// Drives GenerateRecordTable the way a user's choice of a key does, with item rows in the system
// database and record tables in a separate record database. A test adds items, queues the answer
// to a question it expects, makes the choice, then checks the boxes the driver recorded and the
// columns found in the database. The recorded boxes pile up over a whole test, so an unchanged
// count proves that a later choice asked nothing.
class RecordTablesTest : public qortest::DefinitionsTest {
 protected:
  void SetUp() override {
    DefinitionsTest::SetUp();
    CreateItemDetailTable(false);
    // This value switches the record system on; once a test below removes it, a choice makes no
    // table.
    qor::AccessIniFile("write", qor::SettingsFile(), "dataallset", "checkvalue", "100000");
  }
  // The answer must be queued before the call that shows the question, because the call runs
  // through to its end without a user.
  void Answer(int button) { driver.QueueAnswer(button); }
  std::vector<std::string> PrimaryKey(const std::string& table) {
    db::Connection cn(qor::ConnectionString(RecordDb()));
    return db::Catalog(cn).PrimaryKey(table);
  }
  // The name is that of the table, not of the chosen key: the group for a key entered by group,
  // the trimmed name for a key with blanks.
  std::string CreateQuestion(const std::string& name) {
    return "将生成【" + name + "】记录表\r\r生成后将不能增删【项目明细规则】对应【" + name + "】数据\r\r重新生成需要删除【" +
           name + "】全部记录\r\r确定生成吗？";
  }
};

TEST_F(RecordTablesTest, FirstChoiceCreatesOneTypedColumnPerItemWithThePrimaryKey) {
  // The position in this list becomes the number in the column name. 主键 stands in it twice, at 0
  // and 10, to show that only the first one makes the key column.
  const std::vector<std::string> types = {"主键", "关键", "文本", "整数", "数字", "日期", "货币",
                                          "逻辑", "图片", "备注", "主键", "其他"};
  for (std::size_t i = 0; i < types.size(); ++i) AddItem(10001 + static_cast<long>(i), "检验", "螺栓", types[i]);
  Answer(forms::vbYes);
  qor::GenerateRecordTable("螺栓");

  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  const forms::MsgBoxRequest& ask = driver.MessageBoxes()[0].request;
  EXPECT_EQ(ask.prompt, CreateQuestion("螺栓"));
  EXPECT_EQ(ask.title, "提示");
  EXPECT_EQ(ask.buttons, forms::vbYesNo + forms::vbInformation);
  // A column is named by its stored type and zero-based place. The second 主键 and the type 其他 fall
  // back to text, so places 10 and 11 become 文本10 and 文本11, and 图片 is held as text of 255
  // characters.
  EXPECT_EQ(ColumnsOf(RecordDb(), "螺栓"),
            (std::vector<std::string>{"主键0 adVarWChar 255", "关键1 adVarWChar 255", "文本2 adVarWChar 255",
                                      "整数3 adInteger 4", "数字4 adSingle 4", "日期5 adDate 8",
                                      "货币6 adCurrency 8", "逻辑7 adBoolean 2", "图片8 adVarWChar 255",
                                      "备注9 adLongVarWChar 536870910", "文本10 adVarWChar 255",
                                      "文本11 adVarWChar 255"}));
  EXPECT_EQ(PrimaryKey("螺栓"), std::vector<std::string>{"主键0"});

  // Up to date: the next choice asks nothing.
  qor::GenerateRecordTable("螺栓");
  EXPECT_EQ(driver.MessageBoxes().size(), 1u);
}

TEST_F(RecordTablesTest, AChangedItemCountAsksBeforeReCreating) {
  AddItem(10001, "检验", "螺栓", "主键");
  AddItem(10002, "检验", "螺栓", "数字");
  Answer(forms::vbYes);
  qor::GenerateRecordTable("螺栓");
  // A stored record lets the row counts below tell a kept table from a re-created one.
  Sql(RecordDb(), "INSERT INTO 螺栓 VALUES ('A1', 1.5)");
  // Now three items stand against two columns, which is the mismatch that brings up the question.
  AddItem(10003, "检验", "螺栓", "文本");

  Answer(forms::vbNo);
  qor::GenerateRecordTable("螺栓");
  const forms::MsgBoxRequest& ask = driver.MessageBoxes().back().request;
  // The question names the table whose records a Yes drops.
  EXPECT_EQ(ask.prompt, "数据行不一致，确定要删除并重新生成【螺栓】记录表吗？");
  EXPECT_EQ(ask.buttons, forms::vbYesNo + forms::vbCritical);
  // After a No both the old width and the record are still there.
  EXPECT_EQ(ColumnsOf(RecordDb(), "螺栓").size(), 2u);
  EXPECT_EQ(Count(RecordDb(), "SELECT COUNT(*) FROM 螺栓"), 1);

  Answer(forms::vbYes);
  qor::GenerateRecordTable("螺栓");
  EXPECT_EQ(ColumnsOf(RecordDb(), "螺栓").size(), 3u);
  EXPECT_EQ(Count(RecordDb(), "SELECT COUNT(*) FROM 螺栓"), 0);
  // One box for the creation, one for the No and one for the Yes: agreeing to re-create does not
  // bring up the creation question as well.
  EXPECT_EQ(driver.MessageBoxes().size(), 3u);
}

// A record database marked read-only takes no table: it is named before the question, never blamed
// on the key's name, and stays as it was.
TEST_F(RecordTablesTest, AReadOnlyRecordDatabaseIsNamedBeforeTheQuestion) {
  AddItem(10001, "检验", "螺栓", "主键");
  namespace fs = std::filesystem;
  // The write bits of owner, group and others all go, so that none of them leaves the file
  // writable.
  fs::permissions(RecordDb(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  qor::GenerateRecordTable("螺栓");
  // Write access comes back before the first check, since a failing ASSERT leaves the test at once
  // and would leave a read-only file behind.
  fs::permissions(RecordDb(), fs::perms::owner_write, fs::perm_options::add);
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt, qor::ReadOnlyDataText(RecordDb()));
  // An unfit name is told in a timed notice, so an empty list shows that the key's name was not
  // blamed.
  EXPECT_TRUE(driver.TimedBoxes().empty());
  EXPECT_TRUE(ColumnsOf(RecordDb(), "螺栓").empty());
}

TEST_F(RecordTablesTest, AKeyEnteredByGroupStoresUnderItsGroup) {
  AddItem(10001, "组A", "轴", "主键", true);
  // The second item is not flagged as entered by group, yet both items become columns of the
  // group's table.
  AddItem(10002, "组A", "轴", "整数", false);
  AddItem(20001, "组A", "套", "主键", true);
  Answer(forms::vbYes);
  qor::GenerateRecordTable("轴");
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt, CreateQuestion("组A"));
  EXPECT_EQ(ColumnsOf(RecordDb(), "组A"), (std::vector<std::string>{"主键0 adVarWChar 255", "整数1 adInteger 4"}));
  EXPECT_TRUE(ColumnsOf(RecordDb(), "轴").empty());

  // Another key of the group with another item count asks to re-create the shared table.
  Answer(forms::vbNo);
  // 套 has one item while the shared table has two columns, and the question names the group
  // because a Yes would drop the records of its other keys too.
  qor::GenerateRecordTable("套");
  EXPECT_EQ(driver.MessageBoxes().back().request.prompt, "数据行不一致，确定要删除并重新生成【组A】记录表吗？");
}

// A key defined with blanks around it beside the key without them would take that key's table: it is
// named unfit and makes, asks and drops nothing; alone it keeps the table of its trimmed name.
TEST_F(RecordTablesTest, AKeyWithBlanksBesideItsTwinNeverTakesTheTwinsTable) {
  AddItem(10001, "检验", "螺栓", "主键");
  AddItem(10002, "检验", "螺栓", "数字");
  Answer(forms::vbYes);
  qor::GenerateRecordTable("螺栓");
  Sql(RecordDb(), "INSERT INTO 螺栓 VALUES ('A1', 1.5)");
  for (const char* twin : {"螺栓 ", " 螺栓"}) {
    // A leading blank picks 30001 and a trailing one 20001, so the two twins do not share an item
    // number.
    AddItem(twin[0] == ' ' ? 30001 : 20001, "检验", twin, "主键");
    // No question is expected here. The Yes is queued so that a question asked after all would be
    // accepted and the loss would show in the counts below.
    Answer(forms::vbYes);
    qor::GenerateRecordTable(twin);
    ASSERT_FALSE(driver.TimedBoxes().empty());
    EXPECT_EQ(driver.TimedBoxes().back(),
              (forms::TimedBoxRequest{std::string(twin) + "名称不符合要求，请修改再添加", "名称提示", 16, 2500}));
  }
  // The single box is the creation question for the key without blanks.
  EXPECT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(Count(RecordDb(), "SELECT COUNT(*) FROM 螺栓"), 1);
  EXPECT_EQ(ColumnsOf(RecordDb(), "螺栓").size(), 2u);
  // Without a twin, the key with a blank has the table of its trimmed name, as before.
  AddItem(40001, "检验", "垫片 ", "主键");
  Answer(forms::vbYes);
  qor::GenerateRecordTable("垫片 ");
  EXPECT_EQ(driver.MessageBoxes().back().request.prompt, CreateQuestion("垫片"));
  EXPECT_EQ(ColumnsOf(RecordDb(), "垫片").size(), 1u);
}

TEST_F(RecordTablesTest, AKeyThatCannotNameATableIsToldAndLeavesNoTable) {
  AddItem(10001, "检验", "螺.栓", "主键");
  Answer(forms::vbYes);
  qor::GenerateRecordTable("螺.栓");
  ASSERT_EQ(driver.TimedBoxes().size(), 1u);
  EXPECT_EQ(driver.TimedBoxes()[0], (forms::TimedBoxRequest{"螺.栓名称不符合要求，请修改再添加", "名称提示", 16, 2500}));
  db::Connection cn(qor::ConnectionString(RecordDb()));
  // The whole catalog is checked, so a table left under an altered name would be noticed too.
  EXPECT_TRUE(db::Catalog(cn).Tables().empty());
}

TEST_F(RecordTablesTest, NothingIsMadeWhenTheRecordSystemIsOffOrTheDefinitionsAreEdited) {
  AddItem(10001, "检验", "螺栓", "主键");
  qor::AccessIniFile("delpart", qor::SettingsFile(), "dataallset", "checkvalue", "");
  qor::GenerateRecordTable("螺栓");
  qor::AccessIniFile("write", qor::SettingsFile(), "dataallset", "checkvalue", "100000");
  // The definitions sheet has to be the active one; that it is open is not what holds the choice
  // back.
  OpenSheet("项目明细规则").Activate();
  qor::GenerateRecordTable("螺栓");
  qor::GenerateRecordTable("没有的键");
  EXPECT_TRUE(driver.MessageBoxes().empty());
  EXPECT_TRUE(ColumnsOf(RecordDb(), "螺栓").empty());

  // Only the active sheet changes here, and the same choice then makes the table, so the silence
  // above came from the conditions tested.
  book->Sheets().front()->Activate();
  Answer(forms::vbYes);
  qor::GenerateRecordTable("螺栓");
  EXPECT_EQ(ColumnsOf(RecordDb(), "螺栓").size(), 1u);
}

TEST_F(RecordTablesTest, AMissingRecordDatabaseIsWrittenInLocalModeOnly) {
  AddItem(10001, "检验", "螺栓", "主键");
  std::filesystem::remove(RecordDb());
  // Paths found while the file still existed must be forgotten, or the choice would work with
  // stale ones.
  qor::RuntimeState().ClearPathCaches();
  // Network mode: the network data folder (here one without Data.db) must hold it already.
  const std::filesystem::path network = machine.Root() / "network";
  std::filesystem::create_directories(network);
  // The result is dropped: the call is made for its effect on the path caches just cleared, while
  // the mode is still local.
  qor::GetSystemDatabasePath();
  qor::RuntimeState().NetworkModeOn = true;
  qor::RuntimeState().DataFolderPath = network.string() + "/";
  qor::GenerateRecordTable("螺栓");
  EXPECT_TRUE(driver.MessageBoxes().empty());
  EXPECT_FALSE(std::filesystem::exists(RecordDb()));
  EXPECT_FALSE(std::filesystem::exists(network / "Data.db"));
  // Resetting all fields ends network mode and forgets the network folder together, so the next
  // choice works on the local folder again.
  qor::RuntimeState() = qor::RuntimeFields{};

  Answer(forms::vbYes);
  qor::GenerateRecordTable("螺栓");
  EXPECT_EQ(ColumnsOf(RecordDb(), "螺栓").size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(RecordDb() + ".new"));
}

TEST_F(RecordTablesTest, ABaseDataKeyGetsNoRecordTableButItsWidthIsChecked) {
  AddItem(10001, "多列基础数据", "物料", "主键");
  AddItem(10002, "多列基础数据", "物料", "文本");
  qor::GenerateRecordTable("物料");
  // A base-data table that does not exist counts as a mismatch, and the box offers only OK because
  // nothing is re-created from here.
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt, "数据行不一致，需要删除并重新生成[物料]多列基础数据表");
  EXPECT_EQ(driver.MessageBoxes()[0].request.buttons, forms::vbOKOnly + forms::vbInformation);
  // Names and types differ from the items on purpose: two columns for two items are enough to
  // pass.
  Sql(SystemDb(), "CREATE TABLE 物料 (序号 INTEGER, 名称 VARCHAR(50))");
  qor::GenerateRecordTable("物料");
  EXPECT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_TRUE(ColumnsOf(RecordDb(), "物料").empty());
}

}  // namespace
