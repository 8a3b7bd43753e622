#include "addin/tools/frm_light_cellcol_color.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "addin/frame/picked_sheet.h"
#include "addin/tools/dialog_idioms.h"
#include "addin/tools/stored_colour.h"
#include "common/settings_file.h"
#include "common/timed_msgbox.h"
#include "common/typed_number.h"
#include "platform/forms/layout.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/format_conditions.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor {

using tools::Host;
using tools::kAppTitle;

namespace {

constexpr const char* kSection = "light_cellcol";
constexpr const char* kDefaultColour = "16711808";  // RGB(128, 0, 255)
constexpr int kDefaultInterval = 1;
constexpr int kMaxInterval = 100;  // the scroll bar's range is 0 to this

std::string ReadSetting(const char* key, const char* fallback) {
  return vb::Trim(vb::CStr(AccessIniFile("readpart", SettingsFile(), kSection, key, fallback)));
}

// A stored interval: a text that begins with a number, read as a whole number, that the scroll bar
// can show (0 to 100). Anything else (a negative or larger number, no number) is the default, so
// that no band is ever filled with a step below one row or column.
int StoredInterval(const std::string& text) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return kDefaultInterval;
  const double value = TypedNumber(text);
  if (!(value < kMaxInterval + 0.5)) return kDefaultInterval;
  return vb::CInt(value);
}

// One character of a flag string as its integer value; raises for a missing or non-digit one.
int FlagAt(const std::string& flags, std::size_t position) {
  if (position >= flags.size() || flags[position] < '0' || flags[position] > '9')
    throw std::invalid_argument("no flag at this position");
  return flags[position] - '0';
}

// The band formula of a range that starts at row (or column) first: the cells whose place counted
// from first is a multiple of step hold.
std::string BandFormula(bool rows, long first, long step) {
  return std::string("=MOD(") + (rows ? "ROW()" : "COLUMN()") + std::to_string(-first) + "," +
         std::to_string(step) + ")+1<=1";
}

}  // namespace

Frm_light_cellcol_color::Frm_light_cellcol_color() : Form("Frm_light_cellcol_color") {
  tools::SetUpToolWindow(*this, "隔行/列换色");
  Label6.Caption = "数据区域";
  Text1.Locked = true;
  Check1[0].Caption = "行";
  Check1[1].Caption = "列";
  Label4.Caption = "间隔行数";
  Text3.Locked = true;
  Text3.Text = "1";
  VScroll1.Min = 0;
  VScroll1.Max = 100;
  Text2.Locked = true;
  Text2.BorderStyle = 0;  // a colour box
  // The default colour: a load that ends before the stored one is read leaves a colour to band with.
  Text2.BackColor = tools::StoredColour(kDefaultColour);
  Check2[0].Caption = "使用条件格式";
  Check2[1].Caption = "标准格式化";
  Check2[2].Caption = "去除已存在的背景色";
  Command3[0].Caption = "确定";
  Command3[1].Caption = "关闭";
  const char* labels[] = {"类型", "隔行颜色", "选项"};
  for (int i = 0; i < 3; ++i) Label1[i].Caption = labels[i];
  // The interval's spin button as high as its box.
  forms::Layout(*this)
      .Field(Label6, forms::Cell(Text1).Width(3600))
      .Field(Label1[0], {Check1[0], Check1[1]})
      .Field(Label4, {forms::Cell(Text3).Width(600), forms::Cell(VScroll1).Width(255).Height(315)})
      .Field(Label1[1], forms::Cell(Text2).Width(600))
      .Row({Label1[2]})
      .Row({Check2[0], Check2[1], Check2[2]})
      .Buttons({Command3[0], Command3[1]})
      .Apply();
  On(Check1, &forms::Control::Click, this, &Frm_light_cellcol_color::Check1_Click);
  On(Check2, &forms::Control::Click, this, &Frm_light_cellcol_color::Check2_Click);
  On(VScroll1, &forms::Control::Change, this, &Frm_light_cellcol_color::VScroll1_Change);
  On(Text3, &forms::Control::KeyPress, this, &Frm_light_cellcol_color::Text3_KeyPress);
  On(Text1, &forms::Control::Click, this, &Frm_light_cellcol_color::Text1_Click);
  On(Text2, &forms::Control::Click, this, &Frm_light_cellcol_color::Text2_Click);
  On(Command3, &forms::Control::Click, this, &Frm_light_cellcol_color::Command3_Click);
}

// The settings come back in the order the controls raise their events; the first step that fails
// ends the load quietly and leaves the rest in their design state.
void Frm_light_cellcol_color::Form_Load() {
  try {
    const int n = StoredInterval(ReadSetting("icount", "1"));
    const std::string flags = ReadSetting("optvalue", "10010");
    const std::string colour = ReadSetting("colourvalue", kDefaultColour);
    Text2.BackColor = tools::StoredColour(colour);
    Text3.Text = std::to_string(n);
    VScroll1.Value = 100 - n;
    // Each box raises its group's click, so the last "1" of each group wins.
    for (std::size_t i = 0; i < 3; ++i) Check2[static_cast<int>(i)].Value = FlagAt(flags, i);
    for (std::size_t i = 3; i < 5; ++i) Check1[static_cast<int>(i - 3)].Value = FlagAt(flags, i);
    const xl::Range selection = Host().Selection();
    if (!selection.IsNothing()) Text1.Text = selection.Address();
  } catch (...) {
  }
}

void Frm_light_cellcol_color::Check1_Click(int index) {
  if (tools::ExclusiveCheckClick(Check1, index)) Label4.Caption = index == 0 ? "间隔行数" : "间隔列数";
}

void Frm_light_cellcol_color::Check2_Click(int index) { tools::ExclusiveCheckClick(Check2, index); }

void Frm_light_cellcol_color::VScroll1_Change() { Text3.Text = std::to_string(100 - VScroll1.Value()); }

void Frm_light_cellcol_color::Text3_KeyPress(int& keyAscii) { tools::KeepDigitKeys(keyAscii); }

void Frm_light_cellcol_color::Text1_Click() {
  try {
    const xl::Range range = tools::AskRange(*this, "请选择区域", "隔行/列换色", "");
    if (range.IsNothing()) throw std::runtime_error("cancelled");
    // The picked range keeps its sheet: the banding goes there, whichever sheet is active.
    Text1.Text = tools::RangeBoxText(range);
  } catch (...) {
    forms::MsgBox("请选择单元格区域后再选择", forms::vbOKOnly, kAppTitle);
  }
  tools::ShowAgain(*this);
}

void Frm_light_cellcol_color::Text2_Click() { tools::PickColourInto(Text2); }

void Frm_light_cellcol_color::SaveSettings() {
  std::string flags;
  for (const forms::CheckBox* box : {&Check2[0], &Check2[1], &Check2[2], &Check1[0], &Check1[1]})
    flags += std::to_string(box->Value());
  AccessIniFile("write", SettingsFile(), kSection, "icount", std::to_string(vb::CLng(vb::Val(Text3.Text()))));
  AccessIniFile("write", SettingsFile(), kSection, "optvalue", flags);
  AccessIniFile("write", SettingsFile(), kSection, "colourvalue", std::to_string(Text2.BackColor()));
}

BandingMode Frm_light_cellcol_color::Mode() const {
  BandingMode mode = BandingMode::ConditionalFormat;
  if (Check2[0].Value() == forms::vbChecked) mode = BandingMode::ConditionalFormat;
  if (Check2[1].Value() == forms::vbChecked) mode = BandingMode::DirectFill;
  if (Check2[2].Value() == forms::vbChecked) mode = BandingMode::ClearBackground;
  return mode;
}

void Frm_light_cellcol_color::Command3_Click(int index) {
  try {
    SaveSettings();
    if (index == 1) {
      Unload();
      return;
    }
    const BandingMode mode = Mode();
    if (!AreaUsable()) return;
    const xl::Range range = tools::FieldRange(Text1.Text());
    if (TellProtectedSheet(range.Parent())) return;
    Apply(range, mode);
    Unload();
  } catch (...) {
    forms::MsgBox("请选择单元格区域后再选择", forms::vbOKOnly, kAppTitle);
  }
}

bool Frm_light_cellcol_color::AreaUsable() {
  const char* refusal = nullptr;
  if (Text1.Text().empty()) refusal = "选择区域无效";
  else if (tools::NamesSeveralAreas(Text1.Text())) refusal = "该功能不支持对多区域进行操作";
  if (refusal == nullptr) return true;
  Hide();
  TimedMsgBox(refusal, kAppTitle, 0, 2000);
  tools::ShowAgain(*this);
  return false;
}

void Frm_light_cellcol_color::Apply(const xl::Range& range, BandingMode mode) {
  xl::Worksheet* sheet = &range.Parent();
  const xl::Area& area = range.FirstArea();
  const long r1 = area.row1, r2 = area.row2, c1 = area.col1, c2 = area.col2;
  // Every (interval + 1)-th row or column, at least every one.
  const long step = std::max(1L, vb::CLng(vb::Val(Text3.Text())) + 1);
  const bool rows = Check1[0].Value() == forms::vbChecked;
  const long colour = Text2.BackColor();
  switch (mode) {
    case BandingMode::ConditionalFormat:
      range.FormatConditions().Delete();
      range.FormatConditions().Add(xl::xlExpression, 0, BandFormula(rows, rows ? r1 : c1, step));
      range.FormatConditions().Item(1).Interior().SetColor(colour);
      break;
    case BandingMode::DirectFill:
      range.Interior().SetPattern(xl::xlNone);
      if (rows) {
        for (long r = r1; r <= r2; r += step) xl::Range(sheet->Self(), xl::Area{r, c1, r, c2}).Interior().SetColor(colour);
      } else {
        for (long c = c1; c <= c2; c += step) xl::Range(sheet->Self(), xl::Area{r1, c, r2, c}).Interior().SetColor(colour);
      }
      break;
    case BandingMode::ClearBackground:
      range.FormatConditions().Delete();
      range.Interior().SetPattern(xl::xlNone);
      break;
  }
}

}  // namespace qor
