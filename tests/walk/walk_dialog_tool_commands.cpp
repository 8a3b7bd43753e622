/*
 * Builds the rows that describe dialog-driven ribbon tools; nothing is run here. Each row pairs a
 * starting selection and a scripted session with what the run may leave behind: the area that may
 * change, which aspects of its cells, and whether the sheet is written at all. Rows whose output
 * lands away from the selection also name the picked range and which existing contents may be
 * rewritten. The scripts and the expected areas depend on each other, so moving a picked cell in a
 * script means moving the area with it.
 */
#include "tests/walk/walk_commands.h"

#include "tests/walk/workbook_cells.h"

namespace qortest {

// Answers are queued ahead of the click that opens the dialog, in the order its controls ask for
// them. In the first row three input lines serve three boxes: B2:B9 for Text1(0), A1:B9 for
// Text1(1) and C2:C9 for Text1(2), and the last is also the row's changed area. The calendar row
// differs: its first form line precedes the click, while the press on the picture and the closing
// Command1 follow it.
std::vector<WalkCommand> DialogToolCommands() {
  // The tools with a dialog on the person's own sheet, over the column B2:B9 of numbers, texts, a
  // formula and blanks; a range answered by a box names a range of the active sheet.
  const unsigned values = kKind | kShown | kFormula;
  // Most rows are positional, so a value's meaning is its place in WalkCommand: a field added in
  // the middle shifts those after it, and neighbouring flags may still compile. Rows with
  // designators must keep declaration order. An empty area with a zero mask beside a true sheet
  // flag, as for comments and pictures, means the sheet is written but no cell change is expected.
  // kBlanks marks output meant for blank cells, such as E12:K20.
  return {
      // First: a box's answer that a refusing command before it left unused would be taken by the next
      // box of the session, and this dialog's lists are named by what its boxes picked.
      {"数据查询填充", SheetKind::Ordinary, "B2:B9",
       "input {pick}$B$2:$B$9\ninput {pick}$A$1:$B$9\ninput {pick}$C$2:$C$9\n"
       "form Frm_data_Lookup_input click Text1(0); click Text1(1); click Text1(2); click List1(0) 【B】值; "
       "click List1(1) 【B】值; click List1(2) 【A】内容; click Command1\nclick Button4507\n",
       "C2:C9", values | kNumberFormat, true, false, false, {}, false, {}, false, {}, false, {}, kAnyValue, {}, {},
       "C2:C9", true, "A2:A9"},
      {"相同/不同项", SheetKind::Ordinary, "B2:B9",
       "input {pick}B2:B5\nform Frm_cell_same choose Combo1 按单元格; choose Combo2 相同值; click Text1(1); "
       "click Command2(0); click Command2(2)\nclick Button4031\n",
       "B2:B9", kFill | kFont, true, false, false},
      {"唯一值", SheetKind::Ordinary, "B2:B9",
       "input {pick}E2\nform Frm_cell_single click Text1(1); click Command2(0); click Command2(2)\nclick Button4032\n",
       "B2:E12", values | kNumberFormat | kFill | kFont, true, false, false, "", true, {}, false, {}, false, {},
       kBlanks, {}, {}, "E2:E12"},
      {"重复值", SheetKind::Ordinary, "B2:B9", "form Frm_cell_replace click Command1(0)\nclick Button4033\n", "B2:B9",
       kFill | kFont, true, false, false},
      {"隔行/列换色", SheetKind::Ordinary, "B2:B9", "form Frm_light_cellcol_color click Command3(0)\nclick Button4034\n",
       "B2:B9", kFill, true, false, false},
      {"高亮显示关键字", SheetKind::Ordinary, "B2:B9",
       "form Frm_light_high set Combo1 [0-9]+; click Check2(1); click Command1\ninput {pick}B2:B9\nclick Button4035\n",
       "B2:B9", kFont | kFill, true, false, false, {}, false, {}, false, {}, false, {}, kAnyValue, {}, {}, "B2:B9",
       true},
      {"日期录入", SheetKind::Ordinary, "B2",
       "form Frm_Calendar set VScroll1(0) 1925; set VScroll1(1) 10; tick Check1; choose List1 yyyy-mm-dd\nclick Button4503\n"
       "press Frm_Calendar picMain 116 57\nform Frm_Calendar click Command1\n",
       "B2", values | kNumberFormat, true, false, false},
      {"填充自定义列表", SheetKind::Ordinary, "B2:B9",
       "form Frm_input_CustomList choose Combo1 先行后列; click Command2\ninput {pick}B2:B9\nclick Button4505\n", "B2:B9",
       values, true, false, false, "", true, {}, false, {}, false, {}, kAnyValue, {}, {}, "B2:B9", true},
      {"分割单元格填充", SheetKind::Ordinary, "B2:B9",
       "select F2\ninput {pick}C4\n"
       "form Frm_cell_splittofill choose Combo2 分号; click Command1\nclick Button4506\n",
       "C4:E4", values, true, false, false, "", true, {}, false, {}, false, {}, kBlanks, {}, {}, "C4:E4", true},
      {"添加/删除选择框", SheetKind::Ordinary, "B2:B9", "input box\nform Frm_CheckTool click Command1\nclick Button4508\n",
       "B2:B9", kAllAspects, true, false, false},
      {"颜色统计", SheetKind::Ordinary, "B2:B9",
       "input {pick}$E$12\nform frm_Colorcount down Text2 1 5 5; click Command1\nclick Button573\n",
       "E12:K20", values, true, false, false, {}, false, {}, false, {}, false, {}, kBlanks, {}, {}, "E12:K20", true},
      {"管理批注", SheetKind::Ordinary, "B2:B9",
       "form Frm_Comment_set look Label2(1)\nclick Button439\n", "", 0, true, false,
       false},
      {"导入图片", SheetKind::Ordinary, "B2",
       "menu file(0)\npick $WALK/pictures/1.png $WALK/pictures/2.png\ninput {pick}$B$2:$B$3\n"
       "form Frm_Picture_Insert click Command4(0); click Command2; click Command3\nclick Button431\n",
       "", 0, true, false, false},
      {"从当前开始", SheetKind::Ordinary, "B5", "click Button4108\n", "", 0, false, false, false},
      // Live input: the rules over the selection, the question whether to replace the selection's rules
      // answered yes and no.
      {.name = "防止重复值", .sheet = SheetKind::Ordinary, .select = "B2:B9", .lines = "click Button481\n",
       .area = "B2:B9", .changes = kValidation, .writesSheet = true, .asks = "是否继续"},
      {.name = "限制输入", .sheet = SheetKind::Ordinary, .select = "B2:B9",
       .lines = "form Frm_input_reject click Command1\nclick Button482\n", .area = "B2:B9", .changes = kValidation,
       .writesSheet = true, .asks = "是否继续"},
      {.name = "清除数据验证限制", .sheet = SheetKind::Ordinary, .select = "B2:B9", .lines = "click Button483\n",
       .area = "B2:B9", .changes = kValidation, .writesSheet = true, .asks = "清除"},
      {.name = "简单下拉列表", .sheet = SheetKind::Ordinary, .select = "B2:B9",
       .lines = "form Frm_input_simplelist set Text1(1) 甲,乙; click Command3(1)\nclick Button463\n", .area = "B2:B9",
       .changes = kValidation, .writesSheet = true, .asks = "是否继续"},
  };
}

}  // namespace qortest
