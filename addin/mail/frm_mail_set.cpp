/*
 * Shows the sender's mail settings, helps to fill them in and stores them. The combo boxes for
 * mailbox, password and name are what the user sees; Combo2_Change copies each into the hidden
 * Text1 box of the same index, and Command1_Click saves from there. The server is saved from
 * Combo1 directly. A change of the mailbox guesses server, port and SSL, and leaving it checks the
 * address. The result of that check is kept as the box's background colour, which decides whether
 * a save is allowed.
 */
#include "addin/mail/frm_mail_set.h"

#include <cmath>
#include <string>
#include <vector>

#include "addin/mail/smtp_providers.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/mail_address.h"
#include "common/open_in_shell.h"
#include "common/runtime_state.h"
#include "common/settings_rows.h"
#include "common/text_cipher.h"
#include "common/timed_msgbox.h"
#include "common/typed_number.h"
#include "common/web_addresses.h"
#include "common/window_helpers.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "platform/system/machine.h"
#include "platform/vb/color.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace qor {
namespace {

// Its length is fixed, so the display does not tell how long the stored password is.
constexpr const char* kPasswordMask = "****************************************";  // 40 asterisks
// Also serves as the mark of a refused mailbox: MailboxMarked compares the background with exactly
// this value.
constexpr long kRed = vb::RGB(255, 0, 0);
constexpr int kEnter = 13;
constexpr int kBackspace = 8;
constexpr int kHandPointer = 99;  // vbCustom: the MouseIcon
constexpr int kCentred = 2;       // vbCenter
constexpr const char* kMailboxRefused = "邮箱格式不符合要求，请确认";
constexpr const char* kIntervalRefused = "时间间隔需大于0，间隔短邮件服务器会认为在发送垃圾邮件";

void PlaceLabel(forms::Label& label, const char* caption, long left, long top) {
  label.Caption = caption;
  label.AutoSize = true;
  label.Move(left, top);
}

// Only a fully checked box gives "1"; a greyed one is stored as "0" too.
std::string FlagText(int value) { return value == forms::vbChecked ? "1" : "0"; }

// A stored switch "1" ticks the box and "0" clears it; a value that is no such number (none at all
// included) leaves the box as it stands.
void SetFlagBox(forms::CheckBox& box, const std::string& stored) {
  // The test comes first because CDbl raises an error on a text that is no number. A stored "2"
  // passes it but matches neither case below, so the box keeps its state.
  if (!vb::IsNumeric(vb::Variant(stored))) return;
  const double value = vb::CDbl(vb::Variant(stored));
  if (value == 1) box.Value = forms::vbChecked;
  else if (value == 0) box.Value = forms::vbUnchecked;
}

}  // namespace

Frm_mail_set::Frm_mail_set() : Form("Frm_mail_set") {
  Caption = "发件人设置";
  SetClientSize(6480, 6300);
  BorderStyle = 3;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  StartUpPosition = forms::vbStartUpScreen;

  PlaceLabel(Label1(0), "发件人邮箱", 240, 300);
  PlaceLabel(Label1(1), "邮箱密码", 240, 780);
  PlaceLabel(Label1(2), "SMTP服务器", 240, 1260);
  PlaceLabel(Label1(3), "发件人姓名", 240, 1740);
  PlaceLabel(Label1(4), "发送间隔(秒)", 240, 2220);
  PlaceLabel(Label1(5), "谨慎设置(通常为默认)", 3360, 2220);
  Label1(5).ForeColor = forms::vbHighlight;
  PlaceLabel(Label1(6), "服务器端口", 3360, 3180);
  Combo2(0).Move(1560, 240, 4440);
  Combo2(1).Move(1560, 720, 4440);
  Combo1.Move(1560, 1200, 4440);
  Combo2(4).Move(1560, 1680, 4440);
  // The hidden boxes lie at the places of the combo boxes, 480 twips apart. Index 4 belongs to the
  // fourth line, so it counts as 3: 240 + 480 * 3 = 1680, the top of Combo2(4).
  for (int i : {0, 1, 2, 4}) {
    Text1(i).Visible = false;
    Text1(i).Move(1560, 240 + 480 * (i == 4 ? 3 : i), 4440);
  }
  Text1(3).Move(1560, 2160, 1200);
  Text1(5).Move(4560, 3120, 1440);
  Text1(3).Text = "3";
  Text1(5).Text = "25";
  Text1(3).Alignment = kCentred;
  Text1(5).Alignment = kCentred;
  Text1(3).ToolTipText =
      "部分邮箱服务器不允许短时间大量发送邮件(认为你在发送垃圾邮件，一定时间内会冻结你的邮箱)，要设置发送间隔大于0";
  Text1(5).ToolTipText = "默认的端口是25，不要随便更改";
  Combo1.ToolTipText = "发送邮件(SMTP)服务器，例如163邮箱为smtp.163.com；发件人邮箱和服务器须属于同一服务商";
  // Only boxes 3 and 5 are visible text boxes, so only their frames are shown.
  for (int i = 0; i <= 5; ++i) Shape3(i).Visible = i == 3 || i == 5;

  Check1.Caption = "启用SSL";
  Check1.Move(3360, 2640, 1440);
  Check1.ToolTipText = "免费邮箱一般不支持SSL；阿里云企业邮箱无需启用SSL，也无需服务器验证";
  Check3.Caption = "SMTP服务器验证";
  Check3.Move(4800, 2640, 1560);
  // Stays in force when no usable value is stored, because SetFlagBox then leaves the box alone.
  Check3.Value = forms::vbChecked;
  Check3.ToolTipText = "SMTP服务器大多需要验证；阿里云企业邮箱无需服务器验证，也无需启用SSL";
  Check2.Caption = "自动发送提醒邮件";
  Check2.Visible = false;
  Command1.Caption = "保存";
  Command1.Move(1560, 3720, 1215);
  Command2.Caption = "关闭";
  Command2.Move(3600, 3720, 1215);

  Label3.Caption = std::string("说明：\r\n") + "免费邮箱一般不支持SSL，SMTP服务器默认需验证，端口为25\r\n" +
                   "输入发件人邮箱，系统会自动判断常用的smtp服务器\r\n" +
                   "推荐使用163、126、yeah、新浪邮箱，搜狐邮箱发送不稳定\r\n" +
                   "QQ邮箱默认关闭SMTP服务，需登录邮箱在设置中开启\r\n" + "长期使用，邮箱密码要输入SMTP客户端授权码";
  Label3.WordWrap = true;
  Label3.Move(240, 4260, 5160, 1560);
  Label2.Caption = "(参阅)";
  Label2.Font.Underline = true;
  Label2.ForeColor = forms::vbHighlight;
  Label2.AutoSize = true;
  Label2.Move(5520, 5100);  // beside the notes, at the line on the QQ mailbox

  // Combo2, Text1 and Label1 are control arrays; the handlers of the first two get the index of
  // the box as their first argument.
  forms::On(Combo2, &forms::Control::Change, this, &Frm_mail_set::Combo2_Change);
  forms::On(Combo2, &forms::Control::LostFocus, this, &Frm_mail_set::Combo2_LostFocus);
  forms::On(Text1, &forms::Control::Change, this, &Frm_mail_set::Text1_Change);
  forms::On(Text1, &forms::Control::LostFocus, this, &Frm_mail_set::Text1_LostFocus);
  forms::On(Text1, &forms::Control::KeyPress, this, &Frm_mail_set::Text1_KeyPress);
  forms::On(Command1, &forms::Control::Click, this, &Frm_mail_set::Command1_Click);
  forms::On(Command2, &forms::Control::Click, this, &Frm_mail_set::Command2_Click);
  forms::On(Label2, &forms::Control::Click, this, &Frm_mail_set::Label2_Click);
}

void Frm_mail_set::Form_Load() {
  GetLocalSystemDatabasePath();
  for (int i = 0; i <= 5; ++i) PlaceFocusFrame(Shape3(i), Text1(i));
  for (const SmtpProvider& provider : SmtpProviderTable) Combo1.AddItem(std::string(provider.host));
  // The picture in MouseIcon is used only while the pointer is set to the custom kind.
  Label2.MousePointer = kHandPointer;
  Label2.MouseIcon = (sys::ProgramFolder() / "picture" / "tab_pointer.cur").string();

  const vb::Variant rows = ReadSettingsRows();
  // Without the settings rows the dialog stays open with the constructor's defaults, such as
  // interval 3 and port 25.
  if (!rows.IsArray()) {
    forms::MsgBox("受限制或操作系统是精简版本，不支持本功能", forms::vbOKOnly, "Morvel工具箱");
    return;
  }
  // A missing or Null value becomes an empty text here, so the calls below need no test of their
  // own before CStr.
  auto stored = [&](int row, int field) {
    const vb::Variant v = SettingsRowValue(rows, row, field);
    return v.IsEmpty() || v.IsNull() ? std::string() : vb::CStr(v);
  };
  const std::string mailbox = DecryptSettingText(stored(MailSenderRow, 1));
  // The mailbox goes in before server, port and SSL: its change runs GuessSmtpServer, which resets
  // port and SSL and may replace the server. The stored values set further down then have the last
  // word.
  Text1(0).Text = mailbox;
  Combo2(0).Text = mailbox;
  if (!stored(MailSenderRow, 2).empty()) {
    // The mask must come before the real password. Setting Combo2(1) makes Combo2_Change copy the
    // asterisks into Text1(1), and the next line replaces them with the text that a save stores.
    Combo2(1).Text = kPasswordMask;
    Text1(1).Text = DecryptSettingText(stored(MailSenderRow, 2));
  }
  Combo1.Text = DecryptSettingText(stored(MailSenderRow, 3));
  Text1(2).Text = DecryptSettingText(stored(MailOptionsRow, 1));
  const std::string interval = DecryptSettingText(stored(MailOptionsRow, 2));
  // Anything that is no number, or a number below 3, is shown as 3; a stored "10" is kept as it
  // is. IsNumeric stands first to keep CDbl from raising an error.
  Text1(3).Text = vb::IsNumeric(vb::Variant(interval)) && vb::CDbl(vb::Variant(interval)) >= 3 ? interval : "3";
  const std::string name = DecryptSettingText(stored(MailOptionsRow, 3));
  Text1(4).Text = name;
  Combo2(4).Text = name;
  // Val yields 0 for a text that does not start with a number, so a missing or unreadable port
  // falls back to 25 as a stored 0 does.
  const double port = vb::Val(DecryptSettingText(stored(MailSenderRow, 4)));
  Text1(5).Text = port == 0 ? std::string("25") : vb::CStr(vb::Variant(port));
  Check2.Value = forms::vbUnchecked;
  SetFlagBox(Check3, stored(MailSecurityRow, 1));
  // Read after the mailbox was set, since the guess made there clears Check1.
  SetFlagBox(Check1, stored(MailSecurityRow, 2));
}

void Frm_mail_set::Combo2_Change(int index) { Text1(index).Text = Combo2(index).Text(); }

void Frm_mail_set::Text1_Change(int index) {
  if (index == 0) GuessSmtpServer(Text1(0).Text());
}

// Port and SSL return to their defaults before the lookup, so the values of an SSL provider do not
// linger when the mailbox changes to another one. An unknown provider leaves the server in Combo1
// as it was.
void Frm_mail_set::GuessSmtpServer(const std::string& mailbox) {
  Text1(5).Text = "25";
  Check1.Value = forms::vbUnchecked;
  const std::optional<int> row = GuessSmtpProviderRow(mailbox);
  if (!row) return;
  // The row number counts from 1 and the table from 0, hence the minus one.
  Combo1.Text = std::string(SmtpProviderTable[*row - 1].host);
  if (*row == kSslProviderRow) {
    Check1.Value = forms::vbChecked;
    Text1(5).Text = kSslProviderPort;
  }
}

// The user leaves the visible combo box, never the hidden Text1(0), so the mailbox check is passed
// on from here.
void Frm_mail_set::Combo2_LostFocus(int index) {
  if (index == 0) Text1_LostFocus(0);
}

void Frm_mail_set::Text1_LostFocus(int index) {
  if (index == 0) {
    const std::string mailbox = Text1(0).Text();
    // A mailbox of up to three characters, an empty one included, is not checked and clears an
    // earlier mark.
    const bool rejected = vb::Len(mailbox) > 3 && !IsValidMailAddress(mailbox);
    if (rejected) TimedMsgBox(kMailboxRefused, "Morvel工具箱", forms::vbExclamation, 2000);
    MarkMailbox(rejected);
    if (!rejected) GuessSmtpServer(mailbox);
  } else if (index == 3) {
    // A number beyond a Double is refused as one below the least interval is, never an overflow.
    const double whole = std::trunc(TypedNumber(Text1(3).Text()));
    // Fractions are cut off, not rounded: "4.7" becomes 4, while "1.9" becomes 1 and is then
    // replaced by 5.
    if (!std::isinf(whole)) Text1(3).Text = vb::CStr(vb::Variant(whole));
    if (whole < 2 || std::isinf(whole)) {
      TimedMsgBox(kIntervalRefused, "Morvel工具箱", 0, 2000);
      Text1(3).Text = "5";
    }
  }
}

// Setting the code to 0 discards the key. Interval and port thus take digits, Enter and Backspace,
// and neither a decimal point nor a minus sign.
void Frm_mail_set::Text1_KeyPress(int index, int& keyAscii) {
  if (index != 3 && index != 5) return;
  if (keyAscii == kEnter || keyAscii == kBackspace || (keyAscii >= '0' && keyAscii <= '9')) return;
  keyAscii = 0;
}

// Both boxes are coloured: Combo2(0) is the one the user sees, Text1(0) the one MailboxMarked
// reads.
void Frm_mail_set::MarkMailbox(bool rejected) {
  const long colour = rejected ? kRed : forms::vbWindowBackground;
  Combo2(0).BackColor = colour;
  Text1(0).BackColor = colour;
}

bool Frm_mail_set::MailboxMarked() const { return Text1(0).BackColor() == kRed; }

void Frm_mail_set::Command1_Click() {
  // The address is not checked again here; the mark left by the last Text1_LostFocus(0) decides.
  if (MailboxMarked()) {
    TimedMsgBox(kMailboxRefused, "Morvel工具箱", forms::vbExclamation, 2000);
    return;
  }
  // Used for the seven texts, which Form_Load passes through DecryptSettingText. The three
  // switches are stored as plain "1" or "0"; SetFlagBox reads its two without deciphering.
  auto enciphered = [](const std::string& text) { return CipherTextLossless(text); };
  // The ten fields belong together: they are stored all at once or not at all, in the program
  // folder's copy that the mail code reads, also in network mode. A save the database refused keeps
  // the dialog open with what was typed.
  bool saved = false;
  {
    // Lasts to the end of this block, so local mode is over before the message box appears or the
    // dialog closes.
    LocalModeScope local;
    saved = SetSettingsValues({
        {MailSenderRow, 1, enciphered(Text1(0).Text())},
        {MailSenderRow, 2, enciphered(Text1(1).Text())},
        {MailSenderRow, 3, enciphered(Combo1.Text())},
        {MailSenderRow, 4, enciphered(Text1(5).Text())},
        {MailOptionsRow, 1, enciphered(Text1(2).Text())},
        {MailOptionsRow, 2, enciphered(Text1(3).Text())},
        {MailOptionsRow, 3, enciphered(Text1(4).Text())},
        {MailOptionsRow, 4, FlagText(Check2.Value())},
        {MailSecurityRow, 1, FlagText(Check3.Value())},
        {MailSecurityRow, 2, FlagText(Check1.Value())},
    });
  }
  if (!saved) {
    forms::MsgBox("发件人设置保存失败，没有保存任何设置", forms::vbOKOnly + forms::vbExclamation, "Morvel工具箱");
    return;
  }
  Unload();
}

void Frm_mail_set::Command2_Click() { Unload(); }

void Frm_mail_set::Label2_Click() { OpenInShell(WebAddress(web_address::SmtpServiceHelpPage)); }

}  // namespace qor
