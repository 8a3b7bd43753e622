// The script lines "conditions REF" and "fills REF": the conditional formats over a range as the
// host's rule manager lists them, and the fill colour each cell shows with its rules evaluated.
#include <ostream>

#include "platform/hostapp/host_session.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/format_conditions.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace hostapp {

void HostSession::PrintConditions(const std::string& ref) {
  const xl::FormatConditions conditions = app_->GetRange(ref).FormatConditions();
  out_ << "conditions " << ref << " " << conditions.Count() << "\n";
  for (long i = 1; i <= conditions.Count(); ++i) {
    const xl::FormatCondition c = conditions.Item(i);
    const long colour = c.Interior().Color();
    out_ << "condition " << i << " " << c.AppliesTo() << "|" << c.Type() << "|" << c.Formula1() << "|" << colour
         << "\n";
  }
}

void HostSession::PrintFills(const std::string& ref) {
  const xl::Range range = app_->GetRange(ref);
  const xl::Area& area = range.FirstArea();
  for (long r = area.row1; r <= area.row2; ++r) {
    std::string row;
    for (long c = area.col1; c <= area.col2; ++c) {
      if (c > area.col1) row += '\t';
      const long colour = xl::DisplayedFillColor(range.Parent(), r, c);
      row += colour == xl::xlNone ? std::string("-") : std::to_string(colour);
    }
    out_ << row << "\n";
  }
}

}  // namespace hostapp
