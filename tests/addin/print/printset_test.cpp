// The batch print settings: the defaults at first use, what "应用" stores and "关闭" drops, and the
// password kept enciphered.
#include "addin/print/frm_printset.h"

#include "addin/print/print_settings.h"
#include "common/settings_file.h"
#include "platform/vb/convert.h"
#include "tests/addin/print/print_fixture.h"

namespace {

class PrintSetTest : public qortest::PrintTest {
 protected:
  // The last argument comes back when the key is missing, so "(none)" tells a setting that was not
  // written from one stored empty.
  std::string Stored(const char* key) {
    return vb::CStr(qor::AccessIniFile("readpart", qor::SettingsFile(), "printset", key, "(none)"));
  }
  // The actions are queued before the modal Show, which plays them; a script therefore ends with
  // Command2 to close the dialog. A failed ASSERT leaves only this helper, not the test that
  // called it.
  void Show(const std::string& actions) {
    std::string error;
    ASSERT_TRUE(driver.Queue("form Frm_printset " + actions, &error)) << error;
    qor::Frm_printset dialog;
    dialog.Show(forms::vbModal);
  }
};

TEST_F(PrintSetTest, FirstUseShowsTheDefaultsAndApplyStoresTheBoxes) {
  qor::Frm_printset dialog;
  dialog.Load();
  EXPECT_EQ(dialog.Combo1.Text(), "整个工作薄(每个表单独任务)");
  std::string boxes;
  for (int k = 0; k < 8; ++k) boxes += dialog.Check1[k].Value() == forms::vbChecked ? "1" : "0";
  EXPECT_EQ(boxes, "11111100");
  EXPECT_EQ(dialog.Text1[0].Text(), "");
  dialog.Unload();

  Show("choose Combo1 只打印可见工作表; untick Check1(0); untick Check1(1); untick Check1(2); untick Check1(3); "
       "untick Check1(4); untick Check1(5); click Command1; click Command2");
  // The first digit is the index of the chosen entry, the other eight are the boxes in order:
  // entry 1 and every box clear give 1 followed by eight zeros.
  EXPECT_EQ(Stored("checkvalue"), "100000000");
}

// Both text boxes are borderless, each framed by a grey shape just around it.
TEST_F(PrintSetTest, TheTextBoxesAreBorderlessInGreyFrames) {
  qor::Frm_printset dialog;
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(dialog.Text1[i].BorderStyle(), 0) << i;
    EXPECT_EQ(dialog.Shape1[i].BorderColor(), 0x808080) << i;
    EXPECT_EQ(dialog.Shape1[i].Left(), dialog.Text1[i].Left() - 15) << i;
    EXPECT_EQ(dialog.Shape1[i].Top(), dialog.Text1[i].Top() - 15) << i;
    EXPECT_EQ(dialog.Shape1[i].Width(), dialog.Text1[i].Width() + 30) << i;
  }
}

TEST_F(PrintSetTest, CloseWithoutApplyStoresNothing) {
  // Both the list and the password are changed, so a missing key proves that closing drops edits,
  // not that there were none.
  Show("choose Combo1 只打印可见图表; set Text1(0) secret; click Command2");
  EXPECT_EQ(Stored("checkvalue"), "(none)");
  EXPECT_EQ(Stored("SPassword"), "(none)");
}

// The run reads the password trimmed, as the dialog shows it; blanks inside it stay.
TEST_F(PrintSetTest, ThePasswordIsStoredEncipheredReadTrimmedAndAnEarlierPlainOneStillReads) {
  // The quotes keep the outer blanks in the script's value, so the trimming has something to
  // remove.
  Show("set Text1(0) \" 开 门 \"; click Command1; click Command2");
  EXPECT_NE(Stored("SPassword"), " 开 门 ");
  EXPECT_EQ(qor::ReadBatchPrintPassword(), "开 门");
  // Written past the dialog, this value is not enciphered; the reader has to hand it back as it
  // is.
  qor::AccessIniFile("write", qor::SettingsFile(), "printset", "SPassword", "plain1");
  EXPECT_EQ(qor::ReadBatchPrintPassword(), "plain1");
  qor::AccessIniFile("write", qor::SettingsFile(), "printset", "SPassword", "  plain1 ");
  EXPECT_EQ(qor::ReadBatchPrintPassword(), "plain1");
}

TEST_F(PrintSetTest, BadStoredFlagsShowTheFirstEntryAndClearBoxes) {
  // The 5 names no entry, so the list falls back to index 0. The flags 1, x, 1 set boxes 0 and 2,
  // x counts as clear, and the five boxes past the end of the text stay clear: 10100000.
  qor::AccessIniFile("write", qor::SettingsFile(), "printset", "checkvalue", "51x1");
  qor::Frm_printset dialog;
  dialog.Load();
  EXPECT_EQ(dialog.Combo1.ListIndex(), 0);
  std::string boxes;
  for (int k = 0; k < 8; ++k) boxes += dialog.Check1[k].Value() == forms::vbChecked ? "1" : "0";
  EXPECT_EQ(boxes, "10100000");
  dialog.Unload();
}

}  // namespace
