#include "addin/system/network_switch.h"

#include <filesystem>
#include <string>

#include "addin/frame/addin_state.h"
#include "addin/system/frm_system.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/file_helpers.h"
#include "common/network_rights.h"
#include "common/notice.h"
#include "common/reachability.h"
#include "common/settings_rows.h"
#include "common/text_cipher.h"
#include "common/timed_msgbox.h"
#include "common/web_addresses.h"
#include "platform/forms/constants.h"
#include "platform/system/clock.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/vb/variant.h"

namespace qor {
namespace {

constexpr const char* kConnecting = "     网络数据库连接中…";
constexpr const char* kIncompleteFolder = "    联网电脑请保持文件完整";

// The user-interface thread waits; the clock's timers that fall due meanwhile are run afterwards
// only when the caller lets pending messages run.
void Wait(long milliseconds) { sys::Clock::Instance().Advance(milliseconds); }
void LetPendingMessagesRun() { sys::Clock::Instance().RunDueTimers(); }
void StartNoticeClosing() { NoticeWindow().Timer1.Enabled = true; }
void SetNotice(const std::string& text, double fontSize) { ShowNotice(text, fontSize, false); }

std::string FieldText(const vb::Variant& rows, int row, int field, const std::string& ifNull) {
  const vb::Variant value = SettingsRowValue(rows, row, field);
  if (value.IsNull()) return ifNull;
  return value.IsEmpty() ? std::string() : vb::CStr(value);
}

// The rights flags of the settings rows of a system database; False when no rows could be read.
bool ReadSharedFlags(const std::string& systemDatabase, std::string& flags) {
  const vb::Variant rows = QueryTableRows(systemDatabase, "", "colourset", "");
  if (!rows.IsArray()) return false;
  flags = DecryptSettingText(FieldText(rows, NetworkRightsRow, 3, ""));
  return true;
}

// The names of the operations granted at positions 3 to 6, joined by "/".
std::string GrantedOperations(const std::string& rights) {
  const char* const names[] = {"录入", "查询", "修改", "删除"};
  std::string list;
  for (int i = 0; i < 4; ++i) {
    if (vb::Mid(rights, 3 + i, 1) != "1") continue;
    list += (list.empty() ? "" : "/") + std::string(names[i]);
  }
  return list;
}

void ShowGrantedRights(const std::string& rights) {
  const std::string list = GrantedOperations(rights);
  switch (vb::Len(list)) {
    case 2: SetNotice(" 连网成功，可进行：" + list + "操作", 20); break;
    case 5: SetNotice(" 连网成功，可进行：" + list + "操作", 18); break;
    case 8: SetNotice(" 连网成功，可:" + list + "操作", 18); break;
    case 11: SetNotice(" 连网成功，记录可进行全部操作", 20); break;
    default: break;  // none granted: the connecting text stays
  }
}

bool Exists(const std::string& path) { return FileExists(std::filesystem::path(path)); }

}  // namespace

void ConnectNetworkDatabase() {
  AddinState& s = State();
  if (!IsHostReachable(WebAddress(web_address::ReachabilityHost))) {
    TimedMsgBox("本功能依赖网络，请确保电脑联网后再试", "未连网提示", forms::vbOKOnly, 2000);
    s.NetworkModeOn = false;
    InvalidateRibbon();
    return;
  }
  SetNotice(kConnecting, 20);
  vb::Variant localRows;
  {
    HeldConnections held;  // the file's whole-file check and the read share one connection
    localRows = QueryTableRows(GetLocalSystemDatabasePath(), "", "colourset", "");
  }
  std::string localRights;
  if (localRows.IsArray()) localRights = DecryptSettingText(FieldText(localRows, NetworkRightsRow, 3, ""));
  std::string folder = GetDataFolder();
  if (vb::Mid(localRights, 2, 1) != "1" || folder.empty()) {
    SetNotice(" 请设置网络路径和权限", 20);
    s.NetworkModeOn = false;
    StartNoticeClosing();
    s.SystemFormStartPage = "2";
    Wait(2000);
    ShowSystemPage();
    InvalidateRibbon();
    return;
  }
  folder = WithSeparator(folder);
  {
    // The whole-file check, the read and the write test share one connection.
    HeldConnections held;
    // A shared system database that is not whole (damaged, or no database at all) counts as
    // missing: nothing can be read from it or written to it.
    if (WholeSystemDatabase(folder + kSystemDatabaseName).empty()) {
      SetNotice(kIncompleteFolder, 20);
      s.NetworkModeOn = false;
    } else if (!Exists(folder + kRecordDatabaseName) || !Exists(folder + kSettingsFileName)) {
      SetNotice(kIncompleteFolder, 20);
      s.NetworkModeOn = false;
      StartNoticeClosing();
      InvalidateRibbon();
      return;
    } else {
      // Rights never set on the shared computer, or not well-formed, are the default.
      std::string sharedRights;
      ReadSharedFlags(folder + kSystemDatabaseName, sharedRights);
      s.NetworkRights = RightsInForce(sharedRights);
      s.NetworkModeOn = true;
      // The write test: the program folder's test number written into the shared copy.
      const std::string number =
          vb::CStr(vb::Variant(vb::Val(DecryptSettingText(FieldText(localRows, NetworkRightsRow, 1, "1")))));
      bool written = false;
      try {
        written = SetSettingsValue(NetworkRightsRow, 0, 1, CipherText(number, "write"));
      } catch (...) {
        written = false;
      }
      if (written) {
        ShowGrantedRights(s.NetworkRights);
      } else {
        s.NetworkRights = vb::Left(s.NetworkRights, 2) + "0100";
        SetNotice(" 连网成功，可进行：查询操作", 20);
      }
    }
  }
  Wait(1000);
  LetPendingMessagesRun();
  StartNoticeClosing();
}

}  // namespace qor
