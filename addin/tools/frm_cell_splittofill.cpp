#include "addin/tools/frm_cell_splittofill.h"

#include "addin/tools/dialog_idioms.h"
#include "addin/tools/split_pieces.h"
#include "addin/tools/table_headers.h"
#include "common/resume_next.h"
#include "common/settings_file.h"
#include "common/timed_msgbox.h"
#include "common/window_helpers.h"
#include "platform/forms/constants.h"
#include "platform/forms/layout.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/worksheet.h"

namespace qor {

using tools::Host;
using tools::kAppTitle;

namespace {

constexpr const char* kSection = "cellsplit";
constexpr const char* kSeveralAreas = "该功能不支持对多区域进行操作";
constexpr int kWidthKind = 5;

const tools::RangeField kSourceField{"选择单元格", "在Excel中选取", true, tools::RangeTextForm::Sheet,
                                     kSeveralAreas, false};

std::string ReadSetting(const char* key, const char* fallback) {
  return vb::Trim(vb::CStr(AccessIniFile("readpart", SettingsFile(), kSection, key, fallback)));
}

// A cell value as the split takes it: its ordinary text form (an error value gives no text).
std::string ValueText(const vb::Variant& value) {
  std::string text;
  ResumeNext([&] { text = vb::CStr(value); });
  return text;
}

// Writes the pieces from the cell (row, column): across the row, or down the column. A write the
// host refuses (a protected sheet, past the sheet's edge) is skipped, and so is one over a table's
// header row, which would rename its columns; gives the number of cells it left unwritten.
long WritePieces(xl::Worksheet& sheet, long row, long column, const std::vector<std::string>& pieces, bool down,
                 std::string& why) {
  const long n = static_cast<long>(pieces.size());
  vb::Array cells = down ? vb::Array(1, n, 1, 1) : vb::Array(1, 1, 1, n);
  for (long j = 0; j < n; ++j) {
    if (down) cells(j + 1, 1) = vb::Variant(pieces[j]);
    else cells(1, j + 1) = vb::Variant(pieces[j]);
  }
  try {
    xl::Range block = sheet.Cells(row, column).Resize(down ? n : 1, down ? 1 : n);
    if (tools::TouchesTableHeader(block)) {
      if (why.empty()) why = "表格的标题行不能写入";
      return n;
    }
    block.SetValue(vb::Variant(std::move(cells)));
  } catch (const std::exception& refused) {
    // The host's own words for the first refusal (a protected sheet) go to the person.
    if (why.empty()) why = refused.what();
    return n;
  } catch (...) {
    return n;
  }
  return 0;
}

}  // namespace

Frm_cell_splittofill::Frm_cell_splittofill() : Form("Frm_cell_splittofill") {
  tools::SetUpToolWindow(*this, "分割单元格填充");
  Label1[0].Caption = "分割区域";
  Label1[1].Caption = "类型";
  Label1[2].Caption = "分割依据";
  Text1.Locked = true;
  // Both boxes are borderless; their shapes frame them.
  Text1.BorderStyle = 0;
  Text2.BorderStyle = 0;
  Combo1.Style = forms::vbComboDropdownList;
  Combo2.Style = forms::vbComboDropdownList;
  for (forms::Control* box : std::initializer_list<forms::Control*>{&Text1, &Combo1, &Combo2, &Text2}) {
    box->Font.Name = "宋体";
    box->Font.Size = 10.5;
  }
  Command1.Caption = "确定";
  Command2.Caption = "关闭";
  // The separator list as wide as its longest kind, its text box beside it.
  forms::Layout(*this)
      .Field(Label1[0], forms::Cell(Text1).Width(3600))
      .Field(Label1[1], forms::Cell(Combo1).Stretch())
      .Field(Label1[2], {forms::Cell(Combo2).Width(2160), forms::Cell(Text2).Stretch()})
      .Buttons({Command1, Command2})
      .Apply();
  PlaceFocusFrame(Shape1, Text1);
  PlaceFocusFrame(Shape2, Text2);
  On(Combo2, &forms::Control::Click, this, &Frm_cell_splittofill::Combo2_Click);
  On(Text2, &forms::Control::KeyPress, this, &Frm_cell_splittofill::Text2_KeyPress);
  On(Text1, &forms::Control::Click, this, &Frm_cell_splittofill::Text1_Click);
  On(Command1, &forms::Control::Click, this, &Frm_cell_splittofill::Command1_Click);
  On(Command2, &forms::Control::Click, this, &Frm_cell_splittofill::Command2_Click);
}

void Frm_cell_splittofill::Form_Load() {
  try {
    Combo1.Clear();
    for (const char* item : {"分割至多列", "分割至多行"}) Combo1.AddItem(item);
    Combo2.Clear();
    for (const char* item : {"空格", "另起一行", "分号", "拆分为文本和数字", "其它", "指定宽度"}) Combo2.AddItem(item);
    const std::string combo = ReadSetting("splitcombo", "0000");
    const std::string text = ReadSetting("splittext", "");
    // A stored choice that is no list index ends the load here.
    auto digit = [&combo](std::size_t at, int count) {
      const int d = at < combo.size() ? combo[at] - '0' : 0;
      if (d < 0 || d >= count) throw std::out_of_range("no such list entry");
      return d;
    };
    Combo1.ListIndex = digit(0, Combo1.ListCount());
    Combo2.ListIndex = digit(1, Combo2.ListCount());
    Text2.Text = text;
    const xl::Range selection = Host().Selection();
    if (!selection.IsNothing()) Text1.Text = tools::RangeFieldText(selection, tools::RangeTextForm::Sheet);
  } catch (...) {
  }
}

void Frm_cell_splittofill::Combo2_Click() {
  Text2.Text = "";
  Text2.Enabled = Combo2.ListIndex() > 3;
}

void Frm_cell_splittofill::Text2_KeyPress(int& keyAscii) {
  if (Combo2.ListIndex() == kWidthKind) tools::KeepDigitKeys(keyAscii);
}

void Frm_cell_splittofill::Text1_Click() {
  xl::Range picked;
  ResumeNext([&] {
    if (tools::PickRangeInto(*this, Text1, kSourceField, picked) == tools::RangePick::Cancelled)
      forms::MsgBox("请选择单元格区域后再选择", forms::vbOKOnly, kAppTitle);
  });
  tools::ShowAgain(*this);
}

void Frm_cell_splittofill::Command2_Click() { Unload(); }

void Frm_cell_splittofill::Refuse(const std::string& text, int icon) {
  Hide();
  TimedMsgBox(text, kAppTitle, icon, 2000);
  tools::ShowAgain(*this);
}

bool Frm_cell_splittofill::ReadSource(std::vector<std::string>& texts) {
  // A reference that names nothing the host can find (a sheet renamed or deleted since) is as
  // unusable as an empty one.
  xl::Range source;
  try {
    if (!Text1.Text().empty()) source = tools::FieldRange(Text1.Text());
  } catch (...) {
  }
  if (source.IsNothing()) {
    Refuse("引用无效", forms::vbCritical);
    return false;
  }
  if (source.AreasCount() > 1) {
    Refuse(kSeveralAreas, forms::vbCritical);
    return false;
  }
  xl::Worksheet& sheet = source.Parent();
  const xl::Range data = Host().Intersect(source, sheet.UsedRange());
  if (data.IsNothing()) {
    Refuse("选择区无数据", 0);
    return false;
  }
  if (data.Columns().Count() > 1) {
    Refuse("要分割的数据必须是单列数据", 0);
    return false;
  }
  const vb::Variant values = source.Count() == 1 ? source.Value() : data.Value();
  if (!values.IsArray()) {
    texts.push_back(ValueText(values));
    return true;
  }
  const vb::Array& column = values.AsArray();
  for (long r = 1; r <= column.UBound(1); ++r) texts.push_back(ValueText(column(r, 1)));
  return true;
}

void Frm_cell_splittofill::Command1_Click() {
  xl::Application& host = Host();
  if (host.ActiveWorkbook() == nullptr) return;
  std::vector<std::string> texts;
  if (!ReadSource(texts)) return;
  Hide();
  xl::Range target;
  ResumeNext([&] {
    const xl::Range selection = host.Selection();
    target = host.InputBoxRange("粘贴至(选择单个单元格)", "分割单元格", selection.IsNothing() ? "" : selection.Address());
  });
  if (target.IsNothing()) {
    tools::ShowAgain(*this);
    return;
  }
  host.SetScreenUpdating(false);
  const long originRow = target.Row(), originColumn = target.Column();
  const bool down = Combo1.ListIndex() == 1;
  const auto kind = static_cast<tools::SplitKind>(Combo2.ListIndex());
  const std::string parameter = Text2.Text();
  xl::Worksheet& sheet = target.Parent();
  long unwritten = 0;
  std::string why;
  for (long k = 0; k < static_cast<long>(texts.size()); ++k) {
    const std::vector<std::string> pieces = tools::SplitPieces(texts[k], kind, parameter);
    if (pieces.empty()) continue;
    unwritten +=
        WritePieces(sheet, down ? originRow : originRow + k, down ? originColumn + k : originColumn, pieces, down, why);
  }
  if (unwritten > 0) {
    // Refused writes (a protected target) are no success: the person hears of them and keeps the
    // dialog with its choices, which are stored only by a run that wrote everything.
    host.SetScreenUpdating(true);
    Refuse("有" + std::to_string(unwritten) + "个单元格无法写入" + (why.empty() ? "" : "：\r" + why), forms::vbCritical);
    return;
  }
  AccessIniFile("write", SettingsFile(), kSection, "splitcombo",
                std::to_string(Combo1.ListIndex()) + std::to_string(Combo2.ListIndex()));
  AccessIniFile("write", SettingsFile(), kSection, "splittext", vb::Trim(Text2.Text()));
  Unload();
  host.SetScreenUpdating(true);
}

}  // namespace qor
