// References in R1C1 notation, absolute only: "R2C3", "R2C3:R20C6", whole rows "R2:R5" (one row
// "R2"), whole columns "C1:C3" (one column "C1"). Range.Address(ReferenceStyle:=xlR1C1) and
// Application.Goto with a reference text in that notation are the two routines below.
#pragma once

#include <string>
#include <string_view>

#include "platform/xl/model/address.h"

namespace xl {

class Application;
class Range;

// The address of an area in R1C1 notation.
std::string AreaAddressR1C1(const Area& area);

// Reads one area in R1C1 notation ("r2c3" and "R2C3" alike); the two corners in either order are
// normalised. False for anything else (relative parts such as "R[1]C" included).
bool ParseAreaR1C1(std::string_view text, Area& out);

// Range.Address(ReferenceStyle:=xlR1C1): "R2C2:R20C6,R3C8"; external adds the sheet as the A1
// address does ("[Book1.xlsx]Sheet1!R2C2").
std::string AddressR1C1(const Range& range, bool external = false);

// Application.Goto with a reference text in R1C1 notation: "Sheet1!R2C2:R20C6" (the sheet quoted or
// not), "[Book2.xlsx]Sheet1!R1C1" in another open workbook, areas separated by ","; without a sheet
// the active one. The range's sheet is activated and the range selected; raises HostError for a text
// that names no range.
void Goto(Application& app, const std::string& reference);

}  // namespace xl
