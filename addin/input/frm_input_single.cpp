/*
 * Runs the single-column search pop-up, from loading its lists to writing the chosen text into the
 * active cell. Form_Load puts the list mode into Label5, which decides which of two equally filled
 * lists is visible, then queries the database; a change of the search text repeats that query and
 * resizes the window. Enter, or an arrow key in single mode, leads from the search box into the
 * list. A single choice is written, then the form unloads and the selection may move on. A ticked
 * choice is written at once and the form stays open. The stored inputset string is read by
 * character position.
 */
#include "addin/input/frm_input_single.h"

#include "addin/frame/addin_state.h"
#include "addin/input/frm_input_set.h"
#include "addin/input/frm_input_single_set.h"
#include "addin/input/live_input_settings.h"
#include "addin/input/sql_like.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/resume_next.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/color.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/paste_values.h"
#include "platform/xl/model/range.h"

namespace qor {
namespace {

xl::Application* Host() { return State().HostApplication; }

bool IsDigit(const std::string& c) { return c.size() == 1 && c[0] >= '0' && c[0] <= '9'; }
// A character of the options as a digit; a character that is no digit counts as 0.
int DigitAt(const std::string& text, long pos) {
  // Past the end of the text Mid gives an empty string, which IsDigit rejects, so a short options
  // string reads as 0. In "00/" position 3 holds the slash and also counts as 0.
  const std::string c = vb::Mid(text, pos, 1);
  return IsDigit(c) ? c[0] - '0' : 0;
}

}  // namespace

void MoveAfterInput(bool moveOn, int direction, long rows) {
  xl::Application* host = Host();
  if (host == nullptr) return;
  ResumeNext([&] {
    xl::Range cell = host->ActiveCell();
    if (!moveOn) {
      cell.Select();
      return;
    }
    switch (direction) {
      case 0: cell.Offset(rows, 0).Select(); break;
      case 1: cell.Offset(0, 1).Select(); break;
      case 2: cell.Offset(-rows, 0).Select(); break;
      case 3: cell.Offset(0, -1).Select(); break;
      default: break;
    }
  });
}

Frm_input_single::Frm_input_single() : Form("Frm_input_single") {
  Caption = "单列录入";
  BorderStyle = 0;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  SetClientSize(3810, 5100);
  Text1.BackColor = 0xFFFFCC;
  Text1.BorderStyle = 0;
  Text1.Move(10, 10, 3390, 375);
  Shape1[3].BackStyle = 1;
  Shape1[3].FillColor = forms::vbButtonFace;
  Shape1[3].BorderColor = 0x808080;
  Shape1[3].Move(0, 0, 3060, 405);
  Image1.Stretch = true;
  Image1.Picture = ProgramFolder() + "picture/input_help.bmp";
  Image1.Move(3420, 10, 380, 380);
  List1.BackColor = 0xFFFFC0;
  List1.Move(10, 390, 3780, 4350);
  List2.Style = 1;
  List2.Move(10, 390, 3780, 4230);
  Picture1.BorderStyle = 0;
  Picture1.BackColor = forms::vbWindowBackground;
  Picture1.Move(0, 4750, 3795, 275);
  for (forms::Label* l : {&Label3, &Label4}) {
    l->Container = "Picture1";
    l->BackStyle = 0;
    l->AutoSize = true;
    l->ForeColor = forms::vbHighlight;
    l->Font.Name = "宋体";
    l->Font.Size = 10.5;
  }
  Label3.Caption = "前往设置";
  Label3.Move(0, 0);
  Label4.Caption = "退出";
  Label4.Move(3120, 0);
  Label5.Container = "Picture1";
  Label5.Visible = false;
  Label5.Move(1920, 120);
  Label1.Visible = false;
  Label1.Caption = "1";
  Label1.Move(4320, 3720);
  Label2.Visible = false;
  Label2.AutoSize = true;
  Label2.Caption = "测试";
  Label2.Move(4320, 2880);
  // Label1 starts as "1" and the first tick, 200 ms later, sets it to "0". Until then Text1_KeyUp
  // ignores arrow keys, so an arrow released just after the window opens does not pull the focus
  // into the list.
  Timer1.Interval = 200;
  Timer1.Enabled = true;
  forms::On(Text1, &forms::Control::Change, this, &Frm_input_single::Text1_Change);
  forms::On(Text1, &forms::Control::KeyPress, this, &Frm_input_single::Text1_KeyPress);
  forms::On(Text1, &forms::Control::KeyUp, this, &Frm_input_single::Text1_KeyUp);
  forms::On(List1, &forms::Control::KeyUp, this, &Frm_input_single::List1_KeyUp);
  forms::On(List1, &forms::Control::KeyPress, this, &Frm_input_single::List1_KeyPress);
  forms::On(List2, &forms::Control::KeyPress, this, &Frm_input_single::List2_KeyPress);
  forms::On(List1, &forms::Control::DblClick, this, &Frm_input_single::List1_DblClick);
  forms::On(List2, &forms::Control::Click, this, &Frm_input_single::List2_Click);
  forms::On(Image1, &forms::Control::Click, this, &Frm_input_single::Image1_Click);
  forms::On(Label3, &forms::Control::Click, this, &Frm_input_single::Label3_Click);
  forms::On(Label4, &forms::Control::Click, this, &Frm_input_single::Label4_Click);
  forms::On(Timer1, &forms::Timer::Tick, this, &Frm_input_single::Timer1_Timer);
}

// A digit from 1 to 9 means the list with ticks, 0 the plain one. The answer rests on Label5, so
// Form_Load has to fill it before it shows a list or has the lists sized.
bool Frm_input_single::MultiSelectFace() const { return DigitAt(Label5.Caption(), 1) != 0; }

void Frm_input_single::Form_Load() {
  const ListLook look = ReadListLook();
  const std::string options = ReadSetting("InputsingleSet", "inputset", "00/");
  ApplyListLook(look, List1, true);
  ApplyListLook(look, List2, true);
  ApplyListLook(look, Label2, true);
  ApplyListLook(look, Text1, false);
  // SizeLists takes the height of Label2 as one line, so the label is resized after it has
  // received the look of the lists and before list_add_data runs.
  Label2.ApplyAutoSize();
  const std::string mode = vb::Mid(options, 1, 1);
  Label5.Caption = IsDigit(mode) ? mode : "0";
  List1.Visible = !MultiSelectFace();
  List2.Visible = MultiSelectFace();
  BackColor = vb::RGB(20, 96, 114);
  list_add_data();
}

void Frm_input_single::list_add_data() {
  const std::string database = GetSystemDatabasePath();
  // Without a database path the method ends before the lists are cleared or sized.
  if (database.empty()) return;
  const std::string flags = ReadMainField("checkvalue", "000000");
  // Both lists receive the same items in the same order, so the mode only decides which is shown.
  // A refill also drops the ticks of List2; in replace mode the next click then builds the cell
  // from ticks made since the refill.
  const std::string name = State().SingleListFieldName, search = Text1.Text();
  List1.Clear();
  List2.Clear();
  try {
    db::Connection cn(ConnectionString(database));
    // A search of blanks counts as no search and lists everything. Other text goes into the
    // pattern untrimmed, so its leading and trailing blanks have to match too. The values are
    // bound as parameters, and a match in either column is enough.
    db::Recordset rs =
        vb::Trim(search).empty()
            ? cn.Open("SELECT 数据 FROM 单列录入基础数据 WHERE 字段名 = ? ORDER BY 序号 ASC", {vb::Variant(name)})
            : cn.Open("SELECT 数据 FROM 单列录入基础数据 WHERE 字段名 = ? AND (数据 LIKE ? ESCAPE '\\' OR 辅助 LIKE ? "
                      "ESCAPE '\\') ORDER BY 序号 ASC",
                      {vb::Variant(name), vb::Variant(ContainsPattern(search)), vb::Variant(ContainsPattern(search))});
    for (long index = 0; !rs.Eof(); rs.MoveNext(), ++index) {
      // The cap applies only while flag 6 of checkvalue is on; otherwise every matching row is
      // loaded.
      if (index > 50 && FlagOn(flags, 6)) break;
      const std::string item = rs.Value(0).IsNull() ? std::string() : vb::CStr(rs.Value(0));
      List1.AddItem(item);
      List2.AddItem(item);
    }
  } catch (...) {
    // The lists stay as they are now (empty); the pop-up stays usable.
  }
  SizeLists();
}

void Frm_input_single::SizeLists() {
  const long h = Label2.Height(), count = List1.ListCount();
  // The list grows by one line per item, plus one spare line, and stops at ten lines. With a line
  // height of 200, three items give 4 * 200 + 10 = 810, while nine items and fifty items both give
  // 2010. An empty list keeps one line, 210.
  const long height = count > 9 ? 10 * h + 10 : (count + 1) * h + 10;
  List1.Height = height;
  List2.Height = height;
  const forms::ListBox& shown = MultiSelectFace() ? List2 : List1;
  // The bottom bar follows the visible list: a list 810 high at top 390 puts it at 1210, and a bar
  // 275 high then makes the window 1485 high.
  Picture1.Top = height + shown.Top() + 10;
  Height = Picture1.Top() + Picture1.Height();
}

void Frm_input_single::Form_Activate() {
  Width = List1.Width() + List1.Left() + 20;
  Picture1.Width = Width();
  SizeLists();
  // The caret goes behind the existing text, so typing continues the search instead of going in
  // front of it.
  Text1.SelStart = vb::Len(Text1.Text());
  ResumeNext([&] { Text1.SetFocus(); });
}

void Frm_input_single::Text1_Change() { list_add_data(); }

void Frm_input_single::Text1_KeyPress(int& keyAscii) {
  // Enter only moves into the list and picks its first item; in single mode a second Enter,
  // handled by List1_KeyPress, writes it. With no match the focus stays in the search box. Setting
  // keyAscii to 0 consumes the key.
  if (keyAscii == forms::vbKeyReturn) {
    keyAscii = 0;
    forms::ListBox& shown = MultiSelectFace() ? List2 : List1;
    if (shown.ListCount() == 0) return;
    if (&shown == &List2) List2.SetSelected(0, true);
    else List1.ListIndex = 0;
    shown.SetFocus();
  } else if (keyAscii == forms::vbKeyEscape) {
    keyAscii = 0;
    Unload();
  }
}

void Frm_input_single::Text1_KeyUp(int& keyCode, int) {
  // Arrow keys lead only into the plain list; with ticks, Enter is the way in. Up and Down both
  // land on the first item.
  if (Label1.Caption() == "1" || !List1.Visible()) return;
  if ((keyCode == forms::vbKeyUp || keyCode == forms::vbKeyDown) && List1.ListCount() > 0) {
    List1.ListIndex = 0;
    List1.SetFocus();
  }
}

void Frm_input_single::List1_KeyUp(int& keyCode, int) {
  if (keyCode == forms::vbKeyUp && List1.ListIndex() == 0 && List1.ListCount() > 0) {
    Text1.SelStart = vb::Len(Text1.Text());
    Text1.SetFocus();
  }
}

void Frm_input_single::List1_KeyPress(int& keyAscii) {
  if (keyAscii == forms::vbKeyReturn) {
    keyAscii = 0;
    List1_DblClick();
  } else if (keyAscii == forms::vbKeyEscape) {
    keyAscii = 0;
    Unload();
  }
}

void Frm_input_single::List2_KeyPress(int& keyAscii) {
  if (keyAscii != forms::vbKeyEscape) return;
  keyAscii = 0;
  Unload();
}

void Frm_input_single::List1_DblClick() {
  if (List1.ListCount() == 0) return;
  const std::string flags = ReadMainField("checkvalue", "00000000");
  const int direction = MoveDirection();
  // The item and the direction are fetched while the form is still loaded, because Unload follows
  // before the move.
  const std::string item = List1.List(List1.ListIndex());
  // The listed text as it is: 0012, 3-5 and =1+1 stay the texts they are, 10 and 2.5 are numbers.
  ResumeNext([&] { xl::PutEntered(Host()->ActiveCell(), vb::Variant(item)); });
  // The write comes before the move, since both work on the active cell: moving first would put
  // the item into the wrong cell. Flag 7 of checkvalue decides whether the selection moves, here
  // by one row or column.
  Unload();
  MoveAfterInput(FlagNotZero(flags, 7), direction, 1);
}

void Frm_input_single::List2_Click() {
  // writing_ keeps the handler from running inside itself when SetSelected below changes a tick
  // and that raises Click again.
  if (writing_ || List2.ListCount() == 0) return;
  const std::string options = ReadSetting("InputsingleSet", "inputset", "00/");
  // The separator starts at position 5, behind three digits and the slash. "110/," gives a comma,
  // and its second digit 1 adds a line break after it; "100/," joins with the comma alone.
  const std::string separator = vb::Len(options) > 4 ? vb::Mid(options, 5) : std::string();
  const std::string joint = DigitAt(options, 2) != 0 ? separator + "\r\n" : separator;
  writing_ = true;
  ResumeNext([&] {
    xl::Range cell = Host()->ActiveCell();
    const int cellMode = DigitAt(options, 3);
    // Digit 0 rebuilds the whole cell from the ticks in list order, whatever it held: A and C
    // ticked with a comma give "A,C", and removing the last tick writes an empty text.
    if (cellMode == 0) {
      std::string value;
      for (int i = 0; i < List2.ListCount(); ++i)
        if (List2.Selected(i)) value = value.empty() ? List2.List(i) : value + joint + List2.List(i);
      xl::PutEntered(cell, vb::Variant(value));
    } else if (cellMode == 1) {
      const int clicked = List2.ListIndex();
      // Digit 1 appends to what the cell already holds: "A" and a click on C give "A,C". Items are
      // not compared, so the same one can be added twice.
      std::string value = vb::CStr(cell.Value());
      if (clicked >= 0 && List2.Selected(clicked))
        value = value.empty() ? List2.List(clicked) : value + joint + List2.List(clicked);
      xl::PutEntered(cell, vb::Variant(value));
      // The tick is taken off again so that the next click on this item ticks it and appends it
      // once more.
      if (clicked >= 0) List2.SetSelected(clicked, false);
    }
  });
  writing_ = false;
}

void Frm_input_single::Image1_Click() {
  // The pop-up is unloaded first, so neither the message nor the settings open over it.
  Unload();
  forms::MsgBox("1.实时设置：进行录入项等设置；\r\r2.默认前50条，可加载全部记录；\r\r3.单项在候选项目上选中或鼠标双击，可完成录入；"
                "\r\r4.按ESC键，关闭单列录入窗口。",
                forms::vbOKOnly, "提示");
  ShowInputSettings();
}

void Frm_input_single::Label3_Click() {
  Unload();
  ShowSingleInputSetup();
}

void Frm_input_single::Label4_Click() { Unload(); }

void Frm_input_single::Timer1_Timer() {
  // The timer stops itself, as the key guard has to be lifted only once.
  Timer1.Enabled = false;
  Label1.Caption = "0";
}

}  // namespace qor
