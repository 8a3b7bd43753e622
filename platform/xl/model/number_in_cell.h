// A number in a cell too narrow for its text, as the host shows it: a General number rounded to the
// room it has (the format's own display, number_format.h, otherwise).
#pragma once

#include <functional>
#include <string>

namespace xl {

// Whether a format code is General (shows a number by the host's General display).
bool IsGeneralFormat(const std::string& formatCode);

// A General number in a cell too narrow for GeneralNumberText: the longest of its shorter forms that
// fits, as the host shows it in a narrow column: its decimals rounded away one by one (-643.698,
// -643.7, -644), then, for a number whose whole part does not fit or that would round to nothing,
// the scientific form with fewer digits (1.76E+08, 2E+08). Empty when none fits (the cell shows #).
std::string GeneralNumberTextWithin(double value, const std::function<bool(const std::string&)>& fits);

}  // namespace xl
