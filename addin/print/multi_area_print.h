// Printing several ranges together: the ribbon command "选区打印" and the three options of its
// dialog kept in the settings file's section [Print].
#pragma once

#include <string>

namespace qor {

// The ribbon command: the printer check, then the dialog "多选择区域打印" modally. With a chart
// sheet active there is nothing to take ranges from: the dialog does not open.
void ShowMultiAreaPrint();

inline constexpr const char* kMultiAreaPrintFlagsDefault = "112";

// The options read from the stored text by position: the blank-row box, the source of the page
// setup (0 to 2) and what happens to the temporary sheet (0 to 2). A missing position counts as 0;
// a text naming no box (empty, a first character other than 0 or 1, a second or third that is no
// digit from 0 to 2) reads as the default "112".
struct MultiAreaPrintOptions {
  bool blankRow = true;
  int source = 1;
  int action = 2;
};
MultiAreaPrintOptions ParseMultiAreaPrintFlags(const std::string& text);
// [Print] checkPrintSselectArea as stored, trimmed (default "112").
std::string ReadMultiAreaPrintFlags();
// Writes the three options as three digits.
void WriteMultiAreaPrintFlags(const MultiAreaPrintOptions& options);

}  // namespace qor
