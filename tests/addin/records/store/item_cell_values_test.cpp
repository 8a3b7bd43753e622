// What kind an item's type and a column's type give the values written into cells, and the values
// of items as their cells take them.
#include <gtest/gtest.h>

#include "addin/records/store/item_cell_values.h"
#include "platform/vb/convert.h"

namespace {

using xl::ValueKind;

TEST(ItemCellValues, EachItemTypeAndColumnTypeGivesItsKind) {
  const struct {
    const char* type;
    ValueKind kind;
  } items[] = {{"数字", ValueKind::Number}, {"整数", ValueKind::Number},  {"货币", ValueKind::Number},
               {"日期", ValueKind::Date},   {"逻辑", ValueKind::Logical}, {"文本", ValueKind::Text},
               {"主键", ValueKind::Text},   {"关键", ValueKind::Text},    {"备注", ValueKind::Text},
               {"图片", ValueKind::Text},   {"", ValueKind::Text}};
  for (const auto& c : items) EXPECT_EQ(qor::ItemValueKind(c.type), c.kind) << c.type;
  const struct {
    const char* type;
    ValueKind kind;
  } columns[] = {{"adVarWChar", ValueKind::None},    {"adLongVarWChar", ValueKind::None},
                 {"adBoolean", ValueKind::Logical},  {"adDate", ValueKind::Date},
                 {"adDBTimeStamp", ValueKind::Date}, {"adDouble", ValueKind::Number},
                 {"adInteger", ValueKind::Number},   {"adCurrency", ValueKind::Number}};
  for (const auto& c : columns) EXPECT_EQ(qor::ColumnValueKind(c.type), c.kind) << c.type;
}

TEST(ItemCellValues, AnItemsValueIsWhatItsTypeReadsAndAReportsTextStaysUnlessItIsANumbers) {
  EXPECT_EQ(qor::ItemCellValue(vb::Variant("2.50"), "数字"), vb::Variant(2.5));
  EXPECT_EQ(qor::ItemCellValue(vb::Variant("0012"), "文本"), vb::Variant("0012"));
  EXPECT_EQ(qor::ItemCellValue(vb::Variant("TRUE"), "逻辑"), vb::Variant(true));
  EXPECT_EQ(qor::ItemCellValue(vb::Variant::Null(), "数字"), vb::Variant(""));
  // A report's text of a stored number is that number; a formatted date of a 日期 item, and a text
  // of a number item that reads as no number, stay the texts the report made.
  EXPECT_EQ(qor::FormattedCellValue(vb::Variant(46025.0), vb::Variant("12.50"), "文本"), vb::Variant(12.5));
  EXPECT_EQ(qor::FormattedCellValue(vb::Variant("x"), vb::Variant("2026年1月2日"), "日期"), vb::Variant("2026年1月2日"));
  EXPECT_EQ(qor::FormattedCellValue(vb::Variant("x"), vb::Variant("1-2"), "数字"), vb::Variant("1-2"));
}

}  // namespace
