// The ribbon callbacks that answer the variable parts of the ribbon's face: pictures, the labels
// of two groups, a separator and the record button, group visibility, pressed states, the
// record-operation drop-down's selection, the two combo boxes of groups and keys, and the group
// check boxes that store which groups are shown.
#include <initializer_list>

#include "addin/frame/addin_state.h"
#include "addin/frame/command_gate.h"
#include "addin/frame/pending_calls.h"
#include "addin/frame/qor_tool.h"
#include "addin/frame/ribbon_images.h"
#include "addin/frame/shell_commands.h"
#include "common/data_files_reach.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/program_version.h"
#include "common/registry_access.h"
#include "common/resume_next.h"
#include "common/settings_file.h"
#include "platform/db/connection.h"
#include "platform/system/vbtime.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"
#include "platform/xl/model/application.h"

namespace qor {
namespace {

// A group of the ribbon with its check box in the menu 分组开关 and the property that shows it.
struct GroupSwitch {
  const char* checkBox;
  const char* group;
  bool QORTool::*shown;
};

constexpr GroupSwitch kGroupSwitches[] = {
    {"chk11", "SampleGroup2", &QORTool::bMail},      {"chk12", "SampleGroup3", &QORTool::bPrint},
    {"chk13", "SampleGroup4", &QORTool::bTool},      {"chk14", "SampleGroup8", &QORTool::bData},
    {"chk15", "SampleGroup6", &QORTool::bFavorites}, {"chk16", "SampleGroup7", &QORTool::bhelp},
    {"chk17", "SampleGroup5", &QORTool::bSave},      {"chk19", "SampleGroup9", &QORTool::bAI},
};

constexpr const char* kRecordOperations[] = {"保存", "查询", "修改", "删除"};
constexpr const char* kNothingChosen = "请选择";

void InvalidateControl(const char* id) {
  if (State().RibbonUi != nullptr) State().RibbonUi->InvalidateControl(id);
}

// One column of the rows of a statement on the current system database; false when the
// database is not there (or cannot be read).
bool ReadColumn(const std::string& sql, const db::Params& params, std::vector<std::string>& values) {
  std::string path = GetSystemDatabasePath();
  if (path.empty()) return false;
  db::Connection cn(ConnectionString(path));
  db::Recordset rs = cn.Open(sql, params);
  values.clear();
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    const vb::Variant& v = rs.Value(0);
    values.push_back(v.IsNull() || v.IsEmpty() ? std::string() : vb::CStr(v));
  }
  return true;
}

// The label of item index of a combo box's list; at the last item both lists are marked to be
// read afresh the next time they open.
vb::Variant ItemLabel(const std::vector<std::string>& items, int index, bool* lastItem) {
  if (items.empty() || index < 0 || index >= static_cast<int>(items.size())) return {};
  if (index == static_cast<int>(items.size()) - 1) {
    InvalidateControl("Combo510");
    InvalidateControl("Combo511");
    if (lastItem) *lastItem = true;
  }
  return vb::Variant(items[static_cast<std::size_t>(index)]);
}

// The one entry of a list whose values could not be read because the data files cannot be reached:
// what could not be read and the first line of what stands in the way ("无法读取主键（数据文件夹无法
// 访问：…）"). Empty when the data files can be reached: the list is then empty because nothing is
// defined.
constexpr const char* kUnreadable = "无法读取";
std::string UnreadableEntry(const std::string& what) {
  const std::string problem = DataFilesProblem();
  if (problem.empty()) return {};
  return std::string(kUnreadable) + what + "（" + problem.substr(0, problem.find('\r')) + "）";
}

bool IsUnreadableEntry(const std::string& text, const std::string& what) {
  return text.starts_with(std::string(kUnreadable) + what + "（");
}

// The entry that says a list could not be read is no group or key: choosing it looks at the data
// files again, and both lists are read afresh once they can be reached. Nothing is chosen.
std::string ChoseUnreadableEntry() {
  if (DataFilesReachable()) {
    InvalidateControl("Combo510");
    InvalidateControl("Combo511");
  }
  return {};
}

}  // namespace

vb::Variant QORTool::GetImage(const xl::IRibbonControl& control) {
  try {
    const AddinState& s = State();
    return LoadRibbonPicture(RibbonImageNumber(control.Id(), control.Tag(), s.NetworkModeOn, s.LiveInputOn));
  } catch (...) {
    return {};
  }
}

std::string QORTool::SampleGroup4_getLabel(const xl::IRibbonControl&) { return "工具"; }

std::string QORTool::SampleGroup5_getLabel(const xl::IRibbonControl&) {
  vb::Variant today = vb::Date();
  return vb::Format(today, "aaaa") + "   " + vb::Format(today, "YYYY-MM-DD");
}

std::string QORTool::rxmSepAuthors71(const xl::IRibbonControl&) {
  return "当前版本：V" + ProgramVersionText();
}

bool QORTool::groupGetVisible(const xl::IRibbonControl& control) {
  for (const GroupSwitch& g : kGroupSwitches)
    if (control.Id() == g.group) return this->*g.shown;
  return false;
}

std::string QORTool::button_change(const xl::IRibbonControl&) { return State().RecordOperation + "数据"; }

bool QORTool::getPressed(const xl::IRibbonControl& control) {
  if (control.Id() == "chk55") return State().ValidationOn;
  for (const GroupSwitch& g : kGroupSwitches)
    if (control.Id() == g.checkBox) return this->*g.shown;
  return false;
}

bool QORTool::toggleget_Pressed(const xl::IRibbonControl& control) {
  const AddinState& s = State();
  const std::string id = control.Id();
  if (id == "Button09") return s.NetworkModeOn;
  if (id == "Button15") return s.KanbanOn;
  if (id == "Button333") return s.BatchPrintOn;
  if (id == "Button4107") return togetege_Pressed;
  if (id == "Button511") return hiderow_Pressed;
  return false;
}

void QORTool::mychecks(const xl::IRibbonControl& control, bool pressed) {
  AddinState& s = State();
  const std::string id = control.Id();
  for (const GroupSwitch& g : kGroupSwitches)
    if (id == g.checkBox) this->*g.shown = pressed;
  if (id == "chk55") {
    s.ValidationOn = pressed;
    ResumeNext([&] { WriteSettingsRegistryValue(settings_value::Excelopencheck, vb::Variant(pressed ? 1 : 0), REG_DWORD); });
  }
  ResumeNext([] { InvalidateRibbon(); });
  // Every check box stores all nine switches.
  std::string flags;
  for (bool on : {bMail, bPrint, bTool, bFavorites, bhelp, bSave, bAI, bData, s.ValidationOn})
    flags += on ? '1' : '0';
  ResumeNext([&] { AccessIniFile("write", SettingsFile(), "menuset", "optvalue", flags); });
}

int QORTool::dropDown1_Index(const xl::IRibbonControl&) {
  std::string& operation = State().RecordOperation;
  for (int i = 0; i < 4; ++i)
    if (operation == kRecordOperations[i]) return i;
  operation = kRecordOperations[0];
  return 0;
}

std::string QORTool::Combo510_getText(const xl::IRibbonControl&) {
  const std::string& group = State().CurrentGroup;
  return group.empty() ? kNothingChosen : group;
}

vb::Variant QORTool::Combo510GetItemCount(const xl::IRibbonControl&) {
  try {
    std::vector<std::string> rows;
    if (ReadColumn("select distinct 分组 from  项目明细规则", {}, rows)) {
      groupItems = std::move(rows);
      return vb::Variant(static_cast<long>(groupItems.size()));
    }
  } catch (...) {
  }
  // Groups that cannot be read for want of the data files are said so, never listed as none.
  const std::string unreadable = UnreadableEntry("分组");
  if (unreadable.empty()) return {};
  groupItems = {unreadable};
  return vb::Variant(1L);
}

vb::Variant QORTool::Combo510GetItemLabel(const xl::IRibbonControl&, int Index) {
  return ItemLabel(groupItems, Index, nullptr);
}

std::string QORTool::Combo510_Change(const xl::IRibbonControl&, const std::string& text) {
  if (text.empty() || !RunCommandGate()) return {};
  if (IsUnreadableEntry(text, "分组")) return ChoseUnreadableEntry();
  State().CurrentGroup = text;
  return text;
}

std::string QORTool::Combo511_getText(const xl::IRibbonControl&) {
  const std::string& key = State().CurrentKey;
  return key.empty() ? kNothingChosen : key;
}

std::string QORTool::Combo511GetLabel(const xl::IRibbonControl&) {
  try {
    std::string path = GetSettingsFilePath();
    if (path.empty()) return {};
    return vb::CStr(AccessIniFile("readpart", path, "MainField", "主键", "主键"));
  } catch (...) {
    return {};
  }
}

vb::Variant QORTool::Combo511GetItemCount(const xl::IRibbonControl&) {
  // WPS asks for the count again right after it has read every label: that request is answered
  // with no items, and the one after it reads the list afresh.
  if (State().HostName == "WPS" && comBo_change) {
    comBo_change = false;
    return vb::Variant(0L);
  }
  try {
    const std::string& group = State().CurrentGroup;
    std::vector<std::string> rows;
    if (group.empty() ? ReadColumn("select distinct 主键 from  项目明细规则", {}, rows)
                      : ReadColumn("select distinct 主键 from  项目明细规则 where 分组=?", {vb::Variant(group)}, rows)) {
      keyItems = std::move(rows);
      if (!keyItems.empty()) comBo_change = false;
      return vb::Variant(static_cast<long>(keyItems.size()));
    }
  } catch (...) {
  }
  // Keys that cannot be read for want of the data files are said so, never listed as none.
  const std::string unreadable = UnreadableEntry("主键");
  keyItems.clear();
  if (!unreadable.empty()) keyItems.push_back(unreadable);
  return vb::Variant(static_cast<long>(keyItems.size()));
}

vb::Variant QORTool::Combo511GetItemLabel(const xl::IRibbonControl&, int Index) {
  bool last = false;
  vb::Variant label = ItemLabel(keyItems, Index, &last);
  if (last) comBo_change = true;
  return label;
}

std::string QORTool::Combo511_Change(const xl::IRibbonControl&, const std::string& text) {
  if (text.empty() || !RunCommandGate()) return {};
  if (IsUnreadableEntry(text, "主键")) return ChoseUnreadableEntry();
  AddinState& s = State();
  // A key chosen to save loads its sheets and its record table: the data files are looked at first,
  // and what cannot be reached is named rather than a key loaded without its definition.
  if (s.RecordOperation == "保存" && !DataFilesReachable()) return {};
  xl::Application* host = s.HostApplication;
  ResumeNext([&] { if (host) host->SetScreenUpdating(false); });
  ResumeNext([] { EnsureHelperAddinInstalled(); });
  bool keySet = false;
  const std::string& operation = s.RecordOperation;
  if (operation == "保存") {
    s.CurrentKey = text;
    keySet = true;
    ResumeNext([&] {
      std::string path = GetSystemDatabasePath();
      vb::Variant rows = QueryTableRows(path, "", "项目明细规则", text);
      if (!rows.IsArray()) return;
      vb::Variant columns = GetQueryColumns(path, "", "项目明细规则");
      if (!columns.IsArray()) return;
      const vb::Array& names = columns.AsArray();
      for (long c = names.LBound(2); c <= names.UBound(2); ++c) {
        if (vb::CStr(names(0, c)) != "分组") continue;
        const vb::Variant& group = rows.AsArray()(c, 0);
        s.CurrentGroup = group.IsNull() || group.IsEmpty() ? std::string() : vb::CStr(group);
      }
    });
    ResumeNext([&] { pending::LoadChosenKey(text); });
    ResumeNext([&] { pending::GenerateRecordTable(text); });
  } else if (operation == "查询" || operation == "修改" || operation == "删除") {
    s.CurrentKey = text;
    keySet = true;
  }
  s.EventsSuspended = false;
  ResumeNext([] { InvalidateRibbon(); });
  ResumeNext([&] { if (host) host->SetScreenUpdating(true); });
  return keySet ? text : std::string();
}

}  // namespace qor
