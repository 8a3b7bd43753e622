/*
 * Lays out a settings dialog, fills it from the host's present view state and passes each choice
 * on as it is made. Form_Load reads the host through the table HostViewSwitches, and a click
 * writes back through the same table, so a box's index is also its switch's index. A click on a
 * Check1 box also rewrites one string with the state of the whole group and the comment digit.
 * Host calls are wrapped in try blocks that swallow the error, so a host that refuses a setting
 * does not stop the dialog.
 */
#include "addin/kanban/frm_sheetset.h"

#include "addin/frame/addin_state.h"
#include "addin/kanban/host_view_switches.h"
#include "addin/kanban/sheet_display_settings.h"
#include "common/settings_file.h"
#include "common/window_helpers.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"

namespace qor {
namespace {

// Form_Load searches this table for the host's value and Combo1_Click indexes it, so its order
// must match the AddItem calls: entry 0 stands for -1, entry 1 for 1, entry 2 for 0.
constexpr int kCommentIndicators[] = {-1, 1, 0};  // by entry of Combo1

}  // namespace

Frm_sheetset::Frm_sheetset() : Form("Frm_sheetset") {
  Caption = "显示设置";
  SetClientSize(4845, 5520);
  BorderStyle = 3;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  StartUpPosition = forms::vbStartUpScreen;

  // Each framed area starts below its heading and holds its boxes; the boxes keep their places in
  // the dialog.
  Label1(0).Caption = "工作表设置";
  Label1(0).Move(360, 120);
  Frame1(0).Move(120, 375, 4605, 2220);
  const char* captions[] = {"网格线", "垂直滚动条", "水平滚动条", "行/列标题", "显示分页符", "显示公式",
                            "显示零值", "工作表标签", "状态栏", "编辑栏", "任务栏", "隐藏对象"};
  for (int i = 0; i < 12; ++i) Check1(i).Caption = captions[i];
  const long leftRows[] = {502, 1000, 1520, 2040};
  for (int i = 0; i < 4; ++i) {
    Check1(i).Move(360, leftRows[i]);
    Check1(i).Value = forms::vbChecked;
  }
  const long rightRows[] = {480, 1000, 1520};
  for (int i = 4; i < 7; ++i) Check1(i).Move(2640, rightRows[i - 4]);
  Check1(7).Move(2640, 2040);
  Check1(7).Value = forms::vbChecked;

  // The places above are in dialog coordinates, while a contained control is placed relative to
  // its frame. Check1(0) at 360,502 becomes 240,127 inside the frame at 120,375.
  for (int i = 0; i < 8; ++i) {
    Check1(i).Container = "Frame1(0)";
    Check1(i).Move(Check1(i).Left() - Frame1(0).Left(), Check1(i).Top() - Frame1(0).Top());
  }

  Label1(1).Caption = "其它设置";
  Label1(1).Move(360, 2760);
  // The borderless panel lies at 240,3000 in the dialog, as designed, with the frame's line just
  // above it and below the heading.
  Frame1(1).Move(120, 2985, 4605, 1710);
  Picture1.Container = "Frame1(1)";
  Picture1.Move(120, 15, 4335, 1620);
  Picture1.BorderStyle = 0;
  // The controls have different types, so the casts give the braced list the one element type it
  // needs.
  for (forms::Control* c : {static_cast<forms::Control*>(&Check1(8)), static_cast<forms::Control*>(&Check1(9)),
                            static_cast<forms::Control*>(&Check1(10)), static_cast<forms::Control*>(&Check1(11)),
                            static_cast<forms::Control*>(&Label2), static_cast<forms::Control*>(&Combo1)})
    c->Container = "Picture1";
  Check1(8).Move(120, 120);
  Check1(10).Move(2400, 120);
  Check1(9).Move(120, 640);
  for (int i : {8, 9, 10}) Check1(i).Value = forms::vbChecked;
  Check1(11).Move(120, 1160);
  Label2.Caption = "批注显示方式";
  Label2.Move(2400, 615);
  Combo1.Style = 2;  // a list only, no typing
  Combo1.Move(2400, 1160, 1680);
  Check2.Caption = "启用看板，设置应用到所有表";
  Check2.Move(360, 5040);
  Command1.Caption = "关闭";
  Command1.Move(3700, 4980, 975, 375);

  // The font must be set before the sizing below, which depends on it.
  for (forms::Control* c : Controls()) {
    c->Font.Name = "宋体";
    c->Font.Size = 10.5;
    c->Font.Charset = 134;
  }
  // Sized to their captions at 10.5 pt.
  for (int i = 0; i < 12; ++i) SizeToCaption(Check1(i));
  SizeToCaption(Check2);
  for (forms::Label* label : {&Label1(0), &Label1(1), &Label2}) label->AutoSize = true;

  // Bound last, so the values set above do not run the click handlers.
  forms::On(Check1, &forms::Control::Click, this, &Frm_sheetset::Check1_Click);
  forms::On(Combo1, &forms::Control::Click, this, &Frm_sheetset::Combo1_Click);
  forms::On(Check2, &forms::Control::Click, this, &Frm_sheetset::Check2_Click);
  forms::On(Command1, &forms::Control::Click, this, &Frm_sheetset::Command1_Click);
}

void Frm_sheetset::Form_Load() {
  xl::Application* app = State().HostApplication;
  // The boxes from the host's present state; a box that changes counts as a click on it. The box
  // "隐藏对象" always opens clear. A failing read leaves the remaining boxes as designed.
  try {
    if (app != nullptr) {
      // The loop stops before box 11, the one box whose switch is set but not read here.
      const auto& switches = HostViewSwitches();
      for (int i = 0; i < 11; ++i)
        Check1(i).Value = switches[static_cast<std::size_t>(i)].get(*app) ? forms::vbChecked : forms::vbUnchecked;
    }
  } catch (...) {
  }
  Combo1.Clear();
  Combo1.AddItem("显示批注符号");
  Combo1.AddItem("显示批注内容");
  Combo1.AddItem("隐藏批注");
  try {
    if (app != nullptr) {
      int indicator = HostCommentIndicator(*app);
      // A host value that is not in the table selects no entry.
      for (int entry = 0; entry < 3; ++entry)
        if (kCommentIndicators[entry] == indicator) Combo1.ListIndex = entry;
    }
  } catch (...) {
  }
  try {
    double all = vb::Val(vb::CStr(AccessIniFile("readpart", SettingsFile(), kSheetSetSection, "allsheetset", "0")));
    Check2.Value = all == 1 ? forms::vbChecked : forms::vbUnchecked;
  } catch (...) {
  }
}

// Falls back in steps: the chosen entry, then the host's mode, then the digit for -1 when there is
// no host or the read fails. The first step is of no use while Form_Load still sets the boxes,
// because Combo1 is filled after them.
std::string Frm_sheetset::CommentDigit() {
  int entry = Combo1.ListIndex();
  if (entry >= 0 && entry < 3) return std::to_string(entry);
  try {
    xl::Application* app = State().HostApplication;
    if (app != nullptr) return CommentDigitForIndicator(HostCommentIndicator(*app));
  } catch (...) {
  }
  return CommentDigitForIndicator(-1);
}

void Frm_sheetset::Check1_Click(int index) {
  bool checked = Check1(index).Value() == forms::vbChecked;
  try {
    xl::Application* app = State().HostApplication;
    if (app != nullptr) HostViewSwitches()[static_cast<std::size_t>(index)].set(*app, checked);
  } catch (...) {
  }
  // The whole group is stored, not just the clicked box, and this happens even if the host refused
  // the change. The constructor's own values with entry 0 chosen would give "1111000111100":
  // twelve box digits, then the comment digit.
  std::string flags;
  for (int i = 0; i < 12; ++i) flags += Check1(i).Value() == forms::vbChecked ? "1" : "0";
  flags += CommentDigit();
  AccessIniFile("write", SettingsFile(), kSheetSetSection, "checkvalue", flags);
}

void Frm_sheetset::Combo1_Click() {
  int entry = Combo1.ListIndex();
  // With no entry chosen the index is -1, which must not reach the table of three.
  if (entry < 0 || entry > 2) return;
  try {
    xl::Application* app = State().HostApplication;
    if (app != nullptr) SetHostCommentIndicator(*app, kCommentIndicators[entry]);
  } catch (...) {
  }
}

void Frm_sheetset::Check2_Click() {
  AccessIniFile("write", SettingsFile(), kSheetSetSection, "allsheetset",
                Check2.Value() == forms::vbChecked ? "1" : "0");
}

void Frm_sheetset::Command1_Click() { Unload(); }

}  // namespace qor
