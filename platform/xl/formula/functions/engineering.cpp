// Engineering functions.
#include "platform/xl/formula/functions/arguments.h"

namespace xl::formula {

std::span<const FunctionSpec> EngineeringFunctions() { return {}; }

}  // namespace xl::formula
