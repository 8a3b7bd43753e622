// A save that stores rows writes them all in one transaction or none: a row that cannot be stored
// ends it, and the user is told that nothing was saved, in the system's own words.
#pragma once

#include <functional>
#include <string>

#include "platform/vb/variant.h"

namespace db {
struct Column;
}

namespace qor {

// Why a save stopped before its commit: the text the user is told.
struct SaveFailure {
  std::string text;
};

// Ends the save: row (from 1) holds a value the column refuses.
[[noreturn]] void RefuseValue(long row, const vb::Variant& value, const std::string& column);

// A text longer than a sized text column would be refused by the column: the save ends before it.
void CheckTextFits(const std::string& text, const db::Column& column, long row);

// The value the column stores for a value of record row (from 1): converted as the column takes it
// (a number from a number text, a day from a date text), a text within the column's size. A value the
// column refuses ends the save with RefuseValue, the value named as it was given.
vb::Variant ValueTheColumnTakes(const vb::Variant& value, const db::Column& column, long row);

// Tells the user why a save stopped, in the save's message box.
void TellSaveFailure(const SaveFailure& failure);

// Runs a save that writes in one transaction. A SaveFailure, or any other failure of the database,
// is shown in a message box and gives false (the transaction was rolled back); true when it ran.
bool RunSave(const std::function<void()>& save);

}  // namespace qor
