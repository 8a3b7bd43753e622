#include "tests/walk/walk_commands.h"

namespace qortest {

std::vector<WalkCommand> FileCommands() {
  // Each writes into its own folder, picked as {out}; the file names come from the record sheet 零件
  // (编号 P-1…P-3 in column A, the picture 图片 1 beside them) and the dialogs' own default names.
  return {
      {"拆分工作表", SheetKind::Record, "A1",
       "form Frm_sheet_split choose Combo1 A; choose Combo4 工作薄; click Command3; pick List1 P-1; "
       "click Command2(0); untick Check1; click Command1(0)\npick {out}\nclick Button421\n",
       "", 0, false, false, false, {}, false, {}, false, {"P-1.xlsx"}, false, {}, kAnyValue, {"工作表拆分完毕"}},
      {"拆分工作薄", SheetKind::Record, "A1",
       "form Frm_book_split pick List1 零件; click Command2(0); untick Check1; click Command3; click Command1(0)\n"
       "pick {out}\nclick Button422\n",
       "", 0, false, false, false, {}, false, {}, false, {"零件.xlsx"}, false, {}, kAnyValue, {"工作薄拆分完毕"},
       {}, {}, false, {}, true},
      // The range picked anew, so that the file bears the name of the sheet it lies on.
      {"区域导出", SheetKind::Record, "A1:C4",
       "form Frm_celltofile click Text1; click Text2; click Command1(0)\ninput {pick}$A$1:$C$4\npick {out}\n"
       "input part\nclick Button428\n",
       "", 0, false, false, false, {}, false, {}, false, {"{picked}!part.xlsx"}},
      {"导出选区至图片", SheetKind::Record, "A1:C4",
       "form Frm_CelltoPicture click Command3; click Text1; click Command1\ninput {pick}$A$1:$C$4\npick {out}\n"
       "click Button436\n",
       "", 0, false, false, false, {}, false, {}, false, {"MyPic.JPG"}},
      {"导出图形", SheetKind::Record, "A1",
       "pick {out}\nform Frm_PicturetoPicture click Text1; click Command1\nclick Button437\n", "", 0, false, false, false,
       {}, false, {}, false, {"图片 1.JPG"}},
      // The records on 零件 filled into the person's sheet as template, a workbook per 编号.
      {"手动合并", SheetKind::Record, "A1",
       "form Frm_DataMail_Merges choose Combo7 编号(A); click Text1(0); click Command6; click Command8\npick {out}\n"
       "click Button564\n",
       "", 0, false, false, false, {}, false, {}, false, {"P-1.xlsx", "P-2.xlsx", "P-3.xlsx"}, false, {}, kAnyValue,
       {"文件生成完毕"}},
      // The key's record sheet stacked onto a new sheet of the person's workbook, which stays unsaved
      // in it.
      {"合并工作表", SheetKind::Record, "A1",
       "form Frm_sheet_Merges pick List1 零件; click Command2(0); click Command1(0)\nclick Button425\n", "", 0, false,
       false, false, {}, false, "Sheet1", false, {}, false, {}, kAnyValue, {"工作表合并完毕"}},
  };
}

}  // namespace qortest
