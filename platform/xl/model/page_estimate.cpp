#include "platform/xl/model/page_estimate.h"

namespace xl {

double ColumnWidthPoints(double characters) {
  if (characters <= 0) return 0;
  // The default font's digit is 7 pixels wide plus 5 pixels of padding; 96 pixels an inch.
  return (characters * 7 + 5) * 0.75;
}

}  // namespace xl
