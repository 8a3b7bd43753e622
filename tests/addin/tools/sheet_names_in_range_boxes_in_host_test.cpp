// The tools whose range boxes name a sheet, on sheets whose names hold a comma or "!", with the add-in
// loaded by qorhost on a workbook file: 相同/不同项, 唯一值 and 重复值 mark their cells, 导出选区至图片 and
// 导出区域至文件 write their files, where the box's text split at the first "," or "!" took one area for
// two or named no sheet.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "platform/xl/model/worksheet.h"
#include "tests/addin/frame/seen_in_host.h"
#include "tests/support/addin_in_host.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kGreen = "8453888";

class SheetNamesInRangeBoxesInHostTest : public qortest::AddinInHostFixture {
 protected:
  // A workbook whose sheet of this name holds a, b, a in A1:A3 and a, z, q in B1:B3, with cells up to H3.
  fs::path Book(const std::string& sheetName) {
    return MakeWorkbook("book.xlsx", [&](xl::Workbook& book) {
      xl::Worksheet& sheet = book.WorksheetAt(1);
      sheet.SetName(sheetName);
      const char* rows[][8] = {{"a", "a", "1", "2", "3", "4", "5", "6"},
                               {"b", "z", "1", "2", "3", "4", "5", "6"},
                               {"a", "q", "1", "2", "3", "4", "5", "6"}};
      for (long r = 0; r < 3; ++r)
        for (long c = 0; c < 8; ++c) sheet.Cells(r + 1, c + 1).Type(rows[r][c], false);
    });
  }
  std::string Run(const std::string& sheetName, const std::string& script) {
    return qortest::SeenInHost(m, "open " + Book(sheetName).string() + "\n" + script, "none");
  }
  // What the run printed after the form's last line.
  static std::string After(const std::string& seen, const std::string& line) {
    const std::size_t at = seen.rfind(line);
    return at == std::string::npos ? "<no " + line + ">\n" + seen : seen.substr(at + line.size());
  }
};

// 相同/不同项 marks A1 and A3 (their value stands in B1:B3), 唯一值 marks A2 and lists b at J1, and
// 重复值 without colouring empties the repeated A3, each without a refusal.
TEST_F(SheetNamesInRangeBoxesInHostTest, TheMarkingToolsMarkTheirCells) {
  for (const std::string sheet : {"A,B", "A!B"}) {
    const std::string quoted = "\"'" + sheet + "'!";
    EXPECT_EQ(After(Run(sheet, "select A1:A3\ninput " + quoted + "B1:B3\"\n"
                               "form Frm_cell_same choose Combo1 按单元格; choose Combo2 相同值; click Text1(1); "
                               "click Command2(0); click Command2(2)\nclick Button4031\nfills A1:A3\n"
                               "select A1:A3\ninput " + quoted + "J1\"\n"
                               "form Frm_cell_single click Text1(1); click Command2(0); click Command2(2)\n"
                               "click Button4032\nfills A1:A3\ndump J1:J2\n"
                               "select A1:A3\nform Frm_cell_replace untick Check4; click Command1(0); click Command1(1)\n"
                               "click Button4033\ndump A1:A3\n"),
                    "form Frm_cell_same closed\n"),
              std::string(kGreen) + "\n-\n" + kGreen +
                  "\nform Frm_cell_single shown\n"
                  "inputbox [在Excel中选取] 选择一个单元格区域 -> '" + sheet + "'!J1\n"
                  "form Frm_cell_single shown\nform Frm_cell_single closed\n"
                  "-\n" + kGreen + "\n-\nb\n\n"
                  "form Frm_cell_replace shown\ntimedbox [Morvel工具箱] 1行重复数据已删除\nform Frm_cell_replace closed\n"
                  "a\nb\n\n")
        << sheet;
  }
}

TEST_F(SheetNamesInRangeBoxesInHostTest, TheRangeIsWrittenAsAPictureAndAsAWorkbook) {
  const fs::path out = m.Root() / "out";
  fs::create_directories(out);
  for (const std::string sheet : {"A,B", "A!B"}) {
    const std::string seen = Run(sheet, "select A1:H3\nform Frm_CelltoPicture click Command1\nclick Button436\n"
                                        "form Frm_celltofile click Text2; click Command1(0)\npick " + out.string() +
                                        "\ninput part\nclick Button428\n");
    EXPECT_EQ(seen.find("msgbox"), std::string::npos) << sheet << "\n" << seen;
    EXPECT_EQ(seen.find("timedbox"), std::string::npos) << sheet << "\n" << seen;
    EXPECT_NE(seen.find("MyPic.JPG\n"), std::string::npos) << sheet << "\n" << seen;
    EXPECT_TRUE(fs::exists(out / (sheet + "!part.xlsx"))) << sheet << "\n" << seen;
    // The picture goes, so that the next run writes it anew without asking.
    std::istringstream written(qortest::LinesStartingWith(seen, {"file written "}));
    for (std::string line; std::getline(written, line);)
      if (line.ends_with("MyPic.JPG")) fs::remove(line.substr(std::string("file written ").size()));
  }
}

}  // namespace
