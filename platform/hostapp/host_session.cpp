#include "platform/hostapp/host_session.h"

#include <algorithm>
#include <ostream>

#include "platform/forms/constants.h"
#include "platform/hostapp/script_verbs.h"
#include "platform/registry/shell_object.h"
#include "platform/system/clock.h"
#include "platform/system/keys.h"
#include "platform/system/screen.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/form_controls.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/window.h"
#include "platform/xl/model/workbook.h"
#include "platform/word/word_application.h"

namespace hostapp {
namespace {

// The ribbon the host asks every add-in for.
constexpr const char* kRibbonId = "Microsoft.Excel.Workbook";

bool Words(const ScriptLine& line, std::size_t min, std::size_t max, std::string& error) {
  std::size_t n = line.words.size() - 1;
  if (n >= min && n <= max) return true;
  error = "\"" + line.words[0] + "\" takes " +
          (min == max ? std::to_string(min) : std::to_string(min) + " to " + std::to_string(max)) +
          " argument" + (max == 1 ? "" : "s");
  return false;
}

}  // namespace

HostSession::HostSession(const SessionOptions& options, std::ostream& out, std::ostream& err)
    : options_(options), out_(out), err_(err) {
  // The host runs on virtual time: only "wait" lets time pass, so that timers fire where the
  // script says.
  double start = sys::Clock::Instance().Now();
  own_.UseVirtualClock(start);
  own_.SetInteractive(options_.interactive);
  own_.SetWordInstalled(options_.wordInstalled);
  own_.SetRegional(options_.locale);
  app_ = std::make_unique<xl::Application>(
      options_.product == HostProduct::Wps ? xl::HostKind::Wps : xl::HostKind::Excel, options_.version);
  // The host's own questions and input boxes are answered like the add-in's boxes.
  app_->SetInputBoxHook([this](const xl::InputBoxRequest& r) -> std::optional<std::string> {
    std::string answer;
    if (!UiModule().InputBox(r.prompt, r.title.empty() ? app_->Name() : r.title, r.defaultText, r.masked, answer))
      return std::nullopt;
    return answer;
  });
  app_->SetQuestionHook([this](const std::string& text) {
    return UiModule().MsgBox(text, app_->Name(), forms::vbYesNo + forms::vbExclamation) == forms::vbYes;
  });
  // A validation's stop box: retry or cancel, the cell keeps what it held either way.
  app_->SetStopBoxHook([this](const std::string& title, const std::string& text) {
    UiModule().MsgBox(text, title, forms::vbRetryCancel + forms::vbCritical);
  });
  // What the host only tells (the parts it left out of a damaged workbook, a write it refused that
  // the add-in passes on to the person): a message box with OK, in the words the host uses for a
  // refusal by hand.
  app_->SetMessageHook([this](const std::string& text) { Refuse(text); });
  app_->SetKeysHook([this](const std::string& keys) { out_ << "keys " << keys << "\n"; });
  app_->SetPrinterSetupHook([this](const xl::PrinterSetupRequest& r) -> std::optional<std::string> {
    std::string chosen;
    if (!UiModule().PickPrinter(r.title, r.printers, r.current, chosen)) return std::nullopt;
    return chosen;
  });
  app_->SetDialogHook([this](int index) { return UiModule().BuiltInDialog(index); });
  own_.SetYieldHook([this] { OnYield(); });
}

HostSession::~HostSession() { Shutdown(); }

xl::IModuleLink& HostSession::UiModule() {
  for (auto& addin : addins_)
    if (addin.library.link != nullptr) return *addin.library.link;
  return own_;
}

std::vector<xl::IModuleLink*> HostSession::Modules() {
  std::vector<xl::IModuleLink*> modules{&own_};
  for (auto& addin : addins_)
    if (addin.library.link != nullptr) modules.push_back(addin.library.link);
  return modules;
}

void HostSession::Start() {
  if (options_.product == HostProduct::Excel) RecordInstallation();
  for (const std::string& progId : StartupAddins(options_.product)) {
    std::string path = LibraryOfProgId(progId);
    if (path.empty()) {
      err_ << "qorhost: the add-in " << progId << " is not registered as a class\n";
      continue;
    }
    Addin addin;
    std::string error;
    if (!LoadAddinLibrary(progId, path, addin.library, error)) {
      err_ << "qorhost: " << error << "\n";
      continue;
    }
    if (addin.library.link != nullptr) {
      addin.library.link->UseVirtualClock(sys::Clock::Instance().Now());
      addin.library.link->SetInteractive(options_.interactive);
      addin.library.link->SetWordInstalled(options_.wordInstalled);
      addin.library.link->SetRegional(options_.locale);
      addin.library.link->SetYieldHook([this] { OnYield(); });
    }
    addins_.push_back(std::move(addin));
    ConnectAddin(addins_.back());
  }
  DrawRibbons();
}

void HostSession::DrawRibbons() {
  for (auto& addin : addins_)
    if (addin.ribbon) addin.ribbon->Draw();
}

void HostSession::RecordInstallation() {
  // Excel's set-up registers where the program lies; other programs find the host by it.
  constexpr const char* kAppPath = "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\EXCEL.EXE\\Path";
  auto shell = reg::WshShell::Create();
  if (!shell || shell->RegRead(kAppPath)) return;
  std::string folder = app_->Path();
  if (folder.empty() || folder.back() != '/') folder += '/';
  if (!shell->RegWrite(kAppPath, vb::Variant(folder), "REG_SZ"))
    err_ << "qorhost: cannot record the host's installation in the registry\n";
}

void HostSession::ConnectAddin(Addin& addin) {
  xl::IAddinObject& object = *addin.library.object;
  object.OnConnection(app_.get(), xl::ConnectMode::Startup);
  object.OnAddInsUpdate();
  std::string xml = object.GetCustomUI(kRibbonId);
  if (!xml.empty()) {
    RibbonDocument document;
    std::string error;
    if (ParseRibbonXml(xml, document, error)) {
      addin.ribbon = std::make_unique<HostRibbon>(std::move(document), object, err_);
      addin.ribbon->Load();
    } else {
      err_ << "qorhost: the ribbon of " << addin.library.progId << " is not shown: " << error << "\n";
    }
  }
  object.OnStartupComplete();
}

void HostSession::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  // Close the workbooks as the host does when it ends, then let the add-ins go.
  while (app_->Workbooks().Count() > 0) {
    xl::Workbook& wb = app_->Workbooks().Item(app_->Workbooks().Count());
    long before = app_->Workbooks().Count();
    try {
      wb.Close(false);
    } catch (...) {
    }
    if (app_->Workbooks().Count() == before) break;  // a handler kept it open; the host ends anyway
  }
  for (auto& addin : addins_) {
    addin.library.object->OnBeginShutdown();
    addin.library.object->OnDisconnection(xl::DisconnectMode::HostShutdown);
  }
  for (auto& addin : addins_) {
    addin.ribbon.reset();
    addin.library.object->Release();
    addin.library.object = nullptr;
  }
  out_.flush();
}

bool HostSession::RunLine(const std::string& text, std::string& error) {
  ScriptLine line;
  if (!ParseScriptLine(text, line, error)) return false;
  if (line.words.empty()) return true;
  bool ok = false;
  try {
    ok = Run(line, error);
  } catch (const std::exception& e) {
    error = e.what();
    ok = false;
  }
  // Once the action is done the host shows the tab again: invalidated controls that are visible
  // are asked for their states.
  try {
    DrawRibbons();
  } catch (const std::exception& e) {
    if (ok) error.clear();
    else error += "; ";
    error += e.what();
    ok = false;
  }
  // What went wrong meanwhile in a dialog or in a line run at a yield makes the line fail too.
  for (const std::string& failure : yieldFailures_) {
    if (ok) error.clear();
    else error += "; ";
    error += failure;
    ok = false;
  }
  yieldFailures_.clear();
  for (xl::IModuleLink* module : Modules()) {
    module->FlushOutput();
    for (const std::string& failure : module->TakeFailures()) {
      if (ok) error.clear();
      else error += "; ";
      error += failure;
      ok = false;
    }
  }
  out_.flush();
  return ok;
}

xl::Workbook* HostSession::RequireWorkbook(std::string& error) {
  xl::Workbook* wb = app_->ActiveWorkbook();
  if (wb == nullptr) error = "no workbook is open";
  return wb;
}

bool HostSession::Run(const ScriptLine& line, std::string& error) {
  const std::string& verb = line.words[0];
  if (!IsScriptVerb(kHostScriptVerbs, verb)) {
    error = "unknown command \"" + verb + "\"";
    return false;
  }
  if (verb == "open") {
    if (!Words(line, 1, 1, error)) return false;
    // A workbook with an open password asks for it in the host's password box: a wrong one is
    // refused with the host's message, a cancelled box leaves the workbook closed without one; the
    // person goes on either way.
    try {
      app_->Workbooks().Open(line.words[1]);
    } catch (const xl::PasswordRefused& e) {
      if (!e.Cancelled()) Refuse(e.what());
    }
    return true;
  }
  if (verb == "new") {
    if (!Words(line, 0, 0, error)) return false;
    app_->Workbooks().Add();
    return true;
  }
  if (verb == "save" || verb == "saveas") {
    if (!Words(line, verb == "save" ? 0 : 1, verb == "save" ? 0 : 1, error)) return false;
    xl::Workbook* wb = RequireWorkbook(error);
    if (wb == nullptr) return false;
    // A read-only file is not saved over: the host says so, and the person saves under another name.
    try {
      if (verb == "save") wb->Save();
      else wb->SaveAs(line.words[1]);
    } catch (const xl::ReadOnlyRefused& e) {
      Refuse(e.what());
    }
    return true;
  }
  if (verb == "close") {
    if (!Words(line, 0, 1, error)) return false;
    // close *: every open workbook (no file name holds a *).
    if (line.words.size() > 1 && line.words[1] == "*") {
      // An add-in may keep one open (its closing cancelled): each is asked once.
      const std::vector<std::shared_ptr<xl::Workbook>> open = app_->Workbooks().All();
      for (auto it = open.rbegin(); it != open.rend(); ++it) (*it)->Close(false);
      return true;
    }
    xl::Workbook* wb = line.words.size() > 1 ? app_->Workbooks().Find(line.words[1]) : app_->ActiveWorkbook();
    if (wb == nullptr) {
      error = line.words.size() > 1 ? "no workbook " + line.words[1] + " is open" : "no workbook is open";
      return false;
    }
    wb->Close(false);
    return true;
  }
  if (verb == "doc") {
    if (!Words(line, 1, 1, error)) return false;
    try {
      out_ << word::ReadableText(line.words[1]);
    } catch (const word::WordError& e) {
      error = e.what();
      return false;
    }
    return true;
  }
  if (verb == "sheet") {
    if (!Words(line, 1, 1, error)) return false;
    xl::Workbook* wb = RequireWorkbook(error);
    if (wb == nullptr) return false;
    wb->SheetNamed(line.words[1]).Activate();
    return true;
  }
  if (verb == "select") {
    if (line.words.size() == 3 && line.words[1] == "shape") return SelectShape(line.words[2], error);
    if (!Words(line, 1, 1, error)) return false;
    if (RequireWorkbook(error) == nullptr) return false;
    app_->GetRange(line.words[1]).Select();
    return true;
  }
  if (verb == "type") {
    if (line.words.size() < 2) return Words(line, 2, 2, error);
    if (RequireWorkbook(error) == nullptr) return false;
    const xl::Range cell = app_->GetRange(line.words[1]);
    try {
      app_->EnterText(cell, line.Rest(2));
    } catch (const xl::HostError& e) {
      // What the host refuses to take (part of an array formula, a formula it cannot read, a locked
      // cell) is refused with its message box; the cell keeps what it held and the script goes on.
      Refuse(e.what());
    }
    return true;
  }
  if (verb == "edit") {
    if (!Words(line, 1, 1, error)) return false;
    if (line.words[1] != "on" && line.words[1] != "off") {
      error = "edit takes on or off";
      return false;
    }
    app_->SetEditMode(line.words[1] == "on");
    return true;
  }
  if (verb == "key") {
    if (!Words(line, 2, 2, error)) return false;
    if (line.words[1] != "ctrl" || (line.words[2] != "down" && line.words[2] != "up")) {
      error = "key takes ctrl down or ctrl up";
      return false;
    }
    bool held = line.words[2] == "down";
    sys::SetCtrlHeld(held);
    for (xl::IModuleLink* module : Modules()) module->SetCtrlHeld(held);
    return true;
  }
  if (verb == "keystroke") return Keystroke(line, error);
  if (verb == "calculate") {
    if (!Words(line, 0, 0, error)) return false;
    app_->CalculateFull();
    return true;
  }
  if (verb == "zoom") {
    if (!Words(line, 1, 1, error) || !RequireWorkbook(error)) return false;
    app_->ActiveWindow().SetZoom(vb::CDbl(vb::Variant(line.words[1])));
    return true;
  }
  if (verb == "window") {
    if (!Words(line, 1, 1, error)) return false;
    for (xl::IModuleLink* module : Modules()) {
      long left = 0, top = 0, width = 0, height = 0;
      if (!module->WindowRect(line.words[1], left, top, width, height)) continue;
      out_ << "window " << line.words[1] << " " << left << " " << top << " " << width << " " << height << "\n";
      return true;
    }
    error = "no window " + line.words[1] + " is shown";
    return false;
  }
  if (verb == "windows") {
    if (!Words(line, 0, 0, error)) return false;
    for (xl::IModuleLink* module : Modules())
      for (const std::string& shown : module->WindowLines()) out_ << shown << "\n";
    return true;
  }
  if (verb == "look") {
    // look FORM CONTROL, or look FORM for the whole window.
    if (!Words(line, 1, 2, error)) return false;
    const std::string control = line.words.size() > 2 ? line.words[2] : std::string();
    for (xl::IModuleLink* module : Modules()) {
      std::string seen;
      if (!module->LookControl(line.words[1], control, seen)) continue;
      out_ << seen << "\n";
      return true;
    }
    error = control.empty() ? "no window " + line.words[1] + " is shown"
                            : "no control " + control + " on a shown window " + line.words[1];
    return false;
  }
  if (verb == "tray") {
    if (!Words(line, 1, 1, error)) return false;
    long code = 0;
    try {
      code = vb::CLng(vb::Variant(line.words[1]));
    } catch (...) {
      error = "tray takes a notification code";
      return false;
    }
    for (xl::IModuleLink* module : Modules())
      if (module->NotifyTray(static_cast<int>(code))) return true;
    error = "no icon in the notification area";
    return false;
  }
  if (verb == "screen") return ScreenLine(line, error);
  if (verb == "snapshot") {
    if (!Words(line, 2, 2, error)) return false;
    for (xl::IModuleLink* module : Modules())
      if (module->Snapshot(line.words[1], line.words[2], error)) return true;
    return false;
  }
  if (verb == "ini") return SettingsLine(line, error);
  if (verb == "click" || verb == "choose") return RunRibbonAction(line, error);
  if (verb == "form" || verb == "answer" || verb == "pick" || verb == "input" || verb == "menu" || verb == "drop" ||
      verb == "forget")
    return UiModule().ServeUiLine(line.text, error);
  if (verb == "press") {
    // press FORM CONTROL X Y: the mouse on a control of a shown window, as "form FORM press …".
    if (!Words(line, 4, 4, error)) return false;
    return UiModule().ServeUiLine("form " + line.words[1] + " press " + line.Rest(2), error);
  }
  if (verb == "wait") {
    if (!Words(line, 1, 1, error)) return false;
    long ms = 0;
    try {
      ms = vb::CLng(vb::Variant(line.words[1]));
    } catch (...) {
      ms = -1;
    }
    if (ms < 0) {
      error = "wait takes a number of milliseconds";
      return false;
    }
    // Time passes for the host and for every add-in alike.
    for (xl::IModuleLink* module : Modules()) module->AdvanceClock(ms);
    return true;
  }
  if (verb == "atyield") return QueueAtYield(line, error);
  if (verb == "ribbon") {
    if (!Words(line, 0, 0, error)) return false;
    for (auto& addin : addins_)
      if (addin.ribbon) addin.ribbon->Print(out_);
    return true;
  }
  if (verb == "dump") {
    if (!Words(line, 1, 1, error)) return false;
    return Dump(line.words[1], error);
  }
  if (verb == "expect") {
    if (line.words.size() < 2) return Words(line, 2, 2, error);
    if (RequireWorkbook(error) == nullptr) return false;
    std::string shown = app_->GetRange(line.words[1]).Text();
    std::string expected = line.Rest(2);
    if (shown != expected) {
      error = line.words[1] + " shows \"" + shown + "\", not \"" + expected + "\"";
      return false;
    }
    return true;
  }
  if (verb == "validation") {
    if (!Words(line, 1, 1, error)) return false;
    if (RequireWorkbook(error) == nullptr) return false;
    PrintValidation(line.words[1]);
    return true;
  }
  if (verb == "conditions" || verb == "fills") {
    if (!Words(line, 1, 1, error)) return false;
    if (RequireWorkbook(error) == nullptr) return false;
    if (verb == "conditions") PrintConditions(line.words[1]);
    else PrintFills(line.words[1]);
    return true;
  }
  if (verb == "shapes" || verb == "comments") {
    if (!Words(line, 0, 0, error)) return false;
    if (RequireWorkbook(error) == nullptr) return false;
    if (verb == "shapes") PrintShapes();
    else PrintComments();
    return true;
  }
  if (verb == "rename" || verb == "addsheet" || verb == "delsheet" || verb == "paste")
    return RunSheetAction(line, error);
  if (IsEditVerb(verb)) return RunEdit(line, error);
  if (verb == "sql") return RunSql(line, error);
  if (verb == "reg") return RunRegistry(line, error);
  error = "\"" + verb + "\" is listed among the script lines but not served";
  return false;
}

bool HostSession::SettingsLine(const ScriptLine& line, std::string& error) {
  const bool write = line.words.size() >= 2 && line.words[1] == "set";
  if (line.words.size() < 2 || (line.words[1] != "get" && !write)) {
    error = "ini takes get SECTION KEY or set SECTION KEY VALUE";
    return false;
  }
  if (write ? line.words.size() < 5 : !Words(line, 3, 3, error)) {
    if (write) error = "ini set needs a section, a key and a value";
    return false;
  }
  std::string value = write ? line.Rest(4) : std::string();
  for (xl::IModuleLink* module : Modules()) {
    if (!module->SettingsValue(write, line.words[2], line.words[3], value)) continue;
    if (!write) out_ << "ini " << line.words[2] << " " << line.words[3] << " " << value << "\n";
    return true;
  }
  error = "no add-in keeps a settings file";
  return false;
}

// screen W H [CLIENT_H] [second W2 H2]: the primary screen in pixels (the full-screen client height
// defaults to the height less the task bar and caption, 63 pixels), and a monitor right of it.
bool HostSession::ScreenLine(const ScriptLine& line, std::string& error) {
  std::vector<long> numbers;
  long second[2] = {0, 0};
  bool hasSecond = false;
  for (std::size_t i = 1; i < line.words.size(); ++i) {
    if (line.words[i] == "second" && i + 3 == line.words.size()) {
      hasSecond = true;
      for (int k = 0; k < 2; ++k) {
        try {
          second[k] = vb::CLng(vb::Variant(line.words[i + 1 + k]));
        } catch (...) {
          second[k] = 0;
        }
      }
      break;
    }
    try {
      numbers.push_back(vb::CLng(vb::Variant(line.words[i])));
    } catch (...) {
      numbers.push_back(0);
    }
  }
  const bool valid = (numbers.size() == 2 || numbers.size() == 3) &&
                     std::all_of(numbers.begin(), numbers.end(), [](long n) { return n > 0; }) &&
                     (!hasSecond || (second[0] > 0 && second[1] > 0));
  if (!valid) {
    error = "screen takes W H [CLIENT_H] [second W2 H2] in pixels";
    return false;
  }
  sys::ScreenMetrics metrics = sys::Screen();
  metrics.width = metrics.fullScreenClientWidth = static_cast<int>(numbers[0]);
  metrics.height = static_cast<int>(numbers[1]);
  metrics.fullScreenClientHeight = static_cast<int>(numbers.size() == 3 ? numbers[2] : std::max(1L, numbers[1] - 63));
  metrics.secondWidth = static_cast<int>(second[0]);
  metrics.secondHeight = static_cast<int>(second[1]);
  sys::SetScreen(metrics);
  for (xl::IModuleLink* module : Modules()) module->SetScreen(metrics);
  return true;
}

bool HostSession::QueueAtYield(const ScriptLine& line, std::string& error) {
  long n = 0;
  if (line.words.size() >= 3) {
    try {
      n = vb::CLng(vb::Variant(line.words[1]));
    } catch (...) {
      n = 0;
    }
  }
  if (n < 1) {
    error = "atyield takes a count of yields from 1 and a line";
    return false;
  }
  // The line as written after its count, quotes kept.
  const std::string& text = line.text;
  std::size_t i = 0;
  for (int word = 0; word < 2; ++word) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
  }
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  ScriptLine later;
  if (!ParseScriptLine(text.substr(i), later, error)) return false;
  yieldLines_.push_back({n, later.text});
  return true;
}

void HostSession::OnYield() {
  std::vector<std::string> due;
  for (auto it = yieldLines_.begin(); it != yieldLines_.end();) {
    if (--it->remaining <= 0) {
      due.push_back(std::move(it->text));
      it = yieldLines_.erase(it);
    } else {
      ++it;
    }
  }
  // The tab is drawn again once the running line is done, not from inside the add-in's run.
  for (const std::string& text : due) {
    ScriptLine line;
    std::string error;
    bool ok = false;
    try {
      ok = ParseScriptLine(text, line, error) && (line.words.empty() || Run(line, error));
    } catch (const std::exception& e) {
      error = e.what();
    }
    if (!ok) yieldFailures_.push_back(text + ": " + error);
  }
}

// select shape NAME: a person clicks a drawing object of the active sheet, which becomes the
// selection in place of the cells.
bool HostSession::SelectShape(const std::string& name, std::string& error) {
  if (RequireWorkbook(error) == nullptr) return false;
  xl::Worksheet* sheet = app_->ActiveWorksheet();
  if (sheet == nullptr || !xl::SelectShape(*sheet, name)) {
    error = "the active sheet has no drawing object " + name;
    return false;
  }
  return true;
}

bool HostSession::Keystroke(const ScriptLine& line, std::string& error) {
  if (!Words(line, 1, 1, error)) return false;
  struct Named {
    const char* name;
    int code;
    long rows, columns;  // the cell cursor's move on the sheet
  };
  static const Named keys[] = {{"up", forms::vbKeyUp, -1, 0},      {"down", forms::vbKeyDown, 1, 0},
                               {"left", forms::vbKeyLeft, 0, -1},  {"right", forms::vbKeyRight, 0, 1},
                               {"enter", forms::vbKeyReturn, 1, 0}, {"esc", forms::vbKeyEscape, 0, 0}};
  const Named* key = nullptr;
  for (const Named& k : keys)
    if (line.words[1] == k.name) key = &k;
  if (key == nullptr) {
    error = "keystroke takes up, down, left, right, enter or esc";
    return false;
  }
  // A hot key or the front window of a module takes the key first; else it reaches the sheet.
  for (xl::IModuleLink* module : Modules())
    if (module->PressKey(key->code)) return true;
  if (key->rows == 0 && key->columns == 0) return true;
  if (RequireWorkbook(error) == nullptr) return false;
  xl::Range cell = app_->ActiveCell();
  const long row = cell.Row() + key->rows, column = cell.Column() + key->columns;
  if (row < 1 || column < 1) return true;
  cell.Offset(key->rows, key->columns).Select();
  return true;
}

bool HostSession::RunRibbonAction(const ScriptLine& line, std::string& error) {
  bool click = line.words[0] == "click";
  if (click ? !Words(line, 1, 1, error) : line.words.size() < 3) {
    if (!click) Words(line, 2, 2, error);
    return false;
  }
  const std::string& id = line.words[1];
  for (auto& addin : addins_) {
    if (!addin.ribbon || !addin.ribbon->HasControl(id)) continue;
    return click ? addin.ribbon->Click(id, error) : addin.ribbon->Choose(id, line.Rest(2), error);
  }
  error = "the ribbon has no control " + id;
  return false;
}

bool HostSession::Dump(const std::string& ref, std::string& error) {
  if (RequireWorkbook(error) == nullptr) return false;
  xl::Range range = app_->GetRange(ref);
  const xl::Area& area = range.FirstArea();
  for (long r = area.row1; r <= area.row2; ++r) {
    std::string row;
    for (long c = area.col1; c <= area.col2; ++c) {
      if (c > area.col1) row += '\t';
      row += range.Parent().Cells(r, c).Text();
    }
    out_ << row << "\n";
  }
  return true;
}

}  // namespace hostapp
