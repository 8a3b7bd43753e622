// VB's number functions: Int, Fix, Round, Sgn, Hex, Oct.
#pragma once

#include <string>

namespace vb {

// Int: the largest whole number not greater than x (Int(-2.5) = -3). Fix: toward zero (Fix(-2.5) = -2).
double Int(double x);
double Fix(double x);
// Round: to `decimals` decimals, halves to even as VB does (Round(2.5) = 2, Round(0.125, 2) = 0.12).
// decimals < 0 raises 5.
double Round(double x, int decimals = 0);
// Sgn: -1, 0 or 1.
int Sgn(double x);
// Hex and Oct of a number rounded as CLng rounds it; a negative number shows its 32-bit form
// (Hex(-1) = "FFFFFFFF").
std::string Hex(double x);
std::string Oct(double x);

}  // namespace vb
