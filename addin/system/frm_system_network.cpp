// The network tab of the system page: this computer's role, the rights it grants and the network
// data folder. A box ignores clicks while it is disabled, which also swallows the clicks that the
// handlers' own changes raise.
#include <string>

#include "addin/system/frm_system.h"
#include "addin/system/network_settings.h"
#include "common/runtime_state.h"
#include "platform/forms/constants.h"
#include "platform/forms/pickers.h"
#include "platform/vb/strings.h"

namespace qor {
namespace {

constexpr long kYellow = 0x00FFFF;
constexpr long kRed = 0x0000FF;

}  // namespace

void Frm_system::LayOutNetworkTab() {
  auto inPicture = [](forms::Control& c, long left, long top, long width, long height) {
    c.Container = "Picture1";
    c.Move(left, top, width, height);
  };
  Check3(0).Caption = "本机";
  inPicture(Check3(0), 360, 240, 975, 255);
  Check3(1).Caption = "网络数据库路径";
  inPicture(Check3(1), 360, 720, 2295, 375);
  inPicture(Combo2, 600, 1200, 5175, 330);
  Combo2.Locked = true;
  Command5.Caption = "-";
  inPicture(Command5, 5780, 1200, 330, 330);
  Label4.Caption = "到访权限";
  inPicture(Label4, 360, 1680, -1, -1);
  Label4.AutoSize = true;  // the heading on the rights' frame, clear of the boxes in it
  inPicture(Shape1(0), 240, 1800, 5895, 735);
  Shape1(0).BorderColor = 0x808080;
  const char* const rights[] = {"录入", "查询", "修改", "删除"};
  const long lefts[] = {600, 2040, 3360, 4800};
  for (int i = 0; i < 4; ++i) {
    Check2(i).Caption = rights[i];
    inPicture(Check2(i), lefts[i], 2040, 975, 375);
  }
  Command3.Caption = "保存";
  inPicture(Command3, 4920, 4313, 1005, 435);
  inPicture(Label3, 1080, 5040, -1, -1);
  Label3.AutoSize = true;
  Label3.BackColor = kYellow;
  Label3.ForeColor = kRed;
  Label3.Font.Name = "宋体";
  Label3.Font.Size = 12;
  // Before the tab is loaded everything is disabled; "本机" and "查询" show ticked.
  for (forms::Control* c : std::initializer_list<forms::Control*>{&Check3(0), &Check3(1), &Combo2, &Command5, &Command3})
    c->Enabled = false;
  for (int i = 0; i < 4; ++i) Check2(i).Enabled = false;
  Check3(0).Value.SetQuietly(forms::vbChecked);
  Check2(1).Value.SetQuietly(forms::vbChecked);
}

void Frm_system::LoadNetworkTab() {
  const StoredNetworkFlags stored = ReadNetworkRightsFlags();
  std::string flags = stored.flags;
  std::string folder;
  if (!flags.empty()) {
    folder = ReadStoredNetworkFolder();
  } else {
    flags = kDefaultNetworkFlags;
    // Only settings rows that were read and hold no flags mean that nothing was set up; a
    // database that could not be read says nothing about the stored folder.
    if (stored.rowsRead) DeleteStoredNetworkFolder();
  }
  // The boxes are disabled while they are set, so that setting them writes nothing.
  for (int i : {0, 1}) Check3(i).Enabled = false;
  for (int i = 0; i < 4; ++i) Check2(i).Enabled = false;
  for (int i = 0; i < 6; ++i) {
    const int value = flags[i] == '1' ? forms::vbChecked : forms::vbUnchecked;
    if (i < 2) Check3(i).Value = value;
    else Check2(i - 2).Value = value;
  }
  if (Check3(1).Value() == forms::vbChecked && vb::Len(folder) > 1) Combo2.Text = folder;
  if (vb::Len(folder) < 3) {
    Check3(0).Value = forms::vbChecked;
    Check3(1).Value = forms::vbUnchecked;
  }
  EnableNetworkEditing();
}

void Frm_system::EnableNetworkEditing() {
  for (int i : {0, 1}) Check3(i).Enabled = true;
  Combo2.Enabled = true;
  Command5.Enabled = true;
  for (int i : {0, 2, 3}) Check2(i).Enabled = true;
  Command3.Enabled = true;
}

void Frm_system::WriteShownFlags() {
  std::string flags;
  for (int i : {0, 1}) flags += Check3(i).Value() == forms::vbChecked ? '1' : '0';
  for (int i = 0; i < 4; ++i) flags += Check2(i).Value() == forms::vbChecked ? '1' : '0';
  if (!WriteNetworkRightsFlags(flags)) {
    Label3.Caption = "  设置未能保存，请检查数据库  ";
    Label3.ApplyAutoSize();
  }
}

void Frm_system::Check3_Click(int index) {
  if (!Check3(index).Enabled()) return;
  for (int i : {0, 1}) Check3(i).Enabled = false;
  for (int i : {0, 1}) Check3(i).Value = forms::vbUnchecked;
  Check3(index).Value = forms::vbChecked;
  {
    LocalModeScope local;
    if (index == 0) {
      Combo2.Enabled = false;
      Command5.Enabled = false;
      WriteShownFlags();
    } else {
      WriteShownFlags();
      Combo2.Text = ReadStoredNetworkFolder();
      Combo2.Enabled = true;
      Command5.Enabled = true;
    }
  }
  for (int i : {0, 1}) Check3(i).Enabled = true;
}

void Frm_system::Check2_Click(int index) {
  if (!Check2(index).Enabled()) return;
  LocalModeScope local;
  WriteShownFlags();
}

void Frm_system::Command5_Click() {
  const std::string folder = forms::PickFolder({"请选择一个目录", ""});
  if (!folder.empty()) Combo2.Text = folder;
  if (!Combo2.Text().empty() && !SaveNetworkFolder(Combo2.Text())) {
    Label3.Caption = "  数据库路径未能保存  ";
    Label3.ApplyAutoSize();
  }
}

void Frm_system::Combo2_Change() {
  const bool filled = !Combo2.Text().empty();
  Command5.Enabled = filled;
  Combo2.Enabled = filled;
}

void Frm_system::Command3_Click() {
  if (!Combo2.Text().empty() && !SaveNetworkFolder(Combo2.Text()))
    Label3.Caption = "  数据库路径未能保存  ";
  else
    Label3.Caption = "        设置参数已保存        ";
  Label3.ApplyAutoSize();
}

}  // namespace qor
