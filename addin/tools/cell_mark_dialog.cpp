/*
 * Common behaviour of the dialogs that mark cells by colour. The constructor wires the controls to
 * the handlers below; a derived dialog supplies OptionFlags, Run and ClearMarks, and
 * Command2_Click calls them. A run is built from the protected helpers: MayRun, then ResolveBox
 * for a box, MayMark before colours change, then Mark or ClearColours. The swatches' BackColor is
 * the one place the chosen colours live: loading fills it, Mark reads it and SaveOptions stores
 * it. Whatever needs the worksheet or a notice hides the dialog first and shows it again
 * afterwards.
 */
#include "addin/tools/cell_mark_dialog.h"

#include <stdexcept>

#include "addin/frame/picked_sheet.h"
#include "addin/tools/dialog_idioms.h"
#include "addin/tools/stored_colour.h"
#include "common/resume_next.h"
#include "common/settings_file.h"
#include "common/timed_msgbox.h"
#include "common/window_helpers.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/color.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/address.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range_format.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace qor::tools {
namespace {

constexpr const char* kDefaultFill = "8453888";  // RGB(128, 255, 128)
constexpr const char* kDefaultFont = "255";      // RGB(255, 0, 0)

}  // namespace

// The range boxes are locked, so their text comes from a picked range or the selection and not
// from typing. The swatches start disabled, to match check boxes that are not ticked, and
// Check5_Click keeps the two in step from then on.
CellMarkDialog::CellMarkDialog(std::string name, std::string section)
    : Form(std::move(name)), section_(std::move(section)) {
  for (int i = 0; i < 2; ++i) {
    Text1[i].Locked = true;
    Text5[i].Locked = true;
    Text5[i].Enabled = false;
    Text5[i].BorderStyle = 0;  // a swatch: its shape frames it
  }
  // The swatches start with the default colours: a load that ends before the stored ones are read
  // leaves colours the run can mark with and the buttons can store.
  Text5[0].BackColor = StoredColour(kDefaultFill);
  Text5[1].BackColor = StoredColour(kDefaultFont);
  Label4.Caption = "选中结果处理";
  Check5[0].Caption = "背景色";
  Check5[1].Caption = "字体颜色";
  Command2[0].Caption = "确定";
  // The clear button starts hidden; a dialog that wants ClearMarks to be reachable has to show it
  // and give it a caption.
  Command2[1].Visible = false;
  Command2[2].Caption = "关闭";
  On(Text1, &forms::Control::Click, this, &CellMarkDialog::Text1_Click);
  On(Text5, &forms::Control::Click, this, &CellMarkDialog::Text5_Click);
  On(Check5, &forms::Control::Click, this, &CellMarkDialog::Check5_Click);
  On(Command2, &forms::Control::Click, this, &CellMarkDialog::Command2_Click);
}

void CellMarkDialog::RangeRow(forms::Layout& layout, int index) {
  layout.Field(Label1[index], forms::Cell(Text1[index]).Width(3600));
}

void CellMarkDialog::MarkingRows(forms::Layout& layout) {
  layout.Row({Label4}).Row({Check5[0], forms::Cell(Text5[0]).Width(600), Check5[1], forms::Cell(Text5[1]).Width(600)});
}

// The frames take their place from the controls they surround, so this has to run after the layout
// has positioned those controls.
void CellMarkDialog::PlaceFrames() {
  for (int i = 0; i < 2; ++i) {
    PlaceFocusFrame(Shape1[i], Text1[i]);
    PlaceFocusFrame(Shape5[i], Text5[i]);
  }
  FrameAround(Shape1[4], {&Label4, &Check5[0], &Text5[0], &Check5[1], &Text5[1]});
}

// A stored value that is blank after trimming counts as missing, so the fallback stands in for it
// as well as for an absent key.
std::string CellMarkDialog::ReadSetting(const char* key, const char* fallback) const {
  std::string value = vb::Trim(vb::CStr(AccessIniFile("readpart", SettingsFile(), section_, key, fallback)));
  return value.empty() ? fallback : value;
}

void CellMarkDialog::LoadSwatchesAndBoxA() {
  Text5[0].BackColor = StoredColour(ReadSetting("colourBackground", kDefaultFill));
  Text5[1].BackColor = StoredColour(ReadSetting("colourfont", kDefaultFont));
  const xl::Range selection = Host().Selection();
  // The colours are set before the selection is looked at, so with a shape selected the stored
  // colours are already in place when the load ends here, and box A keeps what it held.
  if (selection.IsNothing()) throw std::runtime_error("the selection is no range");
  Text1[0].Text = RangeBoxText(selection);
  for (int i = 0; i < 2; ++i) PlaceFocusFrame(Shape5[i], Text5[i]);
}

// Colours are stored as decimal numbers in text, the same form as the defaults, so ReadSetting and
// StoredColour can take them back.
void CellMarkDialog::SaveOptions() const {
  AccessIniFile("write", SettingsFile(), section_, "checkvalue", OptionFlags());
  AccessIniFile("write", SettingsFile(), section_, "colourBackground", std::to_string(Text5[0].BackColor()));
  AccessIniFile("write", SettingsFile(), section_, "colourfont", std::to_string(Text5[1].BackColor()));
}

void CellMarkDialog::Refuse(const std::string& text, int style) {
  Hide();
  TimedMsgBox(text, kAppTitle, style, 2000);
  ShowAgain(*this);
}

// Reaching the host can itself raise; that counts as having no workbook, so the caller needs no
// handler of its own.
bool CellMarkDialog::MayRun() {
  xl::Application* host = nullptr;
  try {
    host = &Host();
  } catch (...) {
    return false;
  }
  return host->ActiveWorkbook() != nullptr;
}

bool CellMarkDialog::MayMark(const xl::Range& range) { return !TellProtectedSheet(range.Parent()); }

// Each failure has already been told when false comes back, so the caller only has to stop. The
// range is assigned by the last step alone, and a refused box leaves the caller's variable as it
// was.
bool CellMarkDialog::ResolveBox(int index, const std::string& severalAreasText, xl::Range& range,
                                int severalAreasStyle) {
  const std::string text = Text1[index].Text();
  if (text.empty()) {
    Refuse("选择区域无效");
    return false;
  }
  if (NamesSeveralAreas(text)) {
    Refuse(severalAreasText, severalAreasStyle);
    return false;
  }
  try {
    // A reference without a sheet name is turned down before FieldRange sees it; both failures end
    // in the same notice through the handler below.
    if (xl::ReferenceSheet(text).empty()) throw std::runtime_error("no sheet");
    range = FieldRange(text);
  } catch (...) {
    Refuse("选择区域无效");
    return false;
  }
  return true;
}

// Resets fill and font colour together, whichever check boxes are ticked, so colours the cells had
// before any marking go too.
void CellMarkDialog::ClearColours(const xl::Range& range) {
  range.Interior().SetPattern(xl::xlNone);
  range.Font().SetColorIndex(xl::xlAutomatic);
}

// An unticked option leaves that colour of the cells alone; with neither ticked the call changes
// nothing.
void CellMarkDialog::Mark(const xl::Range& cells) const {
  if (Check5[0].Value() == forms::vbChecked) cells.Interior().SetColor(Text5[0].BackColor());
  if (Check5[1].Value() == forms::vbChecked) cells.Font().SetColor(Text5[1].BackColor());
}

// The box is emptied before asking, so a cancelled or failed pick leaves it empty and ResolveBox
// then refuses it. The dialog is shown again on both the normal and the failing path.
void CellMarkDialog::Text1_Click(int index) {
  Text1[index].Text = "";
  Hide();
  try {
    // A picture or shape selected instead of cells leaves no address to offer: nothing is asked.
    const xl::Range selection = Host().Selection();
    if (selection.IsNothing()) throw std::runtime_error("no cells selected");
    const xl::Range range = AskRange(*this, rangePrompt_, "在Excel中选取", selection.Address());
    if (range.IsNothing()) throw std::runtime_error("cancelled");
    Text1[index].Text = RangeBoxText(range);
    if (range.AreasCount() > 1) {
      TimedMsgBox("该功能不支持对多区域进行操作", kAppTitle, severalAreasIcon_, 2000);
      Text1[index].Text = "";
    }
  } catch (...) {
    forms::MsgBox("请选择单元格区域后再选择", forms::vbOKOnly, kAppTitle);
  }
  ShowAgain(*this);
}

void CellMarkDialog::Text5_Click(int index) {
  if (Check5[index].Value() == forms::vbChecked) PickColourInto(Text5[index]);
}

void CellMarkDialog::Check5_Click(int index) { Text5[index].Enabled = Check5[index].Value() == forms::vbChecked; }

// The options are saved before the index is looked at, so closing stores them just as running
// does. Index 0 runs, 2 closes, and the remaining button clears.
void CellMarkDialog::Command2_Click(int index) {
  SaveOptions();
  if (index == 2) {
    Unload();
    return;
  }
  try {
    if (index == 0) Run();
    else ClearMarks();
  } catch (const std::exception& error) {
    // A host call refused on the way (a box on a protected sheet): the screen is drawn again, the
    // host's own text is shown and the dialog stays; what was marked before stays as it is.
    ResumeNext([] { Host().SetScreenUpdating(true); });
    // Refuse hides the dialog for the notice and brings it back, so the person can change the
    // boxes and try again.
    Refuse(error.what(), forms::vbCritical);
  }
}

}  // namespace qor::tools
