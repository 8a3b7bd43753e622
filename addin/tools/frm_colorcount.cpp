/*
 * Runs the colour statistics dialog, from restoring its options to starting one of two jobs.
 * Form_Load reads the stored options, and Command1_Click writes them back before it checks the
 * input. It then either calls CountByColour or hands over to coloursavedata, depending on
 * ValueClassChosen. Combo1_Click and Check2_Click keep the controls in step with that choice.
 * Messages share one label and one timer: Hint shows them, Timer1_Timer clears them, and
 * EndRefusedRun closes a run that could not go on.
 */
#include "addin/tools/frm_colorcount.h"

#include <functional>
#include <optional>

#include "addin/frame/addin_state.h"
#include "addin/frame/picked_sheet.h"
#include "addin/records/store/sheet_kind.h"
#include "addin/tools/colour_statistics.h"
#include "addin/tools/dialog_idioms.h"
#include "common/data_paths.h"
#include "common/settings_file.h"
#include "platform/forms/layout.h"
#include "platform/vb/color.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/worksheet.h"

namespace qor {

using tools::Host;

namespace {

constexpr const char* kSection = "Colorcount";
constexpr long kRed = vb::RGB(255, 0, 0);

std::string ReadSetting(const std::string& key, const char* fallback) {
  return vb::Trim(vb::CStr(AccessIniFile("readpart", SettingsFile(), kSection, key, fallback)));
}
void WriteSetting(const std::string& key, const std::string& value) {
  AccessIniFile("write", SettingsFile(), kSection, key, value);
}

const tools::RangeField kDataField = {"颜色单元格区域", "颜色计算", false, tools::RangeTextForm::Workbook, nullptr,
                                      true};
const tools::RangeField kTargetField = {"颜色单元格区域", "颜色计算", false, tools::RangeTextForm::Workbook,
                                        nullptr, false};
const tools::RangeField kAreaField = {"单元格区域", "颜色统计", false, tools::RangeTextForm::Address, nullptr, false};

// The order is fixed: position i is the caption of Check1[i], character i of the stored flag
// string and entry i of StatisticsChoice::ticked. Moving an entry here alone would put a caption
// on the wrong statistic.
const char* const kStatistics[5] = {"求和", "计数", "平均值", "最大值", "最小值"};

// The sheet the data range lies on, which need not be the active one; the active sheet while the
// box names no range the host can find.
xl::Worksheet* DataSheet(const std::string& text) {
  try {
    const xl::Range data = tools::FieldRange(text);
    if (!data.IsNothing()) return &data.Parent();
  } catch (...) {
  }
  return Host().ActiveWorksheet();
}

}  // namespace

Frm_Colorcount::Frm_Colorcount() : Form("frm_Colorcount") {
  tools::SetUpToolWindow(*this, "颜色统计");
  Label1.Caption = "数据单元格";
  Label2.Caption = "目标单元格";
  Label3[1].Caption = "颜色选项：";
  Label4[1].Caption = "计算选项：";
  for (int i = 0; i < 5; ++i) Check1[i].Caption = kStatistics[i];
  Check2.Caption = "赋值";
  Picture1.Enabled = false;
  Label7[0].Caption = "合格区域";
  Label7[1].Caption = "不合格区域";
  Label5[0].Caption = "值";
  Label5[1].Caption = "值";
  Label5[2].Caption = "超上内控值";
  Label5[3].Caption = "超下内控值";
  Check3.Caption = "超差变色";
  Check4.Caption = "横向统计";
  Command1.Caption = "确定";
  Command2.Caption = "关闭";
  Combo1.Style = forms::vbComboDropdownList;
  // The four range boxes are locked, so their text comes from picking cells and, for Text1, from
  // the selection at load. The background set here is the one Timer1_Timer goes back to after a
  // red warning.
  for (forms::TextBox* box : {&Text1, &Text2, &Text3[0], &Text3[1]}) {
    box->Locked = true;
    box->BackColor = forms::vbWindowBackground;
  }
  Label6.Visible = false;
  Label6.BackColor = vb::RGB(0, 255, 255);
  Label6.Font.Name = "宋体";
  Label6.Font.Size = 10.5;
  Label6.AutoSize = true;
  // The ranges and the colour choice, the statistics, then the panel of the 赋值 options: each area
  // with its value, each check box with its control value.
  forms::Layout(*this)
      .Field(Label1, forms::Cell(Text1).Width(3600))
      .Field(Label2, forms::Cell(Text2).Width(3600))
      .Field(Label3[1], forms::Cell(Combo1).Width(1500))
      .Row({Label4[1]})
      .Row({Check1[0], Check1[1], Check1[2], Check1[3], Check1[4]})
      .Row({Check2})
      .Group(Picture1,
             [&](forms::Layout& panel) {
               panel.Field(Label7[0], {forms::Cell(Text3[0]).Width(2400), Label5[0], forms::Cell(Text4[0]).Width(900)})
                   .Field(Label7[1], {forms::Cell(Text3[1]).Width(2400), Label5[1], forms::Cell(Text4[1]).Width(900)})
                   .Row({Check3, Label5[2], forms::Cell(Text4[2]).Width(900)})
                   .Row({Check4, Label5[3], forms::Cell(Text4[3]).Width(900)});
             })
      .Buttons({Command1, Command2})
      .Apply();
  // The hint shows at the left end of the buttons' row.
  Label6.Move(Label1.Left(), Command1.Top() + (Command1.Height() - forms::LineHeightTwips(Label6.Font)) / 2);
  // The timer stands still until Hint or EndRefusedRun starts it.
  Timer1.Interval = 2500;
  Timer1.Enabled = false;
  On(Combo1, &forms::Control::Click, this, &Frm_Colorcount::Combo1_Click);
  On(Check2, &forms::Control::Click, this, &Frm_Colorcount::Check2_Click);
  Text1.MouseDown = [this](int, int, float, float) { Text1_MouseDown(); };
  Text2.MouseDown = [this](int, int, float, float) { Text2_MouseDown(); };
  // The index is captured by value because the handler runs long after this binding function has
  // returned.
  Text3.Bind([this](forms::TextBox& box) {
    const int index = box.Index();
    box.MouseDown = [this, index](int, int, float, float) { Text3_MouseDown(index); };
  });
  On(Command1, &forms::Control::Click, this, &Frm_Colorcount::Command1_Click);
  Command2.Click = [this] { Unload(); };
  Timer1.Tick = [this] { Timer1_Timer(); };
}

// The eight flags are the five statistics, then Check2, Check3 and Check4. With "10000011" the
// first statistic, Check3 and Check4 are ticked and the rest are cleared.
void Frm_Colorcount::Form_Load() {
  std::string flags = ReadSetting("checkcolour", "11111111");
  // A text of another length falls back to all ticked, which also keeps flags[i] within the string
  // in the loop below.
  if (flags.size() != 8) flags = "11111111";
  const std::string combo = ReadSetting("checkCombo", "0");
  for (int i = 0; i < 4; ++i) Text4[i].Text = ReadSetting("Colorvalue" + std::to_string(i), "");

  Combo1.Clear();
  Combo1.AddItem("背景颜色");
  Combo1.AddItem("字体颜色");
  // Text that is no number selects the first entry. A number other than 0 or 1, such as the -1
  // stored when nothing was chosen, sets no entry here.
  if (!vb::IsNumeric(vb::Variant(combo))) {
    Combo1.ListIndex = 0;
  } else {
    const double index = vb::Val(combo);
    if (index == 0 || index == 1) Combo1.ListIndex = static_cast<int>(index);
  }

  forms::CheckBox* boxes[8] = {&Check1[0], &Check1[1], &Check1[2], &Check1[3], &Check1[4], &Check2, &Check3, &Check4};
  for (int i = 0; i < 8; ++i) boxes[i]->Value = flags[i] == '1' ? forms::vbChecked : forms::vbUnchecked;

  // The current selection is only a convenience as the first data range. If the host cannot supply
  // it, the dialog still opens and the box is left as it was.
  try {
    const xl::Range selection = Host().Selection();
    if (!selection.IsNothing()) Text1.Text = tools::RangeFieldText(selection, tools::RangeTextForm::Workbook);
  } catch (...) {
  }
}

// Choosing the font colour disables Check2 without removing its tick, so the tick alone would not
// tell whether the mode applies.
bool Frm_Colorcount::ValueClassChosen() const { return Check2.Value() == forms::vbChecked && Check2.Enabled(); }

void Frm_Colorcount::Combo1_Click() {
  // Entry 1 is the font colour, for which the mode is not offered. The handler is called directly
  // because the controls that depend on Check2 must follow its enabled state as well as its tick.
  Check2.Enabled = Combo1.ListIndex() != 1;
  Check2_Click();
}

void Frm_Colorcount::Check2_Click() {
  const bool on = ValueClassChosen();
  // The mode's own controls and the five statistics are enabled in opposition. Ticks on disabled
  // statistics stay as they are and are still stored by Command1_Click.
  for (forms::Control* c : std::initializer_list<forms::Control*>{
           &Check3, &Check4, &Picture1, &Label5[0], &Label5[1], &Label5[2], &Label5[3], &Text4[0], &Text4[1],
           &Text4[2], &Text4[3], &Label7[0], &Label7[1], &Text3[0], &Text3[1]})
    c->Enabled = on;
  for (int i = 0; i < 5; ++i) Check1[i].Enabled = !on;
  if (!on) return;
  const xl::Sheet* active = Host().ActiveSheet();
  const SheetKind kind = GetSheetKind(GetSystemDatabasePath(), active != nullptr ? active->Name() : "");
  // The kind is looked up by the active sheet's name, or by an empty name when there is no active
  // sheet. On a refusal Check2 is disabled too, and it becomes available again when Combo1_Click
  // runs with the fill colour chosen.
  if (kind == NotRecordSheet || kind == BaseDataSheet) {
    Hint("本工作表不支持赋值");
    Check2.Value = forms::vbUnchecked;
    Check2.Enabled = false;
  }
}

void Frm_Colorcount::SetHintText(const std::string& text) {
  Label6.Caption = text;
  Label6.ApplyAutoSize();
}

void Frm_Colorcount::Hint(const std::string& text, forms::Control* redBox) {
  if (redBox != nullptr) redBox->BackColor = kRed;
  SetHintText(text);
  Label6.Visible = true;
  // Switching the timer off and on starts the interval afresh. A second hint 2000 ms after the
  // first therefore stays until 4500 ms, not 2500.
  Timer1.Enabled = false;
  Timer1.Enabled = true;
}

void Frm_Colorcount::Timer1_Timer() {
  // Stopping the timer first makes it fire once per hint. All four range boxes are reset, since
  // nothing records which of them was red.
  Timer1.Enabled = false;
  Label6.Visible = false;
  for (forms::TextBox* box : {&Text1, &Text2, &Text3[0], &Text3[1]}) box->BackColor = forms::vbWindowBackground;
}

void Frm_Colorcount::EndRefusedRun() {
  Label6.Visible = true;
  Timer1.Enabled = false;
  Timer1.Enabled = true;
  // An error from the host is swallowed so that the line after it still runs and the suspended
  // flag is cleared.
  try {
    Host().SetScreenUpdating(true);
  } catch (...) {
  }
  State().EventsSuspended = false;
}

void Frm_Colorcount::Text1_MouseDown() {
  xl::Range picked;
  try {
    if (tools::PickRangeInto(*this, Text1, kDataField, picked) == tools::RangePick::Cancelled)
      Hint("未选择单元格区域", &Text1);
  } catch (...) {
  }
  // Standing after the try block, this brings the dialog back whether the pick succeeded, was
  // cancelled or threw.
  tools::ShowAgain(*this);
}

void Frm_Colorcount::Text2_MouseDown() {
  xl::Range picked;
  try {
    if (tools::PickRangeInto(*this, Text2, kTargetField, picked) == tools::RangePick::Cancelled)
      Hint("未选择单元格区域", &Text2);
  } catch (...) {
  }
  tools::ShowAgain(*this);
}

void Frm_Colorcount::Text3_MouseDown(int index) {
  xl::Range picked;
  try {
    // The box keeps the address alone, read on the record sheet the grading runs on: a range on
    // another sheet is refused and the box emptied.
    if (tools::PickRangeInto(*this, Text3[index], kAreaField, picked) == tools::RangePick::Picked &&
        RefusedOffActiveSheet(picked))
      Text3[index].Text = "";
  } catch (...) {
  }
  tools::ShowAgain(*this);
}

void Frm_Colorcount::Command1_Click() {
  // The options are stored first, so that a refused run keeps them as well.
  std::string flags;
  // The characters must be added in the order in which Form_Load reads them back.
  for (int i = 0; i < 5; ++i) flags += Check1[i].Value() == forms::vbChecked ? '1' : '0';
  for (const forms::CheckBox* box : {&Check2, &Check3, &Check4}) flags += box->Value() == forms::vbChecked ? '1' : '0';
  WriteSetting("checkcolour", flags);
  WriteSetting("checkCombo", std::to_string(Combo1.ListIndex()));
  for (int i = 0; i < 4; ++i) WriteSetting("Colorvalue" + std::to_string(i), vb::Trim(Text4[i].Text()));

  const bool valueClass = ValueClassChosen();
  // Only the first five flags are statistics. The mode needs none of them, so it passes with all
  // five clear.
  if (flags.substr(0, 5) == "00000" && !valueClass) {
    Hint("必须选择一项计算选项");
    return EndRefusedRun();
  }
  bool hasData = false;
  try {
    xl::Worksheet* sheet = DataSheet(Text1.Text());
    // A blank sheet has the single cell A1 as its used range, and its value is empty. A used range
    // of several cells gives an array and counts as data.
    hasData = sheet != nullptr && !sheet->UsedRange().Value().IsEmpty();
  } catch (...) {
  }
  if (!hasData) {
    Hint("工作表无数据");
    return EndRefusedRun();
  }
  // An empty box is only coloured and the label's text set. The label itself appears when the run
  // ends in EndRefusedRun.
  if (Text1.Text().empty()) {
    Text1.BackColor = kRed;
    SetHintText("单元格地址为空");
  }
  if (Text2.Text().empty()) {
    Text2.BackColor = kRed;
    SetHintText("单元格地址为空");
  }
  xl::Range data, target;
  try {
    data = tools::FieldRange(Text1.Text());
    target = tools::FieldRange(Text2.Text());
  } catch (...) {
    return EndRefusedRun();
  }
  // Both addresses have been resolved by now, so one that throws stops this mode as well as the
  // statistics.
  if (valueClass) return coloursavedata();
  // The dialog closes only after a successful run; otherwise it stays open for a correction.
  if (CountByColour(data, target))
    Unload();
  else
    EndRefusedRun();
}

std::string Frm_Colorcount::GetColor(long colour) { return tools::ColourKey(colour); }
std::string Frm_Colorcount::GetColorName(long colour) { return tools::ColourName(colour); }
// The last argument of ColourExtremes chooses the largest values when true and the smallest when
// false.
std::map<long, double> Frm_Colorcount::ColorDicMax(const xl::Range& cells, bool fontColour) {
  return tools::ColourExtremes(cells, fontColour, true);
}
std::map<long, double> Frm_Colorcount::ColorDicMin(const xl::Range& cells, bool fontColour) {
  return tools::ColourExtremes(cells, fontColour, false);
}

bool Frm_Colorcount::CountByColour(const xl::Range& data, const xl::Range& target) {
  tools::StatisticsChoice choice;
  choice.fontColour = Combo1.ListIndex() == 1;
  for (int i = 0; i < 5; ++i) choice.ticked[i] = Check1[i].Value() == forms::vbChecked;
  return tools::WriteColourStatistics(data, target, choice);
}

}  // namespace qor
