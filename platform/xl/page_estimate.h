// An estimate of how many pages printing a worksheet takes: its used range cut into pages of the
// printable size, with hidden rows and columns left out.
#pragma once

namespace xl {

class Worksheet;

// Paper and margins in points (A4 portrait with the host's normal margins by default).
struct PageGeometry {
  double paperWidth = 595.3, paperHeight = 841.9;
  double leftMargin = 50.4, rightMargin = 50.4, topMargin = 54, bottomMargin = 54;
  double headerMargin = 21.6, footerMargin = 21.6;
  bool landscape = false;
  double zoom = 100;  // per cent
};

// Points of a column width given in characters of the default font.
double ColumnWidthPoints(double characters);

// Pages across × pages down of the used range; 0 for an empty sheet.
long EstimatePageCount(const Worksheet& sheet, const PageGeometry& page = {});

}  // namespace xl
