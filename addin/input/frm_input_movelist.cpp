/*
 * Runs the dialog that describes a dynamic drop-down list and adds the description as a row of
 * text to a worksheet of the active workbook. Eight tick boxes form the option string, and their
 * Click handlers keep modes and source kinds exclusive and show the panel that fits. The range
 * pickers hide the form, ask the host for a range and leave it to the click handler to show the
 * form again; the level boxes feed the fill-area box. 确定 keeps the options, makes its checks and
 * then appends the definition, while a double-click in List2 loads a stored one back into the
 * boxes.
 */
#include "addin/input/frm_input_movelist.h"

#include <algorithm>

#include "addin/frame/addin_state.h"
#include "addin/frame/pending_calls.h"
#include "addin/input/dialog_place.h"
#include "addin/input/dynamic_list_settings.h"
#include "addin/input/live_input_settings.h"
#include "common/data_files_reach.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/network_rights.h"
#include "common/resume_next.h"
#include "common/timed_msgbox.h"
#include "common/window_helpers.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/forms/constants.h"
#include "platform/system/machine.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/address.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/sheet.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

constexpr const char* kSection = "movelist";
// Names both the database table that fills List2 and the worksheet AppendDefinition writes to.
constexpr const char* kTable = "动态下拉列表";
constexpr const char* kTitle = "Morvel工具箱";
// Red is the lowest byte, as colours are in blue-green-red order.
constexpr long kRed = 0x000000FF;
constexpr long kMessageMs = 2000;
constexpr int kNoIcon = 0;
constexpr const char* kHorizontalTwoColumns = "模式A水平放置，列数必须为2列";
constexpr const char* kVerticalTwoRows = "模式A垂直放置，行数必须为2行";
constexpr const char* kOtherWorkbook = "不支持放置到其它文档";

xl::Application* Host() { return State().HostApplication; }

void Message(const char* text, int icon) { TimedMsgBox(text, kTitle, icon, kMessageMs); }

// A box in the greyed third state counts as not ticked.
bool Ticked(const forms::CheckBox& box) { return box.Value() == forms::vbChecked; }
int TickState(bool ticked) { return ticked ? forms::vbChecked : forms::vbUnchecked; }

// A picked range as the definitions keep it: its sheet's reference prefix (the name quoted as the
// host quotes it when it holds a comma, "!" or a blank) and its absolute address.
std::string RangeText(const xl::Range& range) { return xl::SheetReference(range.Parent().Name(), range.Address()); }

// The name of the sheet a range text names, as the host reads the reference.
std::string SheetPart(const std::string& rangeText) { return xl::ReferenceSheet(rangeText); }

// Whether the range lies in another workbook than the active one.
bool InOtherWorkbook(const xl::Range& range) {
  // Workbooks are compared by name. If either one is unknown the range counts as foreign, so the
  // pickers refuse it instead of storing it.
  const xl::Workbook* book = range.Parent().Parent();
  const xl::Workbook* active = Host()->ActiveWorkbook();
  return book == nullptr || active == nullptr || book->Name() != active->Name();
}

std::string FieldText(const vb::Variant& v) { return v.IsNull() || v.IsEmpty() ? std::string() : vb::CStr(v); }

// The illustrations of the right-hand panel, drawn at build time into the program's picture folder.
std::string Illustration(const char* name) { return (sys::ProgramFolder() / "picture" / name).string(); }

}  // namespace

// The handlers are bound at the end, so none of the settings made here runs a box rule; the rules
// start to work with Form_Load.
Frm_input_movelist::Frm_input_movelist() : Form("Frm_input_movelist") {
  LayFixedDialog(*this, "动态下拉列表", 7920, 5415);
  auto song = [](forms::Control& c) {
    c.Font.Name = "宋体";
    c.Font.Size = 10.5;
    c.Font.Charset = 134;
  };
  Check1[0].Caption = "模式A：2级下拉列表";
  Check1[0].Move(240, 240, 2275, 255);
  Check1[1].Caption = "模式B：2-5级下拉列表";
  Check1[1].Move(240, 655, 2475, 255);
  Line1.Move(100, 1022, 3100, 0);
  Label4[1].Caption = "数据来源";
  Label4[1].Move(2520, 940);
  Check3[0].Caption = "引用单元格区域";
  Check3[0].Move(240, 1070, 2055, 255);
  Text1[0].Move(480, 1485, 2280, 375);
  Command1[0].Move(2790, 1485, 375, 375);
  Check3[1].Caption = "多列录入基础数据";
  Check3[1].Move(240, 2020, 2655, 255);
  Line2.Move(100, 2370, 3100, 0);
  Check2[0].Caption = "数据包含标题";
  Check2[0].Move(240, 2455, 1455, 375);
  Check7.Caption = "数据验证限制";
  Check7.Move(1860, 2455, 1575, 375);
  Check2[1].Caption = "记录水平放置";
  Check2[1].Move(240, 2970, 1455, 375);
  Check2[2].Caption = "多级区域设置";
  Check2[2].Move(1860, 2970, 1455, 375);
  for (int i = 0; i <= 2; ++i) Check2[i].Value.SetQuietly(forms::vbChecked);
  Label1[1].Caption = "作用区域";
  Label1[1].Move(240, 3505);
  Text1[1].Move(480, 3845, 2280, 375);
  Command1[1].Move(2790, 3845, 375, 375);
  for (int i = 0; i <= 1; ++i) {
    // Locked against typing, so the texts come from the range pickers, the lists or the selection
    // at loading.
    Text1[i].Locked = true;
    Text1[i].BorderStyle = 0;  // Shape1(i) frames it
    Command1[i].Caption = "－";
  }
  Check4.Caption = "有数据删除时提示";
  Check4.Move(240, 4440, 1905, 375);
  Check6.Caption = "启用";
  song(Check6);
  Check6.ForeColor = kRed;
  Check6.Move(240, 4980, 815, 255);
  Check5.Caption = "录入记录";
  song(Check5);
  Check5.Move(1680, 4920, 1320, 375);
  Command2[1].Caption = "确定";
  Command2[1].Move(5420, 4920, 975, 375);
  Command2[2].Caption = "关闭";
  Command2[2].Move(6840, 4920, 975, 375);
  Picture1.BackColor = forms::vbWindowBackground;
  Picture1.Move(3480, 240, 4335, 4380);
  List1.Container = "Picture1";
  List1.Font.Name = "宋体";
  List1.Font.Size = 12;
  List1.Font.Charset = 134;
  List1.MultiSelect = 2;  // extended
  List1.Move(0, 0, 4335, 4380);
  // Has the same place and size inside Picture1 as List1; ApplyLevelPanel shows and hides it.
  Picture2.Container = "Picture1";
  Picture2.BorderStyle = 0;
  Picture2.Visible = false;
  Picture2.Move(0, 0, 4335, 4380);
  const char* levels[] = {"填写区（一级）", "填写区（二级）", "填写区（三级）", "填写区（四级）", "填写区（五级）"};
  // The levels are 600 twips apart, and a label stands 120 below the top of its box: level 3 has
  // its label at 1800 and its box at 1680.
  for (int i = 0; i <= 4; ++i) {
    Label2[i].Caption = levels[i];
    Label2[i].Container = "Picture2";
    Label2[i].Move(240, 600 + 600 * i);
    Label2[i].AutoSize = true;
    Text2[i].Container = "Picture2";
    Text2[i].Locked = true;
    Text2[i].BorderStyle = 0;  // Shape2(i) frames it
    Text2[i].Move(1600, 480 + 600 * i, 2535, 375);
    Shape2[i].Container = "Picture2";
  }
  Label3.Caption = "请选择目标区域，仅对当前文档有效";
  Label3.Container = "Picture2";
  Label3.Font.Name = "宋体";
  Label3.Font.Size = 12;
  Label3.Font.Charset = 134;
  Label3.ForeColor = forms::vbHighlight;
  Label3.Alignment = 2;
  Label3.Move(240, 3600);
  Label3.AutoSize = true;
  // The stored definitions lie below the window's lower edge until 录入记录 lengthens it.
  List2.Move(360, 5520, 7335, 2040);
  List2.Visible = false;
  // Placeholder illustrations of the three layouts, about 3300 × 3400 twips, outside the client area.
  const char* pictures[] = {"movelist_mode_a_horizontal.bmp", "movelist_mode_a_vertical.bmp", "movelist_mode_b.bmp"};
  // The images count from 1 and the file names from 0. ApplyBoxRules picks by the image number, so
  // the order of the files must stay: mode A horizontal, mode A vertical, mode B.
  for (int i = 1; i <= 3; ++i) {
    Image1[i].Picture = Illustration(pictures[i - 1]);
    Image1[i].Visible = false;
    Image1[i].Move(9000, 240, 3300, 3400);
  }
  for (forms::Label* label : {&Label4[1], &Label1[1]}) label->AutoSize = true;
  forms::On(Check1, &forms::Control::Click, this, &Frm_input_movelist::Check1_Click);
  forms::On(Check2, &forms::Control::Click, this, &Frm_input_movelist::Check2_Click);
  forms::On(Check3, &forms::Control::Click, this, &Frm_input_movelist::Check3_Click);
  forms::On(Check4, &forms::Control::Click, this, &Frm_input_movelist::Check4_Click);
  forms::On(Check5, &forms::Control::Click, this, &Frm_input_movelist::Check5_Click);
  forms::On(Check6, &forms::Control::Click, this, &Frm_input_movelist::Check6_Click);
  forms::On(Text1, &forms::Control::Change, this, &Frm_input_movelist::Text1_Change);
  forms::On(Text2, &forms::Control::Click, this, &Frm_input_movelist::Text2_Click);
  forms::On(Command1, &forms::Control::Click, this, &Frm_input_movelist::Command1_Click);
  forms::On(Command2, &forms::Control::Click, this, &Frm_input_movelist::Command2_Click);
  forms::On(List1, &forms::Control::DblClick, this, &Frm_input_movelist::List1_DblClick);
  forms::On(List2, &forms::Control::DblClick, this, &Frm_input_movelist::List2_DblClick);
}

// Check1_Click keeps one of the two modes ticked, so the callers take a false result as mode A.
bool Frm_input_movelist::ModeB() const { return Ticked(Check1[1]); }
bool Frm_input_movelist::BaseDataSource() const { return Ticked(Check3[1]); }

void Frm_input_movelist::Form_Load() {
  for (int i = 0; i <= 1; ++i) PlaceFocusFrame(Shape1[i], Text1[i]);
  for (int i = 0; i <= 4; ++i) PlaceFocusFrame(Shape2[i], Text2[i]);
  // Done before the selection is looked at, because the next step depends on Check3[0].
  ResumeNext([&] { SetOptionBoxes(ReadDynamicListChoice()); });
  ResumeNext([&] {
    const xl::Range selection = Host()->Selection();
    // Offers the current selection as the source. One of several areas is left out, as PickSource
    // refuses it too.
    if (!selection.IsNothing() && selection.AreasCount() == 1 && Ticked(Check3[0]))
      Text1[0].Text = RangeText(selection);
  });
  // Setting the switches writes them back, as a click does.
  ResumeNext([&] { Check4.Value = vb::CInt(vb::Variant(vb::Val(ReadSetting(kSection, "moveremind", "1")))); });
  ResumeNext([&] { Check6.Value = vb::CInt(vb::Variant(vb::Val(ReadMoveListCheck()))); });
  Check6.ForeColor = kRed;
  PlaceAtSavedPlace(*this, kSection);
}

void Frm_input_movelist::SetOptionBoxes(const std::string& flags) {
  forms::CheckBox* boxes[] = {&Check1[0], &Check1[1], &Check2[0], &Check2[1], &Check2[2], &Check3[0], &Check3[1], &Check7};
  // Runs from position 8 down to 1, so the mode boxes are set last. A changed box runs its click
  // rules at once, and these can alter boxes set earlier.
  for (int position = 8; position >= 1; --position) {
    // A text shorter than eight characters gives an empty digit for the positions it lacks, and
    // those boxes stay as they are.
    const std::string digit = vb::Mid(flags, position, 1);
    // A character that is not a digit sets nothing, as the failing assignment is skipped.
    if (digit == "0" || digit == "1") ResumeNext([&] { boxes[position - 1]->Value = digit == "1" ? 1 : 0; });
  }
}

// Must list the boxes in the order of SetOptionBoxes. The order is also a stored format, as the
// list step reads its flags by position. "10110101" means mode A, titles included, records
// horizontal, no level areas, cell range as source and validation on.
std::string Frm_input_movelist::OptionString() const {
  const forms::CheckBox* boxes[] = {&Check1[0], &Check1[1], &Check2[0], &Check2[1], &Check2[2], &Check3[0], &Check3[1], &Check7};
  std::string flags;
  for (const forms::CheckBox* box : boxes) flags += std::to_string(box->Value());
  return flags;
}

// ---- the box rules ------------------------------------------------------------------------------

void Frm_input_movelist::Check1_Click(int index) {
  // The modes are exclusive and one is always ticked; 记录水平放置 follows mode B.
  Check1[1 - index].Value = TickState(!Ticked(Check1[index]));
  // A click on mode A gets here as well: changing the partner box above raises that box's own
  // Click with index 1. Ticking mode A thus unticks the horizontal box.
  if (index == 1) Check2[1].Value = Check1[1].Value();
  ApplyBoxRules();
}

// The title box, index 0, has no rule of its own; its state is merely read into the option string.
void Frm_input_movelist::Check2_Click(int index) {
  if (index == 1) ApplyBoxRules();
  else if (index == 2) ApplyLevelPanel();
}

void Frm_input_movelist::Check3_Click(int index) {
  // The source kinds are exclusive and one is always ticked.
  Check3[1 - index].Value = TickState(!Ticked(Check3[index]));
  // The source rules come first because they can untick the level box, and ApplyBoxRules then
  // settles which boxes and lists can be used.
  ApplySourceRules(index);
  ApplyBoxRules();
}

// Brings the dependent boxes into line with mode and source. Mode A fixes the title box as ticked
// and leaves the direction free. Mode B fixes the direction as horizontal, unticks the title box
// and leaves it free for a cell range only.
void Frm_input_movelist::ApplyBoxRules() {
  const bool modeB = ModeB(), baseData = BaseDataSource();
  // Unticked as well as disabled, since OptionString reads the value and would store a tick the
  // user can no longer remove.
  if (!modeB) Check2[2].Value = forms::vbUnchecked;
  Check2[2].Enabled = modeB;
  if (!modeB) {
    Check2[0].Value = forms::vbChecked;
    Check2[0].Enabled = false;
    Check2[1].Enabled = true;
  } else {
    Check2[0].Value = forms::vbUnchecked;
    Check2[0].Enabled = !baseData;
    Check2[1].Value = forms::vbChecked;
    Check2[1].Enabled = false;
  }
  // Base data is chosen from List1 and a cell range with the picker button, so one of the two ways
  // is open at a time.
  List1.Visible = baseData;
  Text1[0].Enabled = !baseData;
  Command1[0].Enabled = !baseData;
  // Mode B takes picture 3 whatever the direction; mode A takes 1 when the records lie
  // horizontally and 2 when they do not.
  const int shown = modeB ? 3 : Ticked(Check2[1]) ? 1 : 2;
  Picture1.Picture = Image1[shown].Picture();
}

void Frm_input_movelist::ApplySourceRules(int index) {
  // A range address is no table name, so a switch to base data empties the source box. Code that
  // sets both has to set the boxes first and the text after them.
  if (index == 1 && BaseDataSource()) {
    Text1[0].Text = "";
    if (Text1[1].Text().empty()) Check2[2].Value = forms::vbUnchecked;
  }
  // List1 is not refilled while the stored definitions are open, nor for a cell range as source.
  if (Ticked(Check5) || !BaseDataSource()) return;
  List1.Clear();
  const std::string database = GetSystemDatabasePath();
  if (database.empty()) return;
  const vb::Variant keys = QueryKeyFirstRows(database, "", "项目明细规则", "多列基础数据");
  if (!keys.IsArray()) return;
  const vb::Array& rows = keys.AsArray();
  for (long r = rows.LBound(2); r <= rows.UBound(2); ++r) List1.AddItem(FieldText(rows(2, r)));
}

void Frm_input_movelist::ApplyLevelPanel() {
  if (!Ticked(Check2[2])) {
    Picture2.Visible = false;
    Command1[1].Enabled = true;
    return;
  }
  Picture1.Visible = true;
  Picture2.Visible = true;
  // With the level panel open, the fill area is put together by PickLevelArea from the level
  // boxes, so its own picker is shut.
  Command1[1].Enabled = false;
  if (Text1[0].Text().empty() || !ModeB()) return;
  if (Ticked(Check3[0])) Check3_Click(0);
  const std::string database = GetSystemDatabasePath();
  if (database.empty()) return;
  // Shows all five levels first, so that a source without fields keeps them; a table with three
  // fields is then cut to three.
  ShowLevelRows(5, false);
  // A base-data table has as many levels as fields; a cell range gives no fields.
  const long fields = QueryColumnCount(GetQueryColumns(database, "", Text1[0].Text()));
  if (fields > 0) ShowLevelRows(fields, false);
}

// Shows the first count levels; a count above five shows all of them. With emptyHidden the hidden
// boxes are emptied too, so that a level the source lacks cannot enter the fill area.
void Frm_input_movelist::ShowLevelRows(long count, bool emptyHidden) {
  for (int i = 0; i <= 4; ++i) {
    const bool shown = i < count;
    if (!shown && emptyHidden) Text2[i].Text = "";
    Text2[i].Visible = shown;
    Label2[i].Visible = shown;
    Shape2[i].Visible = shown;
  }
}

// ---- the switches and the colour of the boxes ---------------------------------------------------

void Frm_input_movelist::Check4_Click() { WriteMoveRemind(Ticked(Check4) ? "1" : "0"); }
// Stored at once, without waiting for 确定, so closing the dialog does not take it back.
void Frm_input_movelist::Check6_Click() { WriteMoveListCheck(Ticked(Check6) ? "1" : "0"); }

void Frm_input_movelist::Text1_Change(int index) {
  // Takes back the red that Command2_Click gives an empty box, as soon as the box has a text.
  if (!Text1[index].Text().empty()) Text1[index].BackColor = forms::vbWindowBackground;
}

// ---- the range pickers --------------------------------------------------------------------------

xl::Range Frm_input_movelist::PickRange() {
  // The form is shown modally and would keep the user from the cells, so it is hidden during the
  // choice. The caller has to show it again.
  Hide();
  xl::Range range;
  // A failing call leaves the range unset, which the callers test before they use it.
  ResumeNext([&] {
    if (Host() != nullptr) range = Host()->InputBoxRange("请选择区域", "动态列表");
  });
  return range;
}

void Frm_input_movelist::Command1_Click(int index) {
  if (index == 0) PickSource();
  else PickFillArea();
  // Stands outside the pickers, which return early on a cancelled or refused choice; the form
  // comes back in those cases too.
  Show(forms::vbModal);
}

void Frm_input_movelist::PickSource() {
  const xl::Range range = PickRange();
  if (range.IsNothing()) return;
  Text1[0].Text = RangeText(range);
  if (range.AreasCount() > 1) {
    Message("当前选区为多选区，功能不可用", forms::vbExclamation);
    Text1[0].Text = "";
  }
  if (Text1[0].Text().empty() || !ModeB()) return;
  // In mode B the levels follow the source's columns: a range of three columns shows levels 1 to 3
  // and empties 4 and 5.
  ResumeNext([&] { ShowLevelRows(Host()->Range(Text1[0].Text()).FirstArea().Columns(), true); });
}

void Frm_input_movelist::PickFillArea() {
  const xl::Range range = PickRange();
  if (range.IsNothing()) return;
  Text1[1].Text = RangeText(range);
  // A fill area of several pieces belongs to the level boxes, so the picked text is taken out
  // again.
  if (range.AreasCount() > 1) {
    Message("请在多级填写区设置", forms::vbExclamation);
    Text1[1].Text = "";
    return;
  }
  if (InOtherWorkbook(range)) {
    Message(kOtherWorkbook, forms::vbQuestion);
    Text1[1].Text = "";
    return;
  }
  // The rule of two columns or two rows holds for mode A alone.
  if (ModeB()) return;
  // The picked range stays in the box either way.
  const xl::Area area = range.FirstArea();
  // With horizontal records A2:B20 passes and A2:C20 brings the message. This is a notice only:
  // Command2_Click tests the shape again and refuses there.
  if (Ticked(Check2[1]) && area.Columns() != 2) Message(kHorizontalTwoColumns, forms::vbQuestion);
  else if (!Ticked(Check2[1]) && area.Rows() != 2) Message(kVerticalTwoRows, forms::vbQuestion);
}

void Frm_input_movelist::Text2_Click(int index) {
  // Takes off the red that PickLevelArea puts on a level that was passed over.
  Text2[index].BackColor = forms::vbWindowBackground;
  // A failure while picking must not skip the Show below, or the form would stay hidden.
  ResumeNext([&] { PickLevelArea(index); });
  Show(forms::vbModal);
}

void Frm_input_movelist::PickLevelArea(int index) {
  const xl::Range range = PickRange();
  if (range.IsNothing()) return;
  if (InOtherWorkbook(range)) {
    Message(kOtherWorkbook, forms::vbQuestion);
    return;
  }
  if (range.AreasCount() > 1) {
    Message("当前选区为多选区，不支持", forms::vbExclamation);
    Text2[index].Text = "";
    return;
  }
  const xl::Area picked = range.FirstArea();
  if (picked.Columns() > 1) {
    Message("多级下拉列表，填写区列数必须为1列", forms::vbQuestion);
    Text2[index].Text = "";
    return;
  }
  // Level 1 keeps the picked range as it is; the later levels are fitted to its rows.
  if (index == 0) {
    Text2[0].Text = RangeText(range);
  } else if (Text2[index - 1].Text().empty()) {
    Message("请先填写上级填写区域", kNoIcon);
    // Marks the empty level above, not the one clicked, because that is the box to fill first.
    Text2[index - 1].BackColor = kRed;
    Text2[index].Text = "";
    return;
  } else {
    // A later level spans the rows of level 1 in the picked column, or takes one cell when level 1
    // is one cell. A level-1 text the host cannot read leaves the box as it was.
    ResumeNext([&] {
      const xl::Area first = Host()->Range(Text2[0].Text()).FirstArea();
      // With level 1 at A2:A20, a pick of C5 becomes C2:C20, so the levels of one record share a
      // row. With level 1 at A2 alone, a pick of C5:C9 becomes C5.
      const xl::Area level = first.IsSingleCell() ? xl::CellArea(picked.row1, picked.col1)
                                                  : xl::Area{first.row1, picked.col1, first.row2, picked.col1};
      Text2[index].Text = xl::SheetReference(range.Parent().Name(), xl::AreaAddress(level));
    });
  }
  // The filled levels from level 1 up to the first empty one make the fill area.
  std::string areas;
  // Stops at the first gap: with levels 1, 2 and 4 filled, the fill area is made of levels 1 and
  // 2, joined by a comma.
  for (int i = 0; i <= 4 && !Text2[i].Text().empty(); ++i) areas += (i > 0 ? "," : "") + Text2[i].Text();
  Text1[1].Text = areas;
}

// ---- the lists ----------------------------------------------------------------------------------

void Frm_input_movelist::List1_DblClick() {
  const std::string database = GetSystemDatabasePath();
  // Works only while base data is the source and the stored definitions are closed, the same
  // conditions under which ApplySourceRules fills the list.
  if (database.empty() || Ticked(Check5) || !BaseDataSource()) return;
  Text1[0].Text = List1.List(List1.ListIndex());
  const long fields = QueryColumnCount(GetQueryColumns(database, "", Text1[0].Text()));
  if (fields == 0) return;
  ShowLevelRows(5, false);
  ShowLevelRows(fields, false);
}

void Frm_input_movelist::Check5_Click() {
  const std::string database = GetSystemDatabasePath();
  if (database.empty()) return;
  // Emptied on closing as well as on opening, so that opening again does not add the entries a
  // second time.
  List2.Clear();
  if (!Ticked(Check5)) {
    Height = Check5.Top() + 950;
    List2.Visible = false;
    return;
  }
  // Opened, the height is 5520 + 2040 + 600 = 8160 twips; closed, it is 4920 + 950 = 5870.
  Height = List2.Top() + List2.Height() + 600;
  List2.Visible = true;
  const vb::Variant definitions = QueryTableRows(database, "", kTable, "");
  if (!definitions.IsArray()) return;
  const vb::Array& rows = definitions.AsArray();
  // Field 3 is the fill area. List2_DblClick needs it unchanged, since it finds the definition
  // again by this text and the sheet named in it.
  for (long r = rows.LBound(2); r <= rows.UBound(2); ++r) List2.AddItem(FieldText(rows(3, r)));
}

void Frm_input_movelist::List2_DblClick() {
  const std::string database = GetSystemDatabasePath();
  if (database.empty()) return;
  // A double-click with no entry chosen, or on a definition without a fill area, loads nothing.
  if (List2.ListIndex() < 0) return;
  const std::string area = List2.List(List2.ListIndex());
  if (area.empty()) return;
  ResumeNext([&] {
    db::Connection cn(ConnectionString(database));
    // Several definitions can share a fill area; one row is read, so the one with the lowest 序号 is
    // loaded.
    db::Recordset rs = cn.Open("SELECT * FROM 动态下拉列表 WHERE 要填写工作表 = ? AND 要填写区域 = ? ORDER BY 序号",
                               {vb::Variant(SheetPart(area)), vb::Variant(area)});
    if (rs.Eof()) return;
    const std::string flags = FieldText(rs.Value(1)), fill = FieldText(rs.Value(3)),
                      source = FieldText(rs.Value(4)), sourceName = FieldText(rs.Value(5));
    SetOptionBoxes(flags);
    // The rules of a box set later can change a box set before it (mode A unticks 记录水平放置, and
    // 多级区域设置 before mode B): a second pass gives every box its stored state.
    if (OptionString() != flags) SetOptionBoxes(flags);
    // The texts follow the boxes, because a change to base data empties the source box in
    // ApplySourceRules.
    Text1[1].Text = fill;
    // For base data AppendDefinition leaves field 4 empty and puts the table name in field 5; for
    // a cell range, field 4 holds the address.
    Text1[0].Text = source.empty() ? sourceName : source;
  });
}

// ---- 确定 and 关闭 --------------------------------------------------------------------------------

void Frm_input_movelist::Command2_Click(int index) {
  // Closing keeps the window's place but neither the options nor the definition.
  if (index == 2) {
    SaveDialogPlace(*this, kSection);
    Unload();
    return;
  }
  const std::string flags = OptionString();
  // The choice is kept even when the checks below refuse the definition.
  WriteDynamicListChoice(flags);
  if (!CheckInputRight() || !CheckModifyRight()) return;
  if (GetSystemDatabasePath().empty()) return;
  // Stops at the first empty box, so when both are empty only the source turns red.
  for (int i = 0; i <= 1; ++i)
    if (Text1[i].Text().empty()) {
      Text1[i].BackColor = kRed;
      return;
    }
  if (!ModeB()) {
    // A return inside the lambda would leave just the lambda, so the refusal is carried out in
    // this variable.
    bool refused = false;
    ResumeNext([&] {
      const xl::Area area = Host()->Range(Text1[1].Text()).FirstArea();
      if (Ticked(Check2[1]) && area.Columns() != 2) {
        Message(kHorizontalTwoColumns, forms::vbQuestion);
        refused = true;
      } else if (!Ticked(Check2[1]) && area.Rows() != 2) {
        Message(kVerticalTwoRows, forms::vbQuestion);
        refused = true;
      }
    });
    if (refused) return;
  }
  ResumeNext([&] { AppendDefinition(); });
}

void Frm_input_movelist::AppendDefinition() {
  xl::Workbook* book = Host()->ActiveWorkbook();
  xl::Sheet* found = book != nullptr ? book->FindSheet(kTable) : nullptr;
  // The new row goes to a sheet that must already stand in the active workbook; without it nothing
  // is written. The cast below relies on the IsWorksheet test.
  if (found == nullptr || !found->IsWorksheet()) return;
  xl::Worksheet& sheet = static_cast<xl::Worksheet&>(*found);
  // Goes up from the bottom cell of column 2 to the last filled one: with entries down to row 7
  // the new row is 8. The option string is written to that column, so a stored row is found as
  // used.
  const long row = sheet.Cells(sheet.Rows().Count(), 2).End(xl::xlUp).Row() + 1;
  const bool baseData = BaseDataSource();
  const std::string source = Text1[0].Text(), fill = Text1[1].Text();
  // Seven values for columns 2 to 8, in the order of the definitions' fields 1 to 7: options, fill
  // sheet, fill area, source area, source name, an empty one and the workbook. The list step
  // compares the sheet and the workbook with these, so their places are fixed.
  const std::string values[] = {OptionString(), SheetPart(fill), fill, baseData ? "" : source,
                                baseData ? source : SheetPart(source), "", book->Name()};
  // The cells hold text: the option string keeps its leading zeros and no name turns into a number.
  sheet.Range(sheet.Cells(row, 2), sheet.Cells(row, 8)).SetNumberFormat("@");
  for (int c = 0; c < 7; ++c) sheet.Cells(row, c + 2).SetValue(vb::Variant(values[c]));
}

// The table is opened on a sheet before the dialog, because AppendDefinition looks for a sheet of
// that name. The dialog is shown even if the opening fails.
void OpenDynamicListSetup() {
  if (!DataFilesReachable()) return;
  if (const auto& open = pending::RecordStore().openTableOnSheet) ResumeNext([&] { open(kTable); });
  forms::DefaultInstance<Frm_input_movelist>().Show(forms::vbModal);
}

}  // namespace qor
