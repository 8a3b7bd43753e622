#include "addin/input/two_level_list.h"

#include "addin/input/dynamic_list_settings.h"
#include "addin/input/dynamic_list_source.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

// Where the other cell of a record lies: the level-2 cell at (+down, +right) of the level-1 cell.
struct RecordLayout {
  long down, right;
};

std::string CellText(const xl::Range& cell) { return ListValueText(cell.Value()); }

// The level-1 values: the source's first row left to right, blank ones left out.
ValueSet LevelOneValues(const SourceGrid& grid) {
  ValueSet values;
  for (long c = 1; c <= grid.Columns(); ++c)
    if (!ListValueText(grid.At(1, c)).empty()) values.Add(grid.At(1, c));
  return values;
}

// The level-2 values: everything under the first heading whose text is the level-1 value, blanks
// included (as one empty entry).
ValueSet LevelTwoValues(const SourceGrid& grid, const std::string& levelOne) {
  ValueSet values;
  for (long c = 1; c <= grid.Columns(); ++c) {
    if (!HasListText(grid.At(1, c), levelOne)) continue;
    for (long r = 2; r <= grid.Rows(); ++r) values.Add(grid.At(r, c));
    break;
  }
  return values;
}

bool ApplyTwoLevelList(const xl::Range& target, long level, std::int16_t definitionIndex,
                       const vb::Variant& definitions, RecordLayout layout) {
  DynamicListDefinition definition;
  const SourceGrid grid = LoadDefinitionSource(definitions, definitionIndex, true, definition);
  if (!grid.Loaded()) return false;
  const bool ask = MoveRemindOn();
  xl::Worksheet& sheet = target.Parent();
  const long row = target.Row(), column = target.Column();
  const bool showError = definition.Flag(kBaseDataSource);
  if (level == 1) {
    if (!CellText(target).empty() &&
        !ReenterLevelCells({target, sheet.Cells(row + layout.down, column + layout.right)}, ask))
      return true;
    ApplyValueList(target, LevelOneValues(grid), showError);
  } else if (level == 2) {
    std::string levelOne;
    try {
      levelOne = CellText(sheet.Cells(row - layout.down, column - layout.right));
    } catch (...) {
    }
    if (levelOne.empty()) return false;
    const ValueSet values = LevelTwoValues(grid, levelOne);
    // Without the question a filled level-2 cell keeps its value while its list is rebuilt.
    if (ask && !CellText(target).empty() && !ReenterLevelCells({target}, true)) return true;
    ApplyValueList(target, values, showError);
  }
  ScreenUpdatingOn();
  return true;
}

}  // namespace

bool ApplyTwoLevelListVertical(const xl::Range& target, long level, std::int16_t definitionIndex,
                               const vb::Variant& definitions) {
  return ApplyTwoLevelList(target, level, definitionIndex, definitions, RecordLayout{1, 0});
}

bool ApplyTwoLevelListHorizontal(const xl::Range& target, long level, std::int16_t definitionIndex,
                                 const vb::Variant& definitions) {
  return ApplyTwoLevelList(target, level, definitionIndex, definitions, RecordLayout{0, 1});
}

}  // namespace qor
