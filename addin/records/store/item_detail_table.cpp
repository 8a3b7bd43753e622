/*
 * Reads the definition tables of the system database and translates between type texts and
 * ItemDataType. The queries hand back (column, row) arrays, which RowCount, FieldAt and FieldText
 * read without failing on a missing row: an absent field comes out as Empty and then as the empty
 * text or false. Callers can therefore chain these readers without testing the query result first.
 */
#include "addin/records/store/item_detail_table.h"

#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/settings_file.h"
#include "platform/vb/convert.h"

namespace qor {
namespace {

// The order must match the enumerators of ItemDataType, since a text's index is cast to the type
// and back: 整数 at index 3 is ItemTypeInteger.
constexpr std::array<std::string_view, 10> kTypeTexts = {"主键", "关键", "文本", "整数", "数字",
                                                         "日期", "货币", "逻辑", "图片", "备注"};

}  // namespace

ItemDataType ItemDataTypeOf(std::string_view text) {
  for (std::size_t i = 0; i < kTypeTexts.size(); ++i)
    if (kTypeTexts[i] == text) return static_cast<ItemDataType>(i);
  return ItemDataType::ItemTypeText;
}

std::string ItemDataTypeText(ItemDataType type) {
  return std::string(kTypeTexts[static_cast<std::size_t>(type)]);
}

std::string FieldCaptionsFile() {
  const std::string folder = GetDataFolder();
  if (folder.empty()) return {};
  return WithSeparator(folder) + kSettingsFileName;
}

std::string FieldCaption(std::string_view column) {
  const std::string file = GetSettingsFilePath();
  if (file.empty()) return std::string(column);
  // The column name serves both as the key to look up and as the default.
  return vb::CStr(AccessIniFile("readpart", file, kFieldCaptionSection, column, column));
}

vb::Variant ReadItemRows(const std::string& systemDatabase, std::string_view name) {
  return QueryTableRows(systemDatabase, "", kItemDetailTable, name);
}

bool HasInputRules(const std::string& systemDatabase, std::string_view name) {
  return RowCount(QueryTableRows(systemDatabase, "", kInputRuleTable, name)) > 0;
}

std::string InputTemplateFile(const std::string& systemDatabase, std::string_view key) {
  // 模板 is the second column of 录入模板清单.
  return FieldText(FieldAt(QueryTableRows(systemDatabase, "", kInputTemplateList, key), 1, 0));
}

long RowCount(const vb::Variant& rows) {
  if (!rows.IsArray() || rows.AsArray().Dimensions() != 2) return 0;
  return rows.AsArray().Count(2);
}

vb::Variant FieldAt(const vb::Variant& rows, long column, long row) {
  if (!rows.IsArray()) return {};
  const vb::Array& a = rows.AsArray();
  // Bounds come from the array itself, so a position is an index into it and not a count from its
  // first element.
  if (a.Dimensions() != 2 || column < a.LBound(1) || column > a.UBound(1) || row < a.LBound(2) ||
      row > a.UBound(2))
    return {};
  return a(column, row);
}

std::string FieldText(const vb::Variant& field) {
  if (field.IsNull() || field.IsEmpty()) return {};
  return field.IsString() ? field.AsString() : vb::CStr(field);
}

bool FieldIsTrue(const vb::Variant& field) {
  if (field.IsNull() || field.IsEmpty()) return false;
  try {
    // CBool throws on a text that is no truth value; the catch turns that into false.
    return vb::CBool(field);
  } catch (const vb::RuntimeError&) {
    return false;
  }
}

std::string ItemGroup(const vb::Variant& rows, long row) { return FieldText(FieldAt(rows, kGroupColumn, row)); }

bool ItemEnteredByGroup(const vb::Variant& rows, long row) {
  if (!rows.IsArray()) return false;
  // Counted from the end because the optional custom columns shift what follows them; the array
  // test above must come first, as AsArray is used here.
  return FieldIsTrue(FieldAt(rows, rows.AsArray().UBound(1) - 1, row));
}

}  // namespace qor
