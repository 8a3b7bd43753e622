// The step between the output commands and the report writers: the output folder and the sheet kind
// are checked, the key (or group) of the active record sheet derived, its template found in
// 输出模板清单 with, for a workbook template, its output rules, and the writer chosen by the
// template's extension.
#pragma once

#include <string>

#include "addin/records/store/sheet_kind.h"
#include "platform/vb/variant.h"

namespace qor {

// What a record sheet's name stands for. Group sheets (kinds 3 and 4) have a group, whose key is the
// first key of the group stored by group (in 序号 order); key sheets (6 and 7) a key. ruleName is the
// name the output rules are kept under: the group, else the key.
struct RecordSheetNames {
  std::string group, key, ruleName;
};
// Kinds 3, 4, 6 and 7; a record sheet (3, 6) loses its "记录" ending.
RecordSheetNames DeriveRecordSheetNames(const std::string& systemDatabase, const std::string& sheetName, SheetKind kind);

// The notice that ends output on a sheet of this kind (kinds 0, 1, 2, 5); nullptr for the others.
const char* SheetKindRefusal(SheetKind kind);

// The template of the active record sheet: for a Word template the 模板 values of the key's
// 输出模板清单 rows (field 0, rows from 0); for a workbook template the OutputRule rows of the rule
// name (seven fields); Empty after a notice or when there is none. Shows its own notices.
vb::Variant GetOutputTemplateAndRules();

// rows: OutputRows (row, column) from 1, handed on unchanged to the writer.
void StartRecordOutput(const vb::Variant& rows);

}  // namespace qor
