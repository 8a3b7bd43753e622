#include "platform/xl/model/range.h"

#include <algorithm>
#include <unordered_map>

#include "platform/xl/model/application.h"
#include "platform/xl/model/calculation.h"
#include "platform/xl/model/date_system.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/number_format.h"
#include "platform/xl/model/paste_values.h"
#include "platform/xl/model/range_edit_arrays.h"
#include "platform/xl/model/range_support.h"
#include "platform/xl/model/table_columns.h"
#include "platform/xl/model/typed_input.h"
#include "platform/xl/model/typed_input_check.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace xl {

Range::Range(std::shared_ptr<Worksheet> sheet, const Area& area, Mode mode)
    : sheet_(std::move(sheet)), areas_{area}, mode_(mode) {}

Range::Range(std::shared_ptr<Worksheet> sheet, std::vector<Area> areas, Mode mode)
    : sheet_(std::move(sheet)), areas_(std::move(areas)), mode_(mode) {}

Worksheet& Range::Parent() const {
  if (!sheet_) throw HostError(91, "对象变量或 With 块变量未设置");
  return *sheet_;
}

const Area& Range::FirstArea() const {
  if (areas_.empty()) throw HostError(91, "对象变量或 With 块变量未设置");
  return areas_.front();
}

// ---------- geometry ----------

Range Range::Rows() const { return Range(sheet_, areas_, Mode::Rows); }
Range Range::Columns() const { return Range(sheet_, areas_, Mode::Columns); }

Range Range::Rows(long index) const {
  const Area& a = FirstArea();
  long r = a.row1 + index - 1;
  if (r < 1 || r > kMaxRows) throw HostError("应用程序定义或对象定义错误");
  return Range(sheet_, Area{r, a.col1, r, a.col2}, Mode::Rows);
}

Range Range::Columns(long index) const {
  const Area& a = FirstArea();
  long c = a.col1 + index - 1;
  if (c < 1 || c > kMaxColumns) throw HostError("应用程序定义或对象定义错误");
  return Range(sheet_, Area{a.row1, c, a.row2, c}, Mode::Columns);
}

long long Range::CountLarge() const {
  if (areas_.empty()) return 0;
  if (mode_ == Mode::Rows) return FirstArea().Rows();
  if (mode_ == Mode::Columns) return FirstArea().Columns();
  long long n = 0;
  for (const Area& a : areas_) n += a.Count();
  return n;
}

long Range::Count() const {
  long long n = CountLarge();
  if (n > 2147483647LL) throw HostError(6, "溢出");
  return static_cast<long>(n);
}

Range Range::Item(long index) const {
  const Area& a = FirstArea();
  if (index < 1) throw HostError("应用程序定义或对象定义错误");
  if (mode_ == Mode::Rows) return Rows(index);
  if (mode_ == Mode::Columns) return Columns(index);
  long i = index - 1;
  return Cells(i / a.Columns() + 1, i % a.Columns() + 1);
}

Range Range::Cells(long row, long col) const {
  const Area& a = FirstArea();
  long r = a.row1 + row - 1, c = a.col1 + col - 1;
  if (r < 1 || r > kMaxRows || c < 1 || c > kMaxColumns) throw HostError("应用程序定义或对象定义错误");
  return Range(sheet_, CellArea(r, c));
}

Range Range::Areas(long index) const {
  if (index < 1 || index > AreasCount()) throw HostError(kSubscriptOutOfRange, kSubscriptText);
  return Range(sheet_, areas_[static_cast<std::size_t>(index - 1)]);
}

std::vector<Range> Range::Areas() const {
  std::vector<Range> out;
  for (const Area& a : areas_) out.emplace_back(sheet_, a);
  return out;
}

std::string Range::Address(bool rowAbsolute, bool columnAbsolute, bool external) const {
  std::string s;
  for (const Area& a : areas_) {
    if (!s.empty()) s += ",";
    s += AreaAddress(a, rowAbsolute, columnAbsolute);
  }
  if (external && sheet_) {
    std::string book = sheet_->Parent() ? "[" + sheet_->Parent()->Name() + "]" : "";
    std::string prefix = SheetPrefix(book + sheet_->Name());
    s = prefix + s;
  }
  return s;
}

Range Range::Resize(long rows, long cols) const {
  const Area& a = FirstArea();
  if (rows < 1 || cols < 1 || a.row1 + rows - 1 > kMaxRows || a.col1 + cols - 1 > kMaxColumns)
    throw HostError("应用程序定义或对象定义错误");
  return Range(sheet_, Area{a.row1, a.col1, a.row1 + rows - 1, a.col1 + cols - 1});
}

Range Range::Offset(long rows, long cols) const {
  std::vector<Area> moved;
  for (Area a : areas_) {
    a.row1 += rows, a.row2 += rows, a.col1 += cols, a.col2 += cols;
    if (a.row1 < 1 || a.col1 < 1 || a.row2 > kMaxRows || a.col2 > kMaxColumns)
      throw HostError("应用程序定义或对象定义错误");
    moved.push_back(a);
  }
  return Range(sheet_, moved);
}

Range Range::EntireRow() const {
  std::vector<Area> out;
  for (const Area& a : areas_) out.push_back(Area{a.row1, 1, a.row2, kMaxColumns});
  return Range(sheet_, out, Mode::Rows);
}

Range Range::EntireColumn() const {
  std::vector<Area> out;
  for (const Area& a : areas_) out.push_back(Area{1, a.col1, kMaxRows, a.col2});
  return Range(sheet_, out, Mode::Columns);
}

// ---------- values ----------

namespace {

// Value2 is the number a cell holds, in the workbook's count.
vb::Variant AsValue2(const vb::Variant& v, long, long) {
  if (v.IsDate()) return vb::Variant(v.AsDateSerial());
  if (v.IsCurrency()) return vb::Variant(v.NumberOrZero());
  return v;
}

// The values of the first area: one value, or a base-1 array.
template <class Convert>
vb::Variant ReadArea(const Worksheet& ws, const Area& a, Convert convert) {
  if (a.IsSingleCell()) return convert(ws.Store().Value(a.row1, a.col1), a.row1, a.col1);
  vb::Array arr(1, a.Rows(), 1, a.Columns());
  ws.Store().ForEachIn(a, [&](const CellEntry& e) {
    arr(e.row - a.row1 + 1, e.col - a.col1 + 1) = convert(e.value, e.row, e.col);
  });
  return vb::Variant(std::move(arr));
}

std::string FormulaTextOf(const Worksheet& ws, long row, long col) {
  if (const std::string* f = ws.Store().Formula(row, col)) return *f;
  vb::Variant v = ws.Store().Value(row, col);
  if (v.IsEmpty()) return "";
  if (v.IsString()) return v.AsString();
  if (v.IsBool()) return v.AsBool() ? "TRUE" : "FALSE";
  if (v.IsError()) return FormatCellText(v, "General");
  return GeneralNumberText(v.NumberOrZero());
}

}  // namespace

vb::Variant Range::Value() const {
  EnsureCalculated(Parent());
  const Worksheet& ws = Parent();
  const bool dates1904 = Uses1904Dates(ws);
  return ReadArea(ws, FirstArea(), [&](const vb::Variant& v, long row, long col) {
    return ValueAsShown(v, ws.EffectiveFormat(row, col).numberFormat, dates1904);
  });
}

vb::Variant Range::Value2() const {
  EnsureCalculated(Parent());
  return ReadArea(Parent(), FirstArea(), AsValue2); }

vb::Variant Range::Formula() const {
  const Area& a = FirstArea();
  const Worksheet& ws = Parent();
  if (a.IsSingleCell()) return vb::Variant(FormulaTextOf(ws, a.row1, a.col1));
  vb::Array arr(1, a.Rows(), 1, a.Columns());
  for (long r = a.row1; r <= a.row2; ++r)
    for (long c = a.col1; c <= a.col2; ++c) arr(r - a.row1 + 1, c - a.col1 + 1) = vb::Variant(std::string());
  ws.Store().ForEachIn(a, [&](const CellEntry& e) {
    arr(e.row - a.row1 + 1, e.col - a.col1 + 1) = vb::Variant(FormulaTextOf(ws, e.row, e.col));
  });
  return vb::Variant(std::move(arr));
}

bool Range::HasFormula() const {
  const Area& a = FirstArea();
  return Parent().Store().Formula(a.row1, a.col1) != nullptr;
}

std::string Range::Text() const {
  const Area& a = FirstArea();
  const Worksheet& ws = Parent();
  EnsureCalculated(ws);
  return ShownText(ws, a.row1, a.col1, ws.Store().Value(a.row1, a.col1));
}

void Range::SetValue(const vb::Variant& value) { WriteValues(value, true, false); }

void Range::SetFormula(const vb::Variant& formula) { WriteValues(formula, true, false); }

void PutValues(const Range& range, const vb::Variant& values) { range.WriteValues(values, false, false); }

void Range::SetFormulaR1C1(const vb::Variant& formula) {
  auto isFormula = [](const vb::Variant& v) { return v.IsString() && v.AsString().starts_with("="); };
  const Area& first = FirstArea();
  if (formula.IsArray()) {
    vb::Variant converted{vb::Array(formula.AsArray())};  // the caller's array stays as it is
    vb::Array& arr = converted.AsArray();
    if (arr.Dimensions() == 2)
      for (long i = arr.LBound(1); i <= arr.UBound(1); ++i)
        for (long j = arr.LBound(2); j <= arr.UBound(2); ++j)
          if (isFormula(arr(i, j)))
            arr(i, j) = vb::Variant(FormulaR1C1ToA1(arr(i, j).AsString(), first.row1 + i - arr.LBound(1),
                                                    first.col1 + j - arr.LBound(2)));
    return WriteValues(converted, true, false);
  }
  if (!isFormula(formula)) return WriteValues(formula, true, false);
  Worksheet& ws = Parent();
  ws.CheckWritable(areas_, false);
  RefuseArrayPart(ws, areas_);
  const std::string text = formula.AsString();
  for (const Area& a : areas_)
    for (long r = a.row1; r <= a.row2; ++r)
      for (long c = a.col1; c <= a.col2; ++c) {
        auto merged = ws.MergedAreaAt(r, c);
        if (merged && (merged->row1 != r || merged->col1 != c)) continue;
        WriteCell(ws, r, c, vb::Variant(FormulaR1C1ToA1(text, r, c)));
      }
  AfterChange(*this);
}

void Range::WriteValues(const vb::Variant& value, bool textsAsTyped, bool byUser) const {
  Worksheet& ws = Parent();
  ws.CheckWritable(areas_, byUser);
  // Code, as a person, changes an array a person entered at once whole or not at all.
  RefuseArrayPart(ws, areas_);
  if (value.IsEmpty() || value.IsNull()) {
    ClearCellContents(ws, areas_);
  } else if (value.IsArray()) {
    // Each area is filled from the array's top left, as the host assigns one array to a selection
    // of several pieces.
    const vb::Array& arr = value.AsArray();
    for (const Area& a : areas_)
      for (long r = a.row1; r <= a.row2; ++r)
        for (long c = a.col1; c <= a.col2; ++c) {
          long i = r - a.row1, j = c - a.col1;
          vb::Variant item;
          if (arr.Dimensions() == 2) {
            if (i < arr.Count(1) && j < arr.Count(2)) item = arr(arr.LBound(1) + i, arr.LBound(2) + j);
            else item = vb::Variant::Error(2042);
          } else if (arr.Dimensions() == 1) {
            if (j < arr.Count(1)) item = arr(arr.LBound(1) + j);
            else item = vb::Variant::Error(2042);
          }
          WriteCell(ws, r, c, item, textsAsTyped);
        }
  } else {
    for (const Area& a : areas_)
      for (long r = a.row1; r <= a.row2; ++r)
        for (long c = a.col1; c <= a.col2; ++c) {
          auto merged = ws.MergedAreaAt(r, c);
          if (merged && (merged->row1 != r || merged->col1 != c)) continue;
          WriteCell(ws, r, c, value, textsAsTyped);
        }
  }
  AfterChange(*this);
}

void Range::Type(const std::string& text, bool byUser) const {
  Worksheet& ws = Parent();
  const Area& a = FirstArea();
  ws.CheckWritable({CellArea(a.row1, a.col1)}, byUser);
  // A person's entry is checked as the host checks it: part of an array formula is not typed over,
  // a formula the host cannot take is refused, one missing its closing parentheses gets them.
  std::string entered = text;
  if (byUser) {
    RefuseArrayPart(ws, {CellArea(a.row1, a.col1)});
    entered = CheckedEntry(ws, a.row1, a.col1, text);
  }
  const ValidationRule* rule = byUser ? RuleAt(ws, a.row1, a.col1) : nullptr;
  if (rule && rule->showError) {
    // The entry is checked with the cell already holding it (a formula rule counts it); a refused
    // one gives the cell back what it held.
    CellStore& store = ws.Store();
    bool had = store.HasCell(a.row1, a.col1);
    vb::Variant before = store.Value(a.row1, a.col1);
    const std::string* f = store.Formula(a.row1, a.col1);
    std::string formulaBefore = f ? *f : "";
    StyleId styleBefore = store.Style(a.row1, a.col1);
    WriteCell(ws, a.row1, a.col1, vb::Variant(entered));
    if (!RuleAccepts(ws, *rule, a.row1, a.col1, entered)) {
      if (!had) store.Erase(a.row1, a.col1);
      else {
        if (!formulaBefore.empty()) store.SetFormula(a.row1, a.col1, formulaBefore, before);
        else store.SetValue(a.row1, a.col1, before);
        store.SetStyle(a.row1, a.col1, styleBefore);
      }
      if (Application* app = ws.App())
        app->ShowValidationStop(rule->errorTitle.empty() ? app->Name() : rule->errorTitle,
                                rule->errorMessage.empty() ? "此值与此单元格定义的数据验证限制不匹配。"
                                                           : rule->errorMessage);
      return;
    }
  } else {
    WriteCell(ws, a.row1, a.col1, vb::Variant(entered));
  }
  if (byUser) {
    EnterTypedFormula(ws, a.row1, a.col1);
    ExtendTableUnder(ws, a.row1, a.col1);
  }
  AfterChange(Range(sheet_, CellArea(a.row1, a.col1)));
}

xl::Validation Range::Validation() const {
  if (IsNothing()) throw HostError("对象变量或 With 块变量未设置");
  return xl::Validation(*this);
}

void Range::ClearContents() const {
  Worksheet& ws = Parent();
  ws.CheckWritable(areas_);
  RefuseArrayPart(ws, areas_);
  ClearCellContents(ws, areas_);
  AfterChange(*this);
}

void Range::ClearFormats() const {
  Worksheet& ws = Parent();
  ws.CheckAllowed(ws.Protection().options.allowFormattingCells);
  for (const Area& a : areas_) {
    ws.Store().RestyleIn(a, [](StyleId) { return kDefaultStyle; });
    ws.Store().DatesToNumbersIn(a);  // in General a date shows its serial number
    if (a.IsEntireColumns())
      for (long c = a.col1; c <= a.col2; ++c) {
        ColumnInfo info = ws.GetColumnInfo(c);
        info.style = kDefaultStyle;
        ws.SetColumnInfo(c, info);
      }
    if (a.IsEntireRows())
      for (auto [r, info] : std::map<long, RowInfo>(ws.RowInfos()))
        if (r >= a.row1 && r <= a.row2) {
          info.style = kDefaultStyle;
          ws.SetRowInfo(r, info);
        }
    ws.RemoveMergedAreasIn(a);
  }
  // Conditional formats are formats too.
  RemoveConditionsIn(ws, areas_);
  MarkChanged(ws);
}

void Range::ClearComments() const {
  Worksheet& ws = Parent();
  std::vector<std::pair<long, long>> found;
  for (const Area& a : areas_)
    for (const std::pair<long, long>& cell : ws.CommentCellsIn(a)) found.push_back(cell);
  // A protected sheet keeps its comments, as it refuses AddComment.
  if (!found.empty()) ws.CheckAllowed(!ws.ProtectDrawingObjects() && !ws.ProtectContents());
  for (const auto& [row, col] : found) ws.RemoveComment(row, col);
  MarkChanged(ws);
}

void Range::Clear() const {
  ClearContents();
  ClearFormats();
  ClearComments();
}

// ---------- comments ----------

xl::Comment Range::AddComment(const std::string& text) const {
  Worksheet& ws = Parent();
  const Area& a = FirstArea();
  ws.CheckAllowed(!ws.ProtectDrawingObjects() && !ws.ProtectContents());
  if (ws.CommentAt(a.row1, a.col1)) throw HostError("应用程序定义或对象定义错误");
  CommentData data;
  data.text = text;
  data.author = ws.App() ? ws.App()->UserName() : "Administrator";
  ws.SetComment(a.row1, a.col1, data);
  MarkChanged(ws);
  return xl::Comment(sheet_, a.row1, a.col1);
}

std::optional<xl::Comment> Range::Comment() const {
  const Area& a = FirstArea();
  if (!Parent().CommentAt(a.row1, a.col1)) return std::nullopt;
  return xl::Comment(sheet_, a.row1, a.col1);
}

// ---------- selection ----------

void Range::Select() const {
  Worksheet& ws = Parent();
  Application* app = ws.App();
  if (app && app->ActiveSheet() != &ws) throw HostError("Range 类的 Select 方法无效");
  SheetView& v = ws.View();
  bool changed = v.selection != areas_ || !v.selectedShape.expired();
  v.selectedShape.reset();
  v.selection = areas_;
  v.activeRow = FirstArea().row1;
  v.activeColumn = FirstArea().col1;
  if (changed && app) app->RaiseSheetSelectionChange(ws, Range(sheet_, areas_));
}

void Range::Activate() const {
  Worksheet& ws = Parent();
  Application* app = ws.App();
  if (app && app->ActiveSheet() != &ws) throw HostError("Range 类的 Activate 方法无效");
  SheetView& v = ws.View();
  long r = FirstArea().row1, c = FirstArea().col1;
  for (const Area& a : v.selection)
    if (a.Contains(r, c)) {
      v.activeRow = r;
      v.activeColumn = c;
      return;
    }
  Select();
}

}  // namespace xl
