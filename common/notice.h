// The notice window: a borderless green window on top of everything that tells the user that work
// is going on, or shows a short result in large letters. A caller shows it modeless, sets the
// label's font size and text, and then either enables Timer1, so that the window closes itself
// after 1.5 seconds, or keeps changing the text while its work goes on and unloads the window at
// the end. Dragging the window with the left mouse button also stops a running batch print.
#pragma once

#include <string_view>

#include "platform/forms/form.h"

namespace qor {

class Frm_Number_check : public forms::Form {
 public:
  Frm_Number_check();

  forms::Label Label1{this, "Label1"};
  forms::Timer Timer1{this, "Timer1"};

  void Form_Load() override;
  void Form_MouseDown(int button, int shift, float x, float y) override;
  void Form_MouseMove(int button, int shift, float x, float y) override;

 private:
  void Label1_MouseDown(int button, int shift, float x, float y);
  void Label1_MouseMove(int button, int shift, float x, float y);
  void Timer1_Timer();
  // A left-button drag: the window follows the mouse, and a running batch print stops.
  void DragWithLeftButton(int button);
};

// The one notice window of the process.
Frm_Number_check& NoticeWindow();

// Shows the notice window with text in letters of fontSize points; closeItself enables its timer.
void ShowNotice(std::string_view text, double fontSize, bool closeItself);

}  // namespace qor
