#include "common/data_files_reach.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/runtime_state.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "platform/system/files.h"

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

bool Tell(const std::string& problem) {
  forms::MsgBox(problem, forms::vbOKOnly + forms::vbExclamation, "Morvel工具箱");
  return false;
}

// The data folder with its separator; in network mode an empty text with the problem set when the
// network data folder is not there.
std::string DataFolderOrProblem(std::string& problem) {
  const RuntimeFields& state = RuntimeState();
  if (!state.NetworkModeOn) return ProgramFolder();
  const std::string folder = !state.DataFolderPath.empty() ? state.DataFolderPath : StoredNetworkDataFolder();
  if (IsFolder(folder)) return WithSeparator(folder);
  problem = UnreachableDataText(folder, true);
  return {};
}

}  // namespace

std::string UnreachableDataText(const std::string& name, bool folder) {
  const std::string shown = name.empty() ? std::string("（未设置）") : name;
  if (folder)
    return "数据文件夹无法访问：" + shown + "\r\r请检查网络连接和共享文件夹，本次未读写任何数据，工作表保持原样";
  return "数据文件无法打开：" + shown + "\r\r文件可能被占用或已损坏，本次未读写任何数据，工作表保持原样";
}

std::string ReadOnlyDataText(const std::string& file) {
  return "数据文件只读：" + file + "\r\r请取消文件的只读属性后再操作，本次未读写任何数据，工作表保持原样";
}

std::string DataFilesProblem() {
  std::string problem;
  const std::string folder = DataFolderOrProblem(problem);
  if (folder.empty()) return problem;
  const std::string system = folder + kSystemDatabaseName;
  const std::string record = folder + kRecordDatabaseName;
  // The shared folder holds its system database; a missing one in the program folder is the command
  // gate's to tell.
  if ((RuntimeState().NetworkModeOn || Exists(system)) && !DatabaseOpens(system)) return UnreachableDataText(system, false);
  // No record database yet is no record table yet: the commands say so in their own words.
  if (Exists(record) && !DatabaseOpens(record)) return UnreachableDataText(record, false);
  return {};
}

bool DataFilesReachable() {
  const std::string problem = DataFilesProblem();
  return problem.empty() || Tell(problem);
}

bool DataFolderReachable() {
  std::string problem;
  return !DataFolderOrProblem(problem).empty() || Tell(problem);
}

bool IsPersonalTable(std::string_view table) {
  for (std::string_view personal : kPersonalTables)
    if (table == personal) return true;
  return false;
}

bool DataFilesReachableFor(const std::string& table) {
  if (!IsPersonalTable(table)) return DataFilesReachable();
  const std::string local = ProgramFolder() + kSystemDatabaseName;
  return !Exists(local) || DatabaseOpens(local) || Tell(UnreachableDataText(local, false));
}

bool DataFileWritable(const std::string& file) {
  return file.empty() || !sys::IsMarkedReadOnly(file) || Tell(ReadOnlyDataText(file));
}

}  // namespace qor
