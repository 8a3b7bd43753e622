#include "platform/xl/model/application.h"

#include <algorithm>

#include "platform/system/clock.h"
#include "platform/xl/model/chart_object.h"
#include "platform/system/machine.h"
#include "platform/system/screen.h"
#include "platform/xl/model/constants.h"
#include "platform/vb/compare.h"
#include "platform/xl/model/custom_lists.h"
#include "platform/xl/model/form_controls.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/page_estimate.h"
#include "platform/xl/model/typed_input.h"

namespace xl {

namespace {
constexpr const char* kNoObjectText = "对象变量或 With 块变量未设置";
constexpr int kNoObjectNumber = 91;
}  // namespace

Application::Application(HostKind kind, int version) : kind_(kind), version_(version), workbooks_(this) {
  caption_ = kind == HostKind::Wps ? "WPS 表格" : "Excel";
  sys::ReadTimeZoneOnce();
}

Application::~Application() {
  for (auto& wb : workbooks_.items_) wb->app_ = nullptr;
  ForgetClipboardPicture(*this);
}

void Application::SetWindowState(int s) {
  windowState_ = s;
  if (s != xlMaximized) return;
  const sys::ScreenMetrics screen = sys::Screen();
  const double pointsPerPixel = screen.twipsPerPixelX / 20.0;
  const double primaryWidth = screen.width * pointsPerPixel;
  if (screen.secondWidth > 0 && left_ >= primaryWidth) {
    left_ = primaryWidth;
    top_ = 0;
    width_ = screen.secondWidth * pointsPerPixel;
    height_ = screen.secondHeight * screen.twipsPerPixelY / 20.0;
  } else {
    left_ = 0;
    top_ = 0;
    width_ = primaryWidth;
    height_ = screen.height * screen.twipsPerPixelY / 20.0;
  }
}

std::string Application::Version() const { return std::to_string(version_) + ".0"; }

std::string Application::Path() const {
  return (sys::MachineFolder() / "host" / (kind_ == HostKind::Wps ? "WPS" : "Excel")).string();
}

std::string Application::ProgramPath() const {
  return (std::filesystem::path(Path()) / (kind_ == HostKind::Wps ? "et" : "EXCEL.EXE")).string();
}

std::string Application::Name() const {
  return kind_ == HostKind::Wps ? "WPS 表格" : "Microsoft Excel";
}

// ---------- active objects ----------

Workbook* Application::ActiveWorkbook() const {
  auto wb = active_.lock();
  if (wb && wb->app_ == this) return wb.get();
  return workbooks_.items_.empty() ? nullptr : workbooks_.items_.back().get();
}

void Application::SetActiveWorkbook(Workbook* wb) {
  active_.reset();
  for (const auto& p : workbooks_.items_)
    if (p.get() == wb) active_ = p;
}

Sheet* Application::ActiveSheet() const {
  Workbook* wb = ActiveWorkbook();
  return wb ? wb->ActiveSheet() : nullptr;
}

Worksheet* Application::ActiveWorksheet() const {
  Sheet* s = ActiveSheet();
  return s && s->IsWorksheet() ? static_cast<Worksheet*>(s) : nullptr;
}

xl::Range Application::ActiveCell() const {
  Worksheet* ws = ActiveWorksheet();
  if (!ws) throw HostError(kNoObjectNumber, kNoObjectText);
  return xl::Range(ws->Self(), CellArea(ws->View().activeRow, ws->View().activeColumn));
}

xl::Range Application::Selection() const {
  Worksheet* ws = ActiveWorksheet();
  if (!ws || SelectedShape()) return xl::Range();
  return xl::Range(ws->Self(), ws->View().selection);
}

std::shared_ptr<Shape> Application::SelectedShape() const {
  Worksheet* ws = ActiveWorksheet();
  if (!ws) return nullptr;
  std::shared_ptr<Shape> shape = ws->View().selectedShape.lock();
  // A shape that left the sheet (deleted, or the sheet is a copy) leaves the cells selected.
  for (const auto& s : ws->Shapes())
    if (s == shape) return shape;
  return nullptr;
}

std::string Application::SelectionTypeName() const {
  if (!ActiveWorksheet()) return "Nothing";
  std::shared_ptr<Shape> shape = SelectedShape();
  return shape ? DrawingTypeName(*shape) : "Range";
}

xl::Range Application::GetRange(const std::string& address) const {
  Reference ref;
  if (!ParseReference(address, ref)) throw HostError("应用程序定义或对象定义错误");
  Worksheet* ws = nullptr;
  if (!ref.sheet.empty()) {
    // A sheet of another open workbook when the text names one, else of the active workbook.
    Workbook* wb = ref.workbook.empty() ? ActiveWorkbook() : workbooks_.Find(ref.workbook);
    Sheet* s = wb ? wb->FindSheet(ref.sheet) : nullptr;
    if (!s || !s->IsWorksheet()) throw HostError("应用程序定义或对象定义错误");
    ws = static_cast<Worksheet*>(s);
  } else {
    ws = ActiveWorksheet();
  }
  if (!ws) throw HostError(kNoObjectNumber, kNoObjectText);
  return xl::Range(ws->Self(), ref.areas);
}

Sheet& Application::Sheets(const std::string& name) const {
  Workbook* wb = ActiveWorkbook();
  if (!wb) throw HostError(kNoObjectNumber, kNoObjectText);
  return wb->SheetNamed(name);
}

Sheet& Application::Sheets(long index) const {
  Workbook* wb = ActiveWorkbook();
  if (!wb) throw HostError(kNoObjectNumber, kNoObjectText);
  return wb->SheetAt(index);
}

xl::Range Application::Union(const xl::Range& a, const xl::Range& b) const {
  if (a.IsNothing()) return b;
  if (b.IsNothing()) return a;
  if (a.SheetPtr() != b.SheetPtr()) throw HostError("Application 类的 Union 方法无效");
  std::vector<Area> areas = a.AreaList();
  areas.insert(areas.end(), b.AreaList().begin(), b.AreaList().end());
  return xl::Range(a.SheetPtr(), areas);
}

xl::Range Application::Intersect(const xl::Range& a, const xl::Range& b) const {
  if (a.IsNothing() || b.IsNothing()) return xl::Range();
  if (a.SheetPtr() != b.SheetPtr()) throw HostError("Application 类的 Intersect 方法无效");
  std::vector<Area> out;
  for (const Area& x : a.AreaList())
    for (const Area& y : b.AreaList()) {
      Area z;
      if (xl::Intersect(x, y, z)) out.push_back(z);
    }
  if (out.empty()) return xl::Range();
  return xl::Range(a.SheetPtr(), out);
}

void Application::SetCalculation(int c) {
  bool toAutomatic = c == xlCalculationAutomatic && calculation_ != xlCalculationAutomatic;
  calculation_ = c;
  if (toAutomatic) Calculate();
}

void Application::Calculate() {
  for (const auto& wb : workbooks_.items_) wb->Calculate();
}

void Application::CalculateFull() {
  for (const auto& wb : workbooks_.items_) wb->CalculateFull();
}

void Application::SetCutCopyMode(bool on) {
  if (!on) clipboard_.reset();
}

void Application::SetClipboard(const xl::Range& source) {
  clipboard_ = Clipboard{source.SheetPtr(), source.FirstArea()};
  ForgetClipboardPicture(*this);
}

// ---------- windows ----------

std::vector<Window> Application::Windows() const {
  std::vector<Window> out;
  for (const auto& wb : workbooks_.items_) out.emplace_back(wb.get());
  return out;
}

Window Application::Windows(const std::string& caption) const {
  for (const auto& wb : workbooks_.items_) {
    Window w(wb.get());
    if (vb::StrComp(w.Caption(), caption, vb::CompareMethod::Text) == 0) return w;
  }
  throw HostError(kSubscriptOutOfRange, kSubscriptText);
}

Window Application::ActiveWindow() const { return Window(ActiveWorkbook()); }

double Application::CommandBarHeight(const std::string& name) const {
  if (vb::StrComp(name, "Ribbon", vb::CompareMethod::Text) != 0) return 0;
  return ribbonCollapsed_ ? 56 : 147;
}

void Application::SendKeys(const std::string& keys, bool /*wait*/) {
  sentKeys_.push_back(keys);
  if (keys == "^{F1}") ribbonCollapsed_ = !ribbonCollapsed_;
  if (keys == "%{down}") {
    xl::Range cell;
    try {
      cell = ActiveCell();
    } catch (const HostError&) {
    }
    if (!cell.IsNothing()) {
      const ValidationRule* rule = RuleAt(cell.Parent(), cell.Row(), cell.Column());
      if (rule && rule->type == xlValidateList && rule->inCellDropdown) dropDownCell_ = cell.Address(true, true, true);
    }
  }
  if (keysHook_) keysHook_(keys);
}

void Application::ShowValidationStop(const std::string& title, const std::string& text) const {
  if (stopBoxHook_) stopBoxHook_(title, text);
}

// ---------- dialogs ----------

bool Application::AskYesNo(const std::string& text) const { return questionHook_ ? questionHook_(text) : true; }

vb::Variant Application::InputBox(const std::string& prompt, const std::string& title,
                                   const std::string& defaultText, int type) {
  std::optional<std::string> answer;
  if (inputBoxHook_) answer = inputBoxHook_(InputBoxRequest{prompt, title, defaultText, type});
  if (!answer) return vb::Variant(false);
  if (type == 1) {
    TypedValue tv = ParseTypedText(*answer);
    if (tv.value.IsNumber()) return tv.value;
    return vb::Variant(false);
  }
  return vb::Variant(*answer);
}

std::optional<std::string> Application::PasswordBox(const std::string& prompt, const std::string& title) {
  if (!inputBoxHook_) return std::nullopt;
  InputBoxRequest request{prompt, title, "", 2};
  request.masked = true;
  return inputBoxHook_(request);
}

std::optional<std::string> Application::AskPrinterSetup(const PrinterSetupRequest& request) const {
  if (!printerSetupHook_) return std::nullopt;
  return printerSetupHook_(request);
}

// ---------- printers ----------

namespace {
// How the host writes a printer: its name, "在" and its port.
std::string PrinterText(const print::Printer& printer) { return printer.name + " 在 " + printer.port; }
constexpr const char* kActivePrinterRefusedText = "不能设置类 Application 的 ActivePrinter 属性";
}  // namespace

const std::optional<print::Printer>& Application::CurrentPrinter() const {
  if (!printerKnown_) {
    activePrinter_ = print::DefaultPrinter();
    printerKnown_ = true;
  }
  return activePrinter_;
}

std::string Application::ActivePrinter() const {
  const auto& printer = CurrentPrinter();
  return printer ? PrinterText(*printer) : std::string();
}

std::string Application::ActivePrinterName() const {
  const auto& printer = CurrentPrinter();
  return printer ? printer->name : std::string();
}

void Application::SetActivePrinter(const std::string& printer) {
  for (const print::Printer& p : print::InstalledPrinters()) {
    if (p.name != printer && PrinterText(p) != printer) continue;
    activePrinter_ = p;
    printerKnown_ = true;
    return;
  }
  throw HostError(kActivePrinterRefusedText);
}

xl::Range Application::InputBoxRange(const std::string& prompt, const std::string& title,
                                 const std::string& defaultText) {
  // The host keeps the box open after a reference it cannot read; three answers at most here.
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::optional<std::string> answer;
    if (inputBoxHook_) answer = inputBoxHook_(InputBoxRequest{prompt, title, defaultText, 8});
    if (!answer) return xl::Range();
    std::string text = *answer;
    if (!text.empty() && text.front() == '=') text.erase(0, 1);
    try {
      return GetRange(text);
    } catch (const HostError&) {
    }
  }
  return xl::Range();
}

vb::Variant Application::ExecuteExcel4Macro(const std::string& macro) const {
  std::string m;
  for (char ch : macro)
    if (ch != ' ') m += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (m == "GET.DOCUMENT(50)") {
    Worksheet* ws = ActiveWorksheet();
    return vb::Variant(static_cast<double>(ws ? EstimatePageCount(*ws) : 0));
  }
  return vb::Variant::Error(2015);  // #VALUE!
}

// ---------- what a person does ----------

void Application::Goto(const xl::Range& range) {
  if (range.IsNothing()) return;
  Worksheet& ws = range.Parent();
  if (ActiveSheet() != &ws) ws.Activate();
  range.Select();
}

void Application::EnterText(const xl::Range& cell, const std::string& text) {
  if (cell.IsNothing()) return;
  xl::Range target = cell.Cells(1, 1);
  Worksheet& ws = target.Parent();
  if (ActiveSheet() != &ws) ws.Activate();
  const SheetView& v = ws.View();
  bool inSelection = false;
  for (const Area& a : v.selection)
    if (a.Contains(target.Row(), target.Column())) inSelection = true;
  if (!inSelection) target.Select();
  else target.Activate();
  target.Type(text, true);
}

// ---------- events ----------

void Application::AddEventSink(AppEvents* sink) {
  if (sink && std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end()) sinks_.push_back(sink);
}

void Application::RemoveEventSink(AppEvents* sink) { std::erase(sinks_, sink); }

template <class F>
void Application::Raise(F&& call) {
  if (!enableEvents_) return;
  // A copy: a handler may add or remove sinks.
  auto sinks = sinks_;
  for (AppEvents* s : sinks)
    if (std::find(sinks_.begin(), sinks_.end(), s) != sinks_.end()) call(*s);
}

void Application::RaiseSheetActivate(Sheet& sheet) {
  Raise([&](AppEvents& s) { s.SheetActivate(sheet); });
}

void Application::RaiseSheetChange(Worksheet& sheet, const xl::Range& target) {
  Raise([&](AppEvents& s) { s.SheetChange(sheet, target); });
}

void Application::RaiseSheetSelectionChange(Worksheet& sheet, const xl::Range& target) {
  Raise([&](AppEvents& s) { s.SheetSelectionChange(sheet, target); });
}

void Application::RaiseWorkbookOpen(Workbook& wb) {
  Raise([&](AppEvents& s) { s.WorkbookOpen(wb); });
}

bool Application::RaiseWorkbookBeforeClose(Workbook& wb) {
  bool cancel = false;
  Raise([&](AppEvents& s) { s.WorkbookBeforeClose(wb, cancel); });
  return cancel;
}

}  // namespace xl

namespace xl {

long Application::CustomListCount() const {
  return customListsKept_ ? static_cast<long>(CustomLists().size()) : 0;
}

vb::Variant Application::GetCustomListContents(long listNumber) const {
  const std::vector<std::vector<std::string>> lists = CustomLists();
  if (!customListsKept_ || listNumber < 1 || listNumber > static_cast<long>(lists.size()))
    throw HostError("下标越界");
  const std::vector<std::string>& items = lists[listNumber - 1];
  vb::Array contents(1, static_cast<long>(items.size()));
  for (std::size_t i = 0; i < items.size(); ++i) contents(static_cast<long>(i) + 1) = vb::Variant(items[i]);
  return vb::Variant(std::move(contents));
}

}  // namespace xl
