// Which stored entry a row of a list or outbox sheet is, in qorhost as a person works: a row copied
// with its 序号 and turned into another entry, a 序号 typed into an empty row, two rows showing one
// 序号 and a row repeating a saved one. 删除 and 修改 take a row for an entry only when its column A
// names it, no other row shows that 序号 and (for 删除) the row shows the entry's fields; the rows
// they refuse are named with the cause, and after every step each entry another row shows is still
// stored as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/addin_in_host.h"

namespace {

class StoredEntryInHostTest : public qortest::AddinInHostFixture {
 protected:
  void SetUp() override {
    AddinInHostFixture::SetUp();
    Ini("menuset", "optvalue", "111111111");
  }
};

TEST_F(StoredEntryInHostTest, RowsThatAreNoEntryOfTheirOwnAreRefusedAndNamed) {
  struct Case {
    std::string table, open;
    std::vector<std::string> entry;  // the cells from column B of entry K ("K" stands for K)
  };
  const Case cases[] = {
      {"通讯录", "click Button211\n", {"组", "人K", "pK@example.com"}},
      {"单列录入基础数据", "click Button466\n", {"颜色", "色K", ""}},
      {"发件箱", "click Button213\n", {"rK@example.com", "", "通知K", "正文K", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    auto cells = [&](int k) {
      std::string text;
      for (std::size_t i = 0; i < c.entry.size(); ++i) {
        std::string cell = c.entry[i];
        if (const std::size_t at = cell.find('K'); at != std::string::npos) cell.replace(at, 1, std::to_string(k));
        text += (i ? "\t" : "") + cell;
      }
      return text;
    };
    const std::string table = "sql QORBase.db \"SELECT * FROM " + c.table + " ORDER BY 序号\"\n";
    const qortest::HostRun run = RunScript(
        "new\n" + c.open + "paste B2 \"" + cells(1) + "|" + cells(2) + "\"\n" + Operation("保存") +
            Mark("saved") + table + Mark("copy") +
            // row 2 copied into row 4 with its 序号, and being turned into entry 3: neither 删除 nor
            // 修改 takes it for entry 1
            "paste A4 \"1\t" + cells(3) + "\"\n" + DeleteAt("B4") + "select B4\n" + Operation("修改") +
            // a 序号 typed into an empty row
            "type A5 2\n" + DeleteAt("B5") +
            // all four rows at once: each shares its 序号 with another
            "select A2:B5\nchoose rxddSelectSheet 删除\nanswer yes 将删除\nclick Button512\n" + Mark("refused") +
            table + Mark("repeat") +
            // entry 1 typed again beside the stray 序号 and saved: the copy in row 4 is a new entry,
            // the repeat shows no 序号, and 删除 of it takes nothing and names the row it repeats
            "paste B5 \"" + cells(1) + "\"\n" + Operation("保存") + "dump A2:A5\n" + DeleteAt("B5") + Mark("end") +
            table + Mark("done"));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string& out = run.out;
    const std::string saved = Between(out, "saved", "copy");
    ASSERT_EQ(saved.substr(0, 2), "1\t") << out;
    ASSERT_NE(saved.find("\n2\t"), std::string::npos) << out;
    const std::string refusals = Between(out, "copy", "refused");
    EXPECT_NE(refusals.find("timedbox [提示] 第4行与第2行序号相同，未删除\n"), std::string::npos) << out;
    EXPECT_NE(refusals.find("timedbox [提示] 第4行与第2行序号相同\\n数据未修改\n"), std::string::npos) << out;
    EXPECT_NE(refusals.find("timedbox [提示] 第5行与第3行序号相同，未删除\n"), std::string::npos) << out;
    EXPECT_NE(refusals.find("timedbox [提示] 第2行与第4行序号相同，未删除\\n第3行与第5行序号相同，未删除\\n"
                            "第4行与第2行序号相同，未删除\\n第5行与第3行序号相同，未删除\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(Between(out, "refused", "repeat"), saved) << out;
    const std::string repeat = Between(out, "repeat", "end");
    EXPECT_NE(repeat.find("1\n2\n3\n\n"), std::string::npos) << out;
    EXPECT_NE(repeat.find("timedbox [提示] 第5行与第2行数据重复，未删除\n"), std::string::npos) << out;
    const std::string after = Between(out, "end", "done");
    EXPECT_EQ(after.substr(0, saved.size()), saved) << out;
    EXPECT_EQ(after.substr(saved.size()).substr(0, 2), "3\t") << out;
    EXPECT_NE(after.find(cells(3).substr(0, cells(3).find('\t'))), std::string::npos) << out;
  }
}

}  // namespace
