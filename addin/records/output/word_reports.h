// The word-processor report writer: one document per group of records, copied from the key's or
// group's Word template and filled through a private instance of the word processor, made for the
// run and quit at its end.
#pragma once

#include <string>

#include "addin/records/output/output_run.h"
#include "platform/vb/variant.h"
#include "platform/word/word_application.h"

namespace qor {

// What the fill of one group's document works with.
struct WordGroupFill {
  OutputRun& run;  // the fill reports a group whose document cannot be saved
  word::Application& application;
  word::Document& document;
  const std::string& key;
  int sheetKind;
  const vb::Variant& groupRows;
  const vb::Variant& keyItemRules;
  long templateTableCount;
  const vb::Variant& itemRuleColumns;
  const std::string& groupValue;
  const std::string& groupFile;
  bool lastGroup;
};

// The fill and finishing of a group's document (tables, record columns, placeholders, the record
// block, saving, printing, PDF and closing) come with their own routines, handed over through
// SetWordGroupFill. The fill returns false when a refusal ended the run. Until one is handed over a
// group's document is closed as copied from the template.
using WordGroupFillStep = bool (*)(WordGroupFill& fill);
void SetWordGroupFill(WordGroupFillStep step);

// templateFile: the template's file name as 输出模板清单 stores it; rows: OutputRows (row, column)
// from 1; sheetKind 3, 4, 6 or 7; inputRules: the group's InputRule rows for kinds 3 and 4.
void WriteWordReports(const std::string& templateFile, const vb::Variant& rows, int sheetKind, const std::string& key,
                      const vb::Variant& inputRules);

}  // namespace qor
