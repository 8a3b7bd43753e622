// The query dialog's load by the kind of the active sheet, its field choice with the moving up of a
// field and the duplicate refusal, the value list click and the expander.
#include "tests/addin/records/query/query_fixture.h"

namespace {

using qor::Frm_Query;

class FrmQueryTest : public qortest::LoadedDialogTest {
 protected:
  static std::string Entries(const forms::ComboBox& list) {
    std::string out;
    for (const std::string& e : list.Items()) out += (out.empty() ? "" : ",") + e;
    return out;
  }
};

TEST_F(FrmQueryTest, SystemTablesFillTheirFieldLists) {
  Frm_Query& q = Loaded("通讯录");  // 序号, 分组, 收件人, 收件人邮箱: upper bound 3
  for (int i = 0; i <= 2; ++i) {
    EXPECT_EQ(Entries(q.Combo1[i]), "分组,收件人,收件人邮箱") << i;
    EXPECT_TRUE(q.Combo1[i].Enabled());
  }
  EXPECT_EQ(q.Combo1[3].ListCount(), 0);
  EXPECT_FALSE(q.Combo1[3].Enabled());
  EXPECT_FALSE(q.Text1[3].Enabled());
  EXPECT_EQ(q.Width(), 6250);
  EXPECT_FALSE(q.Check1.Enabled());  // no date field
  EXPECT_FALSE(q.Text2[1].Enabled());
  q.Unload();

  Frm_Query& favourites = Loaded("收藏夹");  // 分组, 标题, 路径: all from position 0, in all four rows
  for (int i = 0; i <= 3; ++i) EXPECT_EQ(Entries(favourites.Combo1[i]), "分组,标题,路径") << i;
  favourites.Unload();

  Frm_Query& outbox = Loaded("发件箱");
  EXPECT_EQ(Entries(outbox.Combo1[0]), "收件人,抄送,主题,内容,附件,发送状态");
  EXPECT_EQ(outbox.Combo2.Text(), "日期");
  EXPECT_EQ(outbox.Combo2.ListIndex(), 0);
  EXPECT_FALSE(outbox.Combo2.Visible());
  EXPECT_TRUE(outbox.Check1.Enabled());
  outbox.Unload();

  BaseSql("CREATE TABLE 看板 (序号 INTEGER, 工作薄 VARCHAR(255), 工作表 VARCHAR(255))");
  Frm_Query& board = Loaded("看板");
  EXPECT_EQ(Entries(board.Combo1[0]), "工作薄,工作表");
  EXPECT_FALSE(board.Check1.Enabled());
}

TEST_F(FrmQueryTest, AnUnreadableTableLeavesTheDesignedState) {
  Frm_Query& q = Loaded("看板");  // the seed database has no table 看板
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"请不要更改系统设置"});
  EXPECT_EQ(driver.MessageBoxes().back().request.title, "Morvel工具箱");
  EXPECT_EQ(q.ScaleWidth(), 8745);  // the designed client area
  for (int i = 0; i <= 3; ++i) {
    EXPECT_TRUE(q.Combo1[i].Enabled());
    EXPECT_EQ(q.Combo1[i].ListCount(), 0);
  }
  EXPECT_EQ(q.Text2[1].Text() + "-" + q.Text2[2].Text() + "-" + q.Text2[3].Text(), "2000-1-1");
  EXPECT_EQ(q.Text2[4].Text() + "-" + q.Text2[5].Text() + "-" + q.Text2[6].Text(), "2000-1-1");
  EXPECT_TRUE(q.Check1.Enabled());
}

TEST_F(FrmQueryTest, RecordSheetsOfferTheAliasesOfItemsThatAreNoDates) {
  // Four item rows fill three lists; two date items show the date list with nothing chosen.
  DefineKey(1, "检验", "甲", {{"主键", "编号"}, {"日期", "到货"}, {"文本", "规格"}, {"日期", "出货"}});
  Frm_Query& q = Loaded("甲");  // no template: the key's own sheet, kind 7
  EXPECT_EQ(q.QuerySheetKind, qor::KeyDirectRecordSheet);
  EXPECT_EQ(Entries(q.Combo1[0]), "编号,规格");
  EXPECT_EQ(Entries(q.Combo1[2]), "编号,规格");
  EXPECT_FALSE(q.Combo1[3].Enabled());
  EXPECT_EQ(Entries(q.Combo2), "到货,出货");
  EXPECT_TRUE(q.Combo2.Visible());
  EXPECT_EQ(q.Combo2.ListIndex(), -1);
  EXPECT_TRUE(q.Check1.Enabled());
  q.Unload();

  // Five item rows fill all four lists; one date item is chosen in the hidden list.
  DefineKey(2, "检验", "乙", {{"主键", "编号"}, {"日期", "日期"}, {"文本", "规格"}, {"数字", "长度"}, {"整数", "件数"}});
  Frm_Query& five = Loaded("乙");
  EXPECT_EQ(Entries(five.Combo1[3]), "编号,规格,长度,件数");
  EXPECT_EQ(five.Combo2.Text(), "日期");
  EXPECT_FALSE(five.Combo2.Visible());
}

TEST_F(FrmQueryTest, ChoosingAFieldMovesItUpRefusesDuplicatesAndListsItsValues) {
  BaseSql("INSERT INTO 通讯录 (分组, 收件人, 收件人邮箱) VALUES ('同事', '张三', 'z@x.cn'), ('家人', '李四', 'l@x.cn')");
  Frm_Query& q = Loaded("通讯录");

  // A field chosen below an empty row moves up.
  q.Combo1[1].ListIndex = 1;  // 收件人 while row 0 is empty
  EXPECT_EQ(q.Combo1[0].Text(), "收件人");
  EXPECT_EQ(q.Combo1[1].ListIndex(), -1);
  EXPECT_EQ(MessageTexts().back(), "前一选项不能为空");
  EXPECT_EQ(q.Label2.Caption(), "1");

  // The same field twice: the later row is emptied, refilled and focused.
  q.Combo1[1].ListIndex = 1;
  EXPECT_EQ(MessageTexts().back(), "第2项收件人不能与第1项收件人相同，需更改");
  EXPECT_EQ(q.Combo1[1].ListIndex(), -1);
  EXPECT_EQ(q.Combo1[1].Text(), "");
  EXPECT_EQ(Entries(q.Combo1[1]), "分组,收件人,收件人邮箱");
  EXPECT_EQ(q.ActiveControl(), &q.Combo1[1]);
  EXPECT_EQ(MessageTexts().size(), 2u);

  // A field of row 1 lists its values; a click copies one into the row's text; the list widens
  // the dialog and the expander narrows it again.
  q.Combo1[1].ListIndex = 0;  // 分组
  EXPECT_TRUE(q.List1.Visible());
  EXPECT_EQ(q.Width(), 6120 + 2535 + 250);
  EXPECT_EQ(q.List1.ListCount(), 2);
  q.List1.ListIndex = q.List1.FindItem("家人");
  EXPECT_EQ(q.Text1[1].Text(), "家人");
  q.Check2.Value = forms::vbUnchecked;
  EXPECT_FALSE(q.List1.Visible());
  EXPECT_EQ(q.Width(), 150 + 5800 + 250);
}

}  // namespace
