#include "tests/walk/walk_tables.h"

#include <filesystem>
#include <fstream>

#include "tests/walk/workbook_cells.h"

namespace qortest {
namespace {

namespace fs = std::filesystem;

std::string Operation(const std::string& operation) {
  return "choose rxddSelectSheet " + operation + "\nclick Button512\n";
}

void MakeReadOnly(const fs::path& file) {
  fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}
void MakeWritable(const fs::path& file) { fs::permissions(file, fs::perms::owner_write, fs::perm_options::add); }

void Nothing(const TempMachine&) {}

}  // namespace

const std::vector<WalkCommand>& WalkCommands() {
  static const std::vector<WalkCommand> commands = {
      // The record operations on the key's record sheet 零件 (编号 the key, 长度 a number, 说明 a text).
      {"保存", SheetKind::Record, "A2:C4", Operation("保存"), "", 0, false, true, true},
      {"查询", SheetKind::Record, "A2:C4", "form Frm_Query click Command1\n" + Operation("查询"), "A1:C50",
       kAllAspects, true, true, false},
      {"修改", SheetKind::Record, "A2:C3", Operation("修改"), "", 0, false, true, true},
      {"删除", SheetKind::Record, "A4:C4", Operation("删除"), "A2:E50", kAllAspects, true,
       true, true},
      {"全部行输出", SheetKind::Record, "A2:C4", "click Button561\n", "", 0, false, true, false},
      {"选择行输出", SheetKind::Record, "A2:C3", "click Button562\n", "", 0, false, true, false},
      {"当前行输出", SheetKind::Record, "A2", "click Button563\n", "", 0, false, true, false},
      {"清除数据", SheetKind::Record, "A2:C4", "click Button510\n", "A2:E50", kAllAspects, true, true,
       false},
      {"数据校验", SheetKind::Record, "A2:C4", "click Button554\n", "A1:E50", kFormat, false, true, false},
      // The cell tools on the person's own sheet, over a column of numbers, texts, a formula and blanks.
      {"转为实际值", SheetKind::Ordinary, "B2:B9", "click Button4101\n", "B2:B9", kFormula | kFormat, true, false,
       false},
      {"数字转文本", SheetKind::Ordinary, "B2:B9", "click Button4102\n", "B2:B9", kKind | kFormat, true, false, false},
      {"一键设置边框", SheetKind::Ordinary, "B2:B9", "click Button4104\n", "B2:B9", kBorders, true, false, false},
      {"录入123序列", SheetKind::Ordinary, "B2:B9", "click Button4501\n", "B2:B9", kKind | kShown | kFormula, true,
       false, false},
      {"空白单元格填充", SheetKind::Ordinary, "B2:B9", "input B2:B9\ninput /\nclick Button4504\n", "B2:B9",
       kKind | kShown, true, false, false},
      {"清除所有图形", SheetKind::Ordinary, "B2:B9", "click Button438\n", "", 0, true,
       false, false},
      {"选择空格", SheetKind::Ordinary, "B2:B9", "click Button4106\n", "", 0, false, false, false},
  };
  return commands;
}

const std::vector<WalkFault>& WalkFaults() {
  static const std::vector<WalkFault> faults = {
      {"正常", {}, Nothing, Nothing, [](const WalkCommand&) { return Outcome::Works; }},
      {"工作表保护", {.protectedSheets = true}, Nothing, Nothing,
              // The record system lifts and restores the protection of its own record sheets.
       [](const WalkCommand& c) {
         return c.sheet == SheetKind::Ordinary && c.writesSheet ? Outcome::Refuses : Outcome::Works;
       }},
      {"Data.db只读", {}, [](const TempMachine& m) { MakeReadOnly(m.Program() / "Data.db"); },
       [](const TempMachine& m) { MakeWritable(m.Program() / "Data.db"); },
       [](const WalkCommand& c) { return c.writesData ? Outcome::Refuses : Outcome::Works; }},
      {"QORBase.db只读", {}, [](const TempMachine& m) { MakeReadOnly(m.Program() / "QORBase.db"); },
       [](const TempMachine& m) { MakeWritable(m.Program() / "QORBase.db"); },
       [](const WalkCommand&) { return Outcome::Works; }},
      {"Data.db损坏",
       {},
       [](const TempMachine& m) {
         std::fstream file(m.Program() / "Data.db", std::ios::in | std::ios::out | std::ios::binary);
         file << std::string(100, 'x');
       },
       Nothing,
       [](const WalkCommand& c) { return c.readsData ? Outcome::Refuses : Outcome::Works; }},
      // The host refuses a write that would cut a merged area; hidden rows are cells as any other.
      {"合并与隐藏行", {.mergedAndHidden = true}, Nothing, Nothing,
       [](const WalkCommand& c) { return c.sheet == SheetKind::Ordinary ? Outcome::Either : Outcome::Works; }},
      {"名称含符号", {.oddNames = true}, Nothing, Nothing, [](const WalkCommand&) { return Outcome::Works; }},
      {"特殊文本", {.oddTexts = true}, Nothing, Nothing, [](const WalkCommand&) { return Outcome::Works; }},
  };
  return faults;
}

}  // namespace qortest
