/*
 * Opens the address book and the outbox on their sheets and finds the outbox sheet for the other
 * mail code. Both tables take the same path: a registered callback fills the sheet, then the
 * worksheet active at that moment is protected.
 */
#include "addin/mail/mail_sheets.h"

#include "addin/frame/addin_state.h"
#include "addin/frame/pending_calls.h"
#include "addin/mail/frm_mail_set.h"
#include "common/resume_next.h"
#include "platform/forms/constants.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

xl::Worksheet* ActiveWorksheet() {
  xl::Application* host = State().HostApplication;
  return host ? host->ActiveWorksheet() : nullptr;
}

void OpenMailTable(const std::string& table) {
  const auto& open = pending::RecordStore().openTableOnSheet;
  if (!open || !open(table)) return;
  xl::Worksheet* sheet = ActiveWorksheet();
  if (sheet == nullptr) return;
  // Locking must be settled before Protect, since a protected sheet refuses changes to it.
  ResumeNext([&] { sheet->Columns().SetLocked(false); });
  ResumeNext([&] { sheet->Columns("A:A").SetLocked(true); });
  ResumeNext([&] {
    xl::ProtectOptions options;
    options.drawingObjects = options.contents = options.scenarios = options.allowFormattingColumns = true;
    sheet->Protect("", options);
  });
}

}  // namespace

void OpenAddressBook() { OpenMailTable(kAddressBookTable); }
void OpenOutbox() { OpenMailTable(kOutboxTable); }

void ShowSenderSettings() {
  Frm_mail_set form;
  form.Show(forms::vbModal);
}

bool HasOutboxTitles(xl::Worksheet& sheet, int count) {
  for (int column = 1; column <= count; ++column) {
    bool same = false;
    ResumeNext([&] {
      const vb::Variant value = sheet.Cells(1, column).Value();
      // Columns count from 1 and titles from 0, so count must not exceed 8; a failed read leaves
      // same false.
      same = value.IsString() && value.AsString() == kOutboxTitles[column - 1];
    });
    if (!same) return false;
  }
  return true;
}

xl::Worksheet* ActiveOutboxSheet() {
  xl::Worksheet* sheet = ActiveWorksheet();
  if (sheet == nullptr || sheet->Name() != kOutboxTable) {
    OpenOutbox();
    // If opening failed, this can still be another sheet, so callers check the titles with
    // HasOutboxTitles.
    sheet = ActiveWorksheet();
  }
  return sheet;
}

}  // namespace qor
