#include "addin/records/store/record_tables.h"

#include "addin/frame/addin_state.h"
#include "addin/records/store/data_options.h"
#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/table_creation.h"
#include "common/data_files_reach.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/record_database.h"
#include "common/settings_file.h"
#include "common/timed_msgbox.h"
#include "platform/db/types.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"

namespace qor {
namespace {

// The record column of item number index: named by its type and index, typed by its type.
db::ColumnDef RecordColumn(ItemDataType type, long index) {
  const std::string n = std::to_string(index);
  switch (type) {
    case ItemDataType::ItemTypeInteger: return {"整数" + n, db::DeclaredTypeOf(db::DataType::Integer)};
    case ItemDataType::ItemTypeNumber: return {"数字" + n, db::DeclaredTypeOf(db::DataType::Single)};
    case ItemDataType::ItemTypeDate: return {"日期" + n, db::DeclaredTypeOf(db::DataType::Date)};
    case ItemDataType::ItemTypeCurrency: return {"货币" + n, db::DeclaredTypeOf(db::DataType::Currency)};
    case ItemDataType::ItemTypeBoolean: return {"逻辑" + n, db::DeclaredTypeOf(db::DataType::Boolean)};
    case ItemDataType::ItemTypeMemo: return {"备注" + n, db::DeclaredTypeOf(db::DataType::LongVarWChar)};
    case ItemDataType::ItemTypeKey:
    case ItemDataType::ItemTypeKeyField:
    case ItemDataType::ItemTypeText:
    case ItemDataType::ItemTypePicture: break;
  }
  // The text types: 主键, 关键, 文本 and 图片 columns of 255 characters.
  return {ItemDataTypeText(type) + n, db::DeclaredTypeOf(db::DataType::VarWChar, 255)};
}

bool RecordSystemInUse() {
  return vb::Left(ReadDataOptionFlags(DataOptionReader::RecordTableCreation), RegularUseOption) != "0";
}

bool DefinitionSheetActive() {
  xl::Application* host = State().HostApplication;
  if (!host) return false;
  xl::Sheet* sheet = host->ActiveSheet();
  return sheet && sheet->Name() == kItemDetailTable;
}

// The record database, written from the template in local mode when it is missing.
std::string RecordDatabase() {
  std::string path = GetRecordDatabasePath();
  if (!path.empty()) return path;
  if (RuntimeState().NetworkModeOn) return {};
  path = ProgramFolder() + kRecordDatabaseName;
  WriteRecordDatabaseTemplate(path);
  return path;
}

// A base-data key keeps its table in the system database; it only has to have the right width.
void CheckBaseDataTable(const std::string& systemDatabase, const std::string& name, long itemCount) {
  if (QueryColumnCount(GetQueryColumns(systemDatabase, "", name)) == itemCount) return;
  forms::MsgBox("数据行不一致，需要删除并重新生成[" + name + "]多列基础数据表", forms::vbOKOnly + forms::vbInformation,
                "提示");
}

bool AskToCreate(const std::string& name) {
  const std::string text = "将生成【" + name + "】记录表\r\r生成后将不能增删【项目明细规则】对应【" + name +
                           "】数据\r\r重新生成需要删除【" + name + "】全部记录\r\r确定生成吗？";
  return forms::MsgBox(text, forms::vbYesNo + forms::vbInformation, "提示") == forms::vbYes;
}

// The question names the table whose records the re-creation drops.
bool AskToRecreate(const std::string& name) {
  return forms::MsgBox("数据行不一致，确定要删除并重新生成【" + name + "】记录表吗？", forms::vbYesNo + forms::vbCritical,
                       "提示") == forms::vbYes;
}

// A key with blanks around it would take the record table of the key without them; when that key
// is defined too, the table is its, and the key with blanks gets none.
bool TakesAnotherKeysTable(const std::string& systemDatabase, const std::string& key, const std::string& name) {
  return name != key && RowCount(ReadItemRows(systemDatabase, name)) > 0;
}

}  // namespace

RecordTableLayout RecordTableLayoutOf(const vb::Variant& itemRows) {
  RecordTableLayout layout;
  if (!itemRows.IsArray()) return layout;
  const long typeColumn = itemRows.AsArray().UBound(1);
  for (long i = 0; i < RowCount(itemRows); ++i) {
    ItemDataType type = ItemDataTypeOf(FieldText(FieldAt(itemRows, typeColumn, i)));
    if (type == ItemDataType::ItemTypeKey && !layout.primaryKey.empty()) type = ItemDataType::ItemTypeText;
    layout.columns.push_back(RecordColumn(type, i));
    if (type == ItemDataType::ItemTypeKey) layout.primaryKey.push_back(layout.columns.back().name);
  }
  return layout;
}

void GenerateRecordTable(const std::string& key) {
  try {
    if (!RecordSystemInUse()) return;
    const std::string systemDatabase = GetSystemDatabasePath();
    if (systemDatabase.empty()) return;
    if (DefinitionSheetActive()) return;
    const std::string recordDatabase = RecordDatabase();
    if (recordDatabase.empty()) return;

    const vb::Variant items = ReadItemRows(systemDatabase, key);
    const long itemCount = RowCount(items);
    if (itemCount == 0) return;
    const std::string group = ItemGroup(items, 0);
    const bool byGroup = ItemEnteredByGroup(items, 0);
    const std::string name = vb::Trim(byGroup ? group : key);
    if (!byGroup && TakesAnotherKeysTable(systemDatabase, key, name)) {
      TimedMsgBox(key + "名称不符合要求，请修改再添加", "名称提示", forms::vbCritical, 2500);
      return;
    }
    if (group == kBaseDataGroup) {
      CheckBaseDataTable(systemDatabase, name, itemCount);
      return;
    }

    const long columnCount = QueryColumnCount(GetQueryColumns(recordDatabase, "", name));
    if (columnCount == itemCount) return;
    const bool replace = columnCount > 0;
    // A record database marked read-only takes no table: it is named before the question.
    if (!DataFileWritable(recordDatabase)) return;
    if (replace ? !AskToRecreate(name) : !AskToCreate(name)) return;

    const RecordTableLayout layout = RecordTableLayoutOf(items);
    if (!CreateTableInTransaction(recordDatabase, name, layout.columns, layout.primaryKey, replace))
      TimedMsgBox(name + "名称不符合要求，请修改再添加", "名称提示", forms::vbCritical, 2500);
  } catch (const std::exception&) {
    // A failing step ends the generation; the tables stay as they were.
  }
}

}  // namespace qor
