// Table and column names in SQL. Names that come from data are never pasted into a statement as they
// are: they are checked (against the catalog, or for a new table against Jet's naming rules) and quoted.
#pragma once

#include <string>
#include <string_view>

namespace db {

// "name" with every double quote doubled: safe as an identifier whatever the name holds.
std::string QuoteIdentifier(std::string_view name);

// Jet's rules for a new table or column name: 1 to 64 characters, no leading blank, no control
// character and none of . ! ` [ ] ".
bool IsWellFormedName(std::string_view name);

// Letter-case-insensitive comparison of two names, as Jet compares them.
bool SameName(std::string_view a, std::string_view b);

// The text without its leading and trailing blanks and tabs (connection-string parts, type declarations).
std::string TrimBlanks(std::string_view s);

}  // namespace db
