// The alert settings dialog Frm_colour and the data options dialog Frm_data_all_set: what they show
// from the registry, colourset and the settings file, and what each button and click stores.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "addin/frame/command_dispatch.h"
#include "addin/records/editing/frm_colour.h"
#include "addin/records/editing/frm_data_all_set.h"
#include "addin/records/record_store_calls.h"
#include "addin/records/store/data_options.h"
#include "common/registry_access.h"
#include "common/settings_rows.h"
#include "platform/forms/form_actions.h"
#include "platform/registry/shell_object.h"
#include "tests/addin/records/definitions_fixture.h"

namespace {

// Every case starts without stored alert flags, data options or a record database, so a dialog
// shows its defaults until the case writes something itself.
class SettingsDialogTest : public qortest::DefinitionsTest {
 protected:
  // The base set-up has to run first: the deletions below act on the state it prepares.
  void SetUp() override {
    DefinitionsTest::SetUp();
    qor::DeleteSettingsRegistryValue("inputColourcheck");
    // The seed machine holds data options and a record database; the cases set their own.
    qor::AccessIniFile("delall", qor::SettingsFile(), "dataallset", "", "");
    // The mere presence of this file ticks and locks Check1(0) of the data options, so a leftover
    // one would change the expected flag strings.
    std::filesystem::remove(RecordDb());
  }
  void TearDown() override {
    // The switch is static and outlives a case, so it is put back here even when a case ends
    // before its own reset.
    reg::WshShell::SetAvailable(true);
    DefinitionsTest::TearDown();
  }
  // Runs a script of actions parted by semicolons, in order. A failed ASSERT returns from this
  // helper only, so the calling case still goes on to its own expectations.
  static void Act(forms::Form& form, const std::string& actions) {
    std::vector<forms::FormAction> parsed;
    std::string error;
    ASSERT_TRUE(forms::ParseFormActions(actions, parsed, &error)) << error;
    for (const auto& action : parsed) ASSERT_TRUE(forms::ApplyFormAction(form, action, &error)) << error;
  }
  // Check1 counts from 1 here, so character p of the text belongs to box p: "0111" means that only
  // Check1(1) is unticked.
  static std::string Boxes(qor::Frm_colour& form) {
    std::string s;
    for (int p = 1; p <= 4; ++p) s += std::to_string(form.Check1[p].Value());
    return s;
  }
  static std::string Flags() {
    return vb::CStr(qor::ReadSettingsRegistryValue("inputColourcheck", vb::Variant("(none)")));
  }
  // A key written empty also reads as "(none)", so this helper cannot tell it from a missing key.
  static std::string Ini(const char* section, const char* key) {
    return vb::CStr(qor::AccessIniFile("readpart", qor::SettingsFile(), section, key, "(none)"));
  }
};

TEST_F(SettingsDialogTest, AlertFlagsAreShownByPositionAndStoredAsFourCharactersAtEachClick) {
  struct Case {
    const char* stored;  // nullptr: no value
    const char* shown;
  };
  // Without a value all four boxes are ticked, while a short text leaves the positions it lacks
  // unticked: "10" ticks box 1 only. With five characters stored, the boxes show four ticks.
  for (const Case& c : {Case{nullptr, "1111"}, Case{"10", "1000"}, Case{"11111", "1111"}, Case{"0101", "0101"}}) {
    if (c.stored) {
      ASSERT_TRUE(qor::WriteSettingsRegistryValue("inputColourcheck", vb::Variant(c.stored), qor::REG_SZ));
    } else {
      qor::DeleteSettingsRegistryValue("inputColourcheck");
    }
    qor::Frm_colour form;
    form.Show(forms::vbModeless);
    EXPECT_EQ(Boxes(form), c.shown) << (c.stored ? c.stored : "none");
    // Loading sets the boxes without storing them.
    EXPECT_EQ(Flags(), c.stored ? c.stored : "(none)");
    form.Unload();
  }
  qor::DeleteSettingsRegistryValue("inputColourcheck");
  qor::Frm_colour form;
  form.Show(forms::vbModeless);
  // With no value stored all boxes start ticked, so this single click must store the whole text
  // "0111" at once. Command1 afterwards only closes the dialog and leaves the value as it is.
  Act(form, "untick Check1(1)");
  EXPECT_EQ(Flags(), "0111");
  Act(form, "click Command1");
  EXPECT_FALSE(form.Loaded());
  EXPECT_EQ(Flags(), "0111");
}

TEST_F(SettingsDialogTest, FlagsGoThroughTheApiRouteWhenTheShellObjectFails) {
  qor::Frm_colour form;
  form.Show(forms::vbModeless);
  qor::CreateRegistryKey(qor::HKEY_CURRENT_USER, qor::SettingsRegistrySubkey);  // the API route does not create it
  // The shell object is off for the click alone and back on before Flags() reads. Unticking box 3
  // clears the third character of "1111", which gives "1101".
  reg::WshShell::SetAvailable(false);
  Act(form, "untick Check1(3)");
  reg::WshShell::SetAvailable(true);
  EXPECT_EQ(Flags(), "1101");
  form.Unload();
}

TEST_F(SettingsDialogTest, EqualToleranceColoursAreRefusedAndNothingIsSaved) {
  const std::string before = qor::ReadSettingsValue(qor::AlertColourRow, 1);
  qor::Frm_colour form;
  form.Show(forms::vbModeless);
  // Queued picks are used up in the order of the clicks, so Text1(0) and Text1(1) both become 255.
  driver.Queue("pick 255");
  driver.Queue("pick 255");
  Act(form, "click Text1(0); click Text1(1); click Command2");
  ASSERT_FALSE(driver.TimedBoxes().empty());
  EXPECT_EQ(driver.TimedBoxes().back().text, "【超上偏差颜色】和【超上内控颜色】颜色相同，请修改");
  EXPECT_EQ(driver.TimedBoxes().back().title, "不保存提示");
  EXPECT_EQ(driver.TimedBoxes().back().milliseconds, 3000);
  EXPECT_TRUE(form.Loaded());
  // A refusal must leave both stores alone: the table row keeps its earlier value and the settings
  // file gets no Colourone.
  EXPECT_EQ(qor::ReadSettingsValue(qor::AlertColourRow, 1), before);
  EXPECT_EQ(Ini("Colorset", "Colourone"), "(none)");
  form.Unload();
}

TEST_F(SettingsDialogTest, DistinctColoursGoToTheProgramFolderAlsoInNetworkMode) {
  qor::RuntimeState().NetworkModeOn = true;
  qor::Frm_colour form;
  form.Show(forms::vbModeless);
  // The mismatch colour may equal a tolerance colour; a cancelled picker changes nothing.
  for (const char* pick : {"pick 255", "pick 8454143", "pick 65280", "pick 32896", "pick 65280", "pick cancel"})
    driver.Queue(pick);
  // The picks give the swatches 0 to 4 the colours 255, 8454143, 65280, 32896 and 65280. The
  // second click on Text1(0) meets the cancel and keeps 255. Swatches 2 and 4 are equal, yet the
  // save goes through.
  Act(form, "click Text1(0); click Text1(1); click Text1(2); click Text1(3); click Text1(4); click Text1(0)");
  Act(form, "click Command2");
  EXPECT_FALSE(form.Loaded());
  // Saving must leave the mode as it found it. The case then turns it off itself, so that the
  // values below are read back outside network mode.
  EXPECT_TRUE(qor::RuntimeState().NetworkModeOn);
  qor::RuntimeState().NetworkModeOn = false;
  const char* expected[] = {"255", "8454143", "65280", "32896"};
  for (int k = 0; k < 4; ++k) {
    // Swatch k is stored in column k + 1 of the alert row and under key k of the settings file;
    // the mismatch colour has its own row and sits in column 2.
    EXPECT_EQ(qor::ReadSettingsValue(qor::AlertColourRow, k + 1), expected[k]);
    EXPECT_EQ(Ini("Colorset", qor::kColourSettings[k].key), expected[k]);
  }
  EXPECT_EQ(qor::ReadSettingsValue(qor::MismatchColourRow, 2), "65280");
}

TEST_F(SettingsDialogTest, UnreadableColoursFallBackToTheSettingsFileAndTheFlagsStillShow) {
  qor::AccessIniFile("write", qor::SettingsFile(), "Colorset", "Colourone", "4210752");
  qor::AccessIniFile("write", qor::SettingsFile(), "Colorset", "Colourtwo", "abc");
  // With the table gone no colour can be read from it, so each swatch takes the settings file's
  // copy: 4210752 is used as written, "abc" is no number, and the last two keys are absent and
  // give their defaults.
  Sql(SystemDb(), "DROP TABLE colourset");
  qor::Frm_colour form;
  form.Show(forms::vbModeless);
  ASSERT_FALSE(driver.MessageBoxes().empty());
  EXPECT_EQ(driver.MessageBoxes().back().request.prompt, "受限制或操作系统是精简版本，不支持本功能");
  EXPECT_EQ(driver.MessageBoxes().back().request.title, "Morvel工具箱");
  EXPECT_EQ(form.Text1[0].BackColor(), 4210752);
  EXPECT_EQ(form.Text1[1].BackColor(), 8454143);  // no number: the key's default
  EXPECT_EQ(form.Text1[2].BackColor(), 65280);
  EXPECT_EQ(form.Text1[3].BackColor(), 32896);
  EXPECT_EQ(Boxes(form), "1111");
  form.Unload();
}

// One tolerance colour edited to a word: the other colours, the mismatch colour and the flags show
// as stored, the word's swatch shows the settings file's copy, and 确定 without a choice stores no
// colour, copying to the settings file only those read from the table.
TEST_F(SettingsDialogTest, OneUnreadableColourShowsTheOthersAsStoredAndIsNotWrittenOver) {
  qor::SetSettingsValue(qor::AlertColourRow, 0, 1, "16711680");
  // One bad cell must not set off the fallback for the whole table, hence no message box is
  // expected, unlike with the dropped table.
  qor::SetSettingsValue(qor::AlertColourRow, 0, 2, "绿");
  qor::SetSettingsValue(qor::MismatchColourRow, 0, 2, "12632256");
  ASSERT_TRUE(qor::WriteSettingsRegistryValue("inputColourcheck", vb::Variant("1011"), qor::REG_SZ));
  qor::Frm_colour form;
  form.Show(forms::vbModeless);
  EXPECT_TRUE(driver.MessageBoxes().empty());
  EXPECT_EQ(form.Text1[0].BackColor(), 16711680);
  EXPECT_EQ(form.Text1[1].BackColor(), 8454143);  // the copy's default
  EXPECT_EQ(form.Text1[4].BackColor(), 12632256);
  EXPECT_EQ(Boxes(form), "1011");
  Act(form, "click Command2");
  EXPECT_EQ(qor::ReadSettingsValue(qor::AlertColourRow, 2), "绿");
  EXPECT_EQ(Ini("Colorset", "Colourone"), "16711680");
  // The default shown in the swatch is not a stored colour, so it must not reach the settings file
  // either.
  EXPECT_EQ(Ini("Colorset", "Colourtwo"), "(none)");
}

TEST_F(SettingsDialogTest, TheRibbonButtonsOpenTheirDialogsModally) {
  qor::InstallRecordStoreCalls();
  const struct {
    const char* button;
    const char* form;
  } cases[] = {{"Button551", "Frm_colour"}, {"Button552", "Frm_data_all_set"}, {"Button58", "Frm_data_all_set"}};
  for (const auto& c : cases) {
    // Two of the buttons open the same form, so only the lines added by this press are searched;
    // otherwise the line of an earlier press would satisfy the check.
    const std::size_t before = driver.Lines().size();
    EXPECT_TRUE(qor::RunButtonCommand(c.button));
    const std::vector<std::string> lines(driver.Lines().begin() + static_cast<long>(before), driver.Lines().end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), std::string("form ") + c.form + " shown"), lines.end()) << c.button;
  }
}

// ---------- data options ----------

std::string DataBoxes(qor::Frm_data_all_set& form) {
  std::string s;
  // These boxes count from 0, so character i + 1 of the text belongs to Check1(i).
  for (int i = 0; i < 7; ++i) s += std::to_string(form.Check1[i].Value());
  return s;
}

TEST_F(SettingsDialogTest, DataOptionsShowSevenCharactersOnlyAndCloseWritesAllThreeKeys) {
  {
    // Each block builds a new form, so what it shows comes from the settings file and not from the
    // form before it.
    qor::Frm_data_all_set form;
    form.Show(forms::vbModeless);
    EXPECT_EQ(DataBoxes(form), "0000001");
    EXPECT_EQ(form.Text1.Text(), "");
    Act(form, "click Command1");
    EXPECT_FALSE(form.Loaded());
  }
  EXPECT_EQ(Ini("dataallset", "checkvalue"), "0000001");
  EXPECT_EQ(Ini("dataallset", "endtext"), "(none)");  // written empty
  // With its blanks this text has eight characters and without them six, never seven. All boxes
  // then stay unticked, even the last one, which is ticked when the key is missing.
  qor::AccessIniFile("write", qor::SettingsFile(), "dataallset", "checkvalue", " 000000 ");
  {
    qor::Frm_data_all_set form;
    form.Show(forms::vbModeless);
    EXPECT_EQ(DataBoxes(form), "0000000");
    // Box 4 is the fifth character, hence "0000100". The texts are stored without their outer
    // blanks, so one of blanks alone ends up empty.
    Act(form, "tick Check1(4); set Text1 \"  尾  \"; set Text2 \"   \"; click Command1");
  }
  EXPECT_EQ(Ini("dataallset", "checkvalue"), "0000100");
  EXPECT_EQ(Ini("dataallset", "endtext"), "尾");
  EXPECT_EQ(qor::ReadDataOptionSeparator(), "");
  // The close box writes nothing.
  {
    qor::Frm_data_all_set form;
    form.Show(forms::vbModeless);
    Act(form, "tick Check1(0)");
    // The tick on box 0 is lost: only Command1 saves, so the text from the block before remains.
    form.Unload(forms::vbFormControlMenu);
  }
  EXPECT_EQ(Ini("dataallset", "checkvalue"), "0000100");
}

TEST_F(SettingsDialogTest, DeclinedAutoCorrectionIsSavedClearedAndRecordDataKeepRegularUse) {
  // An empty file is enough, since its presence alone ticks and disables Check1(0).
  std::ofstream(RecordDb()) << "";
  qor::Frm_data_all_set form;
  form.Show(forms::vbModeless);
  EXPECT_EQ(form.Check1[0].Value(), forms::vbChecked);
  EXPECT_FALSE(form.Check1[0].Enabled());
  // The answer has to be queued before the actions run, because the question comes up while they
  // are carried out.
  driver.QueueAnswer(forms::vbNo, "超差数据导出自动修正，确认已获批可以修正数据？");
  Act(form, "tick Check1(3); click Command1");
  ASSERT_FALSE(driver.TimedBoxes().empty());
  EXPECT_EQ(driver.TimedBoxes().back().text, "已取消超差数据导出自动修正功能");
  EXPECT_EQ(driver.TimedBoxes().back().milliseconds, 2500);
  // The first character comes from the locked box and the last from the default; the fourth is 0
  // although Check1(3) was ticked, because the question was answered with No.
  EXPECT_EQ(Ini("dataallset", "checkvalue"), "1000001");
}

TEST_F(SettingsDialogTest, EachReaderHasItsDefaultAndShortTextsLeavePositionsUnset) {
  EXPECT_EQ(qor::ReadDataOptionFlags(qor::DataOptionReader::Dialog), "0000001");
  EXPECT_EQ(qor::ReadDataOptionFlags(qor::DataOptionReader::AlertMails), "0000001");
  // The defaults differ in length as well: these two readers get six characters, so there is no
  // seventh position to be on.
  EXPECT_EQ(qor::ReadDataOptionFlags(qor::DataOptionReader::Validation), "000000");
  EXPECT_EQ(qor::ReadDataOptionFlags(qor::DataOptionReader::RecordTableCreation), "000000");
  EXPECT_FALSE(qor::DataOptionOn(qor::DataOptionReader::Validation, qor::SeparatorOption));
  // The 1 is the fourth character, the place of Check1(3), so AutoCorrectOption is on.
  // BlankFitsOption must read as off from this text of only four characters.
  qor::AccessIniFile("write", qor::SettingsFile(), "dataallset", "checkvalue", "0001");
  EXPECT_TRUE(qor::DataOptionOn(qor::DataOptionReader::Output, qor::AutoCorrectOption));
  EXPECT_FALSE(qor::DataOptionOn(qor::DataOptionReader::Output, qor::BlankFitsOption));
}

}  // namespace
