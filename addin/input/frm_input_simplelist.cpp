#include "addin/input/frm_input_simplelist.h"

#include "addin/frame/addin_state.h"
#include "addin/input/dialog_place.h"
#include "addin/input/dynamic_list_source.h"
#include "addin/input/validation_replace.h"
#include "common/data_files_reach.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/resume_next.h"
#include "common/timed_msgbox.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "platform/system/machine.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/address.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/validation.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

constexpr const char* kCount = "合计：";

xl::Application* Host() { return State().HostApplication; }

// The range's areas, each as a reference to its sheet (the name quoted as the host quotes it when it
// holds a comma, "!" or a blank), joined by ",".
std::string PartsWithSheet(const xl::Range& range) {
  std::string text;
  for (const xl::Range& area : range.Areas())
    text += (text.empty() ? "" : ",") + xl::SheetReference(range.Parent().Name(), area.Address());
  return text;
}

std::string Text(const vb::Variant& v) { return v.IsNull() || v.IsEmpty() ? std::string() : vb::CStr(v); }

}  // namespace

Frm_input_simplelist::Frm_input_simplelist() : Form("Frm_input_simplelist") {
  LayFixedDialog(*this, "创建简单列表", 7410, 6720);
  StartUpPosition = forms::vbStartUpScreen;
  Label1[0].Caption = "作用区域：";
  Label1[0].Move(150, 240);
  Text1[0].Move(150, 550, 2650, 375);
  Text1[0].BorderStyle = 0;
  Shape1[0].Move(130, 540, 2690, 405);
  Command1[0].Caption = "－";
  Command1[0].Move(2820, 540, 375, 405);
  Label4[1].Caption = "数据来源";
  Label4[1].Move(240, 1015);  // on the panel's frame, clear of the panel itself
  Shape1[2].Move(150, 1150, 3100, 1700);
  Picture1.BorderStyle = 0;
  Picture1.Enabled = false;
  // A little higher than designed, so that the last source box lies wholly inside.
  Picture1.Move(240, 1240, 2935, 1520);
  const char* sources[] = {"手动输入值或引用单元格值：", "自定义列表", "单列录入基础数据"};
  for (int i = 0; i <= 2; ++i) {
    Check1[i].Caption = sources[i];
    Check1[i].Container = "Picture1";
    Shape1[i].BackStyle = 1;
    Shape1[i].FillColor = forms::vbButtonFace;
    Shape1[i].BorderColor = 0x808080;
  }
  Check1[0].Move(20, 20, 2775, 255);
  Check1[1].Move(20, 860, 1575, 255);
  Check1[2].Move(20, 1250, 2055, 255);
  Text1[1].Container = "Picture1";
  Text1[1].Move(250, 380, 2250, 375);
  Text1[1].BorderStyle = 0;
  Shape1[1].Container = "Picture1";
  Shape1[1].Move(230, 360, 2290, 405);
  Command1[1].Container = "Picture1";
  Command1[1].Caption = "－";
  Command1[1].Move(2520, 360, 375, 405);
  Label3.Container = "Picture1";
  Label3.Visible = false;
  Label3.Move(2520, 1080);
  Label4[0].Caption = "列表框";
  Label4[0].Move(180, 2960);
  List1.Move(150, 3200, 3100, 2940);
  Label2.Caption = kCount;
  Label2.Move(480, 6342);
  Label1[1].Caption = "作用区域：";
  Label1[1].Move(4960, 240);
  Picture2.Picture = ProgramFolder() + "picture/simplelist.bmp";  // the three sources and the list they make
  // The illustration takes the list's place under the panel's heading (the two are never shown
  // together).
  Picture2.Move(3400, 550, 3900, 5640);
  List2.Move(3400, 550, 3900, 5640);
  Check2.Caption = "限录入设定数据";
  Check2.Move(1880, 6305, 1575, 255);
  Command3[0].Caption = "范例";
  Command3[0].Visible = false;
  Command3[0].Move(4080, 6240, 855, 375);
  Command3[1].Caption = "确定";
  Command3[1].Move(5120, 6245, 855, 375);
  Command3[2].Caption = "关闭";
  Command3[2].Move(6400, 6245, 855, 375);
  // The captions placed without a size take their text's.
  for (forms::Label* label : {&Label1[0], &Label4[1], &Label4[0], &Label2, &Label1[1]}) label->AutoSize = true;
  forms::On(Check1, &forms::Control::Click, this, &Frm_input_simplelist::Check1_Click);
  forms::On(Text1, &forms::Control::Change, this, &Frm_input_simplelist::Text1_Change);
  forms::On(Command1, &forms::Control::Click, this, &Frm_input_simplelist::Command1_Click);
  forms::On(List2, &forms::Control::Click, this, &Frm_input_simplelist::List2_Click);
  forms::On(Command3, &forms::Control::Click, this, &Frm_input_simplelist::Command3_Click);
}

void Frm_input_simplelist::Form_Load() {
  ResumeNext([&] {
    if (Host() == nullptr) return;
    const xl::Range selection = Host()->Selection();
    if (!selection.IsNothing()) Text1[0].Text = PartsWithSheet(selection);
  });
  List1.Clear();
  Check1[0].Value = forms::vbChecked;
  Picture1.Enabled = true;
}

void Frm_input_simplelist::Check1_Click(int index) {
  // Clearing and ticking the boxes here raises their clicks again: those are part of this switch.
  if (switching_) return;
  switching_ = true;
  ResumeNext([&] { SwitchSource(index); });
  switching_ = false;
}

void Frm_input_simplelist::SwitchSource(int index) {
  Text1[1].Enabled = false;
  int kind = index;
  if (Check1[0].Value() != forms::vbChecked && Check1[1].Value() != forms::vbChecked &&
      Check1[2].Value() != forms::vbChecked) {
    kind = 0;  // the ticked box was cleared: back to typed values
    Check1[0].Value = forms::vbChecked;
  }
  List1.Clear();
  Label2.Caption = kCount;
  if (Check1[kind].Value() == forms::vbChecked) {
    for (int i = 0; i <= 2; ++i)
      if (i != kind) Check1[i].Value = forms::vbUnchecked;
    Label3.Caption = std::to_string(kind);
    const bool typed = kind == 0;
    Text1[1].Enabled = typed;
    Command1[1].Enabled = typed;
    List2.Visible = !typed;
    Picture2.Visible = typed;
    if (kind == 1) {
      List2.Clear();
      ResumeNext([&] {
        for (long n = 1; n <= Host()->CustomListCount(); ++n) {
          const vb::Array items = Host()->GetCustomListContents(n).AsArray();
          std::string line;
          for (long i = items.LBound(); i <= items.UBound(); ++i) line += (i > items.LBound() ? "," : "") + Text(items(i));
          List2.AddItem(line);
        }
      });
    } else if (kind == 2) {
      singledadaipen();
    }
  }
  List2.Move(3400, 550);
  Picture2.Move(3400, 550);
  Label1[1].Caption = Check1[kind].Caption();
}

void Frm_input_simplelist::Text1_Change(int index) {
  if (index != 1) return;
  List1.Clear();
  if (Text1[1].Text().empty()) return;
  for (const std::string& item : vb::Split(Text1[1].Text(), ",")) List1.AddItem(item);
}

void Frm_input_simplelist::Command1_Click(int index) {
  Hide();
  xl::Range range;
  ResumeNext([&] {
    if (Host() != nullptr) range = Host()->InputBoxRange("请选择区域", "简单下拉列表");
  });
  if (!range.IsNothing()) {
    if (index == 0) {
      Text1[0].Text = PartsWithSheet(range);
    } else {
      Text1[1].Text = xl::SheetReference(range.Parent().Name(), range.Address());
      ListSourceRange(range);
    }
  }
  Show(forms::vbModal);
}

// The non-empty values of a source row or column, in order.
void Frm_input_simplelist::ListSourceRange(const xl::Range& range) {
  List1.Clear();
  const xl::Area area = range.FirstArea();
  if ((area.Rows() == 1) == (area.Columns() == 1)) {
    TimedMsgBox("请选中单列或单行", "数据来源", forms::vbExclamation, 2000);
  } else {
    xl::Worksheet& sheet = range.Parent();
    for (long r = area.row1; r <= area.row2; ++r)
      for (long c = area.col1; c <= area.col2; ++c) {
        const std::string text = ListValueText(sheet.Cells(r, c).Value());
        if (!text.empty()) List1.AddItem(text);
      }
  }
  ShowCount();
}

void Frm_input_simplelist::ShowCount() { Label2.Caption = kCount + std::to_string(List1.ListCount()); }

void Frm_input_simplelist::singledadaipen() {
  const std::string database = GetSystemDatabasePath();
  if (database.empty()) return;
  List1.Clear();
  List2.Clear();
  try {
    db::Connection cn(ConnectionString(database));
    for (db::Recordset rs = cn.Open("SELECT DISTINCT 字段名 FROM 单列录入基础数据"); !rs.Eof(); rs.MoveNext())
      List2.AddItem(Text(rs.Value(0)));
    if (List2.ListCount() == 0) TimedMsgBox("请先在【录入→单列基础数据】添加数据", "提示", 0, 2500);
  } catch (...) {
    TimedMsgBox("操作系统是精简版本，不支持本功能", "提示", forms::vbCritical, 2500);
  }
}

void Frm_input_simplelist::list_add_data() {
  const std::string database = GetSystemDatabasePath();
  if (database.empty()) return;
  try {
    db::Connection cn(ConnectionString(database));
    db::Recordset rs = cn.Open("SELECT 数据 FROM 单列录入基础数据 WHERE 字段名 = ? ORDER BY 序号 ASC",
                               {vb::Variant(List2.Text())});
    List1.Clear();
    for (; !rs.Eof(); rs.MoveNext()) List1.AddItem(Text(rs.Value(0)));
  } catch (...) {
  }
}

void Frm_input_simplelist::List2_Click() {
  if (List2.ListIndex() < 0) {
    TimedMsgBox("请选中数据行进行填充", "Morvel工具箱", forms::vbExclamation, 2000);
    return;
  }
  const std::string kind = Label3.Caption();
  if (kind == "1") {
    List1.Clear();
    ResumeNext([&] {
      const vb::Array items = Host()->GetCustomListContents(List2.ListIndex() + 1).AsArray();
      for (long i = items.LBound(); i <= items.UBound(); ++i) List1.AddItem(Text(items(i)));
    });
  } else if (kind == "2") {
    list_add_data();
  } else {
    return;
  }
  ShowCount();
}

void Frm_input_simplelist::Command3_Click(int index) {
  if (index == 0) OpenExample();
  else if (index == 1) SetList();
  else Unload();
}

void Frm_input_simplelist::SetList() {
  if (List1.ListCount() == 0) {
    TimedMsgBox("请添加有效数据后再设置", "Morvel工具箱", forms::vbQuestion, 2000);
    return;
  }
  try {
    const xl::Range target = Host()->Range(Text1[0].Text());
    std::string list;
    for (int i = 0; i < List1.ListCount(); ++i) list += (i > 0 ? "," : "") + List1.List(i);
    if (forms::MsgBox("当前选中区域如已包含数据有效性验证，此操作将会删除原有数据验证，是否继续？", forms::vbYesNo,
                      "提示") == forms::vbYes) {
      // A list the host does not take gives the area its old validation back.
      ReplaceValidation(target, [&](const xl::Validation& v) {
        v.Add(xl::xlValidateList, xl::xlValidAlertStop, xl::xlBetween, list);
        v.SetIgnoreBlank(true);
        v.SetInCellDropdown(true);
        v.SetIMEMode(0);
        v.SetShowInput(true);
        v.SetShowError(Check2.Value() == forms::vbChecked);
      });
    }
    Unload();
  } catch (...) {
    TimedMsgBox("当前工作表保护，不能设置\r需设置请先取消工作表保护", "Morvel工具箱", 0, 2000);
  }
}

void Frm_input_simplelist::OpenExample() {
  xl::Application* host = Host();
  if (host == nullptr) return;
  if (host->Workbooks().Find("简单下拉列表.xlsx") != nullptr) {
    forms::MsgBox("文件已打开", forms::vbOKOnly, "Morvel工具箱");
    return;
  }
  const bool open = forms::MsgBox("打开范例会关闭当前窗口，是否继续打开？", forms::vbYesNo | forms::vbQuestion,
                                  "Morvel工具箱") == forms::vbYes;
  Unload();
  if (open) ResumeNext([&] { host->Workbooks().Open(sys::ProgramFolder() / "Examples" / "简单下拉列表.xlsx"); });
}

// The dialog lists the single-column base data of the data folder: a folder or file that cannot be
// reached is named before it is shown, never taken for base data not added yet.
void ShowSimpleListSetup() {
  if (!DataFilesReachable()) return;
  forms::DefaultInstance<Frm_input_simplelist>().Show(forms::vbModal);
}

}  // namespace qor
