#include "addin/print/frm_printset.h"

#include "addin/print/print_settings.h"
#include "common/file_helpers.h"
#include "common/settings_file.h"
#include "common/window_helpers.h"
#include "platform/forms/constants.h"
#include "platform/vb/strings.h"

namespace qor {
namespace {

struct BoxPlace {
  const char* caption;
  long left, top;
};
// Check1(0) to Check1(7): captions and places in twips.
constexpr BoxPlace kBoxes[] = {{"静默打印(不显示打开界面)", 350, 662}, {"关闭宏事件", 350, 1169},
                               {"更新链接", 350, 1686},              {"更新外部引用", 3520, 1680},
                               {"Excel文件密码", 350, 2235},         {"逐份打印", 3520, 1200},
                               {"工作表插入图片进行打印", 350, 2760}, {"锁定纵横比", 3600, 2760}};
constexpr const char* kEntries[] = {"整个工作薄(每个表单独任务)", "只打印可见工作表", "只打印可见图表",
                                    "打印可见工作表和可见图表"};

}  // namespace

Frm_printset::Frm_printset() : Form("Frm_printset") {
  Caption = "批量打印设置";
  BorderStyle = 3;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  StartUpPosition = forms::vbStartUpOwner;
  SetClientSize(5880, 4530);
  forms::Font font = Font;
  font.Size = 10.5;
  SetFormFont(font);  // the captions in 宋体 10.5
  Label2.Caption = "表格打印";
  Label2.Move(180, 300);
  Label2.AutoSize = true;
  Combo1.Style = forms::vbComboDropdownList;
  Combo1.Width = 4495;
  Combo1.Move(1200, 240);
  for (int k = 0; k < 8; ++k) {
    Check1[k].Caption = kBoxes[k].caption;
    Check1[k].Move(kBoxes[k].left, kBoxes[k].top);
    SizeToCaption(Check1[k]);
  }
  for (int i = 0; i < 2; ++i) {
    Text1[i].Width = 3300;
    Text1[i].Height = 350;
  }
  Text1[0].Move(2410, 2250);
  Text1[1].Move(2415, 3255);
  // The text boxes have no border of their own: each sits in a grey frame.
  for (int i = 0; i < 2; ++i) {
    Text1[i].BorderStyle = 0;
    Shape1[i].BorderColor = 0x808080;
    PlaceFocusFrame(Shape1[i], Text1[i]);
  }
  Text1[1].Locked = true;
  Text1[0].PasswordChar = "*";  // the password is never shown
  Label1.Caption = "PDF打印程序";
  Label1.Move(600, 3360);
  Label1.AutoSize = true;
  Command1.Caption = "应用";
  // The two buttons as wide as the dialog's other buttons, so that 关闭 stays inside the window.
  Command1.Move(3180, 3825, 1095, 375);
  Command2.Caption = "关闭";
  Command2.Move(4740, 3825, 1095, 375);
  On(Command1, &forms::Control::Click, this, &Frm_printset::Command1_Click);
  On(Command2, &forms::Control::Click, this, &Frm_printset::Command2_Click);
  On(Text1, &forms::Control::Click, this, &Frm_printset::Text1_Click);
}

void Frm_printset::Form_Load() {
  try {
    const std::string flags = ReadBatchPrintFlags();
    Combo1.Clear();
    for (const char* entry : kEntries) Combo1.AddItem(entry);
    // A first character outside 0 to 3 (or none) selects the first entry.
    const char first = flags.empty() ? '0' : flags[0];
    Combo1.ListIndex = first >= '0' && first <= '3' ? first - '0' : 0;
    // A position that is not "1" (other characters, or missing) shows the box clear.
    for (int k = 0; k < 8; ++k) {
      const std::size_t at = static_cast<std::size_t>(k) + 1;
      Check1[k].Value = at < flags.size() && flags[at] == '1' ? forms::vbChecked : forms::vbUnchecked;
    }
    Text1[0].Text = ReadBatchPrintPassword();
    Text1[1].Text = ReadPdfProgram();
  } catch (...) {
  }
}

void Frm_printset::Command1_Click() {
  std::string flags = std::to_string(Combo1.ListIndex() < 0 ? 0 : Combo1.ListIndex());
  for (int k = 0; k < 8; ++k) flags += Check1[k].Value() == forms::vbChecked ? "1" : "0";
  AccessIniFile("write", SettingsFile(), kPrintSetSection, "checkvalue", flags);
  WriteBatchPrintPassword(Text1[0].Text());
  AccessIniFile("write", SettingsFile(), kPrintSetSection, "PDFvalue", Text1[1].Text());
}

void Frm_printset::Command2_Click() { Unload(); }

void Frm_printset::Text1_Click(int index) {
  if (index != 1) return;
  const std::string chosen = ShowFileDialog(false, "选择文件", "PDF程序(*.exe)|*.exe", "", "", "");
  if (chosen.empty() || chosen.find('\0') != std::string::npos) return;
  if (vb::LCase(GetFileExtension(chosen)) == "lnk") return;
  Text1[1].Text = chosen;
}

}  // namespace qor
