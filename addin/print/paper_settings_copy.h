// What the print tools copy alike from one page setup to another when they print on a sheet of
// their own.
#pragma once

namespace xl {
class PageSetup;
}

namespace qor {

// The paper and page-order settings of from given to to, one by one (a setting the host refuses is
// left as it was): draft, paper size, first page number, page order, black and white, zoom.
void CopyPaperSettings(const xl::PageSetup& from, xl::PageSetup& to);

}  // namespace qor
