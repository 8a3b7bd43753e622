// Date and time functions.
#include "platform/xl/formula/functions/arguments.h"

namespace xl::formula {

std::span<const FunctionSpec> DateTimeFunctions() { return {}; }

}  // namespace xl::formula
