// A value exactly on one of an item's four limits: the lower ones belong to the class above them,
// the upper ones to the class below them, and auto-correct leaves a value on a deviation limit alone.
#include "addin/records/output/value_formatting.h"

#include <gtest/gtest.h>

#include "addin/records/store/sheet_kind.h"
#include "platform/vb/convert.h"

namespace {

// One item row: 基准值 10, 上偏差 0.5, 上内控 0.2, 下内控 -0.2, 下偏差 -0.5 (limits 9.5, 9.8, 10.2, 10.5).
vb::Variant TenItem() {
  vb::Array a(0, 18, 0, 0);
  a(0, 0) = vb::Variant(10001L);
  const char* fields[] = {"10", "0.5", "0.2", "-0.2", "-0.5"};
  for (long f = 0; f < 5; ++f) a(5 + f, 0) = vb::Variant(fields[f]);
  return vb::Variant(std::move(a));
}

// colourset row 1: 超上偏差 255, 超上内控 49407, 超下内控 15773696, 超下偏差 12611584; row 3: mismatch.
vb::Variant AlertColours() {
  vb::Array a(0, 4, 0, 2);
  const char* first[] = {"1", "255", "49407", "15773696", "12611584"};
  for (long f = 0; f < 5; ++f) a(f, 0) = vb::Variant(first[f]);
  a(2, 2) = vb::Variant("65535");
  return vb::Variant(std::move(a));
}

TEST(LimitBoundaries, AValueOnALimitTakesTheInnerClassOfThatSide) {
  struct Case {
    const char* value;
    const char* colour;
  };
  const Case cases[] = {
      {"9.49", "12611584"},  // below the lower deviation
      {"9.5", "15773696"},   // on the lower deviation: below the lower internal limit only
      {"9.79", "15773696"},
      {"9.8", "0"},          // on the lower internal limit: within
      {"10.2", "0"},         // on the upper internal limit: within
      {"10.21", "49407"},
      {"10.5", "49407"},     // on the upper deviation: above the upper internal limit only
      {"10.51", "255"},
  };
  for (const Case& c : cases) {
    std::string separator = "-";
    const qor::FormattedValue f =
        qor::FormatValueByItemRule(c.value, 1, false, AlertColours(), TenItem(), qor::KeyRecordSheet, 0, separator);
    EXPECT_EQ(vb::CStr(f.colour), c.colour) << c.value;
    EXPECT_EQ(vb::CStr(f.value), c.value) << c.value;
  }
}

TEST(LimitBoundaries, AutoCorrectLeavesAValueOnADeviationLimitAndPullsOneBeyondIt) {
  struct Case {
    const char* value;
    const char* written;
    int corrected;
  };
  const Case cases[] = {{"9.5", "9.5", 0}, {"10.5", "10.5", 0}, {"9.49", "9.5", 1}, {"10.51", "10.5", 1}};
  for (const Case& c : cases) {
    std::string separator = "-";
    const qor::FormattedValue f =
        qor::FormatValueByItemRule(c.value, 1, true, AlertColours(), TenItem(), qor::KeyRecordSheet, 0, separator);
    EXPECT_EQ(vb::CStr(f.value), c.written) << c.value;
    EXPECT_EQ(f.corrected, c.corrected) << c.value;
    EXPECT_EQ(f.ColourNumber(), 0) << c.value;
  }
}

}  // namespace
