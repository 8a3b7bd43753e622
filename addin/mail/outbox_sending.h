// Sending the outbox: every unsent mail of the sheet 发件箱 goes out through the sender the
// settings choose, with a pause between two mails and the notice window telling the progress; each
// sent mail is marked on the sheet and in its stored row of table 发件箱.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/vb/variant.h"

namespace qor {

// One unsent mail of a run: the sheet row's values of columns A to G as texts, and its row number.
struct OutboxMail {
  vb::Variant number;  // 序号 as the sheet holds it
  std::string recipients, copyRecipients, subject, body, attachments, state;
  std::vector<vb::Variant> cells;  // columns A to F as the sheet holds them
  long sheetRow = 0;
  long long entry = 0;  // the stored mail the row is (0: none, a mail never saved)
};

void SendOutboxMails();

// The stored rows of one run's mails. Each mark is its own short transaction on a connection of its
// own, in the file's rollback journal: the system database may lie where other computers open it,
// and a run that stops midway, however it stops, leaves exactly the mails that went out marked.
class OutboxRowMarks {
 public:
  OutboxRowMarks();

  // Marks the stored mail that the mail's row is (OutboxMail::entry), when it still holds the same
  // mail by every field a person fills (an alert, stored without recipients, takes the recipients and
  // copies the mail went to): "TRUE", today, and what was sent; true when that row was marked. A row
  // that is no stored mail, a stored row that holds another mail by now, one marked for another mail
  // of the run already, a missing row or a database that cannot be opened leave the stored rows
  // alone; a table without its column list is told as a damaged database, once for every mail.
  bool MarkSent(const OutboxMail& mail);

 private:
  std::string path_;
  std::string select_;  // the row of one 序号; empty when the table is damaged or missing
  std::set<long long> marked_;  // the 序号 of the rows this run has marked
};

}  // namespace qor
