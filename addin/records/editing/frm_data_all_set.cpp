/*
 * Loads seven switches and two texts into a dialog and writes them back together, the switches as
 * one string of 0 and 1. Loading runs in separate guarded steps, so one failing read does not keep
 * the later ones from being shown. Box i stands for option i + 1, so the order of the boxes is the
 * order of the stored string.
 */
#include "addin/records/editing/frm_data_all_set.h"

#include <string>

#include "addin/records/store/data_options.h"
#include "common/data_paths.h"
#include "common/file_helpers.h"
#include "common/resume_next.h"
#include "common/timed_msgbox.h"
#include "common/window_helpers.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/strings.h"

namespace qor {
namespace {

constexpr int kOptionBoxes = 7;
constexpr long kCancelledNoticeMilliseconds = 2500;

}  // namespace

Frm_data_all_set::Frm_data_all_set() : Form("Frm_data_all_set") {
  Caption = "数据设置";
  BorderStyle = 3;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  StartUpPosition = forms::vbStartUpScreen;
  SetClientSize(5745, 4650);
  const char* captions[] = {"正式使用", "多行数据尾部，导出数据首列尾部添加", "保存数据时，超差数据保存到邮件列表",
                            "导出数据时，超差数据自动修正至合格", "数据校验时空格忽略", "数据导出后打开输出文件夹",
                            "多个数据分隔符"};
  for (int i = 0; i < kOptionBoxes; ++i) {
    Check1[i].Caption = captions[i];
    Check1[i].Move(240, 240 + i * 420, 3600, 300);
  }
  // The text boxes stand beside the switches they belong to: 660 is the top of box 1 (240 + 1 *
  // 420), 2760 that of box 6 (240 + 6 * 420).
  Text1.Move(3960, 660, 1300, 300);
  Text2.Move(3960, 2760, 1300, 300);
  // The two boxes are borderless; their shapes draw the frames.
  Text1.BorderStyle = 0;
  Text2.BorderStyle = 0;
  for (int i = 0; i <= 1; ++i) StyleBoxFrame(Shape1[i]);
  PlaceFocusFrame(Shape1[0], Text1);
  PlaceFocusFrame(Shape1[1], Text2);
  Command1.Caption = "关闭";
  Command1.Move(4200, 3480, 975, 420);
  On(Command1, &forms::Control::Click, this, &Frm_data_all_set::Command1_Click);
}

void Frm_data_all_set::Form_Load() {
  ResumeNext([&] {
    const std::string flags = ReadDataOptionFlags(DataOptionReader::Dialog);
    // A stored string of another length is not shown in part: every box is then unchecked.
    const bool shown = vb::Len(flags) == kOptionBoxes;
    for (int i = 0; i < kOptionBoxes; ++i)
      Check1[i].Value = shown && DataOptionOn(flags, i + 1) ? forms::vbChecked : forms::vbUnchecked;
  });
  ResumeNext([&] { Text1.Text = ReadDataOptionEndText(); });
  ResumeNext([&] { Text2.Text = ReadDataOptionSeparator(); });
  ResumeNext([&] {
    // Regular use cannot be switched off once record data exist.
    const std::string records = GetRecordDatabasePath();
    // This step must follow the loading of the flags, as it overrides a stored 0. The disabled box
    // still counts as checked when the string is built.
    if (!records.empty() && FileExists(records)) {
      Check1[RegularUseOption - 1].Value = forms::vbChecked;
      Check1[RegularUseOption - 1].Enabled = false;
    }
  });
}

void Frm_data_all_set::Command1_Click() {
  forms::CheckBox& autoCorrect = Check1[AutoCorrectOption - 1];
  // Asked at every closing with the box checked, not just when it was newly checked. The answer No
  // clears the box before the string is built, so 0 is stored, and the dialog still saves the rest
  // and closes.
  if (autoCorrect.Value() == forms::vbChecked &&
      forms::MsgBox("超差数据导出自动修正，确认已获批可以修正数据？", forms::vbYesNo + forms::vbInformation, "提示") ==
          forms::vbNo) {
    autoCorrect.Value = forms::vbUnchecked;
    TimedMsgBox("已取消超差数据导出自动修正功能", "提示", 0, kCancelledNoticeMilliseconds);
  }
  std::string flags;
  for (int i = 0; i < kOptionBoxes; ++i) flags += Check1[i].Value() == forms::vbChecked ? "1" : "0";
  WriteDataOptions(flags, vb::Trim(Text1.Text()), vb::Trim(Text2.Text()));
  Unload();
}

}  // namespace qor
