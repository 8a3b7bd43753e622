/*
 * Asks for the old password, a new one twice and a mailbox, and stores the result in the settings
 * table. Form_Load fetches the stored digest and mailbox, and the digest decides whether
 * cmdQDXG_Click checks the old password at all. That handler then tests the new password, the
 * mailbox and the mail sender row in turn; each refusal leaves the page open, and the final write
 * comes after all of them. Cmd_close_Click leaves without a new password and clears the matching
 * box of the options page.
 */
#include "setup/frm_datasafe.h"

#include "common/mail_address.h"
#include "common/settings_rows.h"
#include "common/text_cipher.h"
#include "common/timed_msgbox.h"
#include "common/window_helpers.h"
#include "platform/forms/constants.h"
#include "platform/forms/layout.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/strings.h"
#include "setup/frm_system_set.h"
#include "setup/program_end.h"
#include "setup/setup_database.h"

namespace qor::setup {
namespace {

constexpr int kEnter = 13;
constexpr long kMinimumLength = 3;

void Refuse(const char* text) { forms::MsgBox(text, forms::vbExclamation | forms::vbOKOnly, "提示"); }

}  // namespace

// Only an empty string counts as missing; a value of another type passes, and the type is tested
// before the text is taken.
bool MailSenderIncomplete(const vb::Variant& rows) {
  for (int field = 1; field <= 4; ++field) {
    vb::Variant value = SetupRowValue(rows, MailSenderRow, field);
    if (value.IsString() && value.AsString().empty()) return true;
  }
  return false;
}

Frm_DataSafe::Frm_DataSafe() : Form("Frm_DataSafe") {
  RegisterProgramWindow(*this);
  Caption = "修改密码";
  BorderStyle = 3;
  ControlBox = false;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  StartUpPosition = forms::vbStartUpOwner;
  for (int i = 2; i <= 4; ++i) Text1(i).PasswordChar = "*";
  const char* captions[] = {"旧 密 码", "新 密 码", "确定密码", "安全邮箱"};
  // Control indexes run from 2 to 5, so captions[i - 2] pairs box 2 with the old password, 3 and 4
  // with the new one and its repetition, and 5 with the mailbox, which is not masked.
  for (int i = 2; i <= 5; ++i) {
    Label1(i).Caption = captions[i - 2];
    Text1(i).BorderStyle = 0;  // Shape1(i) draws its border
    StyleBoxFrame(Shape1(i));
  }
  Text1(3).ToolTipText = "请输入任意字符，位数6-20之间";
  cmdQDXG.Caption = "确定";
  Cmd_close.Caption = "关闭";
  forms::Layout layout(*this);
  for (int i = 2; i <= 5; ++i) layout.Field(Label1(i), forms::Cell(Text1(i)).Width(3000));
  layout.Buttons({cmdQDXG, Cmd_close}).Apply();
  for (int i = 2; i <= 5; ++i) PlaceFocusFrame(Shape1(i), Text1(i));
  forms::On(cmdQDXG, &forms::Control::Click, this, &Frm_DataSafe::cmdQDXG_Click);
  forms::On(Cmd_close, &forms::Control::Click, this, &Frm_DataSafe::Cmd_close_Click);
  forms::On(Text1, &forms::Control::KeyPress, this, &Frm_DataSafe::Text1_KeyPress);
}

// The options page makes this window for one dialog only.
Frm_DataSafe::~Frm_DataSafe() { UnregisterProgramWindow(*this); }

// A stored text of up to 5 characters counts as no password, and the old one is then not asked
// for.
bool Frm_DataSafe::PasswordSet() const { return vb::Len(storedDigest_) > 5; }

void Frm_DataSafe::Form_Load() {
  // Cleared before the early returns below, so that nothing from an earlier load survives when the
  // table cannot be read.
  storedDigest_.clear();
  storedMailbox_.clear();
  for (int i = 2; i <= 5; ++i) PlaceFocusFrame(Shape1(i), Text1(i));
  const std::string path = GetSetupDatabasePath();
  if (path.empty()) return;
  vb::Variant rows = ReadSetupTableRows(path, kSettingsTable);
  if (!rows.IsArray()) return;
  storedDigest_ = SetupRowText(rows, LoginRow, 2);
  storedMailbox_ = SetupRowText(rows, LoginRow, 3);
  Text1(5).Text = DecryptSettingText(storedMailbox_);
  if (MailSenderIncomplete(rows))
    forms::MsgBox(std::string("Excel：【邮件】→【发件人】设置参数，以便取回登录密码") + "\r" + "不设置忘记密码将不能使用程序",
                  forms::vbExclamation, "出错提示");
}

void Frm_DataSafe::Form_Activate() {
  try {
    Text1(2).SetFocus();
  } catch (...) {
  }
}

void Frm_DataSafe::cmdQDXG_Click() {
  if (PasswordSet()) {
    const std::string old = Text1(2).Text();
    const PasswordMatch match = MatchPassword(old, storedDigest_);
    // The length is judged before the match, so a two-character entry gets the length message.
    // Both kinds of match other than No go on.
    const char* refusal = vb::Len(old) < kMinimumLength   ? "输入的密码不能少于3位！"
                          : match == PasswordMatch::No ? "输入的旧密码不对！"
                                                       : nullptr;
    if (refusal != nullptr) {
      Refuse(refusal);
      Text1(2).Text = "";
      Text1(2).SetFocus();
      return;
    }
    // The old password, stored in the form of before, is stored in its own form at once, whatever
    // becomes of the new one.
    if (match == PasswordMatch::InCodePage) {
      const std::string digest = HashPasswordText(old);
      // The member follows only a successful write, so a second press of the button, after a
      // refusal further down, compares with what the database holds.
      if (SetSetupSettingsValue(LoginRow, 0, 2, digest)) storedDigest_ = digest;
    }
  }
  const std::string password = Text1(3).Text();
  // "ab" entered twice is refused as too short, "abc" with "abd" as different. Both boxes are
  // emptied because masked text does not show which one was mistyped.
  const char* refusal = vb::Len(password) < kMinimumLength ? "输入的密码不能少于3位！"
                        : password != Text1(4).Text()      ? "两次输入的密码不一致！"
                                                           : nullptr;
  if (refusal != nullptr) {
    Refuse(refusal);
    Text1(3).Text = "";
    Text1(4).Text = "";
    Text1(3).SetFocus();
    return;
  }
  const std::string mailbox = Text1(5).Text();
  if (mailbox.empty() || !IsValidMailAddress(mailbox)) {
    Refuse(mailbox.empty() ? "安全邮箱取回登录密码，不设置忘记密码将不能使用程序"
                           : "安全邮箱取回登录密码，不正确忘记密码将不能使用程序");
    Text1(5).SetFocus();
    return;
  }
  const std::string path = GetSetupDatabasePath();
  if (path.empty()) return;
  // Read again instead of kept from Form_Load, so that sender settings entered in Excel while this
  // page is open count.
  vb::Variant rows = ReadSetupTableRows(path, kSettingsTable);
  if (!rows.IsArray()) return;
  if (MailSenderIncomplete(rows)) {
    forms::MsgBox(std::string("先打开Excel，对【邮件】→【发件人】设置参数，以便取回登录密码") + "\r" +
                      "不设置忘记密码将不能使用程序",
                  forms::vbExclamation, "出错提示");
    return;
  }
  // Stays empty when hashing throws; the test below then stops at digest.empty() and nothing is
  // written.
  std::string digest;
  try {
    digest = HashPasswordText(password);
  } catch (...) {
  }
  // Password, mailbox and the switch the options page turns on after this page belong together: all
  // are stored, or none, so that success is never shown for a password that would not be asked.
  if (digest.empty() || !SetSettingsValuesAt(GetSetupDatabasePath(), {{LoginRow, 1, CipherText("1", "write")},
                                                                         {LoginRow, 2, digest},
                                                                         {LoginRow, 3, CipherTextLossless(mailbox)}})) {
    forms::MsgBox("密码未能保存，请关闭Excel文件后再试", forms::vbExclamation, "出错提示");
    return;
  }
  Unload();
  TimedMsgBox("密码修改成功", "提示", forms::vbOKOnly, 1500);
}

// The box is unchecked here but not after a successful change, where it keeps its state.
void Frm_DataSafe::Cmd_close_Click() {
  Unload();
  forms::DefaultInstance<Frm_system_set>().SetBoxQuietly(3, forms::vbUnchecked);
}

// Enter is swallowed by setting the key to 0 and moves the focus 2, 3, 4, 5, then to the confirm
// button. The text is trimmed before it is counted, so "ab " counts 2 and stays put. Box 2 may be
// left empty while no password is set. A focus change that fails is ignored.
void Frm_DataSafe::Text1_KeyPress(int index, int& keyAscii) {
  if (keyAscii != kEnter) return;
  keyAscii = 0;
  const bool longEnough = vb::Len(vb::Trim(Text1(index).Text())) >= kMinimumLength;
  try {
    switch (index) {
      case 2:
        if (!PasswordSet() || longEnough) Text1(3).SetFocus();
        break;
      case 3:
      case 4:
        if (longEnough) Text1(index + 1).SetFocus();
        break;
      case 5:
        if (longEnough) cmdQDXG.SetFocus();
        break;
      default: break;
    }
  } catch (...) {
  }
}

}  // namespace qor::setup
