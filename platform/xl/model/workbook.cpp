/*
 * Keeps a workbook's sheets in tab order, together with what depends on that order: the active
 * sheet, the names local to a sheet and the references to sheets. Sheets are held by shared_ptr
 * and point back through parent_, which is set by Attach and cleared when a sheet leaves.
 * Inserting, removing and moving all record the order first, change the list, then have
 * KeepNamesWithSheets renumber the local names. Lookups from outside count from 1, while
 * PositionOf and insert positions count from 0.
 */
#include "platform/xl/model/workbook.h"

#include <string.h>

#include <algorithm>

#include "platform/vb/compare.h"
#include "platform/vb/strings.h"
#include "platform/vb/utf8.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/chart_object.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/structure_change.h"
#include "platform/xl/model/structure_protection.h"

namespace xl {

namespace {
bool SameName(const std::string& a, const std::string& b) {
  return vb::StrComp(a, b, vb::CompareMethod::Text) == 0;
}
}  // namespace

// This table is handed to each worksheet by Attach, so all of them share one set of styles.
Workbook::Workbook() : styles_(std::make_shared<StyleTable>()) {}

Workbook::~Workbook() {
  // Sheets are shared and may outlive the workbook; clearing the link keeps them from pointing at
  // a destroyed one.
  for (auto& s : sheets_) s->parent_ = nullptr;
  SetOpenPassword("");
}

void Workbook::SetOpenPassword(const std::string& password) {
  // The old characters are overwritten before the assignment, which could free or shorten the
  // buffer with them still in it. Unlike memset, explicit_bzero is not dropped by the optimizer.
  explicit_bzero(openPassword_.data(), openPassword_.size());
  openPassword_ = password;
  // The password and the workbook it opened stay out of core dumps while the workbook carries it.
  if (password.empty()) noCoreDumps_.reset();
  else if (!noCoreDumps_) noCoreDumps_ = std::make_unique<sys::NoCoreDumps>();
}

std::string Workbook::Path() const { return file_.empty() ? "" : file_.parent_path().string(); }

std::string Workbook::FullName() const { return file_.empty() ? name_ : file_.string(); }

void Workbook::SetFile(const std::filesystem::path& file) {
  file_ = file;
  // The name keeps its extension: "/a/b.xlsx" gives "b.xlsx". The file format and the saved state
  // are not touched.
  name_ = file.filename().string();
}

// ---------- sheets ----------

Sheet* Workbook::FindSheet(const std::string& name) const {
  for (const auto& s : sheets_)
    if (SameName(s->Name(), name)) return s.get();
  return nullptr;
}

Sheet& Workbook::SheetAt(long index) const {
  if (index < 1 || index > SheetCount()) throw HostError(kSubscriptOutOfRange, kSubscriptText);
  return *sheets_[static_cast<std::size_t>(index - 1)];
}

Sheet& Workbook::SheetNamed(const std::string& name) const {
  Sheet* s = FindSheet(name);
  if (!s) throw HostError(kSubscriptOutOfRange, kSubscriptText);
  return *s;
}

std::vector<std::shared_ptr<Worksheet>> Workbook::Worksheets() const {
  std::vector<std::shared_ptr<Worksheet>> out;
  for (const auto& s : sheets_)
    if (s->IsWorksheet()) out.push_back(std::static_pointer_cast<Worksheet>(s));
  return out;
}

Worksheet& Workbook::WorksheetAt(long index) const {
  auto ws = Worksheets();
  if (index < 1 || index > static_cast<long>(ws.size())) throw HostError(kSubscriptOutOfRange, kSubscriptText);
  // The local vector goes on return, but the sheet stays alive through sheets_. Chart sheets are
  // not counted: with Sheet1, Chart1 and Sheet2, index 2 is Sheet2 here and Chart1 in SheetAt.
  return *ws[static_cast<std::size_t>(index - 1)];
}

Worksheet& Workbook::WorksheetNamed(const std::string& name) const {
  Sheet* s = FindSheet(name);
  // A chart sheet of that name counts as missing, which also makes the cast below valid.
  if (!s || !s->IsWorksheet()) throw HostError(kSubscriptOutOfRange, kSubscriptText);
  return static_cast<Worksheet&>(*s);
}

long Workbook::PositionOf(const Sheet& sheet) const {
  // Compared by address, so a sheet of another workbook with the same name is not found.
  for (std::size_t i = 0; i < sheets_.size(); ++i)
    if (sheets_[i].get() == &sheet) return static_cast<long>(i);
  return -1;
}

std::string Workbook::NextSheetName() {
  // The host counts the sheets it has added in this workbook, skipping names in use.
  std::string name;
  // Each call uses up a number, even if no sheet is then added. With the counter at 0 and Sheet1
  // to Sheet3 present, the result is "Sheet4" and the counter stands at 4.
  do {
    name = "Sheet" + std::to_string(++sheetCounter_);
  } while (FindSheet(name));
  return name;
}

std::string Workbook::CopyName(const std::string& name) const {
  if (!FindSheet(name)) return name;
  // "Sheet1 (2)" copied again gives "Sheet1 (3)": the number counts on from the base name.
  std::string base = name;
  if (base.size() > 4 && base.back() == ')') {
    auto open = base.rfind(" (");
    // The text between " (" and ")" must be digits, and at least one: in "Sheet1 (2)" open is 6
    // and the size 10, so 9 < 10 holds and the base is "Sheet1". In "Sheet1 ()" the size is 9, the
    // test fails and the whole name stays the base.
    if (open != std::string::npos &&
        std::all_of(base.begin() + static_cast<long>(open) + 2, base.end() - 1, ::isdigit) &&
        open + 3 < base.size())
      base = base.substr(0, open);
  }
  for (long n = 2;; ++n) {
    std::string suffix = " (" + std::to_string(n) + ")";
    // Each number starts again from the full base, so only as much is cut as its own suffix needs.
    std::string candidate = base;
    // Keep the name within the host's limit by shortening the base.
    while (vb::Utf16Length(candidate + suffix) > kMaxSheetNameUnits) candidate = vb::Left(candidate, vb::Len(candidate) - 1);
    candidate += suffix;
    if (!FindSheet(candidate)) return candidate;
  }
}

void Workbook::Attach(Sheet& sheet) {
  sheet.parent_ = this;
  if (sheet.IsWorksheet()) static_cast<Worksheet&>(sheet).styles_ = styles_;
}

void Workbook::AppendSheet(std::shared_ptr<Sheet> sheet) {
  Attach(*sheet);
  sheets_.push_back(std::move(sheet));
  // Only the first sheet appended becomes active by this. The argument has been moved from, hence
  // back().
  if (active_.expired()) active_ = sheets_.back();
}

void Workbook::InsertSheet(std::shared_ptr<Sheet> sheet, std::size_t position) {
  sheet->parent_ = nullptr;
  // The name is settled before the insert; afterwards FindSheet would find the sheet itself.
  if (FindSheet(sheet->Name()) || sheet->Name().empty()) sheet->SetNameUnchecked(CopyName(sheet->Name()));
  Attach(*sheet);
  position = std::min(position, sheets_.size());
  // Taken before the insert, since local names are numbered by the old order.
  const auto before = SheetOrder();
  sheets_.insert(sheets_.begin() + static_cast<long>(position), std::move(sheet));
  KeepNamesWithSheets(before);
  if (active_.expired()) active_ = sheets_[position];
  saved_ = false;
}

namespace {
// The insert position for before/after, or before the active sheet.
std::size_t PlaceOf(const Workbook& wb, Sheet* before, Sheet* after) {
  // before wins over after. A sheet of another workbook has position -1 and is passed over, as if
  // it had not been given.
  if (before && wb.PositionOf(*before) >= 0) return static_cast<std::size_t>(wb.PositionOf(*before));
  if (after && wb.PositionOf(*after) >= 0) return static_cast<std::size_t>(wb.PositionOf(*after) + 1);
  Sheet* active = wb.ActiveSheet();
  return active ? static_cast<std::size_t>(wb.PositionOf(*active)) : wb.Sheets().size();
}
}  // namespace

Worksheet& Workbook::AddWorksheet(Sheet* before, Sheet* after, long count) {
  RequireStructureUnprotected(*this);
  std::size_t pos = PlaceOf(*this, before, after);
  std::shared_ptr<Worksheet> last;
  for (long i = 0; i < std::max(1L, count); ++i) {
    auto ws = std::make_shared<Worksheet>(styles_);
    ws->SetNameUnchecked(NextSheetName());
    // Every new sheet goes in at the same position, so later ones stand before earlier ones: two
    // sheets added with the counter at 3 come out as Sheet5, Sheet4.
    InsertSheet(ws, pos);
    last = ws;
  }
  SetActiveSheet(*last);
  return *last;
}

ChartSheet& Workbook::AddChartSheet(Sheet* before, Sheet* after) {
  RequireStructureUnprotected(*this);
  std::size_t pos = PlaceOf(*this, before, after);
  auto cs = std::make_shared<ChartSheet>();
  // Counted from 1 on each call, unlike worksheets, so the number of a removed chart sheet is used
  // again.
  long n = 0;
  std::string name;
  do {
    name = "Chart" + std::to_string(++n);
  } while (FindSheet(name));
  cs->SetNameUnchecked(name);
  InsertSheet(cs, pos);
  SetActiveSheet(*cs);
  return *cs;
}

void Workbook::RemoveSheet(Sheet& sheet) {
  long pos = PositionOf(sheet);
  if (pos < 0) return;
  // Keeps the sheet alive after the erase: the caller's reference and the pointer in before may
  // otherwise refer to a destroyed object.
  auto keep = sheets_[static_cast<std::size_t>(pos)];
  bool wasActive = ActiveSheet() == &sheet;
  const auto before = SheetOrder();
  // The change is described before the erase, while the sheet's neighbours can still be found by
  // position.
  StructureChange gone;
  gone.kind = StructureChange::Kind::DeleteSheet;
  gone.sheet = sheet.Name();
  const auto at = static_cast<std::size_t>(pos);
  if (at > 0) gone.previousSheet = sheets_[at - 1]->Name();
  if (at + 1 < sheets_.size()) gone.nextSheet = sheets_[at + 1]->Name();
  if (const auto* ws = dynamic_cast<const Worksheet*>(&sheet))
    for (const ListObjectData& table : ws->ListObjectList()) gone.tables.push_back(table.name);
  sheets_.erase(sheets_.begin() + pos);
  keep->parent_ = nullptr;
  KeepNamesWithSheets(before);
  MoveWorkbookReferences(*this, gone);
  MoveChartSeries(*this, gone);
  saved_ = false;
  if (wasActive && !sheets_.empty()) {
    // The host activates the next visible sheet (or the one before when it was the last).
    std::size_t start = std::min<std::size_t>(static_cast<std::size_t>(pos), sheets_.size() - 1);
    Sheet* next = nullptr;
    for (std::size_t i = start; i < sheets_.size() && !next; ++i)
      if (sheets_[i]->Visible() == xlSheetVisible) next = sheets_[i].get();
    // Runs from start down to 0, the decrement being part of the test. With the last of three
    // sheets deleted, start is 1, so index 1 is tried and then 0.
    for (std::size_t i = start + 1; i-- > 0 && !next;)
      if (sheets_[i]->Visible() == xlSheetVisible) next = sheets_[i].get();
    // The deleted sheet was the active one: the next one is activated, with its event, even when
    // it is the first sheet (which ActiveSheet already falls back to).
    if (next) {
      active_ = sheets_[static_cast<std::size_t>(PositionOf(*next))];
      if (app_ && app_->ActiveWorkbook() == this) app_->RaiseSheetActivate(*next);
    }
  }
}

void Workbook::MoveSheet(Sheet& sheet, std::size_t position) {
  const long old = PositionOf(sheet);
  if (old < 0) return;
  const auto before = SheetOrder();
  auto self = sheets_[static_cast<std::size_t>(old)];
  sheets_.erase(sheets_.begin() + old);
  // The position counts in the list without the sheet: moving A in A, B, C to 1 leaves B, C first
  // and then gives B, A, C.
  sheets_.insert(sheets_.begin() + static_cast<long>(std::min(position, sheets_.size())), std::move(self));
  KeepNamesWithSheets(before);
  saved_ = false;
}

std::vector<const Sheet*> Workbook::SheetOrder() const {
  std::vector<const Sheet*> order;
  for (const auto& s : sheets_) order.push_back(s.get());
  return order;
}

void Workbook::KeepNamesWithSheets(const std::vector<const Sheet*>& before) {
  std::erase_if(names_, [&](DefinedName& n) {
    // Names for the whole workbook (0) and numbers beyond the old order are left alone.
    if (n.localSheet <= 0 || n.localSheet > static_cast<long>(before.size())) return false;
    const long now = PositionOf(*before[static_cast<std::size_t>(n.localSheet - 1)]);
    // Positions count from 0 and localSheet from 1. When B goes from A, B, C, a name local to C
    // changes from 3 to 2; a name local to B finds -1 and is erased.
    n.localSheet = now + 1;
    return now < 0;
  });
}

Sheet* Workbook::ActiveSheet() const {
  auto s = active_.lock();
  // A removed sheet may still be held elsewhere, so a live pointer is not enough: it must still
  // belong to this workbook. Otherwise the first sheet stands in.
  if (s && s->parent_ == this) return s.get();
  return sheets_.empty() ? nullptr : sheets_.front().get();
}

void Workbook::SetActiveSheet(Sheet& sheet) {
  long pos = PositionOf(sheet);
  if (pos < 0) return;
  if (sheet.Visible() != xlSheetVisible) throw HostError("应用程序定义或对象定义错误");
  // Read before active_ changes, so that activating the sheet already active raises no event.
  Sheet* before = ActiveSheet();
  active_ = sheets_[static_cast<std::size_t>(pos)];
  if (before != &sheet && app_ && app_->ActiveWorkbook() == this) app_->RaiseSheetActivate(sheet);
}

void Workbook::SetActiveSheetIndex(long index) {
  // Counts from 0. An index out of range is ignored, and visibility is not checked as it is in
  // SetActiveSheet.
  if (index >= 0 && index < SheetCount()) active_ = sheets_[static_cast<std::size_t>(index)];
}

void Workbook::EnsureActiveVisible() {
  Sheet* a = ActiveSheet();
  if (!a || a->Visible() == xlSheetVisible) return;
  for (auto& s : sheets_)
    if (s->Visible() == xlSheetVisible) {
      // Goes through SetActiveSheet so that the event is raised. When no sheet is visible, the
      // active one stays.
      SetActiveSheet(*s);
      return;
    }
}

void Workbook::SetDisplayDrawingObjects(int how) {
  // Checked before storing, so a refused value leaves the old setting in place.
  if (how != xlDisplayShapes && how != xlPlaceholders && how != xlHide)
    throw HostError("应用程序定义或对象定义错误");
  displayDrawingObjects_ = how;
}

void Workbook::Activate() {
  if (app_) app_->SetActiveWorkbook(this);
}

}  // namespace xl
