// The command that opens the start-up file list: the table 启动打开文件 (序号, 文件名, 文件路径, 启用)
// of the program folder's system database on a sheet of that name, its rows below the header, with
// the row-number column locked and the sheet protected. The user stores it with the record
// operation "保存".
#pragma once

namespace qor {

void OpenStartupFileList();

}  // namespace qor
