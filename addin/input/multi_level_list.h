// Multi-level dynamic lists (two to five levels): the cell of level k offers the values of source
// column k on the source rows whose columns 1 … k−1 hold the values chosen at the levels above in
// the cell's record (its sheet row).
#pragma once

#include <cstdint>

#include "platform/vb/variant.h"

namespace xl {
class Range;
}

namespace qor {

// `level`: the target's column in the one fill area, or the number of the fill area that holds it.
// True when the cell was dealt with; false when nothing was changed (no source, an empty level
// above), so that the next definition may try.
bool ApplyMultiLevelList(const xl::Range& target, long level, std::int16_t definitionIndex,
                         const vb::Variant& definitions);

}  // namespace qor
