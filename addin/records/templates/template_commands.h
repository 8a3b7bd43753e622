// The template and list commands of the record system: the active worksheet saved as an input
// template (.xltx in the data folder's 录入模板) or an output template (.xlsx in 输出模板), and the
// list tables 录入模板清单, 输出模板清单 and 目录清单 opened on their sheets with their rows.
#pragma once

namespace qor {

// "第1步:录入模板设置" and "第1步:输出模板设置": after the user's yes, a copy of the active worksheet in
// a new workbook (without the sheets that would print nothing) is saved in the template folder and
// the folder is shown. A sheet whose name starts with "Sheet" is refused, and so is an output
// template while a workbook of the target's name is open; the new workbook then stays open.
void SaveSheetAsInputTemplate();
void SaveSheetAsOutputTemplate();

// "第2步:录入模板清单" and "第2步:输出模板清单": the list on its sheet, protected with only column B
// (模板) open for typing; the input list gets its saved widths again after its rows.
void OpenInputTemplateList();
void OpenOutputTemplateList();
// "目录清单": the directory list on its sheet, left unprotected.
void OpenDirectoryList();

}  // namespace qor
