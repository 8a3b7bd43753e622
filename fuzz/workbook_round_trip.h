// The checks both workbook targets make on a workbook the reader took: every cell shown through
// its number format, and a save and a second read that must give the same sheets and cells and
// leave no part out.
#pragma once

namespace xl {
class Workbook;
}

namespace qorfuzz {

void CheckReadWorkbook(const xl::Workbook& wb);

}  // namespace qorfuzz
