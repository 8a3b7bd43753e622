// The file list of a key's records: field 图片 of the key's first item row in 项目明细规则 names them
// (names joined by ";"), and they lie in the folder picture of the data folder. The ribbon command
// "文件浏览" opens the viewer that fits them; each viewer finds the list again from the active sheet.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "addin/records/store/sheet_kind.h"
#include "platform/vb/variant.h"

namespace qor {

// <data folder>/picture/, where the listed files lie.
std::string RecordPictureFolder();

// The file a listed name stands for in the picture folder; empty for a name that would leave it
// (sys::NamesFileInFolder), which then names no file.
std::string RecordPictureFile(const std::string& name);

// The pieces of a file list; an empty piece between two separators or after the last one counts.
std::vector<std::string> SplitRecordFileList(const std::string& list);

// A notice of the file browsing: a timed box of 2.5 seconds.
void RecordFileNotice(const std::string& text, std::string_view title = "提示", int style = 0);

// The name of the host's active sheet; empty when there is none.
std::string ActiveSheetName();

// What the file list of a sheet is looked up by.
enum class RecordFileOwnerKind { Key, Group };
struct RecordFileOwner {
  RecordFileOwnerKind by = RecordFileOwnerKind::Key;
  std::string name;  // the key or group (the sheet name without a trailing "记录")
};
// The key or group behind a sheet of that kind; nullopt for the kinds that have no file list
// (NotRecordSheet, GroupNotShown, KeyNotShown).
std::optional<RecordFileOwner> RecordFileOwnerOf(SheetKind kind, const std::string& sheetName);
// The refusal for an owner whose item rows set no files: a group by its name, a key in 【】.
std::string NoFilesSetText(const RecordFileOwner& owner);
// The owner of the active sheet, as a viewer looks it up when it loads. A sheet without one is told
// so: a sheet of no record kind that it does not support the viewer (unsupported, e.g.
// "不支持浏览功能"), any other that it has no files set.
std::optional<RecordFileOwner> ViewedSheetOwner(const std::string& systemDatabase, const std::string& unsupported);

// Which item rows of a group are read: the first item row of each key of the group, or all.
enum class GroupRows { FirstItemRows, AllItemRows };
// Field 图片 of the owner's item rows in 序号 order (Null where the field is empty); nullopt when the
// database or the rows cannot be read.
std::optional<std::vector<vb::Variant>> ReadRecordFileFields(const std::string& systemDatabase,
                                                             const RecordFileOwner& owner, GroupRows groupRows);

}  // namespace qor
