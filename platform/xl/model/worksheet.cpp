#include "platform/xl/model/worksheet.h"

#include <algorithm>

#include "platform/vb/compare.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"

namespace xl {

Worksheet::Worksheet() : Worksheet(std::make_shared<StyleTable>()) {}

Worksheet::Worksheet(std::shared_ptr<StyleTable> styles) : Sheet(Kind::Worksheet), styles_(std::move(styles)) {}

// ---------- storage ----------

StyleId Worksheet::EffectiveStyle(long row, long col) const {
  if (cells_.HasCell(row, col)) return cells_.Style(row, col);
  auto r = rows_.find(row);
  if (r != rows_.end() && r->second.style != kDefaultStyle) return r->second.style;
  auto c = columns_.find(col);
  if (c != columns_.end()) return c->second.style;
  return kDefaultStyle;
}

ColumnInfo Worksheet::GetColumnInfo(long col) const {
  auto it = columns_.find(col);
  return it == columns_.end() ? ColumnInfo{} : it->second;
}

void Worksheet::SetColumnInfo(long col, const ColumnInfo& info) {
  if (col < 1 || col > kMaxColumns) return;
  if (info == ColumnInfo{}) columns_.erase(col);
  else columns_[col] = info;
}

// What a row without a format of its own is: shown, unless the sheet hides its rows by default.
RowInfo Worksheet::DefaultRow() const {
  RowInfo info;
  info.hidden = defaults_.rowsHidden;
  return info;
}

RowInfo Worksheet::GetRowInfo(long row) const {
  auto it = rows_.find(row);
  return it == rows_.end() ? DefaultRow() : it->second;
}

void Worksheet::SetRowInfo(long row, const RowInfo& info) {
  if (row < 1 || row > kMaxRows) return;
  if (info == DefaultRow()) rows_.erase(row);
  else rows_[row] = info;
}

double Worksheet::ColumnWidthOf(long col) const {
  ColumnInfo c = GetColumnInfo(col);
  if (c.hidden) return 0;
  return c.width < 0 ? standardWidth_ : c.width;
}

double Worksheet::RowHeightOf(long row) const {
  RowInfo r = GetRowInfo(row);
  if (r.hidden) return 0;
  return r.height < 0 ? standardHeight_ : r.height;
}

std::vector<double> Worksheet::RowHeightsOf(long first, long last) const {
  std::vector<double> heights;
  if (last < first) return heights;
  heights.reserve(static_cast<std::size_t>(last - first + 1));
  auto it = rows_.lower_bound(first);
  for (long r = first; r <= last; ++r) {
    while (it != rows_.end() && it->first < r) ++it;
    if (it == rows_.end() || it->first != r) heights.push_back(defaults_.rowsHidden ? 0 : standardHeight_);
    else heights.push_back(it->second.hidden ? 0 : it->second.height < 0 ? standardHeight_ : it->second.height);
  }
  return heights;
}

void Worksheet::SetRowsHidden(long first, long last, bool hidden) {
  first = std::max(first, 1L), last = std::min(last, kMaxRows);
  if (first == 1 && last == kMaxRows && hidden != defaults_.rowsHidden) {
    // Every row: the sheet's default turns, and the rows shown or hidden on their own follow it.
    defaults_.rowsHidden = hidden;
    for (auto& [row, info] : rows_) info.hidden = hidden;
    std::erase_if(rows_, [&](const auto& entry) { return entry.second == DefaultRow(); });
    return;
  }
  const RowInfo standard = DefaultRow();
  auto it = rows_.lower_bound(first);
  if (hidden == standard.hidden) {
    while (it != rows_.end() && it->first <= last) {
      it->second.hidden = hidden;
      it = it->second == standard ? rows_.erase(it) : std::next(it);
    }
    return;
  }
  for (long r = first; r <= last; ++r) {
    if (it != rows_.end() && it->first == r) {
      (it++)->second.hidden = hidden;
    } else {
      RowInfo info = standard;
      info.hidden = hidden;
      rows_.emplace_hint(it, r, info);
    }
  }
}

bool Worksheet::IsRowHidden(long row) const { return GetRowInfo(row).hidden; }
bool Worksheet::IsColumnHidden(long col) const { return GetColumnInfo(col).hidden; }

void Worksheet::DropFileMarksIn(const Area& area) {
  std::erase_if(arrayFormulas_, [&](const ArrayFormulaData& a) { return a.dataTable && area.Intersects(a.area); });
  // Only the marks of the area's rows are looked at, row by row from its first column.
  for (auto it = cellMarks_.lower_bound({area.row1, area.col1}); it != cellMarks_.end() && it->first.first <= area.row2;) {
    const auto [row, col] = it->first;
    if (col > area.col2) it = cellMarks_.lower_bound({row + 1, area.col1});
    else if (col < area.col1) it = cellMarks_.lower_bound({row, area.col1});
    else it = cellMarks_.erase(it);
  }
}

const ArrayFormulaData* Worksheet::ArrayFormulaAt(long row, long col) const {
  for (const ArrayFormulaData& a : arrayFormulas_)
    if (a.area.row1 == row && a.area.col1 == col) return &a;
  return nullptr;
}

void Worksheet::AddMergedArea(const Area& area) {
  RemoveMergedAreasIn(area);
  merges_.push_back(area);
}

void Worksheet::RemoveMergedAreasIn(const Area& area) {
  std::erase_if(merges_, [&](const Area& m) { return m.Intersects(area); });
}

std::optional<Area> Worksheet::MergedAreaAt(long row, long col) const {
  for (const Area& m : merges_)
    if (m.Contains(row, col)) return m;
  return std::nullopt;
}

CommentData* Worksheet::CommentAt(long row, long col) {
  auto it = comments_.find({row, col});
  return it == comments_.end() ? nullptr : &it->second;
}

const CommentData* Worksheet::CommentAt(long row, long col) const {
  auto it = comments_.find({row, col});
  return it == comments_.end() ? nullptr : &it->second;
}

std::vector<std::pair<long, long>> Worksheet::CommentCellsIn(const Area& area) const {
  std::vector<std::pair<long, long>> cells;
  const std::pair<long, long> last{area.row2, area.col2};
  for (auto it = comments_.lower_bound({area.row1, area.col1}); it != comments_.end() && it->first <= last;) {
    const auto [row, col] = it->first;
    if (col < area.col1) {
      it = comments_.lower_bound({row, area.col1});
    } else if (col > area.col2) {
      it = comments_.lower_bound({row + 1, area.col1});
    } else {
      cells.push_back(it->first);
      ++it;
    }
  }
  return cells;
}

// ---------- object model ----------

namespace {
void CheckCell(long row, long col) {
  if (row < 1 || row > kMaxRows || col < 1 || col > kMaxColumns) throw HostError("应用程序定义或对象定义错误");
}
}  // namespace

xl::Range Worksheet::Cells() { return xl::Range(Self(), Area{1, 1, kMaxRows, kMaxColumns}); }

xl::Range Worksheet::Cells(long row, long col) {
  CheckCell(row, col);
  return xl::Range(Self(), CellArea(row, col));
}

xl::Range Worksheet::Range(const std::string& address) {
  Reference ref;
  if (!ParseReference(address, ref)) throw HostError("应用程序定义或对象定义错误");
  const bool otherBook = !ref.workbook.empty() && (Parent() == nullptr || vb::StrComp(ref.workbook, Parent()->Name(),
                                                                                     vb::CompareMethod::Text) != 0);
  if ((!ref.sheet.empty() && ref.sheet != Name()) || otherBook) {
    // A reference to another sheet or workbook is fine through Application.Range only.
    throw HostError("应用程序定义或对象定义错误");
  }
  return xl::Range(Self(), ref.areas);
}

xl::Range Worksheet::Range(const xl::Range& cell1, const xl::Range& cell2) {
  const Area& a = cell1.FirstArea();
  const Area& b = cell2.FirstArea();
  return xl::Range(Self(), Area{std::min(a.row1, b.row1), std::min(a.col1, b.col1),
                                std::max(a.row2, b.row2), std::max(a.col2, b.col2)});
}

xl::Range Worksheet::Rows() { return xl::Range(Self(), Area{1, 1, kMaxRows, kMaxColumns}, xl::Range::Mode::Rows); }

xl::Range Worksheet::Rows(long row) {
  CheckCell(row, 1);
  return xl::Range(Self(), Area{row, 1, row, kMaxColumns}, xl::Range::Mode::Rows);
}

xl::Range Worksheet::Rows(const std::string& rows) {
  Area a;
  if (!ParseArea(rows, a)) throw HostError("应用程序定义或对象定义错误");
  return xl::Range(Self(), Area{a.row1, 1, a.row2, kMaxColumns}, xl::Range::Mode::Rows);
}

xl::Range Worksheet::Columns() {
  return xl::Range(Self(), Area{1, 1, kMaxRows, kMaxColumns}, xl::Range::Mode::Columns);
}

xl::Range Worksheet::Columns(long col) {
  CheckCell(1, col);
  return xl::Range(Self(), Area{1, col, kMaxRows, col}, xl::Range::Mode::Columns);
}

xl::Range Worksheet::Columns(const std::string& columns) {
  Area a;
  std::string text = columns.find(':') == std::string::npos ? columns + ":" + columns : columns;
  if (!ParseArea(text, a)) throw HostError("应用程序定义或对象定义错误");
  return xl::Range(Self(), Area{1, a.col1, kMaxRows, a.col2}, xl::Range::Mode::Columns);
}

bool Worksheet::UsedArea(Area& out) const {
  bool any = cells_.Bounds(out);
  for (const auto& [pos, data] : comments_) {
    if (!any) out = CellArea(pos.first, pos.second);
    out.row1 = std::min(out.row1, pos.first), out.row2 = std::max(out.row2, pos.first);
    out.col1 = std::min(out.col1, pos.second), out.col2 = std::max(out.col2, pos.second);
    any = true;
  }
  return any;
}

xl::Range Worksheet::UsedRange() {
  Area a;
  if (!UsedArea(a)) a = CellArea(1, 1);
  return xl::Range(Self(), a);
}

void Worksheet::Protect(const std::string& password, const ProtectOptions& options) {
  if (protection_.on && protection_.passwordHash != 0 && PasswordHash(password) != protection_.passwordHash)
    throw HostError(kBadPasswordText);
  protection_.on = true;
  protection_.options = options;
  protection_.passwordHash = PasswordHash(password);
  if (Parent()) Parent()->SetSaved(false);
}

void Worksheet::Unprotect(const std::string& password) {
  if (!protection_.on) return;
  if (protection_.passwordHash != 0 && PasswordHash(password) != protection_.passwordHash)
    throw HostError(kBadPasswordText);
  protection_ = SheetProtection{};
  if (Parent()) Parent()->SetSaved(false);
}

std::vector<Comment> Worksheet::Comments() {
  std::vector<Comment> out;
  for (const auto& [pos, data] : comments_) out.emplace_back(Self(), pos.first, pos.second);
  return out;
}

void Worksheet::CheckAllowed(bool allowed, bool byUser) const {
  if (!ProtectContents() || allowed) return;
  if (!byUser && protection_.options.userInterfaceOnly) return;
  throw HostError(kProtectedCellText);
}

void Worksheet::CheckWritable(const std::vector<Area>& areas, bool byUser) const {
  if (!ProtectContents()) return;
  if (!byUser && protection_.options.userInterfaceOnly) return;
  auto locked = [this](StyleId s) { return styles_->Get(s).locked; };
  for (const Area& a : areas) {
    if (a.Count() <= 4096) {
      for (long r = a.row1; r <= a.row2; ++r)
        for (long c = a.col1; c <= a.col2; ++c)
          if (locked(EffectiveStyle(r, c))) throw HostError(kProtectedCellText);
      continue;
    }
    // A large area: its stored cells, its formatted rows, and its columns' formats decide.
    bool found = false;
    cells_.ForEachIn(a, [&](const CellEntry& e) { found = found || locked(e.style); });
    for (auto it = rows_.lower_bound(a.row1); !found && it != rows_.end() && it->first <= a.row2; ++it)
      found = it->second.style != kDefaultStyle && locked(it->second.style);
    for (long c = a.col1; !found && c <= a.col2; ++c) found = locked(GetColumnInfo(c).style);
    if (found) throw HostError(kProtectedCellText);
  }
}

std::shared_ptr<Worksheet> Worksheet::CloneInto(const std::shared_ptr<StyleTable>& styles) const {
  auto copy = std::make_shared<Worksheet>(styles);
  copy->SetNameUnchecked(Name());
  copy->SetVisibleUnchecked(Visible());
  copy->SetTabColor(TabColor());
  copy->cells_ = cells_;
  copy->columns_ = columns_;
  copy->rows_ = rows_;
  copy->standardWidth_ = standardWidth_;
  copy->standardHeight_ = standardHeight_;
  copy->defaults_ = defaults_;
  copy->arrayFormulas_ = arrayFormulas_;
  copy->cellMarks_ = cellMarks_;
  copy->merges_ = merges_;
  copy->comments_ = comments_;
  copy->protection_ = protection_;
  copy->view_ = view_;
  copy->pageSetup_ = pageSetup_;
  copy->validations_ = validations_;
  copy->formatConditions_ = formatConditions_;
  copy->hyperlinks_ = hyperlinks_;
  copy->autoFilter_ = autoFilter_;
  copy->listObjects_ = listObjects_;
  copy->SetCarried(Carried());
  for (const auto& s : shapes_) copy->shapes_.push_back(s->Clone());
  if (styles != styles_) {
    // Another workbook: the formats move into its style table.
    auto remap = [&](StyleId id) { return id == kDefaultStyle ? id : styles->InternFrom(*styles_, id); };
    for (auto& [c, info] : copy->columns_) info.style = remap(info.style);
    for (auto& [r, info] : copy->rows_) info.style = remap(info.style);
    std::vector<std::pair<std::pair<long, long>, StyleId>> restyle;
    cells_.ForEach([&](const CellEntry& e) {
      if (e.style != kDefaultStyle) restyle.push_back({{e.row, e.col}, remap(e.style)});
    });
    for (const auto& [pos, id] : restyle) copy->cells_.SetStyle(pos.first, pos.second, id);
  }
  return copy;
}

}  // namespace xl
