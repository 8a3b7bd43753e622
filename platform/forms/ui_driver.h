// The UI driver answers whatever would wait for a person: a modal form is handed to it and Show
// returns once the form is gone; message boxes, input boxes and pickers get their answers from it;
// timed message boxes are reported to it. Tests script it; the host program feeds it from its
// script or the terminal. There is always an active driver: a ScriptDriver with nothing queued
// (every box takes its default button, every picker is cancelled, every modal form is closed)
// unless one is installed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/forms/font.h"

namespace forms {

class Form;
class MenuItem;

struct MsgBoxRequest {
  std::string prompt;
  std::string title;  // already the application title when the caller gave none
  int buttons = 0;    // buttons + icon + default button, as MsgBox takes them
};

struct TimedBoxRequest {
  std::string text;
  std::string title;
  int style = 0;
  long milliseconds = 0;
  bool operator==(const TimedBoxRequest&) const = default;
};

struct InputBoxRequest {
  std::string prompt;
  std::string title;
  std::string defaultText;
  bool masked = false;  // the answer shows as "*" while typed, and is never written out
};

struct FileDialogRequest {
  bool save = false;
  std::string title;
  std::string filter;  // pairs of description and pattern separated by "|"
  std::string initialFile;
  std::string initialFolder;
  std::string defaultExt;
  bool multiSelect = false;
};

struct FolderDialogRequest {
  std::string title;
  std::string initialFolder;
};

struct PrinterDialogRequest {
  std::string title;
  std::vector<std::string> printers;  // the names to choose from
  std::string current;                // the name chosen now
};

// The font dialog in the terms of a LOGFONT and the CHOOSEFONT colour: lfHeight is negative for
// a character height in pixels; weight 400 normal, 700 bold.
struct LogFontChoice {
  std::string face;
  long height = 0;
  int weight = 400;
  bool italic = false;
  int charset = 134;
  long color = 0;
  // What the request says of the dialog itself: the form that owns it, and whether its list holds
  // fixed-pitch fonts only. A driver's answer keeps them as asked.
  std::string owner;
  bool fixedPitchOnly = false;
  bool operator==(const LogFontChoice&) const = default;
};

// Where a person drops a window they drag by its caption: screen pixels, and how long the drag
// lasted (the window's timers run meanwhile); milliseconds < 0: no time passes.
struct WindowDrop {
  long left = 0, top = 0;
  long milliseconds = -1;
};

class UiDriver {
 public:
  virtual ~UiDriver() = default;

  // A form became visible. Modal: return only once the form is unloaded or hidden.
  virtual void FormShown(Form& form, bool modal) = 0;
  // A form was unloaded.
  virtual void FormClosed(Form& form) = 0;
  // The button pressed (vbOK, vbYes, …).
  virtual int MsgBox(const MsgBoxRequest& request) = 0;
  // A message box that closes itself; it is shown and the call returns.
  virtual void TimedBox(const TimedBoxRequest& request) = 0;
  // A notice window shows text: when it appears and whenever its text changes while it is shown.
  virtual void Notice(const std::string& text) { (void)text; }
  // The text entered, or nullopt when cancelled.
  virtual std::optional<std::string> InputBox(const InputBoxRequest& request) = 0;
  // Full paths of the chosen files, or nullopt when cancelled.
  virtual std::optional<std::vector<std::string>> PickFiles(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> PickFolder(const FolderDialogRequest& request) = 0;
  virtual std::optional<long> PickColor(long initial) = 0;
  virtual std::optional<Font> PickFont(const Font& initial) = 0;
  // The font dialog as ChooseFontA shows it (nullopt when cancelled); a driver that does not
  // answer it cancels it.
  virtual std::optional<LogFontChoice> ChooseFont(const LogFontChoice& initial) {
    (void)initial;
    return std::nullopt;
  }
  // The name of the printer chosen among request.printers, or nullopt when cancelled.
  virtual std::optional<std::string> PickPrinter(const PrinterDialogRequest& request) = 0;
  // One of the host's built-in dialogs (Application.Dialogs(index).Show) is shown to the person:
  // true when they closed it with OK. A driver that does not show it cancels it.
  virtual bool BuiltInDialog(int index) {
    (void)index;
    return false;
  }
  // The system's move loop of a window dragged by its caption: where it is dropped, or nullopt
  // when the person lets go where it is.
  virtual std::optional<WindowDrop> DropWindow(Form& form) {
    (void)form;
    return std::nullopt;
  }
  // A pop-up menu: the item clicked, or nullptr when the menu is dismissed.
  virtual MenuItem* PopupMenu(Form& form, MenuItem& menu) = 0;
  // An exception escaped an event handler.
  virtual void HandlerError(const std::string& what) = 0;
  // The program yields (DoEvents): what a person did meanwhile is done now. A driver with nothing
  // to do lets it pass.
  virtual void Yield() {}
};

// The active driver; never null.
UiDriver& ActiveUiDriver();
// Installs a driver (nullptr: back to the built-in one). The caller keeps ownership.
void SetUiDriver(UiDriver* driver);

// Installs a driver for the life of the scope and restores the one before.
class ScopedUiDriver {
 public:
  explicit ScopedUiDriver(UiDriver& driver);
  ~ScopedUiDriver();
  ScopedUiDriver(const ScopedUiDriver&) = delete;
  ScopedUiDriver& operator=(const ScopedUiDriver&) = delete;

 private:
  UiDriver* previous_;
};

}  // namespace forms
