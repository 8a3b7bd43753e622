// The readers of the record tags of input rules read a tag as the opening does: a tag names item n
// only as "记录n" with n a whole number read from its first six digits; a title tag and a number
// with a fraction or an exponent name no record cell. Each reader is run over a cell of such a
// tag: 隐藏空行, the definition and tolerance passes of 数据校验, and the check of a typed cell.
#include "addin/records/editing/changed_cell_check.h"
#include "addin/records/editing/empty_rows.h"
#include "addin/records/editing/sheet_cell_checks.h"
#include "tests/addin/records/editing/validation_fixture.h"

namespace {

class RecordTagReadersTest : public qortest::ValidationTest {
 protected:
  // Key T: two number items of 10 ± 0.5, its record sheet beside its input sheet.
  void SetUp() override {
    ValidationTest::SetUp();
    DefineKey("T", {"数字", "数字"}, 50001);
    Limits(50001, "10", "0.5", "-0.5");
    Limits(50002, "10", "0.5", "-0.5");
    AddTemplateRow("T", "模板/T.xltx");
    OpenSheet("T记录");
  }

  // What each reader makes of the cells of B5:B8 tagged with tag on a fresh input sheet T: the rows
  // 隐藏空行 hides while the area is empty, then whether the definition pass comments on a text in
  // B5, the tolerance pass fills 12 in B6 and the typed cell check fills 12 typed into B7.
  std::string ReadersSee(const std::string& tag) {
    Sql(SystemDb(), "DELETE FROM 录入规则设置");
    InputRule(1, "T", "$B$5:$B$8", tag);
    CloseSheet("T");
    qor::ClassifiedSheetCache() = {};
    xl::Worksheet& sheet = OpenSheet("T");
    sheet.Activate();
    std::string seen = "hidden";
    bool pressed = true;
    qor::HideEmptyRows(pressed);
    for (long r = 5; r <= 8; ++r)
      if (sheet.Cells(r, 1).EntireRow().Hidden()) seen += " " + std::to_string(r);
    pressed = false;
    qor::HideEmptyRows(pressed);

    const vb::Variant rules = qor::QueryTableRows(SystemDb(), "", "录入规则设置", "T");
    sheet.Range("B5").SetValue(vb::Variant("abc"));
    sheet.Range("B6").SetValue(vb::Variant("12"));
    qor::CheckInputSheetFields("T", "T", rules, "0110", 5);
    seen += CommentOf(sheet, "B5").empty() ? "" : ", comment";
    sheet.Range("B5").SetValue(vb::Variant("10"));
    qor::CheckInputSheetTolerance("T", "T", rules, 5);
    seen += Filled(sheet, "B6") ? ", filled" : "";
    sheet.Range("B7").SetValue(vb::Variant("12"));
    qor::CheckChangedCell(sheet, 7, 2, "12");
    seen += Filled(sheet, "B7") ? ", typed filled" : "";
    return seen;
  }
};

TEST_F(RecordTagReadersTest, OnlyATagOfAWholeItemPlaceNamesARecordCell) {
  const struct {
    const char* tag;
    const char* seen;
  } cases[] = {
      {"记录1", "hidden 6 7 8, comment, filled, typed filled"},
      {"记录1e300", "hidden"},
      {"记录1.5", "hidden"},
      {"标题2", "hidden"},
      // Read by its first six digits, as the opening reads it: item 123456, which T does not have.
      {"记录12345678901234567890", "hidden 6 7 8"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadersSee(c.tag), c.seen) << c.tag;
}

}  // namespace
