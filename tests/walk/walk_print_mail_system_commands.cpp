#include "tests/walk/walk_commands.h"

#include "tests/walk/workbook_cells.h"

namespace qortest {

std::vector<WalkCommand> PrintMailSystemCommands() {
  return {
      // Printing the person's own sheet: the whole of it, the selection's areas, the titles dialog
      // closed, the batch print's settings closed, a file and a folder added to the print list, the
      // printer chosen.
      {"打印指定", SheetKind::Ordinary, "B2:B9",
       "form Frm_print_both click Check2(2); click Command1(0); click Command1(1)\nclick Button31\n", "", 0, false,
       false, false},
      {"选区打印", SheetKind::Ordinary, "B2:B9",
       "input B2:B9\nform Frm_print_selectArea click Command1(0); click Command2(2); click Command2(2); click Command2(3)\n"
       "click Button32\n",
       "", 0, false, false, false},
      {"标题打印", SheetKind::Ordinary, "B2:B9", "click Button34\n", "", 0, false, false, false},
      {"批打设置", SheetKind::Ordinary, "B2:B9", "click Button330\n", "", 0, false, false, false},
      {"添加文件", SheetKind::Ordinary, "B2:B9", "pick \"{book}\"\nclick Button331\n", "", 0, false, false, false, {}, false,
       "批量打印"},
      {"添加目录", SheetKind::Ordinary, "B2:B9", "pick \"{dir}\"\nclick Button332\n", "", 0, false, false, false, {}, false,
       "批量打印"},
      {"设置打印机", SheetKind::Ordinary, "B2:B9", "pick \"Generic Printer\"\nclick Button334\n", "", 0, false, false,
       false},
      // Mail: the address book and the outbox opened on sheets of their own, the sender's settings
      // closed, the recipients' picker opened and closed, the workbook's copy picked as an attachment,
      // the outbox sent without a sender set.
      {"通讯录", SheetKind::Ordinary, "B2:B9", "click Button211\n", "", 0, false, false, false, {}, false, "通讯录", false, {},
       false, {}, kAnyValue, {}, "重新加载数据吗"},
      {"发件人", SheetKind::Ordinary, "B2:B9", "click Button212\n", "", 0, false, false, false},
      {"发件箱", SheetKind::Ordinary, "B2:B9", "click Button213\n", "", 0, false, false, false, {}, false, "发件箱"},
      {"收件人", SheetKind::Ordinary, "B2:B9", "click Button221\nform Frm_mail_man click Command2\n", "", 0, false,
       false, false, {}, false, "发件箱"},
      {"附件选择", SheetKind::Ordinary, "B2:B9", "click Button213\nselect F2\npick \"{book}\"\nclick Button222\n", "",
       0, false, false, false, {}, false, "发件箱"},
      {"邮件发送", SheetKind::Ordinary, "B2:B9", "click Button231\n", "", 0, false, false, false},
      // The board's settings (its list's table made on first use) and the sheet's display options,
      // each closed.
      {"看板设置", SheetKind::Ordinary, "B2:B9", "click Button161\n", "", 0, false, false, false, {}, false, "看板",
       true},
      {"显示选项", SheetKind::Ordinary, "B2:B9", "click Button402\n", "", 0, false, false, false},
      // The system's files: its page closed, Data.db backed up, restored from that backup and from
      // itself, the favourites' list, the workbook's folder listed onto a sheet of its own beside the
      // person's, the file a cell names opened.
      {"初始设置", SheetKind::Ordinary, "B2:B9", "click Button10\n", "", 0, false, false, false},
      {"数据备份", SheetKind::Ordinary, "B2:B9", "pick \"{program}/Data.db\"\nclick Button13\n", "", 0, false, true,
       true},
      {"数据还原", SheetKind::Ordinary, "B2:B9",
       "pick \"{program}/Data.db\"\nclick Button13\npick \"{program}/backup/Data{today}.db\"\nclick Button12\n", "", 0,
       false, true, true, {}, false, {}, false, {}, false, {}, kAnyValue, {}, "确定还原吗"},
      {"数据还原(原文件)", SheetKind::Ordinary, "B2:B9", "pick \"{program}/Data.db\"\nclick Button12\n", "", 0, false,
       true, true},
      {"收藏夹", SheetKind::Ordinary, "B2:B9", "click Button6101\n", "", 0, false, false, false, {}, false, "收藏夹"},
      {"临时路径", SheetKind::Ordinary, "B2:B9", "pick \"{dir}\"\nclick Button6102\n", "", 0, false, false, false, {}, false,
       "Sheet1"},
      {"打开文件", SheetKind::Ordinary, "D3", "click Button6103\n", "", 0, false, false, false},
  };
}

}  // namespace qortest
