// Per-table rules of the system-table save: rows already stored stay as they are (marked in the
// list-setting tables), template lists update a known key's file, rule sheets are checked first,
// and a base-data key saved on 项目明细规则 gets its table.
#include "addin/records/store/system_table_save.h"

#include "tests/addin/records/definitions_fixture.h"
#include "tests/addin/records/store/save_sheet_fixture.h"

namespace {

// Feeds rows built in memory to the system-table save and checks what it leaves in the database,
// on the sheet, and in the notices and captions. A test seeds tables with Sql, calls Save, which
// packs the rows into one Variant for SaveSystemTableSheet, and reads the outcome back with Rows.
// The return value alone does not tell what was written: a false can mean that nothing was stored
// or that only the conflicting rows were left out. A same-named sheet is set up first where a test
// looks at cell colours.
class SystemTableSaveTest : public qortest::SaveSheetTest {
 protected:
  // The mode goes with the table: 1 for 项目明细规则, 2 for 录入规则设置, 3 for 输出规则设置 and the default 4 for
  // the other tables used here. A key is passed only with mode 1.
  bool Save(const std::string& table, const std::vector<std::vector<vb::Variant>>& rows, std::int16_t mode = 4,
            const std::string& key = "") {
    vb::Variant values = Values(rows);
    return qor::SaveSystemTableSheet(Base(), table, values, mode, key);
  }
};

TEST_F(SystemTableSaveTest, StoredRowsStayAndAreMarkedInListSettings) {
  Sql("INSERT INTO 通讯录 VALUES (1, '组', '旧名', 'a@b.com');"
      "INSERT INTO 动态下拉列表 (序号, 要填写工作表, 要填写区域) VALUES (1, 'S', 'A1');");
  // The stored entry keeps its name; the changed row is named to the user, and not reported as saved.
  EXPECT_FALSE(Save("通讯录", {{"", "组", "新名", "a@b.com"}, {"", "组", "李", "l@b.com"}}));
  // The conflict in the first row does not stop the second: 李 is stored although the save returned
  // false.
  EXPECT_EQ(Rows("SELECT 收件人 FROM 通讯录 ORDER BY rowid"), (std::vector<std::string>{"旧名", "李"}));
  // The row number counts the header, so the first data row is 第2行. The match is on group and
  // address; the differing name plays no part in it.
  EXPECT_EQ(driver.TimedBoxes().back().text, "第2行的【分组、收件人邮箱】与已保存的序号1相同，未保存");

  xl::Worksheet& s = Sheet("动态下拉列表", {{"序号"}, {""}, {""}});
  // Unlike in 通讯录, a row that is already stored does not make this save return false; it is only
  // coloured.
  EXPECT_TRUE(Save("动态下拉列表", {{"", "", "S", "A1", "", "", "", ""}, {"", "", "S", "B1", "", "", "", ""}}));
  EXPECT_EQ(Rows("SELECT 要填写区域 FROM 动态下拉列表 ORDER BY rowid"), (std::vector<std::string>{"A1", "B1"}));
  // 255 is pure red. H is the eighth column, so the mark reaches the end of the eight-value row,
  // while the newly stored row 3 stays unmarked.
  EXPECT_EQ(s.Range("H2").Interior().Color(), 255);
  EXPECT_NE(s.Range("A3").Interior().Color(), 255);
}

TEST_F(SystemTableSaveTest, TemplateListUpdatesTheFileOfAKnownKey) {
  Sql("INSERT INTO 录入模板清单 VALUES (1, '旧.xltx', '质检', '零件A', 0, '备');");
  // Row 1 has the stored group and key with another file, so 旧.xltx is replaced in place; row 2
  // has a new key and is added. A plain insert would leave three rows.
  EXPECT_TRUE(Save("录入模板清单", {{1, "新.xltx", "质检", "零件A", false, "备"}, {2, "b.xltx", "质检", "零件B", false, ""}}));
  EXPECT_EQ(Rows("SELECT 模板, 主键, 备注 FROM 录入模板清单 ORDER BY 序号"),
            (std::vector<std::string>{"新.xltx|零件A|备", "b.xltx|零件B|"}));
}

TEST_F(SystemTableSaveTest, RuleSheetsAreCheckedBeforeAnythingIsWritten) {
  Sql("INSERT INTO 录入模板清单 VALUES (1, 'a.xltx', '质检', '零件A', 0, '');");
  auto rule = [](long n, const std::string& file, const std::string& key) -> std::vector<vb::Variant> {
    return {n, file, key, "项目", "$B$2", "", "记录"};
  };
  struct Case {
    std::vector<std::vector<vb::Variant>> rows;
    std::string notice;
  };
  // Each case fails a different check: an empty required cell, mixed keys on one sheet, a key
  // without a template entry, and a file other than the listed one. Rows are counted here without
  // the header, so the second rule is 第2行. The sixth column is empty in the good rules too and is
  // not complained about.
  const std::vector<Case> cases = {
      {{rule(1, "a.xltx", "零件A"), {2, "a.xltx", "零件A", "", "$B$3", "", ""}}, "第2行第4列数据有空格"},
      {{rule(1, "a.xltx", "零件A"), rule(2, "a.xltx", "零件A"), rule(3, "a.xltx", "零件B")}, "第3列第3行与第一行数据不符"},
      {{rule(1, "a.xltx", "零件X")}, "请在录入模板清单设置对应模板"},
      {{rule(1, "b.xltx", "零件A")}, "模板设置不正确"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Save("录入规则设置", c.rows, 2));
    EXPECT_EQ(TimedTexts().back(), c.notice);
  }
  // The first case starts with a faultless rule, so writing row by row while checking would have
  // left a row here.
  EXPECT_TRUE(Rows("SELECT * FROM 录入规则设置").empty());
  EXPECT_TRUE(Save("录入规则设置", {rule(1, "a.xltx", "零件A"), rule(2, "a.xltx", "零件A")}, 2));
  // Saving a shorter sheet removes nothing: rule 2 is still stored afterwards.
  EXPECT_TRUE(Save("录入规则设置", {rule(1, "a.xltx", "零件A")}, 2));
  EXPECT_EQ(Rows("SELECT 序号 FROM 录入规则设置 ORDER BY 序号"), (std::vector<std::string>{"1", "2"}));
  // Mode 3 looks the key up in 输出模板清单, so the entry for 零件A in 录入模板清单 does not help.
  EXPECT_FALSE(Save("输出规则设置", {rule(1, "a.xltx", "零件A")}, 3));
  EXPECT_EQ(TimedTexts().back(), "请在输出模板清单设置对应模板");

  // A group's rules take the template of the group's first key.
  Sql("INSERT INTO 项目明细规则 VALUES (20001, '装配', '部件1', '项', '', '', '/', '/', '/', '/', '', '项', '', 0, -1, '主键');");
  EXPECT_FALSE(Save("录入规则设置", {rule(1, "g.xltx", "装配")}, 2));
  EXPECT_EQ(TimedTexts().back(), "请在录入模板清单设置对应模板");
  // The entry is listed under 部件1, the group's key, yet it satisfies rules written for 装配, which
  // are stored under the group name.
  Sql("INSERT INTO 录入模板清单 VALUES (2, 'g.xltx', '装配', '部件1', -1, '');");
  EXPECT_TRUE(Save("录入规则设置", {rule(1, "g.xltx", "装配")}, 2));
  EXPECT_EQ(Rows("SELECT 模板 FROM 录入规则设置 WHERE 主键 = '装配'"), std::vector<std::string>{"g.xltx"});
}

TEST_F(SystemTableSaveTest, ItemLimitsTakeNumbersAndTheTwoSlashMarks) {
  struct Case {
    vb::Variant upper;  // 上偏差
    bool passes;
  };
  const std::vector<Case> cases = {{"/", true},    {"//", true}, {0.5, true},
                                   {"-0.3", true}, {"大约", false}, {"", false}};
  // Each case gets its own 序号 because accepted rows stay in the table; a reused number would meet
  // a stored row instead of the limit check.
  long number = 20001;
  for (const Case& c : cases) {
    const std::vector<vb::Variant> row = ItemRow(number, "质检", "零件F", "宽", c.upper);
    xl::Worksheet& s = Sheet("项目明细规则", {kItemHeader, row});
    EXPECT_EQ(Save("项目明细规则", {row}, 1, "零件F"), c.passes) << vb::CStr(c.upper);
    // G2 holds the 上偏差 value, and it turns red exactly when that value is refused.
    EXPECT_EQ(Red(s, "G2") == 255, !c.passes) << vb::CStr(c.upper);
    EXPECT_EQ(Rows("SELECT 序号 FROM 项目明细规则 WHERE 序号 = " + std::to_string(number)).size(), c.passes ? 1u : 0u);
    if (!c.passes) {
      EXPECT_EQ(driver.TimedBoxes().back().milliseconds, 8000);
    }
    // The next case adds a sheet of the same name, and sheet names must be unique within a
    // workbook.
    Book().RemoveSheet(s);
    ++number;
  }
}

TEST_F(SystemTableSaveTest, AnItemRowStoredOtherwiseUnderItsNumberIsNotReportedAsSaved) {
  const std::vector<vb::Variant> first = ItemRow(20001, "质检", "零件F", "宽"), second = ItemRow(20002, "质检", "零件F", "高");
  Sheet("项目明细规则", {kItemHeader, first, second});
  EXPECT_TRUE(Save("项目明细规则", {first, second}, 1, "零件F"));
  // Saved again as it is: every row is stored already.
  EXPECT_TRUE(Save("项目明细规则", {first, second}, 1, "零件F"));
  EXPECT_EQ(captions.back(), "         数据已保存");
  // A changed row under a stored 序号 is passed over (修改 changes it) and named.
  std::vector<vb::Variant> changed = second;
  // Index 11 is the twelfth column, 别名. The 序号 stays 20002, so the row collides with the stored
  // one.
  changed[11] = "高度";
  EXPECT_FALSE(Save("项目明细规则", {first, changed, ItemRow(20003, "质检", "零件F", "厚")}, 1, "零件F"));
  EXPECT_EQ(captions.back(), "         数据未全部保存");
  // 20002 keeps 高, and 20003 after it is still stored, so the false return stands for a partial
  // save.
  EXPECT_EQ(Rows("SELECT 序号, 别名 FROM 项目明细规则 WHERE 主键 = '零件F' ORDER BY 序号"),
            (std::vector<std::string>{"20001|宽", "20002|高", "20003|厚"}));
}

TEST_F(SystemTableSaveTest, AFailedWriteEndsTheSaveAndWritesNothing) {
  // Only 乙 trips the trigger; 甲 comes before it and would be accepted alone, which makes the
  // rollback visible.
  auto mail = [](const vb::Variant& number, const std::string& to) -> std::vector<vb::Variant> {
    return {number, to, "", "主题", "内容", "", "", ""};
  };
  // The table refuses the second mail.
  Sql("CREATE TRIGGER 拒收 BEFORE INSERT ON 发件箱 WHEN NEW.收件人 = '乙' BEGIN SELECT RAISE(ABORT, '拒收'); END;");
  EXPECT_FALSE(Save("发件箱", {mail(1, "甲"), mail("x", "乙"), mail(3, "丙")}));
  ASSERT_FALSE(captions.empty());
  EXPECT_EQ(captions.back(), "设置不符要求出错，请重新设置");
  EXPECT_FALSE(qor::NoticeWindow().Loaded());
  // The rows go in one transaction: a saved-again sheet does not add its first rows twice.
  EXPECT_EQ(Rows("SELECT 收件人 FROM 发件箱"), std::vector<std::string>{});
}

TEST_F(SystemTableSaveTest, BaseDataKeyGetsItsTableAndItemRows) {
  // The alias is filled in twice, as item name and as 别名; the latter names the column of the key's
  // table.
  auto item = [](long n, const std::string& alias, const std::string& type) -> std::vector<vb::Variant> {
    return {n, "多列基础数据", "材料", alias, "", "", "/", "/", "/", "/", "", alias, "", false, false, type};
  };
  Sheet("项目明细规则", {{"序号"}});
  EXPECT_TRUE(Save("项目明细规则", {item(20001, "代码", "主键"), item(20002, "名称", "文本")}, 1, "材料"));
  EXPECT_EQ(Rows("SELECT 序号, 多行 FROM 项目明细规则 WHERE 主键 = '材料' ORDER BY 序号"),
            (std::vector<std::string>{"20001|False", "20002|False"}));
  EXPECT_EQ(qortest::ColumnsOf(Base(), "材料"), (std::vector<std::string>{"代码 adVarWChar 255", "名称 adVarWChar 255"}));
  EXPECT_EQ(Rows("SELECT 序号 FROM 目录清单 WHERE 主键 = '材料'"), std::vector<std::string>{"2"});

  // Two items with one 别名 cannot make a table: the key keeps its table, rows and items, and the
  // save ends with its failure text instead of "数据已保存".
  Sql("INSERT INTO 材料 VALUES ('M1', '钢');");
  // Cleared so that the exact comparison below covers this save alone and would show a success
  // caption set before the failure.
  captions.clear();
  EXPECT_FALSE(Save("项目明细规则", {item(20001, "代码", "主键"), item(20002, "代码", "文本")}, 1, "材料"));
  EXPECT_EQ(qortest::ColumnsOf(Base(), "材料"), (std::vector<std::string>{"代码 adVarWChar 255", "名称 adVarWChar 255"}));
  EXPECT_EQ(Rows("SELECT * FROM 材料"), std::vector<std::string>{"M1|钢"});
  EXPECT_EQ(Rows("SELECT 别名 FROM 项目明细规则 WHERE 主键 = '材料' ORDER BY 序号"), (std::vector<std::string>{"代码", "名称"}));
  EXPECT_EQ(captions, std::vector<std::string>{"设置不符要求出错，请重新设置"});
}

TEST_F(SystemTableSaveTest, NothingToSaveAndUnknownTables) {
  vb::Variant none;
  EXPECT_FALSE(qor::SaveSystemTableSheet(Base(), "通讯录", none, 4, ""));
  EXPECT_FALSE(Save("批量打印", {{"a", "b", "c"}}));
  EXPECT_FALSE(Save("目录清单", {{1, "g", "k", false, ""}}));
  // One notice for each call, in call order: an empty Variant, a table that cannot be saved, and
  // one the program fills itself.
  EXPECT_EQ(TimedTexts(), (std::vector<std::string>{"没有数据需要保存", "不支持保存", "数据由程序自动生成，不支持保存"}));
  EXPECT_TRUE(Rows("SELECT * FROM 目录清单").empty());
  EXPECT_TRUE(Rows("SELECT * FROM 批量打印").empty());
}

}  // namespace
