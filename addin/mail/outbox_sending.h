// Sending the outbox: every unsent mail of the sheet 发件箱 goes out through the sender the
// settings choose, with a pause between two mails and the notice window telling the progress; each
// sent mail is marked on the sheet and in its stored row of table 发件箱.
#pragma once

#include <string>
#include <vector>

#include "platform/vb/variant.h"

namespace qor {

// One unsent mail of a run: the sheet row's values of columns A to G as texts, and its row number.
struct OutboxMail {
  vb::Variant number;  // 序号 as the sheet holds it
  std::string recipients, copyRecipients, subject, body, attachments, state;
  long sheetRow = 0;
};

void SendOutboxMails();

// Writes the mail's texts, "TRUE" and today into the stored row whose 序号 is the mail's. A 序号 that
// does not read as a whole number, a missing row or a database that cannot be opened leave the
// stored rows alone, quietly; a table without its column list is told as a damaged database.
void MarkOutboxRowSent(const std::vector<OutboxMail>& mails, std::size_t position);

}  // namespace qor
