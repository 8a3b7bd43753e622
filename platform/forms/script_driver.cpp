/*
 * Answers an application's forms, message boxes, pickers, input boxes and popup menus from lines
 * of text, and keeps a one-line-per-event transcript of what came up and what was answered. Queue
 * parses a line and stores its answer in the queue for its kind. When something comes up, its
 * handler looks in that queue first, then calls Ask, and then falls back on a default, a cancel or
 * a close. Answers must therefore be queued before what they answer, while actions for a modeless
 * form already on screen run at once and atyield lines wait for a later Yield. What does not fit
 * is collected in failures_ until TakeFailures hands it over.
 */
#include "platform/forms/script_driver.h"

#include <cstdlib>

#include "platform/forms/constants.h"
#include "platform/forms/desktop.h"
#include "platform/forms/form.h"
#include "platform/vb/color.h"
#include "platform/vb/strings.h"

namespace forms {

namespace {

// One table serves both directions, so the word the transcript shows for a button is also the word
// that queues it.
struct ButtonWord {
  int button;
  const char* word;
};
constexpr ButtonWord kButtonWords[] = {{vbOK, "ok"},       {vbCancel, "cancel"}, {vbAbort, "abort"},
                                       {vbRetry, "retry"}, {vbIgnore, "ignore"}, {vbYes, "yes"},
                                       {vbNo, "no"}};

const char* WordOf(int button) {
  for (const auto& b : kButtonWords)
    if (b.button == button) return b.word;
  return "?";
}

// Matches without regard to case. 0 means no such button, which MsgBox also uses for "not answered
// yet"; VB's own button codes start at 1.
int ButtonOf(const std::string& word) {
  std::string w = vb::AsciiLower(word);
  for (const auto& b : kButtonWords)
    if (w == b.word) return b.button;
  return 0;
}

// The buttons of a box, left to right.
std::vector<int> ButtonsOf(int style) {
  // The low three bits of a VB box style choose the button set; icon and default-button flags sit
  // above them. A style of 36 (vbYesNo 4 plus vbQuestion 32) gives 36 & 7 = 4, so yes and no.
  // Values without a case show OK alone.
  switch (style & 7) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
  }
}

std::string ButtonList(const std::vector<int>& buttons) {
  std::string out;
  for (int b : buttons) out += (out.empty() ? "" : "/") + std::string(WordOf(b));
  return out;
}

// Puts one blank between words whatever stood there in the line; a start at or past the end gives
// an empty string, which is how an answer without a text gets its empty filter.
std::string Joined(const std::vector<std::string>& words, std::size_t from) {
  std::string out;
  for (std::size_t i = from; i < words.size(); ++i) out += (i > from ? " " : "") + words[i];
  return out;
}

// The raw text after the first n words of a line (quotes kept), for the actions of "form NAME …".
std::string_view RestAfterWords(std::string_view line, int n) {
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  };
  // Steps over n words by hand, because the split words have lost the quotes the action parser
  // still needs. For the line form "My Form" click ok and n = 2 it leaves: click ok.
  for (int w = 0; w < n; ++w) {
    skipBlanks();
    bool quoted = false;
    while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
      // Inside quotes a backslash takes the next character with it, so an escaped quote does not
      // end the word.
      if (quoted && line[i] == '\\' && i + 1 < line.size()) ++i;
      else if (line[i] == '"') quoted = !quoted;
      ++i;
    }
  }
  skipBlanks();
  // The index is at most line.size() here, so a line with too few words gives an empty view. The
  // view points into the caller's text and must not outlive it.
  return line.substr(i);
}

// Reads #RRGGBB, &H hex or decimal. Only the # form has red first; the others are VB colour values
// with red in the low byte, so #FF8000 becomes 255 + 128 * 256 = 33023. The output may be
// overwritten even when the result is false.
bool ParseColor(const std::string& text, long& color) {
  std::string t = vb::AsciiLower(text);
  char* end = nullptr;
  if (t.size() == 7 && t[0] == '#') {
    long rgb = std::strtol(t.c_str() + 1, &end, 16);
    if (*end != '\0') return false;
    color = vb::RGB(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                    static_cast<int>(rgb & 0xFF));
    return true;
  }
  if (t.rfind("&h", 0) == 0) {
    color = std::strtol(t.c_str() + 2, &end, 16);
  } else {
    color = std::strtol(t.c_str(), &end, 10);
  }
  // An empty text has to be refused explicitly, since strtol stops at its terminator and would
  // pass for a complete 0.
  return !t.empty() && *end == '\0' && color >= 0 && color <= 0xFFFFFF;
}

}  // namespace

std::string OneLine(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      // A CR LF pair counts as one line break, so it is written as a single backslash and n.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\\n";
    } else if (text[i] == '\n') {
      out += "\\n";
    } else {
      out += text[i];
    }
  }
  return out;
}

// ---- queueing ----

bool ScriptDriver::Queue(std::string_view line, std::string* error) {
  std::vector<std::string> words;
  if (!SplitScriptWords(line, words, error)) return false;
  // Callers may pass a null error when they only want to know whether the line was accepted.
  auto refuse = [&](const std::string& what) {
    if (error) *error = what;
    return false;
  };
  if (words.empty()) return refuse("empty line");
  std::string verb = vb::AsciiLower(words[0]);
  if (verb == "form") {
    if (words.size() < 3) return refuse("form needs a form name and actions");
    return QueueFormActions(words[1], RestAfterWords(line, 2), error);
  }
  if (verb == "answer") {
    if (words.size() < 2) return refuse("answer needs yes, no, ok or cancel");
    int button = ButtonOf(words[1]);
    if (button == 0) return refuse("unknown answer: " + words[1]);
    // Words after the button become a filter: "answer yes Save changes" is kept for a box whose
    // prompt contains "Save changes".
    QueueAnswer(button, Joined(words, 2));
    return true;
  }
  if (verb == "pick") {
    if (words.size() < 2) return refuse("pick needs a path or cancel");
    // Only a lone "cancel" cancels; with more words after it, it is an ordinary value.
    if (words.size() == 2 && vb::AsciiLower(words[1]) == "cancel") QueuePickCancel();
    else QueuePick(std::vector<std::string>(words.begin() + 1, words.end()));
    return true;
  }
  if (verb == "input") {
    if (words.size() < 2) return refuse("input needs a text");
    QueueInput(Joined(words, 1));
    return true;
  }
  if (verb == "menu") {
    if (words.size() != 2) return refuse("menu needs an item name or none");
    // An empty string in the queue stands for choosing nothing; PopupMenu relies on this.
    menus_.push_back(vb::AsciiLower(words[1]) == "none" ? std::string() : words[1]);
    return true;
  }
  if (verb == "drop") {
    WindowDrop drop;
    char* end = nullptr;
    auto number = [&](const std::string& word, long& out) {
      // The whole word must be a number, so "12px" is refused, while a negative LEFT or TOP is
      // accepted.
      out = std::strtol(word.c_str(), &end, 10);
      return !word.empty() && *end == '\0';
    };
    // The word count is tested first, as the tests after it read words 2 to 4.
    if (words.size() < 4 || words.size() > 5 || !number(words[2], drop.left) || !number(words[3], drop.top) ||
        (words.size() == 5 && (!number(words[4], drop.milliseconds) || drop.milliseconds < 0)))
      return refuse("drop needs a form, the pixels LEFT and TOP and optional milliseconds");
    drops_.emplace_back(vb::AsciiLower(words[1]), drop);
    return true;
  }
  // Empties the answer queues; actions waiting for a yield, collected failures and the transcript
  // stay.
  if (verb == "forget") {
    if (words.size() != 1) return refuse("forget takes no words");
    formActions_.clear();
    answers_.clear();
    picks_.clear();
    inputs_.clear();
    menus_.clear();
    drops_.clear();
    return true;
  }
  if (verb == "atyield") {
    char* end = nullptr;
    // With too few words strtol is not called and end stays null; the size test below comes first
    // so that it is not dereferenced then.
    long n = words.size() > 2 ? std::strtol(words[1].c_str(), &end, 10) : 0;
    if (words.size() < 3 || *end != '\0' || n < 1 || n > 1000000)
      return refuse("atyield needs a count of yields from 1 and a line");
    std::string later(RestAfterWords(line, 2));
    // The line is checked now (a form's actions only read, not done), taken at its yield.
    std::vector<std::string> laterWords;
    // The split's error is ignored here because the check that follows splits the line again and
    // reports it.
    SplitScriptWords(later, laterWords, nullptr);
    if (!laterWords.empty() && vb::AsciiLower(laterWords[0]) == "form") {
      std::vector<FormAction> parsed;
      if (laterWords.size() < 3) return refuse("form needs a form name and actions");
      if (!ParseFormActions(RestAfterWords(later, 2), parsed, error)) return false;
    } else if (ScriptDriver probe; !probe.Queue(later, error)) {
      // The line was tried on a throwaway driver, so a bad one is refused now with its error and
      // this driver's queues stay untouched.
      return false;
    }
    // The action keeps its own copy of the line. By the time it runs, the caller of Queue has long
    // had its result, so an error then goes to the failures.
    QueueAtYield(static_cast<int>(n), [this, later] {
      std::string failure;
      if (!Queue(later, &failure)) Fail(later + ": " + failure);
    });
    return true;
  }
  return refuse("not an answer line: " + words[0]);
}

void ScriptDriver::QueueAtYield(int n, std::function<void()> action) {
  // Counts below 1 are raised to 1, so an action runs at the next yield at the earliest.
  yieldActions_.push_back({n < 1 ? 1 : n, std::move(action)});
}

void ScriptDriver::Yield() {
  // Count this yield for every waiting action first, so that what a due action queues counts from
  // the next yield.
  std::vector<std::function<void()>> due;
  // Due actions are moved out before they run, because an action may queue another one and so
  // change the vector being walked. An entry queued with 3 drops to 2, then 1, and runs on the
  // third yield.
  for (auto it = yieldActions_.begin(); it != yieldActions_.end();) {
    if (--it->remaining <= 0) {
      due.push_back(std::move(it->action));
      it = yieldActions_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& action : due) action();
  // The hook comes last and sees the state the due actions have left.
  if (yieldHook_) yieldHook_();
}

// A shown modeless form takes the actions at once, and false means they added failures. For a form
// not shown, or shown modally, they are stored until FormShown next runs for that name.
bool ScriptDriver::QueueFormActions(const std::string& form, std::vector<FormAction> actions) {
  if (Form* open = FindShownForm(form); open && !open->Modal()) {
    std::size_t before = failures_.size();
    RunActions(*open, actions);
    return failures_.size() == before;
  }
  // Keyed by the lower-case name, so later lines for the same form append to its list in order,
  // whatever their spelling.
  auto& queued = formActions_[vb::AsciiLower(form)];
  for (auto& a : actions) queued.push_back(std::move(a));
  return true;
}

bool ScriptDriver::QueueFormActions(const std::string& form, std::string_view actions,
                                    std::string* error) {
  std::vector<FormAction> parsed;
  // The whole text is parsed before any action runs, so a mistake in the last action leaves the
  // form untouched.
  if (!ParseFormActions(actions, parsed, error)) return false;
  std::size_t before = failures_.size();
  if (QueueFormActions(form, std::move(parsed))) return true;
  // What failed on the open form is this line's error.
  std::string what;
  // With 2 failures before and 4 after, entries 2 and 3 are joined with "; " into the error and
  // then cut off, so they are reported once and not again by TakeFailures.
  for (std::size_t i = before; i < failures_.size(); ++i) what += (what.empty() ? "" : "; ") + failures_[i];
  failures_.resize(before);
  if (error) *error = what;
  return false;
}

void ScriptDriver::QueueAnswer(int answer, std::string textContains) {
  answers_.push_back({answer, std::move(textContains)});
}

void ScriptDriver::QueuePick(std::vector<std::string> answer) {
  picks_.push_back({false, std::move(answer)});
}

void ScriptDriver::QueuePickCancel() { picks_.push_back({true, {}}); }

void ScriptDriver::QueueInput(std::string text) { inputs_.push_back(std::move(text)); }

std::vector<std::string> ScriptDriver::TakeFailures() {
  auto out = std::move(failures_);
  // A moved-from vector has no guaranteed content, so it is cleared to start the next round empty.
  failures_.clear();
  return out;
}

bool ScriptDriver::HasQueued() const {
  // A form's entry may exist with an empty list, so the lists are looked at rather than the map's
  // size.
  for (const auto& [name, actions] : formActions_)
    if (!actions.empty()) return true;
  return !answers_.empty() || !picks_.empty() || !inputs_.empty() || !menus_.empty() || !drops_.empty() ||
         !yieldActions_.empty();
}

// Gives no answer, so each caller ends in its fallback: a message box takes its default button, a
// picker or input box cancels, a menu chooses nothing and a modal form is closed.
std::optional<std::string> ScriptDriver::Ask(AskKind, const std::string&) { return std::nullopt; }

void ScriptDriver::Write(const std::string& line) {
  // Line breaks are escaped first, so one event stays one line in both the stored transcript and
  // the output.
  std::string one = OneLine(line);
  lines_.push_back(one);
  if (output_) output_(one);
}

void ScriptDriver::Fail(const std::string& what) { failures_.push_back(what); }

void ScriptDriver::HandlerError(const std::string& what) { Fail("error in an event handler: " + what); }

// ---- forms ----

void ScriptDriver::RunActions(Form& form, const std::vector<FormAction>& actions) {
  for (std::size_t i = 0; i < actions.size(); ++i) {
    const FormAction& a = actions[i];
    // Tested before each action, since the one before may have closed or hidden the form; the
    // remaining actions are then dropped with a single failure.
    if (!form.Loaded() || !form.Visible()) {
      Fail("form " + form.Name() + " was closed before: " + a.verb + " " + a.control);
      return;
    }
    // An action that fails is recorded and the next one still runs.
    std::string error;
    if (!ApplyFormAction(form, a, &error, [this](const std::string& line) { Write(line); }))
      Fail("form " + form.Name() + ": " + error);
  }
}

void ScriptDriver::CloseAsByCloseBox(Form& form) {
  // A false result means the form refused to unload; that is recorded and the form hidden, so that
  // it does not stay on screen.
  if (form.Unload(vbFormControlMenu)) return;
  Fail("form " + form.Name() + " refused to close");
  form.Hide();
}

void ScriptDriver::FormShown(Form& form, bool modal) {
  Write("form " + form.Name() + " shown");
  std::vector<FormAction> actions;
  if (auto it = formActions_.find(vb::AsciiLower(form.Name())); it != formActions_.end()) {
    // The list is taken out of the map before it runs, so actions queued meanwhile for this name
    // go into a fresh list for its next showing.
    actions = std::move(it->second);
    formActions_.erase(it);
  }
  RunActions(form, actions);
  if (!modal) return;
  // A modal form keeps asking for actions until it closes, no answer comes or an answer holds no
  // actions. One that cannot be parsed is recorded and the question put again.
  while (form.Loaded() && form.Visible()) {
    auto more = Ask(AskKind::FormActions, "form " + form.Name());
    if (!more) break;
    std::vector<FormAction> parsed;
    std::string error;
    if (!ParseFormActions(*more, parsed, &error)) {
      Fail(error);
      continue;
    }
    if (parsed.empty()) break;
    RunActions(form, parsed);
  }
  // A modal form still open once the actions have run out is closed as if by its close box.
  if (form.Loaded() && form.Visible()) CloseAsByCloseBox(form);
}

void ScriptDriver::FormClosed(Form& form) { Write("form " + form.Name() + " closed"); }

// ---- boxes ----

int ScriptDriver::MsgBox(const MsgBoxRequest& request) {
  std::vector<int> buttons = ButtonsOf(request.buttons);
  std::string shown = "msgbox [" + request.title + "] " + request.prompt;
  int answer = 0;
  // Takes the oldest answer whose text occurs in the prompt. One queued for "Save" is passed over
  // when the prompt is "Delete it?" and stays for a later box; an answer without text fits any
  // box.
  for (auto it = answers_.begin(); it != answers_.end(); ++it) {
    if (!it->textContains.empty() && request.prompt.find(it->textContains) == std::string::npos)
      continue;
    // Copied before the erase invalidates the entry. The answer is used up even when the box has
    // no such button.
    int queued = it->button;
    answers_.erase(it);
    for (int b : buttons)
      if (b == queued) answer = queued;
    if (answer == 0)
      Fail(std::string("answer ") + WordOf(queued) + " does not fit " + OneLine(shown) + " (" +
           ButtonList(buttons) + ")");
    break;
  }
  // Still 0 when no queued answer matched or the matching one named a button this box lacks; both
  // cases go on to Ask.
  if (answer == 0) {
    if (auto asked = Ask(AskKind::MessageBox, shown + " (" + ButtonList(buttons) + ")")) {
      int b = ButtonOf(*asked);
      for (int x : buttons)
        if (x == b) answer = b;
    }
  }
  bool defaulted = answer == 0;
  if (defaulted) {
    // Bits 8 and 9 of the style hold VB's default button counted from 0. For vbYesNo plus
    // vbDefaultButton2, 4 + 256 = 260, the index is 1 and the answer no; an index beyond the
    // buttons falls back to the first.
    std::size_t index = static_cast<std::size_t>((request.buttons >> 8) & 3);
    answer = buttons[index < buttons.size() ? index : 0];
  }
  Write(shown + " -> " + WordOf(answer) + (defaulted ? " (default)" : ""));
  msgBoxes_.push_back({request, answer, defaulted});
  return answer;
}

void ScriptDriver::TimedBox(const TimedBoxRequest& request) {
  timedBoxes_.push_back(request);
  Write("timedbox [" + request.title + "] " + request.text);
}

void ScriptDriver::Notice(const std::string& text) { Write("notice " + text); }

std::optional<std::string> ScriptDriver::InputBox(const InputBoxRequest& request) {
  std::string shown = "inputbox [" + request.title + "] " + request.prompt;
  // Unset means cancelled, which differs from an empty text that was entered.
  std::optional<std::string> answer;
  if (!inputs_.empty()) {
    answer = std::move(inputs_.front());
    inputs_.pop_front();
  } else {
    answer = Ask(AskKind::InputBox, shown);
  }
  std::string written = answer ? *answer : std::string("cancel");
  // Only the transcript gets asterisks, one per character; the caller receives the real text.
  if (answer && request.masked) written = std::string(vb::Len(*answer), '*');
  Write(shown + " -> " + written);
  return answer;
}

// ---- pickers ----

std::optional<ScriptDriver::PickAnswer> ScriptDriver::NextPick(const std::string& question,
                                                                const std::string& choices) {
  PickAnswer answer;
  if (!picks_.empty()) {
    answer = std::move(picks_.front());
    picks_.pop_front();
  } else {
    // The choices are put only into the question for Ask; the transcript line leaves them out.
    auto asked = Ask(AskKind::Picker, question + choices);
    std::vector<std::string> words;
    std::string error;
    // No answer, a line that cannot be split, an empty one and a lone "cancel" all count as
    // cancelling.
    if (!asked || !SplitScriptWords(*asked, words, &error) || words.empty() ||
        (words.size() == 1 && vb::AsciiLower(words[0]) == "cancel"))
      answer.cancel = true;
    else
      answer.values = std::move(words);
  }
  std::string said = answer.cancel ? "cancel" : Joined(answer.values, 0);
  Write(question + " -> " + said);
  if (answer.cancel) return std::nullopt;
  return answer;
}

std::optional<std::vector<std::string>> ScriptDriver::PickFiles(const FileDialogRequest& request) {
  auto answer = NextPick("picker [" + request.title + "]");
  if (!answer) return std::nullopt;
  if (!request.multiSelect && answer->values.size() > 1)
    Fail("picker [" + request.title + "] takes one file");
  return answer->values;
}

std::optional<std::string> ScriptDriver::PickFolder(const FolderDialogRequest& request) {
  auto answer = NextPick("picker [" + request.title + "]");
  if (!answer) return std::nullopt;
  // The words are joined again, so a folder name with single blanks needs no quotes.
  return Joined(answer->values, 0);
}

std::optional<long> ScriptDriver::PickColor(long) {
  auto answer = NextPick("picker [colour]");
  if (!answer) return std::nullopt;
  long color = 0;
  // Anything but one readable colour is recorded as a failure and treated as a cancelled dialog.
  if (answer->values.size() != 1 || !ParseColor(answer->values[0], color)) {
    Fail("not a colour: " + Joined(answer->values, 0));
    return std::nullopt;
  }
  return color;
}

std::optional<Font> ScriptDriver::PickFont(const Font& initial) {
  auto answer = NextPick("picker [font]");
  if (!answer) return std::nullopt;
  // NAME [SIZE] [bold] [italic] [underline]
  Font font = initial;
  // The first word is the name, so a name with blanks must be quoted; the rest may come in any
  // order, and what is not mentioned keeps its initial value.
  font.Name = answer->values[0];
  for (std::size_t i = 1; i < answer->values.size(); ++i) {
    std::string w = vb::AsciiLower(answer->values[i]);
    char* end = nullptr;
    // Tried on every word; it counts as a size only if the number reaches the word's end and is
    // above 0, so "bold" and "12pt" do not pass.
    double size = std::strtod(w.c_str(), &end);
    if (w == "bold") font.Bold = true;
    else if (w == "italic") font.Italic = true;
    else if (w == "underline") font.Underline = true;
    else if (*end == '\0' && size > 0) font.Size = size;
    else {
      Fail("not a font: " + Joined(answer->values, 0));
      return std::nullopt;
    }
  }
  return font;
}

std::optional<LogFontChoice> ScriptDriver::ChooseFont(const LogFontChoice& initial) {
  // The incoming request is recorded even if the dialog is then cancelled.
  fontRequests_.push_back(initial);
  auto answer = NextPick("picker [font]");
  if (!answer) return std::nullopt;
  LogFontChoice font = initial;
  font.face = answer->values[0];
  // Bare numbers are told apart by order: the first is the height, the second the weight, and a
  // third is a failure. "Arial -16 700 italic" gives height -16 and weight 700.
  int numbers = 0;
  for (std::size_t i = 1; i < answer->values.size(); ++i) {
    std::string w = vb::AsciiLower(answer->values[i]);
    char* end = nullptr;
    long number = std::strtol(w.c_str(), &end, 10);
    bool isNumber = !w.empty() && *end == '\0';
    if (w == "italic") {
      font.italic = true;
    } else if (w.rfind("charset=", 0) == 0) {
      font.charset = std::atoi(w.c_str() + 8);
    } else if (w.rfind("colour=", 0) == 0 || w.rfind("color=", 0) == 0) {
      long color = 0;
      // Takes the same notations as the colour picker; a bad colour cancels the whole choice.
      if (!ParseColor(w.substr(w.find('=') + 1), color)) {
        Fail("not a colour: " + answer->values[i]);
        return std::nullopt;
      }
      font.color = color;
    } else if (isNumber && numbers == 0) {
      font.height = number;
      ++numbers;
    } else if (isNumber && numbers == 1) {
      font.weight = static_cast<int>(number);
      ++numbers;
    } else {
      Fail("not a font: " + Joined(answer->values, 0));
      return std::nullopt;
    }
  }
  return font;
}

// A printer is picked by its name; a name that is not among the printers is a failure and
// cancels the dialog.
std::optional<std::string> ScriptDriver::PickPrinter(const PrinterDialogRequest& request) {
  std::string choices;
  for (const std::string& printer : request.printers)
    choices += (choices.empty() ? " one of: " : ", ") + printer + (printer == request.current ? " (current)" : "");
  auto answer = NextPick("picker [" + request.title + "]", choices);
  if (!answer) return std::nullopt;
  std::string name = Joined(answer->values, 0);
  // The name must match exactly, case included.
  for (const std::string& printer : request.printers)
    if (printer == name) return name;
  Fail("no printer named " + name);
  return std::nullopt;
}

bool ScriptDriver::BuiltInDialog(int index) {
  builtInDialogs_.push_back(index);
  Write("dialog " + std::to_string(index));
  return true;
}

std::optional<WindowDrop> ScriptDriver::DropWindow(Form& form) {
  // Drops were queued under the lower-case form name, so the lookup lowers it too.
  const std::string name = vb::AsciiLower(form.Name());
  for (auto it = drops_.begin(); it != drops_.end(); ++it) {
    if (it->first != name) continue;
    WindowDrop drop = it->second;
    // Each drop serves once; several for the same form are used in the order they were queued.
    drops_.erase(it);
    return drop;
  }
  return std::nullopt;
}

MenuItem* ScriptDriver::PopupMenu(Form& form, MenuItem& menu) {
  std::string shown = "menu [" + menu.Caption() + "]";
  MenuItem* chosen = nullptr;
  std::optional<std::string> asked;
  if (!menus_.empty()) {
    // An entry for "none" leaves the name unset, so nothing is chosen and Ask is not called
    // either.
    if (!menus_.front().empty()) asked = menus_.front();
    menus_.pop_front();
  } else {
    asked = Ask(AskKind::PopupMenu, shown);
  }
  if (asked) {
    // The cast gives null both for an unknown name and for a control that is not a menu item, so
    // one failure covers both.
    chosen = dynamic_cast<MenuItem*>(form.FindControl(*asked));
    if (!chosen) Fail("form " + form.Name() + " has no menu item " + *asked);
  }
  Write(shown + " -> " + (chosen ? chosen->FullName() : std::string("none")));
  return chosen;
}

}  // namespace forms
