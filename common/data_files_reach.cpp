#include "common/data_files_reach.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/runtime_state.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"

namespace qor {
namespace {

namespace fs = std::filesystem;

// The tables of the program folder's system database that network mode leaves there.
constexpr std::string_view kPersonalTables[] = {"看板", "通讯录", "发件箱", "收藏夹", "批量打印", "启动打开文件",
                                                "字段宽度", "colourset"};

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

bool Refuse(const std::string& name, bool folder) {
  forms::MsgBox(UnreachableDataText(name, folder), forms::vbOKOnly + forms::vbExclamation, "Morvel工具箱");
  return false;
}

}  // namespace

std::string UnreachableDataText(const std::string& name, bool folder) {
  const std::string shown = name.empty() ? std::string("（未设置）") : name;
  if (folder)
    return "数据文件夹无法访问：" + shown + "\r\r请检查网络连接和共享文件夹，本次未读写任何数据，工作表保持原样";
  return "数据文件无法打开：" + shown + "\r\r文件可能被占用或已损坏，本次未读写任何数据，工作表保持原样";
}

bool DataFilesReachable() {
  const RuntimeFields& state = RuntimeState();
  std::string folder = ProgramFolder();
  if (state.NetworkModeOn) {
    folder = !state.DataFolderPath.empty() ? state.DataFolderPath : StoredNetworkDataFolder();
    if (!IsFolder(folder)) return Refuse(folder, true);
  }
  const std::string system = WithSeparator(folder) + kSystemDatabaseName;
  const std::string record = WithSeparator(folder) + kRecordDatabaseName;
  // The shared folder holds its system database; a missing one in the program folder is the command
  // gate's to tell.
  if ((state.NetworkModeOn || Exists(system)) && !DatabaseOpens(system)) return Refuse(system, false);
  // No record database yet is no record table yet: the commands say so in their own words.
  if (Exists(record) && !DatabaseOpens(record)) return Refuse(record, false);
  return true;
}

bool DataFilesReachableFor(const std::string& table) {
  for (std::string_view personal : kPersonalTables) {
    if (table != personal) continue;
    const std::string local = ProgramFolder() + kSystemDatabaseName;
    return !Exists(local) || DatabaseOpens(local) || Refuse(local, false);
  }
  return DataFilesReachable();
}

}  // namespace qor
