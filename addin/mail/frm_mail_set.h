// Frm_mail_set "发件人设置": the SMTP sender settings in colourset rows 4 to 6 of the program
// folder's system database (mailbox, password, server, port, interval, display name, switches).
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace qor {

class Frm_mail_set : public forms::Form {
 public:
  Frm_mail_set();

  // Visible entries 0 (mailbox), 1 (password) and 4 (display name), each copied into Text1(i).
  forms::ControlArray<forms::ComboBox> Combo2{this, "Combo2", {0, 1, 4}};
  // 0, 1, 2 and 4 hidden; 3 the interval box, 5 the port box (both show their numbers centred).
  forms::ControlArray<forms::TextBox> Text1{this, "Text1", 0, 5};
  forms::ControlArray<forms::Shape> Shape3{this, "Shape3", 0, 5};
  forms::ComboBox Combo1{this, "Combo1"};  // the SMTP server
  forms::CheckBox Check1{this, "Check1"};  // SSL
  forms::CheckBox Check2{this, "Check2"};  // automatic reminder mails (hidden)
  forms::CheckBox Check3{this, "Check3"};  // SMTP authentication
  forms::CommandButton Command1{this, "Command1"};
  forms::CommandButton Command2{this, "Command2"};
  forms::Label Label2{this, "Label2"};  // the link to the provider's help page
  forms::ControlArray<forms::Label> Label1{this, "Label1", 0, 6};
  forms::Label Label3{this, "Label3"};  // the notes panel

  // Sets the server box, the port box and Check1 from the mailbox's domain.
  void GuessSmtpServer(const std::string& mailbox);

 protected:
  void Form_Load() override;

 private:
  void Combo2_Change(int index);
  void Combo2_LostFocus(int index);
  void Text1_Change(int index);
  void Text1_LostFocus(int index);
  void Text1_KeyPress(int index, int& keyAscii);
  void Command1_Click();
  void Command2_Click();
  void Label2_Click();
  void MarkMailbox(bool rejected);
  bool MailboxMarked() const;
};

}  // namespace qor
