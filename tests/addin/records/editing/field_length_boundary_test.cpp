// The length finding of the definition check on its boundary: a text exactly as long as its
// column fits, one character more does not, counted in characters whatever their bytes.
#include "addin/records/editing/cell_field_check.h"

#include "platform/vb/strings.h"
#include "tests/addin/records/editing/validation_fixture.h"

namespace {

class FieldLengthBoundaryTest : public qortest::ValidationTest {
 protected:
  void SetUp() override {
    ValidationTest::SetUp();
    DefineK();
    columns = qor::GetQueryColumns(RecordDb(), "", "K");
    ASSERT_EQ(qor::QueryColumnCount(columns), 10);
  }
  vb::Variant columns;
};

TEST_F(FieldLengthBoundaryTest, ATextAsLongAsItsColumnFitsAndOneCharacterMoreDoesNot) {
  auto repeat = [](const std::string& unit, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += unit;
    return text;
  };
  // Item 2 is a 文本 column of 255 characters, on an input sheet (kind 5) and on a record sheet (kind 6).
  struct Case {
    std::string text;
    std::string finding;
  };
  const Case cases[] = {
      {repeat("x", 255), ""},
      {repeat("x", 256), "允许长度：255，数据长度超差"},
      {repeat("字", 255), ""},  // 765 bytes
      {repeat("字", 256), "允许长度：255，数据长度超差"},
  };
  for (int kind : {5, 6}) {
    for (const Case& c : cases) {
      qor::FieldCheckRun run;
      EXPECT_EQ(qor::FieldFinding(run, vb::Variant(c.text), kind == 6 ? "K记录" : "K", columns, kind, 2), c.finding)
          << "kind " << kind << ", " << vb::Len(c.text) << " characters";
    }
  }
}

}  // namespace
