// The value list of a condition row: the distinct values of the chosen field, narrowed by the texts
// of the rows above only, with empty texts listed or left out by table, on system tables and on the
// record table of a key.
#include <algorithm>

#include "tests/addin/records/query/query_fixture.h"

namespace {

class ValueListsTest : public qortest::LoadedDialogTest {
 protected:
  std::string Listed() {
    std::string out;
    std::vector<std::string> entries = form.List1.Items();
    std::sort(entries.begin(), entries.end());
    for (const std::string& e : entries) out += "[" + e + "]";
    return out;
  }
  void Choose(int row, const std::string& field) { form.Combo1[row].ListIndex = form.Combo1[row].FindItem(field); }
};

TEST_F(ValueListsTest, OnlyTheRowsAboveNarrowTheList) {
  BaseSql("INSERT INTO 通讯录 (分组, 收件人, 收件人邮箱) VALUES ('同事', '张三', 'a'), ('同事', '李四', 'b'), "
          "('家人', '王五', 'c'), ('朋友', 'O''Neil', 'd'), ('', '赵六', 'e'), ('同事', '张三', 'f')");
  Loaded("通讯录");
  Choose(0, "分组");
  EXPECT_EQ(Listed(), "[][同事][家人][朋友]");  // every distinct value, the empty text too

  form.Text1[0].Text = "同事";
  Choose(1, "收件人");
  EXPECT_EQ(Listed(), "[张三][李四]");

  // Text in a row below, and the row's own text, do not narrow.
  form.Text1[2].Text = "王";
  Choose(0, "收件人邮箱");
  EXPECT_EQ(form.List1.ListCount(), 6);

  // An apostrophe in a row above is matched as it stands.
  form.Text1[1].Text = "O'Neil";
  Choose(2, "分组");
  EXPECT_EQ(Listed(), "[朋友]");
}

TEST_F(ValueListsTest, FavouritesLeaveEmptyTextsOut) {
  BaseSql("INSERT INTO 收藏夹 (分组, 标题, 路径) VALUES ('', '甲', '/a'), ('常用', '乙', '/b'), (NULL, '丙', '/c')");
  Loaded("收藏夹");
  Choose(0, "分组");
  EXPECT_EQ(Listed(), "[常用]");
}

TEST_F(ValueListsTest, RecordSheetsListTheItemColumnOfTheChosenEntry) {
  DefineKey(1, "检验", "甲", {{"主键", "编号"}, {"日期", "日期"}, {"文本", "规格"}, {"数字", "长度"}});
  MakeRecordTable("甲", "甲");
  DataSql("INSERT INTO 甲 (主键0, 日期1, 文本2, 数字3) VALUES ('A1-1', '2024-01-05', '', 1.5), ('A1-2', NULL, 'x', 2.5), "
          "('B7', NULL, 'y', 9)");
  Loaded("甲");
  Choose(0, "编号");
  form.Text1[0].Text = "A1";
  Choose(1, "长度");  // the third entry: item row 3, column 数字3
  EXPECT_EQ(Listed(), "[1.5][2.5]");
  Choose(2, "规格");  // an empty text is left out on record sheets
  EXPECT_EQ(Listed(), "[x]");
}

}  // namespace
