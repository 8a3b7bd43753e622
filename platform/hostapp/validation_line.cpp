// The script line "validation REF": what the host's data validation dialog shows of a cell.
#include <ostream>

#include "platform/hostapp/host_session.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace hostapp {

void HostSession::PrintValidation(const std::string& ref) {
  xl::Range cell = app_->GetRange(ref).Cells(1, 1);
  const xl::ValidationRule* rule = xl::RuleAt(cell.Parent(), cell.Row(), cell.Column());
  out_ << "validation " << ref;
  if (!rule) {
    out_ << " none\n";
    return;
  }
  xl::Validation v = cell.Validation();
  out_ << " " << v.Type() << "|" << v.AlertStyle() << "|" << v.Operator() << "|" << v.Formula1() << "|"
       << v.IgnoreBlank() << "|" << v.InCellDropdown() << "|" << v.ShowError() << "|" << v.ErrorTitle() << "|"
       << v.ErrorMessage() << "\n";
}

}  // namespace hostapp
