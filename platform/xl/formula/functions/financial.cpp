// Financial functions.
#include "platform/xl/formula/functions/arguments.h"

namespace xl::formula {

std::span<const FunctionSpec> FinancialFunctions() { return {}; }

}  // namespace xl::formula
