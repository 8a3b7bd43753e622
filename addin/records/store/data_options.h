// The data options: section [dataallset] of the program folder's settings file. checkvalue is a
// flag string read by position (DataOptionFlags), endtext the text appended behind the first
// column of exported multi-row data, Splittext the separator of several values in one cell. Every
// reader of the section goes through here, each with its own default for a missing flag string.
#pragma once

#include <string>

namespace qor {

// Who reads the flags: the data-options dialog and the alert mails of saving read "0000001"
// when nothing is stored; record-table creation, the sheet validation and the record output
// read "000000".
enum class DataOptionReader { Dialog, AlertMails, RecordTableCreation, Validation, Output };

// The positions of DataOptionFlags.
enum DataOption : int {
  RegularUseOption = 1,       // 正式使用
  EndTextOption = 2,          // endtext behind the first column of exported multi-row data
  AlertMailOption = 3,        // out-of-tolerance values to the outbox when saving
  AutoCorrectOption = 4,      // out-of-tolerance values corrected on export
  BlankFitsOption = 5,        // an empty cell fits its definition in the sheet validation
  OpenOutputFolderOption = 6, // open the output folder after an export
  SeparatorOption = 7,        // several values in one cell (kept for the dialog only)
};

// The trimmed flag string, or the reader's default when the key is missing or empty.
std::string ReadDataOptionFlags(DataOptionReader reader);
// Whether position (from 1) of flags is "1"; a position beyond a shorter text is not set.
bool DataOptionOn(const std::string& flags, int position);
// Whether the position is set in the stored flags as that reader reads them.
bool DataOptionOn(DataOptionReader reader, int position);
// The trimmed endtext and Splittext; empty when missing.
std::string ReadDataOptionEndText();
std::string ReadDataOptionSeparator();
// Writes the three keys together.
void WriteDataOptions(const std::string& flags, const std::string& endText, const std::string& separator);

}  // namespace qor
