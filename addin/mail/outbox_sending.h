// Sending the outbox: every unsent mail of the sheet 发件箱 goes out through the sender the
// settings choose, with a pause between two mails and the notice window telling the progress; each
// sent mail is marked on the sheet and in its stored row of table 发件箱.
#pragma once

#include <memory>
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

// The stored rows of one run's mails. The system database is opened once for the run and every
// sent mail is committed on its own as soon as it is marked, so a run that stops midway, however it
// stops, leaves exactly the mails that went out marked; a new run never sends one of them again.
class OutboxRowMarks {
 public:
  OutboxRowMarks();
  ~OutboxRowMarks();
  OutboxRowMarks(const OutboxRowMarks&) = delete;
  OutboxRowMarks& operator=(const OutboxRowMarks&) = delete;

  // Writes the mail's texts, "TRUE" and today into the stored row whose 序号 is the mail's. A 序号
  // that does not read as a whole number, a missing row or a database that cannot be opened leave the
  // stored rows alone, quietly; a table without its column list is told as a damaged database, once
  // for every mail.
  void MarkSent(const OutboxMail& mail);

 private:
  struct Run;
  std::unique_ptr<Run> run_;
};

}  // namespace qor
