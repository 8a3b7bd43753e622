// The settings rows: table colourset of the system database, rows 1 to 7 (序号) of four text value
// fields each, the fields addressed by position. Readers use the program folder's copy; the one
// writer SetSettingsValue writes the copy of the current mode.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/variant.h"

namespace qor {

inline constexpr std::string_view kSettingsTable = "colourset";

enum SettingsRowNumber : int {
  AlertColourRow = 1,     // alert colours above/below the deviations and internal limits
  LoginRow = 2,           // login switch, password digest, safety mailbox, toolbox enabled
  MismatchColourRow = 3,  // field 2: colour of data that does not match its rule
  MailSenderRow = 4,      // sender mailbox, mailbox password, SMTP server, port
  MailOptionsRow = 5,     // alert recipient, send interval, display name, automatic alert mails
  MailSecurityRow = 6,    // SMTP authentication, SSL, -, version stamp
  NetworkRightsRow = 7,   // write-test number, -, network rights flags, -
};

// Writes value into the field at fieldPosition (1 to 4) of the row numbered row; the field's name is
// entry (columnListEntry, fieldPosition) of the table's column list (callers pass 0). The database is
// the current one while NetworkModeOn is set, else the program folder's. True when stored; a missing
// row gives False, except that row 7 is added in local mode. A failure while adding row 7 raises.
bool SetSettingsValue(int row, int columnListEntry, int fieldPosition, std::string_view value);

// One field of a settings row to write: the row's 序号 and the field position 1 to 4.
struct SettingsField {
  int row = 0;
  int fieldPosition = 0;
  std::string value;
};
// Writes several fields, of one row or of several, in one transaction: all of them or none. The
// database is chosen as SetSettingsValue chooses it; a missing row or field writes nothing and gives
// False, and no row is ever added.
bool SetSettingsValues(const std::vector<SettingsField>& fields);
// The same into the system database at path (the set-up program passes its own).
bool SetSettingsValuesAt(const std::string& path, const std::vector<SettingsField>& fields);

// All rows of colourset of the program folder's system database, ordered by 序号, as a (field, row)
// array; Empty when the database, the table or its rows are missing.
vb::Variant ReadSettingsRows();
// The value of (row, field) in rows read by ReadSettingsRows (row n stands at position n − 1);
// Empty when the rows do not reach that far. Null stays Null.
vb::Variant SettingsRowValue(const vb::Variant& rows, int row, int fieldPosition);
// The value of (row, field) of the program folder's copy as text; empty when missing or Null.
std::string ReadSettingsValue(int row, int fieldPosition);
// The number of columns of colourset in the program folder's copy; 0 when it is missing.
long SettingsColumnCount();

}  // namespace qor
