/*
 * Lets the user add single-column rules to the rules sheet and choose how picked items are put
 * into a cell. Form_Load splits the stored inputset string over the controls and fills the list
 * names from the database. Command1_Click checks the input and hands over to AppendRule, which
 * writes the area and list name at once. The input options are separate from that: they are stored
 * only when Command2_Click closes the dialog. Adding a rule requires the rules sheet to be active,
 * which is tested on activation and again on the click.
 */
#include "addin/input/frm_input_single_set.h"

#include "addin/frame/addin_state.h"
#include "addin/frame/protection_lift.h"
#include "addin/input/live_input_settings.h"
#include "addin/input/rule_row_append.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/resume_next.h"
#include "common/timed_msgbox.h"
#include "common/window_helpers.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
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

constexpr const char* kSection = "InputsingleSet";
constexpr const char* kRulesSheet = "单列录入规则设置";

// The whole number a text reads as (Val, rounded).
long Number(const std::string& text) { return vb::CLng(vb::Variant(vb::Val(text))); }

xl::Application* Host() { return State().HostApplication; }

// Without a host or an active sheet the name is empty, which never equals kRulesSheet, so the
// callers treat that case like any other wrong sheet.
std::string ActiveSheetName() {
  xl::Application* host = Host();
  xl::Sheet* sheet = host != nullptr ? host->ActiveSheet() : nullptr;
  return sheet != nullptr ? sheet->Name() : std::string();
}

}  // namespace

Frm_input_single_set::Frm_input_single_set() : Form("Frm_input_single_set") {
  LayFixedDialog(*this, "单列录入", 4365, 4425);
  auto song = [](forms::Control& c, double size) {
    c.Font.Name = "宋体";
    c.Font.Size = size;
    c.Font.Charset = 134;
  };
  Label5.Caption = "填写区域";
  Label5.Move(120, 240);
  song(Text2, 10.5);
  Text2.Move(960, 120, 3255, 390);
  Text2.BorderStyle = 0;
  Label3.Caption = "数据来源";
  Label3.Move(120, 870);
  song(List1, 10.5);
  List1.Move(2040, 720, 2175, 2790);
  Label1.Caption = "模式";
  Label1.Move(120, 1500);
  song(Combo1, 10.5);
  Combo1.Style = forms::vbComboDropdownList;
  Combo1.Move(720, 1425, 1215);
  Label2.Caption = "方向";
  Label2.Move(120, 2130);
  song(Combo2, 10.5);
  Combo2.Style = forms::vbComboDropdownList;
  Combo2.Move(720, 2055, 1215);
  Label4.Caption = "分隔符";
  Label4.Move(120, 2805);
  song(Text1, 12);
  Text1.Text = ",";
  Text1.Move(720, 2700, 1215, 390);
  Text1.BorderStyle = 0;
  song(Check1, 10.5);
  Check1.Caption = "单元格追加";
  Check1.Move(120, 3938);
  SizeToCaption(Check1);
  for (forms::Label* label : {&Label5, &Label3, &Label1, &Label2, &Label4}) label->AutoSize = true;
  Command1.Caption = "录入";
  Command1.Move(1800, 3840, 975, 450);
  Command2.Caption = "关闭";
  Command2.Move(3120, 3840, 975, 450);
  for (forms::Shape* s : {&Shape1, &Shape2}) {
    s->BackStyle = 1;
    s->FillColor = forms::vbButtonFace;
    s->BorderColor = 0x808080;
  }
  forms::On(Combo1, &forms::Control::Click, this, &Frm_input_single_set::Combo1_Click);
  forms::On(Text2, &forms::Control::Click, this, &Frm_input_single_set::Text2_Click);
  forms::On(Command1, &forms::Control::Click, this, &Frm_input_single_set::Command1_Click);
  forms::On(Command2, &forms::Control::Click, this, &Frm_input_single_set::Command2_Click);
}

void Frm_input_single_set::Form_Load() {
  const std::string options = ReadSetting(kSection, "inputset", "000/");
  // Three digits and the slash make a complete value; anything shorter falls back to 0 for all
  // three choices. "110/," reads as 多项, 垂直, no appending and a comma.
  const bool full = vb::Len(options) > 3;
  PlaceAtSavedPlace(*this, kSection);
  Combo2.Clear();
  Combo2.AddItem("水平");
  Combo2.AddItem("垂直");
  ResumeNext([&] { Combo2.ListIndex = full ? static_cast<int>(Number(vb::Mid(options, 2, 1))) : 0; });
  ResumeNext([&] { Check1.Value = full ? static_cast<int>(Number(vb::Mid(options, 3, 1))) : 0; });
  // With nothing behind the slash the box becomes empty, replacing the comma set in the
  // constructor.
  Text1.Text = vb::Len(options) > 4 ? vb::Mid(options, 5) : std::string();
  Combo1.Clear();
  Combo1.AddItem("单项");
  Combo1.AddItem("多项");
  // Combo1 is set last because its Click handler needs a selection in Combo2 and, for 单项, resets
  // Combo2 and Check1. Setting it earlier would let the stored digits overwrite that reset.
  ResumeNext([&] { Combo1.ListIndex = full ? static_cast<int>(Number(vb::Mid(options, 1, 1))) : 0; });
  PlaceFocusFrame(Shape1, Text1);
  PlaceFocusFrame(Shape2, Text2);
  singledadaiopen();
}

void Frm_input_single_set::Form_Activate() {
  const bool onRules = ActiveSheetName() == kRulesSheet;
  Text2.Enabled = onRules;
  Command1.Enabled = onRules;
}

void Frm_input_single_set::singledadaiopen() {
  try {
    const std::string database = GetSystemDatabasePath();
    if (database.empty()) return;
    db::Connection cn(ConnectionString(database));
    // The table holds one row per item, so DISTINCT reduces it to one entry per list name.
    db::Recordset rs = cn.Open("SELECT DISTINCT 字段名 FROM 单列录入基础数据");
    if (rs.Eof()) return;
    List1.Clear();
    for (; !rs.Eof(); rs.MoveNext()) List1.AddItem(rs.Value(0).IsNull() ? std::string() : vb::CStr(rs.Value(0)));
  } catch (...) {
  }
}

void Frm_input_single_set::Combo1_Click() {
  // While Combo2 has no selection, as during loading, there is nothing to reset or enable yet.
  if (Combo2.ListIndex() < 0) return;
  const bool several = Combo1.ListIndex() == 1;
  // Direction and appending have a meaning only for several items, so 单项 sets both back to 0
  // before locking them. The separator is locked but keeps its text, which is still saved on
  // closing.
  if (!several) Combo2.ListIndex = 0;
  if (!several) Check1.Value = 0;
  Combo2.Enabled = several;
  Text1.Enabled = several;
  Check1.Enabled = several;
}

void Frm_input_single_set::Text2_Click() {
  // Takes back the colour that Command1_Click gives the box when the area is missing.
  ResumeNext([&] { Text2.BackColor = forms::vbWindowBackground; });
  // The dialog is modal, so it hides while the user picks cells and is shown again on every
  // outcome. A cancelled pick or one with several areas leaves the earlier text in place.
  Hide();
  const xl::Range range = PickRangeInSheet("选择单元格");
  if (!range.IsNothing() && range.AreasCount() > 1) {
    TimedMsgBox("该功能不支持对多区域进行操作", "Morvel工具箱", forms::vbCritical, 2000);
  } else if (!range.IsNothing()) {
    Text2.Text = xl::SheetReference(range.Parent().Name(), range.Address());
  }
  Show(forms::vbModal);
}

void Frm_input_single_set::Command1_Click() {
  if (List1.ListCount() == 0) {
    forms::MsgBox("请先在单列基础数据添加录入字段", forms::vbOKOnly);
    return;
  }
  if (List1.ListIndex() < 0) {
    forms::MsgBox("请选择数据来源名称", forms::vbOKOnly);
    return;
  }
  if (Text2.Text().empty()) {
    Text2.BackColor = 255;
    return;
  }
  // The active sheet is tested again here because the button state dates from the last activation.
  // On another sheet the button is disabled, and Form_Activate enables it again once the rules
  // sheet is active.
  if (ActiveSheetName() != kRulesSheet) {
    Command1.Enabled = false;
    return;
  }
  AppendRule();
}

void Frm_input_single_set::AppendRule() {
  xl::Application* host = Host();
  if (host == nullptr || host->ActiveWorkbook() == nullptr) return;
  xl::Worksheet& rules = host->ActiveWorkbook()->WorksheetNamed(kRulesSheet);
  xl::Range area;
  // The text carries the sheet name, so the area resolves to the sheet it was picked on even
  // though the rules sheet is active now.
  ResumeNext([&] { area = host->Range(Text2.Text()); });
  // The row is sheet name, address, list name, in that order. The values are passed as functions
  // that refer to the local area, so they are read when AppendRuleRow calls them and must not be
  // kept after this method returns.
  AppendRuleRow(rules, {[&] { return vb::Variant(area.Parent().Name()); }, [&] { return vb::Variant(area.Address()); },
                        [&] { return vb::Variant(List1.List(List1.ListIndex())); }});
}

void Frm_input_single_set::Command2_Click() {
  SaveDialogPlace(*this, kSection);
  // The pop-up reads this string by position, so each of the three choices has to stay one digit:
  // 多项, 垂直, unticked and a comma give "110/,". The separator comes last and may therefore have any
  // length. Saving precedes Unload because it reads the controls.
  WriteSetting(kSection, "inputset",
               std::to_string(Combo1.ListIndex()) + std::to_string(Combo2.ListIndex()) + std::to_string(Check1.Value()) +
                   "/" + Text1.Text());
  Unload();
}

void ShowSingleInputSetup() { forms::DefaultInstance<Frm_input_single_set>().Show(forms::vbModal); }

}  // namespace qor
