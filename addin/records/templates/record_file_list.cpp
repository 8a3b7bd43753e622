/*
 * Finds which key or group the active sheet stands for and reads the 图片 fields stored for it.
 * ViewedSheetOwner turns the sheet's name and kind into an owner, and ReadRecordFileFields takes
 * that owner to query the item rows. The remaining helpers build picture paths, split file lists
 * and show timed notices.
 */
#include "addin/records/templates/record_file_list.h"

#include "addin/frame/addin_state.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/timed_msgbox.h"
#include "platform/db/connection.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/system/files.h"

namespace qor {
namespace {

constexpr std::string_view kRecordSuffix = "记录";
constexpr long kNoticeMilliseconds = 2500;

std::string WithoutRecordSuffix(const std::string& sheetName) {
  // "泵记录" gives "泵". The length comes from the suffix itself, so the cut removes exactly the bytes
  // that matched; one suffix is removed at most.
  if (sheetName.ends_with(kRecordSuffix)) return sheetName.substr(0, sheetName.size() - kRecordSuffix.size());
  return sheetName;
}

}  // namespace

std::string RecordPictureFolder() { return WithSeparator(GetDataFolder()) + "picture/"; }

std::string RecordPictureFile(const std::string& name) {
  // A name that does not pass as a plain file name in the folder gives an empty string, so callers
  // must check for empty before using the path.
  return sys::NamesFileInFolder(name) ? RecordPictureFolder() + name : std::string();
}

std::vector<std::string> SplitRecordFileList(const std::string& list) { return vb::Split(list, ";"); }

void RecordFileNotice(const std::string& text, std::string_view title, int style) {
  TimedMsgBox(text, title, style, kNoticeMilliseconds);
}

// Empty when there is no host application or no active sheet.
std::string ActiveSheetName() {
  xl::Application* host = State().HostApplication;
  if (!host) return {};
  xl::Sheet* sheet = host->ActiveSheet();
  return sheet ? sheet->Name() : std::string();
}

std::optional<RecordFileOwner> RecordFileOwnerOf(SheetKind kind, const std::string& sheetName) {
  switch (kind) {
    case BaseDataSheet:
      // A base data sheet's name is taken whole, even if it ends in 记录; the suffix is cut only for
      // the input and record kinds below.
      return RecordFileOwner{RecordFileOwnerKind::Key, sheetName};
    case GroupInputSheet:
    case GroupRecordSheet:
    case GroupDirectRecordSheet:
      return RecordFileOwner{RecordFileOwnerKind::Group, WithoutRecordSuffix(sheetName)};
    case KeyInputSheet:
    case KeyRecordSheet:
    case KeyDirectRecordSheet:
      return RecordFileOwner{RecordFileOwnerKind::Key, WithoutRecordSuffix(sheetName)};
    default:
      return std::nullopt;
  }
}

std::string NoFilesSetText(const RecordFileOwner& owner) {
  return owner.by == RecordFileOwnerKind::Group ? owner.name + "没有设置文件" : "【" + owner.name + "】没有设置文件";
}

std::optional<RecordFileOwner> ViewedSheetOwner(const std::string& systemDatabase, const std::string& unsupported) {
  const std::string sheet = ActiveSheetName();
  const SheetKind kind = GetSheetKind(systemDatabase, sheet);
  std::optional<RecordFileOwner> owner = RecordFileOwnerOf(kind, sheet);
  // The user is told here, so a caller that gets no owner can simply stop.
  if (!owner) RecordFileNotice(kind == NotRecordSheet ? "【" + sheet + "】" + unsupported : sheet + "没有设置文件");
  return owner;
}

std::optional<std::vector<vb::Variant>> ReadRecordFileFields(const std::string& systemDatabase,
                                                             const RecordFileOwner& owner, GroupRows groupRows) {
  // The name comes from a sheet name, so it goes in as a parameter, never into the statement.
  std::string sql;
  // groupRows matters only for a group. FirstItemRows keeps the 序号 values ending in 0001: "20001"
  // matches, "20002" does not.
  if (owner.by == RecordFileOwnerKind::Key)
    sql = "select 图片 from 项目明细规则 where 主键=? order by 序号";
  else if (groupRows == GroupRows::FirstItemRows)
    sql = "select 图片 from 项目明细规则 where 分组=? and 序号 like '%0001' order by 序号 ASC";
  else
    sql = "select 图片 from 项目明细规则 where 分组=? order by 序号";
  try {
    db::Connection cn(ConnectionString(systemDatabase));
    std::vector<vb::Variant> fields;
    // One entry per row in 序号 order, with blank or repeated fields kept; callers get the raw
    // values.
    for (db::Recordset rs = cn.Open(sql, {vb::Variant(owner.name)}); !rs.Eof(); rs.MoveNext())
      fields.push_back(rs.Value(0));
    cn.Close();
    return fields;
  } catch (const std::exception&) {
    // No value means the read failed, while an empty vector means the query ran and found no rows;
    // callers need to tell the two apart.
    return std::nullopt;
  }
}

}  // namespace qor
