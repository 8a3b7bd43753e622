// The tolerance check of entered values: limits, several values in one cell, prefixes and suffixes,
// text rules, bad numbers and the alert flags, with the comment texts and fill colours they leave.
#include "addin/records/editing/tolerance_check.h"
#include "common/settings_rows.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/range_format.h"
#include "tests/addin/records/definitions_fixture.h"

namespace {

constexpr long kNoFill = -1;
constexpr long kAboveDeviation = 255, kAboveControl = 49407, kBelowControl = 15773696, kBelowDeviation = 12611584,
               kMismatch = 65535;
const char* const kExcelSummary =
    "\r\n\n基准值：10\r\n取值范围：9.5－10.5\r\n\n超上偏差：>10.5\r\n超上内控：10.3－10.5\r\n超下内控：9.5－9.7\r\n超下偏差：<9.5";

// One rule row: 序号, 前缀, 基准值, 上偏差, 上内控, 下内控, 下偏差, 后缀.
vb::Variant Rule(std::vector<vb::Variant> fields) {
  vb::Array a(0, 7, 0, 0);
  for (long i = 0; i < 8; ++i) a(i, 0) = fields[static_cast<std::size_t>(i)];
  return vb::Variant(std::move(a));
}
const vb::Variant kTenRule = Rule({1, "", "10", "0.5", "0.3", "-0.3", "-0.5", ""});

struct Marks {
  std::string comment;  // "(none)" without comment
  long fill;            // kNoFill without fill
  std::string popup;    // the pop-up's title, empty without
  bool operator==(const Marks&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Marks& m) {
  return os << "{" << m.comment << ", " << m.fill << ", " << m.popup << "}";
}

class ToleranceTest : public qortest::DefinitionsTest {
 protected:
  void SetUp() override {
    DefinitionsTest::SetUp();
    sheet = &OpenSheet("检验记录");
    colours = qor::ReadSettingsRows();
    ASSERT_TRUE(colours.IsArray());
  }
  void Separator(const std::string& text) {
    qor::AccessIniFile("write", qor::SettingsFile(), "dataallset", "Splittext", text);
  }
  xl::Range Cell() { return sheet->Cells(3, 2); }
  // An earlier alert on the cell: a comment and a fill.
  void MarkEarlier() {
    Cell().ClearComments();
    Cell().AddComment("旧批注");
    Cell().Interior().SetColor(123);
  }
  Marks Check(const std::string& entry, const vb::Variant& rule = kTenRule, const std::string& flags = "111") {
    const std::size_t boxes = driver.TimedBoxes().size();
    qor::CheckCellTolerance(entry, 3, 2, rule, colours, flags, "检验记录");
    Marks m;
    auto comment = Cell().Comment();
    m.comment = comment ? comment->Text() : "(none)";
    m.fill = Cell().Interior().Pattern() == xl::xlPatternNone ? kNoFill : Cell().Interior().Color();
    if (driver.TimedBoxes().size() > boxes) {
      m.popup = driver.TimedBoxes().back().title;
      EXPECT_EQ(driver.TimedBoxes().back().milliseconds, 2500);
      if (comment) {
        EXPECT_EQ(driver.TimedBoxes().back().text, comment->Text());
      }
    }
    return m;
  }
  xl::Worksheet* sheet = nullptr;
  vb::Variant colours;
};

TEST_F(ToleranceTest, EachLimitDecidesTheMarkAndTheComment) {
  struct Case {
    const char* entry;
    Marks marks;
  };
  const std::string s = kExcelSummary;
  const Case cases[] = {
      {"9.49", {"实际值：9.49，超下偏差" + s, kBelowDeviation, "超下偏差提示"}},
      {"9.5", {"实际值：9.5，超下内控" + s, kBelowControl, "超下内控提示"}},  // on Ld: below Lc
      {"9.69", {"实际值：9.69，超下内控" + s, kBelowControl, "超下内控提示"}},
      {"9.7", {"(none)", kNoFill, ""}},  // on Lc: in range
      {"10", {"(none)", kNoFill, ""}},
      {"10.3", {"(none)", kNoFill, ""}},  // on Uc: in range
      {"10.5", {"实际值：10.5，超上内控" + s, kAboveControl, "超上内控提示"}},  // on Ud: above Uc only
      {"10.51", {"实际值：10.51，超上偏差" + s, kAboveDeviation, "超上偏差提示"}},
      {" 1E1 ", {"(none)", kNoFill, ""}},
      {"/", {"(none)", kNoFill, ""}},
      {"", {"(none)", kNoFill, ""}},
      {"   ", {"要求录入数字，录入出错", kAboveDeviation, "提示"}},
      {"2024/5/1", {"要求录入数字，录入出错", kAboveDeviation, "提示"}},
      {"abc", {"要求录入数字，录入出错", kAboveDeviation, "提示"}},
      {"1,000", {"实际值：1,000，超下偏差" + s, kBelowDeviation, "超下偏差提示"}},  // grouping: read as 1
  };
  for (const Case& c : cases) {
    MarkEarlier();
    EXPECT_EQ(Check(c.entry), c.marks) << "[" << c.entry << "]";
  }
}

TEST_F(ToleranceTest, CommentBoxesAreScaledAndWpsBreaksLinesItsOwnWay) {
  Check("10.51");
  EXPECT_DOUBLE_EQ(Cell().Comment()->Shape().Width(), 108 * 1.5);
  EXPECT_DOUBLE_EQ(Cell().Comment()->Shape().Height(), 59.25 * 1.75);
  Check("x");
  EXPECT_DOUBLE_EQ(Cell().Comment()->Shape().Height(), 59.25 * 1.49);

  qor::State().HostName = "WPS";
  EXPECT_EQ(Check("10.51").comment,
            "实际值：10.51，超上偏差\r\r基准值：10\r取值范围：9.5－10.5\r\n超上偏差：>10.5\r超上内控：10.3－10.5\r"
            "超下内控：9.5－9.7\r超下偏差：<9.5");
}

TEST_F(ToleranceTest, SeveralValuesInOneCell) {
  struct Case {
    const char* entry;
    const char* lines;
    long fill;
  };
  const Case cases[] = {
      {"9.4,10.6", "实际值：9.4，超下偏差\r实际值：10.6，超上偏差", kAboveDeviation},
      {"10.6,9.6", "实际值：10.6，超上偏差\r实际值：9.6，超下内控", kBelowControl},
      {"10.4,9.4", "实际值：10.4，超上内控\r实际值：9.4，超下偏差", kBelowDeviation},
      {"9.6,10.4", "实际值：9.6，超下内控\r实际值：10.4，超上内控", kBelowControl},
      {"10.4,10", "实际值：10.4，超上内控", kAboveControl},
      {"10,10.1", nullptr, kNoFill},
  };
  Separator(" , ");  // trimmed to ","
  for (const Case& c : cases) {
    const Marks m = Check(c.entry);
    EXPECT_EQ(m.comment, c.lines ? std::string(c.lines) + kExcelSummary : "(none)") << c.entry;
    EXPECT_EQ(m.fill, c.fill) << c.entry;
  }
  // An empty value among them is no number; nothing of the values before it is shown.
  EXPECT_EQ(Check("9,,10").comment, "要求录入数字，录入出错");

  Separator("   ");  // blanks only: one value per cell
  EXPECT_EQ(Check("9.4 10.6").comment, "要求录入数字，录入出错");
}

TEST_F(ToleranceTest, PrefixAndSuffixAroundTheNumber) {
  const vb::Variant rule = Rule({1, "Φ", "10", "0.5", "0.3", "-0.3", "-0.5", "mm"});
  EXPECT_EQ(Check("  Φ10.2mm  ", rule).comment, "(none)");
  EXPECT_EQ(Check("Φ10.6mm", rule).comment, std::string("实际值：10.6，超上偏差") + kExcelSummary);
  EXPECT_EQ(Check("Φ10.6", rule).comment, std::string("实际值：10.6，超上偏差") + kExcelSummary);
  EXPECT_EQ(Check("10.6mm ", rule).comment, std::string("实际值：10.6，超上偏差") + kExcelSummary);
  MarkEarlier();
  EXPECT_EQ(Check("mm", rule), (Marks{"(none)", kNoFill, ""}));
  EXPECT_EQ(Check("Φ", rule), (Marks{"(none)", kNoFill, ""}));
}

TEST_F(ToleranceTest, TextRulesAndSkippedItems) {
  const vb::Variant rule = Rule({1, "", "合格", "//", "/", "/", "/", ""});
  MarkEarlier();
  EXPECT_EQ(Check("合格", rule), (Marks{"(none)", kNoFill, ""}));
  EXPECT_EQ(Check("不合格", rule), (Marks{"实际值：不合格，与设定值合格不符", kMismatch, "超差提示"}));
  EXPECT_DOUBLE_EQ(Cell().Comment()->Shape().Height(), 59.25 * 1.75);
  EXPECT_EQ(Check("合格 ", rule).comment, "实际值：合格 ，与设定值合格不符");
  const vb::Variant latin = Rule({1, "", " OK ", "//", "/", "/", "/", ""});
  EXPECT_EQ(Check("OK", latin), (Marks{"(none)", kNoFill, ""}));
  EXPECT_EQ(Check("ok", latin).comment, "实际值：ok，与设定值 OK 不符");

  // "/" in one deviation field without the text rule: the cell is left as it was.
  const vb::Variant skipped = Rule({1, "", "10", "0.5", "0.3", "-0.3", "/", ""});
  MarkEarlier();
  EXPECT_EQ(Check("99", skipped), (Marks{"旧批注", 123, ""}));
}

TEST_F(ToleranceTest, AlertFlagsSwitchPopupCommentAndFill) {
  MarkEarlier();
  EXPECT_EQ(Check("10.51", kTenRule, "011"), (Marks{std::string("实际值：10.51，超上偏差") + kExcelSummary, kAboveDeviation, ""}));
  MarkEarlier();
  EXPECT_EQ(Check("10.51", kTenRule, "1"), (Marks{"(none)", 123, "超上偏差提示"}));
  MarkEarlier();
  EXPECT_EQ(Check("10.51", kTenRule, "0000"), (Marks{"(none)", 123, ""}));
  MarkEarlier();
  EXPECT_EQ(Check("x", kTenRule, ""), (Marks{"(none)", 123, ""}));
  MarkEarlier();
  EXPECT_EQ(Check("10", kTenRule, ""), (Marks{"(none)", kNoFill, ""}));
}

TEST_F(ToleranceTest, HostFailuresAreSkipped) {
  // No such sheet, no colour rows, a colour field that is no number: nothing fails.
  qor::CheckCellTolerance("10.51", 3, 2, kTenRule, colours, "111", "没有的表");
  EXPECT_EQ(Check("10.51").fill, kAboveDeviation);
  MarkEarlier();
  qor::CheckCellTolerance("10.51", 3, 2, kTenRule, vb::Variant(), "011", "检验记录");
  EXPECT_EQ(Cell().Interior().Color(), 123);
  EXPECT_TRUE(Cell().Comment().has_value());
  qor::CheckCellTolerance("10", 3, 2, kTenRule, vb::Variant(), "011", "检验记录");
  EXPECT_EQ(Cell().Interior().Pattern(), xl::xlPatternNone);
  // Null limit fields read as 0 like empty ones.
  const vb::Variant nulls = Rule({1, vb::Variant::Null(), "10", vb::Variant::Null(), "0.3", "-0.3", "-0.5", vb::Variant::Null()});
  EXPECT_EQ(Check("10.4", nulls).popup, "超上偏差提示");
}

}  // namespace
