// The item-detail table 项目明细规则: its columns, the data types held in its last column, the user's
// captions of its key, alias and custom columns, and the readers of a key's definition rows that the
// record code shares.
//
// It lives with the store, its first user: every save and sheet builder reads the definitions; the
// table's set-up dialog belongs to the templates.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/vb/variant.h"

namespace qor {

inline constexpr std::string_view kItemDetailTable = "项目明细规则";
inline constexpr std::string_view kInputTemplateList = "录入模板清单";
inline constexpr std::string_view kInputRuleTable = "录入规则设置";
// The group of the keys kept as multi-column base-data tables in the system database.
inline constexpr std::string_view kBaseDataGroup = "多列基础数据";

// The nineteen possible columns of 项目明细规则 in table order; 自定义1-3 are optional.
inline constexpr std::array<std::string_view, 19> kItemDetailColumns = {
    "序号", "分组", "主键", "项目", "前缀", "基准值", "上偏差", "上内控", "下内控", "下偏差",
    "后缀", "别名", "自定义1", "自定义2", "自定义3", "图片", "多行", "按分组", "备注"};
// Column positions (from 0) that every row has at the same place.
inline constexpr int kGroupColumn = 1;
inline constexpr int kKeyColumn = 2;
// The first optional custom column stands at this position or later.
inline constexpr int kFirstCustomColumn = 12;

// The data type of an item, stored as its text in column 备注.
enum class ItemDataType {
  ItemTypeKey,       // 主键
  ItemTypeKeyField,  // 关键
  ItemTypeText,      // 文本
  ItemTypeInteger,   // 整数
  ItemTypeNumber,    // 数字
  ItemTypeDate,      // 日期
  ItemTypeCurrency,  // 货币
  ItemTypeBoolean,   // 逻辑
  ItemTypePicture,   // 图片
  ItemTypeMemo,      // 备注
};

// The type a stored text names; any other text counts as 文本.
ItemDataType ItemDataTypeOf(std::string_view text);
// The stored text of a type.
std::string ItemDataTypeText(ItemDataType type);

// FieldCaptions: the keys of section [MainField] of the data folder's settings file.
inline constexpr std::string_view kFieldCaptionSection = "MainField";
inline constexpr std::array<std::string_view, 5> kFieldCaptionKeys = {"主键", "别名", "自定义1", "自定义2",
                                                                      "自定义3"};
// The data folder's settings file, where the captions are kept; empty when there is no data folder.
std::string FieldCaptionsFile();
// The caption the user gave a column, or the column's own name when none is stored.
std::string FieldCaption(std::string_view column);

// The item rows of a name: all columns of 项目明细规则 where 主键 is the name, in 序号 order, as a
// (column, row) array; Empty when the name is no key.
vb::Variant ReadItemRows(const std::string& systemDatabase, std::string_view name);
// Whether the name has rows in 录入规则设置 (a group's rules are stored under the group's name).
bool HasInputRules(const std::string& systemDatabase, std::string_view name);
// The template file of a key: field 模板 of its first 录入模板清单 row; a Null field, and a key
// without a row, give the empty text.
std::string InputTemplateFile(const std::string& systemDatabase, std::string_view key);

// Rows of a (column, row) array: the number of rows, 0 for Empty.
long RowCount(const vb::Variant& rows);
// One field of a (column, row) array; Empty outside the array.
vb::Variant FieldAt(const vb::Variant& rows, long column, long row);
// The field as text: Null and Empty give the empty text.
std::string FieldText(const vb::Variant& field);
// A Yes/No field read as the flag it holds; Null, Empty and anything that is no truth value are false.
bool FieldIsTrue(const vb::Variant& field);
// The 分组 and 按分组 (second-last column) of an item row.
std::string ItemGroup(const vb::Variant& rows, long row);
bool ItemEnteredByGroup(const vb::Variant& rows, long row);

}  // namespace qor
