/*
 * Builds and drives the notice window. ShowNotice shows it, sets the label's font size and text
 * and may start Timer1, whose tick unloads the window. Mouse events on the form and on its label
 * meet in DragWithLeftButton, which clears BatchPrintOn in the shared runtime state before the
 * window moves.
 */
#include "common/notice.h"

#include "common/runtime_state.h"
#include "common/window_helpers.h"
#include "platform/forms/ui_driver.h"
#include "platform/vb/color.h"

namespace qor {

namespace {
constexpr long kWidth = 7680;
constexpr long kHeight = 900;
constexpr long kLabelLeft = 600;
constexpr long kLabelTop = 240;
}  // namespace

Frm_Number_check::Frm_Number_check() : Form("Frm_Number_check") {
  Caption = "数据校验进度指示";
  BackColor = vb::RGB(0, 192, 0);
  BorderStyle = 0;
  ControlBox = false;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  StartUpPosition = forms::vbStartUpScreen;
  Width = kWidth;
  Height = kHeight;

  Label1.Caption = "  数据校验中，请等候……";
  Label1.Font.Name = "宋体";
  Label1.Font.Size = 21.75;
  Label1.Font.Charset = 134;
  Label1.BackStyle = 0;
  Label1.AutoSize = true;
  Label1.Left = kLabelLeft;
  Label1.Top = kLabelTop;

  Timer1.Interval = 1500;
  Timer1.Enabled = false;

  using forms::Control;
  On(Label1, &Control::MouseDown, this, &Frm_Number_check::Label1_MouseDown);
  On(Label1, &Control::MouseMove, this, &Frm_Number_check::Label1_MouseMove);
  On(Timer1, &forms::Timer::Tick, this, &Frm_Number_check::Timer1_Timer);
  // What the window says is what a person reads: every new text of the shown window is reported.
  Label1.Caption.SetHook([this](const std::string&) {
    // The visibility test keeps a text set before the window is shown from being reported.
    if (Visible()) forms::ActiveUiDriver().Notice(Label1.Caption());
  });
}

void Frm_Number_check::Form_Load() {
  SetWindowTopmost(*this);
  Height = kHeight;
  Width = kWidth;
  Label1.Top = kLabelTop;
  Label1.Left = kLabelLeft;
}

void Frm_Number_check::DragWithLeftButton(int button) {
  // During a move button can combine several pressed buttons, so the left one is tested as a bit.
  if ((button & forms::vbLeftButton) == 0) return;
  // The drag ends a batch print; then the window is dragged as by its caption, through the system's
  // move loop, which returns when the button comes up.
  RuntimeState().BatchPrintOn = false;
  BeginSystemMove();
}

void Frm_Number_check::Form_MouseDown(int button, int, float, float) {
  if (button == forms::vbLeftButton) DragWithLeftButton(button);
}

void Frm_Number_check::Form_MouseMove(int button, int, float, float) { DragWithLeftButton(button); }

// The label takes the mouse events over its own area, so it needs the same handling as the form,
// or the window could not be dragged by its text.
void Frm_Number_check::Label1_MouseDown(int button, int, float, float) {
  if (button == forms::vbLeftButton) DragWithLeftButton(button);
}

void Frm_Number_check::Label1_MouseMove(int button, int, float, float) {
  DragWithLeftButton(button);
}

void Frm_Number_check::Timer1_Timer() {
  // Stopped first, so that one start leads to one unload.
  Timer1.Enabled = false;
  Unload();
}

Frm_Number_check& NoticeWindow() { return forms::DefaultInstance<Frm_Number_check>(); }

void ShowNotice(std::string_view text, double fontSize, bool closeItself) {
  Frm_Number_check& notice = NoticeWindow();
  // Shown before the caption is set, because the caption's hook reports a new text only while the
  // window is visible.
  notice.Show();
  notice.Label1.Font.Size = fontSize;
  notice.Label1.Caption = std::string(text);
  if (closeItself) notice.Timer1.Enabled = true;
}

}  // namespace qor
