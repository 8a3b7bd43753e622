// The record operation "保存" on system-table sheets and on record sheets: refusals that write
// nothing, the duplicate check, the item-detail sheet of a key, the favourites rewrite and the
// dispatch by sheet kind.
#include "addin/records/store/save_dispatcher.h"

#include <algorithm>

#include "tests/addin/records/store/save_sheet_fixture.h"

namespace {

// Calls SaveSheetToDatabase on sheets built in a test workbook and reads the outcome from three
// places: the tables of the system database, the record tables in Data.db, and what the user was
// told. Refusals come as timed notices, and a refused favourites row as a caption. Successful
// saves of system tables end in a caption, except that emptying the favourites is told in a timed
// notice, as record saves are. The classified sheet is cached between calls, so tests that move on
// to another kind of sheet reset that cache first.
class SaveDispatcherTest : public qortest::SaveSheetTest {};

TEST_F(SaveDispatcherTest, RefusedSheetsWriteNothing) {
  // The row is filled in, so it is the kind of sheet that is refused and not its content.
  Sheet("批量打印", {{"文件路径", "打印状态", "打印份数"}, {"/a.xlsx", "", "1"}});
  qor::SaveSheetToDatabase(4, "批量打印");
  Sheet("目录清单", {{"序号", "分组", "主键", "按分组", "备注"}, {1, "g", "k", "", ""}});
  qor::SaveSheetToDatabase(4, "目录清单");
  EXPECT_EQ(TimedTexts(), (std::vector<std::string>{"批量打印表不保存数据", "数据由项目明细规则表自动生成，不能保存"}));
  EXPECT_EQ(Count("批量打印"), 0);
  EXPECT_EQ(Count("目录清单"), 0);
  EXPECT_TRUE(captions.empty());
}

TEST_F(SaveDispatcherTest, AddressBookBlankCellsAndBadAddressesAreMarkedAndNothingSaved) {
  xl::Worksheet& blank = Sheet("通讯录", {{"序号", "分组", "收件人", "收件人邮箱"}, {"", "组", "", "a@b.cn"}});
  qor::SaveSheetToDatabase(4, "通讯录");
  EXPECT_EQ(Red(blank, "C2"), 255);
  EXPECT_NE(Red(blank, "B2"), 255);
  // The sheet is removed so that the next one can take the same name, which the save goes by.
  Book().RemoveSheet(blank);

  xl::Worksheet& s = Sheet("通讯录", {{"序号", "分组", "收件人", "收件人邮箱"}, {"", "组", "张", "ab.com"}, {"", "组", "李", "l@b.com"}});
  qor::SaveSheetToDatabase(4, "通讯录");
  // The notices add up over both saves. A blank cell is reported first, and the address check gets
  // its turn on the second sheet, where ab.com has no @.
  EXPECT_EQ(TimedTexts(), (std::vector<std::string>{"数据区有空格待填充", "标红色单元格的邮箱格式不正确"}));
  EXPECT_EQ(Red(s, "D2"), 255);
  EXPECT_NE(Red(s, "D3"), 255);
  // After a refusal the sheet is protected with the number column locked, while the cells to be
  // mended stay open for typing.
  EXPECT_TRUE(s.ProtectContents());
  EXPECT_TRUE(s.Range("A2").Locked());
  EXPECT_FALSE(s.Range("B2").Locked());
  EXPECT_EQ(Count("通讯录"), 0);
  EXPECT_TRUE(captions.empty());
}

// Rows compare without their first column, which the check leaves as it is: a running count there
// would name other stored rows than those the save gives the new rows.
TEST_F(SaveDispatcherTest, DuplicateRowsIgnoreColumnOneAndLeaveItAsItIs) {
  // Rows 2 and 3 agree in columns B and C and differ only in column A, blank against 7, so row 3
  // is the duplicate. The blank row 5 is there to show that it gets no number either.
  xl::Worksheet& s = Sheet("x", {{"序号", "a", "b"}, {"", "1", "2"}, {7, "1", "2"}, {"", "3", "4"}, {"", "", ""}, {"", "5", "6"}});
  // Stored rows are laid out with the field first and the row second: two rows here, 1|9|9 and
  // 2|8|8, neither of which matches a typed row.
  vb::Array stored(0, 2, 0, 1);
  stored(0, 0) = 1, stored(1, 0) = "9", stored(2, 0) = "9";
  stored(0, 1) = 2, stored(1, 1) = "8", stored(2, 1) = "8";
  EXPECT_FALSE(qor::CheckDuplicateRows(s.Range("A2:C6"), vb::Variant(std::move(stored))));
  EXPECT_EQ(Cell(s, "A2"), "");
  EXPECT_EQ(Cell(s, "A3"), "7");
  // The later of the two equal rows is marked, and the first one stays unmarked.
  EXPECT_EQ(Red(s, "C3"), 255);
  EXPECT_EQ(Cell(s, "A4"), "");
  EXPECT_EQ(Cell(s, "A5"), "");
  EXPECT_EQ(Cell(s, "A6"), "");
  EXPECT_NE(Red(s, "A2"), 255);

  xl::Worksheet& t = Sheet("y", {{"序号", "a"}, {"", "1"}, {"", "2"}});
  // An empty variant stands for a table without rows, so only the sheet's own rows are compared.
  EXPECT_TRUE(qor::CheckDuplicateRows(t.Range("A2:B3"), vb::Variant()));
  EXPECT_EQ(Cell(t, "A3"), "");
}

TEST_F(SaveDispatcherTest, FavoritesHeaderOnlyEmptiesAndAFailureKeepsTheOldRows) {
  Sql("INSERT INTO 收藏夹 VALUES ('g', '旧', '/old');");
  const long before = Count("收藏夹");
  // The first row is fit to save and the second has a title of 300 characters. Saving both in one
  // go must keep the fit row out as well.
  xl::Worksheet& s = Sheet("收藏夹", {{"分组", "标题", "路径"}, {"g", "新", "/new"}, {"g", std::string(300, 'x'), "/p"}});
  qor::SaveSheetToDatabase(4, "收藏夹");
  EXPECT_EQ(Count("收藏夹"), before);
  EXPECT_EQ(Rows("SELECT 标题 FROM 收藏夹 WHERE 路径 = '/new'").size(), 0u);
  EXPECT_EQ(Red(s, "B3"), 255);
  EXPECT_EQ(captions.back(), "红色标题不符录入要求，请修改");

  Book().RemoveSheet(s);
  // A sheet with only its heading is a valid wish to empty the favourites, not a sheet without
  // data to be refused.
  Sheet("收藏夹", {{"分组", "标题", "路径"}});
  qor::SaveSheetToDatabase(4, "收藏夹");
  EXPECT_EQ(Count("收藏夹"), 0);
  EXPECT_EQ(TimedTexts().back(), "数据已保存");
}

TEST_F(SaveDispatcherTest, FavoritesRowsReplaceTheTable) {
  Sql("INSERT INTO 收藏夹 VALUES ('g', '旧', '/old');");
  // The row without a path is left out without stopping the save, and the old row is replaced by
  // the one that remains.
  Sheet("收藏夹", {{"分组", "标题", "路径"}, {"g", "新", "/new"}, {"g", "无路径", ""}});
  qor::SaveSheetToDatabase(4, "收藏夹");
  EXPECT_EQ(Rows("SELECT * FROM 收藏夹"), (std::vector<std::string>{"g|新|/new"}));
  EXPECT_EQ(captions.back(), "         数据已保存");
}

TEST_F(SaveDispatcherTest, ANewKeyGetsTheNextNumberItsListEntriesAndItsRows) {
  xl::Worksheet& s = Sheet("项目明细规则", {kItemHeader, ItemRow("", "质检", "零件B", "宽"), ItemRow("", "质检", "零件B", "高")});
  qor::SaveSheetToDatabase(1, "");
  // An item number is the key's number times 10,000 plus the place of the row: key 2 gives 20001
  // and 20002. The yes/no columns left blank on the sheet are stored as False.
  EXPECT_EQ(Rows("SELECT 序号, 项目, 多行, 按分组 FROM 项目明细规则 WHERE 主键 = '零件B' ORDER BY 序号"),
            (std::vector<std::string>{"20001|宽|False|False", "20002|高|False|False"}));
  // The three lists hold one entry per key, numbered with the key's number alone, so two item rows
  // still give a single entry 2.
  for (const char* list : {"目录清单", "录入模板清单", "输出模板清单"})
    EXPECT_EQ(Rows(std::string("SELECT 序号, 分组, 按分组 FROM ") + list + " WHERE 主键 = '零件B'"),
              (std::vector<std::string>{"2|质检|False"}))
        << list;
  // The numbers given by the save are written back to the sheet, where the rows now count as
  // stored ones.
  EXPECT_EQ(Cell(s, "A3"), "20002");
  EXPECT_EQ(captions.back(), "         数据已保存");

  // The first key of a table without item rows is key 1.
  Book().RemoveSheet(s);
  // Only the item rows go and the list entries of key 2 stay, so the 10001 below shows that the
  // next number is taken from the item table.
  Sql("DELETE FROM 项目明细规则");
  Sheet("项目明细规则", {kItemHeader, ItemRow("", "质检", "零件C", "宽")});
  qor::SaveSheetToDatabase(1, "");
  EXPECT_EQ(Rows("SELECT 序号 FROM 项目明细规则 WHERE 主键 = '零件C'"), std::vector<std::string>{"10001"});
}

// A new key typed with blanks around it is stored without them, on every row, and its record table
// will bear that name.
TEST_F(SaveDispatcherTest, ANewKeyIsStoredWithoutTheBlanksAroundIt) {
  Sheet("项目明细规则", {kItemHeader, ItemRow("", "质检", " 零件B  ", "宽"), ItemRow("", "质检", " 零件B  ", "高")});
  qor::SaveSheetToDatabase(1, "");
  // The brackets make a blank at either end visible, and the bound leaves out the rows of key 1.
  EXPECT_EQ(Rows("SELECT '[' || 主键 || ']' FROM 项目明细规则 WHERE 序号 > 20000 ORDER BY 序号"),
            (std::vector<std::string>{"[零件B]", "[零件B]"}));
  EXPECT_EQ(captions.back(), "         数据已保存");
}

TEST_F(SaveDispatcherTest, ItemSheetRefusals) {
  struct Case {
    std::vector<std::vector<vb::Variant>> rows;
    std::string notice;
    std::string red;  // a cell that turns red, if any
  };
  // The heading and 256 items make 257 rows, one case that is refused for its size alone.
  std::vector<std::vector<vb::Variant>> many = {kItemHeader};
  for (int i = 0; i < 256; ++i) many.push_back(ItemRow("", "质检", "零件C", "项" + std::to_string(i)));
  // A blank number in the first data row makes a sheet the entry of a new key, and 30001 makes it
  // a change to a stored one. The third case mixes the two and is refused for the row without a
  // number. An empty last field means that no cell colour is checked.
  const std::vector<Case> cases = {
      {{kItemHeader, ItemRow("", "", "零件C", "宽")}, "分组列数据不能为空", "B2"},
      {{kItemHeader, ItemRow("", "质检", "", "宽")}, "主键列数据不能为空", "C2"},
      {{kItemHeader, ItemRow("30001", "质检", "零件C", "宽"), ItemRow("", "质检", "零件C", "高")},
       "无序号不录入；请设置主键为空，再录入数据", ""},
      {{kItemHeader, ItemRow("", "质检", "零件A", "宽")}, "零件A已录入，请选择该项主键后再进行操作", ""},
      // A new key with blanks around it is the key without them, which is defined already.
      {{kItemHeader, ItemRow("", "质检", "零件A ", "宽"), ItemRow("", "质检", "零件A ", "高")},
       "零件A已录入，请选择该项主键后再进行操作", ""},
      {{kItemHeader, ItemRow("", "质检", " 零件A", "宽")}, "零件A已录入，请选择该项主键后再进行操作", ""},
      {many, "保存数据共256条，更多数据量,请和作者联系", ""},
      {{kItemHeader, ItemRow("", "质检", "零件C", "宽"), ItemRow("", "其他", "零件C", "高")},
       "1）分组列数据必须一致才能录入\r\r2)【C】列数据必须一致才能录入\r\r3)新增请保持主键选项为空\r\r4)新增请保持【序号】列数据为空",
       "B3"},
      {{kItemHeader, ItemRow("30001", "质检", "零件C", "宽", "大约")},
       "7-10列，12列:标色区域设置不符合要求：\r\r数据项请输入数字\r\r文本项设置/,(校验文本设置为//)\r\r别名列对应字段不能为空",
       "G2"},
  };
  for (const Case& c : cases) {
    const long items = Count("项目明细规则"), lists = Count("目录清单");
    // The driver's lines pile up over the cases, so the search for the contact window starts at
    // the lines of this case.
    const std::size_t linesBefore = driver.Lines().size();
    xl::Worksheet& s = Sheet("项目明细规则", c.rows);
    // The key is passed only when the first data row has a number. An empty name tells the save
    // that the key is new.
    qor::SaveSheetToDatabase(1, vb::CStr(c.rows[1][0]).empty() ? "" : "零件C");
    EXPECT_EQ(TimedTexts().back(), c.notice);
    // Too many rows for one save: the maker's contact window follows the notice.
    const bool contactShown = std::any_of(driver.Lines().begin() + linesBefore, driver.Lines().end(), [](const std::string& l) {
      return l.find("Frm_Author shown") != std::string::npos;
    });
    // Only the big case has more than 256 rows with its heading; the others have two or three.
    EXPECT_EQ(contactShown, c.rows.size() > 256) << c.notice;
    if (!c.red.empty()) {
      EXPECT_EQ(Red(s, c.red), 255) << c.red;
    }
    // Items and lists are both counted, because saving a new key writes to both and a refusal must
    // leave neither half behind.
    EXPECT_EQ(Count("项目明细规则"), items);
    EXPECT_EQ(Count("目录清单"), lists);
    // The next case needs a sheet of the same name.
    Book().RemoveSheet(s);
  }
  EXPECT_TRUE(captions.empty());
}

TEST_F(SaveDispatcherTest, SheetKindsNoneEmptyAndRecordRows) {
  Sheet("杂项", {{"a"}, {"b"}});
  qor::SaveSheetToDatabase(4, "杂项");
  EXPECT_EQ(TimedTexts().back(), "1.没有设置规则\r2.没有打开对应录入或记录工作表\r3.本工作表不支持保存数据");

  AddSheet(kKey);
  xl::Worksheet& records = Sheet(std::string(kKey) + "记录", {{"编号", "长度", "日期"}});
  // The kind found for the sheet before must not be used for this one, so the cache is emptied and
  // the sheet is classified anew.
  qor::ClassifiedSheetCache() = qor::ClassifiedSheet{};
  qor::SaveSheetToDatabase(4, std::string(kKey) + "记录");
  EXPECT_EQ(TimedTexts().back(), "无数据，保存操作忽略");

  AlertMails(true);
  // Only the first length, 10.8, breaks the item's rule, so two records are stored but a single
  // alert mail is queued.
  Fill(records, 2, {{"A-01", 10.8, ""}, {"A-02", 10, ""}});
  qor::SaveSheetToDatabase(4, std::string(kKey) + "记录");
  EXPECT_EQ(DataRows("SELECT 主键0 FROM 零件A ORDER BY 主键0"), (std::vector<std::string>{"A-01", "A-02"}));
  EXPECT_EQ(Rows("SELECT 内容 FROM 发件箱").size(), 1u);
  EXPECT_EQ(TimedTexts().back(), "数据已保存");
}

TEST_F(SaveDispatcherTest, EachSheetKindGoesToItsOwnSave) {
  // Keys of two items each (编号 the key item, 值 a text), one per kind of sheet; 多列基础数据 holds
  // a base-data table in the system database, the others' record tables live in Data.db.
  const auto items = [](long first, const std::string& group, const std::string& key, bool byGroup) {
    const std::string g = byGroup ? "-1" : "0";
    // The text begins inside one open VALUES list and ends inside a second one, so the caller
    // supplies the opening of the first statement and the closing bracket of the last.
    return std::to_string(first) + ", '" + group + "', '" + key + "', '编号', '', '', '', '', '', '', '', '编号', '', 0, " +
           g + ", '主键'); INSERT INTO 项目明细规则 VALUES (" + std::to_string(first + 1) + ", '" + group + "', '" +
           key + "', '值', '', '', '', '', '', '', '', '值', '', 0, " + g + ", '文本'";
  };
  for (const std::string& rows : {items(20001, "多列基础数据", "物料", false), items(30001, "质检", "直录", false),
                                  items(40001, "质检", "输入K", false), items(50001, "组G", "G1", true),
                                  items(60001, "组H", "H1", true), items(70001, "组D", "D1", true)})
    Sql("INSERT INTO 项目明细规则 VALUES (" + rows + ");");
  Sql("CREATE TABLE 物料 (编号 VARCHAR(255) PRIMARY KEY, 名称 VARCHAR(255));"
      "INSERT INTO 录入模板清单 VALUES (1, '输入K.xltx', '质检', '输入K', 0, '');"
      "INSERT INTO 录入模板清单 VALUES (2, '/模板/组H.xltx', '组H', 'H1', -1, '');"
      "INSERT INTO 录入规则设置 VALUES (1, '输入K.xltx', '输入K', '编号', '$A$5:$A$6', '', '记录1');"
      "INSERT INTO 录入规则设置 VALUES (2, '输入K.xltx', '输入K', '值', '$B$5:$B$6', '', '记录2');"
      "INSERT INTO 录入规则设置 VALUES (3, '组H.xltx', '组H', '编号', '$A$5:$A$6', '', '记录1');"
      "INSERT INTO 录入规则设置 VALUES (4, '组H.xltx', '组H', '值', '$B$5:$B$6', '', '记录2');"
      "INSERT INTO 录入规则设置 VALUES (5, 'G.xltx', '组G', '编号', '$A$5', '', '记录1');"
      "INSERT INTO 录入规则设置 VALUES (6, 'D.xltx', '组D', '编号', '$A$5', '', '记录1');");
  for (const auto& [key, table] : std::vector<std::pair<std::string, std::string>>{
           {"直录", "直录"}, {"输入K", "输入K"}, {"G1", "组G"}, {"H1", "组H"}, {"D1", "组D"}}) {
    // The table is made under the key's name. Keys entered by group store under their group, so
    // theirs is renamed afterwards.
    MakeRecordTable(key);
    if (key == table) continue;
    db::Connection cn(qor::ConnectionString(Data()));
    cn.Execute("ALTER TABLE " + key + " RENAME TO " + table);
  }
  const std::vector<std::vector<vb::Variant>> rows = {{"编号", "值"}, {"1", "a"}, {"2", "b"}};
  // The key's own sheet holds only headings, so the two stored records can come only from the
  // record sheet beside it.
  Fill(AddSheet(kKey), 1, {{"编号", "长度", "日期"}});
  Fill(AddSheet(std::string(kKey) + "记录"), 1, {{"编号", "长度", "日期"}, {"1", 10, ""}, {"2", 10, ""}});
  Fill(AddSheet("物料"), 1, rows);
  Fill(AddSheet("直录"), 1, rows);
  for (const char* input : {"输入K", "组H"}) {
    // Input sheets are read at the addresses of their rules, $A$5:$A$6 and $B$5:$B$6, so the
    // values start in row 5. Their record sheets hold only headings.
    Fill(AddSheet(input), 5, {{"1", "a"}, {"2", "b"}});
    Fill(AddSheet(std::string(input) + "记录"), 1, {{"编号", "值"}});
  }
  AddSheet("组G");
  Fill(AddSheet("组G记录"), 1, rows);
  // 组D has no record sheet beside it, unlike 组G, which makes its own sheet the place where records
  // are typed.
  Fill(AddSheet("组D"), 1, rows);

  struct Case {
    const char* sheet;
    qor::SheetKind kind;
    bool systemDatabase;  // the rows are read back from the system database, else from Data.db
    const char* table;
  };
  for (const Case& c : {Case{"物料", qor::BaseDataSheet, true, "物料"}, Case{"组H", qor::GroupInputSheet, false, "组H"},
                        Case{"组G记录", qor::GroupRecordSheet, false, "组G"},
                        Case{"组D", qor::GroupDirectRecordSheet, false, "组D"},
                        Case{"输入K", qor::KeyInputSheet, false, "输入K"},
                        Case{"零件A记录", qor::KeyRecordSheet, false, "零件A"},
                        Case{"直录", qor::KeyDirectRecordSheet, false, "直录"}}) {
    SCOPED_TRACE(c.sheet);
    // The sheet is made active as it would be when a user saves it, and the cache is emptied next
    // because it still holds the previous case's sheet.
    Book().SheetNamed(c.sheet).Activate();
    qor::ClassifiedSheetCache() = qor::ClassifiedSheet{};
    ASSERT_EQ(qor::GetSheetKind(Base(), c.sheet), c.kind);
    qor::SaveSheetToDatabase(4, c.sheet);
    const std::string query = std::string("SELECT * FROM ") + c.table + " ORDER BY rowid";
    const std::vector<std::string> stored = c.systemDatabase ? Rows(query) : DataRows(query);
    ASSERT_EQ(stored.size(), 2u);
    // Only the key and the separator are compared, since the tables differ in their other columns:
    // 零件A has a length and a date where the others have a text.
    EXPECT_EQ(stored[0].substr(0, 2), "1|");
    EXPECT_EQ(stored[1].substr(0, 2), "2|");
    EXPECT_EQ(TimedTexts().back(), "数据已保存");
  }
}

TEST_F(SaveDispatcherTest, ABlankYesNoCellIsStoredAsNo) {
  // The number is put in front of 0001 and 0002, so 7 gives items 70001 and 70002 and the two keys
  // do not collide.
  for (const auto& [number, key] : {std::pair{7, "开关B"}, std::pair{8, "开关C"}}) {
    const std::string n = std::to_string(number);
    Sql("INSERT INTO 项目明细规则 VALUES (" + n + "0001, '质检', '" + key + "', '编号', '', '', '', '', '', '', '', '编号', '', 0, 0, '主键');"
        "INSERT INTO 项目明细规则 VALUES (" + n + "0002, '质检', '" + key + "', '合格', '', '', '', '', '', '', '', '合格', '', 0, 0, '逻辑');");
    MakeRecordTable(key);
  }
  // 开关B: records typed on the key's own sheet.
  Sheet("开关B", {{"编号", "合格"}, {"B-1", ""}, {"B-2", true}});
  qor::SaveSheetToDatabase(4, "开关B");
  EXPECT_EQ(DataRows("SELECT 主键0, 逻辑1 FROM 开关B ORDER BY 主键0"), (std::vector<std::string>{"B-1|False", "B-2|True"}));
  EXPECT_EQ(TimedTexts().back(), "数据已保存");

  // 开关C: an input sheet whose 合格 cell is left blank.
  Sql("INSERT INTO 录入模板清单 VALUES (1, '开关C.xltx', '质检', '开关C', 0, '');"
      "INSERT INTO 录入规则设置 VALUES (1, '开关C.xltx', '开关C', '编号', '$A$5:$A$6', '', '记录1');"
      "INSERT INTO 录入规则设置 VALUES (2, '开关C.xltx', '开关C', '合格', '$B$5:$B$6', '', '记录2');");
  Sheet("开关C记录", {{"编号", "合格"}});
  // The fifth row puts C-1 in A5 and leaves B5 blank. The rules also cover row 6, which is empty
  // and must not become a second record.
  Sheet("开关C", {{"标题"}, {""}, {""}, {""}, {"C-1"}});
  qor::SaveSheetToDatabase(4, "开关C");
  EXPECT_EQ(DataRows("SELECT 主键0, 逻辑1 FROM 开关C"), std::vector<std::string>{"C-1|False"});
  EXPECT_EQ(TimedTexts().back(), "数据已保存");
  // No message box appeared, so the blank cell was not refused as a value the yes/no column cannot
  // take.
  EXPECT_TRUE(MessageTexts().empty());
}

}  // namespace
