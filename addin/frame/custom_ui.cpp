// The answer to the host's request for the ribbon customization: the XML only when the toolbox is
// enabled on this computer, otherwise an empty text that leaves the add-in dormant.
#include <filesystem>

#include "addin/frame/addin_state.h"
#include "addin/frame/qor_tool.h"
#include "addin/frame/ribbon_xml.h"
#include "common/file_helpers.h"
#include "common/registry_access.h"
#include "common/text_cipher.h"
#include "platform/db/connection.h"
#include "platform/system/machine.h"
#include "platform/vb/convert.h"

namespace qor {
namespace {

// The toolbox switch of the registry; a value that cannot be read counts as 0.
int ReadLoadBehavior() {
  try {
    vb::Variant v = ReadSettingsRegistryValue(settings_value::LoadBehavior);
    if (v.IsEmpty()) return 0;
    return vb::CInt(v);
  } catch (...) {
    return 0;
  }
}

}  // namespace

std::string QORTool::IRibbonExtensibility_GetCustomUI(const std::string& /*RibbonID*/) {
  AddinState& s = State();
  int loadBehavior = ReadLoadBehavior();
  if (loadBehavior == 0) return {};
  // The system database of the program folder itself (an existence test only).
  std::filesystem::path database = sys::ProgramFolder() / "QORBase.db";
  if (!FileExists(database)) return {};
  s.EventsSuspended = true;
  std::string stored;
  try {
    db::Connection cn("provider=Microsoft.jet.OLEDB.4.0;data source=" + database.string());
    db::Recordset favourites = cn.Open("select  * from 收藏夹");
    if (favourites.RecordCount() > 0) s.FavoriteRows = favourites.GetRows();
    favourites.Close();
    db::Recordset rows = cn.Open("select  * from colourset   order by 序号 ASC  ");
    if (rows.FieldCount() != 5 || rows.RecordCount() < 2) return {};
    rows.MoveFirst();
    rows.MoveNext();
    const vb::Variant& enabled = rows.Value(4);  // field 4 of the login row: the toolbox switch
    stored = enabled.IsNull() || enabled.IsEmpty() ? std::string("0") : vb::CStr(enabled);
    rows.Close();
    cn.Close();
  } catch (...) {
    return {};
  }
  std::string deciphered = DecryptSettingText(stored);
  if (deciphered == stored) return {};  // not cipher text: the switch counts as unreadable
  int enabled = vb::Val(deciphered) == 1 ? 1 : 0;
  if (enabled != loadBehavior) return {};
  std::string answer = BuildRibbonXml();
  s.EventsSuspended = false;
  return answer;
}

}  // namespace qor
