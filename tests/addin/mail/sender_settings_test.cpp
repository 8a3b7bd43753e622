// The sender settings dialog on the seed database: what it shows of the stored rows, the provider
// guess, the checks of the mailbox and the interval, and the save of rows 4 to 6 in one piece.
#include "addin/mail/frm_mail_set.h"

#include "platform/forms/constants.h"
#include "platform/vb/color.h"
#include "tests/addin/mail/mail_fixture.h"

namespace {

using BoxList = std::vector<std::string>;
// Shown in Combo2(1) in place of the password, while Text1(1) holds the real text. It is longer
// than the eight characters of the stored password, so it does not give away their number.
constexpr const char* kMask = "****************************************";
constexpr const char* kMailboxBox = "timedbox [Morvel工具箱] 邮箱格式不符合要求，请确认 (2000)";
constexpr const char* kIntervalBox = "timedbox [Morvel工具箱] 时间间隔需大于0，间隔短邮件服务器会认为在发送垃圾邮件 (2000)";

class SenderSettingsTest : public qortest::MailCommandTest {
 protected:
  // Call it before the dialog is shown, since the stored values are read on opening. The arguments
  // are row and field: row 4 and the first three fields of row 5 are enciphered, while the
  // switches in 5/4 and row 6 are plain, so tests read the former with Plain and the latter with
  // Stored.
  void StoreSender() {
    StoreEnciphered(4, 1, "me@example.com");
    StoreEnciphered(4, 2, "Secret#1");
    StoreEnciphered(4, 3, "mail.example.com");
    StoreEnciphered(4, 4, "587");
    StoreEnciphered(5, 1, "boss@example.com");
    StoreEnciphered(5, 2, "10");
    StoreEnciphered(5, 3, "质检科");
    Store(5, 4, "1");
    Store(6, 1, "0");
    Store(6, 2, "1");
  }
  qor::Frm_mail_set form;
};

TEST_F(SenderSettingsTest, OpeningShowsTheStoredSenderAndAnUntouchedSaveKeepsIt) {
  StoreSender();
  form.Show();
  EXPECT_EQ(form.Combo2(0).Text(), "me@example.com");
  EXPECT_EQ(form.Combo2(1).Text(), kMask);
  EXPECT_EQ(form.Text1(1).Text(), "Secret#1");
  EXPECT_EQ(form.Combo1.Text(), "mail.example.com");
  EXPECT_EQ(form.Text1(3).Text(), "10");
  EXPECT_EQ(form.Text1(5).Text(), "587");
  EXPECT_EQ(form.Combo2(4).Text(), "质检科");
  EXPECT_EQ(form.Check3.Value(), forms::vbUnchecked);
  EXPECT_EQ(form.Check1.Value(), forms::vbChecked);
  EXPECT_EQ(form.Combo1.ListCount(), 11);

  // Set beforehand to show that saving leaves this running state alone, even though the save
  // writes 0 into field 4 of row 5.
  qor::RuntimeState().NetworkModeOn = true;
  Act(form, "click Command1");
  EXPECT_FALSE(form.Loaded());
  EXPECT_TRUE(qor::RuntimeState().NetworkModeOn);
  EXPECT_EQ(Plain(4, 1), "me@example.com");
  // The mask on screen must not be saved as the password. The pair of checks shows that the value
  // deciphers to the old password and that the raw field does not hold it in plain text.
  EXPECT_EQ(Plain(4, 2), "Secret#1");
  EXPECT_NE(Stored(4, 2), "Secret#1");
  EXPECT_EQ(Plain(4, 3), "mail.example.com");
  EXPECT_EQ(Plain(4, 4), "587");
  EXPECT_EQ(Plain(5, 1), "boss@example.com");
  EXPECT_NE(Stored(5, 1), "boss@example.com");
  EXPECT_EQ(Plain(5, 2), "10");
  EXPECT_EQ(Plain(5, 3), "质检科");
  // The one field that an untouched save changes: StoreSender put 1 there.
  EXPECT_EQ(Stored(5, 4), "0");
  EXPECT_EQ(Stored(6, 1), "0");
  EXPECT_EQ(Stored(6, 2), "1");
  EXPECT_EQ(Boxes(), BoxList{});
}

// A password and a sender name with characters code page 936 lacks are stored whole and shown whole
// when the dialog opens again.
TEST_F(SenderSettingsTest, TextsOutsideCodePage936AreStoredWhole) {
  StoreSender();
  form.Show();
  Act(form, "set Combo2(1) Pässwörd•1; set Combo2(4) Jörg-Größe; click Command1");
  EXPECT_EQ(Plain(4, 2), "Pässwörd•1");
  EXPECT_EQ(Plain(5, 3), "Jörg-Größe");
  // A second dialog has to read the table, so the texts cannot come from the controls of the first
  // one.
  qor::Frm_mail_set opened;
  opened.Show();
  EXPECT_EQ(opened.Text1(1).Text(), "Pässwörd•1");
  EXPECT_EQ(opened.Combo2(4).Text(), "Jörg-Größe");
}

TEST_F(SenderSettingsTest, UnusableStoredPortsAndIntervalsShowTheDefaults) {
  struct Case {
    const char* port;
    const char* interval;
    const char* shownPort;
    const char* shownInterval;
  };
  // A stored interval below 3 gives way to the default, so 2 is shown as 3, although 2 is accepted
  // when typed. A usable value is shown as stored: 07 keeps its zero here, while typing it turns
  // it into 7.
  for (const Case& c : {Case{"0", "2", "25", "3"}, Case{"", "x", "25", "3"}, Case{"x", "3", "25", "3"},
                        Case{"465", "07", "465", "07"}}) {
    StoreEnciphered(4, 4, c.port);
    StoreEnciphered(5, 2, c.interval);
    qor::Frm_mail_set opened;
    opened.Show();
    EXPECT_EQ(opened.Text1(5).Text(), c.shownPort) << c.port;
    EXPECT_EQ(opened.Text1(3).Text(), c.shownInterval) << c.interval;
    opened.Unload();
  }
}

TEST_F(SenderSettingsTest, WithoutSettingsRowsTheMessageComesFirstThenTheDefaults) {
  // Without the table nothing can be read, yet the dialog still opens. The password box then stays
  // empty instead of showing the mask.
  Sql("DROP TABLE colourset");
  form.Show();
  EXPECT_EQ(Boxes(), BoxList{"msgbox [Morvel工具箱] 受限制或操作系统是精简版本，不支持本功能"});
  EXPECT_EQ(form.Text1(3).Text(), "3");
  EXPECT_EQ(form.Text1(5).Text(), "25");
  EXPECT_EQ(form.Check3.Value(), forms::vbChecked);
  EXPECT_EQ(form.Check1.Value(), forms::vbUnchecked);
  EXPECT_EQ(form.Combo2(1).Text(), "");
}

TEST_F(SenderSettingsTest, TheProviderIsGuessedFromEveryChangeOfTheMailbox) {
  form.Show();
  // The domain matches in any letter case, and one match sets server, SSL and port together.
  Act(form, "set Combo2(0) abc@QQ.com");
  EXPECT_EQ(form.Combo1.Text(), "smtp.qq.com");
  EXPECT_EQ(form.Check1.Value(), forms::vbChecked);
  EXPECT_EQ(form.Text1(5).Text(), "465");
  // The next keystroke breaks the match: port and SSL go back, the server stays.
  Act(form, "set Combo2(0) abc@QQ.co; set Combo2(0) abc@QQx.co");
  EXPECT_EQ(form.Combo1.Text(), "smtp.qq.com");
  EXPECT_EQ(form.Check1.Value(), forms::vbUnchecked);
  EXPECT_EQ(form.Text1(5).Text(), "25");
  // A match does not always mean port 465: this provider changes the server and keeps 25.
  Act(form, "set Combo2(0) x@163.com");
  EXPECT_EQ(form.Combo1.Text(), "smtp.163.com");
  EXPECT_EQ(form.Text1(5).Text(), "25");
  // A hand-set port goes back to 25 with every keystroke, also without a match.
  Act(form, "set Text1(5) 994; set Combo2(0) x@163");
  EXPECT_EQ(form.Text1(5).Text(), "25");
  EXPECT_EQ(form.Combo1.Text(), "smtp.163.com");
}

TEST_F(SenderSettingsTest, ARejectedMailboxIsMarkedAndBlocksTheSave) {
  StoreSender();
  form.Show();
  Act(form, "set Combo2(0) me@example.org; set Text1(3) 7");  // leaving the mailbox checks it
  EXPECT_EQ(Boxes(), BoxList{kMailboxBox});
  // Both controls of the mailbox field carry the mark, so both have to be coloured.
  EXPECT_EQ(form.Combo2(0).BackColor(), vb::RGB(255, 0, 0));
  EXPECT_EQ(form.Text1(0).BackColor(), vb::RGB(255, 0, 0));
  Act(form, "click Command1");
  EXPECT_TRUE(form.Loaded());
  // The click runs the check again and adds a second box; the stored mailbox stays as it was.
  EXPECT_EQ(Boxes(), (BoxList{kMailboxBox, kMailboxBox}));
  EXPECT_EQ(Plain(4, 1), "me@example.com");
  // Three characters or fewer pass silently and lift the mark; the save goes through.
  Act(form, "set Combo2(0) abc; click Command1");
  EXPECT_FALSE(form.Loaded());
  EXPECT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Plain(4, 1), "abc");
}

TEST_F(SenderSettingsTest, TheIntervalIsAWholeNumberOfAtLeastTwo) {
  form.Show();
  struct Case {
    const char* typed;
    const char* shown;
    bool refused;
  };
  // A refused value is replaced by 5, not by the 3 used for unusable stored values. 2 is the
  // smallest interval accepted.
  for (const Case& c : {Case{"0", "5", true}, Case{"1", "5", true}, Case{"", "5", true}, Case{"2", "2", false},
                        Case{"07", "7", false}}) {
    // Boxes pile up over the rounds, so each round counts only what it added.
    const std::size_t before = Boxes().size();
    // Setting the port box moves the focus off the interval, and leaving it is what runs the
    // check. The quotes let the empty value through as an argument.
    Act(form, std::string("set Text1(3) \"") + c.typed + "\"; set Text1(5) 25");
    EXPECT_EQ(form.Text1(3).Text(), c.shown) << c.typed;
    EXPECT_EQ(Boxes().size() - before, c.refused ? 1u : 0u) << c.typed;
    if (c.refused) {
      EXPECT_EQ(Boxes().back(), kIntervalBox);
    }
  }
  // Only digits, Backspace and Enter reach the interval and port boxes.
  for (int key : {int('a'), int('-'), int('.'), int(' ')}) {
    // The handler gets the key by reference and sets it to 0 to swallow it. Working on a copy
    // keeps the original for the comparison.
    int ascii = key;
    form.Text1(3).KeyPress.Raise(ascii);
    EXPECT_EQ(ascii, 0) << char(key);
  }
  for (int key : {int('0'), int('9'), 8, 13}) {
    int ascii = key;
    form.Text1(5).KeyPress.Raise(ascii);
    EXPECT_EQ(ascii, key);
  }
}

TEST_F(SenderSettingsTest, TypedValuesAreStoredAndARefusedSaveKeepsTheDialogAndChangesNothing) {
  StoreSender();
  form.Show();
  Act(form, "set Combo2(1) New-Pass; set Combo2(4) \"\"; untick Check3; set Combo1 smtp.example.net");
  // Row 6 is the last of the saved rows, so rows 4 and 5 may already be written when it is
  // refused. In SQLite, ABORT undoes only the failing statement, so the save itself has to take
  // back the earlier ones.
  Sql("CREATE TRIGGER refuse BEFORE UPDATE ON colourset WHEN NEW.序号 = 6 BEGIN SELECT RAISE(ABORT, 'refused'); END");
  std::vector<std::string> before;
  // Raw fields are compared, and rows 2 and 3, which the save does not own, are included.
  for (int row = 2; row <= 6; ++row)
    for (int field = 1; field <= 4; ++field) before.push_back(Stored(row, field));
  Act(form, "click Command1");
  std::vector<std::string> after;
  for (int row = 2; row <= 6; ++row)
    for (int field = 1; field <= 4; ++field) after.push_back(Stored(row, field));
  EXPECT_EQ(after, before);
  // The dialog stays with what was typed, and says that nothing was saved.
  EXPECT_TRUE(form.Loaded());
  EXPECT_EQ(form.Combo2(1).Text(), "New-Pass");
  EXPECT_EQ(form.Check3.Value(), forms::vbUnchecked);
  EXPECT_EQ(Boxes(), BoxList{"msgbox [Morvel工具箱] 发件人设置保存失败，没有保存任何设置"});

  Sql("DROP TRIGGER refuse");
  // The same dialog is saved again without retyping, so the password and server checked below come
  // from what it kept after the refusal.
  Act(form, "tick Check3; click Command1");
  EXPECT_FALSE(form.Loaded());
  EXPECT_EQ(Plain(4, 2), "New-Pass");
  EXPECT_EQ(Plain(4, 3), "smtp.example.net");
  // An empty sender name is stored as an empty field, not as enciphered text.
  EXPECT_EQ(Stored(5, 3), "");
  EXPECT_EQ(Stored(6, 1), "1");
  // Still the one box of the refused save: a successful save shows none.
  EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(SenderSettingsTest, TheNumberBoxesAreCentredAndOnlyStoredSwitchesOfZeroOrOneCount) {
  form.Show();
  EXPECT_EQ(form.Text1(3).Alignment(), 2);
  EXPECT_EQ(form.Text1(5).Alignment(), 2);
  form.Unload();
  struct Case {
    const char* authenticate;
    const char* ssl;
    int check3, check1;
  };
  // A value that is no number keeps the box as designed: authentication ticked, SSL clear.
  for (const Case& c : {Case{"x", "yes", forms::vbChecked, forms::vbUnchecked}, Case{"", "", forms::vbChecked, forms::vbUnchecked},
                        Case{"0", "1", forms::vbUnchecked, forms::vbChecked}, Case{"1", "0", forms::vbChecked, forms::vbUnchecked}}) {
    Store(6, 1, c.authenticate);
    Store(6, 2, c.ssl);
    // A new dialog for each pair, so that a box left as designed cannot be mistaken for one still
    // set from the round before.
    qor::Frm_mail_set opened;
    opened.Show();
    EXPECT_EQ(opened.Check3.Value(), c.check3) << c.authenticate;
    EXPECT_EQ(opened.Check1.Value(), c.check1) << c.ssl;
    opened.Unload();
  }
}

}  // namespace
