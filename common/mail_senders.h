// The two mail senders, standing in for the CDO and jmail message objects, and the sender settings
// they are handed. Both send over SMTP through the network layer; they differ in what of the
// settings they use and in how they tell the user about a failure.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/variant.h"

namespace qor {

// The sender settings of one send, built from the settings rows 4 to 6 of table colourset.
struct MailSenderSettings {
  std::string SenderAddress;      // row 4 field 1, deciphered
  std::string SenderPassword;     // row 4 field 2, deciphered
  std::string SmtpServer;         // row 4 field 3, deciphered
  long SmtpPort = 0;              // row 4 field 4, deciphered: its leading number, 0 when none
  std::string SendInterval;       // row 5 field 2, deciphered (seconds between outbox mails)
  std::string SenderDisplayName;  // row 5 field 3, deciphered
  std::string SmtpAuthenticate;   // row 6 field 1 as stored, "0" or "1"
  std::string SmtpUseSsl;         // row 6 field 2 as stored, "0" or "1"
  std::string MailTransport;      // "CDO", or empty when jmail.dll lies in the program folder
};

// Which program shows the senders' failure messages; the set-up program words some of them its
// own way.
enum class MailProgram { AddIn, SetupProgram };

// The settings built from all rows of colourset in 序号 order, as QueryTableRows returns them
// ((field, row) from 0); nullopt when there are fewer than six rows.
std::optional<MailSenderSettings> MailSenderSettingsFromRows(const vb::Variant& settingsRows);

// One field of a settings row (rowNumber from 1, field 1 to 4) of such rows; a Null or missing cell
// gives an empty text.
std::string SettingsRowText(const vb::Variant& settingsRows, int rowNumber, int field);

// Recipient, copy and attachment lists hold entries separated by ";". True when the server took the
// mail; False after a failure, which the sender has already shown to the user. A failure after the
// mail's data went to the server is not sent again (the server may have delivered it though its
// answer was lost); mayHaveArrived, when given, tells the caller so.
bool SendMailByCdo(const MailSenderSettings& settings, std::string_view recipients, std::string_view copyRecipients,
                   std::string_view subject, std::string_view body, std::string_view attachments,
                   MailProgram program = MailProgram::AddIn, bool* mayHaveArrived = nullptr);
bool SendMailByJmail(const MailSenderSettings& settings, std::string_view recipients,
                     std::string_view copyRecipients, std::string_view subject, std::string_view body,
                     std::string_view attachments, bool* mayHaveArrived = nullptr);

// The entries of an attachment list that name no existing file, in list order; blank entries are
// no attachment. The senders leave such entries out without a word, so a caller that must not send
// a mail without its files asks first.
std::vector<std::string> MissingFilesOfList(std::string_view list);

// The entries of a recipient list (entries separated by ";", an entry may hold several separated by
// ",") that are no mail address, in list order; blank entries are none. The senders leave such
// entries out, so a caller that must reach every recipient a mail names asks first.
std::vector<std::string> NonAddressesOfList(std::string_view list);

// The sender the settings choose: SendMailByCdo for the transport "CDO", else SendMailByJmail.
bool SendMailByTransport(const MailSenderSettings& settings, std::string_view recipients,
                         std::string_view copyRecipients, std::string_view subject, std::string_view body,
                         std::string_view attachments, bool* mayHaveArrived = nullptr);

}  // namespace qor
