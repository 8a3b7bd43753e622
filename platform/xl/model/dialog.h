// The host's built-in dialogs, Application.Dialogs(index). Of them this host knows the page setup
// dialog of the active sheet, the printer set-up dialog (it lists the installed printers and makes
// the chosen one the active printer) and the page of its custom lists, where the person edits them.
#pragma once

namespace xl {

class Application;

// xlDialogPageSetup: the page setup of the active sheet (platform/xl/pages/page_setup_dialog.h).
inline constexpr int xlDialogPageSetup = 7;
// xlDialogPrinterSetup: the printer set-up dialog.
inline constexpr int xlDialogPrinterSetup = 9;
// xlDialogCustomLists: the custom lists (platform/xl/model/custom_lists.h).
inline constexpr int xlDialogCustomLists = 458;

class Dialog {
 public:
  Dialog(Application& app, int index) : app_(&app), index_(index) {}
  int Index() const { return index_; }
  // Shows the dialog and waits for the person: True when they confirmed it, False when they
  // cancelled it. A dialog this host does not know is cancelled at once.
  bool Show();

 private:
  Application* app_;
  int index_;
};

}  // namespace xl
