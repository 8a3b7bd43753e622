// Formulas evaluated against the cells of a worksheet's workbook.
#include <charconv>
#include <filesystem>
#include <map>
#include <optional>
#include <tuple>

#include "platform/vb/compare.h"
#include "platform/xl/formula/formula.h"
#include "platform/xl/formula/formula_value.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/date_system.h"
#include "platform/xl/formula/range_index.h"
#include "platform/xl/formula/recalculation.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace xl {
namespace {

// Formula cells whose value is not known are evaluated when another formula needs them, each
// once per evaluation: a cell met again while it is being evaluated is a circular reference and
// counts as 0, as the host shows one. Chains deeper than this count as 0 too, to keep the stack.
constexpr int kMaxChain = 64;

struct Pass {
  int calls = 0;  // EvaluateFormula calls under way on this thread
  int depth = 0;  // formula cells being evaluated inside them
  std::map<std::tuple<const Worksheet*, long, long>, std::optional<vb::Variant>> known;
};
thread_local Pass pass;

// Keeps the values found while an outermost evaluation runs, and forgets them when it ends.
struct PassScope {
  PassScope() { ++pass.calls; }
  ~PassScope() {
    if (--pass.calls == 0) pass.known.clear();
  }
};

class WorkbookCells : public FormulaCells {
 public:
  explicit WorkbookCells(const Worksheet& sheet) : home_(sheet), wb_(sheet.Parent()) {}

  // The sheet's own position among the workbook's sheets (0 when it has no workbook).
  int HomeIndex() const { return wb_ ? static_cast<int>(wb_->PositionOf(home_)) : 0; }

  int SheetIndex(std::string_view name) const override {
    if (!wb_) return vb::StrComp(name, home_.Name(), vb::CompareMethod::Text) == 0 ? 0 : -1;
    const auto& sheets = wb_->Sheets();
    for (std::size_t i = 0; i < sheets.size(); ++i)
      if (vb::StrComp(name, sheets[i]->Name(), vb::CompareMethod::Text) == 0) return static_cast<int>(i);
    return -1;
  }

  int LinkedSheetIndex(std::string_view prefix) const override {
    const LinkedSheet* sheet = LinkedSheetOf(prefix);
    if (!sheet || !sheet->hasValues) return -1;
    for (std::size_t i = 0; i < linked_.size(); ++i)
      if (linked_[i] == sheet) return kFirstLinkedSheet + static_cast<int>(i);
    linked_.push_back(sheet);
    return kFirstLinkedSheet + static_cast<int>(linked_.size() - 1);
  }

  bool Dates1904() const override { return Uses1904Dates(home_); }

  const std::string* Formula(int sheet, long row, long col) const override {
    const Worksheet* ws = SheetAt(sheet);
    return ws ? ws->Store().Formula(row, col) : nullptr;
  }

  bool RowHidden(int sheet, long row) const override {
    const Worksheet* ws = SheetAt(sheet);
    return ws && ws->IsRowHidden(row);
  }

  int SheetCount() const override { return wb_ ? static_cast<int>(wb_->SheetCount()) : 1; }

  const std::string* PhoneticReadings(int sheet, long row, long col) const override {
    const Worksheet* ws = SheetAt(sheet);
    if (!ws) return nullptr;
    const auto mark = ws->CellMarks().find({row, col});
    if (mark == ws->CellMarks().end() || mark->second.phonetic.empty()) return nullptr;
    const vb::Variant v = ws->Store().Value(row, col);
    return v.IsString() && v.AsString() == mark->second.phoneticText ? &mark->second.phonetic : nullptr;
  }

  HostInfo Host() const override {
    HostInfo info;
    std::error_code ec;
    info.directory = std::filesystem::current_path(ec).string();
    if (!info.directory.ends_with('/')) info.directory += '/';
    const Application* app = wb_ ? wb_->App() : nullptr;
    if (!app) return info;
    info.release = app->Version();
    info.manual = app->Calculation() == xlCalculationManual;
    info.sheets = 0;
    for (long i = 1; i <= app->Workbooks().Count(); ++i)
      info.sheets += static_cast<long>(app->Workbooks().Item(i).Worksheets().size());
    const Window window = app->ActiveWindow();
    info.originRow = window.ScrollRow();
    info.originCol = window.ScrollColumn();
    return info;
  }

  bool RowFiltered(int sheet, long row) const override {
    const Worksheet* ws = SheetAt(sheet);
    if (!ws || !ws->IsRowHidden(row)) return false;
    if (const auto& filter = ws->AutoFilterState(); filter && !filter->columns.empty())
      if (row > filter->range.row1 && row <= filter->range.row2) return true;
    for (const ListObjectData& table : ws->ListObjectList()) {
      const long first = table.range.row1 + (table.headerRow ? 1 : 0), last = table.range.row2 - (table.totalsRow ? 1 : 0);
      if (row >= first && row <= last && formula::TableFilters(table)) return true;
    }
    return false;
  }

  bool Look(int sheet, long row, long col, CellLook& out) const override {
    const Worksheet* ws = SheetAt(sheet);
    if (!ws) return false;
    const CellStyle& style = ws->EffectiveFormat(row, col);
    out.numberFormat = style.numberFormat;
    out.horizontal = style.horizontal;
    out.locked = style.locked;
    const double width = ws->GetColumnInfo(col).width;
    out.standardWidth = width < 0;
    out.columnWidth = width < 0 ? ws->StandardWidth() : width;
    return true;
  }

  std::string SheetName(int sheet) const override {
    const Worksheet* ws = SheetAt(sheet);
    return ws ? ws->Name() : "";
  }
  std::string BookName() const override { return wb_ ? wb_->Name() : ""; }
  std::string BookFolder() const override { return wb_ ? wb_->Path() : ""; }

  vb::Variant Value(int sheet, long row, long col) const override {
    if (const LinkedSheet* linked = LinkedAt(sheet)) {
      const auto cell = linked->cells.find({row, col});
      if (cell != linked->cells.end()) return cell->second;
      ++formula::CallsBeyondHost();
      return formula::Err(kErrRef);
    }
    const Worksheet* ws = SheetAt(sheet);
    if (!ws) return vb::Variant();
    vb::Variant v = ws->Store().Value(row, col);
    if (v.IsEmpty()) {
      if (const std::string* f = ws->Store().Formula(row, col)) return Evaluate(*ws, row, col, *f);
    }
    return v;
  }

  void ForEachValue(int sheet, const Area& area,
                    const std::function<void(long, long, const vb::Variant&)>& visit) const override {
    if (const LinkedSheet* linked = LinkedAt(sheet)) {
      // The values kept of a range are those of its cells that held one; a range without any is not
      // known.
      bool any = false;
      for (auto it = linked->cells.lower_bound({area.row1, area.col1}); it != linked->cells.end(); ++it) {
        const auto [row, col] = it->first;
        if (row > area.row2) break;
        if (col < area.col1 || col > area.col2) continue;
        any = true;
        visit(row, col, it->second);
      }
      if (!any) ++formula::CallsBeyondHost();
      return;
    }
    const Worksheet* ws = SheetAt(sheet);
    if (!ws) return;
    ws->Store().ForEachIn(area, [&](const CellEntry& e) {
      if (!e.value.IsEmpty()) visit(e.row, e.col, e.value);
      else if (e.formula) visit(e.row, e.col, Evaluate(*ws, e.row, e.col, *e.formula));
    });
  }

  bool AreaSum(int sheet, const Area& area, double& sum, int& error) const override {
    formula::AreaSums* sums = formula::CurrentAreaSums();
    // Small areas are added up faster than looked up; linked sheets keep their own values.
    if (!sums || area.Count() < kSummedArea || LinkedAt(sheet) || !SheetAt(sheet)) return false;
    formula::AreaSums::Sum found;
    if (!sums->Find(sheet, area, found)) {
      Area shorter = area;
      --shorter.row2;
      // The area one row shorter, when known, leaves only the last row to add (in the order SUM
      // adds cells, row by row).
      if (area.row2 > area.row1 && sums->Find(sheet, shorter, found)) {
        AddUp(sheet, Area{area.row2, area.col1, area.row2, area.col2}, found);
      } else {
        found = {};
        AddUp(sheet, area, found);
      }
      sums->Keep(sheet, area, found);
    }
    sum = found.sum;
    error = found.error;
    return true;
  }

  bool DefinedName(std::string_view name, int sheet, std::string& refersTo) const override {
    if (!wb_) return false;
    const xl::DefinedName* global = nullptr;
    for (const xl::DefinedName& n : wb_->Names()) {
      if (vb::StrComp(name, n.name, vb::CompareMethod::Text) != 0) continue;
      if (n.localSheet == sheet + 1) {
        refersTo = n.refersTo;
        return true;
      }
      if (n.localSheet == 0) global = &n;
    }
    if (!global) return false;
    refersTo = global->refersTo;
    return true;
  }

  bool Table(std::string_view name, int sheet, long row, long col, TableCells& out) const override {
    return formula::FindTableCells(wb_, home_, name, sheet, row, col, out);
  }

  std::shared_ptr<const formula::LineIndex> LineIndexOf(int sheet, const Area& line) const override {
    const Worksheet* ws = LinkedAt(sheet) ? nullptr : SheetAt(sheet);
    formula::RangeIndexes* indexes = wb_ && formula::RangeIndexesInUse() ? formula::IndexesOf(*wb_) : nullptr;
    return ws && indexes ? indexes->Find(ws->Store(), line) : nullptr;
  }

  bool SpillArea(int sheet, long row, long col, Area& out) const override {
    const Worksheet* ws = SheetAt(sheet);
    // The area of an array formula anchored there, of the older kind too; a dynamic array whose
    // spill is blocked has none.
    const ArrayFormulaData* array = ws ? ws->ArrayFormulaAt(row, col) : nullptr;
    if (!array || array->dataTable) return false;
    const vb::Variant anchor = ws->Store().Value(row, col);
    if (!array->cellMetadata.empty() && anchor.IsError() && anchor.AsErrorCode() == kErrSpill) return false;
    out = array->area;
    return true;
  }

 private:
  // Sheets of linked workbooks take numbers from here on, in the order formulas name them.
  static constexpr int kFirstLinkedSheet = 1 << 24;

  // The sheet of a linked workbook a prefix names: "[n]" and the sheet's name.
  const LinkedSheet* LinkedSheetOf(std::string_view prefix) const {
    const std::size_t close = prefix.find(']');
    if (!wb_ || close == std::string_view::npos) return nullptr;
    std::size_t book = 0;
    const std::string_view number = prefix.substr(1, close - 1);
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), book);
    if (error != std::errc() || end != number.data() + number.size() || book < 1 || book > wb_->Links().size())
      return nullptr;
    return wb_->Links()[book - 1].Sheet(prefix.substr(close + 1));
  }
  const LinkedSheet* LinkedAt(int index) const {
    if (index < kFirstLinkedSheet || static_cast<std::size_t>(index - kFirstLinkedSheet) >= linked_.size()) return nullptr;
    return linked_[static_cast<std::size_t>(index - kFirstLinkedSheet)];
  }

  // Areas of fewer cells than this are added up each time.
  static constexpr long long kSummedArea = 16;

  // Adds the numbers of an area's cells to a sum as SUM does, stopping at the first error.
  void AddUp(int sheet, const Area& area, formula::AreaSums::Sum& into) const {
    if (into.error) return;
    ForEachValue(sheet, area, [&](long, long, const vb::Variant& v) {
      if (into.error) return;
      if (v.IsError()) into.error = v.AsErrorCode();
      else if (v.IsNumber() || v.IsDate()) into.sum += v.NumberOrZero();
    });
  }

  const Worksheet* SheetAt(int index) const {
    if (!wb_) return index == 0 ? &home_ : nullptr;
    if (index < 0 || index >= wb_->SheetCount()) return nullptr;
    return dynamic_cast<const Worksheet*>(wb_->Sheets()[static_cast<std::size_t>(index)].get());
  }

  static vb::Variant Evaluate(const Worksheet& ws, long row, long col, const std::string& formula) {
    auto [it, fresh] = pass.known.try_emplace({&ws, row, col});
    if (!fresh) return it->second ? *it->second : vb::Variant(0.0);
    if (pass.depth >= kMaxChain) return 0.0;
    ++pass.depth;
    // The first cell of an array formula holds the first item of the formula's array.
    const ArrayFormulaData* array = ws.ArrayFormulaAt(row, col);
    vb::Variant v = array && !array->dataTable ? EvaluateArrayFormula(ws, row, col, formula).At(0, 0)
                                               : EvaluateFormula(ws, row, col, formula);
    --pass.depth;
    it->second = v;
    return v;
  }

  const Worksheet& home_;
  const Workbook* wb_;
  mutable std::vector<const LinkedSheet*> linked_;  // the linked sheets named so far
};

}  // namespace

vb::Variant EvaluateFormula(const Worksheet& sheet, long row, long col, const std::string& formula) {
  PassScope scope;
  WorkbookCells cells(sheet);
  return EvaluateFormula(formula, cells, cells.HomeIndex(), row, col);
}

ArrayValues EvaluateArrayFormula(const Worksheet& sheet, long row, long col, const std::string& formula) {
  PassScope scope;
  WorkbookCells cells(sheet);
  return EvaluateArrayFormula(formula, cells, cells.HomeIndex(), row, col);
}

std::optional<ArrayValues> EvaluateKnownArrayFormula(const Worksheet& sheet, long row, long col,
                                                     const std::string& formula) {
  const long before = formula::CallsBeyondHost();
  ArrayValues values = EvaluateArrayFormula(sheet, row, col, formula);
  if (formula::CallsBeyondHost() != before) return std::nullopt;
  return values;
}

std::optional<vb::Variant> EvaluateKnownFormula(const Worksheet& sheet, long row, long col, const std::string& formula) {
  const long before = formula::CallsBeyondHost();
  vb::Variant value = EvaluateFormula(sheet, row, col, formula);
  if (formula::CallsBeyondHost() != before) return std::nullopt;
  return value;
}

}  // namespace xl
