#include "addin/system/frm_system.h"

#include <string>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/system/table_initialisation.h"
#include "common/data_files_reach.h"
#include "common/data_paths.h"
#include "common/file_helpers.h"
#include "common/timed_msgbox.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"

namespace qor {
namespace {

std::string TabFace(bool selected) {
  return ProgramFolder() + (selected ? "picture/tab_selected.bmp" : "picture/tab_normal.bmp");
}

// A selected tab face is 400 high at top 20, an unselected one 375 high at top 45; its left and
// width stay.
void PlaceTabFace(forms::Image& face, bool selected) {
  face.Top = selected ? 20 : 45;
  face.Height = selected ? 400 : 375;
  face.Picture = TabFace(selected);
}

std::string JoinNames(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : "、") + name;
  return text;
}

}  // namespace

Frm_system::Frm_system() : Form("Frm_system") {
  Caption = "初始化设置";
  SetClientSize(6630, 6690);
  BorderStyle = 3;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  StartUpPosition = forms::vbStartUpScreen;
  forms::Font font = Font;
  font.Name = "宋体";
  font.Size = 10.5;
  font.Charset = 134;
  SetFormFont(font);  // the window's font reaches the controls that have none of their own

  // The two tab faces side by side (the second starts where the first ends) and down to just above
  // the page.
  for (int i : {0, 1}) {
    Image1(i).Move(i == 0 ? 240 : 1095, 45, 855, 360);
    Image1(i).Stretch = true;
  }
  Lab_Tab(0).Caption = "初始化";
  Lab_Tab(0).Move(395, 120);
  Lab_Tab(1).Caption = "网络设置";
  Lab_Tab(1).Move(1205, 120);
  Lab_Tab(1).Alignment = 2;
  Lab_Tab(1).Font.Size = 9;
  for (int i : {0, 1}) {
    Lab_Tab(i).BackStyle = 0;
    Lab_Tab(i).AutoSize = true;
  }
  Shape2(1).Move(120, 408, 6405, 5570);
  Shape2(1).FillStyle = 0;
  Shape2(1).FillColor = forms::vbButtonFace;
  Shape2(1).BorderColor = 0x808080;
  List1.Move(120, 408, 6405, 5580);
  List1.Style = 1;
  Check1.Caption = "全选";
  Check1.Move(240, 6240, 855, 255);
  Command1.Caption = "初始化";
  Command1.Move(3960, 6120, 1005, 435);
  Command2.Caption = "关闭";
  Command2.Move(5400, 6120, 1005, 435);
  Picture1.Move(140, 420, 6325, 5530);
  Picture1.BorderStyle = 0;
  Picture1.Visible = false;
  LayOutNetworkTab();

  forms::On(Image1, &forms::Control::Click, this, &Frm_system::Image1_Click);
  forms::On(Lab_Tab, &forms::Control::Click, this, &Frm_system::Lab_Tab_Click);
  forms::On(Check1, &forms::Control::Click, this, &Frm_system::Check1_Click);
  forms::On(Command1, &forms::Control::Click, this, &Frm_system::Command1_Click);
  forms::On(Command2, &forms::Control::Click, this, &Frm_system::Command2_Click);
  forms::On(Check3, &forms::Control::Click, this, &Frm_system::Check3_Click);
  forms::On(Check2, &forms::Control::Click, this, &Frm_system::Check2_Click);
  forms::On(Command5, &forms::Control::Click, this, &Frm_system::Command5_Click);
  forms::On(Combo2, &forms::Control::Change, this, &Frm_system::Combo2_Change);
  forms::On(Command3, &forms::Control::Click, this, &Frm_system::Command3_Click);
}

void Frm_system::Form_Load() {
  for (int i : {0, 1}) Image1(i).Picture = TabFace(false);
  PlaceTabFace(Image1(0), true);
  addtablename(GetLocalSystemDatabasePath());
  AddinState& s = State();
  if (s.SystemFormStartPage == "2") {
    s.SystemFormStartPage.clear();
    Image1_Click(1);
  }
}

void Frm_system::SelectTab(int index) {
  for (int i : {0, 1}) {
    PlaceTabFace(Image1(i), false);
  }
  PlaceTabFace(Image1(index), true);
  const bool network = index == 1;
  Picture1.Visible = network;
  List1.Visible = !network;
  Check1.Enabled = !network;
  Command1.Enabled = !network;
  if (network) LoadNetworkTab();
}

void Frm_system::Image1_Click(int index) { SelectTab(index); }

void Frm_system::Lab_Tab_Click(int index) { Image1_Click(index); }

void Frm_system::addtablename(const std::string& systemDatabase) {
  List1.Clear();
  for (const std::string& name : InitialisableTables(systemDatabase)) List1.AddItem(name);
}

void Frm_system::Check1_Click() {
  const bool tick = Check1.Value() == forms::vbChecked;
  for (int i = List1.ListCount() - 1; i >= 0; --i) List1.SetSelected(i, tick);
}

void Frm_system::Command1_Click() {
  if (State().NetworkModeOn) {
    TimedMsgBox("仅支持对本机【初始化】，请先停止【登录网络】命令再初始化", "Morvel工具箱", forms::vbOKOnly, 2500);
    return;
  }
  const std::string systemDatabase = GetLocalSystemDatabasePath();
  const std::string recordDatabase = GetRecordDatabasePath();
  // Another program holding either file would see its tables or the file itself vanish.
  if ((FileExists(systemDatabase) && IsFileLocked(systemDatabase)) ||
      (FileExists(recordDatabase) && IsFileLocked(recordDatabase))) {
    forms::MsgBox("文件已打开不能操作", forms::vbOKOnly);
    return;
  }
  std::vector<int> rows;
  std::vector<std::string> names;
  for (int i = List1.ListCount() - 1; i >= 0; --i)
    if (List1.Selected(i)) {
      rows.push_back(i);
      names.push_back(List1.List(i));
    }
  if (rows.empty()) {
    forms::MsgBox("请至少选中一个表，再进行初始化", forms::vbOKOnly, "");
    return;
  }
  // Every run writes the system database (the column widths go whatever was ticked); the cascade of
  // the item-detail rules deletes the record database. A file marked read-only is named before the
  // question and nothing is changed.
  if (!DataFileWritable(systemDatabase)) return;
  if (InitialisationDeletesRecordDatabase(systemDatabase, names) && !DataFileWritable(recordDatabase)) return;
  const std::string question = "注意：执行操作将所选数据(表)删除\r\r有重要数据，建议先进行备份\r\r确认继续数据初始化吗?";
  if (forms::MsgBox(question, forms::vbYesNo + forms::vbCritical, "系统提醒") != forms::vbYes) return;

  const InitialisationResult result = InitialiseTables(systemDatabase, recordDatabase, names);
  // rows run from the last to the first, so removing one keeps the indexes still to come.
  for (std::size_t k = 0; k < rows.size(); ++k) {
    if (result.outcomes[k] == RowOutcome::Removed) List1.RemoveItem(rows[k]);
    else if (result.outcomes[k] == RowOutcome::KeptUnticked) List1.SetSelected(rows[k], false);
  }
  Check1.Value = forms::vbUnchecked;
  if (result.failed.empty())
    TimedMsgBox("数据初始化完成", "Morvel工具箱", forms::vbOKOnly, 2500);
  else
    forms::MsgBox("以下数据未能初始化：" + JoinNames(result.failed), forms::vbOKOnly + forms::vbExclamation, "Morvel工具箱");
}

void Frm_system::Command2_Click() { Unload(); }

void ShowSystemPage() {
  Frm_system page;
  page.Show(forms::vbModal);
}

}  // namespace qor
