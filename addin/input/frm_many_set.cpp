/*
 * Drives a modeless dialog that turns a picked column of cells and a chosen field into one row of
 * the rules sheet. Choices narrow from Combo1 (group) to Combo2 (key) to List1 (field), and the
 * two combo handlers refill the next list from the system database. Combo2_Click also leaves a
 * mark in the hidden Label4, which AppendRule reads later to decide which table name the rule
 * stores. Recording needs a selected field first, then a picked area, and the rules sheet active
 * at that moment.
 */
#include "addin/input/frm_many_set.h"

#include <string>

#include "addin/frame/addin_state.h"
#include "addin/frame/protection_lift.h"
#include "addin/input/dialog_place.h"
#include "addin/input/rule_row_append.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/resume_next.h"
#include "common/timed_msgbox.h"
#include "common/window_helpers.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/address.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/sheet.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

constexpr const char* kSection = "InputmanySet";
constexpr const char* kRulesSheet = "多列录入规则设置";
// Decides the meaning of Combo2: under this group a key is the name of a table in the system
// database, under another group it is a key of 项目明细规则.
constexpr const char* kBaseDataGroup = "多列基础数据";
constexpr const char* kNoFields = "请执行:配置→表结构设置，设置项目明细规则表结构";

xl::Application* Host() { return State().HostApplication; }

// Null and Empty are caught before CStr, which raises an error on Null.
std::string Text(const vb::Variant& v) { return v.IsNull() || v.IsEmpty() ? std::string() : vb::CStr(v); }

// Adds field `field` of every row of a (field, row) set to the list, each text once, in order.
void AddDistinct(forms::ComboBox& list, const vb::Variant& rows, long field) {
  if (!rows.IsArray()) return;
  const vb::Array& a = rows.AsArray();
  for (long r = a.LBound(2); r <= a.UBound(2); ++r) {
    const std::string text = Text(a(field, r));
    if (text.empty()) continue;
    bool held = false;
    // The search runs over what the list already holds, so callers clear it first; A, B, A gives
    // the two items A and B.
    for (int i = 0; i < list.ListCount() && !held; ++i) held = list.List(i) == text;
    if (!held) list.AddItem(text);
  }
}

}  // namespace

Frm_many_set::Frm_many_set() : Form("Frm_many_set") {
  LayFixedDialog(*this, "多列录入", 4620, 6930);
  forms::Font font = Font;
  font.Name = "宋体";
  font.Size = 10.5;
  font.Charset = 134;
  SetFormFont(font);  // the window's font reaches the controls that have none of their own
  auto song9 = [](forms::Control& c) {
    c.Font.Name = "宋体";
    c.Font.Size = 9;
    c.Font.Charset = 134;
  };
  Label1[2].Caption = "分组";
  song9(Label1[2]);
  Label1[2].Move(480, 240);
  Combo1.Style = forms::vbComboDropdownList;
  Combo1.Move(1320, 120, 3135);
  Label1[0].Caption = "主键";
  Label1[0].Move(480, 720);
  Combo2.Style = forms::vbComboDropdownList;
  Combo2.Move(1320, 720, 3135);
  song9(List1);
  List1.Move(240, 1200, 4215, 4920);
  Check1.Caption = "不启用";
  Check1.Move(240, 6240, 1575, 495);
  song9(Command1);
  Command1.Caption = "录入";
  Command1.Move(2160, 6240, 1095, 495);
  song9(Command2);
  Command2.Caption = "关闭";
  Command2.Move(3360, 6240, 1095, 495);
  // Kept hidden: its caption carries the per-group mark from Combo2_Click to AppendRule.
  Label4.Visible = false;
  for (forms::Label* label : {&Label1[0], &Label1[2]}) label->AutoSize = true;
  forms::On(Combo1, &forms::Control::Click, this, &Frm_many_set::Combo1_Click);
  forms::On(Combo2, &forms::Control::Click, this, &Frm_many_set::Combo2_Click);
  forms::On(Command1, &forms::Control::Click, this, &Frm_many_set::Command1_Click);
  forms::On(Command2, &forms::Control::Click, this, &Frm_many_set::Command2_Click);
}

void Frm_many_set::Form_Load() {
  SetWindowTopmost(*this);
  const std::string database = GetSystemDatabasePath();
  // Without a database path the lists stay empty and the saved place is not restored either.
  if (database.empty()) return;
  const vb::Variant keys = QueryKeyFirstRows(database, "", "项目明细规则", "");
  Combo1.Clear();
  AddDistinct(Combo1, keys, 1);
  for (int i = 0; i < Combo1.ListCount(); ++i)
    if (Combo1.List(i) == kBaseDataGroup) Combo1.ListIndex = i;
  if (Combo1.Text() != kBaseDataGroup)
    TimedMsgBox("请在【数据→明细规则设置】添加多列基础数据", "Morvel工具箱", 0, 2000);
  ResumeNext([&] { PlaceAtSavedPlace(*this, kSection); });
}

void Frm_many_set::Combo1_Click() {
  const std::string database = GetSystemDatabasePath();
  if (database.empty()) return;
  const vb::Variant keys = QueryKeyFirstRows(database, "", "项目明细规则", Combo1.Text());
  Combo2.Clear();
  AddDistinct(Combo2, keys, 2);
}

void Frm_many_set::Combo2_Click() {
  ResumeNext([&] {
    const std::string database = GetSystemDatabasePath();
    if (database.empty()) return;
    const std::string key = Combo2.Text();
    if (Combo1.Text() == kBaseDataGroup) {
      // A base-data key is itself a table name, so its column names serve as the fields; they sit
      // in field 0 of the returned array.
      const vb::Variant names = GetQueryColumns(database, "", key);
      if (!names.IsArray()) {
        forms::MsgBox(kNoFields, forms::vbOKOnly);
        return;
      }
      List1.Clear();
      const vb::Array& a = names.AsArray();
      for (long i = a.LBound(2); i <= a.UBound(2); ++i) List1.AddItem(Text(a(0, i)));
      // The empty mark makes AppendRule store the key from Combo2 rather than the group.
      Label4.Caption = "";
      return;
    }
    List1.Clear();
    const vb::Variant rows = QueryTableRows(database, "", "项目明细规则", key);
    if (!rows.IsArray()) {
      forms::MsgBox(kNoFields, forms::vbOKOnly);
      return;
    }
    const vb::Array& a = rows.AsArray();
    // Field 11 is the text that MultiColumnRuleStep later compares with the field a rule stores,
    // so both must read the same column.
    for (long r = a.LBound(2); r <= a.UBound(2); ++r) List1.AddItem(Text(a(11, r)));
    bool perGroup = false;
    // The flag is counted from the end of the first row: with fields 0 to 19 it is field 18. If it
    // does not convert, perGroup stays false and the key counts as not grouped.
    ResumeNext([&] { perGroup = vb::CBool(a(a.UBound(1) - 1, a.LBound(2))); });
    Label4.Caption = perGroup ? "分组" : "";
  });
}

xl::Range Frm_many_set::PickArea() {
  xl::Range area;
  ResumeNext([&] {
    if (Host() != nullptr) area = Host()->InputBoxRange("录入区域选择", "多列录入");
  });
  if (area.IsNothing()) return area;
  if (area.AreasCount() > 1) {
    TimedMsgBox("当前选区为多选区，请只选择一列", "Morvel工具箱", 0, 1500);
    return {};
  }
  const xl::Area& a = area.FirstArea();
  // A wider pick is cut to its first column over the same rows: B2:D10 becomes $B$2:$B$10.
  if (a.col2 > a.col1) {
    const std::string letters = xl::ColumnLetters(a.col1);
    ResumeNext([&] {
      const std::string address = "$" + letters + "$" + std::to_string(a.row1) + ":$" + letters + "$" +
                                  std::to_string(a.row2);
      // Cut on the area's own sheet, which may lie in another workbook than the active one.
      area = area.Parent().Range(address);
    });
    TimedMsgBox("仅支持单列录入，将设置在" + letters + "列区域内录入", "Morvel工具箱", 0, 2000);
  }
  return area;
}

void Frm_many_set::Command1_Click() {
  // The dialog is topmost, so it steps aside for the messages and the range prompt; every branch
  // runs on to the Show at the end.
  Hide();
  if (List1.ListCount() == 0) {
    forms::MsgBox("请先选择数据源", forms::vbOKOnly);
  } else if (List1.ListIndex() < 0) {
    forms::MsgBox("请选择录入字段", forms::vbOKOnly);
  } else {
    const xl::Range area = PickArea();
    // Read after the prompt, because the active sheet may change while the user picks: the area
    // may lie on another sheet, but the rules sheet must be active once the pick is done.
    xl::Sheet* active = Host() != nullptr ? Host()->ActiveSheet() : nullptr;
    if (area.IsNothing()) {
      // cancelled, or refused with its notice
    } else if (active == nullptr || active->Name() != kRulesSheet) {
      forms::MsgBox("请打开[多列录入规则设置]工作表", forms::vbOKOnly);
    } else {
      AppendRule(area);
    }
  }
  Show(forms::vbModeless);
}

void Frm_many_set::AppendRule(const xl::Range& area) {
  auto* rules = dynamic_cast<xl::Worksheet*>(Host()->ActiveSheet());
  if (rules == nullptr) return;
  AddinState& state = State();
  state.EventsSuspended = true;
  // For a per-group key the rule stores the group, and FindGroupKey turns it back into a key when
  // the rule is applied; otherwise it stores the key or base-data table itself.
  const std::string table = Label4.Caption() == "分组" ? Combo1.Text() : Combo2.Text();
  // 不启用 is "no" when ticked and left empty otherwise; 备用 is emptied.
  AppendRuleRow(*rules, {[&] { return vb::Variant(area.Parent().Name()); }, [&] { return vb::Variant(area.Address()); },
                         [&] { return vb::Variant(List1.List(List1.ListIndex())); }, [&] { return vb::Variant(table); },
                         [&] { return Check1.Value() == forms::vbChecked ? vb::Variant("no") : vb::Variant(); },
                         [] { return vb::Variant(); }});
  state.EventsSuspended = false;
}

void Frm_many_set::Command2_Click() {
  // Saved before Unload, while the window still has a position to read.
  SaveDialogPlace(*this, kSection);
  Unload();
}

void ShowMultiInputSetup() { forms::DefaultInstance<Frm_many_set>().Show(forms::vbModeless); }

}  // namespace qor
