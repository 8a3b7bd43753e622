// Frm_input_reject "限制输入": restricts what may be typed into the cells of the selection by a
// custom validation that examines the entry character by character: only digits and Latin letters
// (kind 0), none of the characters of a given text (kind 1), or only the characters of a given text
// (kind 2). The choices are kept in section [rejectinput] of the settings file.
#pragma once

#include <string>

#include "platform/forms/form.h"

namespace qor {

class Frm_input_reject : public forms::Form {
 public:
  Frm_input_reject();

  forms::Frame Frame1{this, "Frame1"};          // 操作类型
  forms::PictureBox Picture1{this, "Picture1"};  // holds the kind boxes and texts
  forms::ControlArray<forms::CheckBox> Check2{this, "Check2", {0, 1, 2}};  // the three kinds
  forms::TextBox Text1{this, "Text1"};  // the banned characters (kind 1)
  forms::Shape Shape1{this, "Shape1"};
  forms::TextBox Text2{this, "Text2"};  // the allowed characters (kind 2)
  forms::Shape Shape2{this, "Shape2"};
  forms::Label Label1{this, "Label1"};
  forms::ControlArray<forms::OptionButton> Option1{this, "Option1", {0, 1, 2}};  // not used
  forms::CheckBox Check1{this, "Check1"};         // 区分大小写
  forms::CommandButton Command1{this, "Command1"};  // 确定
  forms::CommandButton Command2{this, "Command2"};  // 取消
  forms::Label Label2{this, "Label2"};              // the chosen kind, "0", "1" or "2"

  // Each applies one kind to the current selection.
  void Data_active_set();
  void RefuseinputCharacter();
  void acceptinputCharacter();
  // The distinct characters of a text in the order they first come, joined by ","; without
  // 区分大小写 a character whose other case is listed already is left out.
  std::string FieldNames(const std::string& text) const;

 protected:
  void Form_Load() override;
  void Check2_Click(int index);
  void Command1_Click();
  void Command2_Click();

 private:
  bool CaseSensitive() const;
};

// The validation formulas for a selection whose first cell is cell (the address without "$", as
// "B3"): kind 0, kind 1 over the banned characters and kind 2 over the allowed ones. A quotation
// mark among the characters is doubled inside the formula's text; in kind 1 without case, "*", "?"
// and "~" are searched as themselves ("~*", "~?", "~~").
std::string SpecialCharactersFormula(const std::string& cell);
std::string BannedCharactersFormula(const std::string& cell, const std::string& banned, bool caseSensitive);
std::string AllowedCharactersFormula(const std::string& cell, const std::string& allowed, bool caseSensitive);

// The dialog, modal.
void ShowInputReject();

}  // namespace qor
