// The record row writer and the saves of record sheets: the rows of a sheet range are added to the
// record table of their key or group in the record database (Data.db), new key values only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "addin/records/store/sheet_kind.h"
#include "platform/vb/variant.h"

namespace xl {
class Range;
}

namespace qor {

// The values of a range as a (row, column) array from 1, also for a single cell.
vb::Variant RangeValues(const xl::Range& range);

// Adds the rows of values ((row, column) from 1; column j goes to table column j) to the record table
// named name; by group: name is a group, whose first key with 按分组 gives the item rows. Empty cells
// of values become the empty text (stored as No in a Yes/No column and as no value in the other columns
// that are not text). A row whose key item value is empty or stored already is skipped with the
// notice "<项目>：<value>已录入". A row with no value in any cell is passed over without a notice.
//
// All rows go in one transaction: when any row cannot be stored (a value its column refuses, a
// database failure) nothing is written and the user is told. True only when the rows were committed;
// false on every refusal (told to the user) and when there was nothing to write. stored, when given,
// gets one entry a row of values: whether the row was added.
bool WriteRecordRows(vb::Variant& values, const std::string& name, bool byGroup, SheetKind kind,
                     std::vector<bool>* stored = nullptr);

// The saves of a group's record sheet (kind 3, G记录) or its own sheet (kind 4, G), and of a key's own
// sheet (kind 7): rows from A2 down to the last filled cell of column A (searched from the sheet's
// last row), columns 1 to the item count,
// written with WriteRecordRows and then handed to the tolerance alerts. True only when the rows were
// written.
bool SaveGroupRecordSheet(const std::string& group, SheetKind kind);
bool SaveKeyDirectRecordSheet(const std::string& key, SheetKind kind);

// Position (from 0) of the first item whose data type (the last field) is 主键, among item rows
// as ReadItemRows gives them; none when no item is.
std::optional<long> KeyItemPosition(const vb::Variant& items);

// The first 主键 of the keys of a group whose items are stored by group; empty when there is none.
std::string FirstKeyOfGroup(const std::string& systemDatabase, const std::string& group);

}  // namespace qor
