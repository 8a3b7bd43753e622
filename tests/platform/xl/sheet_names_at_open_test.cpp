// A workbook whose file names two sheets alike (letter case aside) or gives a sheet a name no sheet
// may bear (characters it may not hold, more than 31 UTF-16 units) opens with those sheets under free
// names, named in a notice, and can be edited and saved.
#include <gtest/gtest.h>

#include "platform/xl/model/range.h"
#include "tests/platform/xl/xlsx_test_support.h"

namespace xl {
namespace {

namespace fs = std::filesystem;

class SheetNamesAtOpenTest : public xltest::FixtureScriptTest {
 protected:
  SheetNamesAtOpenTest() : FixtureScriptTest("unkept_sheet_names.py") {
    app.SetMessageHook([this](const std::string& text) { messages.push_back(text); });
  }
  std::vector<std::string> messages;
};

std::string Emoji(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "😀";
  return out;
}

TEST_F(SheetNamesAtOpenTest, ARepeatedOrForbiddenNameIsGivenAFreeNameAndTheWorkbookSaves) {
  const fs::path file = Make("make", "names.xlsx");
  Workbook& wb = app.Workbooks().Open(file);
  EXPECT_EQ(messages, std::vector<std::string>{"文件\"names.xlsx\"中有工作表的名称无效或重复，已将其重命名，其余内容均已打开。\n"
                                               "工作表\"data\"已重命名为\"data (2)\"\n"
                                               "工作表\"a[b]:c\"已重命名为\"a_b__c\"\n"
                                               "工作表\"" + Emoji(16) + "\"已重命名为\"" + Emoji(15) + "\""});
  std::vector<std::string> names;
  for (const auto& s : wb.Sheets()) names.push_back(s->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Data", "data (2)", "a_b__c", "Sum", Emoji(15)}));
  // The formula naming Data still reads the first sheet of that name.
  EXPECT_EQ(wb.WorksheetAt(4).Range("A1").Value(), vb::Variant(2.0));
  wb.WorksheetAt(2).Range("B1").SetValue(vb::Variant(5.0));
  const fs::path saved = machine.Root() / "saved.xlsx";
  wb.SaveAs(saved);
  wb.Close(false);
  std::string out;
  ASSERT_TRUE(xltest::RunFixture("unkept_sheet_names.py", "names", saved, out)) << out;
  EXPECT_EQ(out, "Data 1\ndata (2) 2\na_b__c 3\nSum '=Data!A1+1'\n" + Emoji(15) + " 4\n");
  // A workbook whose names the host keeps opens without a word.
  messages.clear();
  app.Workbooks().Open(saved).Close(false);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace xl
