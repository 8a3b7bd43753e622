#include "tests/walk/walk_commands.h"

#include "tests/walk/workbook_cells.h"

namespace qortest {

std::vector<WalkCommand> CellToolCommands() {
  return {
      // The cell tools on the person's own sheet, over a column of numbers, texts, a formula and blanks.
      // Formulas become their values, in the general number format.
      {"转为实际值", SheetKind::Ordinary, "B2:B9", "click Button4101\n", "B2:B9", kFormula | kNumberFormat, true, false,
       false},
      // Numbers become texts; the person's texts stay what they are.
      {.name = "数字转文本", .sheet = SheetKind::Ordinary, .select = "B2:B9", .lines = "click Button4102\n",
       .area = "B2:B9", .changes = kKind | kNumberFormat, .writesSheet = true, .rewrites = kNumbers | kFormulas},
      {"一键设置边框", SheetKind::Ordinary, "B2:B9", "click Button4104\n", "B2:B9", kBorders, true, false, false},
      {"录入123序列", SheetKind::Ordinary, "B2:B9", "click Button4501\n", "B2:B9", kKind | kShown | kFormula, true,
       false, false, "", true},
      {.name = "空白单元格填充", .sheet = SheetKind::Ordinary, .select = "B2:B9",
       .lines = "input {pick}B2:B9\ninput /\nclick Button4504\n", .area = "B2:B9", .changes = kKind | kShown,
       .writesSheet = true, .rewrites = kBlanks, .picked = "B2:B9", .pickedAlone = true},
      {.name = "清除所有图形", .sheet = SheetKind::Ordinary, .select = "B2:B9", .lines = "click Button438\n",
       .writesSheet = true, .asks = "确认删除吗"},
      {"选择空格", SheetKind::Ordinary, "B2:B9", "click Button4106\n", "", 0, false, false, false},
  };
}

}  // namespace qortest
