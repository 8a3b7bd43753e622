#include "addin/records/templates/record_files.h"

#include "addin/records/templates/frm_title_name_set.h"
#include "addin/records/templates/record_file_list.h"
#include "addin/records/templates/record_file_viewers.h"
#include "common/data_files_reach.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/file_helpers.h"
#include "platform/forms/constants.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/system/files.h"

namespace qor {
namespace {

// Only one viewer of each kind exists: an open one goes before the next lookup.
void CloseViewers() {
  if (auto closeAll = HandedRecordFileViewers().closeAll) closeAll();
}

bool IsGroupKind(SheetKind kind) {
  return kind == GroupInputSheet || kind == GroupRecordSheet || kind == GroupDirectRecordSheet;
}

// The refusal of a sheet that has no file list.
std::string UnsupportedSheetText(SheetKind kind, const std::string& sheet) {
  return kind == NotRecordSheet ? "【" + sheet + "】不支持设置浏览文件" : sheet + "不支持设置浏览文件";
}

// Whether every piece names an existing file of the folder, tested from the first.
bool AllFilesFound(const std::string& folder, const std::vector<std::string>& pieces) {
  if (pieces.empty()) return false;
  for (const std::string& piece : pieces)
    if (!sys::NamesFileInFolder(piece) || !FileExists(folder + piece)) return false;
  return true;
}

bool IsSinglePdf(const std::vector<std::string>& pieces) {
  return pieces.size() == 1 && vb::UCase(GetFileExtension(pieces.front())) == "PDF";
}

void OpenPdfViewer() {
  try {
    if (auto show = HandedRecordFileViewers().showPdfViewer) show();
  } catch (const std::exception&) {
    RecordFileNotice("电脑没有安装软件，请安装Adobe Reader9.0版本");
  }
}

void OpenPictureViewer(const std::vector<std::string>& pieces, const std::string& lookupName) {
  try {
    if (auto show = HandedRecordFileViewers().showPictureViewer) show();
  } catch (const std::exception&) {
    // The viewer reports its own failures; a list of several files is reported here as well.
    if (pieces.size() > 1) RecordFileNotice(lookupName + "没有查到全部设定的文件", "提示", forms::vbExclamation);
  }
}

}  // namespace

void BrowseRecordFiles() {
  CloseViewers();
  if (!DataFilesReachable()) return;
  const std::string systemDatabase = GetSystemDatabasePath();
  if (systemDatabase.empty()) return;
  bool hasItemTable = true;
  try {
    hasItemTable = TableExists(systemDatabase, "项目明细规则");
  } catch (const std::exception&) {
    // A database that cannot be opened is told by the lookup below.
  }
  if (!hasItemTable) {
    RecordFileNotice("请设置【项目明细规则】字段名称");
    ShowTableStructureSetup();
    return;
  }
  const std::string sheet = ActiveSheetName();
  const SheetKind kind = GetSheetKind(systemDatabase, sheet);
  const std::optional<RecordFileOwner> owner = RecordFileOwnerOf(kind, sheet);
  if (!owner) {
    RecordFileNotice(UnsupportedSheetText(kind, sheet));
    return;
  }
  const bool group = IsGroupKind(kind);
  const auto fields = ReadRecordFileFields(systemDatabase, *owner, GroupRows::FirstItemRows);
  if (!fields) {
    RecordFileNotice("【" + owner->name + "】没有设置浏览文件");
    return;
  }
  if (fields->empty()) {
    RecordFileNotice(NoFilesSetText(*owner));
    return;
  }
  const std::string list = fields->front().IsNull() ? std::string() : vb::CStr(fields->front());
  if (list.empty() && kind != BaseDataSheet) {
    RecordFileNotice(group ? "【" + owner->name + "】分组主键需全部设置相同浏览文件" : "【" + owner->name + "】没有设置浏览文件");
    return;
  }
  const std::vector<std::string> pieces = SplitRecordFileList(list);
  if (!AllFilesFound(RecordPictureFolder(), pieces)) {
    RecordFileNotice(sheet + "没有查到设定的文件", "不加载提示", forms::vbExclamation);
    return;
  }
  if (IsSinglePdf(pieces))
    OpenPdfViewer();
  else
    OpenPictureViewer(pieces, owner->name);
}

}  // namespace qor
