#include "tests/walk/walk_commands.h"

#include "tests/walk/workbook_cells.h"

namespace qortest {
namespace {

std::string Operation(const std::string& operation) {
  return "choose rxddSelectSheet " + operation + "\nclick Button512\n";
}

}  // namespace

std::vector<WalkCommand> RecordCommands() {
  return {
      // The record operations on the key's record sheet 零件 (编号 the key, 长度 a number, 说明 a text).
      {.name = "保存", .sheet = SheetKind::Record, .select = "A2:C4", .lines = Operation("保存"), .readsData = true,
       .writesData = true, .says = {"数据已保存"}},
      // The key's data holds the sheet's records: what it reads back is what the sheet held.
      {.name = "查询", .sheet = SheetKind::Record, .select = "A2:C4",
       .lines = "form Frm_Query click Command1\n" + Operation("查询"), .area = "A1:C50", .changes = kAllAspects,
       .writesSheet = true, .readsData = true, .copiesFrom = "A1:C50"},
      {.name = "修改", .sheet = SheetKind::Record, .select = "A2:C3", .lines = Operation("修改"), .readsData = true,
       .writesData = true, .says = {"数据修改完成"}},
      {.name = "删除", .sheet = SheetKind::Record, .select = "A4:C4", .lines = Operation("删除"), .area = "A2:E50",
       .changes = kAllAspects, .writesSheet = true, .readsData = true, .writesData = true, .says = {"数据已删除"},
       .asks = "确定删除吗"},
      {"全部行输出", SheetKind::Record, "A2:C4", "click Button561\n", "", 0, false, true, false},
      {"选择行输出", SheetKind::Record, "A2:C3", "click Button562\n", "", 0, false, true, false},
      {"当前行输出", SheetKind::Record, "A2", "click Button563\n", "", 0, false, true, false},
      {"清除数据", SheetKind::Record, "A2:C4", "click Button510\n", "A2:E50", kAllAspects, true, true,
       false, {}, false, {}, false, {}, true},
      {"数据校验", SheetKind::Record, "A2:C4", "click Button554\n", "A1:E50", kFill | kFont, false, true, false},
  };
}

}  // namespace qortest
