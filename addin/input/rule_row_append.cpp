/*
 * Adds one numbered row to a rules sheet, with each column written on its own so that one failure
 * does not stop the rest.
 */
#include "addin/input/rule_row_append.h"

#include "addin/frame/protection_lift.h"
#include "addin/records/store/dialog_numbering.h"
#include "common/resume_next.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/paste_values.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor {

void AppendRuleRow(xl::Worksheet& rules, const std::vector<std::function<vb::Variant()>>& columns) {
  const ProtectionLift lifted(rules);
  long row = 2;
  // With B filled down to row 5 the new row is 6 and its number 5; row 2 stands when the lookup
  // fails.
  ResumeNext([&] { row = rules.Cells(rules.Rows().Count(), 2).End(xl::xlUp).Row() + 1; });
  ResumeNext([&] {
    rules.Cells(row, 1).SetValue(vb::Variant(row - 1));
    NoteDialogNumber(rules, row - 1);
  });
  for (std::size_t k = 0; k < columns.size(); ++k)
    ResumeNext([&] { xl::PutValues(rules.Cells(row, static_cast<long>(k) + 2), columns[k]()); });
}

}  // namespace qor
