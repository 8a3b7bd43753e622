// Database functions (DSUM, DCOUNT, …): a database range, a field and a criteria range.
#include "platform/xl/formula/functions/arguments.h"

namespace xl::formula {

std::span<const FunctionSpec> DatabaseFunctions() { return {}; }

}  // namespace xl::formula
