#include "addin/input/multi_level_list.h"

#include <algorithm>
#include <string>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/input/dynamic_list_settings.h"
#include "addin/input/dynamic_list_source.h"
#include "common/resume_next.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/address.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

constexpr long kMaxLevels = 5;

// The fill areas of a definition: one area whose columns are the levels, or up to five areas, one
// per level.
struct LevelLayout {
  bool byColumns = true;
  long levels = 0;                      // column layout: the area's column count
  std::vector<xl::Range> areas;         // area layout: areas 1 … 5 that could be read
};

LevelLayout ReadLayout(const std::string& fillArea) {
  LevelLayout layout;
  // The level areas as the host reads the reference: a comma inside a quoted sheet name splits nothing.
  const std::vector<std::string> pieces =
      fillArea.empty() ? std::vector<std::string>{} : xl::ReferenceParts(fillArea);
  xl::Application* host = State().HostApplication;
  if (host == nullptr) return layout;
  layout.byColumns = pieces.size() == 1;
  if (layout.byColumns) {
    ResumeNext([&] { layout.levels = host->Range(pieces[0]).FirstArea().Columns(); });
    return layout;
  }
  for (std::size_t k = 0; k < pieces.size() && k < kMaxLevels; ++k)
    ResumeNext([&] { layout.areas.push_back(host->Range(pieces[k])); });
  layout.levels = static_cast<long>(layout.areas.size());
  return layout;
}

std::string CellText(const xl::Range& cell) { return ListValueText(cell.Value()); }

// The values chosen at levels 1 … k−1 of row R. In the area layout a single-cell deciding area
// (area 1 for level 2, area 2 for the levels below) means a form of one record: the areas' own values.
std::vector<std::string> UpperValues(const LevelLayout& layout, xl::Worksheet& sheet, long row, long column, long k) {
  std::vector<std::string> upper;
  if (layout.byColumns) {
    for (long c = column - k + 1; c < column; ++c) upper.push_back(CellText(sheet.Cells(row, c)));
    return upper;
  }
  if (k < 2) return upper;
  const std::size_t deciding = k == 2 ? 0 : 1;
  const bool oneRecord = deciding < layout.areas.size() && layout.areas[deciding].CountLarge() < 2;
  for (long j = 0; j < k - 1 && j < static_cast<long>(layout.areas.size()); ++j) {
    const xl::Range& area = layout.areas[j];
    upper.push_back(oneRecord ? CellText(area.Cells(1, 1)) : CellText(sheet.Cells(row, area.Column())));
  }
  return upper;
}

// The cells emptied with a re-entered cell of level k: the lower levels of its record.
std::vector<xl::Range> LowerLevelCells(const LevelLayout& layout, xl::Worksheet& sheet, long row, long column, long k) {
  std::vector<xl::Range> cells;
  if (layout.byColumns) {
    for (long c = column + 1; c <= column + std::min(layout.levels, kMaxLevels) - k; ++c)
      cells.push_back(sheet.Cells(row, c));
    return cells;
  }
  for (long j = k; j < static_cast<long>(layout.areas.size()); ++j)
    cells.push_back(sheet.Cells(row, layout.areas[j].Column()));
  return cells;
}

// The values of grid column k on the rows whose columns 1 … k−1 are the upper values.
ValueSet Candidates(const SourceGrid& grid, const std::vector<std::string>& upper, long k, bool titles) {
  ValueSet values;
  for (long r = titles ? 2 : 1; r <= grid.Rows(); ++r) {
    bool match = true;
    for (std::size_t j = 0; j < upper.size() && match; ++j) match = HasListText(grid.At(r, static_cast<long>(j) + 1), upper[j]);
    if (!match) continue;
    const vb::Variant& value = grid.At(r, k);
    if (!ListValueText(value).empty()) values.Add(value);
  }
  return values;
}

}  // namespace

bool ApplyMultiLevelList(const xl::Range& target, long level, std::int16_t definitionIndex,
                         const vb::Variant& definitions) {
  DynamicListDefinition definition;
  const SourceGrid grid = LoadDefinitionSource(definitions, definitionIndex, false, definition);
  if (!grid.Loaded()) return false;
  const bool ask = MoveRemindOn();
  const LevelLayout layout = ReadLayout(definition.area);
  if (level >= 1 && level <= kMaxLevels) {
    xl::Worksheet& sheet = target.Parent();
    const long row = target.Row(), column = target.Column();
    std::vector<std::string> upper;
    try {
      upper = UpperValues(layout, sheet, row, column, level);
    } catch (...) {
      upper.assign(1, std::string());  // an upper cell that cannot be read counts as empty
    }
    if (std::any_of(upper.begin(), upper.end(), [](const std::string& v) { return v.empty(); })) return false;
    if (!CellText(target).empty()) {
      std::vector<xl::Range> cells{target};
      ResumeNext([&] {
        for (xl::Range& cell : LowerLevelCells(layout, sheet, row, column, level)) cells.push_back(cell);
      });
      if (!ReenterLevelCells(cells, ask)) return true;
    }
    ApplyValueList(target, Candidates(grid, upper, level, definition.Flag(kSourceHasTitles)),
                   definition.Flag(kBaseDataSource));
  }
  ScreenUpdatingOn();
  return true;
}

}  // namespace qor
