// Frm_mail_man "选择收件人": a small topmost window beside the host that lists the address book by
// group with a check box on every entry, and writes the ticked entries as "name<address>;…" into
// the selected cells of the recipient (B) or copy (C) column of the outbox sheet.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace qor {

// One line of the check list: the name padded with spaces to 24 characters, a TAB and the address;
// a longer name is followed directly by the TAB.
std::string AddressListLine(const std::string& name, const std::string& address);

class Frm_mail_man : public forms::Form {
 public:
  Frm_mail_man();

  forms::Label Label1{this, "Label1"};    // "分组"
  forms::ComboBox Combo1{this, "Combo1"};  // 全部 and the groups
  forms::ListBox List2{this, "List2"};     // the entries, with check boxes
  forms::CommandButton Command1{this, "Command1"};  // 确定
  forms::CommandButton Command2{this, "Command2"};  // 关闭
  forms::Label Label2{this, "Label2"};    // the blinking hint
  forms::Timer Timer1{this, "Timer1"};

 protected:
  void Form_Load() override;

 private:
  struct Entry {
    std::string name;
    std::string address;
  };
  void Combo1_Click();
  void Command1_Click();
  void Command2_Click();
  void Timer1_Timer();
  // The ticked entries as the recipient text.
  std::string RecipientText() const;
  // True when the text went into a one-column selection of column B or C of 发件箱.
  bool WriteIntoOutboxSelection(const std::string& text);

  std::vector<Entry> listed_;  // the entries behind the lines of List2, in list order
  int hintCount_ = 0;
};

// Button221: opens the outbox on its sheet unless it is the active one, then shows the picker
// modeless; an open picker only comes to the front.
void ShowRecipientPicker();

}  // namespace qor
