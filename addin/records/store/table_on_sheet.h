// A table of the system database shown on a worksheet of the same name in the active workbook: the
// sheet made or rebuilt with the table's header row, the user's captions, the header fill and the
// saved column widths. The callers fill the rows below the header, except for 看板, whose page rows
// are shown here.
#pragma once

#include <string>

namespace qor {

// True when the sheet of that name is active and holds the table's header in row 1, cleared below
// it (看板: with its stored rows below). False when it was not rebuilt: a database or the settings file is missing, the user declined
// to reload an open sheet, the sheet 批量打印 was open already, or the table does not exist (told
// with "未查询到【…】表，请确认", except for 项目明细规则).
//
// 启动打开文件 and 看板 are created with their fixed fields when missing; a 看板 table without its 22
// columns is made anew, its old rows kept under a new table name that the user is told.
bool OpenTableOnSheet(const std::string& tableName);

}  // namespace qor
