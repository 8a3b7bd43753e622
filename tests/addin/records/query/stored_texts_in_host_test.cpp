// 查询 in qorhost writes what is stored as it is stored: texts that would read as a number or a
// formula (007, 1.50, =1+1) stay those texts on a list's sheet and in the saved workbook, so that
// 保存 with no edit stores nothing new and 删除 takes the entry the row shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/vb/convert.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/addin_in_host.h"

namespace {
namespace fs = std::filesystem;

class StoredTextsInHostTest : public qortest::AddinInHostFixture {
 protected:
  void SetUp() override {
    AddinInHostFixture::SetUp();
    Ini("menuset", "optvalue", "111111111");
  }
  static constexpr const char* kQuery = "form Frm_Query click Command1; click Command2\nchoose rxddSelectSheet 查询\n";
};

TEST_F(StoredTextsInHostTest, QueriedListRowsShowTheirStoredTextsAndAreTheirEntries) {
  struct Case {
    std::string table, open;  // the table, and what opens its sheet
    std::string rows;         // the stored rows, as SQL values
    std::string shown;  // the sheet's A2:D4 after the query
    std::string c2;     // the text of C2 in the saved workbook
    std::string left;   // the 序号 stored after 删除 of row 2
  };
  const Case cases[] = {
      {"单列录入基础数据", "click Button466\n", "(1, '编号', '007', '甲'), (2, '编号', '1.50', '乙'), (3, '公式', '=1+1', '7')",
       "1\t编号\t007\t甲\n2\t编号\t1.50\t乙\n3\t公式\t=1+1\t7\n", "007", "2\n3\n"},
      {"通讯录", "click Button211\n",
       "(1, '007', '1.50', 'a@example.com'), (2, '7', '1.5', 'a@example.com'), (3, '=1+1', '丙', 'c@example.com')",
       "1\t007\t1.50\ta@example.com\n2\t7\t1.5\ta@example.com\n3\t=1+1\t丙\tc@example.com\n", "1.50", "2\n3\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    Sql("INSERT INTO " + c.table + " VALUES " + c.rows);
    const std::string table = "sql QORBase.db \"SELECT * FROM " + c.table + " ORDER BY 序号\"\n";
    const fs::path saved = m.Root() / (c.table + ".xlsx");
    const qortest::HostRun run = RunScript(
        "new\n" + c.open + kQuery + Mark("queried") + "dump A2:D4\nsaveas " + saved.string() + "\n" + Mark("stored") + table +
        Mark("save") + Operation("保存") + Mark("saved") + table + Mark("delete") + DeleteAt("B2") + Mark("deleted") +
        "sql QORBase.db \"SELECT 序号 FROM " + c.table + " ORDER BY 序号\"\n" + Mark("end"));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string& out = run.out;
    EXPECT_EQ(Between(out, "queried", "stored"), c.shown) << out;
    // The saved workbook holds the texts as texts.
    {
      xl::Application app;
      xl::Workbook& book = app.Workbooks().Open(saved);
      auto& sheet = dynamic_cast<xl::Worksheet&>(book.SheetNamed(c.table));
      const vb::Variant kept = sheet.Range("C2").Value();
      EXPECT_TRUE(kept.IsString() && kept.AsString() == c.c2) << vb::CStr(kept);
    }
    // 保存 with no edit stores nothing new; 删除 of row 2 takes its entry and no other.
    const std::string stored = Between(out, "stored", "save");
    EXPECT_EQ(stored.substr(0, 2), "1\t") << out;
    EXPECT_EQ(Between(out, "saved", "delete"), stored) << out;
    EXPECT_EQ(Between(out, "deleted", "end"), c.left) << out;
  }
}

}  // namespace
