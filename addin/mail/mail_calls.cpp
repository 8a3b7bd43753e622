/*
 * Fills a set of callbacks with the mail group's functions and registers it with the pending
 * calls, through which code that does not link to the mail functions can start them.
 */
#include "addin/mail/mail_calls.h"

#include "addin/frame/pending_calls.h"
#include "addin/mail/frm_mail_man.h"
#include "addin/mail/mail_attachments.h"
#include "addin/mail/mail_sheets.h"
#include "addin/mail/outbox_sending.h"

namespace qor {

void InstallMailCalls() {
  pending::MailCommands commands;
  commands.openAddressBook = OpenAddressBook;
  commands.showSenderSettings = ShowSenderSettings;
  commands.openOutbox = OpenOutbox;
  commands.pickRecipients = ShowRecipientPicker;
  commands.pickAttachments = PickMailAttachments;
  commands.sendOutbox = SendOutboxMails;
  pending::SetMailCommands(commands);
}

}  // namespace qor
