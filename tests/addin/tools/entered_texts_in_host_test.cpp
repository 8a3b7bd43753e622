// A person's texts written into cells by the roads of no item, in qorhost: each text as the text it
// is, a number's own text as that number. The split fill, the custom-list fill, the single-column
// pop-up and the pinyin initials each write 10, 2.5, 0012, 1-2, 3/4, 1e3 and =1+1 (or what their
// initials are) into a row or column of cells.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/addin_in_host.h"
#include "tests/support/cell_kinds.h"

namespace {

using qortest::CellsFrom;
using qortest::SevenTexts;
using qortest::SevenTextsAsWritten;

class EnteredTextsInHostTest : public qortest::AddinInHostFixture {};

std::string Joined(const std::vector<std::string>& texts, const std::string& separator) {
  std::string out;
  for (const std::string& t : texts) out += (out.empty() ? "" : separator) + t;
  return out;
}

TEST_F(EnteredTextsInHostTest, EachRoadWritesTextsAsTextsAndNumbersAsNumbers) {
  struct Road {
    std::string name;
    std::function<void(xl::Worksheet&)> sheet;  // the person's cells before the run
    std::function<void()> prepare;              // the data and settings the road reads
    std::string script;
    std::string first;  // the first cell written, then along the row or down the column
    bool down;
    std::vector<std::string> expected;
  };
  const std::string sevenBySpaces = Joined(SevenTexts(), " ");
  std::string popup = "click Button460\n";
  for (std::size_t i = 0; i < SevenTexts().size(); ++i)
    popup += "select B" + std::to_string(3 + i) + "\nform Frm_input_single dblclick List1 " + SevenTexts()[i] + "\n";
  const Road roads[] = {
      {"分割单元格填充", [&](xl::Worksheet& s) { s.Range("A1").SetValue(vb::Variant(sevenBySpaces)); }, [] {},
       "select A1\ninput C1\nform Frm_cell_splittofill choose Combo2 空格; click Command1\nclick Button4506\n", "C1",
       false, SevenTextsAsWritten()},
      {"填充自定义列表", [](xl::Worksheet&) {},
       [&] { std::ofstream(m.Machine() / "customlists.txt") << Joined(SevenTexts(), ",") << "\n"; },
       "form Frm_input_CustomList choose List2 " + Joined(SevenTexts(), ",") +
           "; choose Combo1 先行后列; click Command2\ninput C2:I2\nclick Button4505\n",
       "C2", false, SevenTextsAsWritten()},
      {"单列录入", [](xl::Worksheet&) {},
       [&] {
         Sql("INSERT INTO 单列录入规则设置 (序号, 要填写工作表, 要填写区域, 字段名) VALUES (1, 'Sheet1', '$B$2:$B$40', '编号');");
         for (const std::string& t : SevenTexts())
           Sql("INSERT INTO 单列录入基础数据 (字段名, 数据) VALUES ('编号', ?)", {vb::Variant(t)});
         Ini("MainField", "checkvalue", "10001010");
         Ini("MainField", "combovalue", "1");
       },
       popup + "select A1\n", "B3", true, SevenTextsAsWritten()},
      // The initials of 10, 0012, 1e3 and 007 are those texts, upper-cased.
      {"拼音首字母",
       [](xl::Worksheet& s) {
         const char* texts[] = {"10", "0012", "1e3", "007"};
         for (long r = 1; r <= 4; ++r) s.Cells(r, 1).SetValue(vb::Variant(std::string("'") + texts[r - 1]));
       },
       [] {},
       "input Sheet1!$A$1:$A$4\ninput Sheet1!$C$1\n"
       "form frm_input_singlemany_set click Text1(0); click Text1(1); click Command1; click Command2\nclick Button462\n",
       "C1", true, {"number 10", "text 0012", "text 1E3", "text 007"}},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    const std::filesystem::path book =
        MakeWorkbook(road.name + ".xlsx", [&](xl::Workbook& b) { road.sheet(b.WorksheetAt(1)); });
    const std::filesystem::path saved = m.Root() / (road.name + "-saved.xlsx");
    road.prepare();
    const qortest::HostRun run = RunScript("open \"" + book.string() + "\"\n" + road.script + "saveas \"" + saved.string() + "\"\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const auto cells = CellsFrom(road.first, static_cast<int>(road.expected.size()), road.down);
    EXPECT_EQ(qortest::CellKinds(saved, "", cells), road.expected) << run.out;
  }
}

}  // namespace
