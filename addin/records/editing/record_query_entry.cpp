#include "addin/records/editing/record_query_entry.h"

#include <array>
#include <string_view>

#include "addin/frame/addin_state.h"
#include "addin/records/store/sheet_kind.h"
#include "common/data_paths.h"
#include "common/data_files_reach.h"
#include "common/timed_msgbox.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/sheet.h"

namespace qor {
namespace {

QueryDialogOpener& HandedOpener() {
  static QueryDialogOpener opener = nullptr;
  return opener;
}

void OpenQueryDialog() {
  if (QueryDialogOpener open = HandedOpener()) open();
}

// Personal tables that open the dialog before the batch print list is refused.
constexpr std::array<std::string_view, 3> kPersonalTables = {"看板", "通讯录", "发件箱"};
// System tables whose sheets are queried by their own name.
constexpr std::array<std::string_view, 11> kSystemTables = {
    "动态下拉列表", "项目明细规则", "录入规则设置", "输出规则设置", "单列录入规则设置", "单列录入基础数据",
    "多列录入规则设置", "收藏夹", "录入模板清单", "输出模板清单", "目录清单"};

template <std::size_t N>
bool IsOneOf(const std::string& name, const std::array<std::string_view, N>& names) {
  for (std::string_view n : names)
    if (name == n) return true;
  return false;
}

}  // namespace

void SetQueryDialogOpener(QueryDialogOpener opener) { HandedOpener() = opener; }

void StartRecordQuery(std::int16_t& /*operationCode*/, std::string& sheetName) {
  if (sheetName.empty()) return;
  const std::string database = GetSystemDatabasePath();
  if (database.empty()) return;
  xl::Application* host = State().HostApplication;
  if (host == nullptr) return;
  xl::Sheet* sheet = host->ActiveSheet();
  // A chart sheet cannot be read as a worksheet: the operation ends there, silently.
  if (sheet == nullptr || !sheet->IsWorksheet()) return;
  const std::string name = sheet->Name();

  if (IsOneOf(name, kPersonalTables)) return OpenQueryDialog();
  if (name == "批量打印") return TimedMsgBox("批量打印表不查询数据", "提示", 0, 2000);
  if (!DataFilesReachable()) return;
  if (IsOneOf(name, kSystemTables)) return OpenQueryDialog();

  switch (GetSheetKind(database, name)) {
    case NotRecordSheet:
      return TimedMsgBox("本工作表不支持查询", "提示", 0, 2500);
    case GroupInputSheet:
    case KeyInputSheet:
      return TimedMsgBox("请在【" + name + "记录】表中查询", "提示", 0, 2500);
    case BaseDataSheet:
    case GroupRecordSheet:
    case GroupDirectRecordSheet:
    case KeyRecordSheet:
    case KeyDirectRecordSheet:
      return OpenQueryDialog();
    default:  // keys and groups whose sheets are not shown
      return;
  }
}

}  // namespace qor
