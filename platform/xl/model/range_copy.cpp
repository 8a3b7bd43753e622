// Range.Copy and PasteSpecial: cells move with their values, formulas (references shifted),
// formats, merged areas and comments; whole columns and rows take their widths and heights along.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/xl/model/application.h"
#include "platform/xl/model/calculation.h"
#include "platform/xl/model/copy_into_book.h"
#include "platform/xl/model/date_system.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/paste_values.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/range_edit_arrays.h"
#include "platform/xl/model/range_support.h"
#include "platform/xl/model/worksheet.h"

namespace xl {

namespace {

enum CopyPart : unsigned {
  kValues = 1,      // constants, and formulas as their values when kFormulas is off
  kFormulas = 2,    // formulas (shifted)
  kFormats = 4,     // cell formats and merged areas
  kComments = 8,
  kWidths = 16,     // column widths (and row heights for whole rows)
  kRules = 32,      // conditional formats and validation rules
  kAll = kValues | kFormulas | kFormats | kComments | kWidths | kRules,
};

struct CopiedCell {
  long row, col;
  vb::Variant value;
  std::string formula;
  StyleId style;
  CharacterRuns runs;  // the fonts of parts of a text, copied with values and formats together
};

void CopyCells(Worksheet& src, const Area& from, Worksheet& dst, long toRow, long toCol, unsigned parts) {
  long dr = toRow - from.row1, dc = toCol - from.col1;
  Area to{toRow, toCol, from.row2 + dr, from.col2 + dc};
  if (to.row2 > kMaxRows || to.col2 > kMaxColumns) throw HostError("应用程序定义或对象定义错误");
  if (parts & (kValues | kFormulas)) {
    dst.CheckWritable({to});
    RefuseArrayPart(dst, {to});
  } else {
    dst.CheckAllowed(dst.Protection().options.allowFormattingCells);
  }
  // Formats pasted take the merged areas of the cells they cover: one that the paste would cut is
  // refused, as the host refuses it, before anything changes.
  if (parts & kFormats)
    for (const Area& m : dst.MergedAreas())
      if (to.Intersects(m) && !to.Contains(m)) throw HostError(kMergeCutText);
  bool sameTable = src.StyleTablePtr() == dst.StyleTablePtr();
  auto styleFor = [&](StyleId id) {
    return sameTable || id == kDefaultStyle ? id : dst.Styles().InternFrom(src.Styles(), id);
  };

  // Snapshot first: source and destination may overlap. A date copied into a workbook of the other
  // date count keeps its day.
  const bool fromDates1904 = Uses1904Dates(src), toDates1904 = Uses1904Dates(dst);
  std::vector<CopiedCell> cells;
  src.Store().ForEachIn(from, [&](const CellEntry& e) {
    const CharacterRuns* runs = src.Store().Runs(e.row, e.col);
    vb::Variant value = fromDates1904 == toDates1904 ? e.value
                                                     : CarriedDate(e.value, src.EffectiveFormat(e.row, e.col).numberFormat,
                                                                   fromDates1904, toDates1904);
    cells.push_back({e.row, e.col, std::move(value), e.formula ? *e.formula : std::string(), e.style,
                     runs ? *runs : CharacterRuns{}});
  });
  // Cells formatted through their row or column are copied with that format.
  bool rowOrColumnFormats = false;
  // Only the rows and columns of the copy are looked at.
  auto formatted = [](const auto& infos, long first, long last) {
    for (auto it = infos.lower_bound(first); it != infos.end() && it->first <= last; ++it)
      if (it->second.style != kDefaultStyle) return true;
    return false;
  };
  if (parts & kFormats)
    rowOrColumnFormats = formatted(src.ColumnInfos(), from.col1, from.col2) || formatted(src.RowInfos(), from.row1, from.row2);
  if (rowOrColumnFormats && !from.IsEntireColumns() && !from.IsEntireRows())
    for (long r = from.row1; r <= from.row2; ++r)
      for (long c = from.col1; c <= from.col2; ++c)
        if (!src.Store().HasCell(r, c) && src.EffectiveStyle(r, c) != kDefaultStyle)
          cells.push_back({r, c, vb::Variant(), std::string(), src.EffectiveStyle(r, c), {}});
  std::vector<Area> merges;
  if (parts & kFormats)
    for (const Area& m : src.MergedAreas())
      if (from.Contains(m)) merges.push_back(m);
  std::vector<std::pair<std::pair<long, long>, CommentData>> comments;
  if (parts & kComments)
    for (const auto& [row, col] : src.CommentCellsIn(from)) comments.push_back({{row, col}, *src.CommentAt(row, col)});
  // Array formulas entered at once that the copy takes whole are pasted as array formulas over the
  // same shape (their formula moved as any formula is); the rest of their cells are values the
  // recalculation gives them anew.
  std::vector<Area> arrays;
  // A dynamic array whose formula the copy takes stays one, spilling over the part of its area the
  // copy takes; in another workbook it is marked anew, as the metadata it named lies behind.
  std::vector<ArrayFormulaData> dynamicArrays;
  if (parts & kFormulas)
    for (const ArrayFormulaData& a : src.ArrayFormulas()) {
      if (IsEnteredArray(a) && from.Contains(a.area)) arrays.push_back(a.area);
      if (IsDynamicArray(a) && from.Contains(a.area.row1, a.area.col1)) {
        Area spill{a.area.row1, a.area.col1, std::min(a.area.row2, from.row2), std::min(a.area.col2, from.col2)};
        const bool sameBook = src.Parent() == dst.Parent();
        dynamicArrays.push_back({spill, sameBook ? a.cellMetadata : std::string(kEnteredDynamicArray), false, {}});
      }
    }

  // Clear what the parts replace in the destination.
  if (parts & (kValues | kFormulas)) {
    dst.DropFileMarksIn(to);
    // Arrays of the destination lie in it whole (a part refuses the paste): they are replaced.
    // So are dynamic arrays whose formula it overwrites.
    std::erase_if(dst.ArrayFormulas(), [&](const ArrayFormulaData& a) {
      return (IsEnteredArray(a) && to.Intersects(a.area)) || (IsDynamicArray(a) && to.Contains(a.area.row1, a.area.col1));
    });
  }
  CellStore& out = dst.Store();
  std::vector<std::pair<long, long>> old;
  out.ForEachIn(to, [&](const CellEntry& e) { old.push_back({e.row, e.col}); });
  for (const auto& [r, c] : old) {
    if ((parts & kValues) && (parts & kFormats)) out.Erase(r, c);
    else if (parts & kValues) out.ClearContents(r, c);
    else if (parts & kFormats) out.SetStyle(r, c, kDefaultStyle);
  }
  if (parts & kFormats) dst.RemoveMergedAreasIn(to);
  if (parts & kComments)
    for (const auto& [row, col] : dst.CommentCellsIn(to)) dst.RemoveComment(row, col);

  // Formulas copied into another workbook read the sheets they left behind through links.
  std::optional<CopyIntoBook> links;
  if ((parts & kFormulas) && src.Parent() && dst.Parent() && src.Parent() != dst.Parent())
    links.emplace(*src.Parent(), *dst.Parent());
  for (const CopiedCell& c : cells) {
    long r = c.row + dr, k = c.col + dc;
    if (parts & kFormats) out.SetStyle(r, k, styleFor(c.style));
    if (!c.formula.empty() && (parts & kFormulas)) {
      const std::string shifted = ShiftFormulaText(c.formula, dr, dc);
      out.SetFormula(r, k, links ? links->Formula(shifted, "", "", c.row) : shifted, c.value);
    } else if (parts & kValues) {
      out.SetValue(r, k, c.value);
      if ((parts & kFormats) && !c.runs.empty()) out.SetRuns(r, k, c.runs);
    }
  }
  for (Area a : arrays) {
    a.row1 += dr, a.row2 += dr, a.col1 += dc, a.col2 += dc;
    dst.ArrayFormulas().push_back({a, "", false, {}});
  }
  for (ArrayFormulaData a : dynamicArrays) {
    a.area.row1 += dr, a.area.row2 += dr, a.area.col1 += dc, a.area.col2 += dc;
    dst.ArrayFormulas().push_back(std::move(a));
  }
  if (parts & kFormats)
    for (Area m : merges) {
      m.row1 += dr, m.row2 += dr, m.col1 += dc, m.col2 += dc;
      dst.AddMergedArea(m);
    }
  if (parts & kComments)
    for (const auto& [pos, data] : comments) dst.SetComment(pos.first + dr, pos.second + dc, data);
  if (links) links->Finish(dst.Parent()->PositionOf(dst) + 1);
  if (parts & kRules) PasteRules(src, from, dst, dr, dc);
  if (parts & (kWidths | kFormats)) {
    if (from.IsEntireColumns() || parts == kWidths)
      for (long c = from.col1; c <= from.col2; ++c) {
        ColumnInfo info = src.GetColumnInfo(c);
        ColumnInfo target = dst.GetColumnInfo(c + dc);
        target.width = info.width;
        if (from.IsEntireColumns()) {
          target.hidden = info.hidden;
          if (parts & kFormats) target.style = styleFor(info.style);
        }
        dst.SetColumnInfo(c + dc, target);
      }
    if (from.IsEntireRows() && !from.IsEntireColumns() && (parts & kFormats))
      for (long r = from.row1; r <= from.row2; ++r) {
        RowInfo info = src.GetRowInfo(r);
        info.style = styleFor(info.style);
        dst.SetRowInfo(r + dr, info);
      }
  }
}

unsigned PartsOf(int paste) {
  switch (paste) {
    case xlPasteAll: return kValues | kFormulas | kFormats | kComments | kRules;
    case xlPasteValues: return kValues;
    case xlPasteFormats: return kFormats | kRules;
    case xlPasteFormulas: return kValues | kFormulas;
    case xlPasteComments: return kComments;
    case xlPasteColumnWidths: return kWidths;
    default: throw HostError("Range 类的 PasteSpecial 方法无效");
  }
}

}  // namespace

void Range::Copy(const Range& destination) const {
  if (destination.IsNothing()) {
    Copy();
    return;
  }
  const Area& from = FirstArea();
  const Area& to = destination.FirstArea();
  CopyCells(Parent(), from, destination.Parent(), to.row1, to.col1, kAll & ~kWidths);
  Range target(destination.SheetPtr(), Area{to.row1, to.col1, to.row1 + from.Rows() - 1, to.col1 + from.Columns() - 1});
  AfterChange(target);
}

void FormulasToValues(const Range& range) {
  Worksheet& ws = range.Parent();
  ws.CheckWritable(range.AreaList());
  RefuseArrayPart(ws, range.AreaList());
  EnsureCalculated(ws);
  CellStore& store = ws.Store();
  for (const Area& a : range.AreaList()) {
    std::vector<std::pair<long, long>> formulas;
    store.ForEachIn(a, [&](const CellEntry& e) {
      if (e.formula) formulas.push_back({e.row, e.col});
    });
    // The cells keep what they hold: a formula's value as it stands, a constant untouched.
    for (const auto& [r, c] : formulas) {
      const vb::Variant value = store.Value(r, c);
      store.SetValue(r, c, value);
      ws.DropFileMarksIn(CellArea(r, c));
    }
    DropArrayFormulasOf(ws, a);
  }
  AfterChange(range);
}

void PasteValues(const Range& from, const Range& to) {
  Worksheet& src = from.Parent();
  EnsureCalculated(src);
  const Area& area = from.FirstArea();
  const Area& at = to.FirstArea();
  const Area pasted{at.row1, at.col1, at.row1 + area.Rows() - 1, at.col1 + area.Columns() - 1};
  if (pasted.row2 > kMaxRows || pasted.col2 > kMaxColumns) throw HostError("应用程序定义或对象定义错误");
  to.Parent().CheckWritable({pasted});
  RefuseArrayPart(to.Parent(), {pasted});  // before the arrays it takes whole go
  DropArrayFormulasOf(to.Parent(), pasted);
  CopyCells(src, area, to.Parent(), at.row1, at.col1, kValues);
  AfterChange(Range(to.SheetPtr(), pasted));
}

void Range::Copy() const {
  Application* app = Parent().App();
  if (app) app->SetClipboard(*this);
}

void Range::PasteSpecial(int paste) const {
  Application* app = Parent().App();
  if (!app || !app->ClipboardData()) throw HostError("Range 类的 PasteSpecial 方法无效");
  const auto& clip = *app->ClipboardData();
  const Area& to = FirstArea();
  CopyCells(*clip.sheet, clip.area, Parent(), to.row1, to.col1, PartsOf(paste));
  Range target(sheet_, Area{to.row1, to.col1, to.row1 + clip.area.Rows() - 1, to.col1 + clip.area.Columns() - 1});
  if (PartsOf(paste) & (kValues | kFormulas)) AfterChange(target);
  else MarkChanged(Parent());
}

}  // namespace xl

namespace xl {

void Worksheet::Paste() {
  Application* app = App();
  if (!app || !app->ClipboardData()) throw HostError("Worksheet 类的 Paste 方法无效");
  Cells(view_.activeRow, view_.activeColumn).PasteSpecial(xlPasteAll);
}

}  // namespace xl
