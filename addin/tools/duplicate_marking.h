// Which items of a range repeat a value: the census of the keys and the marking pass of the three
// modes of the duplicate-values dialog.
#pragma once

#include <string>
#include <vector>

namespace qor::tools {

// keys: one per item (a row or a cell), in the order of the range; blank items take no part.
// visitOrder: the order of the marking pass (indexes into keys). mode 0 keeps the first item of each
// key met in that order, mode 1 the same (its caller visits from the bottom), mode 2 marks every item
// whose key occurs more than once. Returns the marked items in visiting order.
std::vector<long> MarkRepeatedItems(const std::vector<std::string>& keys, const std::vector<bool>& blank,
                                    const std::vector<long>& visitOrder, int mode);

}  // namespace qor::tools
