// The numbering of a new key's item rows in 项目明细规则: the rows of key number b are numbered b
// followed by four digits (b = 4: 40001, 40002, …), b being one more than the greatest key number in
// use. Read through the connection of the save, inside its write transaction, so that two saves at
// once never take the same number nor define the same key twice.
#pragma once

#include <string>

#include "platform/db/connection.h"
#include "platform/vb/variant.h"

namespace qor {

// The caption of the key column (the settings file's MainField 主键, "主键" when not set).
std::string KeyColumnCaption();

// Whether 项目明细规则 holds item rows of key.
bool IsDefinedKey(db::Connection& cn, const std::string& key);

// The 主键 (column 3) of every row of a new key's values without the blanks around it, as its record
// table is named: a key that differs from a defined one only by such blanks is that key.
void TrimKeyColumn(vb::Variant& values);

// Numbers the rows of values (column 1) for a new key and makes its 多行 and 按分组 (the last but two
// and the last but one column) Booleans. False, with values unchanged, when key is defined already.
bool NumberNewKeyRows(db::Connection& cn, vb::Variant& values, const std::string& key);

// The notice for a new key whose name is defined already.
void TellKeyDefined(const std::string& key);

}  // namespace qor
