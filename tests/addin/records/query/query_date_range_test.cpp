// The date range of the query dialog on a clock standing on 2024-03-15: the load's defaults, the
// field checks, spinners, the month and year changes that clamp the day, the range check, and
// monthlastday.
#include "platform/vb/convert.h"
#include "tests/addin/records/query/query_fixture.h"

namespace {

class QueryDateRangeTest : public qortest::LoadedDialogTest {
 protected:
  void SetUp() override {
    LoadedDialogTest::SetUp();
    Loaded("发件箱");
    form.Check1.Value = forms::vbChecked;
  }
  std::string Line(int first) {
    return form.Text2[first].Text() + "-" + form.Text2[first + 1].Text() + "-" + form.Text2[first + 2].Text();
  }
  void SetLine(int first, const std::string& y, const std::string& m, const std::string& d) {
    form.Text2[first].Text = y;
    form.Text2[first + 1].Text = m;
    form.Text2[first + 2].Text = d;
  }
};

TEST_F(QueryDateRangeTest, TheLoadSetsTheFirstOfTheMonthToTodayWithoutAMessage) {
  EXPECT_EQ(Line(1), "2024-3-1");
  EXPECT_EQ(Line(4), "2024-3-15");
  EXPECT_TRUE(driver.MessageBoxes().empty());
  EXPECT_TRUE(driver.TimedBoxes().empty());
  EXPECT_EQ(form.VScrol1[1].Value(), 3000 - 2024);
  EXPECT_EQ(form.VScrol1[6].Value(), 32 - 15);
  EXPECT_TRUE(form.Text2[1].Enabled());  // ticked above
}

TEST_F(QueryDateRangeTest, FieldsAreCheckedAsTheyChange) {
  struct Case {
    int field;
    std::string typed;
    std::string start, end;  // the lines afterwards
  };
  // Start line 2024-3-1, end line 2024-3-15 before each case.
  const std::vector<Case> cases = {
      {2, "5.7", "2024-5-1", "2024-5-15"},  // the end is raised with the start's month
      {2, "-3", "2024-1-1", "2024-3-15"},
      {5, "13", "2024-3-1", "2024-12-15"},
      {6, "31", "2024-3-1", "2024-3-31"},
      {6, "40", "2024-3-1", "2024-3-31"},
      {6, "abc", "2024-3-1", "2024-3-1"},  // no number: 0, then 1
      {1, "2024.7", "2024-3-1", "2024-3-15"},
  };
  for (const Case& c : cases) {
    SetLine(1, "2024", "3", "1");
    SetLine(4, "2024", "3", "15");
    form.Text2[c.field].Text = c.typed;
    EXPECT_EQ(Line(1), c.start) << c.field << " " << c.typed;
    EXPECT_EQ(Line(4), c.end) << c.field << " " << c.typed;
  }
}

TEST_F(QueryDateRangeTest, AYearOutsideTheRangeIsReplacedByThisYear) {
  form.Text2[4].Text = "1999";
  ASSERT_EQ(driver.TimedBoxes().size(), 1u);
  EXPECT_EQ(driver.TimedBoxes()[0].text, "取值范围2000-2999之间");
  EXPECT_EQ(driver.TimedBoxes()[0].title, "Morvel工具箱");
  EXPECT_EQ(driver.TimedBoxes()[0].milliseconds, 1000);
  EXPECT_EQ(form.Text2[4].Text(), "2024");
  form.Text2[1].Text = "x";
  EXPECT_EQ(driver.TimedBoxes().size(), 2u);
  EXPECT_EQ(form.Text2[1].Text(), "2024");
}

TEST_F(QueryDateRangeTest, MonthAndYearChangesKeepTheDayInItsMonth) {
  SetLine(1, "2023", "1", "1");
  SetLine(4, "2024", "3", "31");
  form.Text2[5].Text = "2";
  EXPECT_EQ(Line(4), "2024-2-29");
  form.Text2[5].Text = "4";
  EXPECT_EQ(Line(4), "2024-4-29");
  // 29 February does not survive into a common year.
  SetLine(1, "2024", "2", "29");
  EXPECT_EQ(Line(1), "2024-2-29");
  form.Text2[1].Text = "2023";
  EXPECT_EQ(Line(1), "2023-2-28");
  // A 30-day month stops the day spinner's text at 30.
  SetLine(4, "2024", "4", "15");
  form.VScrol1[6].Value = 1;
  EXPECT_EQ(form.Text2[6].Text(), "30");
  EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(QueryDateRangeTest, SpinnersSetTheirFields) {
  form.VScrol1[4].Value = 3000 - 2030;
  form.VScrol1[5].Value = 13 - 7;
  EXPECT_EQ(Line(4), "2030-7-15");
}

TEST_F(QueryDateRangeTest, AnEndBeforeTheStartIsRaisedPartByPart) {
  SetLine(4, "2024", "7", "10");
  SetLine(1, "2024", "5", "20");
  EXPECT_TRUE(driver.MessageBoxes().empty());
  form.Text2[4].Text = "2023";
  ASSERT_EQ(MessageTexts(), std::vector<std::string>{"结束日期要大于开始日期"});
  EXPECT_EQ(Line(4), "2024-7-20");

  SetLine(4, "2024", "3", "25");
  EXPECT_EQ(MessageTexts().size(), 2u);
  EXPECT_EQ(Line(4), "2024-5-25");
  // Equal dates are accepted.
  SetLine(4, "2024", "5", "20");
  EXPECT_EQ(MessageTexts().size(), 2u);
}

// A new month checks the day of its line directly (no lowering and raising of the day, which would
// tell the person twice and leave the end a day later).
TEST_F(QueryDateRangeTest, AStartMonthPastTheEndTellsOnceAndRaisesTheEndToTheStart) {
  SetLine(4, "2024", "5", "1");
  SetLine(1, "2024", "5", "1");
  ASSERT_TRUE(driver.MessageBoxes().empty());
  form.Text2[2].Text = "6";
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"结束日期要大于开始日期"});
  EXPECT_EQ(Line(1), "2024-6-1");
  EXPECT_EQ(Line(4), "2024-6-1");
}

TEST_F(QueryDateRangeTest, MonthLastDay) {
  const vb::Variant day = vb::DateSerial(2024, 2, 10);
  EXPECT_EQ(vb::CStr(form.monthlastday(day, "now")), vb::CStr(vb::DateSerial(2024, 2, 29)));
  EXPECT_EQ(vb::CStr(form.monthlastday(day, "before")), vb::CStr(vb::DateSerial(2024, 1, 31)));
  EXPECT_EQ(vb::CStr(form.monthlastday(vb::DateSerial(2024, 12, 5), "now")), vb::CStr(vb::DateSerial(2024, 12, 31)));
  EXPECT_EQ(form.monthlastday(day, "other").AsDateSerial(), 0);
}

}  // namespace
