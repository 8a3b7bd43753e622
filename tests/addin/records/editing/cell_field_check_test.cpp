// The definition check of one cell: declared type against the value's actual type, the key field
// filled and not stored yet, the blank option, the length of text-like fields, and the marks.
#include "addin/records/editing/cell_field_check.h"

#include "tests/addin/records/editing/validation_fixture.h"

namespace {

class CellFieldCheckTest : public qortest::ValidationTest {
 protected:
  void SetUp() override {
    ValidationTest::SetUp();
    DefineK();
    columns = qor::GetQueryColumns(RecordDb(), "", "K");
    ASSERT_EQ(qor::QueryColumnCount(columns), 10);
  }
  // The finding for a value in item `item` of K; kind 5 (input sheet K) or 6 (record sheet K记录).
  std::string Finding(const vb::Variant& value, int item, int kind = 6) {
    qor::FieldCheckRun run;
    return qor::FieldFinding(run, value, kind == 6 ? "K记录" : "K", columns, kind, item);
  }
  vb::Variant columns;
};

TEST_F(CellFieldCheckTest, ValuesAgainstTheirDeclaredTypes) {
  const std::string longText(300, 'x');
  struct Case {
    vb::Variant value;
    int item;
    int kind;
    std::string finding;
  };
  const Case cases[] = {
      {vb::Variant(""), 2, 6, "设定类型：文本，实际数据为空"},
      {vb::Variant(), 2, 6, "设定类型：文本，实际数据为空"},
      {vb::Variant(), 1, 6, "主键必须设置值，不能为空\r\n\n，实际数据为空"},
      {vb::Variant("abc"), 3, 5, "设定类型：日期，实际类型：文本，录入数据错误"},
      {vb::Variant("2024-05-01"), 3, 5, ""},
      {vb::Variant(45000.0), 3, 6, ""},
      {vb::Variant::Date(45000), 3, 6, ""},
      {vb::Variant("photo.jpg"), 4, 5, ""},
      {vb::Variant("PHOTO.BMP"), 4, 5, ""},
      {vb::Variant("photo.png"), 4, 5, "设定类型：图片，实际类型：文本，录入数据错误"},
      {vb::Variant(longText), 2, 6, "允许长度：255，数据长度超差"},
      {vb::Variant(longText), 10, 6, "允许长度：255，数据长度超差"},
      {vb::Variant("任意"), 10, 6, ""},
      {vb::Variant(longText), 9, 6, ""},  // 备注 is a long text
      {vb::Variant("备注文字"), 9, 5, ""},
      {vb::Variant(12345.0), 5, 6, ""},  // a five-digit integer is no length finding
      {vb::Variant(3.5), 5, 6, "设定类型：整数，实际类型：数字，录入数据错误"},
      {vb::Variant(true), 6, 6, ""},
      {vb::Variant("TRUE"), 6, 5, ""},
      {vb::Variant("false"), 6, 5, ""},
      {vb::Variant("yes"), 6, 5, "设定类型：逻辑，实际类型：文本，录入数据错误"},
      {vb::Variant(3.25), 7, 6, ""},
      {vb::Variant(12.0), 7, 6, ""},
      {vb::Variant("12"), 7, 5, ""},
      {vb::Variant(" 3.5"), 7, 5, ""},
      {vb::Variant("1e3"), 7, 5, ""},
      {vb::Variant("12a"), 7, 5, "设定类型：数字，实际类型：文本，录入数据错误"},
      {vb::Variant("1,000"), 7, 5, "设定类型：数字，实际类型：文本，录入数据错误"},
      {vb::Variant("12"), 5, 5, ""},
      {vb::Variant("3.5"), 5, 5, "设定类型：整数，实际类型：数字，录入数据错误"},
      {vb::Variant("12.5"), 8, 5, ""},
      {vb::Variant::Currency(12.5), 8, 6, ""},
      {vb::Variant("abc"), 8, 5, "设定类型：货币，实际类型：文本，录入数据错误"},
      {vb::Variant::Error(2042), 7, 6, "设定类型：数字，实际类型：错误值，录入数据错误"},
      {vb::Variant(45000.0), 2, 6, ""},
      {vb::Variant("NEW-1"), 1, 6, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Finding(c.value, c.item, c.kind), c.finding) << vb::TypeName(c.value) << " in item " << c.item;
}

TEST_F(CellFieldCheckTest, AStoredKeyIsFoundEvenWithAnApostrophe) {
  Sql(RecordDb(), "INSERT INTO K (主键0) VALUES (?)", {std::string("O'Neil")});
  EXPECT_EQ(Finding(vb::Variant("O'Neil"), 1, 5), "主键O'Neil已录入，不能重复");
  EXPECT_EQ(Finding(vb::Variant("O'Neil"), 1, 6), "主键O'Neil已录入，不能重复");
  EXPECT_EQ(Finding(vb::Variant("O'Brien"), 1, 6), "");
  // A lookup that fails (no table of the sheet's name) takes the key as stored.
  qor::FieldCheckRun run;
  EXPECT_EQ(qor::FieldFinding(run, vb::Variant("A1"), "L", columns, 5, 1), "主键A1已录入，不能重复");
}

TEST_F(CellFieldCheckTest, TheBlankOptionAndTheHostsSeparator) {
  BlankOption(true);
  EXPECT_EQ(Finding(vb::Variant(""), 2), "");
  EXPECT_EQ(Finding(vb::Variant(), 1), "主键必须设置值，不能为空");
  BlankOption(false);
  qor::State().HostName = "WPS";
  EXPECT_EQ(Finding(vb::Variant(), 1), "主键必须设置值，不能为空\r\r，实际数据为空");
  const std::string longText(300, 'x');
  EXPECT_EQ(Finding(vb::Variant(longText), 4, 5),
            "设定类型：图片，实际类型：文本，录入数据错误\r\r允许长度：255，数据长度超差");
}

TEST_F(CellFieldCheckTest, AFindingIsMarkedAndAFittingCellUnmarked) {
  xl::Worksheet& sheet = OpenSheet("K记录");
  sheet.Activate();
  const vb::Variant colours = qor::QueryTableRows(SystemDb(), "", "colourset", "");
  qor::SheetDataFits() = true;
  qor::CheckCellAgainstField(vb::Variant(""), 2, 2, colours, "0110", "K记录", columns, 6, 2);
  EXPECT_FALSE(qor::SheetDataFits());
  EXPECT_EQ(CommentOf(sheet, "B2"), "设定类型：文本，实际数据为空");
  EXPECT_EQ(sheet.Range("B2").Interior().Color(), Colour(3, 2));
  const double width = sheet.Range("B2").Comment()->Shape().Width();

  // With the blank option the same cell fits: comment and fill go.
  BlankOption(true);
  qor::SheetDataFits() = true;
  qor::CheckCellAgainstField(vb::Variant(""), 2, 2, colours, "0110", "K记录", columns, 6, 2);
  EXPECT_TRUE(qor::SheetDataFits());
  EXPECT_EQ(CommentOf(sheet, "B2"), "");
  EXPECT_FALSE(Filled(sheet, "B2"));

  // Flags without comment and fill: the finding leaves no mark but still counts.
  BlankOption(false);
  qor::CheckCellAgainstField(vb::Variant(""), 3, 2, colours, "1001", "K记录", columns, 6, 2);
  EXPECT_FALSE(qor::SheetDataFits());
  EXPECT_EQ(CommentOf(sheet, "B3"), "");
  EXPECT_FALSE(Filled(sheet, "B3"));

  // The comment box is scaled from the size a new comment has.
  xl::Comment plain = sheet.Range("D9").AddComment();
  EXPECT_NEAR(width, plain.Shape().Width() * 2.1, 0.01);
}

TEST_F(CellFieldCheckTest, AnItemBeyondTheKeysItemsIsNotChecked) {
  OpenSheet("K").Activate();
  const vb::Variant items = qor::QueryItemRuleRows(SystemDb(), "", "项目明细规则", "K");
  qor::SheetDataFits() = true;
  // Item 11 of a ten-item key on an input sheet; column 12 of a record sheet.
  qor::CheckCellFieldByItem(vb::Variant(""), 2, 3, items, {}, "0110", "K", columns, 5, 11);
  qor::CheckCellFieldByItem(vb::Variant(""), 2, 12, items, {}, "0110", "K", columns, 6, 0);
  EXPECT_TRUE(qor::SheetDataFits());
  // On the input sheet the item number names the field, not the column.
  qor::CheckCellFieldByItem(vb::Variant("abc"), 2, 3, items, {}, "0110", "K", columns, 5, 3);
  EXPECT_FALSE(qor::SheetDataFits());
  EXPECT_EQ(CommentOf(*static_cast<xl::Worksheet*>(book->FindSheet("K")), "C2"),
            "设定类型：日期，实际类型：文本，录入数据错误");
}

}  // namespace
