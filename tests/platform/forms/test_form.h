// A small dialog used by the form tests: the usual controls, a button array and a timer.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/form.h"

namespace formstest {

using namespace forms;

// Each handler leaves its trace in public members, so a test drives the controls and then compares
// events, in the order the handlers ran, or the single values.
class Frm_test : public Form {
 public:
  // Captions, texts and items are set before the On calls, so no handler of this form is connected
  // yet while the starting state is built.
  Frm_test() : Form("Frm_test") {
    Caption = "测试";
    Text1.Text = "design";
    Combo1.AddItem("一");
    Combo1.AddItem("二");
    List1.MultiSelect = vbMultiSelectSimple;
    for (const char* s : {"a", "b", "c"}) List1.AddItem(s);
    Command1[0].Caption = "确定";
    Command1[1].Caption = "关闭";
    Timer1.Interval = 1000;
    Timer1.Enabled = false;
    On(Command1, &Control::Click, this, &Frm_test::Command1_Click);
    On(Text1, &Control::Change, this, &Frm_test::Text1_Change);
    On(Check1, &Control::Click, this, &Frm_test::Check1_Click);
    On(Combo1, &Control::Click, this, &Frm_test::Combo1_Click);
    On(Option1, &Control::Click, this, &Frm_test::Option1_Click);
    On(Text1, &Control::KeyPress, this, &Frm_test::Text1_KeyPress);
    On(Timer1, &Timer::Tick, this, &Frm_test::Timer1_Timer);
  }

  TextBox Text1{this, "Text1"};
  CheckBox Check1{this, "Check1"};
  ComboBox Combo1{this, "Combo1"};
  ListBox List1{this, "List1"};
  ControlArray<OptionButton> Option1{this, "Option1", {0, 1}};
  ControlArray<CommandButton> Command1{this, "Command1", {0, 1}};
  Timer Timer1{this, "Timer1"};

  // What the handlers saw.
  std::vector<std::string> events;
  std::string okText;
  // -1 means not yet seen: okCheck keeps it until button 0 is clicked, queryUnloadMode until the
  // form is asked to close.
  int okCheck = -1;
  int queryUnloadMode = -1;
  bool refuseClose = false;
  int ticks = 0;

  void Form_Load() override { events.push_back("Load"); }
  // The mode is recorded even when the close is refused; a non-zero cancel is the refusal.
  void Form_QueryUnload(int& cancel, int unloadMode) override {
    queryUnloadMode = unloadMode;
    if (refuseClose) cancel = 1;
  }
  void Form_Unload(int&) override { events.push_back("Unload"); }

 private:
  // Button 0 first copies the text and the check state, button 1 skips that, and both unload. The
  // last push writes to a member, so the form object has to outlive its own Unload.
  void Command1_Click(int index) {
    events.push_back("Command1_Click(" + std::to_string(index) + ")");
    if (index == 0) {
      okText = Text1.Text();
      okCheck = Check1.Value;
    }
    Unload();
    // Code goes on after the form unloaded itself.
    events.push_back("after unload");
  }
  void Text1_Change() { events.push_back("Text1_Change"); }
  void Check1_Click() { events.push_back("Check1_Click"); }
  void Combo1_Click() { events.push_back("Combo1_Click"); }
  void Option1_Click(int index) { events.push_back("Option1_Click(" + std::to_string(index) + ")"); }
  // keyAscii is a reference, so the caller sees 0 for a Return key. The handler then sets button
  // 0's Value instead of calling Command1_Click itself.
  void Text1_KeyPress(int& keyAscii) {
    if (keyAscii == vbKeyReturn) {
      keyAscii = 0;
      Command1[0].Value = true;
    }
  }
  void Timer1_Timer() { ++ticks; }
};

}  // namespace formstest
