// The recipient picker on the address book of the seed database: its groups and list lines, the
// recipient text written into the outbox sheet, and the blinking hint for a selection that does
// not fit.
#include "addin/mail/frm_mail_man.h"
#include "addin/mail/mail_calls.h"

#include "addin/frame/command_dispatch.h"
#include "platform/forms/desktop.h"
#include "platform/system/clock.h"
#include "platform/xl/model/range.h"
#include "tests/addin/mail/mail_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// The caller gives the number of blanks, counted in characters and not in bytes: 张三 needs 22 to
// reach 24, although it takes six bytes in UTF-8.
std::string Padded(const std::string& name, int spaces) { return name + std::string(spaces, ' ') + "\t"; }

class RecipientPickerTest : public qortest::MailCommandTest {
 protected:
  RecipientPickerTest() {
    // The rows are chosen for their edge cases: a group used twice, a name and an address with
    // blanks around them, a name of 25 characters, a group named like the 全部 choice, an empty
    // group, and an apostrophe that would end a quoted SQL string.
    qor::InstallMailCalls();
    const char* rows[][3] = {{"质检", "张三", "a@b.com"},
                             {"采购", " 李四 ", " c@d.com"},
                             {"质检", "Quality control inspector", "e@f.com"},
                             {"全部", "王五", "g@h.com"},
                             {"", "赵六", "i@j.com"},
                             {"O'Brien's team", "Pat", "p@q.com"}};
    // Numbers run from 1 to 6, so a test that adds an entry goes on with 7.
    long number = 1;
    for (const auto& row : rows)
      Sql("INSERT INTO 通讯录 (序号, 分组, 收件人, 收件人邮箱) VALUES (?, ?, ?, ?)",
          {double(number++), row[0], row[1], row[2]});
  }
  // The picker is a shared default instance that outlives the fixture. Left loaded, it would hand
  // its lists and ticks to the next test.
  ~RecipientPickerTest() override { Picker().Unload(); }

  static qor::Frm_mail_man& Picker() { return forms::DefaultInstance<qor::Frm_mail_man>(); }
  // The name must be that of an existing worksheet, because the result is cast and dereferenced
  // without a check.
  xl::Worksheet& Sheet(const std::string& name) { return *static_cast<xl::Worksheet*>(book->FindSheet(name)); }
  static void Tick(std::initializer_list<int> lines) {
    for (int i : lines) Picker().List2.ClickEntry(i);
  }
  // Returns the whole list lines, padding included, in list order and not in the order of the
  // clicks.
  static Lines Ticked() {
    Lines ticked;
    for (int i = 0; i < Picker().List2.ListCount(); ++i)
      if (Picker().List2.Selected(i)) ticked.push_back(Picker().List2.List(i));
    return ticked;
  }
  std::string Cell(const std::string& ref) { return Sheet("发件箱").Range(ref).Text(); }
};

TEST(AddressListLine, NamesArePaddedToTwentyFourCharacters) {
  struct Case {
    const char* name;
    std::string line;
  };
  // The name column is filled up but never cut: 23 letters get one blank, 24 get none, and the 25
  // Chinese characters stay whole. An empty name still gives 24 blanks, so the addresses stay
  // aligned.
  const Case cases[] = {
      {"张三", Padded("张三", 22) + "a"},
      {"abcdefghijklmnopqrstuvw", Padded("abcdefghijklmnopqrstuvw", 1) + "a"},
      {"abcdefghijklmnopqrstuvwx", "abcdefghijklmnopqrstuvwx\ta"},
      {"一二三四五六七八九十一二三四五六七八九十一二三四五", "一二三四五六七八九十一二三四五六七八九十一二三四五\ta"},
      {"", Padded("", 24) + "a"},
  };
  for (const Case& c : cases) EXPECT_EQ(qor::AddressListLine(c.name, "a"), c.line) << c.name;
}

TEST_F(RecipientPickerTest, OpensOnTheOutboxWithEachGroupOnceAndEveryEntryListed) {
  // Starts from another sheet, so the command itself has to bring up the outbox.
  Sheet("Sheet1").Activate();
  qor::RunButtonCommand("Button221");
  // The outbox was opened first, on its own sheet.
  EXPECT_EQ(host.ActiveSheet()->Name(), "发件箱");
  ASSERT_TRUE(Picker().Visible());
  EXPECT_TRUE(Picker().Topmost());
  EXPECT_EQ(Picker().Caption(), "选择收件人");
  // 全部 leads and the groups follow in the order of their first entry. The stored group 全部 adds no
  // second item, and the empty group adds none.
  EXPECT_EQ(Picker().Combo1.Items(), (Lines{"全部", "质检", "采购", "O'Brien's team"}));
  EXPECT_EQ(Picker().Combo1.Text(), "全部");
  // List lines keep stored blanks: " 李四 " counts as four characters and gets 20 more, and its
  // address keeps the leading blank.
  EXPECT_EQ(Picker().List2.Items(),
            (Lines{Padded("张三", 22) + "a@b.com", Padded(" 李四 ", 20) + " c@d.com",
                   Padded("Quality control inspector", 0) + "e@f.com", Padded("王五", 22) + "g@h.com",
                   Padded("赵六", 22) + "i@j.com", Padded("Pat", 21) + "p@q.com"}));
  // A group, its name holding an apostrophe too, lists its own entries only.
  Act(Picker(), "set Combo1 \"O'Brien's team\"");
  EXPECT_EQ(Picker().List2.Items(), (Lines{Padded("Pat", 21) + "p@q.com"}));
  Act(Picker(), "set Combo1 质检");
  ASSERT_EQ(Picker().List2.ListCount(), 2);
  EXPECT_EQ(Boxes(), Lines{});
}

TEST_F(RecipientPickerTest, TickedEntriesGoIntoEveryCellOfTheSelection) {
  qor::RunButtonCommand("Button221");
  Sheet("发件箱").Range("B2:B5").Select();
  // Entries 1 and 2 are the one with blanks around its texts and the one too long for the column.
  // The cells get both trimmed and without padding, the full text in each cell instead of one
  // entry per row.
  Tick({1, 2});
  Picker().Command1.Click.Raise();
  for (const char* cell : {"B2", "B3", "B4", "B5"})
    EXPECT_EQ(Cell(cell), "李四<c@d.com>;Quality control inspector<e@f.com>") << cell;
  // A successful write clears the ticks, which is why C1 below receives 张三 alone.
  EXPECT_EQ(Ticked(), Lines{});
  EXPECT_TRUE(Picker().Visible());
  // A header cell of the copy column is overwritten, not extended; nothing ticked empties it.
  Sheet("发件箱").Range("C1").Select();
  Tick({0});
  Picker().Command1.Click.Raise();
  EXPECT_EQ(Cell("C1"), "张三<a@b.com>");
  Sheet("发件箱").Range("B2:B3").Select();
  Picker().Command1.Click.Raise();
  EXPECT_EQ(Cell("B2"), "");
  // B4 lies outside the second selection and keeps the text of the first write.
  EXPECT_EQ(Cell("B4"), "李四<c@d.com>;Quality control inspector<e@f.com>");
  EXPECT_FALSE(Picker().Label2.Visible());
  EXPECT_FALSE(qor::State().EventsSuspended);
}

TEST_F(RecipientPickerTest, ShownAgainItComesToTheFrontWithItsListsAndTicks) {
  qor::RunButtonCommand("Button221");
  Tick({0});
  // Added behind the open picker: it must stay out of the lists until a group is chosen, when the
  // count goes from 6 to 7.
  Sql("INSERT INTO 通讯录 (序号, 分组, 收件人, 收件人邮箱) VALUES (7, '新组', '钱七', 'k@l.com')");
  // 发件箱 is the active sheet now: it is not opened again (no reload question).
  qor::RunButtonCommand("Button221");
  EXPECT_EQ(Boxes(), Lines{});
  EXPECT_EQ(Picker().List2.ListCount(), 6);
  EXPECT_EQ(Picker().Combo1.FindItem("新组"), -1);
  EXPECT_EQ(Ticked(), Lines{Padded("张三", 22) + "a@b.com"});
  EXPECT_EQ(forms::ActiveForm(), &Picker());
  // Choosing a group reads the table again and drops the ticks.
  Act(Picker(), "set Combo1 质检");
  EXPECT_EQ(Ticked(), Lines{});
  Act(Picker(), "set Combo1 全部");
  EXPECT_EQ(Picker().List2.ListCount(), 7);
  Act(Picker(), "click Command2");
  EXPECT_FALSE(Picker().Loaded());
}

TEST_F(RecipientPickerTest, ASelectionThatDoesNotFitMakesTheHintBlink) {
  qor::RunButtonCommand("Button221");
  xl::Worksheet& other = Sheet("Sheet1");
  // One selection spans two columns, one is in a column that takes no recipients, and one is a
  // fitting cell on the wrong sheet.
  for (const char* selection : {"发件箱!B2:C3", "发件箱!D2", "Sheet1!B2"}) {
    const std::string ref(selection);
    const std::string sheet = ref.substr(0, ref.find('!'));
    Sheet(sheet).Activate();
    Sheet(sheet).Range(ref.substr(ref.find('!') + 1)).Select();
    Tick({0});
    Picker().Command1.Click.Raise();
    EXPECT_TRUE(Picker().Label2.Visible()) << selection;
    EXPECT_TRUE(Picker().Timer1.Running()) << selection;
    // Unlike a write, a refusal keeps the ticks, so the user can correct the selection and click
    // again.
    EXPECT_EQ(Ticked(), Lines{Padded("张三", 22) + "a@b.com"}) << selection;
    // Takes the tick off again, so that the next round starts with nothing ticked.
    Picker().List2.ClickEntry(0);
  }
  EXPECT_EQ(Cell("B2"), "");
  EXPECT_EQ(Cell("C2"), "");
  EXPECT_EQ(Cell("D2"), "");
  EXPECT_EQ(other.Range("B2").Text(), "");
  EXPECT_EQ(Boxes(), Lines{});

  // Ten ticks of blinking, hidden at the eleventh; another refusal meanwhile counts from ten again.
  auto& clock = sys::Clock::Instance();
  clock.Advance(500);
  EXPECT_FALSE(Picker().Label2.Visible());
  // Three ticks have now passed since the last refusal. If the new one did not restart the count,
  // blinking would end at the eighth tick below, where the hint is expected to be shown.
  clock.Advance(1000);
  Picker().Command1.Click.Raise();
  EXPECT_TRUE(Picker().Label2.Visible());
  Lines seen;
  for (int tick = 1; tick <= 11; ++tick) {
    clock.Advance(500);
    seen.push_back(Picker().Label2.Visible() ? "shown" : "hidden");
  }
  EXPECT_EQ(seen, (Lines{"hidden", "shown", "hidden", "shown", "hidden", "shown", "hidden", "shown", "hidden",
                         "shown", "hidden"}));
  EXPECT_FALSE(Picker().Timer1.Running());
}

}  // namespace
