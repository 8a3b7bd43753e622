// Sheet lengths on paper: column widths in points, and how many pages printing a worksheet takes
// (its pages as the pagination cuts them by its page setup). The page count is what the object
// model asks of the drawn pages: the pagination (platform/xl/pages/pagination.cpp) defines it.
#pragma once

namespace xl {

class Worksheet;

// Points of a column width given in characters of the default font.
double ColumnWidthPoints(double characters);

// The number of pages the sheet prints (GET.DOCUMENT(50)); 0 for a sheet with nothing to print.
long EstimatePageCount(const Worksheet& sheet);

}  // namespace xl
