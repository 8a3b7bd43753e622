// The value formatter by item rule, and the item rule slots of a group's records.
#include "addin/records/output/value_formatting.h"

#include "addin/records/output/item_rule_slots.h"
#include "addin/records/store/sheet_kind.h"
#include "common/notice.h"
#include "tests/addin/records/definitions_fixture.h"

namespace {

using qor::FormatValueByItemRule;

// An item row of 项目明细规则 (column, row) with the given reference and limits, after 序号 ... 前缀.
vb::Variant RuleRows(const std::vector<std::vector<vb::Variant>>& limits) {
  // The first index is the field and the second the row, 19 fields for each item. An empty list
  // would give an upper row bound of -1.
  vb::Array a(0, 18, 0, static_cast<long>(limits.size()) - 1);
  for (std::size_t r = 0; r < limits.size(); ++r) {
    a(0, static_cast<long>(r)) = vb::Variant(static_cast<long>(10001 + r));
    // The inner list starts at field 5 with the reference value, followed by upper limit, upper
    // internal, lower internal and lower limit in fields 6 to 9. The limits are offsets from the
    // reference: 10 with 0.5 means 10.5.
    for (std::size_t f = 0; f < limits[r].size(); ++f) a(5 + static_cast<long>(f), static_cast<long>(r)) = limits[r][f];
  }
  return vb::Variant(std::move(a));
}

// A colour table indexed (field, row). In row 0, field 1 is the colour above the upper limit, 2
// above the upper internal limit, 3 below the lower internal limit and 4 below the lower limit.
// Cell (2, 2) is the colour for a text that differs from the reference; nullMismatch makes it
// Null. The tests expect these exact texts back, so a change here must be made in their
// expectations too.
vb::Variant Colours(bool nullMismatch = false) {
  vb::Array a(0, 4, 0, 2);
  const char* first[] = {"1", "255", "49407", "15773696", "12611584"};
  for (long f = 0; f < 5; ++f) a(f, 0) = vb::Variant(first[f]);
  a(2, 2) = nullMismatch ? vb::Variant::Null() : vb::Variant("65535");
  return vb::Variant(std::move(a));
}

// One input with its expected result. The field corrected counts the replaced values, so a pair
// with one end out of range gives 1.
struct Case {
  vb::Variant value;
  bool autoCorrect;
  std::string text;
  std::string colour;
  int corrected;
};

TEST(ValueFormatting, CaseTableWithReferenceTenAndItsFourLimits) {
  // Absolute limits are 10.5, 10.2, 9.8 and 9.5, which the cases below are chosen around.
  const vb::Variant rules = RuleRows({{"10", "0.5", "0.2", "-0.2", "-0.5"}});
  const vb::Variant colours = Colours();
  // In a pair each end is checked: 9.9-10.7 turns 255 because 10.7 exceeds 10.5. With correction
  // on, 9.3-10.1 has only its low end raised to 9.5, 10.8 is lowered to 10.5, and a text is
  // replaced by the reference 10. Corrected values keep colour 0 although 9.5 and 10.5 lie outside
  // the internal limits.
  const std::vector<Case> cases = {
      {"10.3", false, "10.3", "49407", 0},          {"9.70", false, "9.70", "15773696", 0},
      {10.6, false, "10.6", "255", 0},              {"10", false, "10", "0", 0},
      {"9.9-10.7", false, "9.9-10.7", "255", 0},     {"9.3-10.1", true, "9.5-10.1", "0", 1},
      {"合格", true, "10", "0", 1},                  {"合格", false, "合格", "65535", 0},
      {"9.4", false, "9.4", "12611584", 0},          {"10.8", true, "10.5", "0", 1},
      {"", false, "", "0", 0},                       {"12.50", false, "12.50", "255", 0},
      {"9.9-10.3", false, "9.9-10.3", "49407", 0},   {"9.7-9.9", false, "9.7-9.9", "15773696", 0},
  };
  for (const Case& c : cases) {
    // The formatter can write to the separator, so each case gets a fresh one and no case depends
    // on the one before.
    std::string separator = "-";
    // The second argument is the item's number counted from 1, so 1 selects row 0 of the rules.
    const qor::FormattedValue f = FormatValueByItemRule(c.value, 1, c.autoCorrect, colours, rules, qor::KeyRecordSheet, 0,
                                                       separator);
    EXPECT_EQ(vb::CStr(f.value), c.text) << vb::CStr(c.value);
    EXPECT_EQ(vb::CStr(f.colour), c.colour) << vb::CStr(c.value);
    EXPECT_EQ(f.corrected, c.corrected) << vb::CStr(c.value);
  }
  // A text differing from the reference takes the mismatch colour, or "" when that colour is Null.
  std::string separator = "-";
  EXPECT_EQ(vb::CStr(FormatValueByItemRule("合格", 1, false, Colours(true), rules, 6, 0, separator).colour), "");
  // The number keeps its type when nothing formats it.
  EXPECT_TRUE(FormatValueByItemRule(vb::Variant(10.0), 1, false, colours, RuleRows({{"10", "/", "/", "/", "/"}}), 6, 0,
                                    separator).value.IsDouble());
}

TEST(ValueFormatting, AValueKeepsTheDecimalsItWasWrittenWithAndALeadingSeparatorIsTheSign) {
  // Limits of 100 either side of 0 keep every value below in range, so only the way it is written
  // is tested. In 1.5E-06 the minus belongs to the exponent and must not split the value.
  const vb::Variant wide = RuleRows({{"0", "100", "100", "-100", "-100"}});
  const std::pair<vb::Variant, const char*> written[] = {
      {"0.5", "0.5"},   {"-3.25", "-3.25"}, {".5", "0.5"},    {"12.50", "12.50"}, {"12", "12"},
      {"-0.3", "-0.3"}, {"1.5", "1.5"},     {"0.25", "0.25"}, {"0.58", "0.58"},   {"0.6", "0.6"},
      {"-0.30", "-0.30"}, {0.65, "0.65"},   {0.6, "0.6"},     {"1.5E-06", "1.5E-06"}};
  for (const auto& [value, shown] : written) {
    std::string separator = "-";
    EXPECT_EQ(vb::CStr(FormatValueByItemRule(value, 1, false, Colours(), wide, 7, 0, separator).value), shown)
        << vb::CStr(value);
  }
  // Reference 0 makes the limits equal their offsets, so -0.3 lies inside the internal range of
  // -0.4 to 0.4 and needs neither colour nor correction.
  const vb::Variant narrow = RuleRows({{"0", "0.5", "0.4", "-0.4", "-0.5"}});
  std::string separator = "-";
  qor::FormattedValue f = FormatValueByItemRule("-0.3", 1, false, Colours(), narrow, 6, 0, separator);
  EXPECT_EQ(vb::CStr(f.value), "-0.3");
  EXPECT_EQ(f.ColourNumber(), 0);
  f = FormatValueByItemRule("-0.3", 1, true, Colours(), narrow, 6, 0, separator);
  EXPECT_EQ(vb::CStr(f.value), "-0.3");
  EXPECT_EQ(f.corrected, 0);
  // Two values of which the first is negative: the leading sign stays with it.
  f = FormatValueByItemRule("-0.45-0.6", 1, false, Colours(), narrow, 6, 0, separator);
  // The ends are -0.45 and 0.6. The first passes only the internal limit -0.4, while the second
  // exceeds the outer limit 0.5, and the outer one decides the colour.
  EXPECT_EQ(vb::CStr(f.colour), "255");
  // An empty separator comes back as "-".
  std::string empty;
  FormatValueByItemRule("1", 1, false, Colours(), narrow, 6, 0, empty);
  EXPECT_EQ(empty, "-");
  // Another separator splits there.
  std::string slash = "/";
  f = FormatValueByItemRule("0.1/0.45", 1, false, Colours(), narrow, 6, 0, slash);
  // 0.1 is in range and 0.45 lies between 0.4 and 0.5, which gives the upper internal colour.
  EXPECT_EQ(vb::CStr(f.colour), "49407");
}

TEST(ValueFormatting, NoLimitsOrNoRulesLeaveTheValueAsItIs) {
  std::string separator;
  const vb::Variant slashes = RuleRows({{"abc", "/", "/", "/", "/"}});
  // Correction is on and xyz differs from the reference abc, yet it is kept: with a slash in all
  // four limits there is nothing to check against.
  qor::FormattedValue f = FormatValueByItemRule("xyz", 1, true, Colours(), slashes, 6, 0, separator);
  EXPECT_EQ(vb::CStr(f.value), "xyz");
  EXPECT_EQ(f.ColourNumber(), 0);
  EXPECT_EQ(separator, "");  // returned before the separator is looked at
  // A missing item row, a Null limit: unformatted.
  const vb::Variant nullLimit = RuleRows({{"10", vb::Variant::Null(), "0.2", "-0.2", "-0.5"}});
  // 99 is far above 10, but one Null limit is enough to switch the check off for the whole item.
  EXPECT_EQ(vb::CStr(FormatValueByItemRule("99", 1, false, Colours(), nullLimit, 6, 0, separator).colour), "0");
  // Item 2 asks for a second row, and these rules have only one.
  EXPECT_EQ(vb::CStr(FormatValueByItemRule("99", 2, false, Colours(), slashes, 6, 0, separator).colour), "0");
  // A single "/" among numbers counts as 0.
  const vb::Variant oneSlash = RuleRows({{"10", "/", "0.2", "-0.2", "-0.5"}});
  // With the upper limit counted as 0 the outer bound becomes 10 itself, so 10.3 gets 255 and not
  // the internal colour 49407.
  EXPECT_EQ(vb::CStr(FormatValueByItemRule("10.3", 1, false, Colours(), oneSlash, 6, 0, separator).colour), "255");
}

// The slots are state kept between calls: LoadItemRuleSlots fills one per record, in record order
// from 0, and FormatValueByItemRule reads the slot it is given for a group sheet.
class ItemRuleSlotsTest : public qortest::DefinitionsTest {
 protected:
  void SetUp() override {
    DefinitionsTest::SetUp();
    CreateItemDetailTable();
    // Both keys have the same items and offsets but references 10 and 20, so the colour of one
    // length shows whose rules were used.
    Sql(SystemDb(), "INSERT INTO 项目明细规则 (序号, 分组, 主键, 项目, 基准值, 上偏差, 上内控, 下内控, 下偏差, 多行) VALUES "
                    "(10001, 'G', 'K1', '编号', '', '/', '/', '/', '/', 0), "
                    "(10002, 'G', 'K1', '长度', '10', '0.5', '0.2', '-0.2', '-0.5', 0), "
                    "(20001, 'G', 'K2', '编号', '', '/', '/', '/', '/', 0), "
                    "(20002, 'G', 'K2', '长度', '20', '0.5', '0.2', '-0.2', '-0.5', 0)");
  }
  // Group rows (record, field) from 0: the key in field 0, a length in field 1.
  static vb::Variant Group(const std::vector<std::pair<std::string, std::string>>& records) {
    // Here the record is the first index and the field the second, the reverse of the order in
    // RuleRows.
    vb::Array a(0, static_cast<long>(records.size()) - 1, 0, 1);
    for (std::size_t r = 0; r < records.size(); ++r) {
      a(static_cast<long>(r), 0) = vb::Variant(records[r].first);
      a(static_cast<long>(r), 1) = vb::Variant(records[r].second);
    }
    return vb::Variant(std::move(a));
  }
  // Output rule rows whose first rule names the key's cell.
  static vb::Variant KeyRule(const std::string& address) {
    vb::Array a(0, 6, 0, 0);
    // The cell address belongs in field 4 of the rule row; the other fields stay unset.
    a(4, 0) = vb::Variant(address);
    return vb::Variant(std::move(a));
  }
  std::string ColourOf(const std::string& value, int slot) {
    std::string separator;
    // Item 2 is the length. The rules argument is an empty Variant, so a colour other than 0 can
    // only come from the loaded slot.
    return vb::CStr(FormatValueByItemRule(value, 2, false, Colours(), vb::Variant(), qor::GroupRecordSheet, slot,
                                          separator).colour);
  }
};

TEST_F(ItemRuleSlotsTest, EachRecordIsFormattedByItsOwnKeyAndAFailedLoadNeverKeepsOldRules) {
  ASSERT_TRUE(qor::LoadItemRuleSlots(Group({{"K1", "10.3"}, {"K2", "10.3"}}), KeyRule("A3"), qor::kWorkbookSlotRefusal));
  EXPECT_EQ(ColourOf("10.3", 0), "49407");  // K1: 10.3 is above the upper internal limit
  EXPECT_EQ(ColourOf("10.3", 1), "12611584");  // K2: far below 20
  // Slot numbers outside 0 to 99 leave the value unformatted.
  EXPECT_EQ(ColourOf("10.3", 100), "0");
  EXPECT_EQ(ColourOf("10.3", -1), "0");

  // The second record's key has no item rows: its slot is emptied, not left with K2's rules.
  qor::NoticeWindow().Label1.Caption = "";
  // A key without item rows does not fail the load. It still returns true, and the notice label
  // carries the message.
  ASSERT_TRUE(qor::LoadItemRuleSlots(Group({{"K1", "1"}, {"K9", "1"}}), KeyRule("A3"), qor::kWorkbookSlotRefusal));
  std::string separator;
  const qor::FormattedValue f =
      FormatValueByItemRule("10.8", 2, false, Colours(), vb::Variant(), qor::GroupRecordSheet, 1, separator);
  // Under K2's rules left from the first load, 10.8 would lie below 19.5 and be coloured 12611584.
  EXPECT_EQ(vb::CStr(f.value), "10.8");
  EXPECT_EQ(f.ColourNumber(), 0);
  EXPECT_EQ(qor::NoticeWindow().Label1.Caption.Get(), qor::kKeyNotFirstRuleNotice);
  // A first rule that names no cell: the slots are emptied as well.
  ASSERT_TRUE(qor::LoadItemRuleSlots(Group({{"K1", "1"}}), KeyRule("不是地址"), qor::kWorkbookSlotRefusal));
  // K1's rules would have given 49407 here, so 0 shows that slot 0 was emptied.
  EXPECT_EQ(ColourOf("10.3", 0), "0");
  // The caller's rule rows are not touched.
  vb::Variant mine = vb::Variant("mine");
  // A plain text is passed in place of rule rows, so any rows written into the caller's variable
  // would show.
  FormatValueByItemRule("10.3", 2, false, Colours(), mine, qor::GroupRecordSheet, 0, separator);
  EXPECT_EQ(vb::CStr(mine), "mine");
}

TEST_F(ItemRuleSlotsTest, AHundredRecordsLoadAndOneMoreIsRefusedWithTheWritersText) {
  std::vector<std::pair<std::string, std::string>> records(100, {"K2", "1"});
  ASSERT_TRUE(qor::LoadItemRuleSlots(Group(records), KeyRule("A1"), qor::kWordSlotRefusal));
  // Slot 99 is the last one. For K2, 20.3 lies between the internal limit 20.2 and the outer 20.5.
  EXPECT_EQ(ColourOf("20.3", 99), "49407");
  EXPECT_TRUE(driver.MessageBoxes().empty());

  records.push_back({"K1", "1"});
  // Screen updating is turned off first so that the last check can show a refusal turns it back
  // on.
  app.SetScreenUpdating(false);
  EXPECT_FALSE(qor::LoadItemRuleSlots(Group(records), KeyRule("A1"), qor::kWordSlotRefusal));
  // An empty Variant instead of group rows is refused in the same way as too many records.
  EXPECT_FALSE(qor::LoadItemRuleSlots(vb::Variant(), KeyRule("A1"), qor::kWorkbookSlotRefusal));
  ASSERT_EQ(driver.MessageBoxes().size(), 2u);
  // The third argument of the load chooses the prompt: the first box has the Word text, the second
  // the workbook text.
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt, "数据超过设置，重新选择数据或与作者联系");
  EXPECT_EQ(driver.MessageBoxes()[0].request.title, "Morvel工具箱");
  EXPECT_EQ(driver.MessageBoxes()[0].request.buttons, 0);
  EXPECT_EQ(driver.MessageBoxes()[1].request.prompt, "录入数据超过程序设置，请重新选择数据");
  EXPECT_TRUE(app.ScreenUpdating());
}

}  // namespace
