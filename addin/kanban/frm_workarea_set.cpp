/*
 * Edits the board's stored settings in a modal dialog. Form_Load fills the lists first and then
 * lays the stored values over them; SettingsToSave turns the controls back into key and value
 * pairs in the same formats, so reading and writing must change together. Saving can also append
 * the current values as a row to the page sheet of the active workbook. When the board is running,
 * leaving the dialog arms the board's start timer, and restartOnClose_ keeps a close from the
 * title bar from being treated like one the buttons have already handled.
 */
#include "addin/kanban/frm_workarea_set.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/kanban/frm_workarea.h"
#include "addin/kanban/kanban_settings.h"
#include "addin/kanban/page_rows.h"
#include "addin/kanban/settings_fields.h"
#include "common/file_helpers.h"
#include "common/resume_next.h"
#include "common/settings_file.h"
#include "common/settings_save.h"
#include "common/timed_msgbox.h"
#include "common/window_helpers.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/sheet.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

constexpr const char* kPageSheet = "看板";

// Choices are stored with their position in these lists, and ApplyChoice restores by position: a
// stored 3 selects the fourth entry, "时间:hh:mm:ss". Inserting or reordering entries would change
// what existing settings select, so new ones belong at the end.
const char* const kDateTimeFormats[] = {"日期:yyyy年mm月dd日", "日期:yyyy年m月d日", "今天是:yyyy-mm-dd",
                                        "时间:hh:mm:ss",      "时间:hh:mm",       "时间:h:mm",
                                        "yyyy-mm-dd hh:mm",   "mm-dd hh:mm"};
const char* const kWeekdayFormats[] = {"星期一,星期二,星期三，星期四,星期五,星期六,星期日",
                                       "Sunday,Monday,Tuesday,Wednesday,Thursday,Friday,Saturday",
                                       "Sun,Mon,Tue,Wed,Thu,Fri,Sat"};
const char* const kPageFormats[] = {"X/Y", "页码：X/Y", "第X页，共Y页"};
// The position alone goes into the page row as a number, for example 2 for "不滚动".
const char* const kMarqueeModes[] = {"从左往右", "从右往左", "不滚动"};

std::string ReadWorkarea(const std::string& key, std::string_view fallback = "") {
  return ReadKanbanKey(kKanbanSection, key, fallback);
}

// Any state other than checked counts as "0".
std::string Digit(const forms::CheckBox& box) { return box.Value() == forms::vbChecked ? "1" : "0"; }

void Tick(forms::CheckBox& box, bool on) { box.Value = on ? forms::vbChecked : forms::vbUnchecked; }

// Gives position and text joined by a backslash, for example "1\页码：X/Y". Text typed by hand
// matches no entry and carries position -1, which tells ApplyChoice to restore the text instead.
std::string Choice(const forms::ComboBox& combo) {
  return std::to_string(combo.ListIndex()) + "\\" + combo.Text();
}

// The colour as the settings store it: a 32-bit signed number (system colours are negative).
std::string ColourText(long colour) { return std::to_string(static_cast<std::int32_t>(colour)); }

}  // namespace

Frm_workarea_set::Frm_workarea_set() : Form("Frm_workarea_set") {
  Caption = "设置";
  BorderStyle = 3;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  StartUpPosition = forms::vbStartUpScreen;
  Width = 7635;
  Height = kSettingsDialogHeight;

  const char* groups[] = {"LOGO", "其它", "状态栏", "标题", "跑马灯"};
  // Left, top, width and height in dialog coordinates, as are all the places given below. The
  // label at 240,300 thus falls within the first frame, which spans 120 to 3735 across and 60 to
  // 1560 down.
  const long groupPlaces[][4] = {{120, 60, 3615, 1500}, {120, 1620, 3615, 1000}, {3840, 60, 3615, 2560},
                                 {120, 2700, 3615, 3480}, {3840, 2700, 3615, 3480}};
  for (int i = 0; i < 5; ++i) {
    Frame1(i).Caption = groups[i];
    Frame1(i).Move(groupPlaces[i][0], groupPlaces[i][1], groupPlaces[i][2], groupPlaces[i][3]);
  }
  // Each label with its place: the fields' labels in their groups, "路径" before the page list's
  // workbook (the LOGO width's "宽" is the caption of its check box).
  struct Placed {
    const char* caption;
    long left, top;
  };
  // The position in this list is the label's index, and ShowPageList relies on it: Label1(1) must
  // stay "路径". The loop below expects exactly 23 entries.
  const Placed labels[] = {{"LOGO", 240, 300},      {"路径", 240, 6820},    {"高", 1800, 720},
                           {"滚动", 240, 1920},     {"行 标题", 1320, 1920}, {"行", 2520, 1920},
                           {"间隔", 240, 2280},     {"秒", 1320, 2280},     {"底部高", 3960, 300},
                           {"顶部高", 5640, 300},   {"背景色/图", 3960, 720}, {"上", 3240, 2880},
                           {"标题1", 240, 3240},    {"标题2", 240, 3720},   {"标题3", 240, 4200},
                           {"日期时间1", 240, 4680}, {"日期时间2", 240, 5160}, {"星期", 240, 5640},
                           {"滚动", 3960, 3240},    {"宽", 3960, 3720},     {"速度", 5640, 3720},
                           {"内容", 3960, 4200},    {"页码", 3960, 5160}};
  for (int i = 0; i <= 22; ++i) {
    Label1(i).Caption = labels[i].caption;
    Label1(i).Move(labels[i].left, labels[i].top);
  }

  Text4(7).Locked = true;
  Text4(7).Move(840, 300, 2760, 300);
  // The width's box starts a little further right than designed, so that the check box's caption "宽"
  // is not under it; so does the title rows' box, after "行 标题".
  Text4(0).Move(720, 720, 600, 300);
  Text4(1).Move(2160, 720, 720, 300);
  // Each bar shares its index with the size box it touches: box 0 ends at 720 + 600 = 1320 and box
  // 1 at 2160 + 720 = 2880, which are the bars' left edges.
  for (int i = 0; i < 2; ++i) {
    VScrol4(i).Min = 10;
    VScrol4(i).Max = 999;
    VScrol4(i).SmallChange = 5;
    VScrol4(i).Move(i == 0 ? 1320 : 2880, 720, 255, 300);
  }
  Check1(2).Caption = "宽";
  Check1(2).Move(240, 720, 360);
  SizeToCaption(Check1(2));
  Text4(2).Move(720, 1920, 600, 300);
  Text4(11).Move(1965, 1920, 555, 300);
  Text4(3).Move(720, 2280, 600, 300);
  Text4(4).Move(4680, 300, 840, 300);
  Text4(12).Move(6360, 300, 840, 300);
  Text4(9).Locked = true;
  Text4(9).Move(4920, 720, 1920, 300);
  Command5(9).Caption = "..";
  Command5(9).Move(6900, 720, 375, 300);
  Check1(1).Caption = "状态栏和图片扩展屏显示";
  Check1(1).Move(3960, 1200, 3360);
  Check1(0).Caption = "显示底部状态栏";
  Check1(0).Move(3960, 1680, 3360);
  Check1(4).Caption = "显示顶部状态栏";
  Check1(4).Move(3960, 2160, 3360);

  // The three titles do not have consecutive indexes. The index is also the number in the key
  // Clo_display13, 14 or 8, so renumbering a box would move its stored value.
  const int titleFields[] = {13, 14, 8};
  for (int i = 0; i < 3; ++i) Text4(titleFields[i]).Move(1200, 3240 + 480 * i, 1920, 300);
  for (int i = 0; i < 3; ++i) Combo1(i).Move(1200, 4680 + 480 * i, 1920);
  // One box for each of the six rows, 480 apart from 3240 to 5640: the first three belong to the
  // titles, the others to the two date-time rows and the weekday.
  for (int i = 0; i < 6; ++i) {
    Check4(i).Caption = "";
    Check4(i).Move(3240, 3240 + 480 * i, 255);
  }
  // Disabling keeps the user from clearing these two, but ShowBarFlags still sets them from the
  // stored flags.
  Check4(0).Value = forms::vbChecked;
  Check4(0).Enabled = false;
  Check4(1).Value = forms::vbChecked;
  Check4(1).Enabled = false;

  // A list without typing: ApplyChoice checks this style and puts no free text into it.
  Combo1(4).Style = forms::vbComboDropdownList;
  Combo1(4).Move(4680, 3240, 1680);
  Text4(5).Move(4680, 3720, 840, 300);
  Text4(6).Move(6360, 3720, 840, 300);
  Text4(10).MultiLine = true;
  Text4(10).Move(4680, 4200, 2640, 840);
  Combo1(3).Move(4680, 5160, 2640);

  Check1(3).Caption = "启用看板";
  Check1(3).ForeColor = 0x0000FF;  // red
  Check1(3).Move(240, 6300, 1215);
  Check2.Caption = "循环播放";
  Check2.Move(1680, 6300, 1215);
  Command1.Caption = "保存";
  Command1.Move(4680, 6300, 1095, 375);
  Command3.Caption = "关闭";
  Command3.Move(6000, 6300, 1095, 375);

  Text3.MultiLine = true;
  Text3.Locked = true;
  Text3.Move(840, 6820, 6480, 480);
  List1.Move(840, 7380, 6480, 1200);

  for (forms::Control* c : Controls()) {
    c->Font.Name = "宋体";
    c->Font.Size = 9;
    c->Font.Charset = 134;
  }
  // The labels take their captions' size; every control lies in the group frame around it.
  for (int i = 0; i <= 22; ++i) Label1(i).AutoSize = true;
  // Must follow the placing of the controls, since their places are given relative to the dialog
  // until here. A control added later needs its Move before this call.
  PutIntoFrames(*this, {&Frame1(0), &Frame1(1), &Frame1(2), &Frame1(3), &Frame1(4)});

  forms::On(Check2, &forms::Control::Click, this, &Frm_workarea_set::Check2_Click);
  forms::On(Command1, &forms::Control::Click, this, &Frm_workarea_set::Command1_Click);
  forms::On(Command3, &forms::Control::Click, this, &Frm_workarea_set::Command3_Click);
  forms::On(Text3, &forms::Control::Click, this, &Frm_workarea_set::Text3_Click);
  forms::On(List1, &forms::Control::DblClick, this, &Frm_workarea_set::List1_DblClick);
  forms::On(VScrol4, &forms::Control::Change, this, &Frm_workarea_set::VScrol4_Change);
  forms::On(Text4, &forms::Control::KeyPress, this, &Frm_workarea_set::Text4_KeyPress);
  forms::On(Text4, &forms::Control::Change, this, &Frm_workarea_set::Text4_Change);
  forms::On(Text4, &forms::Control::LostFocus, this, &Frm_workarea_set::Text4_LostFocus);
  forms::On(Text4, &forms::Control::Click, this, &Frm_workarea_set::Text4_Click);
  forms::On(Command5, &forms::Control::Click, this, &Frm_workarea_set::Command5_Click);
}

// The dialog lives on this function's stack, so it has to be shown modally: Show then returns only
// once the dialog is closed.
void ShowKanbanSettings() {
  Frm_workarea_set dialog;
  dialog.Show(forms::vbModal);
}

// Restores a value written by Choice. "2\第X页，共Y页" selects entry 2, while "-1\" followed by typed
// text puts that text into the box. A value of two characters or fewer, one without a backslash,
// one whose head is not a number or a position past the end of the list leaves the box as it is.
// The list must be filled before the call, or every position counts as past the end.
void Frm_workarea_set::ApplyChoice(int combo, const std::string& value) {
  if (vb::Len(value) <= 2) return;
  std::size_t slash = value.find('\\');
  if (slash == std::string::npos) return;
  vb::Variant head{value.substr(0, slash)};
  if (!vb::IsNumeric(head)) return;
  forms::ComboBox& box = Combo1(combo);
  ResumeNext([&] {
    int index = vb::CInt(head);
    if (index != -1) {
      if (index >= 0 && index < box.ListCount()) box.ListIndex = index;
    } else if (box.Style() != forms::vbComboDropdownList) {
      box.Text = ChoiceText(value);
    }
  });
}

// Splits "colour\picture" at the first backslash; the picture part ends at a second one, if there
// is any. A picture part longer than three characters wins and the colour is set aside:
// "255\bg.jpg" shows the name on the window background, while "255\" shows a red box without text.
// A colour that is not a number, or that fails to convert, gives 0, black.
void Frm_workarea_set::ApplyBackground(const std::string& value) {
  std::size_t slash = value.find('\\');
  std::string colour = value.substr(0, slash);
  std::string picture = slash == std::string::npos ? "" : value.substr(slash + 1);
  picture = picture.substr(0, picture.find('\\'));
  Text4(9).Text = "";
  if (vb::Len(picture) > 3) {
    Text4(9).BackColor = forms::vbWindowBackground;
    Text4(9).Text = picture;
  } else {
    vb::Variant number{vb::Trim(colour)};
    long back = 0;
    if (vb::IsNumeric(number)) ResumeNext([&] { back = static_cast<long>(vb::CDbl(number)); });
    Text4(9).BackColor = back;
  }
}

// Reads the eight digits in the order BarFlags writes them: six for Check4, then the bottom bar,
// then the top bar. "11000010" ticks the first two rows and the bottom bar. Each digit is handled
// by itself, so one that fails leaves the other boxes to be set.
void Frm_workarea_set::ShowBarFlags(const std::string& flags) {
  for (int i = 0; i < 6; ++i) ResumeNext([&] { Tick(Check4(i), FlagOn(flags, i + 1)); });
  ResumeNext([&] { Tick(Check1(0), FlagOn(flags, 7)); });
  ResumeNext([&] { Tick(Check1(4), FlagOn(flags, 8)); });
}

// Digits 1 to 3 belong to the boxes of the same index; Check1(0) and Check1(4) are part of the bar
// flags instead. The string is also put into BoardState, from where Form_Load takes digit 4 for
// the loop-play box.
void Frm_workarea_set::LoadDisplayFlags() {
  std::string flags = FlagsOrDefault(vb::Trim(ReadWorkarea("checkvalue_dowm", kDefaultDisplayFlags)),
                                     kDefaultDisplayFlags);
  BoardState().KanbanDisplayFlags = flags;
  for (int i = 1; i <= 3; ++i) ResumeNext([&] { Tick(Check1(i), FlagOn(flags, i)); });
}

// Each step runs in its own ResumeNext, so a setting that cannot be read leaves its control alone
// and loading goes on. The order of the steps matters: lists before choices, and text boxes before
// the background.
void Frm_workarea_set::Form_Load() {
  const bool kanbanOn = State().KanbanOn;
  restartOnClose_ = true;
  if (kanbanOn) ResumeNext([&] { SetTopmost(true); });
  ResumeNext([&] {
    for (int i = 0; i < 2; ++i)
      for (const char* f : kDateTimeFormats) Combo1(i).AddItem(f);
    for (const char* f : kWeekdayFormats) Combo1(2).AddItem(f);
    for (const char* f : kPageFormats) Combo1(3).AddItem(f);
  });
  // The box index is the number in the key, from Clo_display0 to Clo_display14.
  for (int i = 0; i <= 14; ++i)
    ResumeNext([&] { Text4(i).Text = vb::Trim(ReadWorkarea("Clo_display" + std::to_string(i))); });
  ResumeNext([&] {
    Combo1(4).Clear();
    for (const char* m : kMarqueeModes) Combo1(4).AddItem(m);
  });
  // Comes after all five lists are filled, because ApplyChoice checks a position against the
  // list's length.
  for (int i = 0; i <= 4; ++i) ResumeNext([&] { ApplyChoice(i, ReadWorkarea("comcheck" + std::to_string(i))); });
  ResumeNext([&] { LoadDisplayFlags(); });
  ResumeNext([&] {
    std::string flags = FlagsOrDefault(vb::Trim(ReadWorkarea("checkvalue_top", kDefaultBarFlags)), kDefaultBarFlags);
    BoardState().KanbanBarFlags = flags;
    ShowBarFlags(flags);
  });
  // Runs after the loop over the text boxes, because it replaces what Clo_display9 put into
  // Text4(9).
  ResumeNext([&] { ApplyBackground(vb::Trim(ReadWorkarea("Background", "\\"))); });
  // Hides the page list before Check2 is ticked below; a tick that counts as a click then opens it
  // again through Check2_Click. In the opposite order the box could be ticked with its list
  // hidden.
  ShowPageList(false);
  if (kanbanOn) {
    Check2.Visible = false;
  } else {
    ResumeNext([&] { Tick(Check2, FlagOn(BoardState().KanbanDisplayFlags, 4)); });
  }
  ResumeNext([&] {
    xl::Application* app = State().HostApplication;
    // This return leaves only the lambda; the sheet list below is still built.
    if (app == nullptr || app->ActiveWorkbook() == nullptr) return;
    Text3.Text = app->ActiveWorkbook()->FullName();
  });
  ResumeNext([&] { ListSheetsOfActiveWorkbook(); });
}

// Chart sheets are left out of the list. Each sheet has its own ResumeNext, so one that cannot be
// read is skipped without ending the list.
void Frm_workarea_set::ListSheetsOfActiveWorkbook() {
  List1.Clear();
  xl::Application* app = State().HostApplication;
  if (app == nullptr || app->ActiveWorkbook() == nullptr) return;
  for (const auto& sheet : app->ActiveWorkbook()->Sheets())
    ResumeNext([&] {
      if (sheet->Type() != xl::xlChart) List1.AddItem(sheet->Name());
    });
}

void Frm_workarea_set::Check2_Click() { ShowPageList(Check2.Value() == forms::vbChecked); }

void Frm_workarea_set::ShowPageList(bool shown) {
  Height = shown ? kSettingsDialogHeightWithPages : kSettingsDialogHeight;
  // The short window ends below the button row: the page list is hidden there, not left lying past
  // the window's edge where the keyboard could still reach it.
  for (forms::Control* c : std::initializer_list<forms::Control*>{&Label1(1), &Text3, &List1}) c->Visible = shown;
}

// Only arms the timer: the board starts on a later tick and not inside this call, which lets the
// dialog finish unloading first.
void Frm_workarea_set::RestartBoardIfOn() {
  if (State().KanbanOn) Frm_workarea::Instance().Timer3.Enabled = true;
}

// Collects the pairs without writing anything, so Command1_Click can hand them over in a single
// save.
std::vector<std::pair<std::string, std::string>> Frm_workarea_set::SettingsToSave() {
  // While the board runs the loop-play box is hidden and not loaded: the stored digit is kept.
  std::string loopDigit = Digit(Check2);
  if (State().KanbanOn) {
    std::string stored = FlagsOrDefault(vb::Trim(ReadWorkarea("checkvalue_dowm", kDefaultDisplayFlags)),
                                        kDefaultDisplayFlags);
    // Position 3 is the fourth digit, the one Form_Load reads as flag 4. With "1011" stored and
    // all three boxes ticked, the result is "1111".
    loopDigit = stored.substr(3, 1);
  }
  std::vector<std::pair<std::string, std::string>> keys;
  keys.emplace_back("checkvalue_dowm", Digit(Check1(1)) + Digit(Check1(2)) + Digit(Check1(3)) + loopDigit);
  keys.emplace_back("checkvalue_top", BarFlags());
  // The numeric boxes 0 to 6, 11 and 12 go through LeadingNumberText; the others hold free text
  // and are only trimmed. A new box has to be put into the right group.
  for (int i : {0, 1, 2, 3, 4, 5, 6}) keys.emplace_back("Clo_display" + std::to_string(i), LeadingNumberText(Text4(i).Text()));
  for (int i : {7, 8, 9, 10}) keys.emplace_back("Clo_display" + std::to_string(i), vb::Trim(Text4(i).Text()));
  for (int i : {11, 12}) keys.emplace_back("Clo_display" + std::to_string(i), LeadingNumberText(Text4(i).Text()));
  for (int i : {13, 14}) keys.emplace_back("Clo_display" + std::to_string(i), vb::Trim(Text4(i).Text()));
  // The form ApplyBackground takes apart again. The window-background system colour, 0x80000005,
  // is written as -2147483643.
  keys.emplace_back("Background", ColourText(Text4(9).BackColor()) + "\\" + Text4(9).Text());
  for (int i = 0; i <= 4; ++i) keys.emplace_back("comcheck" + std::to_string(i), Choice(Combo1(i)));
  return keys;
}

// Used for both the key checkvalue_top and the page row, so the two hold the same eight digits.
// ShowBarFlags depends on this order.
std::string Frm_workarea_set::BarFlags() {
  std::string flags;
  for (int i = 0; i < 6; ++i) flags += Digit(Check4(i));
  return flags + Digit(Check1(0)) + Digit(Check1(4));
}

// Saves, then appends the page row if one is due, and closes only when the board is running. With
// the board off the dialog stays open after a save, so further pages can be added one after
// another.
void Frm_workarea_set::Command1_Click() {
  const bool kanbanOn = State().KanbanOn;
  const std::vector<std::pair<std::string, std::string>> keys = SettingsToSave();
  // A settings file that does not take the keys (a folder in its place, marked read-only or
  // immutable, a failed write, a full disk) keeps the dialog with what was typed.
  if (!SaveSettingsKeys(SettingsFile(), kKanbanSection, keys)) return;

  // A row needs a sheet selected in the list and a stopped board; otherwise only the settings are
  // saved.
  if (List1.ListIndex() >= 0 && !List1.Text().empty() && !kanbanOn) WritePageRow();

  if (kanbanOn) {
    RestartBoardIfOn();
    // Cleared before Unload, so that Form_QueryUnload has no second restart to make.
    restartOnClose_ = false;
    Unload();
  }
}

void Frm_workarea_set::WritePageRow() {
  const std::string path = Text3.Text();
  // The full name of a workbook never saved is its bare name without a folder, so a missing
  // separator means there is no path to store in the row.
  if (path.find(std::filesystem::path::preferred_separator) == std::string::npos) {
    forms::MsgBox("文件未保存，不能设置参数", forms::vbOKOnly, "退出提示");
    return;
  }
  xl::Application* app = State().HostApplication;
  xl::Workbook* book = app != nullptr ? app->ActiveWorkbook() : nullptr;
  xl::Sheet* found = book != nullptr ? book->FindSheet(kPageSheet) : nullptr;
  // The cast gives null both for a missing sheet and for one that is not a worksheet, and both end
  // in the same message. Comparing the name again accepts only the exact one.
  auto* sheet = dynamic_cast<xl::Worksheet*>(found);
  if (sheet == nullptr || sheet->Name() != kPageSheet) {
    TimedMsgBox(std::string("没有打开【") + kPageSheet + "】工作表，不能保存", "提示", 0, 2500);
    return;
  }
  const std::string barFlags = BarFlags();
  // A sheet that refuses the row (protected with a password, no room below its last row) is named
  // with its reason; the dialog keeps what was typed.
  try {
    // The 22 values are in the order of the row's cells, so inserting one shifts all that follow.
    // The first is left empty, and the largest stored page number is passed separately. Lists 0 to
    // 3 go in as position and text, the scrolling mode as a bare number. The last three name the
    // workbook file, the selected sheet and the full path.
    AppendPageRow(*sheet, {
        vb::Variant(),
        vb::Variant(Text4(2).Text()),
        vb::Variant(Text4(11).Text()),
        vb::Variant(Text4(3).Text()),
        vb::Variant(Text4(13).Text()),
        vb::Variant(Text4(14).Text()),
        vb::Variant(Text4(8).Text()),
        vb::Variant(Choice(Combo1(0))),
        vb::Variant(Choice(Combo1(1))),
        vb::Variant(Choice(Combo1(2))),
        vb::Variant(Choice(Combo1(3))),
        vb::Variant(barFlags),
        vb::Variant(static_cast<double>(Combo1(4).ListIndex())),
        vb::Variant(Text4(5).Text()),
        vb::Variant(Text4(6).Text()),
        vb::Variant(Text4(10).Text()),
        vb::Variant(Text4(4).Text()),
        vb::Variant(Text4(12).Text()),
        vb::Variant(ColourText(Text4(9).BackColor()) + "\\" + Text4(9).Text()),
        vb::Variant(GetFileNameOfPath(path)),
        vb::Variant(List1.Text()),
        vb::Variant(path),
    }, LargestStoredPageNumber());
  } catch (const std::exception& e) {
    forms::MsgBox(std::string("参数没有写入【") + kPageSheet + "】工作表：" + e.what(), forms::vbOKOnly + forms::vbExclamation,
                  "Morvel工具箱");
  }
}

// Closes without saving. A running board is still restarted, with the settings as last stored.
void Frm_workarea_set::Command3_Click() {
  RestartBoardIfOn();
  restartOnClose_ = false;
  Unload();
}

// An unload from code comes from one of the two buttons, which have already called
// RestartBoardIfOn, so only the other ways of closing restart the board here. The close itself is
// not refused.
void Frm_workarea_set::Form_QueryUnload(int& /*cancel*/, int unloadMode) {
  // The title-bar close acts as "关闭".
  if (unloadMode != forms::vbFormCode && restartOnClose_) RestartBoardIfOn();
}

}  // namespace qor
