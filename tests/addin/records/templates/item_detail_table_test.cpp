// The structure of 项目明细规则: the set-up dialog in its two modes, the captions it keeps and the
// shared table builder.
#include "addin/records/templates/frm_title_name_set.h"
#include "tests/addin/records/definitions_fixture.h"

namespace {

using qortest::ColumnsOf;

// Drives the table set-up dialog and the table builder against a temporary machine, then checks
// the results in the system database, the settings file and the recorded boxes. A test queues its
// script before it calls ShowTableStructureSetup, because the dialog plays the script while that
// call runs. Whether 项目明细规则 exists decides the mode: without it the dialog creates the table, with
// it only captions can be changed. Tests of caption mode therefore run the dialog once to create
// the table.
class ItemDetailTableTest : public qortest::DefinitionsTest {
 protected:
  // Checks only that the driver accepts the script. An action that fails while the dialog runs
  // ends up in driver.Failures(). ASSERT_TRUE leaves just this helper, so the calling test goes on
  // after a refused script.
  void Queue(const std::string& actions) {
    std::string error;
    ASSERT_TRUE(driver.QueueFormActions("Frm_Title_name_set", actions, &error)) << error;
  }
  // "(none)" comes back for an entry that is missing and for one stored empty, so a test cannot
  // tell the two apart by it.
  std::string Caption(const char* key) {
    return vb::CStr(qor::AccessIniFile("readpart", machine.Program() / "TimeData.db", "MainField", key, "(none)"));
  }
  // Builds one "name type size" text per column, in the order of kItemDetailColumns, to match what
  // ColumnsOf returns. Without the three 自定义 columns the list drops from 19 to 16.
  std::vector<std::string> Expected(bool custom) {
    std::vector<std::string> cols;
    for (std::string_view c : qor::kItemDetailColumns) {
      if (!custom && c.starts_with("自定义")) continue;
      const std::string name(c);
      if (name == "序号") cols.push_back(name + " adInteger 4");
      else if (name == "多行" || name == "按分组") cols.push_back(name + " adBoolean 2");
      else cols.push_back(name + " adVarWChar 100");
    }
    return cols;
  }
};

TEST_F(ItemDetailTableTest, AllBoxesTickedCreateNineteenColumnsAndStoreTheCaptions) {
  // Caption boxes map to fields by index: 0 is 主键, 1 is 别名, 2 is 自定义1 and 3 is 自定义2.
  Queue("set Text1(0) 编号; set Text1(2) 规格; click Command1(0)");
  qor::ShowTableStructureSetup();
  EXPECT_TRUE(driver.Failures().empty());
  EXPECT_EQ(ColumnsOf(SystemDb(), "项目明细规则"), Expected(true));
  EXPECT_EQ(Caption("主键"), "编号");
  EXPECT_EQ(Caption("别名"), "(none)");  // written empty: the alias box is never shown
  EXPECT_EQ(Caption("自定义1"), "规格");
  EXPECT_EQ(Caption("自定义2"), "(none)");
  ASSERT_EQ(driver.TimedBoxes().size(), 1u);
  EXPECT_EQ(driver.TimedBoxes()[0],
            (forms::TimedBoxRequest{"【项目明细规则】表结构设置完成\r可执行[项目明细规则]打开", "Morvel工具箱", 0, 2500}));
  EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(ItemDetailTableTest, WithoutTheCustomBoxesSixteenColumnsAndNoCustomCaptions) {
  // Create mode offers the custom columns ticked; unticking one hides its caption box and frame.
  {
    // This instance is unloaded without a click on 确定, so no table is made and the scripted run
    // below still meets create mode.
    qor::Frm_Title_name_set form;
    form.Load();
    EXPECT_EQ(form.Check1[12].Value(), forms::vbChecked);
    EXPECT_TRUE(form.Check1[12].Enabled());
    // A disabled box marks a column that cannot be left out, unlike the custom ones from index 12.
    EXPECT_FALSE(form.Check1[0].Enabled());
    EXPECT_TRUE(form.Text1[2].Visible());
    EXPECT_FALSE(form.Text1[1].Visible());
    // The caption box and frame sit ten below their check box: Check1(12) governs Text1(2) and
    // Shape1(2).
    form.Check1[12].Value = forms::vbUnchecked;
    EXPECT_FALSE(form.Text1[2].Visible());
    EXPECT_FALSE(form.Shape1[2].Visible());
    form.Unload();
  }
  Queue("untick Check1(12); untick Check1(13); untick Check1(14); set Text1(0) 编号; click Command1(0)");
  qor::ShowTableStructureSetup();
  EXPECT_TRUE(driver.Failures().empty());
  const std::vector<std::string> columns = ColumnsOf(SystemDb(), "项目明细规则");
  EXPECT_EQ(columns, Expected(false));
  EXPECT_EQ(columns.size(), 16u);
  EXPECT_EQ(Caption("自定义1"), "(none)");
}

TEST_F(ItemDetailTableTest, ReopeningShowsTheCaptionModeAndRewritesOnlyCaptions) {
  // Only 自定义2 stays ticked of the custom columns, which gives 16 + 1 = 17 columns.
  Queue("untick Check1(12); untick Check1(14); set Text1(0) 编号; set Text1(3) 颜色; click Command1(0)");
  qor::ShowTableStructureSetup();
  // Written straight to the file because the alias box is hidden; the run below must carry this
  // value through unchanged.
  qor::AccessIniFile("write", machine.Program() / "TimeData.db", "MainField", "别名", "简称");
  // The row is a marker: it would be lost if saving captions rebuilt the table.
  Sql(SystemDb(), "INSERT INTO 项目明细规则 (序号, 主键, 多行, 按分组) VALUES (10001, '螺栓', 0, 0)");

  qor::Frm_Title_name_set form;
  form.Load();
  // There is one check box for each of the 19 columns. In caption mode they only report which
  // columns the table has.
  for (int k = 0; k <= 18; ++k) EXPECT_FALSE(form.Check1[k].Enabled()) << k;
  EXPECT_EQ(form.Check1[12].Value(), forms::vbUnchecked);
  EXPECT_EQ(form.Check1[13].Value(), forms::vbChecked);
  EXPECT_EQ(form.Check1[14].Value(), forms::vbUnchecked);
  EXPECT_EQ(form.Text1[0].Text(), "编号");
  EXPECT_EQ(form.Text1[1].Text(), "简称");
  EXPECT_EQ(form.Text1[3].Text(), "颜色");
  EXPECT_TRUE(form.Text1[3].Visible());
  EXPECT_FALSE(form.Text1[2].Visible());
  form.Unload();

  // Emptying the caption of 自定义2 clears its settings entry but leaves the column in the table.
  Queue("set Text1(0) 料号; set Text1(3) \"\"; click Command1(0)");
  qor::ShowTableStructureSetup();
  // Exactly one box after both the direct Load and this call shows that ShowTableStructureSetup
  // gives the notice, not the loading of the form.
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt,
            "【项目明细规则】表结构已设置完成\r\r    现可调整自定义字段名称\r\r重新设置，请初始化【项目明细规则】表");
  EXPECT_EQ(driver.MessageBoxes()[0].request.title, "Morvel工具箱");
  EXPECT_EQ(driver.TimedBoxes().back().text, "【项目明细规则】表结构修改完成\r 可执行【项目明细规则】打开");
  EXPECT_EQ(Caption("主键"), "料号");
  EXPECT_EQ(Caption("别名"), "简称");  // rewritten with the value read at load
  EXPECT_EQ(Caption("自定义2"), "(none)");
  EXPECT_EQ(ColumnsOf(SystemDb(), "项目明细规则").size(), 17u);
  EXPECT_EQ(Count(SystemDb(), "SELECT COUNT(*) FROM 项目明细规则"), 1);

  // The structure cannot be chosen again in caption mode.
  Queue("tick Check1(12)");
  qor::ShowTableStructureSetup();
  EXPECT_FALSE(driver.Failures().empty());
}

// "表结构修改完成" only when the settings file took the captions: one marked read-only is said so and
// the dialog stays with the captions typed; once it is writable, 确定 stores them.
TEST_F(ItemDetailTableTest, CaptionsTheSettingsFileDoesNotTakeAreToldAndKeptInTheDialog) {
  Queue("set Text1(0) 编号; click Command1(0)");
  qor::ShowTableStructureSetup();
  const std::filesystem::path settings = machine.Program() / "TimeData.db";
  std::filesystem::permissions(settings, std::filesystem::perms::owner_read);
  // Counted before the attempt, so that the unchanged number below proves no success notice
  // appeared.
  const std::size_t timed = driver.TimedBoxes().size();
  qor::Frm_Title_name_set form;
  form.Load();
  form.Text1[0].Text = "料号";
  // Setting Value to true raises the button's Click, as in VB, so this is the same as pressing 确定.
  form.Command1[0].Value = true;
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt, "设置没有保存：设置文件 " + settings.string() + " 不能写入");
  EXPECT_EQ(driver.TimedBoxes().size(), timed);
  EXPECT_TRUE(form.Loaded());
  EXPECT_EQ(form.Text1[0].Text(), "料号");
  EXPECT_EQ(Caption("主键"), "编号");
  std::filesystem::permissions(settings, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  form.Command1[0].Value = true;
  EXPECT_FALSE(form.Loaded());
  EXPECT_EQ(driver.TimedBoxes().back().text, "【项目明细规则】表结构修改完成\r 可执行【项目明细规则】打开");
  EXPECT_EQ(Caption("主键"), "料号");
}

TEST_F(ItemDetailTableTest, NetworkModeWithoutRightsRefusesAndWritesNothing) {
  // Both lookups run before the network flag is set; keep them ahead of it.
  qor::GetSystemDatabasePath();
  qor::GetDataFolder();
  qor::RuntimeState().NetworkModeOn = true;
  // Each text has a single 0, at the third, fifth and sixth place in turn, so any one of these
  // being 0 is enough for a refusal.
  for (const char* rights : {"110111", "111101", "111110"}) {
    qor::RuntimeState().NetworkRights = rights;
    Queue("set Text1(0) 编号; click Command1(0)");
    qor::ShowTableStructureSetup();
    EXPECT_EQ(driver.TimedBoxes().back(),
              (forms::TimedBoxRequest{"权限限制，联网电脑无操作权限", "提示", 0, 2000})) << rights;
  }
  EXPECT_TRUE(ColumnsOf(SystemDb(), "项目明细规则").empty());
  EXPECT_EQ(Caption("主键"), "(none)");
  // One refusal per rights text and no completion notice among them.
  EXPECT_EQ(driver.TimedBoxes().size(), 3u);
}

TEST_F(ItemDetailTableTest, CloseWritesNothing) {
  Queue("set Text1(0) 编号; click Command1(1)");
  qor::ShowTableStructureSetup();
  // ColumnsOf gives an empty list for a table that does not exist.
  EXPECT_TRUE(ColumnsOf(SystemDb(), "项目明细规则").empty());
  EXPECT_EQ(Caption("主键"), "(none)");
  EXPECT_TRUE(driver.TimedBoxes().empty());
}

TEST_F(ItemDetailTableTest, TheBuilderTypesFieldsByPositionAndTable) {
  struct Case {
    std::string table;
    std::vector<std::string> names;
    std::vector<std::string> types;
  };
  // The last field of four is a Boolean in 启动打开文件 but text in 看板, so the table name counts. In 三列
  // the second of three is a Boolean, while the second of two is text.
  const std::vector<Case> cases = {
      {"启动打开文件", {"序号", "文件名", "文件路径", "启用"}, {"adInteger", "adVarWChar", "adVarWChar", "adBoolean"}},
      {"看板", {"序号", "标题1", "工作薄", "路径"}, {"adInteger", "adVarWChar", "adVarWChar", "adVarWChar"}},
      {"两列", {"序号", "名称"}, {"adInteger", "adVarWChar"}},
      {"三列", {"序号", "启用", "名称"}, {"adInteger", "adBoolean", "adVarWChar"}},
  };
  for (const Case& c : cases) {
    qor::FieldList fields;
    for (const std::string& n : c.names) fields.push_back({n, "100"});
    EXPECT_TRUE(qor::CreateTableFromFieldList(SystemDb(), fields, c.table)) << c.table;
    // Row 1 of the array holds the type names; the second index is the column, counted from 0.
    const vb::Variant cols = qor::GetQueryColumns(SystemDb(), "", c.table);
    ASSERT_TRUE(cols.IsArray()) << c.table;
    for (std::size_t i = 0; i < c.types.size(); ++i)
      EXPECT_EQ(vb::CStr(cols.AsArray()(1, static_cast<long>(i))), c.types[i]) << c.table << " " << i;
  }
}

TEST_F(ItemDetailTableTest, TheBuilderReplacesATableOnlyWhenTheNewOneCanBeMade) {
  qor::FieldList fields = {{"序号", "100"}, {"名称", "50"}};
  ASSERT_TRUE(qor::CreateTableFromFieldList(SystemDb(), fields, "清单"));
  Sql(SystemDb(), "INSERT INTO 清单 VALUES (1, '甲')");

  // A field name the database refuses: the old table and its row stay, and the user is told.
  const qor::FieldList bad = {{"序号", "100"}, {"名.称", "50"}};
  // The refusal must come back as false with the old table intact, which rules out dropping it
  // before the new one is known to work.
  EXPECT_FALSE(qor::CreateTableFromFieldList(SystemDb(), bad, "清单"));
  EXPECT_EQ(driver.TimedBoxes().back(),
            (forms::TimedBoxRequest{"主键名称不符合程序要求，请修改后再次设置", "Morvel工具箱", 0, 1200}));
  EXPECT_EQ(Count(SystemDb(), "SELECT COUNT(*) FROM 清单"), 1);

  // A good list replaces the table; its rows are gone.
  fields.push_back({"备注", "20"});
  // With a third field, 名称 moves from text to Boolean because it is now second of three. Its width
  // "50" then has no effect and the size reads 2.
  EXPECT_TRUE(qor::CreateTableFromFieldList(SystemDb(), fields, "清单"));
  EXPECT_EQ(ColumnsOf(SystemDb(), "清单"),
            (std::vector<std::string>{"序号 adInteger 4", "名称 adBoolean 2", "备注 adVarWChar 20"}));
  EXPECT_EQ(Count(SystemDb(), "SELECT COUNT(*) FROM 清单"), 0);
}

TEST_F(ItemDetailTableTest, DataTypesAndCaptionsReadAsStored) {
  EXPECT_EQ(qor::ItemDataTypeOf("整数"), qor::ItemDataType::ItemTypeInteger);
  EXPECT_EQ(qor::ItemDataTypeOf("备注"), qor::ItemDataType::ItemTypeMemo);
  // A text that is not a known type name, the empty one included, counts as text.
  EXPECT_EQ(qor::ItemDataTypeOf("长文本"), qor::ItemDataType::ItemTypeText);
  EXPECT_EQ(qor::ItemDataTypeOf(""), qor::ItemDataType::ItemTypeText);
  EXPECT_EQ(qor::ItemDataTypeText(qor::ItemDataType::ItemTypeKeyField), "关键");
  qor::AccessIniFile("write", machine.Program() / "TimeData.db", "MainField", "主键", "编号");
  qor::AccessIniFile("write", machine.Program() / "TimeData.db", "MainField", "自定义1", "");
  EXPECT_EQ(qor::FieldCaption("主键"), "编号");
  // An empty caption falls back to the field's own name.
  EXPECT_EQ(qor::FieldCaption("自定义1"), "自定义1");
}

}  // namespace
