// The spreadsheet host's Application: open workbooks, the active workbook, sheet, cell and
// selection, the switches code turns (ScreenUpdating, DisplayAlerts, EnableEvents, Calculation),
// windows, input boxes, the event sinks, and the host's identity (version, folder, program path).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/print/printers.h"
#include "platform/vb/variant.h"
#include "platform/xl/model/addins.h"
#include "platform/xl/model/dialog.h"
#include "platform/xl/model/events.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/shape.h"
#include "platform/xl/model/window.h"
#include "platform/xl/model/workbooks.h"

namespace xl {

// What host is being stood in for: its product decides the folder and program path.
enum class HostKind { Excel, Wps };

// An input box the host shows; hooks answer it in place of a person.
struct InputBoxRequest {
  std::string prompt;
  std::string title;
  std::string defaultText;
  int type = 2;  // 8: a range the user picks
  bool masked = false;  // a password box: what is typed shows as "*" and is never written out
};

// The printer set-up dialog the host shows; a hook answers it in place of a person with the name
// of the printer chosen.
struct PrinterSetupRequest {
  std::string title;
  std::vector<std::string> printers;  // the names of the installed printers
  std::string current;                // the name of the active printer
};

class Application {
 public:
  explicit Application(HostKind kind = HostKind::Excel, int version = 16);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // ---------- identity ----------
  HostKind Kind() const { return kind_; }
  // "16.0" for version 16.
  std::string Version() const;
  int VersionNumber() const { return version_; }
  // The host's own folder: <machine folder>/host/Excel or …/host/WPS (holds its manifest).
  std::string Path() const;
  // The host program's path (contains "WPS" for the WPS host).
  std::string ProgramPath() const;
  std::string Name() const;
  long Hwnd() const { return 0x10010; }
  std::string Caption() const { return caption_; }
  // The user name the host writes as the author of new comments.
  const std::string& UserName() const { return userName_; }
  void SetUserName(const std::string& name) { userName_ = name; }
  void SetCaption(const std::string& c) { caption_ = c; }

  // ---------- workbooks and active objects ----------
  xl::Workbooks& Workbooks() { return workbooks_; }
  const xl::Workbooks& Workbooks() const { return workbooks_; }
  Workbook* ActiveWorkbook() const;
  void SetActiveWorkbook(Workbook* wb);  // raises no event (as window switching does not here)
  Sheet* ActiveSheet() const;
  // The active sheet as a worksheet, nullptr for a chart sheet or no workbook.
  Worksheet* ActiveWorksheet() const;
  // Raise HostError (91-like "对象变量或 With 块变量未设置") when there is no active worksheet.
  xl::Range ActiveCell() const;
  // The selected cells; Nothing while a drawing object is selected in their place.
  xl::Range Selection() const;
  // The drawing object selected on the active sheet, nullptr when cells are.
  std::shared_ptr<Shape> SelectedShape() const;
  // TypeName(Selection): "Range", a drawing object's type name ("CheckBox", "Picture", …), or
  // "Nothing" without an active worksheet.
  std::string SelectionTypeName() const;
  // Range(address) on the active sheet, or on the sheet the address names ("Sheet2!A1").
  xl::Range GetRange(const std::string& address) const;
  xl::Range Range(const std::string& address) const { return GetRange(address); }
  Sheet& Sheets(const std::string& name) const;
  Sheet& Sheets(long index) const;
  // Union and Intersect of ranges of one sheet; Intersect gives Nothing when they do not meet.
  xl::Range Union(const xl::Range& a, const xl::Range& b) const;
  xl::Range Intersect(const xl::Range& a, const xl::Range& b) const;

  // ---------- switches ----------
  bool ScreenUpdating() const { return screenUpdating_; }
  void SetScreenUpdating(bool v) { screenUpdating_ = v; }
  bool DisplayAlerts() const { return displayAlerts_; }
  void SetDisplayAlerts(bool v) { displayAlerts_ = v; }
  bool EnableEvents() const { return enableEvents_; }
  void SetEnableEvents(bool v) { enableEvents_ = v; }
  int Calculation() const { return calculation_; }
  // Back to automatic calculation evaluates the open workbooks' formulas again.
  void SetCalculation(int c);
  // Application.Calculate (F9): evaluates the formulas of the open workbooks that read what
  // changed, and the volatile ones.
  void Calculate();
  // Application.CalculateFull (Ctrl+Alt+F9): evaluates every formula of the open workbooks.
  void CalculateFull();
  bool DisplayFormulaBar() const { return displayFormulaBar_; }
  void SetDisplayFormulaBar(bool v) { displayFormulaBar_ = v; }
  bool DisplayStatusBar() const { return displayStatusBar_; }
  void SetDisplayStatusBar(bool v) { displayStatusBar_ = v; }
  // Whether each workbook window has its own button on the desktop's task bar.
  bool ShowWindowsInTaskbar() const { return showWindowsInTaskbar_; }
  void SetShowWindowsInTaskbar(bool v) { showWindowsInTaskbar_ = v; }
  bool DisplayFullScreen() const { return displayFullScreen_; }
  void SetDisplayFullScreen(bool v) { displayFullScreen_ = v; }
  int WindowState() const { return windowState_; }
  // xlMaximized fills the monitor under the window's Left: the second monitor (sys::Screen) when
  // Left lies at or right of the primary's width in points, else the primary, where Left then
  // reads 0.
  void SetWindowState(int s);
  // The host window's position and size in points.
  double Left() const { return left_; }
  double Top() const { return top_; }
  double Width() const { return width_; }
  double Height() const { return height_; }
  void SetLeft(double v) { left_ = v; }
  void SetTop(double v) { top_ = v; }
  void SetWidth(double v) { width_ = v; }
  void SetHeight(double v) { height_ = v; }
  // xlNoIndicator (0), xlCommentIndicatorOnly (-1), xlCommentAndIndicator (1).
  int DisplayCommentIndicator() const { return commentIndicator_; }
  void SetDisplayCommentIndicator(int v) { commentIndicator_ = v; }
  bool Interactive() const { return interactive_; }
  void SetInteractive(bool v) { interactive_ = v; }
  bool CutCopyMode() const { return clipboard_.has_value(); }
  void SetCutCopyMode(bool on);
  // The status bar text; "" (False) gives the host's own text back.
  const std::string& StatusBar() const { return statusBar_; }
  void SetStatusBar(const std::string& text) { statusBar_ = text; }
  // A cell is being edited (the host refuses most object-model calls meanwhile).
  bool EditMode() const { return editMode_; }
  void SetEditMode(bool on) { editMode_ = on; }

  // ---------- windows ----------
  std::vector<xl::Window> Windows() const;
  // Windows("book.xlsx"): the window whose caption is that name; raises "下标越界" when none.
  xl::Window Windows(const std::string& caption) const;
  xl::Window ActiveWindow() const;
  // CommandBars("Ribbon").Height: the ribbon's height in points, lower while it is collapsed.
  double CommandBarHeight(const std::string& name) const;
  bool RibbonCollapsed() const { return ribbonCollapsed_; }
  void SetRibbonCollapsed(bool collapsed) { ribbonCollapsed_ = collapsed; }
  // CustomListCount and GetCustomListContents(n): the custom lists (platform/xl/model/custom_lists.h),
  // a list as a 1-based array of its items; a number outside 1 … CustomListCount raises.
  long CustomListCount() const;
  vb::Variant GetCustomListContents(long listNumber) const;
  // A host product that keeps no custom lists: CustomListCount is 0.
  void SetCustomListsKept(bool kept) { customListsKept_ = kept; }
  // SendKeys: the keys are kept in order (Ctrl+F1, "^{F1}", toggles the ribbon as in the host).
  // "%{down}" (Alt+Down) on a cell with a list validation opens its drop-down: DropDownCell then
  // names that cell (external address). The keys hook sees every call.
  void SendKeys(const std::string& keys, bool wait = false);
  const std::vector<std::string>& SentKeys() const { return sentKeys_; }
  const std::string& DropDownCell() const { return dropDownCell_; }
  using KeysHook = std::function<void(const std::string& keys)>;
  void SetKeysHook(KeysHook hook) { keysHook_ = std::move(hook); }

  xl::AddIns& AddIns() { return addIns_; }

  // ---------- dialogs ----------
  // InputBox: for type 8 the answer is read as a range address (of the active sheet or with a
  // sheet name); a cancelled box gives Nothing (type 8) or False (other types).
  using InputBoxHook = std::function<std::optional<std::string>(const InputBoxRequest&)>;
  void SetInputBoxHook(InputBoxHook hook) { inputBoxHook_ = std::move(hook); }
  vb::Variant InputBox(const std::string& prompt, const std::string& title = "",
                       const std::string& defaultText = "", int type = 2);
  xl::Range InputBoxRange(const std::string& prompt, const std::string& title = "",
                      const std::string& defaultText = "");
  // The host's password box: a masked input box the same hook answers; nullopt when cancelled (or
  // when no hook answers it).
  std::optional<std::string> PasswordBox(const std::string& prompt, const std::string& title);
  // The host's own yes/no questions (replace a file? delete a sheet?); without a hook the answer
  // is yes.
  using QuestionHook = std::function<bool(const std::string& text)>;
  void SetQuestionHook(QuestionHook hook) { questionHook_ = std::move(hook); }
  bool AskYesNo(const std::string& text) const;
  // The stop box of a data validation that refuses what a person typed (title and text already
  // filled with the host's own when the rule has none).
  using StopBoxHook = std::function<void(const std::string& title, const std::string& text)>;
  void SetStopBoxHook(StopBoxHook hook) { stopBoxHook_ = std::move(hook); }
  void ShowValidationStop(const std::string& title, const std::string& text) const;
  // The host's own messages that only tell something (OK alone), as the report of the parts it left
  // out of a damaged workbook it opened, or its refusal of a write (kProtectedCellText,
  // kArrayPartText) that code passes on to the person, shown as a refusal by hand; without a hook
  // nobody sees them.
  using MessageHook = std::function<void(const std::string& text)>;
  void SetMessageHook(MessageHook hook) { messageHook_ = std::move(hook); }
  void ShowMessage(const std::string& text) const {
    if (messageHook_) messageHook_(text);
  }

  // Dialogs(index).Show(): of the built-in dialogs, xlDialogPrinterSetup lets the person choose
  // the active printer among the installed ones; the hook answers it (without one it is
  // cancelled). xlDialogCustomLists shows the custom-list page to the person: the dialog hook
  // answers it (True when they closed it with OK; without a hook it is cancelled).
  xl::Dialog Dialogs(int index) { return xl::Dialog(*this, index); }
  using PrinterSetupHook = std::function<std::optional<std::string>(const PrinterSetupRequest&)>;
  void SetPrinterSetupHook(PrinterSetupHook hook) { printerSetupHook_ = std::move(hook); }
  // The hook's answer; nullopt (cancelled) without a hook.
  std::optional<std::string> AskPrinterSetup(const PrinterSetupRequest& request) const;
  using DialogHook = std::function<bool(int index)>;
  void SetDialogHook(DialogHook hook) { dialogHook_ = std::move(hook); }
  bool AskDialog(int index) const { return dialogHook_ ? dialogHook_(index) : false; }

  // ---------- printers ----------
  // ActivePrinter: the printer in use as "NAME 在 PORT"; a new host uses the machine's default
  // printer. Empty on a machine without printers.
  std::string ActivePrinter() const;
  // The active printer's name alone; empty when there is none.
  std::string ActivePrinterName() const;
  // Makes an installed printer the active one, given by its name or by its whole "NAME 在 PORT"
  // text; raises HostError for a printer that is not installed.
  void SetActivePrinter(const std::string& printer);

  // ExecuteExcel4Macro: "GET.DOCUMENT(50)" gives the page count of the active sheet.
  vb::Variant ExecuteExcel4Macro(const std::string& macro) const;

  // Goto: activates the range's workbook and sheet, then selects the range (what a person does by
  // clicking a sheet tab and then cells; raises SheetActivate and SheetSelectionChange).
  void Goto(const xl::Range& range);

  // ---------- what a person does ----------
  // Types text into a cell as a person would: selects it first (when it is not the selection),
  // then enters the text (numbers, dates, percentages, formulas, 'text) and raises SheetChange.
  void EnterText(const xl::Range& cell, const std::string& text);

  // ---------- events ----------
  void AddEventSink(AppEvents* sink);
  void RemoveEventSink(AppEvents* sink);
  void RaiseSheetActivate(Sheet& sheet);
  void RaiseSheetChange(Worksheet& sheet, const xl::Range& target);
  void RaiseSheetSelectionChange(Worksheet& sheet, const xl::Range& target);
  void RaiseWorkbookOpen(Workbook& wb);
  // True when a sink cancelled the close.
  bool RaiseWorkbookBeforeClose(Workbook& wb);

  // ---------- clipboard of Range.Copy without destination ----------
  struct Clipboard {
    std::shared_ptr<Worksheet> sheet;
    Area area;
  };
  void SetClipboard(const xl::Range& source);
  const std::optional<Clipboard>& ClipboardData() const { return clipboard_; }

 private:
  template <class F>
  void Raise(F&& call);
  HostKind kind_;
  int version_;
  std::string caption_;
  std::string userName_ = "Administrator";
  xl::Workbooks workbooks_;
  std::weak_ptr<Workbook> active_;
  bool screenUpdating_ = true, displayAlerts_ = true, enableEvents_ = true;
  int calculation_ = xlCalculationAutomatic;
  bool displayFormulaBar_ = true, displayStatusBar_ = true, displayFullScreen_ = false;
  bool showWindowsInTaskbar_ = true;
  int windowState_ = xlMaximized;
  bool interactive_ = true;
  double left_ = 0, top_ = 0, width_ = 1024, height_ = 768;
  int commentIndicator_ = -1;
  bool editMode_ = false;
  std::string statusBar_;
  InputBoxHook inputBoxHook_;
  QuestionHook questionHook_;
  StopBoxHook stopBoxHook_;
  MessageHook messageHook_;
  KeysHook keysHook_;
  std::string dropDownCell_;
  PrinterSetupHook printerSetupHook_;
  DialogHook dialogHook_;
  // The active printer, taken from the machine's default printer when first asked for.
  const std::optional<print::Printer>& CurrentPrinter() const;
  mutable std::optional<print::Printer> activePrinter_;
  mutable bool printerKnown_ = false;
  std::vector<AppEvents*> sinks_;
  bool ribbonCollapsed_ = false;
  bool customListsKept_ = true;
  std::vector<std::string> sentKeys_;
  xl::AddIns addIns_{this};
  std::optional<Clipboard> clipboard_;
};

}  // namespace xl
