// Frm_colour "超差提示设置": which alert forms mark an out-of-tolerance value (the flag string
// ToleranceAlertFlags, stored at every click of a box) and the colours of the four tolerance
// limits and of mismatching data (the settings rows AlertColourRow and MismatchColourRow, stored by
// "确定", with a copy of the four tolerance colours in the settings file's [Colorset]). A setting the
// dialog cannot read costs only itself: the others are shown, a click stores its own flag alone, and
// "确定" stores the colours the person chose, never one the dialog only showed.
#pragma once

#include <string>

#include "platform/forms/form.h"

namespace qor {

// The four [Colorset] keys and their defaults, in swatch order.
struct ColourSetting {
  const char* key;
  long fallback;
};
inline constexpr ColourSetting kColourSettings[] = {
    {"Colourone", 255}, {"Colourtwo", 8454143}, {"Colourthree", 65280}, {"Colourfour", 32896}};

class Frm_colour : public forms::Form {
 public:
  Frm_colour();

  forms::ControlArray<forms::CheckBox> Check1{this, "Check1", 1, 4};
  forms::ControlArray<forms::TextBox> Text1{this, "Text1", 0, 4};
  forms::ControlArray<forms::Label> Label1{this, "Label1", 0, 4};
  forms::ControlArray<forms::Shape> Shape1{this, "Shape1", 0, 4};
  forms::CommandButton Command2{this, "Command2"};
  forms::CommandButton Command1{this, "Command1"};

 protected:
  void Form_Load() override;
  void Check1_Click(int index);
  void Text1_Click(int index);
  void Command2_Click();
  void Command1_Click();

 private:
  // Sets the swatches from colourset, each colour that is a number; false when the rows cannot be read.
  bool LoadTableColours();
  void LoadFallbackColours();
  void LoadFlags();
  void SaveColours();

  bool loading_ = false;
  // By swatch: the colour shown is the stored one (read from colourset), or one the person chose.
  bool stored_[5] = {};
  bool chosen_[5] = {};
};

}  // namespace qor
