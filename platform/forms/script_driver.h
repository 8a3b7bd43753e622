// The UI driver of tests and of the host program: answers are queued ahead of what asks for them,
// in the words of the host script, and everything a person would see is written out, one line
// each:
//   msgbox [TITLE] TEXT -> ANSWER         ANSWER is ok, cancel, yes, no, abort, retry or ignore,
//                                         followed by " (default)" when nothing was queued
//   timedbox [TITLE] TEXT
//   inputbox [TITLE] PROMPT -> TEXT       (or -> cancel)
//   picker [TITLE] -> PATH…               (or -> cancel)
//   form NAME shown / form NAME closed
//   notice TEXT                           a notice window shows TEXT
//   dialog INDEX                          one of the host's built-in dialogs is shown
//   look FORM CONTROL …                   a form's action "look CONTROL" (see LookLine)
// Line breaks inside a text are written as \n.
//
// Forms: actions for a form name are done, in order, the next time that form is shown; for a
// modeless form that is open already they are done at once, as a person acts on the window in
// front of them. Form names are matched regardless of letter case.
// A modal form that is still shown when its actions are used up (or that had none) is closed as
// its window's close box would close it. Message boxes without a queued answer take their default
// button; pickers and input boxes without one are cancelled. An interactive host overrides Ask to
// read an answer from the terminal instead.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/form_actions.h"
#include "platform/forms/ui_driver.h"

namespace forms {

// A text as the driver writes it, on one line: line breaks inside it written as \n.
std::string OneLine(const std::string& text);

enum class AskKind { FormActions, MessageBox, InputBox, Picker, PopupMenu };

class ScriptDriver : public UiDriver {
 public:
  ScriptDriver() = default;

  // Takes a script line that answers a person's part:
  //   form NAME ACTION…            actions for form NAME: at once when it is open (modeless),
  //                                else the next time it is shown
  //   answer yes|no|ok|cancel|abort|retry|ignore [TEXT]
  //                                the next message box (whose text contains TEXT, when given)
  //   pick PATH… | pick cancel     the next file, folder, colour, font or printer picker
  //   input TEXT                   the next input box
  //   menu ITEM | menu none        the next pop-up menu: the item clicked (its name, as
  //                                "rules_font(3)"), or the menu dismissed
  //   drop FORM LEFT TOP [MS]      the next system move of FORM's window: dropped at screen
  //                                pixels LEFT, TOP after MS milliseconds (its timers fire)
  //   atyield N LINE               LINE (one of the lines above) is taken at the N-th yield
  //                                from now
  //   forget                       every answer, pick, input, menu, drop and form action still
  //                                queued is dropped (what nothing asked for stays unused)
  // False, with *error, for another line or one that cannot be read.
  bool Queue(std::string_view line, std::string* error = nullptr);

  // Takes the actions for a form as the "form" line does. False when an action done at once on
  // the open form failed (the failures stay in Failures()).
  bool QueueFormActions(const std::string& form, std::vector<FormAction> actions);
  // The same from the text of the actions; what failed is given in *error instead.
  bool QueueFormActions(const std::string& form, std::string_view actions,
                        std::string* error = nullptr);
  // answer: vbOK, vbCancel, vbYes, vbNo, …
  void QueueAnswer(int answer, std::string textContains = {});
  void QueuePick(std::vector<std::string> answer);
  void QueuePickCancel();
  void QueueInput(std::string text);
  // action runs at the n-th yield from now (n >= 1); actions due at one yield run in the order
  // they were queued.
  void QueueAtYield(int n, std::function<void()> action);
  // Runs after the driver's own actions at every yield (the host runs its "atyield" lines there).
  void SetYieldHook(std::function<void()> hook) { yieldHook_ = std::move(hook); }

  // Where the lines go besides Lines() (the host prints them).
  void SetOutput(std::function<void(const std::string&)> output) { output_ = std::move(output); }
  const std::vector<std::string>& Lines() const { return lines_; }

  struct MsgBoxRecord {
    MsgBoxRequest request;
    int answer = 0;
    bool defaulted = false;
  };
  const std::vector<MsgBoxRecord>& MessageBoxes() const { return msgBoxes_; }
  const std::vector<TimedBoxRequest>& TimedBoxes() const { return timedBoxes_; }

  // What went wrong on the way: an action that could not be done, an answer that fits no button
  // of its box, an exception out of a handler. The host takes them after each script line.
  const std::vector<std::string>& Failures() const { return failures_; }
  std::vector<std::string> TakeFailures();
  // Whether answers or form actions are still waiting.
  bool HasQueued() const;

  void FormShown(Form& form, bool modal) override;
  void FormClosed(Form& form) override;
  int MsgBox(const MsgBoxRequest& request) override;
  void TimedBox(const TimedBoxRequest& request) override;
  void Notice(const std::string& text) override;
  std::optional<std::string> InputBox(const InputBoxRequest& request) override;
  std::optional<std::vector<std::string>> PickFiles(const FileDialogRequest& request) override;
  std::optional<std::string> PickFolder(const FolderDialogRequest& request) override;
  std::optional<long> PickColor(long initial) override;
  std::optional<Font> PickFont(const Font& initial) override;
  // Answered by "pick FACE LFHEIGHT [WEIGHT] [italic] [charset=N] [colour=C]"; what is not given
  // stays as the dialog opened.
  std::optional<LogFontChoice> ChooseFont(const LogFontChoice& initial) override;
  // Every font dialog asked for, as it was asked (owner and fixed-pitch flag included).
  const std::vector<LogFontChoice>& FontRequests() const { return fontRequests_; }
  std::optional<std::string> PickPrinter(const PrinterDialogRequest& request) override;
  // Written as "dialog INDEX"; the person closes it with OK.
  bool BuiltInDialog(int index) override;
  const std::vector<int>& BuiltInDialogs() const { return builtInDialogs_; }
  MenuItem* PopupMenu(Form& form, MenuItem& menu) override;
  std::optional<WindowDrop> DropWindow(Form& form) override;
  void HandlerError(const std::string& what) override;
  void Yield() override;

 protected:
  // Asked when nothing is queued for something that waits for a person; the answer is written as
  // the script writes it ("yes", "set Text1 abc; click Command1", a path, "cancel", a menu item's
  // name). nullopt takes the default: the box's default button, a cancelled picker or input box,
  // a closed form, a dismissed menu.
  virtual std::optional<std::string> Ask(AskKind kind, const std::string& question);

  void Write(const std::string& line);
  void Fail(const std::string& what);

 private:
  struct Answer {
    int button = 0;
    std::string textContains;
  };
  struct PickAnswer {
    bool cancel = false;
    std::vector<std::string> values;
  };
  // choices: what a person at the terminal is offered besides the question (not written out).
  std::optional<PickAnswer> NextPick(const std::string& question, const std::string& choices = {});
  void RunActions(Form& form, const std::vector<FormAction>& actions);
  void CloseAsByCloseBox(Form& form);

  std::map<std::string, std::vector<FormAction>> formActions_;
  std::deque<Answer> answers_;
  std::deque<PickAnswer> picks_;
  std::deque<std::string> inputs_;
  std::deque<std::string> menus_;  // empty text: dismiss
  std::deque<std::pair<std::string, WindowDrop>> drops_;  // form name in lower case
  std::function<void(const std::string&)> output_;
  std::vector<std::string> lines_;
  std::vector<MsgBoxRecord> msgBoxes_;
  std::vector<TimedBoxRequest> timedBoxes_;
  std::vector<int> builtInDialogs_;
  std::vector<LogFontChoice> fontRequests_;
  std::vector<std::string> failures_;
  struct YieldAction {
    int remaining = 0;
    std::function<void()> action;
  };
  std::vector<YieldAction> yieldActions_;
  std::function<void()> yieldHook_;
};

}  // namespace forms
