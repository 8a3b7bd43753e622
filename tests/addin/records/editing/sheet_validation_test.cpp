// The command 数据校验 on the sheets of the record system: refusals by sheet kind, the table test
// before anything is marked, the two passes, and the notice window's texts and closing.
#include "addin/records/editing/sheet_validation.h"

#include "addin/records/store/sheet_kind.h"
#include "common/notice.h"
#include "platform/system/clock.h"
#include "tests/addin/records/editing/validation_fixture.h"

namespace {

class SheetValidationTest : public qortest::ValidationTest {
 protected:
  void TearDown() override {
    qor::NoticeWindow().Unload();
    ValidationTest::TearDown();
  }
  // Key K of two items (主键, 数字 10 ± 0.5) typed on its own sheet (no template).
  xl::Worksheet& KeySheet() {
    DefineKey("K", {"主键", "数字"});
    Limits(10001, "", "/", "/");  // the key item has no limits
    Limits(10002, "10", "0.5", "-0.5");
    xl::Worksheet& sheet = OpenSheet("K");
    sheet.Range("A1").SetValue(vb::Variant("编号"));
    sheet.Range("B1").SetValue(vb::Variant("长度"));
    sheet.Activate();
    return sheet;
  }
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const auto& b : driver.TimedBoxes()) out.push_back(b.text);
    return out;
  }
  std::vector<std::string> Notices() {
    std::vector<std::string> out;
    for (const std::string& line : driver.Lines())
      if (line.starts_with("notice ")) out.push_back(line.substr(7));
    return out;
  }
  static void Protect(xl::Worksheet& sheet) { sheet.Protect(""); }
};

TEST_F(SheetValidationTest, AHeaderOnlyRecordSheetFitsWithoutATouchedCell) {
  xl::Worksheet& sheet = KeySheet();
  qor::ValidateSheetData();
  EXPECT_EQ(Notices(), (std::vector<std::string>{"  数据校验中，请稍候……", "     数据符合录入要求"}));
  EXPECT_EQ(CommentOf(sheet, "A1"), "");
  EXPECT_FALSE(Filled(sheet, "A2"));
  EXPECT_TRUE(app.ScreenUpdating());
  // The notice closes 1.5 s after its timer was enabled.
  ASSERT_TRUE(qor::NoticeWindow().Loaded());
  sys::Clock::Instance().Advance(1499);
  EXPECT_TRUE(qor::NoticeWindow().Loaded());
  sys::Clock::Instance().Advance(1);
  EXPECT_FALSE(qor::NoticeWindow().Loaded());
}

TEST_F(SheetValidationTest, ADefinitionFindingKeepsTheTolerancePassFromRunning) {
  xl::Worksheet& sheet = KeySheet();
  Sql(RecordDb(), "INSERT INTO K (主键0, 数字1) VALUES ('S1', 10)");
  sheet.Range("A2").SetValue(vb::Variant("S1"));  // stored already
  sheet.Range("B2").SetValue(vb::Variant(12.0));  // out of tolerance
  sheet.Range("A3").SetValue(vb::Variant("N3"));
  sheet.Range("B3").SetValue(vb::Variant(10.0));
  Protect(sheet);
  qor::ValidateSheetData();
  EXPECT_EQ(Notices().back(), "   部分数据不符合录入要求");
  EXPECT_EQ(CommentOf(sheet, "A2"), "主键S1已录入，不能重复");
  EXPECT_EQ(sheet.Range("A2").Interior().Color(), Colour(3, 2));
  EXPECT_FALSE(Filled(sheet, "B2"));  // no tolerance pass
  EXPECT_FALSE(sheet.ProtectContents());
  EXPECT_TRUE(app.ScreenUpdating());

  // Corrected, the run fits and the tolerance pass marks the out-of-range cell, without pop-ups.
  qor::NoticeWindow().Unload();
  sheet.Range("A2").SetValue(vb::Variant("N2"));
  qor::ValidateSheetData();
  EXPECT_EQ(Notices().back(), "     数据符合录入要求");
  EXPECT_EQ(CommentOf(sheet, "A2"), "");
  EXPECT_EQ(sheet.Range("B2").Interior().Color(), Colour(1, 1));
  EXPECT_FALSE(Filled(sheet, "B3"));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SheetValidationTest, SheetsThatNeedNoCheckAreRefused) {
  OpenSheet("杂项").Activate();
  qor::ValidateSheetData();
  AddItem(50001, "多列基础数据", "B", "文本");
  AddItem(50002, "多列基础数据", "B", "文本");
  Sql(SystemDb(), "CREATE TABLE B (序号 INTEGER, 名称 TEXT)");
  qor::ClassifiedSheetCache() = {};
  OpenSheet("B").Activate();
  qor::ValidateSheetData();
  // A chart sheet, even one named like a table, is a sheet the record system does not know.
  book->AddChartSheet(nullptr, book->Sheets().back().get()).SetName("K");
  book->FindSheet("K")->Activate();
  qor::ValidateSheetData();
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"本工作表无需校验数据", "本工作表为多列基础数据，请检查无重复数据",
                                               "本工作表无需校验数据"}));
  EXPECT_TRUE(Notices().empty());
  EXPECT_FALSE(qor::NoticeWindow().Loaded());
}

// A sheet the record system knew with input rules, whose rules were taken away since (the sheet's
// kind is remembered from its activation): every kind of record and input sheet is told there is
// nothing to check, and the notice does not close without a word.
TEST_F(SheetValidationTest, ASheetWhoseInputRulesWentSinceIsToldThereIsNothingToCheck) {
  DefineKey("K", {"主键", "数字"});
  AddTemplateRow("K", vb::Variant("K.xltx"));
  DefineKey("P", {"主键", "数字"}, 20001, "G", true);
  Sql(SystemDb(), "INSERT INTO 录入模板清单 (序号, 模板, 主键) VALUES (2, 'G.xltx', 'P')");
  for (const char* name : {"K", "K记录", "G", "G记录"}) OpenSheet(name).Range("A2").SetValue(vb::Variant("S1"));
  const struct {
    const char* sheet;
    qor::SheetKind kind;
  } cases[] = {{"K", qor::KeyInputSheet},
               {"K记录", qor::KeyRecordSheet},
               {"G", qor::GroupInputSheet},
               {"G记录", qor::GroupRecordSheet}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sheet);
    Sql(SystemDb(), "DELETE FROM 录入规则设置");
    AddInputRule("K");
    Sql(SystemDb(), "INSERT INTO 录入规则设置 (序号, 模板, 主键, 项目名称, 单元格地址, 备注) VALUES (2, 'G.xltx', 'G', '项目', '$B$2', '记录')");
    xl::Worksheet& sheet = book->WorksheetNamed(c.sheet);
    sheet.Activate();
    qor::ClassifiedSheetCache() = qor::ClassifiedSheet{};
    ASSERT_EQ(qor::GetSheetKind(SystemDb(), c.sheet), c.kind);
    Sql(SystemDb(), "DELETE FROM 录入规则设置");
    const std::size_t before = driver.TimedBoxes().size();
    qor::ValidateSheetData();
    const std::vector<std::string> boxes = Boxes();
    EXPECT_EQ(std::vector<std::string>(boxes.begin() + static_cast<long>(before), boxes.end()),
              std::vector<std::string>{"本工作表无需校验数据"});
    EXPECT_FALSE(qor::NoticeWindow().Loaded());
    EXPECT_FALSE(Filled(sheet, "A2"));
  }
}

TEST_F(SheetValidationTest, ARecordSheetWhoseKeyHasNoInputRulesIsToldThereIsNothingToCheck) {
  // K's own sheet and its record sheet open, the record sheet active, no rows of 录入规则设置.
  KeySheet();
  xl::Worksheet& records = OpenSheet("K记录");
  records.Range("A2").SetValue(vb::Variant("S1"));
  records.Activate();
  qor::ValidateSheetData();
  EXPECT_EQ(Boxes(), std::vector<std::string>{"本工作表无需校验数据"});
  EXPECT_FALSE(qor::NoticeWindow().Loaded());
  EXPECT_FALSE(Filled(records, "A2"));
}

TEST_F(SheetValidationTest, ATableThatNoLongerFitsTheItemsIsToldAndNothingMarked) {
  xl::Worksheet& sheet = KeySheet();
  sheet.Range("A2").SetValue(vb::Variant(""));
  Protect(sheet);
  AddItem(10003, "检验", "K", "文本");  // three items, two columns
  qor::ValidateSheetData();
  EXPECT_EQ(Boxes(), std::vector<std::string>{"检查项不一致，请确认"});
  EXPECT_EQ(driver.TimedBoxes().back().style, forms::vbInformation);
  EXPECT_EQ(driver.TimedBoxes().back().milliseconds, 2500);
  EXPECT_FALSE(qor::NoticeWindow().Loaded());
  EXPECT_EQ(CommentOf(sheet, "A2"), "");
  EXPECT_TRUE(sheet.ProtectContents());

  // No record table at all.
  qor::ClassifiedSheetCache() = {};
  AddItem(60001, "检验", "L", "主键");
  OpenSheet("L").Activate();
  qor::ValidateSheetData();
  EXPECT_EQ(Boxes().back(), "请不要更改程序设置");
}

TEST_F(SheetValidationTest, AKeyInputSheetTellsTheFaultOnTheNotice) {
  DefineKey("N", {"主键", "数字"}, 70001);
  AddTemplateRow("N", "模板/N.xltx");
  InputRule(1, "N", "$B$3", "记录1");
  AddItem(70003, "检验", "N", "文本");
  OpenSheet("N记录");
  OpenSheet("N").Activate();
  qor::ValidateSheetData();
  EXPECT_EQ(Notices(), (std::vector<std::string>{"  数据校验中，请稍候……", "   同一分组检查项要一致"}));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(qor::NoticeWindow().Loaded());
  sys::Clock::Instance().Advance(1500);
  EXPECT_FALSE(qor::NoticeWindow().Loaded());
}

TEST_F(SheetValidationTest, AKeyInputSheetIsCheckedThroughItsRules) {
  DefineKey("N", {"主键", "数字"}, 70001);
  Limits(70001, "", "/", "/");
  Limits(70002, "10", "0.5", "-0.5");
  AddTemplateRow("N", "模板/N.xltx");
  InputRule(1, "N", "$B$3", "记录1");
  InputRule(2, "N", "$B$4:$B$5", "记录2");
  OpenSheet("N记录");
  xl::Worksheet& sheet = OpenSheet("N");
  sheet.Activate();
  sheet.Range("B3").SetValue(vb::Variant("N-1"));
  sheet.Range("B4").SetValue(vb::Variant("10.1"));
  sheet.Range("B5").SetValue(vb::Variant("12"));
  qor::ValidateSheetData();
  EXPECT_EQ(Notices().back(), "     数据符合录入要求");
  EXPECT_TRUE(Filled(sheet, "B5"));
  EXPECT_FALSE(Filled(sheet, "B4"));
}

}  // namespace

namespace {

class GroupValidationTest : public SheetValidationTest {
 protected:
  // Group G: key GK (主键, 数字 10 ± 0.5) entered by group, its template's first rule the key column
  // B5:B9 and item 2 in C5:C9; the group's sheet and record sheet open.
  void SetUp() override {
    SheetValidationTest::SetUp();
    DefineKey("GK", {"主键", "数字"}, 20001, "G", true);
    Limits(20001, "", "/", "/");
    Limits(20002, "10", "0.5", "-0.5");
    AddTemplateRow("GK", "模板/G.xltx");
    InputRule(1, "G", "$B$5:$B$9", "记录1");
    InputRule(2, "G", "$C$5:$C$9", "记录2");
    records = &OpenSheet("G记录");
    input = &OpenSheet("G");
  }
  xl::Worksheet* records = nullptr;
  xl::Worksheet* input = nullptr;
};

TEST_F(GroupValidationTest, AGroupInputSheetIsCheckedRowByRowWithItsKeys) {
  input->Activate();
  input->Range("B5").SetValue(vb::Variant("GK"));
  input->Range("C5").SetValue(vb::Variant("12"));
  qor::ValidateSheetData();
  EXPECT_EQ(Notices().back(), "     数据符合录入要求");
  EXPECT_TRUE(Filled(*input, "C5"));

  // A text in the number item: a finding, and no tolerance pass.
  qor::NoticeWindow().Unload();
  input->Range("C5").Interior().SetPattern(xl::xlPatternNone);
  input->Range("B6").SetValue(vb::Variant("GK"));
  input->Range("C6").SetValue(vb::Variant("abc"));
  qor::ValidateSheetData();
  EXPECT_EQ(Notices().back(), "   部分数据不符合录入要求");
  EXPECT_EQ(CommentOf(*input, "C6"), "设定类型：数字，实际类型：文本，录入数据错误");
  EXPECT_FALSE(Filled(*input, "C5"));
}

TEST_F(GroupValidationTest, AGroupWhoseTableNoLongerFitsIsTold) {
  AddItem(20003, "G", "GK", "文本", true);
  input->Activate();
  qor::ValidateSheetData();
  records->Activate();
  qor::ClassifiedSheetCache() = {};
  qor::ValidateSheetData();
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"同一分组检查项要一致", "同一分组检查项要一致"}));
  EXPECT_FALSE(qor::NoticeWindow().Loaded());
}

}  // namespace
