// Two-level dynamic lists: the level-1 cell offers the level-1 values of the source (its first row,
// or a base-data table's column names), the level-2 cell beside it the values under the level-1
// value its record holds. Rebuilt on every selection of a cell of the fill area.
#pragma once

#include <cstdint>

#include "platform/vb/variant.h"

namespace xl {
class Range;
}

namespace qor {

// Records lie vertically: the level-1 cell above its level-2 cell. `level` is the target's row in
// the fill area.
bool ApplyTwoLevelListVertical(const xl::Range& target, long level, std::int16_t definitionIndex,
                               const vb::Variant& definitions);
// Records lie horizontally: the level-1 cell left of its level-2 cell. `level` is the target's
// column in the fill area (or the number of the area that holds it).
bool ApplyTwoLevelListHorizontal(const xl::Range& target, long level, std::int16_t definitionIndex,
                                 const vb::Variant& definitions);

}  // namespace qor
