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
       false, {}, false, {}, false, {}, true},
      {"数据校验", SheetKind::Record, "A2:C4", "click Button554\n", "A1:E50", kFormat, false, true, false},
  };
}

}  // namespace qortest
