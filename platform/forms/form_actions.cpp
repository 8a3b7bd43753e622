/*
 * Turns the text of a UI script into actions and carries them out on a shown form as a person's
 * input would. ParseFormActions cuts the text at semicolons, splits each part with
 * SplitScriptWords and checks the verb and its operands. ApplyFormAction then takes one action at
 * a time, finds the control, checks that it can be reached and hands over to a helper that sets
 * properties and raises events. Parsing has to come first, because the mouse helpers index into
 * the numbers of an action's value without checking how many there are. A refusal returns false
 * and leaves its reason in the optional error string.
 */
#include "platform/forms/form_actions.h"

#include <cstdlib>
#include <vector>

#include "platform/forms/desktop.h"
#include "platform/forms/form.h"
#include "platform/forms/window_look.h"
#include "platform/system/clock.h"
#include "platform/vb/errors.h"
#include "platform/vb/strings.h"

namespace forms {

namespace {

// Takes the whole text as one decimal number: "-5" passes, while "12px" and an empty text fail. On
// failure out keeps what it held.
bool ParseLong(const std::string& text, long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  // strtol stops at the first character it cannot use, so anything but the terminator here means
  // trailing text.
  if (*end != '\0') return false;
  out = v;
  return true;
}

// The key code and character code of a key as a script names it.
bool ParseKey(const std::string& text, int& keyCode, int& keyAscii) {
  std::string k = vb::AsciiLower(text);
  struct Named { const char* name; int code; };
  static const Named named[] = {{"enter", vbKeyReturn}, {"return", vbKeyReturn},
                                {"esc", vbKeyEscape},   {"escape", vbKeyEscape},
                                {"tab", vbKeyTab},      {"back", vbKeyBack},
                                {"backspace", vbKeyBack}, {"space", vbKeySpace},
                                {"up", vbKeyUp},        {"down", vbKeyDown},
                                {"left", vbKeyLeft},    {"right", vbKeyRight},
                                {"delete", vbKeyDelete}};
  for (const auto& n : named) {
    if (k == n.name) {
      keyCode = n.code;
      // Arrows and Delete send no character. Their key codes coincide with printable characters
      // (Delete is 46, the code of "."), so passing them on as keyAscii would type those.
      bool typed = n.code == vbKeyReturn || n.code == vbKeyEscape || n.code == vbKeyTab ||
                   n.code == vbKeyBack || n.code == vbKeySpace;
      keyAscii = typed ? n.code : 0;
      return true;
    }
  }
  // One character stands for its own key: "a" gives keyAscii 97 and keyCode 65, the code of the
  // capital. This test comes before the numeric one, so "5" is the digit key with code 53 and not
  // key code 5.
  if (text.size() == 1) {
    keyAscii = static_cast<unsigned char>(text[0]);
    char up = text[0] >= 'a' && text[0] <= 'z' ? static_cast<char>(text[0] - 'a' + 'A') : text[0];
    keyCode = static_cast<unsigned char>(up);
    return true;
  }
  // A longer number from 1 to 255 serves as both codes: "13" gives keyCode 13 and keyAscii 13.
  long code = 0;
  if (ParseLong(text, code) && code > 0 && code < 256) {
    keyCode = keyAscii = static_cast<int>(code);
    return true;
  }
  return false;
}

// Returns false so that a caller can store the reason and fail in one statement; error may be null
// when nobody wants the reason.
bool Refuse(std::string* error, const std::string& what) {
  if (error) *error = what;
  return false;
}

// Whether a person can reach the control: it and the containers it lies in are visible and enabled.
bool Reachable(const Form& form, const Control& c, std::string* error) {
  const Control* at = &c;
  // Climbs from the control through its containers by name. The limit of 16 levels ends the walk
  // should containers name each other in a circle; a container name that the form does not know
  // ends it too, without a refusal. The messages name the control asked for, even when an outer
  // container is what hides or disables it.
  for (int depth = 0; at && depth < 16; ++depth) {
    if (!at->Visible()) return Refuse(error, c.FullName() + " is not visible");
    if (!at->Enabled()) return Refuse(error, c.FullName() + " is disabled");
    if (at->Container().empty()) break;
    at = form.FindControl(at->Container());
  }
  if (!form.Enabled()) return Refuse(error, "the form is disabled");
  return true;
}

// Raises the two button events at the control's origin and no Click; each caller adds what the
// click itself does.
void MouseClick(Control& c) {
  c.MouseDown.Raise(vbLeftButton, 0, 0, 0);
  c.MouseUp.Raise(vbLeftButton, 0, 0, 0);
}

// Selects the entry with that text. The lock and the entry are checked before the focus moves, so
// a refusal leaves focus and selection as they were. addToSelection matters just for a list box
// with multiple selection.
bool ChooseEntry(ListControl& list, const std::string& text, bool addToSelection,
                 std::string* error) {
  if (auto* combo = dynamic_cast<ComboBox*>(&list); combo && combo->Locked())
    return Refuse(error, list.FullName() + " is locked");
  int index = list.FindItem(text);
  if (index < 0) return Refuse(error, list.FullName() + " has no entry \"" + text + "\"");
  list.SetFocus();
  auto* box = dynamic_cast<ListBox*>(&list);
  if (box && box->MultiSelect() != vbMultiSelectNone) {
    // Clears the other entries and skips the wanted one, so that it is not deselected and selected
    // again. With entries 0 and 2 selected, choosing 2 clears entry 0 alone.
    if (!addToSelection)
      for (int i = 0; i < box->ListCount(); ++i)
        if (i != index && box->Selected(i)) box->SetSelected(i, false);
    box->SetSelected(index, true);
  } else {
    list.ListIndex = index;
  }
  return true;
}

// Gives a control a value according to its type: text for text boxes and editable combo boxes, an
// entry for lists, a whole number for scroll bars and check boxes.
bool Type(Control& c, const std::string& value, std::string* error) {
  if (auto* t = dynamic_cast<TextBox*>(&c)) {
    if (t->Locked()) return Refuse(error, c.FullName() + " is locked");
    // A MaxLength of 0 sets no limit; with 3, the value "abcde" arrives as "abc".
    t->SetFocus();
    // A person cannot type more than the box takes.
    t->Text = t->MaxLength() > 0 ? vb::Left(value, t->MaxLength()) : value;
    return true;
  }
  if (auto* combo = dynamic_cast<ComboBox*>(&c)) {
    // This style has no free text, so the value must match an existing entry. The test precedes
    // the lock check because ChooseEntry makes its own.
    if (combo->Style() == vbComboDropdownList) return ChooseEntry(*combo, value, false, error);
    if (combo->Locked()) return Refuse(error, c.FullName() + " is locked");
    combo->SetFocus();
    combo->Text = value;
    return true;
  }
  if (auto* list = dynamic_cast<ListBox*>(&c)) return ChooseEntry(*list, value, false, error);
  long number = 0;
  if (auto* bar = dynamic_cast<ScrollBar*>(&c)) {
    if (!ParseLong(value, number)) return Refuse(error, "not a number: " + value);
    bar->Value = number;
    return true;
  }
  if (auto* box = dynamic_cast<CheckBox*>(&c)) {
    if (!ParseLong(value, number)) return Refuse(error, "not a number: " + value);
    box->Value = static_cast<int>(number);
    return true;
  }
  return Refuse(error, c.FullName() + " (" + c.Kind() + ") takes no typed value");
}

// Sets a state instead of toggling it, so ticking a ticked check box leaves it ticked. An option
// button can be ticked but not unticked: with on false it falls through to the refusal.
bool Tick(Control& c, bool on, std::string* error) {
  if (auto* box = dynamic_cast<CheckBox*>(&c)) {
    box->SetFocus();
    box->Value = on ? vbChecked : vbUnchecked;
    return true;
  }
  if (auto* option = dynamic_cast<OptionButton*>(&c); option && on) {
    option->SetFocus();
    option->Value = true;
    return true;
  }
  if (auto* menu = dynamic_cast<MenuItem*>(&c)) {
    // The mark itself is not written here; Click is raised when the state differs from the wanted
    // one, and the item's handler decides what becomes of the mark.
    if (menu->Checked() != on) menu->Click.Raise();
    return true;
  }
  return Refuse(error, c.FullName() + " (" + c.Kind() + ") cannot be " +
                           (on ? "ticked" : "unticked"));
}

// A list is refused because a bare click does not say which entry is meant. A menu item gets its
// Click alone, without focus or mouse events.
bool Click(Control& c, std::string* error) {
  if (dynamic_cast<Timer*>(&c) || dynamic_cast<Shape*>(&c))
    return Refuse(error, c.FullName() + " (" + c.Kind() + ") cannot be clicked");
  if (dynamic_cast<ListControl*>(&c))
    return Refuse(error, c.FullName() + ": choose or pick an entry of a list");
  if (auto* menu = dynamic_cast<MenuItem*>(&c)) {
    menu->Click.Raise();
    return true;
  }
  if (c.TabStop()) c.SetFocus();
  MouseClick(c);
  if (auto* box = dynamic_cast<CheckBox*>(&c)) {
    // The state is read after the mouse events, so a change made by their handlers counts. A value
    // other than vbChecked turns into vbChecked. Check boxes and option buttons are given a new
    // Value here in place of a raised Click.
    box->Value = box->Value() == vbChecked ? vbUnchecked : vbChecked;
  } else if (auto* option = dynamic_cast<OptionButton*>(&c)) {
    option->Value = true;
  } else {
    c.Click.Raise();
  }
  return true;
}

// A pixel of a control in the units its mouse events take: twips, or a picture box's own scale.
void PlaceInControl(const Control& c, long px, long py, float& x, float& y) {
  // At 15 twips per pixel, pixel 10 becomes 150. For a picture box both results are then replaced
  // by its own scale.
  x = static_cast<float>(px) * TwipsPerPixelX();
  y = static_cast<float>(py) * TwipsPerPixelY();
  if (auto* picture = dynamic_cast<const PictureBox*>(&c)) {
    x = static_cast<float>(picture->PixelsToScaleX(px));
    y = static_cast<float>(picture->PixelsToScaleY(py));
  }
}

// The numbers of an action's value ("X Y", "BUTTON X Y [SHIFT]"), as the parser checked them.
std::vector<long> Numbers(const std::string& value) {
  std::vector<std::string> words;
  // The value was joined with blanks by the parser, so splitting it again gives back its words. No
  // error string is needed, since numbers hold no quotes.
  SplitScriptWords(value, words, nullptr);
  std::vector<long> out;
  for (const std::string& w : words) {
    long n = 0;
    ParseLong(w, n);
    out.push_back(n);
  }
  return out;
}

// press CONTROL X Y: the left button goes down and up at a pixel of the control, then the click.
bool Press(Control& c, const std::string& place) {
  // Relies on the parser having demanded exactly two numbers for this verb; an action built by
  // hand must hold them too.
  const std::vector<long> n = Numbers(place);
  float x = 0, y = 0;
  PlaceInControl(c, n[0], n[1], x, y);
  c.MouseDown.Raise(vbLeftButton, 0, x, y);
  c.MouseUp.Raise(vbLeftButton, 0, x, y);
  c.Click.Raise();
  return true;
}

// down / move / up CONTROL BUTTON X Y [SHIFT]: one mouse event at a pixel of the control.
bool MouseAction(Form& form, Control& c, const std::string& verb, const std::string& value) {
  // The order is button, X, Y and an optional shift: "1 10 20" is button 1 at pixel (10, 20) with
  // shift 0.
  const std::vector<long> n = Numbers(value);
  const int button = static_cast<int>(n[0]), shift = n.size() > 3 ? static_cast<int>(n[3]) : 0;
  float x = 0, y = 0;
  PlaceInControl(c, n[1], n[2], x, y);
  if (verb == "down") {
    // Drops a release left pending by an earlier move or pop-up menu; otherwise the "up" belonging
    // to this press would be swallowed.
    form.TakeMoveRelease();
    c.MouseDown.Raise(button, shift, x, y);
  } else if (verb == "move") {
    // For "up", a window move or pop-up menu begun since the press has already taken the release.
    // MouseUp is then left out and the action still succeeds.
    c.MouseMove.Raise(button, shift, x, y);
  } else if (!form.TakeMoveRelease()) {
    c.MouseUp.Raise(button, shift, x, y);
  }
  return true;
}

// Raises KeyDown, KeyPress and KeyUp in that order, with no KeyPress for a key that has no
// character. The codes travel in local copies, and code is reset before KeyUp so that nothing left
// from KeyDown carries over.
void PressKey(Control& c, int keyCode, int keyAscii) {
  c.SetFocus();
  int code = keyCode;
  c.KeyDown.Raise(code, 0);
  if (keyAscii != 0) {
    int ascii = keyAscii;
    c.KeyPress.Raise(ascii);
    auto* text = dynamic_cast<TextBox*>(&c);
    // What stands in ascii after KeyPress is what gets typed, at the end of the text. Control
    // characters such as Enter (13) lie below 32 and add nothing.
    if (text && ascii >= 32 && !text->Locked()) text->Text = text->Text() + std::string(1, static_cast<char>(ascii));
  }
  code = keyCode;
  c.KeyUp.Raise(code, 0);
}

// Actions aimed at the form itself call its event methods directly. Positions are converted from
// pixels to twips, and press and release follow the same pending-release rule as in MouseAction.
bool FormLevel(Form& form, const FormAction& a, std::string* error) {
  if (a.verb == "click") {
    form.Form_MouseDown(vbLeftButton, 0, 0, 0);
    form.Form_MouseUp(vbLeftButton, 0, 0, 0);
    form.Form_Click();
  } else if (a.verb == "dblclick") {
    form.Form_DblClick();
  } else if (a.verb == "drag") {
    form.Form_MouseDown(vbLeftButton, 0, 0, 0);
    form.Form_MouseMove(vbLeftButton, 0, 0, 0);
    form.Form_MouseUp(vbLeftButton, 0, 0, 0);
  } else if (a.verb == "down" || a.verb == "move" || a.verb == "up") {
    const std::vector<long> n = Numbers(a.value);
    const int button = static_cast<int>(n[0]), shift = n.size() > 3 ? static_cast<int>(n[3]) : 0;
    const float x = static_cast<float>(n[1]) * TwipsPerPixelX(), y = static_cast<float>(n[2]) * TwipsPerPixelY();
    if (a.verb == "down") {
      form.TakeMoveRelease();
      form.Form_MouseDown(button, shift, x, y);
    } else if (a.verb == "move") {
      form.Form_MouseMove(button, shift, x, y);
    } else if (!form.TakeMoveRelease()) {
      form.Form_MouseUp(button, shift, x, y);
    }
  } else if (a.verb == "key") {
    int keyCode = 0, keyAscii = 0;
    if (!ParseKey(a.value, keyCode, keyAscii)) return Refuse(error, "unknown key: " + a.value);
    form.Form_KeyDown(keyCode, 0);
    if (keyAscii) form.Form_KeyPress(keyAscii);
  } else {
    return Refuse(error, a.verb + " needs a control of the form");
  }
  return true;
}

}  // namespace

// Splits at blanks outside quotes. Quoted and bare pieces that touch form one word: ab"c d" gives
// abc d. On an unclosed quote it returns false, and words holds those completed before it.
bool SplitScriptWords(std::string_view line, std::vector<std::string>& words, std::string* error) {
  words.clear();
  std::string word;
  bool inWord = false, quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char ch = line[i];
    if (quoted) {
      // Inside quotes a backslash escapes just a quote or another backslash; before other
      // characters it stays, so "C:\dir" needs no doubling.
      if (ch == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
        word += line[++i];
      } else if (ch == '"') {
        quoted = false;
      } else {
        word += ch;
      }
    } else if (ch == '"') {
      // Setting inWord here makes an empty pair of quotes count as a word, which is how a script
      // passes an empty value.
      quoted = inWord = true;
    } else if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += ch;
      inWord = true;
    }
  }
  if (quoted) return Refuse(error, "a quote is not closed");
  if (inWord) words.push_back(word);
  return true;
}

// Appends to actions without clearing it. When a later part is refused, the actions parsed before
// it remain in the list, so the return value has to be checked before using them.
bool ParseFormActions(std::string_view text, std::vector<FormAction>& actions, std::string* error) {
  // Cut at ";" outside quotes.
  std::vector<std::string_view> parts;
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Skips the character after a backslash so that an escaped quote does not end the quoted
    // stretch; a semicolon after it would otherwise cut the action in two.
    if (quoted && text[i] == '\\' && i + 1 < text.size()) {
      ++i;
    } else if (text[i] == '"') {
      quoted = !quoted;
    } else if (text[i] == ';' && !quoted) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  // The last action needs no semicolon after it. When there is one, this part is blank and the
  // loop below passes over it.
  parts.push_back(text.substr(start));

  for (auto part : parts) {
    std::vector<std::string> words;
    if (!SplitScriptWords(part, words, error)) return false;
    if (words.empty()) continue;
    FormAction a;
    a.verb = vb::AsciiLower(words[0]);
    bool known = false;
    for (std::string_view v : kFormActionVerbs) known = known || a.verb == v;
    if (!known) return Refuse(error, "unknown form action: " + words[0]);
    // The verbs without a control are settled first: snapshot and wait keep their operand in value
    // and leave control empty.
    if (a.verb == "snapshot") {
      if (words.size() != 2) return Refuse(error, "snapshot needs a file");
      a.value = words[1];
      actions.push_back(std::move(a));
      continue;
    }
    if (a.verb == "wait") {
      long ms = 0;
      if (words.size() != 2 || !ParseLong(words[1], ms) || ms < 0)
        return Refuse(error, "wait needs milliseconds");
      a.value = words[1];
      actions.push_back(std::move(a));
      continue;
    }
    if (a.verb == "look" && words.size() == 1) {  // the whole window
      actions.push_back(std::move(a));
      continue;
    }
    if (words.size() < 2) return Refuse(error, a.verb + " needs a control");
    a.control = words[1];
    // Words are joined by single blanks, so a run of blanks survives only inside quotes. For "set
    // Text1 hello world" the control is Text1 and the value "hello world".
    for (std::size_t i = 2; i < words.size(); ++i) a.value += (i > 2 ? " " : "") + words[i];
    if (a.verb == "look" && words.size() != 2) return Refuse(error, "look takes a control");
    bool needsValue = a.verb == "set" || a.verb == "choose" || a.verb == "pick" || a.verb == "key";
    // Counts words instead of testing value for emptiness, so that set with an empty quoted text
    // is accepted and clears a text box.
    if (needsValue && words.size() < 3) return Refuse(error, a.verb + " " + a.control + " needs a value");
    long x = 0, y = 0;
    if (a.verb == "press" && (words.size() != 4 || !ParseLong(words[2], x) || !ParseLong(words[3], y)))
      return Refuse(error, "press " + a.control + " needs the pixels X and Y");
    if (a.verb == "down" || a.verb == "move" || a.verb == "up") {
      // Five words are verb, control, button, X and Y; the sixth is the shift. Each number is
      // parsed just to check it, and x serves as scratch space.
      bool numbers = words.size() == 5 || words.size() == 6;
      for (std::size_t i = 2; numbers && i < words.size(); ++i) numbers = ParseLong(words[i], x);
      if (!numbers) return Refuse(error, a.verb + " " + a.control + " needs the button, the pixels X and Y, and an optional shift");
    }
    actions.push_back(std::move(a));
  }
  return true;
}

// Runs one action on a form that is loaded and visible. The order of the tests matters: actions
// without a control come first, then those on the form itself, then look, and then those that need
// a reachable control.
bool ApplyFormAction(Form& form, const FormAction& a, std::string* error,
                     const std::function<void(const std::string&)>& show) {
  if (!form.Loaded() || !form.Visible()) return Refuse(error, "form " + form.Name() + " is not shown");
  if (a.verb == "wait") {
    long ms = 0;
    ParseLong(a.value, ms);
    // Moves the system clock on by the given time instead of sleeping.
    sys::Clock::Instance().Advance(ms);
    return true;
  }
  if (a.verb == "snapshot") return SnapshotForm(form, a.value, error);
  if (a.verb == "look" && a.control.empty()) {
    // Without a show callback the action still succeeds and prints nothing.
    if (show)
      for (const std::string& line : LookWindow(form.Name(), form)) show(line);
    return true;
  }
  std::string target = vb::AsciiLower(a.control);
  // Tested before the control lookup, so "me" and the form's class name mean the form even if a
  // control bears that name.
  if (target == "me" || target == vb::AsciiLower(form.Name())) return FormLevel(form, a, error);
  Control* c = form.FindControl(a.control);
  if (!c) return Refuse(error, "form " + form.Name() + " has no control " + a.control);
  // A person sees a control whether or not it can be reached.
  if (a.verb == "look") {
    if (show) {
      show(LookLine(form.Name(), a.control, *c));
      show(LookDetail(*c));
    }
    return true;
  }
  if (!Reachable(form, *c, error)) return false;
  // Event::Raise keeps handler exceptions to itself, so the catch below is for runtime errors from
  // the control operations themselves. Other exception types pass on to the caller.
  try {
    if (a.verb == "set") return Type(*c, a.value, error);
    if (a.verb == "choose" || a.verb == "pick") {
      auto* list = dynamic_cast<ListControl*>(c);
      if (!list) return Refuse(error, c->FullName() + " (" + c->Kind() + ") has no entries");
      // choose replaces the selection and pick adds to it; without multiple selection both do the
      // same.
      return ChooseEntry(*list, a.value, a.verb == "pick", error);
    }
    if (a.verb == "tick") return Tick(*c, true, error);
    if (a.verb == "untick") return Tick(*c, false, error);
    if (a.verb == "click" && !a.value.empty()) {
      // click LIST TEXT: a click on the entry whose (first column) text that is.
      auto* box = dynamic_cast<ListBox*>(c);
      if (!box) return Refuse(error, c->FullName() + " (" + c->Kind() + ") has no entries");
      // The entry is looked up before the focus moves or an event is raised, so a missing entry
      // has no side effects.
      int index = box->FindItem(a.value);
      if (index < 0) return Refuse(error, box->FullName() + " has no entry \"" + a.value + "\"");
      box->SetFocus();
      box->MouseDown.Raise(vbLeftButton, 0, 0, 0);
      box->MouseUp.Raise(vbLeftButton, 0, 0, 0);
      box->ClickEntry(index);
      return true;
    }
    if (a.verb == "click") return Click(*c, error);
    if (a.verb == "rightclick") {
      form.TakeMoveRelease();
      c->MouseDown.Raise(vbRightButton, 0, 0, 0);
      // A MouseDown handler that opened a pop-up menu has left the release marked as taken, so no
      // MouseUp follows. The call before the press made sure that the mark can come from this
      // press alone.
      if (!form.TakeMoveRelease()) c->MouseUp.Raise(vbRightButton, 0, 0, 0);
      return true;
    }
    if (a.verb == "dblclick") {
      // With a text, the list's entry is chosen first; without one, DblClick goes to the list as
      // it stands. Other controls get a full first click before DblClick.
      if (auto* list = dynamic_cast<ListControl*>(c); list && !a.value.empty()) {
        if (!ChooseEntry(*list, a.value, false, error)) return false;
      } else if (!dynamic_cast<ListControl*>(c)) {
        MouseClick(*c);
        c->Click.Raise();
      }
      c->DblClick.Raise();
      return true;
    }
    if (a.verb == "key") {
      int keyCode = 0, keyAscii = 0;
      if (!ParseKey(a.value, keyCode, keyAscii)) return Refuse(error, "unknown key: " + a.value);
      PressKey(*c, keyCode, keyAscii);
      return true;
    }
    if (a.verb == "press") return Press(*c, a.value);
    if (a.verb == "down" || a.verb == "move" || a.verb == "up") return MouseAction(form, *c, a.verb, a.value);
    if (a.verb == "drag") {
      // The three events share the position (0, 0), and no Click follows.
      c->MouseDown.Raise(vbLeftButton, 0, 0, 0);
      c->MouseMove.Raise(vbLeftButton, 0, 0, 0);
      c->MouseUp.Raise(vbLeftButton, 0, 0, 0);
      return true;
    }
  } catch (const vb::RuntimeError& e) {
    return Refuse(error, c->FullName() + ": " + e.what());
  }
  return Refuse(error, "unknown form action: " + a.verb);
}

}  // namespace forms
